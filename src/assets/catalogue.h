// The catalogue: every asset start-up loads, in loading order. One table
// serves the generator (what to write), the embedding (what to carry) and the
// loader (how to load it and which handle to set).
#pragma once
#include <memory>

struct TImage;
struct TSound;
struct TFont;

enum AssetKind { ASSET_FONT = 1, ASSET_SOUND, ASSET_IMAGE, ASSET_STRIP };
enum AssetFormat {
    FMT_NONE = 0, // loaded by name, but no file carries it: the handle stays Null
    FMT_TTF,
    FMT_WAV,      // PCM 16-bit mono 44100 Hz
    FMT_BMP8,     // BMP, 8-bit palette
    FMT_BMP24,    // BMP, 24-bit colour
    FMT_PNGRGB,   // PNG, 8-bit RGB
    FMT_PNGPAL,   // PNG, 8-bit palette
};

struct TAsset {
    int order;          // position in the loading order, 1..NOASSETS
    const char *name;   // file name in the embedded store
    int kind;           // AssetKind
    int format;         // AssetFormat
    int width, height;  // pixel size of the file (a strip: the whole sheet)
    int cellw, cellh;   // strip cell size
    int frames;         // strip frames loaded (sheets carry at least one more cell)
    int flags;          // image: LoadSprite flags; sound: 1 = loops
    int size;           // font size in pixels
    int handlex, handley; // fixed handle set after loading; -1 = as loaded
    std::shared_ptr<TImage> *image; // handle set by the loader (images, strips)
    std::shared_ptr<TSound> *sound;
    std::shared_ptr<TFont> *font;
};

enum { NOASSETS = 199 };
// Entries 1..NOASSETS; entry 0 is unused.
extern const TAsset catalogue[NOASSETS + 1];

// First entry with this file name, nullptr when none.
const TAsset *FindAsset(const char *name);
inline bool AssetEmbedded(const TAsset &a) { return a.format != FMT_NONE; }

// Terrain block kind k (0..28) is drawn with the file blockkindfiles[k].
enum { NOBLOCKKINDFILES = 29 };
extern const char *const blockkindfiles[NOBLOCKKINDFILES];
