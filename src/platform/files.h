// Files and folders of the working folder: listing, kinds, folders, and
// little-endian 32-bit integers and strings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

std::string CurrentFolder();
std::vector<std::string> ListFolder(const std::string &path); // names, no "." or ".."
int FileType(const std::string &path);
bool CreateFolder(const std::string &path);
bool DeleteFile(const std::string &path);

// A whole file read into memory, or written from memory. Reads past the end
// return 0 / "" and set `failed`; nothing reads outside the buffer.
class TStream {
public:
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    bool failed = false;

    bool Eof() const { return pos >= bytes.size(); }
    size_t Remaining() const { return pos < bytes.size() ? bytes.size() - pos : 0; }
    int32_t ReadInt();
    std::string ReadString(size_t length); // one byte per character
    void WriteInt(int32_t v);
    void WriteString(const std::string &s);
};
std::shared_ptr<TStream> ReadFile(const std::string &path); // Null when it cannot be opened

// A regular file mapped read-only: a big file is read page by page as it is
// touched, never copied whole. Unmapped when the last reference goes.
struct TMappedFile {
    const uint8_t *data = nullptr;
    size_t size = 0;
    ~TMappedFile();
    // Pages are read one by one as touched (a header costs a page); this
    // asks for read-ahead instead, before reading the whole file.
    void WillReadAll();
};
// Null when `path` is no regular file (a FIFO is never opened for reading,
// so this cannot block), cannot be read or holds more than `maxsize` bytes;
// `why` then says which in words.
std::shared_ptr<TMappedFile> MapFile(const std::string &path, size_t maxsize, std::string *why = nullptr);
bool WriteFile(const std::string &path, const TStream &s);
