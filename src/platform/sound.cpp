// Placeholder until the mixer lands: sounds load as Null, nothing plays.
#include "platform/sound.h"

void TChannel::Stop() { active = false; }
void TChannel::SetVolume(float v) { volume = v; }
void TChannel::SetPan(float p) { pan = p; }
void TChannel::SetRate(float r) { rate = r; }
int TChannel::Playing() { return active ? 1 : 0; }

std::shared_ptr<TSound> LoadSoundEffect(const std::string &, int) { return nullptr; }
std::shared_ptr<TChannel> AllocateChannel() { return std::make_shared<TChannel>(); }
std::shared_ptr<TChannel> PlaySoundEffect(const std::shared_ptr<TSound> &, const std::shared_ptr<TChannel> &channel)
{
    return channel ? channel : AllocateChannel();
}

#include "platform/mixer.h"

void MixAudio(int16_t *out, int frames, int)
{
    if (out)
        for (int i = 0; i < frames * 2; i++)
            out[i] = 0;
}
