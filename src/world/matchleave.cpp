// Leaving a match: the host's F7 ends every other machine's match too, so
// it asks twice while others play; a joined machine whose host went is
// told the match is over and leaves with F7.
#include <string>

#include "frontend/afis.h"
#include "net/dispatch.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/hudtext.h"
#include "world/match.h"
#include "world/matchsteps.h"
#include "world/world.h"

int othersplaying()
{
    int n = 0;
    tableeach(players, noplayers, [&](TPlayer &p) { n += p.IsRemote && !p.IsDead; });
    return n;
}

static std::string stillplaying(int n)
{
    std::string who = n == 1 ? "1 player is" : std::to_string(n) + " players are";
    return who + " still playing: leaving ends their match - press F7 again to leave";
}

int leavekey()
{
    TMatch &m = matchstate;
    int taps = KeyPressed(VK_F7), held = KeyHeld(VK_F7);
    // a tap between two frames counts; a key held down (and its repeats) once
    int press = taps > 0 || held;
    int fresh = press && !m.f7held;
    m.f7held = held;
    int others = ishost ? othersplaying() : 0;
    if (others == 0)
        return press;
    if (!fresh)
        return 0;
    int now = Milliseconds();
    if (m.leavewarned && now - m.leavewarned < LEAVEAGAINMS)
        return 1;
    m.leavewarned = now ? now : 1;
    tafis::cafis(stillplaying(others), 255, 200, 80, 1);
    return 0;
}

void hostleftstep()
{
    TMatch &m = matchstate;
    if (m.stilled)
        return;
    m.stilled = 1;
    silencelasers();
}

void drawhostleft()
{
    if (!hostleft)
        return;
    SetColor(255, 255, 255);
    centretext("the host left: the match is over", 320, 200);
    SetColor(40, 40, 40);
    centretext("press f7 to exit", 320, 210);
    SetColor(255, 255, 255);
}
