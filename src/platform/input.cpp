/*
 * Keeps polled keyboard and mouse state, written by the Input* event functions and read by the
 * game. Each read passes its value through ReplayInt on RS_INPUT exactly once, even for invalid
 * codes. Held flags follow down and up events, press and click counts are consumed by reading, and
 * mousepresses lasts until InputNewFrame. The mouse arrays have four entries so buttons 1..3 index
 * them directly.
 */
#include "platform/input.h"
#include "platform/replay.h"

#include <deque>

static int held[VK_COUNT];
static int presses[VK_COUNT];
static std::deque<int> typed;
static int pointerx, pointery;
static int mouseheld[4];
static int mouseclicks[4];
static int mousepresses[4]; // since the last shown frame

static bool validkey(int vk) { return vk >= 0 && vk < VK_COUNT; }
static bool validbutton(int b) { return b >= 1 && b <= 3; }

int KeyHeld(int vk) { return ReplayInt(RS_INPUT, validkey(vk) ? held[vk] : 0); }

int KeyPressed(int vk)
{
    if (!validkey(vk))
        return ReplayInt(RS_INPUT, 0);
    // A second query returns 0 until the next key-down, auto-repeat included.
    int n = presses[vk];
    presses[vk] = 0;
    return ReplayInt(RS_INPUT, n);
}

int NextChar()
{
    // During playback with tapping, the queue is left untouched.
    if (ReplayMode() == REPLAY_PLAY && ReplayTapping())
        return ReplayInt(RS_INPUT, 0); // the user's own typing stays for later
    if (typed.empty())
        return ReplayInt(RS_INPUT, 0);
    int c = typed.front();
    typed.pop_front();
    return ReplayInt(RS_INPUT, c);
}

void ClearKeys()
{
    for (int i = 0; i < VK_COUNT; i++)
        held[i] = presses[i] = 0;
    typed.clear();
}

int PointerX() { return ReplayInt(RS_INPUT, pointerx); }
int PointerY() { return ReplayInt(RS_INPUT, pointery); }
int MouseHeld(int b) { return ReplayInt(RS_INPUT, validbutton(b) ? mouseheld[b] : 0); }

int MouseClicked(int b)
{
    if (!validbutton(b))
        return ReplayInt(RS_INPUT, 0);
    int n = mouseclicks[b];
    mouseclicks[b] = 0;
    return ReplayInt(RS_INPUT, n);
}

// A press and release between two frames leaves held 0 but mousepresses 1, so this reads 1 until
// InputNewFrame.
int MousePushed(int b) { return ReplayInt(RS_INPUT, validbutton(b) && (mouseheld[b] || mousepresses[b]) ? 1 : 0); }

void ClearMouse()
{
    for (int i = 0; i < 4; i++)
        mouseheld[i] = mouseclicks[i] = mousepresses[i] = 0;
}

void InputKeyDown(int vk)
{
    if (!validkey(vk))
        return;
    held[vk] = 1;
    presses[vk]++;
}

void InputKeyUp(int vk)
{
    if (validkey(vk))
        held[vk] = 0;
}

void InputChar(int ch)
{
    // a bounded queue: nobody types faster than the game reads
    if (ch > 0 && typed.size() < 256)
        typed.push_back(ch);
}

void InputPointer(int x, int y)
{
    pointerx = x;
    pointery = y;
}

void InputMouseDown(int b)
{
    if (!validbutton(b))
        return;
    mouseheld[b] = 1;
    mouseclicks[b]++;
    mousepresses[b]++;
}

void InputMouseUp(int b)
{
    if (validbutton(b))
        mouseheld[b] = 0;
}

void InputNewFrame()
{
    // Held and click state is kept; only the per-frame presses start again.
    for (int i = 0; i < 4; i++)
        mousepresses[i] = 0;
}

void InputReset()
{
    ClearKeys();
    ClearMouse();
    // The pointer returns to the origin along with everything ClearKeys and ClearMouse forget.
    pointerx = pointery = 0;
}
