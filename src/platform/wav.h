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

// False for anything that is not a playable PCM WAV; chunks that claim more
// bytes than the file holds are cut to what is there.
bool DecodeWAV(const uint8_t *data, size_t size, TSound &out);
