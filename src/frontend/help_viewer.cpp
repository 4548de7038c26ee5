/*
 * Reads the help pages from numbered text files and shows them one at a time in a modal loop.
 * LoadPages turns each usable line into an element tagged with its page number, and all pages
 * share the one HelpElementList. Run then repeats the same steps each frame: DrawPage picks out
 * the current page's elements, HandlePageInput moves the page number, and ClampPage brings it back
 * into range before the next drawing. Load must come before Run, since it supplies the page count,
 * the bar and the button pictures.
 */
#include "frontend/help_viewer.h"

#include "frontend/frontend.h"

ObjectList<THelpElement> HelpElementList;

// Returns the n-th field, counted from 1, of a line split at semicolons. For "t;Hello;10;20" and n
// 2, start becomes 2 and found 8, so 8 - 2 - 1 = 5 characters give "Hello".
std::string THelpElement::Field(int32_t n, std::string_view line) {
  if (n < 1) return "";
  // Positions count from 1, 0 meaning "no separator": a line short of separators starts the
  // search again from its beginning, as the help format has always read it.
  auto separatorAfter = [line](size_t position) -> size_t {
    const size_t at = line.find(';', position);
    return at == std::string_view::npos ? 0 : at + 1;
  };
  size_t start = 0;
  size_t found = separatorAfter(0);
  for (int32_t i = 1; i < n; ++i) {
    // Once found is 0 the next round starts at the first field again: n 5 on a line of four fields
    // returns field 1.
    start = found;
    found = separatorAfter(start);
  }
  // No separator follows, so the field runs to the end of the line.
  if (found == 0) return std::string(line.substr(start));
  return std::string(line.substr(start, found - start - 1));
}

// Expects type;text;x;y, the type in either case; for a picture the text is the image's name. The
// result tells LoadPages whether the line counts towards the page's limit.
bool THelpElement::AddLine(std::string_view line, int32_t page) {
  std::string type = StringToLowerCase(Field(1, line));
  // Only texts and pictures are ever shown: other lines, empty ones among them, cost nothing.
  if (type != "t" && type != "i") return false;
  auto element = std::make_shared<THelpElement>();
  element->type = std::move(type);
  element->text = Field(2, line);
  element->x = StringToInt(Field(3, line));
  element->y = StringToInt(Field(4, line));
  element->page = page;
  // The local type has been moved from by now, so the test reads the element's copy. Without
  // Resources the image stays null and DrawImageElement skips the element.
  if (element->type == "i" && Resources) element->image = Resources->GetImage(element->text);
  HelpElementList.Append(std::move(element));
  return true;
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

// The shadow goes where the picture's own handle puts it; the picture itself is placed by its
// top-left corner. The handle goes back afterwards, since the same image may be drawn centred
// elsewhere in the game.
void DrawImageElement(const THelpElement& element) {
  if (!element.image) return;
  const float handleX = ImageHandleX(element.image);
  const float handleY = ImageHandleY(element.image);
  ApplyShadowColour();
  SetDrawAlpha(ElementShadowAlpha);
  DrawImageAt(element.image, static_cast<float>(element.x + 3), static_cast<float>(element.y + 3));
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  SetImageHandlePoint(element.image, 0, 0);
  DrawImageAt(element.image, static_cast<float>(element.x), static_cast<float>(element.y));
  SetImageHandlePoint(element.image, handleX, handleY);
}

}  // namespace

THelpViewer::THelpViewer()
    : nextButton(std::make_shared<TButton>()),
      backButton(std::make_shared<TButton>()),
      closeButton(std::make_shared<TButton>()) {}

// Pages are numbered from 1 without gaps: the first missing number ends the search, even if later
// files exist. Clearing the list first keeps a second load from doubling the elements.
void THelpViewer::LoadPages() {
  HelpElementList.Clear();
  int32_t page = 1;
  // Only regular files count: a folder of that name ends the pages like a missing file.
  while (PathKindOf(HelpPagePath(page)) == 1) {
    const std::string path = HelpPagePath(page);
    // Tested only after the file was found, so the message appears just when there really is a
    // page too many.
    if (page > MaxHelpPages) {
      PrintLine(
          StringConcat("Help pages after the first ", IntToString(MaxHelpPages), " are not read"));
      break;
    }
    const StreamPtr stream = OpenTextFile(path);
    if (!stream) PrintLine("Could not read " + path);
    int32_t elements = 0;
    for (const std::string& line : ReadTextLines(stream, path)) {
      if (elements == MaxHelpPageElements) {
        PrintLine(StringConcat("Help page ", path, ": the texts and pictures after the first ",
                               IntToString(MaxHelpPageElements), " are ignored"));
        break;
      }
      if (THelpElement::AddLine(line, page)) ++elements;
    }
    ++page;
  }
  // page stands one past the last page read: after three files it is 4 and the count is 3. With no
  // files the count is 0.
  pageCount = page - 1;
  currentPage = 1;
}

void THelpViewer::Load() {
  LoadPages();
  barImage = MenuImage("Help_nextback");
  // These buttons have slides 0, so they keep their place whatever the menu panel's offset is.
  nextButton->Init("NextB", 897, 732, 0, 0, 0, 0, 0, "", 0);
  backButton->Init("BackB", 748, 732, 0, 0, 0, 0, 0, "", 0);
  closeButton->Init("CloseB", 13, 732, 0, 0, 0, 0, 0, "", 0);
}

// The upper bound comes last and wins: with no pages at all currentPage ends at 0, which matches
// no element.
void THelpViewer::ClampPage() {
  if (currentPage < 1) currentPage = 1;
  if (currentPage > pageCount) currentPage = pageCount;
}

void THelpViewer::DrawPage() {
  // The background is drawn at half alpha and would otherwise mix with whatever the screen still
  // held.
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
  // Enter acts as a click at the pointer, so it presses whichever button lies under it.
  if (click == 0 && KeyHitCount(VkEnter) > 0) click = 1;
  SetDrawColor(255, 255, 255);
  DrawTextAt(StringTable[PageCaptionEntry] + " " + IntToString(currentPage) + " " +
                 StringTable[PageOfEntry] + " " + IntToString(pageCount),
             CaptionX, CaptionY);
  SetBlendMode(TBlendMode::Solid);
  // Button and key are counted separately, so both in one frame turn two pages. The number may
  // leave the valid range here; Run calls ClampPage right after.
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
    // The joystick tests fire once per push, so without this a second push would never turn a
    // page.
    JoyRearm(0);
    HandleFocusLoss();
    WaitTimerTicks(FrameTimer);
  }
  currentPage = 1;
  // Drops the key press that closed the viewer, so that it does not also act on the screen
  // underneath.
  ClearKeyStates();
}

void CreateHelpViewer() {
  HelpViewer = std::make_unique<THelpViewer>();
  HelpViewer->Load();
}

// Does nothing until CreateHelpViewer has run.
void RunHelpViewer() {
  if (HelpViewer) HelpViewer->Run();
}
