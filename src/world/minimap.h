// Plotting into the minimap picture: objects mark themselves while
// `minimapredraw` is set.
#pragma once

// Sets the square of pixels that a world point and a size in tiles cover on
// the 100 x 100 minimap; does nothing unless minimapredraw is 1.
void plotminimap(float x, float y, float size, int r, int g, int b);
