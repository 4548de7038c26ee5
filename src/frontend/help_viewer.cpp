#include "frontend/help_viewer.h"

#include "frontend/frontend.h"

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
  PrintLine("Bad help line on page " + IntToString(page) + " (" + reason +
            "): " + std::string(line));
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
  return std::string(
      line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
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
    if (FieldCountOf(line) < HelpFieldCount)
      return ReportBadLine(page, line, "fewer than four fields");
    if (!IsWholeNumber(xField) || !IsWholeNumber(yField))
      return ReportBadLine(page, line, "x or y is not a number");
  }
  element->x = StringToInt(xField);
  element->y = StringToInt(yField);
  if (element->type == "i" && Resources) element->image = Resources->GetImage(element->text);
  HelpElementList.Append(std::move(element));
}

std::unique_ptr<THelpViewer> HelpViewer;

namespace {

constexpr float BackgroundAlpha = 0.5f;
constexpr float ElementShadowAlpha = 0.35f;
constexpr int32_t BarY = 724;
constexpr int32_t CaptionX = 340;
constexpr int32_t CaptionY = 738;
constexpr int32_t PageCaptionEntry = 25;
constexpr int32_t PageOfEntry = 26;

std::string HelpPagePath(int32_t page) {
  return "media/help" + IntToString(page) + ".dat";
}

void DrawTextElement(const THelpElement& element) {
  ApplyShadowColour();
  SetDrawAlpha(ElementShadowAlpha);
  DrawTextAt(element.text, static_cast<float>(element.x + 2), static_cast<float>(element.y + 2));
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  DrawTextAt(element.text, static_cast<float>(element.x), static_cast<float>(element.y));
}

// Help pictures are placed by their top-left corner. The handle goes back afterwards, since the
// same image may be drawn centred elsewhere in the game.
void DrawImageElement(const THelpElement& element) {
  if (!element.image) return;
  const float handleX = ImageHandleX(element.image);
  const float handleY = ImageHandleY(element.image);
  SetImageHandlePoint(element.image, 0, 0);
  ApplyShadowColour();
  SetDrawAlpha(ElementShadowAlpha);
  DrawImageAt(element.image, static_cast<float>(element.x + 3), static_cast<float>(element.y + 3));
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  DrawImageAt(element.image, static_cast<float>(element.x), static_cast<float>(element.y));
  SetImageHandlePoint(element.image, handleX, handleY);
}

}  // namespace

THelpViewer::THelpViewer()
    : nextButton(std::make_shared<TButton>()),
      backButton(std::make_shared<TButton>()),
      closeButton(std::make_shared<TButton>()) {}

void THelpViewer::LoadPages() {
  HelpElementList.Clear();
  int32_t page = 1;
  // Only regular files count: a folder of that name ends the pages like a missing file.
  while (PathKindOf(HelpPagePath(page)) == 1) {
    const StreamPtr stream = OpenFileRead(HelpPagePath(page));
    if (!stream) PrintLine("Could not read " + HelpPagePath(page));
    while (stream && !StreamAtEnd(stream) && !StreamFailed(stream))
      THelpElement::ReadLine(stream, page);
    ++page;
  }
  pageCount = page - 1;
  currentPage = 1;
}

void THelpViewer::Load() {
  LoadPages();
  barImage = MenuImage("Help_nextback");
  nextButton->Init("NextB", 897, 732, 0, 0, 0, 0, 0, "", 0);
  backButton->Init("BackB", 748, 732, 0, 0, 0, 0, 0, "", 0);
  closeButton->Init("CloseB", 13, 732, 0, 0, 0, 0, 0, "", 0);
}

void THelpViewer::ClampPage() {
  if (currentPage < 1) currentPage = 1;
  if (currentPage > pageCount) currentPage = pageCount;
}

void THelpViewer::DrawPage() {
  ClearScreen();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(BackgroundAlpha);
  DrawImageAt(HelpBackgroundImage, 0, 0);
  SetDrawAlpha(1);
  DrawImageAt(barImage, 0, static_cast<float>(BarY));
  for (const auto& element : HelpElementList) {
    if (element->page != currentPage) continue;
    if (element->type == "t")
      DrawTextElement(*element);
    else if (element->type == "i")
      DrawImageElement(*element);
  }
}

bool THelpViewer::HandlePageInput() {
  int32_t click = MouseHitCount(1);
  if (click == 0 && KeyHitCount(VkEnter) > 0) click = 1;
  SetDrawColor(255, 255, 255);
  DrawTextAt(StringTable[PageCaptionEntry] + " " + IntToString(currentPage) + " " +
                 StringTable[PageOfEntry] + " " + IntToString(pageCount),
             CaptionX, CaptionY);
  SetBlendMode(TBlendMode::Solid);
  if (nextButton->Draw(click, 0, nullptr) != 0) ++currentPage;
  if (backButton->Draw(click, 0, nullptr) != 0) --currentPage;
  if (KeyHitCount(VkRight) > 0 || JoyRightHit(1, 0) != 0) ++currentPage;
  if (KeyHitCount(VkLeft) > 0 || JoyLeftHit(1, 0) != 0) --currentPage;
  bool leave = closeButton->Draw(click, 0, nullptr) != 0;
  if (JoyButtonHit(1, 0) != 0) leave = true;
  SetBlendMode(TBlendMode::Alpha);
  return leave;
}

void THelpViewer::Run() {
  // Presses that opened the screen (Esc of the pause menu, the click or Enter on Help) must not
  // act on it.
  ClearKeyStates();
  MouseHitCount(1);
  currentPage = 1;
  bool leave = false;
  while (!leave && KeyHitCount(VkEscape) == 0 && !WindowCloseRequested()) {
    DrawPage();
    leave = HandlePageInput();
    ClampPage();
    if (Cursor) {
      Cursor->DrawSpotlight();
      Cursor->Draw();
    }
    PresentFrame(-1);
    JoyRearm(0);
    HandleFocusLoss();
    WaitTimerTicks(FrameTimer);
  }
  currentPage = 1;
  ClearKeyStates();
}

void CreateHelpViewer() {
  HelpViewer = std::make_unique<THelpViewer>();
  HelpViewer->Load();
}

void RunHelpViewer() {
  if (HelpViewer) HelpViewer->Run();
}
