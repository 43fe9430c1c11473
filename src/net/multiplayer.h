// The multiplayer entry: the host and join screens, the server list, the
// lobby and the match they lead to. Returns when the user is back at the menu.
#pragma once

void multiplayer();
