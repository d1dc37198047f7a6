/*
 * Holds the simulated ads SDK's state in one lazily built object and runs a thread that hands out
 * scheduled events. Deliver files an event under a due time; PublishClock or Pump moves the clock
 * forward, and the thread then runs what has become due, one event at a time. The clock and queue
 * sit under queueMutex; scripts, faults, panels, the full-screen slot and the logs sit under
 * mutex. Closers and clickers are copied out under the lock and called after its release, so they
 * may call back in.
 */
#include "sdk/ads/AdsSimulator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace sdk::ads {

const char* ToString(AdFormat format)
{
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MediumRectangle: return "medium_rectangle";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

namespace {

struct Scheduled {
    double due = 0.0;
    std::uint64_t sequence = 0;
    std::function<void()> event;
};

// Runs inside State's constructor, so it must not reach S(): that would re-enter the static while
// it is being built. An unset or empty variable gives the default script without a warning.
Script ScriptFromEnvironment()
{
    const char* path = std::getenv("KV_ADS_SCRIPT");
    if (!path || !*path) return Script{};
    std::string error;
    if (auto script = Script::FromFile(path, &error)) return *script;
    engine::Log::Write(engine::LogLevel::Warning, "ads simulator: KV_ADS_SCRIPT not used: " + error);
    return Script{};
}

// Everything the simulator keeps. One instance for the process; its thread lives as long.
class State {
public:
    // The thread starts in the body, once every member is built, because Run uses the queue and
    // flags at once. script is declared before random, which takes its seed.
    State() : script(ScriptFromEnvironment()), random(script.seed), mainThread(std::this_thread::get_id())
    {
        thread = std::thread([this] { Run(); });
    }
    // Setting stopping under queueMutex keeps Run from missing the wake-up between its check and
    // its wait. The join lets a running event finish before the members go; queued ones are
    // dropped.
    ~State()
    {
        {
            std::lock_guard lock(queueMutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    // ---- Delivery ----
    std::mutex queueMutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Ordered by due time, then by sequence number, so events due at the same time run in the
    // order they were scheduled.
    std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> queue;
    std::uint64_t sequence = 0;
    double now = 0.0;
    bool manual = false;
    bool pumping = false;
    // True while an event runs unlocked. It has already left the queue by then, so an empty queue
    // alone doesn't mean the thread is done.
    bool busy = false;
    bool stopping = false;

    // The caller must hold queueMutex. The first key is the earliest, so checking it is enough; an
    // event due exactly now counts as due.
    bool DueLocked() const { return !queue.empty() && queue.begin()->first.first <= now; }

    void Run()
    {
        std::unique_lock lock(queueMutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (DueLocked() && (!manual || pumping)); });
            if (stopping) return;
            auto first = queue.begin();
            // Moved out before the erase and run without the lock, since an event may call Deliver
            // or Now, which take the same non-recursive mutex.
            std::function<void()> event = std::move(first->second);
            queue.erase(first);
            busy = true;
            lock.unlock();
            engine::Log::Guarded("ads SDK event", [&] { event(); });
            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }

    // ---- Everything else, under one lock ----
    std::mutex mutex;
    Script script;
    std::map<std::string, std::size_t> loadCounts;
    std::mt19937 random;
    Faults faults;
    float pixelsPerDp = 1.0f;
    std::uint64_t fullScreenOwner = 0;
    std::map<std::uint64_t, std::function<void()>> closers;
    std::map<std::uint64_t, Panel> panels;
    std::map<std::uint64_t, std::function<void()>> clickers;
    std::uint64_t panelsVersion = 0;
    std::atomic<std::uint64_t> nextId{0};
    std::map<std::string, int> live;
    std::vector<std::string> violations;
    std::vector<LogLine> log;
    // Starts as whichever thread first reaches S(); SetMainThread and ResetForTests change it.
    // Atomic, so IsMainThread needs no lock.
    std::atomic<std::thread::id> mainThread;
    std::thread thread;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

// ---- Delivery --------------------------------------------------------------------------------

void Simulator::Deliver(double delay, std::function<void()> event)
{
    State& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        // A negative delay counts as zero. With the published clock at 2.0, a delay of 0.5 is due
        // at 2.5 and waits until a published clock reaches that.
        s.queue.emplace(std::make_pair(s.now + std::max(0.0, delay), ++s.sequence), std::move(event));
    }
    s.wake.notify_all();
}

double Simulator::Now()
{
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    return s.now;
}

void Simulator::PublishClock()
{
    State& s = S();
    bool due = false;
    {
        std::lock_guard lock(s.queueMutex);
        s.now = std::max(s.now, engine::Time::UnscaledSeconds());
        due = s.DueLocked();
    }
    if (due) s.wake.notify_all();
}

bool Simulator::IsMainThread() { return std::this_thread::get_id() == S().mainThread; }

void Simulator::UseManualDelivery()
{
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    s.manual = true;
}

void Simulator::UseAutomaticDelivery()
{
    State& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        s.manual = false;
    }
    s.wake.notify_all();
}

bool Simulator::WaitUntilDelivered(double limitSeconds)
{
    State& s = S();
    std::unique_lock lock(s.queueMutex);
    return s.idle.wait_for(lock, std::chrono::duration<double>(limitSeconds), [&s] { return !s.busy && !s.DueLocked(); });
}

// Opens the gate for the thread and sleeps until everything due has run. An event that schedules
// another with zero delay extends the wait, as the new one is due at once. Don't call this from an
// event: busy would stay true and the wait would never end.
void Simulator::Pump()
{
    State& s = S();
    std::unique_lock lock(s.queueMutex);
    s.now = std::max(s.now, engine::Time::UnscaledSeconds());
    s.pumping = true;
    s.wake.notify_all();
    s.idle.wait(lock, [&s] { return !s.busy && !s.DueLocked(); });
    s.pumping = false;
}

// ---- Scripts ---------------------------------------------------------------------------------

void Simulator::SetScript(Script script)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Reseeding makes random latencies repeat for the same script and order of loads; the seed is
    // read before script is moved from.
    s.random.seed(script.seed);
    s.script = std::move(script);
    s.loadCounts.clear();
}

void Simulator::ScriptUnit(const std::string& id, UnitScript unit)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (unit.loads.empty()) unit.loads = Script::ProgramDefault().loads;
    s.script.units[id] = std::move(unit);
    s.loadCounts.erase(id);
}

const UnitScript& Simulator::ScriptFor(const std::string& id)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.script.For(id);
}

