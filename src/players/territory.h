// Territory: each building claims the 15 x 15 tiles around it for its owner.
// Claims are counted per tile; the first owner keeps a tile until its last
// claim there is released.
#pragma once

// key is the owner's place in players; x, y are world pixels.
void claimterritory(int key, int x, int y);
void releaseterritory(int key, int x, int y);
