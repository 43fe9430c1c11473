/*
 * Writes and reads the replay file in the layout the header describes. The encoders build three
 * kinds of piece: a start (magic, format, CRC-checked header body), one tagged record per chunk of
 * frames, and a tagged end record. TReplayWriter appends these pieces to a hidden file and renames
 * it into place on Finish. ParseReplay walks a whole byte buffer in the same order, checking every
 * size against a cap and every CRC, and keeps only offsets to the compressed chunks. Inflate
 * decompresses one chunk at a time on demand, and every refusal leaves one line for the user in
 * `why`.
 */
#include "platform/replay_file.h"
#include "platform/files.h"
#include "platform/replay_bytes.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

#ifndef VEXIDOR_BUILD_ID
#define VEXIDOR_BUILD_ID "dev"
#endif

namespace {

const char MAGIC[8] = {'V', 'X', 'R', 'E', 'P', 'L', 'A', 'Y'};
enum : uint8_t { TAG_CHUNK = 'C', TAG_END = 'E' };
enum : size_t {
    // Caps on sizes read from a file, checked before anything of that size is allocated or used.
    MAXFILE = 512u << 20,
    MAXHEADER = 96u << 20,
    MAXMAPBYTES = 16u << 20,
    MAXWORLD = 64u << 20,
    MAXRAW = 64u << 20,
    MAXSTR = 4096,
    MAXPLAYERS = 256,
};

uint32_t crc(const uint8_t *p, size_t n) { return uint32_t(crc32(0, p, uInt(n))); }

void putplayer(TBytesOut &o, const TReplayPlayerInfo &p)
{
    o.str(p.id);
    o.str(p.team);
    // These seven ints go in a fixed order that getplayer reads back in the same order, so the two
    // lists must change together.
    for (int v : {p.dif, p.remote, p.local, p.spectator, p.r, p.g, p.b})
        o.svar(v);
}

TReplayPlayerInfo getplayer(TBytesIn &in)
{
    TReplayPlayerInfo p;
    p.id = in.str(MAXSTR);
    p.team = in.str(MAXSTR);
    for (int *v : {&p.dif, &p.remote, &p.local, &p.spectator, &p.r, &p.g, &p.b})
        *v = int(in.svar());
    return p;
}

std::vector<uint8_t> encodeheader(const TReplayHeader &h)
{
    TBytesOut o;
    o.str(h.build);
    o.i64(h.when);
    o.str(h.map);
    o.blob(h.mapbytes);
    o.var(h.players.size());
    for (auto &p : h.players)
        putplayer(o, p);
    o.blob(h.world);
    return o.b;
}

bool decodeheader(TBytesIn in, TReplayHeader &h)
{
    h.build = in.str(MAXSTR);
    h.when = in.i64();
    h.map = in.str(MAXSTR);
    h.mapbytes = in.blob(MAXMAPBYTES);
    // Each player takes at least 9 bytes (two empty strings plus seven one-byte varints), so a
    // count larger than what is left could hold fails at once.
    size_t n = in.count(MAXPLAYERS, 9);
    for (size_t i = 0; i < n && !in.failed; i++)
        h.players.push_back(getplayer(in));
    h.world = in.blob(MAXWORLD);
    // done() also requires the body to be consumed exactly, so trailing bytes after the world blob
    // count as damage.
    return in.done();
}

bool refuse(std::string &why, const std::string &text)
{
    why = text;
    return false;
}

// One chunk record at in.pos; false when it is cut or damaged.
bool readchunk(TBytesIn &in, TReplayFile &out)
{
    TReplayChunkRef c;
    c.frames = in.u32();
    c.rawsize = in.u32();
    c.checksum = in.u32();
    uint32_t zsize = in.u32();
    uint32_t sum = in.u32();
    // A chunk must hold 1 to REPLAY_CHECKEVERY frames, and its compressed size must fit in the
    // bytes left. The raw size is only capped here; Inflate checks it against the inflated result.
    if (in.failed || c.frames < 1 || c.frames > REPLAY_CHECKEVERY || c.rawsize > MAXRAW || zsize > in.left())
        return false;
    // Offsets into the file's bytes are kept rather than copies, and Inflate decompresses from
    // there.
    c.offset = in.pos;
    c.size = zsize;
    if (crc(in.p + in.pos, zsize) != sum)
        return false;
    in.pos += zsize;
    out.chunks.push_back(c);
    out.frames += c.frames;
    return true;
}

} // namespace

