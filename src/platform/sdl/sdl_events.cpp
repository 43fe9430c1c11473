/*
 * Drains SDL's event queue into the game's input calls. Keys go through the sdl_keys mapping, text
 * through the Latin-1 filter, and pointer positions through the picture's current scaling. The
 * window set by SdlEventsSetWindow is needed only to refit the picture on a resize; while it is
 * null, size changes are ignored. Losing the focus releases every held key and button, so nothing
 * stays stuck down.
 */
#include "platform/sdl/sdl_events.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_keys.h"

#include <SDL2/SDL.h>

#include <cstdlib>

static SDL_Window *window;

void SdlEventsSetWindow(SDL_Window *w) { window = w; }

// Alt+Enter is the desktop's full-screen switch in every screen; the game
// never sees that Enter.
static bool fullscreenkey(const SDL_KeyboardEvent &k)
{
    if (k.keysym.sym != SDLK_RETURN || !(k.keysym.mod & KMOD_ALT))
        return false;
    // A held Alt+Enter toggles once; its repeats are still swallowed.
    if (!k.repeat)
        ToggleFullScreen();
    return true;
}

static void keydown(const SDL_KeyboardEvent &k)
{
    if (fullscreenkey(k))
        return;
    int vk = VkFromSdl(k.keysym.sym, k.keysym.scancode);
    if (!vk)
        return;
    InputKeyDown(vk); // auto-repeat included: the game counts every key-down
    // A side key also reports its side-less code, e.g. Left Shift gives VK_LSHIFT and then
    // VK_SHIFT.
    if (VkGeneric(vk))
        InputKeyDown(VkGeneric(vk));
    if (vk == VK_BACK)
        InputChar(8); // text fields read Backspace as a typed character
}

static void keyup(const SDL_KeyboardEvent &k)
{
    int vk = VkFromSdl(k.keysym.sym, k.keysym.scancode);
    if (!vk)
        return;
    InputKeyUp(vk);
    int generic = VkGeneric(vk);
    if (!generic)
        return;
    // left + 1 is taken as the right-hand key of the same pair. The side-less key stays down while
    // either side is held: releasing Left Shift with Right Shift still down keeps VK_SHIFT held.
    int left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    if (!KeyHeld(left) && !KeyHeld(left + 1))
        InputKeyUp(generic);
}

static void pointer(int x, int y)
{
    int lx = x, ly = y;
    WindowToPicture(PictureScaling(), x, y, lx, ly);
    InputPointer(lx, ly);
}

// Keys released while another window had the focus never reach us.
static void releaseall()
{
    // 0 means no key, so the scan starts at 1.
    for (int vk = 1; vk < VK_COUNT; vk++)
        if (KeyHeld(vk))
            InputKeyUp(vk);
    // Buttons are numbered 1 to 3, as ButtonFromSdl gives them.
    for (int b = 1; b <= 3; b++)
        if (MouseHeld(b))
            InputMouseUp(b);
}

static void windowevent(const SDL_WindowEvent &w)
{
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST)
        releaseall();
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && window)
        PictureFitWindow(window);
}

static void textinput(int ch) { InputChar(ch); }

void SdlPumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // std::exit does not return, so this case needs no break.
        case SDL_QUIT:
            CloseDisplay();
            SDL_Quit();
            std::exit(0);
        case SDL_KEYDOWN: keydown(e.key); break;
        case SDL_KEYUP: keyup(e.key); break;
        case SDL_TEXTINPUT: Latin1FromUtf8(e.text.text, textinput); break;
        case SDL_MOUSEMOTION: pointer(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            // The pointer moves first, so the press lands where the button went down.
            pointer(e.button.x, e.button.y);
            if (ButtonFromSdl(e.button.button))
                InputMouseDown(ButtonFromSdl(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            pointer(e.button.x, e.button.y);
            if (ButtonFromSdl(e.button.button))
                InputMouseUp(ButtonFromSdl(e.button.button));
            break;
        case SDL_WINDOWEVENT: windowevent(e.window); break;
        default: break;
        }
    }
}
