// Decodes the catalogue's pictures on a second core, in loading order, and
// cuts them into atlas pages while start-up uploads the pages already cut.
#pragma once
#include "assets/catalogue.h"
#include "platform/draw.h"

void startpreload(int maxside); // pages no wider or taller than maxside
// Waits for the pages of catalogue entry `a` and uploads them; Null when it
// is no picture, not embedded or not decodable.
std::shared_ptr<TImage> takepreloaded(const TAsset &a);
// A strip's image at once, its frames laid out from the catalogue; its pages
// follow between frames (ShowFrame) once BeginImageLoads was called, and it
// is complete after FinishImageLoads.
std::shared_ptr<TImage> deferpreloaded(const TAsset &a);
// After the last asset: waits for everything, or with `background` leaves
// the strips to load after BeginImageLoads (between frames) or when needed.
void endpreload(bool background);
void stoppreload(); // ends the decoder; nothing cut is kept
