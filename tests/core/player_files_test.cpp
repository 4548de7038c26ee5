// The player's own files through a whole run: config.cfg, scores.dat and save.dat each missing,
// unreadable, damaged, partly damaged or sound, read at start-up, on Continue and after a won
// level, and written at Exit. Nothing the player made is lost, and each fault is said once.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "core_test_util.h"

namespace {

using PlayerFiles = TCoreTest;

enum class TState { Missing, Unreadable, Damaged, PartlyDamaged, TooLarge, Good };

const char* Name(TState state) {
  const char* names[] = {"missing", "unreadable", "damaged", "partly damaged", "too large", "good"};
  return names[static_cast<int>(state)];
}

std::vector<uint8_t> PlayersConfig() {
  return TBytes()
      .I32(3)
      .F32(0.25f)
      .F32(0.5f)
      .F32(0.75f)
      .F32(0.125f)
      .I32(0)
      .I32(1)
      .I32(0)
      .I32(4)
      .I32(1)
      .I32(1)
      .I32(0)
      .I32(0)
      .bytes;
}

std::vector<uint8_t> DefaultConfig() {
  return TBytes()
      .I32(1)
      .F32(1.0f)
      .F32(0.65f)
      .F32(1.0f)
      .F32(1.0f)
      .I32(1)
      .I32(1)
      .I32(0)
      .I32(1)
      .I32(0)
      .I32(0)
      .I32(0)
      .I32(0)
      .bytes;
}

void GivePlayersScores() {
  for (size_t row = 1; row <= 8; ++row) {
    OnePlayerScores[row] = {"", "Ace" + std::to_string(row), std::to_string(900 - row)};
    TwoPlayerScores[row] = {"", "Duo" + std::to_string(row), std::to_string(1900 - row)};
  }
}

std::vector<uint8_t> PlayersScores() {
  GivePlayersScores();
  StreamPtr s = OpenMemoryStream();
  WriteScoreTables(s, OnePlayerScores, TwoPlayerScores);
  return MemoryStreamBytes(s);
}

// The one-player names of rows 1 and 8 of a score file.
std::string FirstAndLastName(const std::vector<uint8_t>& bytes) {
  TScoreTable one, two;
  ReadScoreTables(OpenMemoryStream(bytes), one, two);
  return one[1][1] + "|" + one[8][1];
}

// The player's file followed by far more than such a file can hold.
std::vector<uint8_t> TooLarge(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() + (1 << 20), 0xA5);
  return bytes;
}

std::vector<uint8_t> FileFor(const std::string& file, TState state) {
  if (file == "config.cfg") {
    std::vector<uint8_t> config = PlayersConfig();
    if (state == TState::Damaged) return {'x', 'y'};
    if (state == TState::PartlyDamaged) config.resize(22);
    return state == TState::TooLarge ? TooLarge(config) : config;
  }
  if (file == "scores.dat") {
    std::vector<uint8_t> scores = PlayersScores();
    if (state == TState::Damaged) return {1, 2, 3};
    if (state == TState::PartlyDamaged) scores[4 + 1 + 2] ^= 0x01;  // row 1's first character
    return state == TState::TooLarge ? TooLarge(scores) : scores;
  }
  if (state == TState::Damaged) return {'z', 'z'};
  if (state == TState::PartlyDamaged) return TBytes().I32(3).I32(9).bytes;  // chapter 9
  const std::vector<uint8_t> save = TBytes().I32(3).I32(2).bytes;
  return state == TState::TooLarge ? TooLarge(save) : save;
}

// Start-up reads the scores and settings, the player continues, wins level 4 of chapter 2 and
// leaves through Exit.
void RunAndExit() {
  LoadScores();
  LoadSettings();
  ReadSaveData();
  WriteSaveFile(4, 2, 10);
  SaveSettings();
  SaveScores();
}

// Runs a run without root's rights, so that file modes hold (in a child that gives them up when
// the tests run as root); false when rights cannot be dropped. folderMode is the scratch
// folder's mode during the run; file, when given, is made unreadable first.
bool RunWithoutRights(const std::string& file, mode_t folderMode, std::string& out) {
  if (!file.empty() && chmod(file.c_str(), 0) != 0) return false;
  if (geteuid() != 0) {
    if (chmod(".", folderMode) != 0) return false;
    out = OutputOf(RunAndExit);
    chmod(".", 0755);
    return true;
  }
  // Root reads and writes everything: the run goes to a child that gives its rights up.
  if (chmod(".", folderMode) != 0) return false;
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t nobody = 65534;
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    if (!file.empty() && OpenFileRead(file)) _exit(3);
    RunAndExit();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  out = testing::internal::GetCapturedStdout();
  chmod(".", 0755);
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PlayerFiles, AReadOnlyFolderOnAFirstRunSaysNothingOfMissingFiles) {
  std::string out;
  if (!RunWithoutRights("", 0555, out)) GTEST_SKIP() << "rights cannot be dropped here";
  EXPECT_EQ(out.find("Damaged"), std::string::npos) << out;
  EXPECT_EQ(out.find("Cannot read"), std::string::npos) << out;
  // Only the exit, which cannot keep what changed, says so: once for each file.
  EXPECT_EQ(CountOccurrences(out, "Cannot write config.cfg"), 1u) << out;
  EXPECT_EQ(CountOccurrences(out, "Cannot write scores.dat"), 1u) << out;
  EXPECT_EQ(CountOccurrences(out, "Cannot write save.dat"), 1u) << out;
  EXPECT_EQ(CountOccurrences(out, "the game folder is read-only"), 3u) << out;
  EXPECT_FALSE(std::filesystem::exists("config.cfg"));
}

