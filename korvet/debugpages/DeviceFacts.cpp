/*
 * Supplies the device id and the clipboard, each backed by a variable that lives as long as the
 * process. The id is resolved once: from memory, then from the stored file, and failing both from
 * fresh random bytes that are written back. Clipboard text goes to memory first and then to SDL
 * when its video system runs, and reads prefer SDL's text.
 */
#include "korvet/debugpages/DeviceFacts.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "korvet/debugpages/BuildGuid.h"

#include <SDL.h>
#include <openssl/rand.h>

#include <fstream>
#include <cctype>
#include <optional>
#include <random>

namespace korvet {

namespace {

std::optional<std::string> deviceId;
std::string clipboard;

// A version-4 UUID from OpenSSL's random bytes (the system's random device should those fail).
std::string NewUuid()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device() & 0xFF);
    }
    // A byte 0xA7 becomes 0x47, so the third group starts with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);   // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);   // the variant bits
    const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
        // Dashes after bytes 3, 5, 7 and 9 give groups of 8, 4, 4, 4 and 12 digits, 36 characters
        // in total, the shape LooksLikeUuid checks.
        if (i == 3 || i == 5 || i == 7 || i == 9) id += '-';
    }
    return id;
}

bool LooksLikeUuid(const std::string& text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

} // namespace

std::string DeviceFacts::UniqueDeviceId()
{
    if (deviceId) return *deviceId;
    const std::filesystem::path& dir = engine::Application::PersistentDataPath();
    const std::filesystem::path file = dir.empty() ? std::filesystem::path() : dir / "device-id";
    if (!file.empty()) {
        std::ifstream in(file);
        std::string stored;
        // An empty, cut or altered first line fails the check, and a new id then replaces the
        // file's content.
        if (in && std::getline(in, stored) && LooksLikeUuid(stored)) {
            deviceId = stored;
            return *deviceId;
        }
    }
    deviceId = NewUuid();
    if (!file.empty()) {
        std::ofstream out(file, std::ios::trunc);
        out << *deviceId << '\n';
        if (!out) engine::Log::Warning("cannot write the device id to " + file.string());
    }
    return *deviceId;
}

std::string DeviceFacts::BuildGuid() { return KV_BUILD_GUID; }

// Clears just the memory copy; the next call reads a stored file again.
void DeviceFacts::ResetForTests() { deviceId.reset(); }

void DebugClipboard::Set(const std::string& text)
{
    clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0) {
        engine::Log::Warning(std::string("SDL_SetClipboardText: ") + SDL_GetError());
        SDL_ClearError();
    }
}

std::string DebugClipboard::Get()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        if (char* text = SDL_GetClipboardText()) {
            // Copied before SDL_free, since SDL hands over a buffer the caller must release.
            std::string value = text;
            SDL_free(text);
            return value;
        }
    }
    return clipboard;
}

void DebugClipboard::ResetForTests() { clipboard.clear(); }

} // namespace korvet