std::string ReplayBuildId() { return VEXIDOR_BUILD_ID; }

std::vector<uint8_t> EncodeReplayStart(const TReplayHeader &h)
{
    TBytesOut o;
    o.raw(reinterpret_cast<const uint8_t *>(MAGIC), sizeof MAGIC);
    o.u32(h.format);
    std::vector<uint8_t> body = encodeheader(h);
    o.u32(uint32_t(body.size()));
    o.u32(crc(body.data(), body.size()));
    o.raw(body.data(), body.size());
    return o.b;
}

std::vector<uint8_t> EncodeReplayChunk(const TReplayChunk &c)
{
    uLongf zsize = compressBound(uLong(c.raw.size()));
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, c.raw.data(), uLong(c.raw.size()), 6) != Z_OK)
        zsize = 0;
    z.resize(zsize);
    TBytesOut o;
    o.u8(TAG_CHUNK);
    o.u32(c.frames);
    o.u32(uint32_t(c.raw.size()));
    o.u32(c.checksum);
    o.u32(uint32_t(z.size()));
    // The CRC covers the compressed bytes, so ParseReplay can reject a damaged chunk without
    // inflating it.
    o.u32(crc(z.data(), z.size()));
    o.raw(z.data(), z.size());
    return o.b;
}

std::vector<uint8_t> EncodeReplayEnd(long long frames)
{
    TBytesOut o;
    o.u8(TAG_END);
    o.i64(frames);
    // The end CRC covers only the eight frame-count bytes, skipping the tag byte.
    o.u32(crc(o.b.data() + 1, 8));
    return o.b;
}

bool ParseReplay(std::vector<uint8_t> bytes, TReplayFile &out, std::string &why)
{
    // Resets `out` first, so a refused parse leaves no header or chunks from an earlier file.
    out = TReplayFile();
    out.bytes = std::move(bytes);
    TBytesIn in(out.bytes);
    if (in.left() < sizeof MAGIC || std::memcmp(in.p, MAGIC, sizeof MAGIC) != 0)
        return refuse(why, "not a Vexidor replay");
    in.pos = sizeof MAGIC;
    uint32_t format = in.u32();
    if (in.failed)
        return refuse(why, "the replay is cut short");
    // Formats newer than REPLAY_FORMAT are refused with both numbers shown, while format 0 is
    // treated as not a replay at all.
    if (format > REPLAY_FORMAT)
        return refuse(why, "the replay was made by a newer version of Vexidor (format " + std::to_string(format) +
                               ", this one reads " + std::to_string(REPLAY_FORMAT) + ")");
    if (format < 1)
        return refuse(why, "not a Vexidor replay");
    uint32_t size = in.u32(), sum = in.u32();
    if (in.failed || size > MAXHEADER || size > in.left())
        return refuse(why, "the replay is cut short");
    if (crc(in.p + in.pos, size) != sum)
        return refuse(why, "the replay is damaged (header)");
    // The header is decoded by its own reader bounded to exactly `size` bytes, so no header field
    // can read into the chunks that follow.
    if (!decodeheader(TBytesIn(in.p + in.pos, size), out.header))
        return refuse(why, "the replay is damaged (header)");
    out.header.format = format;
    in.pos += size;
    for (;;) {
        uint8_t tag = in.u8();
        if (in.failed)
            return refuse(why, "the replay is cut short");
        if (tag == TAG_END)
            break;
        if (tag != TAG_CHUNK || !readchunk(in, out))
            return refuse(why, in.failed || in.left() == 0 ? "the replay is cut short"
                                                           : "the replay is damaged (frames " +
                                                                 std::to_string(out.frames) + " on)");
    }
    size_t at = in.pos;
    long long frames = in.i64();
    uint32_t endsum = in.u32();
    if (in.failed)
        return refuse(why, "the replay is cut short");
    // The end record's count must equal the sum of the chunk frames, and nothing may follow it.
    if (crc(in.p + at, 8) != endsum || frames != out.frames || !in.done())
        return refuse(why, "the replay is damaged (end)");
    return true;
}