// The counter is read before it is raised, so an id's first load asks for index 0 and its second
// for index 1. A random latency, from 0.5 up to 1.5 seconds, goes into the returned copy only.
LoadScript Simulator::NextLoad(const std::string& id)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    LoadScript load = s.script.For(id).LoadAt(s.loadCounts[id]++);
    if (load.randomLatency) load.latency = std::uniform_real_distribution<double>(0.5, 1.5)(s.random);
    return load;
}

void Simulator::SetFaults(Faults faults)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.faults = std::move(faults);
}

Faults Simulator::CurrentFaults()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.faults;
}

void Simulator::MaybeThrow(const std::string& call)
{
    if (CurrentFaults().throwOn == call) throw std::runtime_error("simulated SDK failure in " + call);
}

// ---- Pixels ----------------------------------------------------------------------------------

void Simulator::SetPixelsPerDp(float pixelsPerDp)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Zero, negative and NaN values become 1, since ScreenWidthDp and ScreenHeightDp divide by
    // this: 1080 pixels at 3 per dp make 360 dp.
    s.pixelsPerDp = pixelsPerDp > 0.0f ? pixelsPerDp : 1.0f;
}

float Simulator::PixelsPerDp()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.pixelsPerDp;
}

float Simulator::ScreenWidthDp() { return static_cast<float>(engine::Screen::Width()) / PixelsPerDp(); }
float Simulator::ScreenHeightDp() { return static_cast<float>(engine::Screen::Height()) / PixelsPerDp(); }

// ---- Full-screen slot ------------------------------------------------------------------------

bool Simulator::TryOccupyFullScreen(std::uint64_t owner)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // 0 marks a free slot; NewObjectId starts at 1, so its ids don't clash with that. An owner
    // asking again succeeds.
    if (s.fullScreenOwner != 0 && s.fullScreenOwner != owner) return false;
    s.fullScreenOwner = owner;
    return true;
}

// Only the current owner frees the slot, so a late release can't free another advert's; the
// caller's closer is erased either way.
void Simulator::ReleaseFullScreen(std::uint64_t owner)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.fullScreenOwner == owner) s.fullScreenOwner = 0;
    s.closers.erase(owner);
}

std::uint64_t Simulator::FullScreenOwner()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.fullScreenOwner;
}

