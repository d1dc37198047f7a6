#pragma once

// The heart of the simulated ads SDK: its delivery thread, its clock, the scripts, the one
// full-screen slot, what is on screen, and what tests read back (live objects, violations and a
// timestamped log).
//
// Threads. Every SDK event is delivered on the simulator's own thread, never inside the call that
// caused it. Latencies run on the engine's unscaled clock, published to the thread by the main
// thread: once a frame by the advert overlay in the program (automatic delivery), or by Pump() in
// tests (manual delivery: the thread delivers only while Pump() waits for it, so tests are exact).
//
// Rules the simulator checks: showing, hiding, positioning or destroying an ad object off the main
// thread, and any call on a destroyed object, are recorded as violations.

#include "sdk/ads/AdsScript.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk::ads {

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded };
const char* ToString(AdFormat format);

// One placeholder the overlay draws. Positions and sizes in dp from the top-left corner.
struct Panel {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::string adapter;
    float x = 0, y = 0, width = 0, height = 0;
    bool fullScreen = false;
    double rewardAt = -1.0;    // rewarded: clock time at which the reward is earned; < 0 none
};

// Faults tests inject into the SDK's behaviour.
struct Faults {
    bool deliverAfterDestroy = false;   // events already due still reach a destroyed object
    bool doubleClose = false;           // a full-screen close is delivered twice
    std::string throwOn;                // the SDK call of that name throws (e.g. "Tapjoy.SetUserConsent")
};

struct LogLine {
    double time = 0.0;                  // the simulator's clock
    std::string text;
};

class Simulator {
public:
    // ---- Delivery ----------------------------------------------------------------------------
    // Runs `event` on the delivery thread `delay` seconds of unscaled clock from now.
    static void Deliver(double delay, std::function<void()> event);
    static double Now();                          // the clock as last published
    static void PublishClock();                   // main thread: the engine's unscaled seconds
    static bool IsMainThread();

    // Tests: the thread delivers only inside Pump(), which publishes the clock, delivers everything
    // due (events scheduled meanwhile with no delay too) and returns when the thread is idle.
    static void UseManualDelivery();
    static void UseAutomaticDelivery();   // the program's way (the default)
    static void Pump();
    // Blocks until nothing due is waiting or being delivered, or the real-time limit passes.
    static bool WaitUntilDelivered(double limitSeconds);

    // ---- Scripts -----------------------------------------------------------------------------
    static void SetScript(Script script);         // also resets the per-id load counters
    static void ScriptUnit(const std::string& id, UnitScript unit);
    static const UnitScript& ScriptFor(const std::string& id);   // main or delivery thread
    static LoadScript NextLoad(const std::string& id);           // counts the load; latency resolved
    static void SetFaults(Faults faults);
    static Faults CurrentFaults();
    // Throws when the faults name `call`.
    static void MaybeThrow(const std::string& call);

    // ---- Pixels ------------------------------------------------------------------------------
    static void SetPixelsPerDp(float pixelsPerDp);
    static float PixelsPerDp();
    static float ScreenWidthDp();
    static float ScreenHeightDp();

    // ---- The one full-screen slot ------------------------------------------------------------
    static bool TryOccupyFullScreen(std::uint64_t owner);   // false while another advert is open
    static void ReleaseFullScreen(std::uint64_t owner);
    static std::uint64_t FullScreenOwner();                 // 0 when none is open
    // The person's tap on an open full-screen advert's close button (main thread).
    static void CloseFullScreenByPlayer();
    static void SetFullScreenCloser(std::uint64_t owner, std::function<void()> closer);

    // ---- What is on screen (read by the overlay, main thread) ---------------------------------
    static void ShowPanel(const Panel& panel);
    static void HidePanel(std::uint64_t id);
    static std::vector<Panel> Panels();
    static std::uint64_t PanelsVersion();                   // changes whenever the panels change
    static void SetPanelClicker(std::uint64_t id, std::function<void()> clicker);
    static void ClickPanel(std::uint64_t id);               // the person clicks the advert

    // ---- Read back ---------------------------------------------------------------------------
    static std::uint64_t NewObjectId();
    static void ObjectCreated(const std::string& kind);
    static void ObjectDestroyed(const std::string& kind);
    static int LiveObjects();
    static int LiveObjects(const std::string& kind);
    static void Violation(const std::string& text);
    static std::vector<std::string> Violations();
    static void Log(const std::string& text);
    static std::vector<LogLine> LogLines();
    static bool LogContains(const std::string& text);
    // Writes {"call": call, ...fields} to the "ads" outbox and the log.
    static void Record(const std::string& call, const nlohmann::json& fields);

    // Empties everything and returns to the program's defaults (automatic delivery, the script
    // from KV_ADS_SCRIPT or the default); waits for the thread to finish what it runs.
    static void ResetForTests();
    // The calling thread becomes the main thread (the program calls this at start-up).
    static void SetMainThread();
};

// Records a violation unless called on the main thread.
void RequireMainThread(const std::string& call);

} // namespace sdk::ads