bool TReplayFile::Inflate(size_t i, TReplayChunk &out, std::string &why) const
{
    if (i >= chunks.size())
        return refuse(why, "no such chunk");
    const TReplayChunkRef &c = chunks[i];
    out.frames = c.frames;
    out.checksum = c.checksum;
    // The output is presized to the recorded raw size, and uncompress must fill it exactly; a
    // chunk whose data inflates to any other length is refused.
    out.raw.assign(c.rawsize, 0);
    uLongf size = c.rawsize;
    int r = uncompress(out.raw.data(), &size, bytes.data() + c.offset, uLong(c.size));
    if (r != Z_OK || size != c.rawsize)
        return refuse(why, "the replay is damaged (frames from " + std::to_string(i * REPLAY_CHECKEVERY) + ")");
    return true;
}

std::shared_ptr<TReplayFile> ReadReplay(const std::string &path, std::string &why)
{
    std::string mapwhy;
    // MapFile caps the file at MAXFILE. The mapped bytes are then copied into a vector that the
    // TReplayFile owns.
    auto m = MapFile(path, MAXFILE, &mapwhy);
    if (!m) {
        why = "cannot read " + path + (mapwhy.empty() ? "" : ": " + mapwhy);
        return nullptr;
    }
    m->WillReadAll();
    auto f = std::make_shared<TReplayFile>();
    if (!ParseReplay(std::vector<uint8_t>(m->data, m->data + m->size), *f, why))
        return nullptr;
    return f;
}

TReplayWriter::~TReplayWriter() { Abandon(); }

bool TReplayWriter::put(const std::vector<uint8_t> &b)
{
    if (failed || !f)
        return false;
    // Flushing after every piece keeps the hidden file as complete as the last successful write.
    // On any error the writer latches `failed`, records why and removes the hidden file, and every
    // later put returns false.
    if (std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fflush(f) != 0) {
        failed = true;
        // When errno is zero, the text for EIO is used instead.
        why = std::strerror(errno ? errno : EIO);
        Abandon();
        return false;
    }
    written += b.size();
    return true;
}

bool TReplayWriter::Open(const std::string &final, const TReplayHeader &h)
{
    path = final;
    size_t slash = final.rfind('/');
    std::string folder = slash == std::string::npos ? "" : final.substr(0, slash + 1);
    // The hidden name is the final name with a leading dot and a .part suffix in the same folder,
    // so /a/b.rep becomes /a/.b.rep.part. The rename then stays within one directory.
    temp = folder + "." + final.substr(folder.size()) + ".part";
    failed = false;
    f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        failed = true;
        why = std::strerror(errno);
        return false;
    }
    return put(EncodeReplayStart(h));
}

bool TReplayWriter::Chunk(const TReplayChunk &c) { return put(EncodeReplayChunk(c)); }

bool TReplayWriter::Finish(long long frames)
{
    if (!put(EncodeReplayEnd(frames)))
        return false;
    // The file is synced to disk and closed before the rename, so the final name only appears on a
    // complete file. If the sync, the close or the rename fails, the hidden file is removed.
    bool ok = fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    f = nullptr;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        failed = true;
        why = std::strerror(errno ? errno : EIO);
        unlink(temp.c_str());
        return false;
    }
    // Clearing `temp` keeps the destructor's Abandon from unlinking anything after a successful
    // rename.
    temp.clear();
    return true;
}

void TReplayWriter::Abandon()
{
    if (f)
        std::fclose(f);
    f = nullptr;
    if (!temp.empty())
        unlink(temp.c_str());
    temp.clear();
}
