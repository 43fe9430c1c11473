// PCM WAV decoding (8- or 16-bit, mono or stereo, any rate) into the form the
// mixer plays, and the decoded sound itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct TSound {
    std::vector<int16_t> samples; // interleaved when stereo
    int channels = 1;
    int rate = 44100;
    bool loop = false;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// What a PCM WAV's header says and where its samples lie.
struct TWavInfo {
    int channels = 0, bits = 0, rate = 0;
    const uint8_t *pcm = nullptr;
    size_t pcmsize = 0;   // bytes of sample data present in the file
    size_t claimed = 0;   // bytes the data chunk claims
    size_t Frames() const { return channels > 0 && bits > 0 ? pcmsize / (size_t(channels) * (bits / 8)) : 0; }
};
// Reads the chunks up to the sample data without touching the samples, so
// a big file mapped into memory costs only its first pages. False for
// anything that is not a playable PCM WAV.
bool ParseWAV(const uint8_t *data, size_t size, TWavInfo &info);
// False for anything that is not a playable PCM WAV; chunks that claim more
// bytes than the file holds are cut to what is there.
bool DecodeWAV(const uint8_t *data, size_t size, TSound &out);
