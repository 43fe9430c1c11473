// The high-score file is outside input: any bytes must read without a crash
// into at most ten entries, and what was read must write and read back the
// same, cleanly.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/hiscores.h"

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<ths> list = parsehiscores(bytes, MAXSCORES);
    check(list.size() <= MAXSCORES);
    bool clean = false;
    std::vector<ths> again = parsehiscores(encodehiscores(list), MAXSCORES, &clean);
    check(clean && again.size() == list.size());
    for (size_t i = 0; i < list.size(); i++) {
        check(list[i].name.size() <= MAXSCORENAME);
        check(again[i].name == list[i].name && again[i].time == list[i].time &&
              again[i].score == list[i].score);
    }
    return 0;
}
