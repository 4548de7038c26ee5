// The two tables of the eight best results and "scores.dat", which keeps them as 32 texts
// stored through a per-character scrambling.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

// Rows 1..8 (row 1 the best), column 1 the name, column 2 the score as decimal text; row 0 and
// column 0 stay empty.
using TScoreTable = std::array<std::array<std::string, 3>, 9>;

extern TScoreTable OnePlayerScores;
extern TScoreTable TwoPlayerScores;

// Reads "scores.dat", writing the default tables first when there is none. Rows a damaged file
// cannot give take the defaults; the damaged file is copied aside before it is replaced. A file
// that cannot be read gives the defaults and is never written over.
void LoadScores();
// Writes both tables, replacing the file atomically; a file that cannot be written is reported.
void SaveScores();
// Both tables from a stream in the file's order: every row whose name and score read whole is
// set, the others are left as they were; behind a damaged text the reader finds the next whole
// one again, so a damaged byte costs only its row. Returns the number of rows set (16 for a
// sound file).
int32_t ReadScoreTables(const StreamPtr& stream, TScoreTable& onePlayer, TScoreTable& twoPlayer);
void WriteScoreTables(const StreamPtr& stream, const TScoreTable& onePlayer,
                      const TScoreTable& twoPlayer);
// Eight rows of string-table entry 40 with "10", and of entry 41 with "20".
void MakeDefaultScoreTables(TScoreTable& onePlayer, TScoreTable& twoPlayer);

// One character code (16 bits) under a random byte, and back; empty when the pair cannot
// have been written by ScrambleChar.
int32_t ScrambleChar(int32_t code, int32_t randomByte);
std::optional<int32_t> UnscrambleChar(int32_t value, int32_t randomByte);

void WriteScrambledString(const StreamPtr& stream, const std::string& text);
// The text, or empty on a damaged record (negative, impossible or overlong length, bad pair,
// short file).
std::optional<std::string> ReadScrambledString(const StreamPtr& stream);
