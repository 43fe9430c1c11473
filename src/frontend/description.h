// A block of text lines centred under an optional image.
#pragma once
#include <memory>
#include <string>

struct TImage;
struct TFont;

enum { MAXDESCLINES = 100 };

struct tdescription {
    int x = 0, y = 0;
    std::string text[MAXDESCLINES + 1]; // lines 1..n
    int n = 0;
    std::shared_ptr<TImage> im;
    std::shared_ptr<TFont> ff; // Null: the font selected by the screen

    static std::shared_ptr<tdescription> cdescription(int x, int y,
                                                      const std::shared_ptr<TImage> &image,
                                                      const std::shared_ptr<TFont> &font);
    // 0 when the block already holds its 100 lines: the line is refused.
    int addtext(const std::string &line);
    void addimage(const std::shared_ptr<TImage> &image);
    void update();
};
