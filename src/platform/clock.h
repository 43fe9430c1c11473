// Time: the millisecond clock, sleeping and fixed-rate timers. In the
// headless backend the clock is virtual and advanced by ShowFrame.
#pragma once
#include <memory>

int Milliseconds();
void Delay(int ms);

class TTimer {
public:
    static std::shared_ptr<TTimer> Create(int hz);
    void Wait(); // blocks until the next tick
    int Ticks() const { return ticks; }
    // When the next tick is due: a replay starts its timer where the match's was.
    double Due() const { return next; }
    void SetDue(double due) { next = due; }

private:
    double period = 1000.0 / 60;
    double next = 0;
    int ticks = 0;
};

// Frame pacing arithmetic, kept pure so it can be tested with any clock:
// given the time now and the slot the previous frame was due in, returns how
// long to sleep and advances `due` by one period, carrying the remainder so
// that `hz` frames take one second. A frame that is late by more than a
// period restarts the schedule from now instead of rushing to catch up.
struct FramePacer {
    double period = 1000.0 / 60;
    double due = -1; // time the next frame is due, -1 before the first
    double Next(double now);
};
