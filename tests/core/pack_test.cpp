// The media pack: round trip through the writer's format, loose files first, and hostile packs.
#include <set>
#include <string>
#include <vector>

#include "core/pak_format.h"
#include "core_test_util.h"

namespace {

// Copies the characters without a terminating zero, so a record's size equals the length of its
// text.
std::vector<uint8_t> Data(const std::string& s) {
  return {s.begin(), s.end()};
}

// A stream that has already failed gives an empty string, just as an empty file does, so only a
// match with non-empty text proves a successful read.
std::string ReadAll(const StreamPtr& s) {
  std::string out;
  while (!StreamAtEnd(s) && !StreamFailed(s)) out.push_back(static_cast<char>(StreamReadU8(s)));
  return out;
}

// A directory record by hand, for packs the writer would never make.
TBytes& Record(TBytes& b, const std::string& path, int32_t size, int32_t offset) {
  // The key is always 100 characters, padded or cut, so a record is 100 encoded name bytes plus
  // two 4-byte numbers: 108 bytes.
  for (char c : pak::DirectoryKey(path)) b.U8(pak::EncodeNameByte(static_cast<uint8_t>(c)));
  return b.I32(size).I32(offset);
}

using Pack = TCoreTest;

TEST_F(Pack, NameTransformIsABijection) {
  std::vector<bool> seen(256, false);
  // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and never end the
  // loop. With 256 inputs and no stored value seen twice, every byte value is used exactly once.
  for (int32_t c = 0; c < 256; ++c) {
    const uint8_t stored = pak::EncodeNameByte(static_cast<uint8_t>(c));
    EXPECT_FALSE(seen[stored]);
    seen[stored] = true;
    EXPECT_EQ(pak::DecodeNameByte(stored), c);
  }
}

TEST_F(Pack, RoundTripFindsEachFileWhateverTheCaseOfThePath) {
  WriteTestFile("Media/media.pak", pak::BuildPack({{"Media/GFX/tabl.png", Data("plate")},
                                                   {"Maps/1_1.map", Data("first map")},
                                                   {"Media/GFX/tabl.png", Data("second copy")}}));
  EXPECT_EQ(ReadAll(OpenResourceStream("Media/GFX/tabl.png")), "plate");
  EXPECT_EQ(ReadAll(OpenResourceStream("media/gfx/TABL.PNG")), "plate");  // first record wins
  EXPECT_EQ(ReadAll(OpenResourceStream("Maps/1_1.map")), "first map");
  // The duplicate path keeps its own entry, hence three and not two; it is the lookup that settles
  // on the earlier one.
  ASSERT_EQ(PakIndex.size(), 3u);
  EXPECT_EQ(PakIndex[1].name, pak::DirectoryKey("maps/1_1.map"));
  EXPECT_EQ(PakIndex[1].name.size(), 100u);
  EXPECT_EQ(PakIndexLoaded, 1);
}

TEST_F(Pack, EachStreamEndsWithItsRecord) {
  WriteTestFile("Media/media.pak",
                pak::BuildPack({{"a.bin", Data("AAAA")}, {"b.bin", Data("BBBB")}}));
  StreamPtr s = OpenResourceStream("a.bin");
  EXPECT_EQ(StreamSize(s), 4);
  EXPECT_EQ(ReadAll(s), "AAAA");
  // The pack holds further bytes for b.bin, so a fifth read must fail at the record's end instead
  // of running on into the rest of the file.
  StreamReadU8(s);
  EXPECT_TRUE(StreamFailed(s));
}

TEST_F(Pack, LooseFileWinsOverThePackAndAFolderCountsAsLoose) {
  WriteTestFile("Media/media.pak",
                pak::BuildPack({{"Media/GFX/x.png", Data("packed")}, {"Maps", Data("m")}}));
  // The name on disk differs in case from both the packed path and the request below, so the loose
  // search has to ignore case as well.
  WriteTestFile("Media/GFX/X.PNG", "loose");
  std::filesystem::create_directories("Maps");
  EXPECT_EQ(ReadAll(OpenResourceStream("media/gfx/x.png")), "loose");
  // The folder hides the packed record of the same name: the result is a stream object that has
  // failed, not the packed "m".
  StreamPtr folder = OpenResourceStream("Maps");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(StreamFailed(folder));
}

TEST_F(Pack, UnknownPathOrNoPackGivesAFailedStream) {
  for (const bool withPack : {false, true}) {
    // Drops the index left by the pass without a pack, so that the second pass reads the file
    // written just below.
    ResetPakIndex();
    if (withPack) WriteTestFile("Media/media.pak", pak::BuildPack({{"a.bin", Data("A")}}));
    StreamPtr s = OpenResourceStream("Media/GFX/missing.png");
    ASSERT_TRUE(s);
    EXPECT_TRUE(StreamFailed(s));
    EXPECT_FALSE(LoadImageFile(s));
  }
}

TEST_F(Pack, PathsLongerThanANameAreCutTo100Characters) {
  const std::string longPath = std::string(100, 'a');
  WriteTestFile("Media/media.pak", pak::BuildPack({{longPath, Data("long")}}));
  // The request is 108 characters long; its first 100 equal the stored name, so the two keys
  // match.
  EXPECT_EQ(ReadAll(OpenResourceStream(longPath + "tail.png")), "long");
}

TEST_F(Pack, HostileDirectoriesKeepOnlyRecordsInsideTheFile) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t kept;
  };
  const std::vector<uint8_t> good =
      pak::BuildPack({{"a.bin", Data("AAAA")}, {"b.bin", Data("BB")}});
  // The count alone is damaged here. Both real records still survive, because the reader goes by
  // what the file can hold and not by the number it claims.
  std::vector<uint8_t> hugeCount = good;
  pak::PutI32(hugeCount, 0, 0x7FFFFFFF);
  std::vector<uint8_t> negativeCount = good;
  pak::PutI32(negativeCount, 0, -5);
  // These 162 bytes are the count, one whole record and 50 bytes of the second. Nothing is kept,
  // not even the whole record.
  std::vector<uint8_t> cutInRecord(good.begin(), good.begin() + 4 + 108 + 50);
  TBytes outside;
  // Four records and no data make a file of 4 + 4 * 108 = 436 bytes. Offset 1000 is past its end,
  // -8 is before its start and the huge size overruns it; one byte at offset 4 fits, so only
  // ok.bin stays.
  outside.I32(4);
  Record(outside, "past.bin", 10, 1000);
  Record(outside, "negative.bin", 4, -8);
  Record(outside, "huge.bin", 0x7FFFFFF0, 4);
  Record(outside, "ok.bin", 1, 4);
  // Every lookup walks the directory, so its length is bounded whatever the file holds.
  std::vector<pak::TPackFile> crowd;
  // Ten above the limit of 4096 makes the 4106 records named in the message checked below. The
  // numbers serve as distinct names, and the files are empty.
  for (int64_t i = 0; i < pak::MaxRecords + 10; ++i) crowd.push_back({std::to_string(i), {}});
  const std::vector<uint8_t> crowded = pak::BuildPack(crowd);
  const std::vector<TCase> cases = {
      {"more records than a pack may hold", crowded, static_cast<size_t>(pak::MaxRecords)},
      {"good", good, 2},
      {"count beyond the file", hugeCount, 2},
      {"negative count", negativeCount, 0},
      {"file ends inside the directory", cutInRecord, 0},
      {"records pointing outside", outside.bytes, 1},
      {"empty file", {}, 0},
      {"three bytes", {1, 0, 0}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TPakEntry> entries = ReadPakDirectory(OpenMemoryStream(c.bytes));
    EXPECT_EQ(entries.size(), c.kept);
  }
  // Zero kept records would also fit an empty file, so the report is checked too.
  EXPECT_NE(OutputOf([&] {
              ReadPakDirectory(OpenMemoryStream(negativeCount));
            }).find("Damaged pack media/media.pak: directory of -5 records"),
            std::string::npos)
      << "a negative count is damaged like any other";
  EXPECT_NE(OutputOf([&] {
              ReadPakDirectory(OpenMemoryStream(crowded));
            }).find("directory of 4106 records cut to 4096"),
            std::string::npos);
  // The same damage again, now through the index and the lookup: a dropped record acts like an
  // unknown path, while the good one beside it still opens.
  WriteTestFile("Media/media.pak", outside.bytes);
  const std::string out = OutputOf([] { ReadPakIndex(); });
  EXPECT_NE(out.find("Damaged pack"), std::string::npos) << out;
  EXPECT_TRUE(StreamFailed(OpenResourceStream("past.bin")));
  EXPECT_EQ(StreamSize(OpenResourceStream("ok.bin")), 1);
}

