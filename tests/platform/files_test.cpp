/*
 * Checks paths, streams, safe replacement of files and memory banks against a real folder on disk.
 * Each test gets a new scratch folder with Media/GFX in it, and its relative paths are meant to
 * land there. The fixture's own Write and Read use the standard library, so what the tested
 * functions leave on disk is judged independently of them. A written file takes its place only
 * when its stream is closed successfully, so tests close a writer before they look for its bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "harness/harness.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Also called directly by a test that needs a new folder for each of its cases, so it has to
  // work again after TearDown.
  void SetUp() override {
    scratch_ = std::make_unique<TScratchFolder>();
    fs::create_directories("Media/GFX");
  }
  void TearDown() override { scratch_.reset(); }
  static void Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // when this returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so compare with known content to
    // prove that a file exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Owns the scratch folder for the length of a test.
  std::unique_ptr<TScratchFolder> scratch_;
};

TEST_F(FilesTest, PathsResolveWithoutRegardToCase) {
  Write("Media/GFX/Tank.png", "x");
  // clang-format off
  const struct {
    const char* asked;
    // 0 is nothing there, 1 a file and 2 a folder.
    int32_t kind;
  } cases[] = {
      {"Media/GFX/Tank.png",   1},
      {"media/gfx/tank.PNG",   1},
      {"MEDIA\\Gfx\\tank.png", 1},
      {"media",                2},
      {"media/gfx/",           2},
      {"media/gfx/tank.jpg",   0},
      {"nothing/tank.png",     0},
      {"",                     0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(PathKindOf(c.asked), c.kind) << c.asked;
  // The result takes the spelling found on disk, not the one that was asked for.
  EXPECT_EQ(ResolvePath("media/gfx/tank.png"), "Media/GFX/Tank.png");
  EXPECT_EQ(ResolvePath("media/gfx/new.png"), "Media/GFX/new.png")
      << "missing parts kept as written";
  EXPECT_NE(OpenFileRead("MEDIA/gfx/TANK.png"), nullptr);
  EXPECT_EQ(OpenFileRead("media"), nullptr) << "a folder is not a readable file";
}

TEST_F(FilesTest, NamesAndListing) {
  Write("Media/b.map", "");
  Write("Media/a.map", "");
  // Names come sorted with capitals before small letters, so GFX precedes a.map. The folder itself
  // was made by SetUp.
  EXPECT_EQ(ListDirectory("media/"), (std::vector<std::string>{"GFX", "a.map", "b.map"}));
  // Passing 0 as the second argument includes the "." entry, which the default leaves out.
  EXPECT_EQ(ListDirectory("media", 0).front(), ".");
  EXPECT_TRUE(ListDirectory("missing").empty());
  EXPECT_EQ(PathExtension("Maps/1_2.map"), "map");
  // The dot belongs to the folder, so the file has no extension.
  EXPECT_EQ(PathExtension("dir.d/file"), "");
  EXPECT_EQ(PathBareName("Maps\\1_2.map"), "1_2");
  EXPECT_TRUE(MakeDirectory("Snapshot"));
  EXPECT_TRUE(MakeDirectory("snapshot")) << "an existing folder, in any case, is fine";
  EXPECT_EQ(PathKindOf("Snapshot"), 2);
  EXPECT_EQ(CurrentDirectoryPath().back(), '/');
}

TEST_F(FilesTest, ValuesRoundTripLittleEndian) {
  StreamPtr w = OpenFileWrite("values.dat");
  ASSERT_NE(w, nullptr);
  StreamWriteU8(w, 0xAB);
  StreamWriteI16(w, -2);
  StreamWriteI32(w, 0x01020304);
  StreamWriteF32(w, 0.65f);
  StreamWriteTextLine(w, "line one");
  ASSERT_TRUE(FileStreamClose(w));
  const std::string bytes = Read("values.dat");
  // Pins the byte order on disk: -2 is FE FF and 0x01020304 is 04 03 02 01. A round trip alone
  // would also pass if writing and reading were both wrong in the same way.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\xAB\xFE\xFF\x04\x03\x02\x01", 7));

  StreamPtr r = OpenFileRead("values.dat");
  EXPECT_EQ(StreamReadU8(r), 0xAB);
  EXPECT_EQ(StreamReadI16(r), -2);
  EXPECT_EQ(StreamReadI32(r), 0x01020304);
  EXPECT_EQ(StreamReadF32(r), 0.65f);
  EXPECT_EQ(StreamReadTextLine(r), "line one");
  EXPECT_TRUE(StreamAtEnd(r));
  EXPECT_FALSE(StreamFailed(r));
}

TEST_F(FilesTest, ShortFilesReadZeroAndFailHonestly) {
  Write("short.dat", std::string("\x07\x00\x00", 3));
  StreamPtr r = OpenFileRead("short.dat");
  EXPECT_EQ(StreamSize(r), 3);
  EXPECT_FALSE(StreamAtEnd(r));
  // Three bytes are left where four are needed. The result is 0, not the 7 that the bytes present
  // would give.
  EXPECT_EQ(StreamReadI32(r), 0) << "a value cut short reads 0";
  EXPECT_TRUE(StreamFailed(r));
  EXPECT_TRUE(StreamAtEnd(r));
  EXPECT_EQ(StreamReadU8(r), 0);
  EXPECT_FALSE(StreamSetPos(r, 4)) << "no seeking past the end";
  // A seek to a valid position makes the stream readable again after the failure.
  EXPECT_TRUE(StreamSetPos(r, 0));
  EXPECT_EQ(StreamReadU8(r), 7);

  StreamPtr none;
  EXPECT_TRUE(StreamAtEnd(none));
  EXPECT_EQ(StreamReadI32(none), 0);
  EXPECT_EQ(StreamReadTextLine(none), "");
  EXPECT_FALSE(StreamClose(none));
}

TEST_F(FilesTest, TextLinesDropCarriageReturnsAndStopAtZero) {
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end. The zero ends a line just as a newline does, and the last line needs neither.
  Write("text.txt", std::string("one\r\ntwo\0three\nlast", 19));
  StreamPtr r = OpenFileRead("text.txt");
  std::vector<std::string> lines;
  while (!StreamAtEnd(r)) lines.push_back(StreamReadTextLine(r));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "last"}));
}

TEST_F(FilesTest, RangeStreamsSeeOnlyTheirRecord) {
  Write("pack.bin", "HEADERabcdefTAIL");
  // The range starts after the six bytes of HEADER, and its end counts as the end of the stream
  // although the file goes on.
  StreamPtr r = OpenFileRange("pack.bin", 6, 6);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(StreamSize(r), 6);
  std::string got;
  while (!StreamAtEnd(r)) got.push_back(static_cast<char>(StreamReadU8(r)));
  EXPECT_EQ(got, "abcdef");
  EXPECT_EQ(StreamReadU8(r), 0);
  // The file has 16 bytes, so 4 remain from offset 12. An offset of 17 lies past the end and gives
  // no stream at all.
  EXPECT_EQ(StreamSize(OpenFileRange("pack.bin", 12, 100)), 4) << "a range is clamped to the file";
  EXPECT_EQ(OpenFileRange("pack.bin", 17, 1), nullptr);
}

TEST_F(FilesTest, WritesReplaceTheOldFileOnlyOnASuccessfulClose) {
  Write("save.dat", "old");
  {
    // The inner block ends the writer's life without a close, which must discard what was written.
    StreamPtr w = OpenFileWrite("save.dat");
    StreamWriteI32(w, 42);
    EXPECT_EQ(Read("save.dat"), "old") << "nothing reaches the file before the close";
  }
  EXPECT_EQ(Read("save.dat"), "old") << "a writer dropped without a close leaves the old file";
  EXPECT_EQ(ListDirectory("."), (std::vector<std::string>{"Media", "save.dat"}))
      << "no temporary left";

  // The other spelling resolves to the existing save.dat, so no second file appears beside it.
  StreamPtr w = OpenFileWrite("SAVE.DAT");
  StreamWriteI32(w, 42);
  StreamReadU8(w);  // a failed operation marks the writer
  EXPECT_FALSE(StreamClose(w));
  EXPECT_EQ(Read("save.dat"), "old");

  EXPECT_TRUE(WriteWholeFile("save.dat", {1, 2}));
  EXPECT_EQ(Read("save.dat"), std::string("\x01\x02", 2));
  EXPECT_EQ(OpenFileWrite("media"), nullptr) << "a folder is never replaced";
}

// Whatever an earlier run, a crash or another program left at the names a write uses, the file
// is made fresh and renamed into place: nothing is written through a link, and the target never
// ends up one.
TEST_F(FilesTest, WritesMakeAFreshFileWhateverIsInTheWay) {
  const auto link = [](const char* to, const char* at) { fs::create_symlink(to, at); };
  const auto folder = [](const char* at) { fs::create_directory(at); };
  const struct {
    // Each case leaves something at a name the write will use, and runs in a folder that is
    // otherwise new.
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      // clang-format off
      {"a write cut short", [] { Write("scores.dat.tmp", "half"); }},
      {"a link at the temporary", [&] { link("victim.txt", "scores.dat.tmp"); }},
      {"a link to nothing at the temporary", [&] { link("nowhere/x", "scores.dat.tmp"); }},
      {"a link as the file itself", [&] { link("victim.txt", "scores.dat"); }},
      {"a hard link at the temporary", [] { fs::create_hard_link("victim.txt", "scores.dat.tmp"); }},
      {"a folder at the temporary", [&] { folder("scores.dat.tmp"); }},
      {"a folder at the temporary and the next name", [&] { folder("scores.dat.tmp"); folder("scores.dat.tmp.1"); }},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Write("victim.txt", "victim");
    c.leave();
    ASSERT_TRUE(WriteWholeFile("scores.dat", {'n', 'e', 'w'})) << FileWriteProblem();
    EXPECT_EQ(Read("victim.txt"), "victim") << "nothing is written through a link";
    // symlink_status looks at the entry itself. A status that followed links would also accept a
    // link to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("scores.dat")));
    EXPECT_EQ(Read("scores.dat"), "new");
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      // Of the names beginning like the temporary, only the folders put there by the case may
      // remain. Temporary files and links must be gone.
      if (name.starts_with("scores.dat.tmp")) EXPECT_TRUE(entry.is_directory()) << name;
    }
  }

  fs::create_directory("config.cfg");
  EXPECT_EQ(OpenFileWrite("config.cfg"), nullptr);
  EXPECT_EQ(FileWriteProblem(), "config.cfg is a folder in the way");
}

TEST_F(FilesTest, CopiesAsideTakeAFreeNameAndNeverReplaceOne) {
  Write("victim.txt", "victim");
  // The link occupies kept.3, so that number has to be skipped and the file behind the link left
  // alone.
  fs::create_symlink("victim.txt", "kept.3");
  std::vector<std::string> names;
  // The letters a to e take kept, kept.1, kept.2, kept.4 and kept.5, and the moved file then gets
  // kept.6.
  for (char c = 'a'; c <= 'e'; ++c)
    names.push_back(WriteNewFile("kept", {static_cast<uint8_t>(c)}));
  Write("big.dat", "big");
  names.push_back(MoveFileAside("big.dat", "kept"));
  EXPECT_EQ(names,
            (std::vector<std::string>{"kept", "kept.1", "kept.2", "kept.4", "kept.5", "kept.6"}));
  EXPECT_EQ(Read("kept"), "a");
  EXPECT_EQ(Read("kept.5"), "e");
  EXPECT_EQ(Read("kept.6"), "big");
  EXPECT_FALSE(fs::exists("big.dat")) << "moved, not copied";
  EXPECT_EQ(Read("victim.txt"), "victim");
  EXPECT_TRUE(fs::is_symlink("kept.3"));
  // An empty name reports the failure, and the reason names the file that was missing.
  EXPECT_EQ(MoveFileAside("missing.dat", "kept"), "");
  EXPECT_NE(FileWriteProblem().find("missing.dat"), std::string::npos) << FileWriteProblem();
}

TEST_F(FilesTest, MemoryStreamsAndBanks) {
  StreamPtr m = OpenMemoryStream();
  StreamWriteI32(m, -5);
  // Writing moved the position to the end, so it must go back before the value can be read.
  StreamSetPos(m, 0);
  EXPECT_EQ(StreamReadI32(m), -5);
  EXPECT_EQ(MemoryStreamBytes(m).size(), 4u);

  BankPtr bank = BankCreate(4);
  BankWriteU16(bank, 0, 0x1234);
  BankWriteU16(bank, 2, 0xFFFF);
  // The value needs bytes 3 and 4 of a 4-byte bank. Nothing is written, not even the byte that
  // would fit, as the unchanged 0xFFFF at offset 2 shows.
  BankWriteU16(bank, 3, 7);  // would run past the end
  EXPECT_EQ(BankReadU16(bank, 0), 0x1234);
  EXPECT_EQ(BankReadU16(bank, 2), 0xFFFF);
  EXPECT_EQ(BankReadU16(bank, 3), 0);
  BankSetSize(bank, 8);
  EXPECT_EQ(BankGetSize(bank), 8);
  EXPECT_EQ(BankReadU16(bank, 0), 0x1234) << "resizing keeps the bytes";
  // The order is source, source offset, target, target offset, count. The bank may be both source
  // and target.
  BankCopyBytes(bank, 0, bank, 4, 4);
  EXPECT_EQ(BankReadU16(bank, 4), 0x1234);
  // Bytes 6..9 would be read from a bank of 8. The copy is dropped as a whole and not shortened to
  // the two bytes that exist.
  BankCopyBytes(bank, 6, bank, 0, 4);  // source range leaves the bank: nothing copied
  EXPECT_EQ(BankReadU16(bank, 0), 0x1234);
  EXPECT_EQ(BankReadU16(nullptr, 0), 0);
}

}  // namespace