TEST_F(PlayerFiles, ARunKeepsWhatThePlayerMadeAndSaysEachFaultOnce) {
  const TState states[] = {TState::Missing,       TState::Unreadable, TState::Damaged,
                           TState::PartlyDamaged, TState::TooLarge,   TState::Good};
  const std::vector<uint8_t> wonLevel = TBytes().I32(4).I32(2).bytes;
  bool rightsKept = false;
  for (const std::string file : {"config.cfg", "scores.dat", "save.dat"}) {
    for (const TState state : states) {
      SCOPED_TRACE(file + " " + Name(state));
      TearDown();
      SetUp();
      StringTable.Resize(42);
      StringTable.Set(40, "Rookie");
      StringTable.Set(41, "Crew");
      const std::vector<uint8_t> before = FileFor(file, state);
      OnePlayerScores = {};
      TwoPlayerScores = {};
      if (state != TState::Missing) WriteTestFile(file, before);
      const auto inode = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
      };
      const ino_t original = inode(file);
      // An earlier write cut short, or a link left at the temporary name.
      WriteTestFile("victim", "victim");
      if (state == TState::Good || state == TState::TooLarge)
        std::filesystem::create_symlink("victim", file + ".tmp");
      else
        WriteTestFile(file + ".tmp", "half");
      std::string out;
      if (state == TState::Unreadable) {
        const bool ran = RunWithoutRights(file, 0777, out);
        chmod(file.c_str(), 0644);
        if (!ran) {
          rightsKept = true;
          continue;
        }
      } else {
        out = OutputOf(RunAndExit);
      }
      const std::vector<uint8_t> after = ReadTestFile(file);
      const bool damaged =
          state == TState::Damaged || state == TState::PartlyDamaged || state == TState::TooLarge;
      EXPECT_EQ(ReadTestFile("victim"), (std::vector<uint8_t>{'v', 'i', 'c', 't', 'i', 'm'}))
          << "nothing is written through a link";
      EXPECT_FALSE(std::filesystem::is_symlink(file)) << "the file is never made a link";

      // What was said: the one fault of this file, once; nothing for a missing file.
      EXPECT_EQ(CountOccurrences(out, "Cannot read"), state == TState::Unreadable ? 1u : 0u) << out;
      EXPECT_EQ(CountOccurrences(out, "Cannot read " + file), state == TState::Unreadable ? 1u : 0u)
          << out;
      EXPECT_EQ(CountOccurrences(out, "Cannot write"), 0u) << out;
      if (damaged) {
        EXPECT_EQ(CountOccurrences(out, " as " + file + ".damaged"), 1u) << out;
        EXPECT_EQ(ReadTestFile(file + ".damaged"), before) << "the damaged file is kept beside";
        // A file larger than a player file can be is moved aside unread, not copied.
        EXPECT_EQ(inode(file + ".damaged") == original, state == TState::TooLarge);
      } else {
        EXPECT_EQ(CountOccurrences(out, "Damaged"), 0u) << out;
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
      }
      if (state != TState::Unreadable)
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp")) << "the next write takes its place";

      // What the file holds.
      if (state == TState::Unreadable) {
        EXPECT_EQ(after, before) << "a file the game could not read is never written over";
      } else if (file == "config.cfg") {
        const bool whole = state == TState::Good || state == TState::TooLarge;
        std::vector<uint8_t> expected = whole ? PlayersConfig() : DefaultConfig();
        if (state == TState::PartlyDamaged) {
          // The five values that read whole are kept.
          std::copy(before.begin(), before.begin() + 20, expected.begin());
        }
        EXPECT_EQ(after, expected);
      } else if (file == "scores.dat") {
        const char* expected[] = {"Rookie|Rookie", "",          "Rookie|Rookie",
                                  "Rookie|Ace8",   "Ace1|Ace8", "Ace1|Ace8"};
        EXPECT_EQ(FirstAndLastName(after), expected[static_cast<int>(state)]);
      } else {
        EXPECT_EQ(after, wonLevel);
      }
    }
  }
  if (rightsKept) GTEST_SKIP() << "the unreadable cases need rights that can be dropped";
}

}  // namespace