// The pack the build ships holds every staged file under its game path, byte for byte.
TEST_F(Pack, ShippedPackHoldsTheStagedFiles) {
  const std::string pack = std::string(KORVALEN_GAME_DIR) + "/Media/media.pak";
  const std::filesystem::path stage = KORVALEN_STAGE_DIR;
  if (PathKindOf(pack) != 1) GTEST_SKIP() << "no pack built";
  const std::string kept = MediaPakPath;
  MediaPakPath = pack;
  std::set<std::string> keys;  // "Help_background.jpg" and "help_background.jpg" are one record
  for (const auto& item : std::filesystem::recursive_directory_iterator(stage)) {
    if (!item.is_regular_file()) continue;
    // The path relative to the stage folder, with forward slashes, is the path the game asks for.
    const std::string path = std::filesystem::relative(item.path(), stage).generic_string();
    const std::vector<uint8_t> bytes = ReadTestFile(item.path().string());
    StreamPtr s = OpenResourceStream(path);
    // Sizes are compared first, so the read below fills the buffer exactly.
    ASSERT_EQ(StreamSize(s), static_cast<int64_t>(bytes.size())) << path;
    std::vector<uint8_t> packed(bytes.size());
    StreamReadBytes(s, packed.data(), static_cast<int64_t>(packed.size()));
    EXPECT_TRUE(packed == bytes) << path;
    keys.insert(pak::DirectoryKey(path));
  }
  MediaPakPath = kept;
  // The loop showed that each staged file is in the pack; equal counts add that the pack has no
  // extra or repeated record.
  EXPECT_EQ(keys.size(), PakIndex.size());
  // Making a key of a stored name must change nothing, or a lookup by key could miss that record.
  for (const TPakEntry& e : PakIndex) EXPECT_EQ(e.name, pak::DirectoryKey(e.name)) << e.name;
}

}  // namespace
