// Shared by the core tests: each test runs in a fresh empty folder (the game's current folder)
// with the core's globals back at their start-of-run state, plus small byte builders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/core.h"
#include "harness/harness.h"

class TCoreTest : public THarnessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::filesystem::path previous_;
};

// Little-endian bytes.
class TBytes {
 public:
  TBytes& I32(int32_t v);
  TBytes& F32(float v);
  TBytes& U8(uint8_t v);
  TBytes& Text(const std::string& s);
  std::vector<uint8_t> bytes;
};

void WriteTestFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteTestFile(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadTestFile(const std::string& path);
int32_t I32At(const std::vector<uint8_t>& bytes, size_t at);
float F32At(const std::vector<uint8_t>& bytes, size_t at);

// A 24-bit BMP file of width x height in one colour.
std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b);
// A short silent 16-bit mono WAV file, which the mixer loads like an Ogg effect.
std::vector<uint8_t> SilentWav(int32_t milliseconds);

// What f prints on standard output.
std::string OutputOf(const std::function<void()>& f);