void Simulator::SetFullScreenCloser(std::uint64_t owner, std::function<void()> closer)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.closers[owner] = std::move(closer);
}

void Simulator::CloseFullScreenByPlayer()
{
    std::function<void()> closer;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        const auto found = s.closers.find(s.fullScreenOwner);
        if (found == s.closers.end()) return;
        // Copied, because the closer may call ReleaseFullScreen, which locks mutex and erases this
        // entry.
        closer = found->second;
    }
    closer();
}

// ---- Panels ----------------------------------------------------------------------------------

void Simulator::ShowPanel(const Panel& panel)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.panels[panel.id] = panel;
    ++s.panelsVersion;
}

void Simulator::HidePanel(std::uint64_t id)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Hiding an unknown id leaves the version alone, so a reader comparing versions sees no false
    // change.
    if (s.panels.erase(id)) ++s.panelsVersion;
}

std::vector<Panel> Simulator::Panels()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<Panel> result;
    for (const auto& [id, panel] : s.panels) result.push_back(panel);
    return result;
}

std::uint64_t Simulator::PanelsVersion()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.panelsVersion;
}

void Simulator::SetPanelClicker(std::uint64_t id, std::function<void()> clicker)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // An empty function removes the clicker, so ClickPanel doesn't find one it can't call.
    if (clicker) s.clickers[id] = std::move(clicker);
    else s.clickers.erase(id);
}

void Simulator::ClickPanel(std::uint64_t id)
{
    std::function<void()> clicker;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        const auto found = s.clickers.find(id);
        if (found == s.clickers.end()) return;
        clicker = found->second;
    }
    clicker();
}

// ---- Read back -------------------------------------------------------------------------------

std::uint64_t Simulator::NewObjectId() { return ++S().nextId; }

void Simulator::ObjectCreated(const std::string& kind)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.live[kind];
}

void Simulator::ObjectDestroyed(const std::string& kind)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    --s.live[kind];
}

int Simulator::LiveObjects()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    int total = 0;
    for (const auto& [kind, count] : s.live) total += count;
    return total;
}

int Simulator::LiveObjects(const std::string& kind)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    const auto found = s.live.find(kind);
    return found == s.live.end() ? 0 : found->second;
}

void Simulator::Violation(const std::string& text)
{
    engine::Log::Write(engine::LogLevel::Error, "ads SDK violation: " + text);
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.violations.push_back(text);
}

std::vector<std::string> Simulator::Violations()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.violations;
}

void Simulator::Log(const std::string& text)
{
    const double time = Now();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.log.push_back({time, text});
}

std::vector<LogLine> Simulator::LogLines()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.log;
}

bool Simulator::LogContains(const std::string& text)
{
    for (const LogLine& line : LogLines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Simulator::Record(const std::string& call, const nlohmann::json& fields)
{
    Log(fields.empty() ? call : call + " " + fields.dump());
    OutboxLog::Write("ads", call, fields);
}

void Simulator::ResetForTests()
{
    State& s = S();
    decltype(s.queue) dropped;   // released outside the lock: the events hold ad objects
    {
        std::unique_lock lock(s.queueMutex);
        // Taken before the wait, so the thread can't start another of these events once the
        // current one ends.
        dropped.swap(s.queue);
        // An event still running could otherwise write into the state cleared below. Called from
        // an event, this would wait for itself.
        s.idle.wait(lock, [&s] { return !s.busy; });
        s.now = 0.0;
        s.manual = true;
        s.pumping = false;
    }
    std::lock_guard lock(s.mutex);
    s.script = Script{};
    s.random.seed(s.script.seed);
    s.loadCounts.clear();
    s.faults = Faults{};
    s.pixelsPerDp = 1.0f;
    s.fullScreenOwner = 0;
    s.closers.clear();
    s.panels.clear();
    s.clickers.clear();
    // Raised rather than zeroed, so a reader holding an old version notices that the panels are
    // gone.
    ++s.panelsVersion;
    s.live.clear();
    s.violations.clear();
    s.log.clear();
    s.mainThread = std::this_thread::get_id();
}

void Simulator::SetMainThread()
{
    State& s = S();
    s.mainThread = std::this_thread::get_id();
}

void RequireMainThread(const std::string& call)
{
    if (!Simulator::IsMainThread()) Simulator::Violation(call + " off the main thread");
}

} // namespace sdk::ads
