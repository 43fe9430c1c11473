// Message lines ("afis" objects) other machines send: at most a screenful
// from one machine per second reaches the screen, so a stranger cannot
// bury every user's screen under a burst of lines.
#pragma once
#include "platform/net.h"

enum {
    CHATLINESPERSECOND = 24, // a screenful: 480 pixels of 20-pixel lines
    CHATWINDOWMS = 1000,
};

// 1 when the line may be shown: its machine has not used up its second.
int chatallowed(const TNetObjectRef &o);
void resetchatlimit();
