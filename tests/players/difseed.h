// Test cases named by a difficulty and a random seed.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

inline const char *difname(int dif)
{
    static const char *const names[] = {"Other", "Easy", "Normal", "Hard", "Ammaser"};
    return names[dif >= 1 && dif <= 4 ? dif : 0];
}

// Difficulty and seed.
struct DifSeed {
    int dif;
    unsigned seed;
};

// Every difficulty with each of the seeds.
inline std::vector<DifSeed> difseeds(std::initializer_list<int> difs, std::initializer_list<unsigned> seeds)
{
    std::vector<DifSeed> v;
    for (int d : difs)
        for (unsigned s : seeds)
            v.push_back({d, s});
    return v;
}

inline std::string difseedname(const ::testing::TestParamInfo<DifSeed> &info)
{
    return std::string(difname(info.param.dif)) + "Seed" + std::to_string(info.param.seed);
}

