#include "units/cheats.h"

#include "units/bonuses.h"
#include "units/units.h"

namespace {

void RunCheat(const std::string& word, TLevel& level) {
  if (word == "defend" || word == "strike" || word == "nuke" || word == "star" ||
      word == "repair" || word == "timestop" || word == "live") {
    // The words named after bonuses act as that bonus taken by player 1.
    ApplyBonusEffect(word, Player1Tank);
  } else if (word == "level" || word == "tileset") {
    level.running = 0;
    EnemiesToQueue = 0;
    ActiveEnemies = 0;
    if (word == "tileset") LevelNumber = 10;
  } else if (word == "showfps") {
    ShowFps = 1;
  } else if (word == "death") {
    Lives = 0;
  } else if (word == "reset") {
    ChapterProgress = 0;
    Difficulty = 1;
    MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
    Lives = 0;
  }
}

// Steps 2 and 3 of a frame, for the buffer as it stands.
void MatchBuffer(TLevel& level) {
  for (const char* word : CheatWords) {
    if (CheatBuffer == word) {
      CheatBuffer.clear();
      RunCheat(word, level);
      return;
    }
  }
  for (const char* word : CheatWords)
    if (IsPrefix(CheatBuffer, word) == 1) return;
  if (CheatBuffer.size() <= 1) {
    CheatBuffer.clear();
  } else {
    CheatBuffer = CheatBuffer.substr(CheatBuffer.size() - 1);
  }
}

}  // namespace

int32_t IsPrefix(const std::string& text, const std::string& word) {
  if (text.empty() || text.size() > word.size()) return 0;
  return word.compare(0, text.size(), text) == 0 ? 1 : 0;
}

void UpdateCheatConsole(TLevel& level) {
  // Each letter is matched as if it came in a frame of its own, so several letters typed in one
  // frame count in the order they were typed.
  bool typedLetter = false;
  for (const int32_t key : TakeTypedKeys()) {
    if (key < 'A' || key > 'Z') continue;
    typedLetter = true;
    CheatBuffer += static_cast<char>(key - 'A' + 'a');
    MatchBuffer(level);
  }
  if (!typedLetter) MatchBuffer(level);
}
