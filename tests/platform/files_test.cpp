// Files and folders of the working folder, and the little-endian stream.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Creates a folder named by process id, so concurrent runs of the test binary never share files.
// Creating an existing folder succeeds, so calling this again is harmless.
static std::string scratch()
{
    std::string dir = "files_test_" + std::to_string(getpid());
    CreateFolder(dir);
    return dir;
}

TEST(Files, FoldersListSortedWithTheirKinds)
{
    std::string dir = scratch();
    TStream s;
    s.WriteString("x");
    for (const char *name : {"b.vxmap", "a.vxmap", "C.txt"})
        ASSERT_TRUE(WriteFile(dir + "/" + name, s));
    ASSERT_TRUE(CreateFolder(dir + "/MUSIC"));
    EXPECT_TRUE(CreateFolder(dir + "/MUSIC")); // already there is fine
    // Names are sorted by byte value, so the uppercase "C.txt" and "MUSIC" come before the
    // lowercase names, with folders mixed in among the files.
    EXPECT_EQ(ListFolder(dir), (std::vector<std::string>{"C.txt", "MUSIC", "a.vxmap", "b.vxmap"}));
    EXPECT_EQ(FileType(dir + "/a.vxmap"), FILETYPE_FILE);
    EXPECT_EQ(FileType(dir + "/MUSIC"), FILETYPE_DIR);
    EXPECT_EQ(FileType(dir + "/nothing"), FILETYPE_NONE);
    EXPECT_TRUE(ListFolder(dir + "/nothing").empty());
    for (const char *name : {"b.vxmap", "a.vxmap", "C.txt", "MUSIC"})
        EXPECT_TRUE(DeleteFile(dir + "/" + name));
    // DeleteFile also removes a folder once it is empty.
    EXPECT_TRUE(DeleteFile(dir));
}

TEST(Files, StreamRoundTripsLittleEndianIntsAndStrings)
{
    std::string dir = scratch();
    TStream out;
    out.WriteInt(1);
    out.WriteInt(-2);
    out.WriteInt(0x12345678);
    out.WriteString("map");
    // Each int takes four bytes, so the third int starts at offset 8.
    EXPECT_EQ(out.bytes[8], 0x78); // low byte first
    ASSERT_TRUE(WriteFile(dir + "/s.dat", out));
    auto in = ReadFile(dir + "/s.dat");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->ReadInt(), 1);
    EXPECT_EQ(in->ReadInt(), -2);
    EXPECT_EQ(in->ReadInt(), 0x12345678);
    // WriteString stores only the characters, with no length or terminator. The reader must know
    // the count, and after 3 ints and 3 bytes (15 bytes) the stream is at its end.
    EXPECT_EQ(in->ReadString(3), "map");
    EXPECT_FALSE(in->failed);
    EXPECT_TRUE(in->Eof());
    DeleteFile(dir + "/s.dat");
    DeleteFile(dir);
}

TEST(Files, EmptyStreamWritesAnEmptyFile)
{
    std::string dir = scratch();
    TStream empty;
    ASSERT_TRUE(WriteFile(dir + "/empty.dat", empty));
    auto in = ReadFile(dir + "/empty.dat");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->bytes.empty());
    DeleteFile(dir + "/empty.dat");
    DeleteFile(dir);
}

TEST(Files, ReadsPastTheEndFailWithoutReadingOutside)
{
    TStream s;
    s.bytes = {1, 2, 3};
    // Three bytes cannot hold an int. The read gives 0, sets failed, and leaves the stream at its
    // end.
    EXPECT_EQ(s.ReadInt(), 0);
    EXPECT_TRUE(s.failed);
    EXPECT_TRUE(s.Eof());
    TStream t;
    t.bytes = {'a', 'b'};
    // Asking for more than remains gives an empty string and consumes what was left.
    EXPECT_EQ(t.ReadString(1000000), "");
    EXPECT_TRUE(t.failed);
    EXPECT_EQ(t.Remaining(), 0u);
    EXPECT_EQ(ReadFile("no_such_file_anywhere.dat"), nullptr);
    // Writing into a folder that does not exist reports failure instead of creating it.
    EXPECT_FALSE(WriteFile("/no/such/folder/x.dat", s));
}
