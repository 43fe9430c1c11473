// Decodes the catalogue's pictures on a second core, in loading order, while
// start-up builds and uploads the ones already decoded.
#pragma once
#include "platform/decode.h"

void startpreload();
// Waits for catalogue entry `order` and hands over its pixels; false when it
// is no picture, not embedded or not decodable.
bool takepreloaded(int order, RawImage &out);
void stoppreload(); // ends the decoder; nothing decoded is kept
