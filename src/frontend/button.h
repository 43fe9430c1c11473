// An image button: drawn at its position, drawn twice (brighter) while the
// pointer is on it, and asked each frame whether it was pushed.
#pragma once
#include <memory>

struct TImage;
class TChannel;

// 1 while the map chooser is open over a screen; no button takes a click
// meanwhile.
extern int choosershown;

struct tbutton {
    int x = 0, y = 0;
    std::shared_ptr<TImage> im;
    int active = 1; // 0: no hover look
    std::shared_ptr<TChannel> ch;
    int da = 0; // 1: a push plays the click sound

    static std::shared_ptr<tbutton> cbutton(int x, int y, const std::shared_ptr<TImage> &image,
                                            int da);
    void update();
    // 1 when the left button is down on it, or was pressed and released
    // since the last frame with the pointer now on it; the mouse state is
    // then forgotten, so a press held over several frames counts once.
    int pushed();
};
