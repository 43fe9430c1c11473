/*
 * Reads argv against a fixed table of options, each row holding the option's name, an optional
 * value label, a help line and a function that writes into the global `commandline`.
 * parsecommandline resets that record, matches each argument through findoption, takes a value
 * either after '=' or from the next argument, then reports help or version before running.
 * readcommandline prints the collected text and turns the result into an exit status: 2 for a
 * usage error, else 0.
 */
#include "app/cmdline.h"

#include <cstdio>
#include <cstring>

#ifndef VEXIDOR_VERSION
#define VEXIDOR_VERSION "unknown"
#endif

TCommandLine commandline;

namespace {

struct TOption {
    const char *name;
    const char *value; // the value's name in the usage; nullptr: a plain switch
    const char *help;
    void (*apply)(TCommandLine &c, const char *value);
};

const TOption options[] = {
    {"--fullscreen", nullptr, "start full screen without asking", [](TCommandLine &c, const char *) { c.fullscreen = 1; }},
    {"--window", nullptr, "start in a window without asking", [](TCommandLine &c, const char *) { c.fullscreen = 0; }},
    {"--help", nullptr, "print this help and exit", [](TCommandLine &c, const char *) { c.help = true; }},
    {"--version", nullptr, "print the version and exit", [](TCommandLine &c, const char *) { c.version = true; }},
};

// Matches by prefix, then needs the name to end there: "--windowed" matches nothing, and
// "--window=x" matches only when the row takes a value, so a plain switch given a value comes back
// null.
const TOption *findoption(const char *arg, const char *&inlinevalue)
{
    inlinevalue = nullptr;
    for (const TOption &o : options) {
        size_t n = strlen(o.name);
        if (strncmp(arg, o.name, n) != 0)
            continue;
        if (arg[n] == 0)
            return &o;
        if (arg[n] == '=' && o.value) {
            inlinevalue = arg + n + 1;
            return &o;
        }
    }
    return nullptr;
}

} // namespace

const char *versiontext() { return "vexidor " VEXIDOR_VERSION; }

std::string usagetext()
{
    std::string s = "Usage: vexidor [OPTION]...\nThe Vexidor real-time strategy game.\n\n";
    for (const TOption &o : options) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the option column to 24 characters, or one space past a longer entry, so the help
        // texts line up; "  --fullscreen" (14 characters) gets 10 spaces.
        left.resize(left.size() < 24 ? 24 : left.size() + 1, ' ');
        s += left + o.help + "\n";
    }
    return s;
}

CommandAction parsecommandline(int argc, const char *const *argv, std::string &out, std::string &err)
{
    // Resetting first keeps repeated calls independent; within one call a later option overrides
    // an earlier one, so "--window --fullscreen" leaves fullscreen at 1.
    resetcommandline();
    for (int i = 1; i < argc; i++) {
        const char *value = nullptr;
        const TOption *o = findoption(argv[i], value);
        if (!o) {
            err = std::string("vexidor: unknown option '") + argv[i] + "'\n" + usagetext();
            return COMMAND_EXIT_USAGE;
        }
        if (o->value && !value) {
            if (i + 1 >= argc) {
                err = std::string("vexidor: ") + o->name + " needs a " + o->value + "\n" + usagetext();
                return COMMAND_EXIT_USAGE;
            }
            value = argv[++i];
        }
        o->apply(commandline, value);
    }
    // Help is checked before version, so it wins when both are given, in either order.
    if (commandline.help) {
        out = usagetext();
        return COMMAND_EXIT_OK;
    }
    if (commandline.version) {
        out = std::string(versiontext()) + "\n";
        return COMMAND_EXIT_OK;
    }
    return COMMAND_RUN;
}

bool readcommandline(int argc, const char *const *argv, int &status)
{
    std::string out, err;
    CommandAction a = parsecommandline(argc, argv, out, err);
    fputs(out.c_str(), stdout);
    fputs(err.c_str(), stderr);
    status = a == COMMAND_EXIT_USAGE ? 2 : 0;
    return a == COMMAND_RUN;
}

void resetcommandline() { commandline = TCommandLine(); }
