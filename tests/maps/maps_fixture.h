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
