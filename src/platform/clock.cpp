#include "platform/clock.h"
#include "platform/backend.h"
#include "platform/replay.h"

int Milliseconds() { return ReplayClock(CurrentBackend().Milliseconds()); }

void Delay(int ms)
{
    // a playback's clock is the recorded one: its pace is the replay's own
    if (ms > 0 && !(ReplayMode() == REPLAY_PLAY && ReplayTapping()))
        CurrentBackend().Delay(ms);
}

std::shared_ptr<TTimer> TTimer::Create(int hz)
{
    auto t = std::make_shared<TTimer>();
    t->period = 1000.0 / (hz > 0 ? hz : 60);
    t->next = Milliseconds() + t->period;
    return t;
}

void TTimer::Wait()
{
    double now = Milliseconds();
    if (now < next)
        Delay(int(next - now + 0.999));
    next += period;
    if (next < Milliseconds())
        next = Milliseconds() + period; // fell behind: do not rush to catch up
    ticks++;
}

double FramePacer::Next(double now)
{
    if (due < 0 || now > due + period)
        due = now; // first frame, or a long stall: start again from now
    double sleep = due > now ? due - now : 0;
    due += period;
    return sleep;
}
