#include "net/multiplayer.h"

#include "net/connect.h"
#include "net/hostjoin.h"
#include "net/lobby.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/random.h"
#include "world/match.h"
#include "world/world.h"

// Each component 128 or 256 (drawn as 255), never all 0.
static void drawcolour()
{
    for (int tries = 0; tries < 1000; tries++) {
        myr = 128 * RandomInt(0, 2);
        myg = 128 * RandomInt(0, 2);
        myb = 128 * RandomInt(0, 2);
        if (myr && myg && myb)
            break;
    }
    myr = myr > 255 ? 255 : myr ? myr : 128;
    myg = myg > 255 ? 255 : myg ? myg : 128;
    myb = myb > 255 ? 255 : myb ? myb : 128;
}

void multiplayer()
{
    ClearKeys();
    if (host)
        CloseHost(host);
    host = CreateHost();
    drawcolour();
    // a joined machine whose host vanished, from the lobby or from the
    // match, comes back here
    for (;;) {
        if (hostjoinscreen() == SCREEN_LEAVE)
            break;
        int r = lobby();
        if (r == LOBBY_START && runmatch()) {
            hostjoinmessage = "the host left: the match is over";
            continue; // the match left a fresh host behind
        }
        if (r != LOBBY_LOST)
            break;
        host = CreateHost();
        hostjoinmessage = lobbystate.lostreason.empty() ? "lost the connection to the host" : lobbystate.lostreason;
    }
    joincancel();
    if (host)
        CloseHost(host);
    host = CreateHost();
    useserverlist = 0;
    ishost = 0;
}
