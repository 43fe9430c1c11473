// Sending the loaded map to a joined machine, one message per item, and
// taking such messages in on the joined side.
#pragma once
#include "platform/net.h"

// Sends the chosen and loaded map to the owner of `target`: "na", "wh", then
// every mine, block, stripe and light; empty slots are not sent. Does
// nothing without a chosen map.
void sendmap(const TNetObjectRef &target);

// Handles one received message: 1 when it carried a map tag (taken in, or
// dropped with a message line when its content is impossible, or ignored
// when it did not come from the listening host), 0 for any other message.
int receivemap(const TNetObjectRef &message);
