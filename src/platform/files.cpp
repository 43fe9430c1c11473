/*
 * Reads, writes and queries files, passing each answer through the replay layer under RS_FILES,
 * and in playback mode the calls that change files or read contents skip the disk. TStream holds a
 * whole file as bytes with a read cursor. ReadFile and WriteFile move a TStream from and to disk,
 * the write going through a temporary file and a rename. MapFile instead maps a regular file
 * read-only, and the mapping lives as long as the returned TMappedFile.
 */
#include "platform/files.h"
#include "platform/replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string CurrentFolder()
{
    std::error_code ec;
    auto p = fs::current_path(ec);
    // On failure the relative folder "." is returned.
    return ec ? std::string(".") : p.string();
}

static std::vector<std::string> listfolder(const std::string &path)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Iteration stops at the first error and keeps the names gathered so far, so a missing folder
    // gives an empty list.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // the file system's order is arbitrary; lists shown to the user should not jump about
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListFolder(const std::string &path) { return ReplayNames(RS_FILES, listfolder(path)); }

// fs::status follows symbolic links; any error, including absence, and any kind other than a file
// or folder give FILETYPE_NONE.
static int filetype(const std::string &path)
{
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec)
        return FILETYPE_NONE;
    if (fs::is_regular_file(st))
        return FILETYPE_FILE;
    if (fs::is_directory(st))
        return FILETYPE_DIR;
    return FILETYPE_NONE;
}

int FileType(const std::string &path) { return ReplayInt(RS_FILES, filetype(path)); }

// A playback changes no file: the answer is the one the recording got.
static bool playing() { return ReplayMode() == REPLAY_PLAY; }

bool CreateFolder(const std::string &path)
{
    if (playing())
        return ReplayInt(RS_FILES, 0) != 0;
    std::error_code ec;
    fs::create_directory(path, ec);
    // Success means a folder exists afterwards, so one that was already there also counts.
    return ReplayInt(RS_FILES, filetype(path) == FILETYPE_DIR) != 0;
}

bool DeleteFile(const std::string &path)
{
    if (playing())
        return ReplayInt(RS_FILES, 0) != 0;
    std::error_code ec;
    // fs::remove reports false when nothing was removed; errors go into `ec` and are not thrown.
    return ReplayInt(RS_FILES, fs::remove(path, ec)) != 0;
}

int32_t TStream::ReadInt()
{
    // A short read moves pos to the end, so Eof turns true and every later read fails as well.
    if (Remaining() < 4) {
        failed = true;
        pos = bytes.size();
        return 0;
    }
    // Little-endian: bytes 01 00 00 80 give 0x80000001, read as -2147483647.
    uint32_t v = uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8 | uint32_t(bytes[pos + 2]) << 16 |
                 uint32_t(bytes[pos + 3]) << 24;
    pos += 4;
    return int32_t(v);
}

std::string TStream::ReadString(size_t length)
{
    if (Remaining() < length) {
        failed = true;
        pos = bytes.size();
        return "";
    }
    // One byte becomes one char, so zero bytes are kept.
    std::string s(bytes.begin() + pos, bytes.begin() + pos + length);
    pos += length;
    return s;
}

void TStream::WriteInt(int32_t v)
{
    uint32_t u = uint32_t(v);
    // The low byte goes first: WriteInt(258) appends 02 01 00 00.
    for (int i = 0; i < 4; i++)
        bytes.push_back(uint8_t(u >> (8 * i)));
}

void TStream::WriteString(const std::string &s) { bytes.insert(bytes.end(), s.begin(), s.end()); }

static std::shared_ptr<TStream> readfile(const std::string &path)
{
    if (filetype(path) != FILETYPE_FILE)
        return nullptr;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    auto s = std::make_shared<TStream>();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s->bytes.insert(s->bytes.end(), buf, buf + n);
    // An error part-way through discards everything read so far.
    bool err = std::ferror(f);
    std::fclose(f);
    return err ? nullptr : s;
}

std::shared_ptr<TStream> ReadFile(const std::string &path)
{
    // During playback the disk is not read, and the contents come only from the replay layer.
    std::shared_ptr<TStream> s = playing() ? nullptr : readfile(path);
    std::vector<uint8_t> bytes;
    // The bytes are swapped, not copied, into `bytes` and back again after ReplayBytes.
    if (s)
        bytes.swap(s->bytes);
    // The result of ReplayBytes decides presence, and whatever it leaves in `bytes` becomes the
    // stream's contents.
    bool present = ReplayBytes(RS_FILES, bytes, s != nullptr);
    if (!present)
        return nullptr;
    // During playback no stream was read, so a fresh one takes the replayed bytes.
    if (!s)
        s = std::make_shared<TStream>();
    s->bytes.swap(bytes);
    return s;
}

static bool writefile(const std::string &path, const TStream &s);

bool WriteFile(const std::string &path, const TStream &s)
{
    if (playing())
        return ReplayInt(RS_FILES, 0) != 0;
    return ReplayInt(RS_FILES, writefile(path, s)) != 0;
}

static bool writefile(const std::string &path, const TStream &s)
{
    // write beside and rename, so a failed write never leaves half a file
    std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    // an empty vector's data() may be null, which fwrite must never be given
    bool ok = s.bytes.empty() || std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size();
    // fclose flushes buffered data, so its failure also fails the write.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok)
        fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

TMappedFile::~TMappedFile()
{
    // An empty file is never mapped, so there is nothing to unmap.
    if (data && size)
        munmap(const_cast<uint8_t *>(data), size);
}

void TMappedFile::WillReadAll()
{
    if (data && size)
        madvise(const_cast<uint8_t *>(data), size, MADV_SEQUENTIAL);
}

static std::shared_ptr<TMappedFile> refuse(std::string *why, const char *text)
{
    if (why)
        *why = text;
    return nullptr;
}

std::shared_ptr<TMappedFile> MapFile(const std::string &path, size_t maxsize, std::string *why)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, "cannot be read");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refuse(why, "is not a regular file");
    }
    // An empty file passes, gets no mapping, and returns with null data and size 0.
    if (uint64_t(st.st_size) > maxsize) {
        close(fd);
        return refuse(why, "is too large");
    }
    auto m = std::make_shared<TMappedFile>();
    m->size = size_t(st.st_size);
    if (m->size) {
        void *p = mmap(nullptr, m->size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            m->size = 0;
            close(fd);
            return refuse(why, "cannot be read");
        }
        m->data = static_cast<const uint8_t *>(p);
        madvise(p, m->size, MADV_RANDOM); // no read-ahead: checking a header stays cheap
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    return m;
}
