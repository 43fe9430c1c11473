// Sounds, channels and the list of channels the mixer plays.
#include "platform/sound.h"
#include "platform/backend.h"
#include "platform/embedded.h"
#include "platform/files.h"
#include "platform/replay.h"
#include "platform/sound_internal.h"
#include "platform/wav.h"

std::vector<std::shared_ptr<TChannel>> playingchannels;

namespace {

// The audio thread reads channels while the game changes them.
struct AudioLock {
    AudioLock() { CurrentBackend().LockAudio(); }
    ~AudioLock() { CurrentBackend().UnlockAudio(); }
};

} // namespace

void ResetSound()
{
    AudioLock lock;
    for (auto &c : playingchannels)
        c->active = false;
    playingchannels.clear();
}

void TChannel::Stop()
{
    AudioLock lock;
    active = false;
}

void TChannel::SetVolume(float v)
{
    AudioLock lock;
    volume = v < 0 ? 0 : v > 1 ? 1 : v;
}

void TChannel::SetPan(float p)
{
    AudioLock lock;
    pan = p < -1 ? -1 : p > 1 ? 1 : p;
}

void TChannel::SetRate(float r)
{
    AudioLock lock;
    rate = r > 0 ? r : 0;
}

int TChannel::Playing()
{
    int on;
    {
        AudioLock lock;
        on = active ? 1 : 0;
    }
    // the audio device decides when a sound ends: part of what a replay keeps
    return ReplayInt(RS_SOUND, on);
}

std::shared_ptr<TSound> LoadSoundEffect(const std::string &name, int flags)
{
    auto sound = std::make_shared<TSound>();
    EmbeddedFile f = FindFile(name);
    bool ok;
    if (f.data) {
        ok = DecodeWAV(f.data, f.size, *sound);
    } else {
        auto s = ReadFile(name);
        ok = s && DecodeWAV(s->bytes.data(), s->bytes.size(), *sound);
    }
    if (!ok)
        return nullptr;
    sound->loop = (flags & SOUND_LOOP) != 0;
    return sound;
}

std::shared_ptr<TChannel> AllocateChannel() { return std::make_shared<TChannel>(); }

std::shared_ptr<TChannel> PlaySoundEffect(const std::shared_ptr<TSound> &sound,
                                          const std::shared_ptr<TChannel> &channel)
{
    std::shared_ptr<TChannel> c = channel ? channel : AllocateChannel();
    if (!sound || sound->Frames() == 0)
        return c;
    AudioLock lock;
    c->sound = sound;
    c->position = 0;
    if (!c->active) {
        c->active = true;
        // the mixer keeps the channel alive until it finishes
        bool listed = false;
        for (auto &p : playingchannels)
            listed = listed || p == c;
        if (!listed)
            playingchannels.push_back(c);
    }
    return c;
}
