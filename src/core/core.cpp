// The core's answers to the start-up and shutdown steps, under the names start-up calls.
#include "core/core.h"
#include "core/startup_pending.h"

void LoadSpeechLines() {
  Speech.LoadAll();
}

int32_t CurrentMusicChannel() {
  return MusicChannel;
}

// The tables are built with the program; LoadScores fills them when the menu starts.
void CreateScoreTables() {
  OnePlayerScores = {};
  TwoPlayerScores = {};
}

int32_t WindowedBoxTicked() {
  return Settings.windowedBox;
}

void WriteSettingsFile() {
  SaveSettings();
}

void ResetLoadProgress() {
  CreateResources().ResetProgress();
}

void CountResourceGroup(const std::string& group) {
  CreateResources().CountGroup(group);
}

void LoadResourceGroup(const std::string& group, int32_t progressFlag) {
  CreateResources().LoadGroup(group, progressFlag);
}
