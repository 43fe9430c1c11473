// The high-score table and its file "hiscores.dat" in the working folder: at
// most ten records, best first, each a 32-bit name length, the name, the
// match length in ms and the score in points per minute (little-endian).
// The file is outside input: reading stops at the last whole valid record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ths {
    std::string name; // the player's id
    int time = 0;     // match length, ms
    int score = 0;    // points per minute
};

enum {
    MAXSCORES = 10,    // records kept in the file and the table
    MAXSCORENAME = 255 // longest name stored; longer names are cut
};

extern int recorded;     // 1 once this match's scores are written
extern int hidescores;   // 1 hides the table; F8 flips it, kept between matches
extern int myscore;      // the local player's score of this match...
extern int myscoreset;   // ...1 when it has one, so its row is highlighted
extern int hiscorecount; // rows 1..hiscorecount of hiscores

extern const char *const HISCOREFILE;

// Whole valid records from the front of `bytes`, at most `max`. `clean` is
// set to whether the bytes were exactly those records and nothing else.
std::vector<ths> parsehiscores(const std::vector<uint8_t> &bytes, int max, bool *clean = nullptr);
std::vector<uint8_t> encodehiscores(const std::vector<ths> &list);
// The records of the file; none when it is missing.
std::vector<ths> readhiscores();
// Writes a process-unique temporary file and renames it over the old one,
// so a crash leaves the old file or the new one; false when it failed (the
// old file is then untouched).
bool writehiscores(const std::vector<ths> &list);
std::string hiscoretempname();

// Points per minute: (points div seconds) x 60, with seconds at least 1,
// clamped to what the file's 32 bits hold.
int32_t scoreof(int64_t points, int ms);
// Highest score first, by exchanging each position with every later better
// one (equal scores do not keep their order).
void sorthiscores(std::vector<ths> &list);
// Once per match: adds every scoring player to the file's records, writes
// the best ten and shows them. The table shows even when the file cannot be
// written.
void recordhiscores();
// The ten empty entries of the table, made once at start-up.
void createhiscoreentries();
// Fills hiscores 1..hiscorecount from a list.
void sethiscores(const std::vector<ths> &list);

void starthiscores(); // at match start: nothing recorded, no own score
void resethiscores(); // tests: everything as at process start
