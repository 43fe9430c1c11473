/*
 * Plays a recording in the window with a control bar drawn over it. watchreplay keeps the user's
 * own globals in a TKept and opens the file. It installs replaybarhook through SetShowHook and
 * runs match frames until F7 sets leave. While paused, or once playback is no longer PLAY_ON, it
 * shows the grabbed still frame instead. During playback the hook counts frames in played and
 * returns early, before the keys and the bar, for frames to be skipped during a jump or between
 * speed steps. The shared replaybar carries speed, pause, jump target and still between these
 * calls.
 */
#include "frontend/replayview.h"

#include <algorithm>

#include "assets/assets.h"
#include "frontend/options.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/replay.h"
#include "world/match.h"
#include "world/replaymatch.h"
#include "world/world.h"

TReplayBar replaybar;

namespace {

// JUMPFRAMES is 30 s at 60 frames a second, the rate replayclock also assumes.
enum { JUMPFRAMES = 30 * 60, MAXSPEED = 8, BARY = 456 };

// A pending jump keeps a paused replay running, so Right also works while paused.
bool running() { return ReplayPlayState() == PLAY_ON && (!replaybar.paused || replaybar.jumpto >= 0); }

void grabstill() { replaybar.still = GrabScreen(0, 0, SCREENW, SCREENH); }

void drawbar()
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    SetDrawOrigin(0, 0);
    SetDrawRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.7f);
    SetColor(0, 0, 0);
    DrawRect(104, BARY, SCREENW - 108, 22);
    SetAlpha(1);
    SetBlend(BLEND_LIGHT);
    // At least 1 so that an empty recording does not divide by zero; the fill is also capped at
    // full width.
    long long total = std::max(replaylength(), 1LL);
    SetColor(40, 90, 160);
    DrawRect(108, BARY + 19, float(SCREENW - 116) * float(std::min(ReplayFrames(), total)) / float(total), 2);
    SetColor(160, 220, 255);
    SetFont(smallfont);
    DrawString(replaybartext(), 110, BARY + 3);
    SetColor(255, 255, 255);
    // The caller's origin is put back so that the frame's own drawing is unaffected.
    SetDrawOrigin(ox, oy);
}

// Paused, at the end or gone its own way: the still frame and the bar.
void stillframe()
{
    SetDrawOrigin(0, 0);
    SetColor(255, 255, 255);
    if (replaybar.still)
        DrawPixmap(replaybar.still, 0, 0);
    ShowFrame(-1);
    Cls();
}

} // namespace

std::string replayclock(long long frames)
{
    // Negative counts read as 0:00; 4500 frames are 75 s, shown as 1:15.
    long long s = std::max(frames, 0LL) / 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

std::string replaybartext()
{
    std::string when = replayclock(ReplayFrames()) + " / " + replayclock(replaylength());
    if (ReplayPlayState() == PLAY_DIVERGED)
        return "the replay went its own way at " + replayclock(ReplayDivergedAt()) + ": " + ReplayWhy() +
               "   F7 leave";
    if (ReplayPlayState() == PLAY_ENDED)
        return "end of the replay  " + when + "   F7 leave";
    std::string state = replaybar.paused ? "paused" : "playing x" + std::to_string(replaybar.speed);
    return state + "  " + when + "   space pause  +/- speed  right +30 s  F7 leave";
}

void replaybarkeys()
{
    TReplayBar &b = replaybar;
    if (KeyPressed(VK_F7) || KeyHeld(VK_F7))
        b.leave = true;
    if (KeyPressed(VK_SPACE)) {
        b.paused = !b.paused;
        // Dropping the still makes replaybarhook grab a fresh one on pausing, so an old picture is
        // not shown.
        b.still = nullptr;
    }
    if (KeyPressed(VK_OEM_PLUS) + KeyPressed(VK_ADD))
        b.speed = std::min(b.speed * 2, int(MAXSPEED));
    if (KeyPressed(VK_OEM_MINUS) + KeyPressed(VK_SUBTRACT))
        b.speed = std::max(b.speed / 2, 1);
    // Only while playing; the target is clamped to the last frame, and replaybarhook then runs
    // frames unseen up to it.
    if (KeyPressed(VK_RIGHT) && ReplayPlayState() == PLAY_ON)
        b.jumpto = std::min(ReplayFrames() - 1 + JUMPFRAMES, replaylength() - 1); // 30 s after the frame shown
}

bool replaybarhook()
{
    bool inmatch = ReplayMode() == REPLAY_PLAY && ReplayTapping();
    // the bar reads the real keys; the match reads its recording
    TReplayOutside outside;
    TReplayBar &b = replaybar;
    if (inmatch) {
        b.played++;
        // last means the next frame would reach the recording's length, so this frame is always
        // shown and kept as the still.
        bool last = ReplayFrames() + 1 >= replaylength();
        if (b.jumpto >= 0 && ReplayFrames() < b.jumpto && !last)
            return false; // a jump runs unseen
        bool arrived = b.jumpto >= 0;
        b.jumpto = -1;
        // At speed n only every n-th played frame is shown; at x4, the frames with played 4, 8, 12
        // are drawn. A pause, an arrival or the last frame is always shown.
        if (!arrived && !last && b.played % b.speed != 0 && !b.paused)
            return false;
        if (last || arrived || b.paused)
            grabstill();
    }
    replaybarkeys();
    // Both grabs come before drawbar, so the still holds the match picture without the bar.
    if (inmatch && b.paused && !b.still)
        grabstill();
    drawbar();
    return true;
}

namespace {

// What the user set up before watching; a recording brings its own.
struct TKept {
    // The members copy the globals when a TKept is built, at the start of watchreplay.
    std::string name = myname;
    int r = myr, g = myg, b = myb, blur = motionblur, stars = nostars, comp = compression;
    int host = ishost, list = useserverlist, spec = spectating;
    void restore()
    {
        myname = name;
        myr = r, myg = g, myb = b;
        motionblur = blur, nostars = stars, compression = comp;
        ishost = host, useserverlist = list, spectating = spec;
    }
};

} // namespace

bool watchreplay(const std::string &path, std::string &why)
{
    TKept kept;
    // A refused file still restores the kept globals before returning false with why.
    if (!replayopen(path, false, why)) {
        kept.restore();
        return false;
    }
    // A fresh bar for each recording: speed 1, not paused, no jump, played at 0.
    replaybar = TReplayBar();
    SetShowHook(replaybarhook);
    startmatch();
    while (!replaybar.leave) {
        // No match frame runs then; stillframe shows the grabbed picture.
        if (!running()) {
            stillframe();
            continue;
        }
        // A match that ends by itself also ends the watching.
        if (!matchframe())
            break;
    }
    // The hook is removed before ReplayStop and endmatch, and the kept globals come back only
    // after the match has ended.
    SetShowHook(nullptr);
    ReplayStop(); // the rest is no longer the recording's
    endmatch();
    kept.restore();
    ClearKeys();
    return true;
}
