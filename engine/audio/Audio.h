#pragma once

// The program's audio output: one backend for the whole run, silent until the program opens the
// device (so tests and off-screen runs never touch one), and clips by resource name. Main thread.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    // Tries the device; falls back to the silent backend (logged) when there is none. Returns
    // whether a device is in use.
    static bool OpenDevice();
    // The same on a worker thread, so the program's start does not wait for the device probing
    // (tens of milliseconds, more when there is no device). Until the worker is done the silent
    // backend plays; the first use after it installs what it found.
    static void OpenDeviceInBackground();
    static void UseBackend(std::unique_ptr<AudioBackend> backend);   // null: the silent backend
    static AudioBackend& Backend();

    static bool PlayOneShot(const AudioClip& clip, float volume = 1.0f);

    // The clip of a resource name (the name with or without ".wav"), loaded once and kept for the
    // run; null, logged once, when there is no such file or it is not a clip.
    static const AudioClip* GetClip(const std::string& name);

    // Where clip bytes come from: the resource folders unless replaced (tests).
    using ByteSource = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;
    static void SetByteSource(ByteSource source);

    static void ResetForTests();   // silent backend, no clips, the resource folders again

private:
    static void TakeOpenedDevice(bool wait);   // installs the worker's result once it is there
    static inline std::unique_ptr<AudioBackend> backend;
    static inline std::map<std::string, std::unique_ptr<AudioClip>> clips;   // null: known missing
    static inline ByteSource byteSource;
};

}  // namespace engine
