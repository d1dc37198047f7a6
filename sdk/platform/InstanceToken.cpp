/*
 * Hands out a random token that identifies the data directory, creating and storing it on first
 * use. A request takes its script and token under the mutex, is recorded in the outbox without the
 * token, and is answered on the callback thread.
 */
#include "sdk/platform/InstanceToken.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>

namespace sdk {

namespace {
std::mutex mutex;
Script tokenScript;
int tokenRequests = 0;
bool startFails = false;

// The data directory's token, made (16 random bytes as hex) and stored the first time. Lock held.
std::string TokenOfDataDirectory()
{
    const std::filesystem::path& root = engine::Application::PersistentDataPath();
    if (root.empty()) return InstanceToken::StandInToken;
    const std::filesystem::path file = root / "platform" / "instance-token";
    {
        std::ifstream in(file);
        std::string stored;
        // Only a first line of exactly 32 lower-case hex digits is accepted. Anything else, such
        // as a shortened or upper-case token, is replaced by a new one below.
        if (in && std::getline(in, stored) && stored.size() == 32 &&
            stored.find_first_not_of("0123456789abcdef") == std::string::npos)
            return stored;
    }
    std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string token;
    // Each draw gives one hex digit, 4 bits, so 32 digits make up the 16 bytes.
    for (int i = 0; i < 32; ++i) token += digits[device() % 16];
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::trunc) << token << '\n';
    return token;
}
} // namespace

void InstanceToken::GetTokenAsync(std::function<void(bool, const std::string&)> continuation)
{
    Script script;
    std::string token;
    {
        std::lock_guard lock(mutex);
        // Thrown on the caller's thread, before the request is counted or recorded; the
        // continuation is not called.
        if (startFails) throw std::runtime_error("the instance-token request cannot be started");
        ++tokenRequests;
        script = tokenScript;
        // Fetched even if the script will fail or hang, so the token file may be created by any
        // request that starts.
        token = TokenOfDataDirectory();
    }
    OutboxLog::Write("platform", "getAppInstanceId", nlohmann::json::object());
    if (script.outcome == Outcome::Hang || !continuation) return;
    const bool ok = script.outcome == Outcome::Succeed;
    CallbackThread::Shared().Post([continuation, ok, token] { continuation(ok, ok ? token : ""); }, script.delay);
}

void InstanceToken::SetStartFailureForTests(bool fails)
{
    std::lock_guard lock(mutex);
    startFails = fails;
}

std::string InstanceToken::CurrentToken()
{
    std::lock_guard lock(mutex);
    return TokenOfDataDirectory();
}

void InstanceToken::SetScript(Script script)
{
    std::lock_guard lock(mutex);
    tokenScript = script;
}

int InstanceToken::RequestCount()
{
    std::lock_guard lock(mutex);
    return tokenRequests;
}

// The stored token file is kept, so the same directory gives the same token after a reset.
void InstanceToken::ResetForTests()
{
    std::lock_guard lock(mutex);
    tokenScript = {};
    tokenRequests = 0;
    startFails = false;
}

} // namespace sdk
