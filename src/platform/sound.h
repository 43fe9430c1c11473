// Sound effects and channels, mixed by our own mixer.
#pragma once
#include <memory>
#include <string>

struct TSound; // decoded PCM with its loop flag

class TChannel {
public:
    void Stop();
    void SetVolume(float v); // 0..1
    void SetPan(float p);    // -1 left .. 1 right
    void SetRate(float r);   // playback rate: 1 normal, 2 an octave up
    int Playing();

    // mixer state, owned by the sound module
    std::shared_ptr<TSound> sound;
    double position = 0; // in source samples
    float volume = 1, pan = 0, rate = 1;
    bool active = false;
};

enum { SOUND_LOOP = 1 };
// Stops every channel: each test starts silent.
void ResetSound();
// An embedded WAV by name, else a WAV file on disk by path (music). Null when
// neither exists or the bytes are no PCM WAV.
std::shared_ptr<TSound> LoadSoundEffect(const std::string &name, int flags = 0);
std::shared_ptr<TChannel> AllocateChannel();
// Plays on `channel`, or on a new free one when Null; returns the channel.
std::shared_ptr<TChannel> PlaySoundEffect(const std::shared_ptr<TSound> &sound,
                                          const std::shared_ptr<TChannel> &channel = nullptr);
