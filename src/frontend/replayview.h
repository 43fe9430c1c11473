// Watching a recording in the window: the match exactly as it was on
// screen, with a bar of its own. Space pauses, + and - change the speed
// (x1, x2, x4, x8), Right jumps 30 s ahead, F7 leaves; the bar shows the
// elapsed and the total time.
#pragma once
#include <memory>
#include <string>

struct TPixmap;

struct TReplayBar {
    int speed = 1;          // match frames per shown frame
    bool paused = false;
    long long jumpto = -1;  // frames run unseen until this one, -1 none
    bool leave = false;     // F7
    long long played = 0;   // frames run since the playback began
    std::shared_ptr<TPixmap> still; // the frame shown while not running
};
extern TReplayBar replaybar;

// Plays a recording with the bar until F7; false with one line in `why`
// when the file is refused (damaged, another build, a newer format).
bool watchreplay(const std::string &path, std::string &why);

// The bar's parts, for tests: its keys, its line of text and the hook that
// draws it over each frame and decides which frames are shown.
void replaybarkeys();
std::string replaybartext();
bool replaybarhook();
// "m:ss" of a number of frames.
std::string replayclock(long long frames);
