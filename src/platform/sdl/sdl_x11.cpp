#include "platform/sdl/sdl_x11.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

static std::atomic<bool> watching;
// Never destroyed: a joinable thread destroyed at exit would abort.
static std::thread *watcher;
static std::atomic_flag told = ATOMIC_FLAG_INIT;

// Both the handler and the watcher may see the loss; one message, one exit.
// The one that comes second waits for the first to end the process: exiting
// at once would cut the first off before its message is written.
[[noreturn]] static void lostdisplay()
{
    if (told.test_and_set()) {
        for (;;)
            pause();
    }
    fprintf(stderr, "vexidor: lost the connection to the display; quitting\n");
    fflush(stderr);
    _exit(1);
}

static int ioerror(Display *) { lostdisplay(); }

static void watch(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    while (watching) {
        // Wakes only on a hang-up or an error, else every 100 ms to see
        // whether the watch is still wanted.
        if (poll(&p, 1, 100) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            lostdisplay();
    }
}

void SdlWatchDisplay(SDL_Window *window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (watcher || !window || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    XSetIOErrorHandler(ioerror);
    watching = true;
    watcher = new std::thread(watch, ConnectionNumber(info.info.x11.display));
}

void SdlUnwatchDisplay()
{
    if (!watcher)
        return;
    watching = false;
    watcher->join();
    delete watcher;
    watcher = nullptr;
}
