// This process's resident memory, for the benchmarks that watch it.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline long RssKb()
{
    FILE *f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = atol(line + 6);
    if (f)
        fclose(f);
    return kb;
}
