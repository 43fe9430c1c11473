// vexidor-assetgen: draws every picture, synthesises every sound, copies the
// fonts and writes the shipped maps into the build folder, then writes the
// assembler file that embeds them all in the game.
//
//   vexidor-assetgen <builddir>                 everything, plus assets/sheet.png
//   vexidor-assetgen --only <outdir> <name>...  just the named files (tests)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "assets/catalogue.h"
#include "embed.h"
#include "gen.h"
#include "maps.h"

namespace fs = std::filesystem;

// The fonts are read from this fixed system folder. CopyFonts and its error message both use it,
// so the folder must exist on the build machine.
static const char *fontdir = "/usr/share/fonts/truetype/dejavu";
// Which free font each embedded font file is (see README).
static const char *fontfiles[][2] = {
    {"ca.ttf", "DejaVuSans.ttf"},
    {"font.ttf", "DejaVuSansMono.ttf"},
    {"font33.ttf", "DejaVuSans-Bold.ttf"},
};

// Copies each pair from the system name to the embedded name, and stops at the first read or write
// that fails. It must run before LoadFaces, which opens the copies in `out`.
static bool CopyFonts(const std::string &out)
{
    for (auto &f : fontfiles) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(std::string(fontdir) + "/" + f[1], bytes) || !WriteFile(out + "/" + f[0], bytes)) {
            fprintf(stderr, "assetgen: cannot copy %s/%s (is fonts-dejavu-core installed?)\n", fontdir, f[1]);
            return false;
        }
    }
    return true;
}

static double Cost(const TAsset &a)
{
    // Used only to order the jobs. A sound counts as 20000, the same as a 200 by 100 picture. Ties
    // keep catalogue order because the sort is stable.
    return a.kind == ASSET_SOUND ? 20000 : (double)a.width * a.height;
}

static bool Generate(const TAsset &a, const std::string &out, bool sheet)
{
    std::string path = out + "/" + a.name;
    if (a.kind == ASSET_SOUND) {
        SynthFn synth = FindSynth(a.name);
        std::vector<float> samples;
        if (synth)
            synth(samples);
        // When there is no synth for the name, or the synth produced nothing, a tenth of a second
        // of silence (4410 samples) is written, so the file still exists.
        if (samples.empty())
            samples.assign(RATE / 10, 0.0f);
        return WriteWAV(path, samples);
    }
    TPicture p = a.kind == ASSET_STRIP ? RenderStrip(FindFrame(a.name), a.cellw, a.frames, a.height)
                                       : Render(FindDraw(a.name), a.width, a.height);
    // Only full runs feed the review sheet. Strips pass their frame count so the sheet can show
    // the frames.
    if (sheet)
        SheetAdd(a.order, a.name, p, a.cellh, a.kind == ASSET_STRIP ? a.frames : 1);
    switch (a.format) {
    case FMT_BMP8: return WriteBMP8(path, p);
    case FMT_BMP24: return WriteBMP24(path, p);
    case FMT_PNGRGB: return WritePNG(path, p, false);
    case FMT_PNGPAL: return WritePNG(path, p, true);
    }
    // Reached when the format matches no case. RunJobs reports it as a write failure.
    return false;
}

// Every embedded picture and sound once (some names are loaded twice),
// biggest first so the two workers finish together.
static std::vector<const TAsset *> Jobs(int argc, char **argv, int first)
{
    std::vector<const TAsset *> jobs;
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        // Fonts are skipped because CopyFonts handles them. A name listed twice is generated only
        // for the entry that FindAsset returns for that name.
        if (!AssetEmbedded(a) || a.kind == ASSET_FONT || FindAsset(a.name) != &a)
            continue;
        // When there are no names (first >= argc), everything is wanted. Otherwise the asset must
        // match one of argv[first..].
        bool wanted = first >= argc;
        for (int j = first; j < argc; j++)
            wanted = wanted || strcmp(argv[j], a.name) == 0;
        if (wanted)
            jobs.push_back(&a);
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const TAsset *x, const TAsset *y) { return Cost(*x) > Cost(*y); });
    return jobs;
}

static bool RunJobs(const std::vector<const TAsset *> &jobs, const std::string &out, bool sheet)
{
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    auto work = [&]() {
        // The shared atomic counter hands out each index exactly once, so no job runs twice. Each
        // worker keeps pulling until the counter passes the end.
        for (int i; (i = next++) < (int)jobs.size();) {
            if (!Generate(*jobs[i], out, sheet)) {
                fprintf(stderr, "assetgen: cannot write %s/%s\n", out.c_str(), jobs[i]->name);
                ok = false;
            }
        }
    };
    // hardware_concurrency may report 0. The result is clamped to 1..4 workers, and the calling
    // thread is one of them, so it starts n-1 extra threads.
    unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < n; i++)
        workers.emplace_back(work);
    work();
    for (auto &t : workers)
        t.join();
    return ok;
}

int main(int argc, char **argv)
{
    // `--only <outdir>` with no names gives argc 3 and first 3. Jobs then wants every asset, but
    // still skips the sheet and everything after the jobs.
    bool only = argc >= 3 && strcmp(argv[1], "--only") == 0;
    if (argc < 2 || (argc > 2 && !only)) {
        fprintf(stderr, "usage: vexidor-assetgen <builddir> | --only <outdir> <name>...\n");
        return 2;
    }
    std::string build = only ? argv[2] : argv[1];
    // A full run writes into builddir/assets. `--only` writes straight into outdir.
    std::string out = only ? build : build + "/assets";
    std::error_code err;
    fs::create_directories(out, err);
    if (!CopyFonts(out) || !LoadFaces(out))
        return 1;
    if (!RunJobs(Jobs(argc, argv, only ? 3 : argc), out, !only))
        return 1;
    // `--only` ends here, with no maps, icons, sheet or embedding.
    if (only)
        return 0;
    std::string maps = build + "/maps";
    fs::create_directories(maps, err);
    if (!GenerateMaps(maps)) {
        fprintf(stderr, "assetgen: the shipped maps could not be written\n");
        return 1;
    }
    if (!GenerateIcons(build + "/icons")) {
        fprintf(stderr, "assetgen: the desktop icons could not be written\n");
        return 1;
    }
    // A missing sheet only warns. It does not fail the build.
    if (!SheetWrite(out + "/sheet.png"))
        fprintf(stderr, "assetgen: no review sheet written\n");
    // Written last because it includes files from both `out` and `maps`.
    return WriteEmbedding(build + "/embed/assets.S", out, maps) ? 0 : 1;
}
