// A pop-up remark (tooltip): lines of small text that fade in while the
// pointer rests in a box and fade out after it leaves.
#pragma once
#include <string>
#include <memory>

enum { MAXREMARKLINES = 100 };

struct tremark {
    int x = 0, y = 0; // the lines are centred on x from y + 5 down
    float s2 = 1;     // pulse, about 0.5..1
    int sp = -1;      // pulse direction
    float s = 0;      // fade 0..1
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0; // the box that shows it
    std::string text[MAXREMARKLINES + 1]; // lines 1..n
    int n = 0;
    int l = 0; // width of the widest line

    static std::shared_ptr<tremark> cremark(int x, int y, int x1, int y1, int x2, int y2);
    // 0 when the remark already holds its 100 lines: the line is refused.
    int addtext(const std::string &line);
    void update();
};
