// Whether every text of a drawn frame lies wholly on the 640 x 480 screen.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless.h"

// The texts of the list that reach past an edge of the screen, one a line.
inline std::string textsoffscreen(const std::vector<DrawRecord> &list)
{
    std::string off;
    for (const DrawRecord &d : list)
        if (d.kind == "text" && !d.text.empty() &&
            (d.x < 0 || d.y < 0 || d.x + d.w > 640 || d.y + d.h > 480))
            off += "\"" + d.text + "\" at " + std::to_string(d.x) + ", " + std::to_string(d.y) + "\n";
    return off;
}
