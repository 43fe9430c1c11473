// Picture decoding by content: the first bytes say BMP or PNG, never the name.
// Every decoder is bounds-checked; bad, truncated or oversized input gives false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Animation strips are single tall columns: the tallest sheet the game ships
// is 200 x 84200 (16.8 million pixels).
enum { DECODE_MAX_SIDE = 128 * 1024, DECODE_MAX_PIXELS = 32 * 1024 * 1024 };

struct RawImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // straight alpha, rows top to bottom
};

bool DecodeImage(const uint8_t *data, size_t size, RawImage &out);
bool DecodeBMP(const uint8_t *data, size_t size, RawImage &out);
bool DecodePNG(const uint8_t *data, size_t size, RawImage &out);
bool DecodeSizeOk(long long w, long long h);

// Row by row, so a tall sheet never has to exist whole: `begin` gets the
// size before any row (false stops), then `row` each RGBA row, top to
// bottom. Rows may have been delivered when the input turns out bad.
struct RowSink {
    std::function<bool(int w, int h)> begin;
    std::function<void(int y, const uint8_t *rgba)> row;
};
bool DecodeImageRows(const uint8_t *data, size_t size, const RowSink &sink);
bool DecodePNGRows(const uint8_t *data, size_t size, const RowSink &sink);
bool FeedRows(const RawImage &raw, const RowSink &sink); // a decoded picture through a sink
