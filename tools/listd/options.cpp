/*
 * Reads the listing daemon's command line into a TListdConfig. Each argument must be help or one
 * of four option names followed by a non-empty value. Numeric values are range-checked, and the
 * first problem stops parsing with a message that ends in the usage text.
 */
#include "options.h"

#include <cstdlib>

static const char USAGE[] = "usage: vexidor-listd [--port N] [--bind ADDR] [--db FILE] [--expiry SECONDS]";

// A whole decimal number within [lo, hi], or 0.
static int number(const char *s, long lo, long hi, int &out)
{
    char *end = nullptr;
    // Refuses an empty string, a leading sign or a leading space, which strtol would otherwise
    // accept or skip.
    if (!*s || *s == '-' || *s == '+' || *s == ' ')
        return 0;
    long v = strtol(s, &end, 10);
    // Trailing characters ("80x") or an out-of-range value ("65536" for a port) fail; strtol's
    // clamped result on overflow also falls outside the range.
    if (*end || v < lo || v > hi)
        return 0;
    out = (int)v;
    return 1;
}

int listdoptions(int argc, char **argv, TListdConfig &cfg, std::string &err)
{
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            err = USAGE;
            return 1;
        }
        if (opt != "--port" && opt != "--bind" && opt != "--db" && opt != "--expiry") {
            err = "unknown option " + opt + "\n" + USAGE;
            return 2;
        }
        // The value must exist and be non-empty.
        if (i + 1 >= argc || !*argv[i + 1]) {
            err = opt + " needs a value\n" + USAGE;
            return 2;
        }
        const char *v = argv[++i];
        int ok = 1;
        // A repeated option overwrites the earlier one; --bind and --db are stored unchecked, and
        // the --expiry ceiling is one week, 604800 seconds.
        if (opt == "--port")
            ok = number(v, 1, 65535, cfg.port);
        else if (opt == "--expiry")
            ok = number(v, 1, 7 * 24 * 3600, cfg.expiry);
        else if (opt == "--bind")
            cfg.bind = v;
        else
            cfg.db = v;
        if (!ok) {
            err = "bad value for " + opt + ": " + v + "\n" + USAGE;
            return 2;
        }
    }
    return 0;
}
