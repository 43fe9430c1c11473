/*
 * Chooses a decoder from the opening bytes: the eight-byte PNG signature goes to DecodePNG, "BM"
 * to DecodeBMP, anything else fails. DecodeImage builds a whole RawImage, while DecodeImageRows
 * streams PNG rows straight from the decoder and replays a decoded BMP through FeedRows.
 */
#include "platform/decode.h"

#include <cstring>

bool DecodeSizeOk(long long w, long long h)
{
    // The long long product cannot overflow: 200 x 84200 = 16,840,000 passes, while 8192 x 8192 =
    // 67,108,864 fails on pixels.
    return w > 0 && h > 0 && w <= DECODE_MAX_SIDE && h <= DECODE_MAX_SIDE && w * h <= DECODE_MAX_PIXELS;
}

static const uint8_t pngsig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool DecodeImage(const uint8_t *data, size_t size, RawImage &out)
{
    out = RawImage{};
    if (!data || size < 8)
        return false;
    bool ok = false;
    if (std::memcmp(data, pngsig, 8) == 0)
        ok = DecodePNG(data, size, out);
    else if (data[0] == 'B' && data[1] == 'M')
        ok = DecodeBMP(data, size, out);
    // A decoder that fails part way may have filled `out`; it is emptied again.
    if (!ok)
        out = RawImage{};
    return ok;
}

bool FeedRows(const RawImage &raw, const RowSink &sink)
{
    if (!sink.begin(raw.width, raw.height))
        return false;
    for (int y = 0; y < raw.height; y++)
        sink.row(y, &raw.rgba[size_t(y) * raw.width * 4]);
    return true;
}

bool DecodeImageRows(const uint8_t *data, size_t size, const RowSink &sink)
{
    if (data && size >= 8 && std::memcmp(data, pngsig, 8) == 0)
        return DecodePNGRows(data, size, sink);
    RawImage raw; // BMP pictures are small and may be stored bottom-up
    return DecodeImage(data, size, raw) && FeedRows(raw, sink);
}
