// Little-endian bytes in and out for replay files and snapshots. A reader
// checks every length and count against what is left before it reads: a
// short or bad read marks it failed and returns zeros from then on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TBytesOut {
    std::vector<uint8_t> b;
    void u8(uint8_t v) { b.push_back(v); }
    void u32(uint32_t v);
    void i64(int64_t v);
    void var(uint64_t v);  // LEB128
    void svar(int64_t v);  // zigzag LEB128
    void f32(float v);
    void str(const std::string &s);
    void blob(const std::vector<uint8_t> &v);
    void raw(const uint8_t *p, size_t n) { b.insert(b.end(), p, p + n); }
};

struct TBytesIn {
    const uint8_t *p = nullptr;
    size_t n = 0, pos = 0;
    bool failed = false;

    TBytesIn() = default;
    TBytesIn(const uint8_t *data, size_t size) : p(data), n(size) {}
    explicit TBytesIn(const std::vector<uint8_t> &v) : p(v.data()), n(v.size()) {}
    size_t left() const { return failed || pos >= n ? 0 : n - pos; }
    bool done() const { return !failed && pos == n; }
    uint8_t u8();
    uint32_t u32();
    int64_t i64();
    uint64_t var();
    int64_t svar();
    float f32();
    std::string str(size_t max);
    std::vector<uint8_t> blob(size_t max);
    // A count of at most `max`, each entry taking at least `least` bytes.
    size_t count(size_t max, size_t least = 1);
    // Marks the read failed; returns 0 for the caller to hand on.
    int fail()
    {
        failed = true;
        return 0;
    }
};
