#include "frontend/help_viewer.h"

#include "core/core.h"

ObjectList<THelpElement> HelpElementList;

namespace {

constexpr int32_t HelpFieldCount = 4;

// Optional blanks, an optional sign and at least one digit, then nothing but blanks.
bool IsWholeNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digits) return false;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i == s.size();
}

int32_t FieldCountOf(std::string_view line) {
  int32_t count = 1;
  for (const char c : line)
    if (c == ';') ++count;
  return count;
}

void ReportBadLine(int32_t page, std::string_view line, const char* reason) {
  PrintLine("Bad help line on page " + IntToString(page) + " (" + reason + "): " + std::string(line));
}

}  // namespace

std::string THelpElement::Field(int32_t n, std::string_view line) {
  if (n < 1) return "";
  size_t start = 0;
  for (int32_t i = 1; i < n; ++i) {
    const size_t found = line.find(';', start);
    if (found == std::string_view::npos) return "";
    start = found + 1;
  }
  const size_t end = line.find(';', start);
  return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

void THelpElement::ReadLine(const StreamPtr& stream, int32_t page) {
  const std::string line = StreamReadTextLine(stream);
  auto element = std::make_shared<THelpElement>();
  element->type = StringToLowerCase(Field(1, line));
  element->text = Field(2, line);
  const std::string xField = Field(3, line);
  const std::string yField = Field(4, line);
  element->page = page;
  if (element->type == "t" || element->type == "i") {
    // A shown element must say where it goes; drawing it at (0, 0) would hide the fault.
    if (FieldCountOf(line) < HelpFieldCount) return ReportBadLine(page, line, "fewer than four fields");
    if (!IsWholeNumber(xField) || !IsWholeNumber(yField)) return ReportBadLine(page, line, "x or y is not a number");
  }
  element->x = StringToInt(xField);
  element->y = StringToInt(yField);
  if (element->type == "i" && Resources) element->image = Resources->GetImage(element->text);
  HelpElementList.Append(std::move(element));
}
