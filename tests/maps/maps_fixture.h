// Helpers shared by the map tests: int-list files and a scratch working folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

inline std::vector<uint8_t> Ints(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        for (int i = 0; i < 4; i++)
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

inline void Append(std::vector<uint8_t> &a, const std::vector<uint8_t> &b) { a.insert(a.end(), b.begin(), b.end()); }

// Map operations work in the current folder; each test gets its own.
struct ScratchFolder {
    std::filesystem::path old, dir;
    ScratchFolder()
    {
        old = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmapsXXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::current_path(dir);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "frontend/afis.h"
#include "maps/maps.h"
#include "platform/display.h"
#include "platform/input.h"
#include "world/world.h"

inline void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// A clean world on the headless backend, in a scratch working folder.
class MapsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        OpenDisplay(640, 480, 0, 60);
        InputReset();
        resetworld();
        resetmaps();
    }
    void TearDown() override
    {
        InputReset();
        resetworld();
        resetmaps();
    }
    // The text of the newest message line, "" when there is none.
    std::string LastMessage()
    {
        for (int i = noafises; i >= 1; i--)
            if (afises[i])
                return afises[i]->tip;
        return "";
    }
};
