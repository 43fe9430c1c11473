// How the game's fixed-size picture sits in a window of any size: scaled to
// the drawable with its aspect kept, centred, black bars on the other sides;
// and a pointer position in the window back to a picture pixel. The SDL
// backend shows the picture this way and the headless one maps its pointer
// the same way, so tests check the one mapping.
#pragma once

struct TScaling {
    int picturew = 640, pictureh = 480;
    int windoww = 640, windowh = 480;     // window coordinates, as the pointer comes
    int drawablew = 640, drawableh = 480; // pixels; larger than the window on HiDPI
    int x = 0, y = 0, w = 640, h = 480;   // the picture in the drawable, top-left origin
};

// Sizes of 0 or less count as the picture's own.
TScaling FitPicture(int picturew, int pictureh, int windoww, int windowh, int drawablew, int drawableh);
// A window point to the picture pixel under it; over a bar, the nearest edge pixel.
void WindowToPicture(const TScaling &s, int wx, int wy, int &px, int &py);
// True when the picture shows at a whole multiple of its size (crisp pixels).
bool WholeScale(const TScaling &s);
// The largest whole multiple of the picture that fits in usable, at least 1.
int LargestMultiple(int usablew, int usableh, int picturew, int pictureh);
