#!/usr/bin/env python3
"""Start-up of the solitaire program under Xvfb, against fixed reference figures.

For each run: the time from exec until the program's top-level window is mapped, until the
window first shows a painted frame (more than 10% of its pixels not black), until the table
settles (the last change outside the footer advert's band before the window stays the same for
1.5 s), until the footer advert arrives, until anything at all last changed, and the peak resident
memory (VmHWM) once settled. The window is captured with xwd every few milliseconds.

The footer advert is the simulated ads SDK's banner: it arrives when the simulated mediation has
started and its fill came back, after a network latency the simulation draws (0.5 to 1.5 s from a
fixed seed unless KV_ADS_SCRIPT says otherwise). That wait is the simulated network's, not work of
the program, so the table's figure leaves the advert's band out and the advert's arrival is given on
its own. The band is the run of bottom rows whose left edge shows the banner's fill colour in the
settled window; a change that touches any row above it counts for the table.

The targets are set against reference figures recorded once, earlier, for another desktop
solitaire program on this machine (REFERENCE below). They are fixed numbers: this script runs
only our own program and nothing else is installed or started for the comparison.

    bench/startup/startup.py [--runs N] [--solitaire build/app/solitaire]

Needs Xvfb, xwininfo and xwd (packages xvfb, x11-utils, x11-apps); none of them is needed to
build or test the project.
"""
import argparse, base64, json, os, re, signal, statistics, struct, subprocess, sys, tempfile, time

# Reference start-up figures (medians of five runs under the same Xvfb set-up, recorded once).
REFERENCE = {"mapped": 0.865, "settled": 0.897, "peak_rss_mib": 106.0}
# Targets: first painted frame by half the reference's exec-to-window time, the table settled no
# later than the reference's settled window, peak resident memory at most half the reference's.
TARGETS = {"painted": REFERENCE["mapped"] / 2, "table": REFERENCE["settled"],
           "peak_rss_mib": REFERENCE["peak_rss_mib"] / 2}

# The simulated banner's fill colour (sdk/ads/AdOverlay.cpp), in either byte order of the capture.
BANNER_RGB = (250, 219, 115)

def is_banner(pixel):
    return any(all(abs(a - b) <= 6 for a, b in zip(order, BANNER_RGB)) for order in (pixel[0:3], pixel[2::-1]))

def xwd_pixels(window, display):
    """Fraction of non-black pixels, the rows of the window (bytes each) and its left-edge pixels, or None."""
    try:
        data = subprocess.run(["xwd", "-id", window, "-silent"], env=dict(os.environ, DISPLAY=display),
                              capture_output=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None
    if len(data) < 100:
        return None
    h = struct.unpack(">25I", data[:100])
    header, width, height, bpp, line, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    pixels = data[header + ncolors * 12:]
    if bpp != 32 or len(pixels) < line * height:
        return None
    # Every 4th pixel of every 4th row: enough to tell black from painted.
    total = painted = 0
    for y in range(0, height, 4):
        row = pixels[y * line:(y + 1) * line]
        for x in range(0, width * 4, 16):
            total += 1
            if row[x] > 16 or row[x + 1] > 16 or row[x + 2] > 16:
                painted += 1
    rows = [pixels[y * line:y * line + width * 4] for y in range(height)]
    return painted / max(1, total), rows, [row[8:12] for row in rows]

def find_window(pid_name, display, title_pattern):
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"\s*(0x[0-9a-f]+) (\".*?\"|\(has no name\)): \((.*?)\)\s+(\d+)x(\d+)", line)
        if m and re.search(title_pattern, line) and int(m.group(4)) > 100:
            return m.group(1)
    return None

def viewable(window, display):
    out = subprocess.run(["xwininfo", "-id", window], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True).stdout
    return "IsViewable" in out

def peak_rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None

