#include "engine/audio/Audio.h"

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

bool Audio::OpenDevice()
{
    if (auto device = SdlMixerAudioBackend::Open()) {
        backend = std::move(device);
        return true;
    }
    Log::Warning("audio: no device, sound is off for this run");
    backend = std::make_unique<SilentAudioBackend>();
    return false;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> b)
{
    backend = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
}

AudioBackend& Audio::Backend()
{
    if (!backend)
        backend = std::make_unique<SilentAudioBackend>();
    return *backend;
}

bool Audio::PlayOneShot(const AudioClip& clip, float volume) { return Backend().PlayOneShot(clip, volume); }

const AudioClip* Audio::GetClip(const std::string& name)
{
    if (const auto it = clips.find(name); it != clips.end())
        return it->second.get();
    std::unique_ptr<AudioClip> clip;
    if (!Resources::IsSafeRelativePath(name)) {
        Log::Warning("audio clip name \"" + name + "\" is not a resource name");
    } else {
        const ByteSource& source = byteSource ? byteSource : ByteSource(Resources::LoadBytes);
        const bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
        std::optional<std::vector<std::uint8_t>> bytes = source(hasExtension ? name : name + ".wav");
        if (!bytes && !hasExtension)
            bytes = source(name);
        if (!bytes)
            Log::Warning("audio clip \"" + name + "\" not found");
        else if (auto decoded = AudioClip::Decode(*bytes, name))
            clip = std::make_unique<AudioClip>(std::move(*decoded));
    }
    const AudioClip* result = clip.get();
    clips[name] = std::move(clip);
    return result;
}

void Audio::SetByteSource(ByteSource source)
{
    byteSource = std::move(source);
    clips.clear();
}

void Audio::ResetForTests()
{
    backend = std::make_unique<SilentAudioBackend>();
    clips.clear();
    byteSource = nullptr;
}

}  // namespace engine
