/*
 * Tests the step that copies shipped maps into the working folder. When no map file is present it
 * writes each shipped map once, with the registered bytes, and later runs or a folder that already
 * holds a map write nothing. A last test walks the built-in table and loads each shipped map from
 * it.
 */
#include <gtest/gtest.h>

#include "maps.h"
#include "maps/install.h"
#include "maps_fixture.h"
#include "assets/embedded_table.h"
#include "platform/embedded.h"

namespace {

using Install = MapsTest;

TEST_F(Install, EmptyFolderGetsTheBuiltInMapsOnce)
{
    std::filesystem::create_directory("made");
    ASSERT_TRUE(GenerateMaps("made"));
    std::vector<std::vector<uint8_t>> kept;
    // Each generated map is registered under its shipped name, and its bytes are kept to compare
    // against what installing writes.
    for (const char *name : shippedmaps) {
        kept.push_back(ReadBytes(std::string("made/") + name + ".vxmap"));
        ASSERT_FALSE(kept.back().empty()) << name << " is shipped but not generated";
        RegisterFile(std::string(name) + ".vxmap", kept.back().data(), kept.back().size());
    }
    // A file of another type shows that only map files stop the install.
    WriteBytes("notes.txt", Ints({1}));
    EXPECT_EQ(installmaps(), NOSHIPPEDMAPS);
    for (int i = 0; i < NOSHIPPEDMAPS; i++)
        EXPECT_EQ(ReadBytes(std::string(shippedmaps[i]) + ".vxmap"), kept[i]);
    EXPECT_EQ(installmaps(), 0) << "maps are there now";
    ClearFiles();
}

TEST_F(Install, FolderWithAnyMapIsLeftAlone)
{
    std::vector<uint8_t> bytes = Ints({40, 40});
    RegisterFile("tiny.vxmap", bytes.data(), bytes.size());
    // One map file on disk is enough to keep the registered map from being written.
    WriteBytes("mine.vxmap", Ints({50, 50}));
    EXPECT_EQ(installmaps(), 0);
    EXPECT_FALSE(std::filesystem::exists("tiny.vxmap"));
    ClearFiles();
}

} // namespace

namespace {

// The game carries every shipped map inside it, and each loads as it is.
TEST_F(Install, EveryShippedMapIsEmbeddedAndLoads)
{
    const TEmbeddedBlob *table = EmbeddedTable();
    if (!table || !table->name)
        GTEST_SKIP() << "built without the embedded files";
    for (const char *name : shippedmaps) {
        SCOPED_TRACE(name);
        const TEmbeddedBlob *found = nullptr;
        for (const TEmbeddedBlob *b = table; b->name; b++)
            if (std::string(b->name) == std::string(name) + ".vxmap")
                found = b;
        ASSERT_NE(found, nullptr);
        std::vector<uint8_t> bytes(found->data, found->data + found->size);
        EXPECT_EQ(loadmapbytes(name, bytes), 1) << LastMessage();
        EXPECT_GE(nospawns, 2);
    }
}

} // namespace