def measure(command, env, display, title_pattern, limit=15.0):
    start = time.monotonic()
    proc = subprocess.Popen(command, env=dict(env, DISPLAY=display), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = mapped = painted = None
    last_change = None
    last_rows = None
    changes = []                  # (time, first changed row, last changed row, left-edge pixels)
    try:
        while time.monotonic() - start < limit:
            now = time.monotonic() - start
            if window is None:
                window = find_window(proc.pid, display, title_pattern)
                if window is None:
                    time.sleep(0.002)
                    continue
            if mapped is None:
                if not viewable(window, display):
                    continue
                mapped = time.monotonic() - start
            shot = xwd_pixels(window, display)
            if shot is None:
                continue
            fraction, rows, edge = shot
            if painted is None and fraction > 0.1:
                painted = now
            if rows != last_rows:
                if last_rows is None or len(rows) != len(last_rows):
                    changed = [0, len(rows) - 1]
                else:
                    changed = [y for y in range(len(rows)) if rows[y] != last_rows[y]]
                changes.append((now, changed[0], changed[-1], edge))
                last_rows = rows
                last_change = now
            elif painted is not None and now - last_change > 1.5:
                break
        rss = peak_rss_kib(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    table, footer = split_advert(changes)
    return {"mapped": mapped, "painted": painted, "table": table, "footer": footer, "settled": last_change,
            "peak_rss_mib": (rss or 0) / 1024.0}

def split_advert(changes):
    """The last change that touched a row above the footer advert's band, and the advert's arrival."""
    if not changes:
        return None, None
    edge = changes[-1][3]
    top = len(edge)
    while top > 0 and is_banner(edge[top - 1]):
        top -= 1
    if top == len(edge):                          # no advert in the settled window
        return changes[-1][0], None
    middle = (top + len(edge)) // 2
    footer = next((t for t, _, _, e in changes if middle < len(e) and is_banner(e[middle])), None)
    table = max((t for t, first, _, _ in changes if first < top), default=None)
    return table, footer

def consent_store(directory):
    b = lambda s: base64.b64encode(s.encode()).decode()
    with open(os.path.join(directory, "prefs.json"), "w") as f:
        json.dump({"terms": b('{"ConsentGiven":true}'), "data_cache_keylist": b('{"Ids":[]}')}, f)

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--solitaire", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../build/app/solitaire"))
    parser.add_argument("--display", default=":93")
    args = parser.parse_args()

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    runs = []
    try:
        for run in range(args.runs):
            with tempfile.TemporaryDirectory() as home:
                data = os.path.join(home, "data")
                os.makedirs(data)
                consent_store(data)       # a returning player: the table, not the user agreement
                env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_CONFIG_HOME=home)
                runs.append(measure([args.solitaire, "--data-dir", data], env, args.display, r'"Solitaire"'))
    finally:
        xvfb.terminate()
        xvfb.wait()
    med = lambda key, scale: statistics.median([r[key] * scale for r in runs if r[key] is not None] or [float("nan")])
    print(f"{'':<10} {'mapped ms':>10} {'painted ms':>11} {'table ms':>9} {'footer ms':>10} {'all ms':>7} "
          f"{'peak RSS MiB':>13}   (median of {args.runs})")
    print(f"{'solitaire':<10} {med('mapped', 1000):>10.0f} {med('painted', 1000):>11.0f} {med('table', 1000):>9.0f} "
          f"{med('footer', 1000):>10.0f} {med('settled', 1000):>7.0f} {med('peak_rss_mib', 1):>13.1f}")
    print(f"{'reference':<10} {REFERENCE['mapped'] * 1000:>10.0f} {'':>11} {REFERENCE['settled'] * 1000:>9.0f} {'':>10} "
          f"{'':>7} {REFERENCE['peak_rss_mib']:>13.1f}   (fixed figures, not run)")
    print(f"{'target':<10} {'':>10} {TARGETS['painted'] * 1000:>11.0f} {TARGETS['table'] * 1000:>9.0f} {'':>10} {'':>7} "
          f"{TARGETS['peak_rss_mib']:>13.1f}")
    for run in runs:
        print("  run: " + ", ".join(f"{key} {run[key] * 1000:.0f} ms" if run[key] is not None else f"{key} -"
                                    for key in ("mapped", "painted", "table", "footer", "settled")))
    for key, scale, unit in (("painted", 1000, "ms"), ("table", 1000, "ms"), ("peak_rss_mib", 1, "MiB")):
        value = med(key, scale)
        print(f"  {key}: {value:.1f} {unit} = {100 * value / (TARGETS[key] * scale):.0f}% of target "
              f"({'met' if value <= TARGETS[key] * scale else 'not met'})")

if __name__ == "__main__":
    main()
