/*
 * Imitates an Android window by keeping its API level, flags and visibility in variables behind
 * one mutex. Window setters pass through Call, which notes the call and writes it to the outbox,
 * or throws if a failure is scripted. Actions for the UI thread are queued on the shared callback
 * thread, and WaitIdle waits for that queue.
 */
#include "sdk/platform/AndroidWindow.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>

namespace sdk {

namespace {

std::mutex mutex;
int apiLevel = AndroidWindow::DefaultApiLevel;
int systemUiVisibility = 0;
int windowFlags = 0;
int failuresLeft = 0;
std::vector<std::string> calls;

// Records the call, or throws when a failure is scripted.
void Call(const std::string& name, const nlohmann::json& fields)
{
    {
        std::lock_guard lock(mutex);
        if (failuresLeft > 0) {
            --failuresLeft;
            // A failed call uses up one scripted failure and stays in the list as "failed
            // setFlags", for example, but is not written to the outbox.
            calls.push_back("failed " + name);
            throw std::runtime_error("Android window: " + name + " failed");
        }
        std::string record = name;
        // The value is added as JSON text: 2 gives "hide:2", true gives ":true" and null gives
        // ":null".
        if (fields.contains("value")) record += ":" + fields["value"].dump();
        calls.push_back(record);
    }
    OutboxLog::Write("statusbar", name, fields);
}

} // namespace

int AndroidWindow::ApiLevel()
{
    std::lock_guard lock(mutex);
    return apiLevel;
}

void AndroidWindow::SetApiLevel(int level)
{
    std::lock_guard lock(mutex);
    apiLevel = level;
}

void AndroidWindow::RunOnUiThread(std::function<void()> action) { CallbackThread::Shared().Post(std::move(action)); }

void AndroidWindow::ClearSystemUiVisibilityListener() { Call("setOnSystemUiVisibilityChangeListener", {{"value", nullptr}}); }

void AndroidWindow::SetSystemUiVisibility(int value)
{
    // Comes first so that a scripted failure throws before the stored value changes. Call takes
    // the mutex itself, and it is not recursive, so the lock below must not be taken earlier.
    Call("setSystemUiVisibility", {{"value", value}});
    std::lock_guard lock(mutex);
    systemUiVisibility = value;
}

int AndroidWindow::GetSystemUiVisibility()
{
    std::lock_guard lock(mutex);
    return systemUiVisibility;
}

void AndroidWindow::SetFlags(int flags, int mask)
{
    Call("setFlags", {{"value", flags}, {"mask", mask}});
    std::lock_guard lock(mutex);
    // Only bits in the mask change. With windowFlags 1100, flags 0011 and mask 0110 in binary,
    // 1000 is kept and 0010 is added, giving 1010.
    windowFlags = (windowFlags & ~mask) | (flags & mask);
}

int AndroidWindow::GetWindowFlags()
{
    std::lock_guard lock(mutex);
    return windowFlags;
}

void AndroidWindow::SetDecorFitsSystemWindows(bool fits) { Call("setDecorFitsSystemWindows", {{"value", fits}}); }
void AndroidWindow::SetStatusBarColor(int color) { Call("setStatusBarColor", {{"value", color}}); }
void AndroidWindow::ShowInsets(int types) { Call("show", {{"value", types}}); }
void AndroidWindow::HideInsets(int types) { Call("hide", {{"value", types}}); }

void AndroidWindow::FailNextCalls(int count)
{
    std::lock_guard lock(mutex);
    failuresLeft = count;
}

std::vector<std::string> AndroidWindow::Calls()
{
    std::lock_guard lock(mutex);
    return calls;
}

bool AndroidWindow::WaitIdle(std::chrono::milliseconds limit) { return CallbackThread::Shared().WaitIdle(limit); }

void AndroidWindow::ResetForTests()
{
    // Lets queued actions finish before their traces are cleared. It must run without the lock,
    // because those actions may need the mutex to end.
    WaitIdle();
    std::lock_guard lock(mutex);
    apiLevel = DefaultApiLevel;
    systemUiVisibility = 0;
    windowFlags = 0;
    failuresLeft = 0;
    calls.clear();
}

} // namespace sdk
