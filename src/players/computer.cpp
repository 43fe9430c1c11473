// The starting base of every player and the computer player's build queue
// as it runs each frame.
#include <algorithm>

#include "platform/random.h"
#include "players/placement.h"
#include "players/player.h"
#include "players/queue.h"

int TPlayer::init()
{
    // One step shared by the four placements; nobody waits on it.
    TQueue step;
    for (int i = 0; i < 3; i++)
        placecollector(*this, ur, ug, ub, &step, 30);
    placebarracks(*this, ur, ug, ub, 1, &step, 100);
    return 0;
}

// What a Hard computer adds to an empty queue.
static const char *hardrefill(const TPlayer &p)
{
    int enemytow = p.tarpl ? p.tarpl->notow : 0;
    if (p.nocolec < 20 && p.notow > 4 && enemytow < p.notow)
        return "CC";
    int r = RandomInt(0, 20);
    if (r == 0 || p.notow <= 4)
        return "MC";
    if (p.OvDmg < 1.4f)
        return "DU";
    if (p.OvLife < 1.4f)
        return "LIU";
    if (p.OvSpeed < 1.4f)
        return "SU";
    return nullptr;
}

int TPlayer::UpdateQueue()
{
    if (!IsComp)
        return 0;
    if (noq > 0) {
        TQueueRef head = q[0]; // held: the step may clear the queue
        if (head)
            head->update();
        if (!head || head->finished)
            queuepop(*this);
    }
    if (noq <= 0) {
        const char *code = dif == 3 ? hardrefill(*this) : "MC";
        if (code)
            TQueue::cqueue(code, *this, 0);
    }
    return 0;
}

static void freeclaims(TUnitRef *list, int count)
{
    int last = std::clamp(count, 0, PLAYERLIST - 1);
    for (int i = 0; i <= last; i++) {
        if (list[i])
            list[i]->istaken = 0;
    }
}

int TPlayer::ClearQueue()
{
    for (auto &s : q)
        s = nullptr;
    noq = 0;
    freeclaims(towers, notow);
    freeclaims(buildings, nobuild);
    return 0;
}
