#include "net/chatlimit.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"

struct TChatWindow {
    int machine;
    int since; // Milliseconds the window opened
    int lines;
};

// One entry per machine heard from this second; a few dozen at most.
static std::vector<TChatWindow> windows;

int chatallowed(const TNetObjectRef &o)
{
    int now = Milliseconds(), machine = ObjectOwner(o);
    std::erase_if(windows, [&](const TChatWindow &w) { return now - w.since >= CHATWINDOWMS || now < w.since; });
    auto w = std::find_if(windows.begin(), windows.end(), [&](const TChatWindow &w) { return w.machine == machine; });
    if (w == windows.end()) {
        windows.push_back({machine, now, 1});
        return 1;
    }
    if (w->lines >= CHATLINESPERSECOND)
        return 0;
    w->lines++;
    return 1;
}

void resetchatlimit() { windows.clear(); }
