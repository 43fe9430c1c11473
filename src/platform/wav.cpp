/*
 * Reads a RIFF WAVE held in memory. ParseWAV walks the chunk list to find the format and the
 * sample data, and checks for 8- or 16-bit PCM in mono or stereo. DecodeWAV then converts those
 * bytes into signed 16-bit samples in a TSound. Every multi-byte field is little-endian.
 */
#include "platform/wav.h"

#include <cstring>

static uint32_t le16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
// Built from two 16-bit halves: the bytes 01 00 00 00 give 1.
static uint32_t le32(const uint8_t *p) { return le16(p) | le16(p + 2) << 16; }

enum { WAVE_PCM = 1, WAVE_EXTENSIBLE = 0xfffe, WAV_MAX_RATE = 384000 };

bool ParseWAV(const uint8_t *data, size_t size, TWavInfo &info)
{
    info = TWavInfo{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
        return false;
    uint32_t rate = 0;
    size_t at = 12;
    // Each chunk is an 8-byte header (a four-letter id and a 32-bit length) followed by its body.
    // The walk stops when fewer than 8 bytes remain.
    while (at + 8 <= size) {
        const uint8_t *chunk = data + at;
        size_t len = le32(chunk + 4);
        size_t body = at + 8;
        size_t avail = size - body;
        size_t claimed = len;
        if (len > avail)
            len = avail; // truncated file: keep what is there
        // The fmt fields by offset: format at 0, channels at 2, sample rate at 4, bits per sample
        // at 14.
        if (!std::memcmp(chunk, "fmt ", 4) && len >= 16) {
            uint32_t format = le16(data + body);
            info.channels = int(le16(data + body + 2));
            rate = le32(data + body + 4);
            info.bits = int(le16(data + body + 14));
            if (format == WAVE_EXTENSIBLE && len >= 26)
                format = le16(data + body + 24); // the sub-format's first two bytes
            if (format != WAVE_PCM)
                return false;
        } else if (!std::memcmp(chunk, "data", 4)) {
            info.pcm = data + body;
            info.pcmsize = len;
            info.claimed = claimed;
        }
        // The walk stops once both fmt and data are found, in either order. A data chunk that
        // comes before fmt keeps the walk going.
        if (info.pcm && info.channels)
            break;
        // Example: a chunk at 12 with length 17 puts the next one at 12 + 8 + 17 + 1 = 38.
        at = body + len + (len & 1); // chunks are padded to even sizes
    }
    if (!info.pcm || (info.channels != 1 && info.channels != 2) || (info.bits != 8 && info.bits != 16) ||
        rate == 0 || rate > WAV_MAX_RATE)
        return false;
    info.rate = int(rate);
    return true;
}

bool DecodeWAV(const uint8_t *data, size_t size, TSound &out)
{
    TWavInfo w;
    if (!ParseWAV(data, size, w))
        return false;
    out.channels = w.channels;
    out.rate = w.rate;
    // Only whole frames are decoded: 10 bytes of 16-bit stereo make 2 frames and 4 samples, and
    // the last 2 bytes are dropped.
    out.samples.resize(w.Frames() * w.channels);
    const uint8_t *pcm = w.pcm;
    for (size_t i = 0; i < out.samples.size(); i++)
        out.samples[i] = w.bits == 8 ? int16_t((int(pcm[i]) - 128) << 8) : int16_t(le16(pcm + i * 2));
    return true;
}
