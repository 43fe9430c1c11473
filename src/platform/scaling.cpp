/*
 * Fits a fixed-size picture into a window's drawable at the largest size of the same aspect,
 * centred, and maps window points back to picture pixels through that fit. Sizes of zero or less
 * fall back in a chain: the picture to 640×480, the window to the picture, and the drawable to the
 * window. WholeScale and LargestMultiple test for and choose integer scale factors.
 */
#include "platform/scaling.h"

#include <cmath>

static int orself(int v, int self) { return v > 0 ? v : self; }

TScaling FitPicture(int picturew, int pictureh, int windoww, int windowh, int drawablew, int drawableh)
{
    TScaling s;
    s.picturew = orself(picturew, 640);
    s.pictureh = orself(pictureh, 480);
    s.windoww = orself(windoww, s.picturew);
    s.windowh = orself(windowh, s.pictureh);
    s.drawablew = orself(drawablew, s.windoww);
    s.drawableh = orself(drawableh, s.windowh);
    // The largest size of the picture's aspect that fits; 64-bit products so
    // no drawable size can overflow.
    if ((long long)s.drawablew * s.pictureh <= (long long)s.drawableh * s.picturew) {
        s.w = s.drawablew;
        s.h = int((long long)s.drawablew * s.pictureh / s.picturew);
    } else {
        // For a 640×480 picture in a 1920×1080 drawable, 1920·480 exceeds 1080·640. So h is 1080,
        // w is 1080·640/480 = 1440, and x becomes (1920−1440)/2 = 240.
        s.h = s.drawableh;
        s.w = int((long long)s.drawableh * s.picturew / s.pictureh);
    }
    s.w = s.w > 0 ? s.w : 1;
    s.h = s.h > 0 ? s.h : 1;
    s.x = (s.drawablew - s.w) / 2;
    s.y = (s.drawableh - s.h) / 2;
    return s;
}

static int clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

void WindowToPicture(const TScaling &s, int wx, int wy, int &px, int &py)
{
    // window point -> drawable pixel -> picture pixel
    double dx = (wx + 0.5) * s.drawablew / s.windoww, dy = (wy + 0.5) * s.drawableh / s.windowh;
    double fx = std::floor((dx - s.x) * s.picturew / s.w), fy = std::floor((dy - s.y) * s.pictureh / s.h);
    // Bounding the double to the picture's range keeps the int conversion defined for points far
    // outside. The clamp then pins such points to the edge pixels.
    px = clamp(fx < -1 ? -1 : fx > s.picturew ? s.picturew : int(fx), s.picturew - 1);
    py = clamp(fy < -1 ? -1 : fy > s.pictureh ? s.pictureh : int(fy), s.pictureh - 1);
}

// True only when the width is an exact multiple of the picture width and the height is that same
// multiple.
bool WholeScale(const TScaling &s) { return s.w % s.picturew == 0 && s.w / s.picturew * s.pictureh == s.h; }

int LargestMultiple(int usablew, int usableh, int picturew, int pictureh)
{
    if (picturew <= 0 || pictureh <= 0)
        return 1;
    int k = usablew / picturew < usableh / pictureh ? usablew / picturew : usableh / pictureh;
    return k > 1 ? k : 1;
}
