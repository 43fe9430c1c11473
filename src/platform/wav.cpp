#include "platform/wav.h"

#include <cstring>

static uint32_t le16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
static uint32_t le32(const uint8_t *p) { return le16(p) | le16(p + 2) << 16; }

enum { WAVE_PCM = 1, WAVE_EXTENSIBLE = 0xfffe, WAV_MAX_RATE = 384000 };

bool DecodeWAV(const uint8_t *data, size_t size, TSound &out)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
        return false;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t *pcm = nullptr;
    size_t pcmsize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t *chunk = data + at;
        size_t len = le32(chunk + 4);
        size_t body = at + 8;
        size_t avail = size - body;
        if (len > avail)
            len = avail; // truncated file: keep what is there
        if (!std::memcmp(chunk, "fmt ", 4) && len >= 16) {
            uint32_t format = le16(data + body);
            channels = int(le16(data + body + 2));
            rate = le32(data + body + 4);
            bits = int(le16(data + body + 14));
            if (format == WAVE_EXTENSIBLE && len >= 26)
                format = le16(data + body + 24); // the sub-format's first two bytes
            if (format != WAVE_PCM)
                return false;
        } else if (!std::memcmp(chunk, "data", 4)) {
            pcm = data + body;
            pcmsize = len;
        }
        if (pcm && channels)
            break;
        at = body + len + (len & 1); // chunks are padded to even sizes
    }
    if (!pcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > WAV_MAX_RATE)
        return false;
    size_t framebytes = size_t(channels) * (bits / 8);
    size_t nframes = pcmsize / framebytes;
    out.channels = channels;
    out.rate = int(rate);
    out.samples.resize(nframes * channels);
    for (size_t i = 0; i < out.samples.size(); i++)
        out.samples[i] = bits == 8 ? int16_t((int(pcm[i]) - 128) << 8) : int16_t(le16(pcm + i * 2));
    return true;
}
