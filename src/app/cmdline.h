// The game's command line: one table of options, read once before start-up.
// An option is one row of `options` (cmdline.cpp) and, when it carries a
// value, one field of TCommandLine.
#pragma once
#include <string>

struct TCommandLine {
    int fullscreen = -1; // -1: ask the question; 0 window; 1 full screen
    bool help = false, version = false;
};
extern TCommandLine commandline;

enum CommandAction { COMMAND_RUN, COMMAND_EXIT_OK, COMMAND_EXIT_USAGE };

// Fills `commandline` from argv. What to print goes to `out` (--help,
// --version) or `err` (a bad option and the usage).
CommandAction parsecommandline(int argc, const char *const *argv, std::string &out, std::string &err);
std::string usagetext();
const char *versiontext();
// Parses, prints, and says whether the game should start (else sets `status`).
bool readcommandline(int argc, const char *const *argv, int &status);
void resetcommandline();
