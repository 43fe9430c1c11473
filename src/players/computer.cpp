// The computer player's operations. They are entry points of the per-frame
// update; the strategy and build queue fill them in and until then they
// change nothing.
#include "players/player.h"

int TPlayer::init() { return 0; }
int TPlayer::defend() { return 0; }
int TPlayer::UpdateQueue() { return 0; }
int TPlayer::ckcol() { return 0; }
int TPlayer::UpdateStrat() { return 0; }
int TPlayer::SendUnits() { return 0; }
int TPlayer::ClearQueue() { return 0; }
