// The mixer: each playing channel resampled (linear interpolation over a
// fractional position), panned, scaled by its volume and summed with
// saturation. Runs under the audio lock (the SDL callback holds it).
#include "platform/mixer.h"
#include "platform/sound_internal.h"
#include "platform/wav.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Source sample `frame` of `ch`, wrapping for loops and silent past the end.
static float sourcesample(const TSound &s, size_t frame, int ch, size_t frames)
{
    if (frame >= frames) {
        if (!s.loop)
            return 0;
        frame %= frames;
    }
    return s.samples[frame * s.channels + (s.channels == 2 ? ch : 0)];
}

// std::lround's result (halves away from zero) without its libm call, which
// cost the busiest fights an eighth of their frame: a float is exact in a
// double, and so is the sum with 0.5 at any sample's size.
static int32_t roundsample(float x)
{
    double v = x;
    return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

// Mixes one channel into `acc` (may be null: only advance); false when done.
static bool mixchannel(TChannel &c, int32_t *acc, int frames, int rate)
{
    const TSound *s = c.sound.get();
    size_t n = s ? s->Frames() : 0;
    if (!s || n == 0 || rate <= 0)
        return false;
    double step = double(c.rate) * s->rate / rate;
    float left = c.volume * std::min(1.0f, 1 - c.pan), right = c.volume * std::min(1.0f, 1 + c.pan);
    double pos = c.position;
    if (!acc && step > 0) {
        pos += step * frames;
    } else {
        for (int i = 0; i < frames; i++) {
            if (!s->loop && pos >= double(n))
                break;
            size_t f = size_t(pos);
            float frac = float(pos - double(f));
            auto at = [&](int ch) {
                float a = sourcesample(*s, f, ch, n), b = sourcesample(*s, f + 1, ch, n);
                return a + (b - a) * frac;
            };
            float l = at(0), r = s->channels == 2 ? at(1) : l; // mono: one read for both sides
            acc[i * 2] += roundsample(l * left);
            acc[i * 2 + 1] += roundsample(r * right);
            pos += step;
            if (s->loop && pos >= double(n))
                pos = std::fmod(pos, double(n));
        }
    }
    if (s->loop && pos >= double(n))
        pos = std::fmod(pos, double(n));
    c.position = pos;
    return s->loop || pos < double(n);
}

void MixAudio(int16_t *out, int frames, int rate)
{
    if (frames <= 0)
        return;
    static std::vector<int32_t> acc; // reused: the audio thread should not allocate
    acc.assign(out ? size_t(frames) * 2 : 0, 0);
    for (auto &c : playingchannels)
        if (c->active && !mixchannel(*c, out ? acc.data() : nullptr, frames, rate))
            c->active = false;
    std::erase_if(playingchannels, [](const std::shared_ptr<TChannel> &c) { return !c->active; });
    if (out)
        for (size_t i = 0; i < acc.size(); i++)
            out[i] = int16_t(std::clamp(acc[i], int32_t(-32768), int32_t(32767)));
}
