// Entry points that feed arbitrary bytes to each of the core's file readers, for the fuzzers
// and the mutation tests. Each must return normally whatever the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzPackDirectory(const uint8_t* data, size_t size);
void FuzzStringTable(const uint8_t* data, size_t size);
void FuzzSpeechPhrases(const uint8_t* data, size_t size);
void FuzzConfigFile(const uint8_t* data, size_t size);
void FuzzSaveFile(const uint8_t* data, size_t size);
void FuzzScoresFile(const uint8_t* data, size_t size);
