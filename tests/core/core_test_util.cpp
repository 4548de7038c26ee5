/*
 * Gives each core test a scratch folder and known globals, and builds and reads the small files
 * the tests need. SetUp makes the folder, enters it and then resets the state; TearDown returns to
 * the folder that was current before. The builders append to one byte vector and return
 * themselves, so a file is written as a chain in field order.
 */
#include "core_test_util.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Keeps folder names apart when one test goes through SetUp several times, as a test that loops
// over cases may do.
int32_t CaseCounter = 0;

}  // namespace

void TCoreTest::SetUp() {
  THarnessTest::SetUp();
  previous_ = std::filesystem::current_path();
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = previous_ / "cases" /
                                    (std::string(info->test_suite_name()) + "." + info->name() +
                                     "." + std::to_string(CaseCounter++));
  // The counter starts at 0 in every process, so an earlier run may have left a folder of this
  // name with its files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // Records indexed in the previous folder's pack must not answer lookups made in this one.
  ResetPakIndex();
  Resources.reset();
  Settings = TSettings{};
  StringTable = TStringTable{};
  Speech = TSpeechLines{};
  LastSpeechLine.clear();
  OnePlayerScores = {};
  TwoPlayerScores = {};
  SoundChannelList.clear();
  MusicChannel = 0;
  MusicSamples = {};
  ParticleDensity = 1.0f;
  CreateColourPresets();
}

void TCoreTest::TearDown() {
  std::filesystem::current_path(previous_);
  THarnessTest::TearDown();
}

std::string OutputOf(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

TBytes& TBytes::I32(int32_t v) {
  // Shifting an unsigned copy gives the low byte first for negative values too: -2 becomes FE FF
  // FF FF.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

TBytes& TBytes::F32(float v) {
  return I32(std::bit_cast<int32_t>(v));
}

TBytes& TBytes::U8(uint8_t v) {
  bytes.push_back(v);
  return *this;
}

TBytes& TBytes::Text(const std::string& s) {
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}

void WriteTestFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path p(path);
  // A bare name such as "save.dat" has no parent folder to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteTestFile(const std::string& path, const std::string& text) {
  WriteTestFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t I32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  // at() throws when fewer than four bytes remain, so a short file fails the test instead of being
  // read past its end.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
  return static_cast<int32_t>(v);
}

float F32At(const std::vector<uint8_t>& bytes, size_t at) {
  return std::bit_cast<float>(I32At(bytes, at));
}

std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b) {
  // BMP rows are padded to a multiple of four bytes: a width of 3 has 9 bytes of colour and takes
  // 12.
  const int32_t rowBytes = (width * 3 + 3) / 4 * 4;
  TBytes f;
  f.U8('B').U8('M').I32(54 + rowBytes * height).I32(0).I32(54).I32(40).I32(width).I32(height);
  f.U8(1).U8(0).U8(24).U8(0).I32(0).I32(rowBytes * height).I32(2834).I32(2834).I32(0).I32(0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) f.U8(b).U8(g).U8(r);
    for (int32_t p = width * 3; p < rowBytes; ++p) f.U8(0);
  }
  return f.bytes;
}

std::vector<uint8_t> SilentWav(int32_t milliseconds) {
  const int32_t rate = 22050;
  const int32_t samples = rate * milliseconds / 1000;
  TBytes w;
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus two
  // bytes for each sample.
  w.Text("RIFF").I32(36 + samples * 2).Text("WAVE");
  w.Text("fmt ").I32(16).U8(1).U8(0).U8(1).U8(0).I32(rate).I32(rate * 2).U8(2).U8(0).U8(16).U8(0);
  w.Text("data").I32(samples * 2);
  w.bytes.resize(w.bytes.size() + static_cast<size_t>(samples) * 2, 0);
  return w.bytes;
}
