#pragma once

// Where sound goes: a device (SDL audio, mixed by the backend) or nowhere (the silent backend, used without an audio
// device, in tests and off-screen runs). Main thread only.

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Starts the clip once, mixed over whatever already plays, at volume 0..1. False when it could
    // not start (no free voice, a clip the device refuses); nothing else happens then.
    virtual bool PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine
