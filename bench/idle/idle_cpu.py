#!/usr/bin/env python3
"""CPU the solitaire program uses while nothing happens, as a share of one core over 10 s.

Runs build/app/solitaire off-screen and in a window under Xvfb (driven with xdotool), lets each
scene settle, then reads the process's user and system time (every thread) from /proc over the
measuring window:

  offscreen  user agreement   the first start: the agreement popup open and still
  offscreen  idle table       the agreement accepted earlier, the dealt table before any move
  window     user agreement
  window     idle table
  window     clock running    after one tap on the stock: the game clock ticks every second
  window     settings open    the settings popup opened from the HUD and left still

    bench/idle/idle_cpu.py [--seconds 10] [--solitaire build/app/solitaire]

The window cases need Xvfb and xdotool (packages xvfb, xdotool); without them only the off-screen
cases run. Targets: idle table <= 0.5 %, clock running <= 2 %, a popup open and still <= 1 %.
"""
import argparse, base64, json, os, shutil, signal, subprocess, sys, tempfile, time

CLK_TCK = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK   # utime, stime of every thread

def consent_store(directory):
    b = lambda s: base64.b64encode(s.encode()).decode()
    with open(os.path.join(directory, "prefs.json"), "w") as f:
        json.dump({"terms": b('{"ConsentGiven":true}'), "data_cache_keylist": b('{"Ids":[]}')}, f)

def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True,
                          text=True).stdout.strip()

def run_case(program, offscreen, accepted, actions, seconds, display, settle=4.0):
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, "data")
        os.makedirs(data)
        if accepted:
            consent_store(data)
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=home)
        command = [program, "--data-dir", data] + (["--offscreen"] if offscreen else [])
        if not offscreen:
            env["DISPLAY"] = display
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            if actions:
                window = xdo(display, "search", "--pid", str(proc.pid)).splitlines()
                for x, y in actions:
                    xdo(display, "mousemove", "--window", window[-1], str(x), str(y), "click", "1")
                    time.sleep(1.5)
                time.sleep(settle)
            before = cpu_seconds(proc.pid)
            start = time.monotonic()
            time.sleep(seconds)
            used = cpu_seconds(proc.pid) - before
            return 100.0 * used / (time.monotonic() - start)
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--solitaire", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                            "../../build/app/solitaire"))
    parser.add_argument("--display", default=":94")
    args = parser.parse_args()

    stock = (940, 170)          # the stock in the 1280 x 800 window
    settings = (128, 740)       # the HUD's settings button
    cases = [("offscreen", "user agreement", True, False, []),
             ("offscreen", "idle table", True, True, [])]
    xvfb = None
    if shutil.which("Xvfb") and shutil.which("xdotool"):
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        cases += [("window", "user agreement", False, False, []),
                  ("window", "idle table", False, True, []),
                  ("window", "clock running", False, True, [stock]),
                  ("window", "settings open", False, True, [settings])]
    else:
        print("Xvfb or xdotool missing: window cases skipped", file=sys.stderr)
    try:
        print(f"{'output':<10} {'scene':<16} {'CPU % of a core':>16}   ({args.seconds:.0f} s each)")
        for output, scene, offscreen, accepted, actions in cases:
            share = run_case(args.solitaire, offscreen, accepted, actions, args.seconds, args.display)
            print(f"{output:<10} {scene:<16} {share:>16.2f}", flush=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

if __name__ == "__main__":
    main()
