/*
 * Tests the help pages from file to screen: lines of numbered files in Media are split into
 * fields, become elements in the global HelpElementList, and are drawn and paged through by
 * THelpViewer. The parsing tests look at that list directly. The others load pages, queue input
 * for numbered frames, and then let Run block until something in the script ends it. What was
 * shown is read back from recorded draws, often the page caption, or from pixels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/core.h"
#include "frontend/help_viewer.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"

namespace {

// The script frame the viewer's k-th frame reads (see RunAndReadCaptions).
constexpr int32_t R(int32_t k) {
  // The tick wait before Run uses up one script frame, so the viewer's first frame reads script
  // frame 2 and R(3) is 4.
  return k + 1;
}

// Binary mode keeps line ends as given, so each test chooses between a bare line feed and one
// after a carriage return.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class HelpViewerTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    if (HasFatalFailure()) return;
    CreateResources();
    picture_ = RegisterImage("pic", MakeSolidImage(40, 30, Argb(255, 250, 20, 20)));
    RegisterImage("NextB", MakeSolidImage(100, 30, Argb(255, 200, 200, 200)));
    RegisterImage("BackB", MakeSolidImage(100, 30, Argb(255, 200, 200, 200)));
    RegisterImage("CloseB", MakeSolidImage(100, 30, Argb(255, 200, 200, 200)));
    bar_ = RegisterImage("Help_nextback", MakeSolidImage(1024, 44, Argb(255, 30, 30, 60)));
    StringTable.Resize(30);
    StringTable.Set(25, "Page");
    StringTable.Set(26, "of");
    HelpElementList.Clear();
  }
  void TearDown() override {
    HelpElementList.Clear();
    TScreenTest::TearDown();
  }
  std::vector<std::shared_ptr<THelpElement>> Elements() {
    std::vector<std::shared_ptr<THelpElement>> all;
    for (const auto& e : HelpElementList) all.push_back(e);
    return all;
  }
  // Runs the viewer under the script and gives the page caption of every frame it drew. It is
  // entered after a tick wait, as from a menu's frame, so script frame R(k) is its k-th frame.
  std::vector<std::string> RunAndReadCaptions(THelpViewer& viewer) {
    WaitTimerTicks(FrameTimer);
    StartDrawRecording();
    viewer.Run();
    StopDrawRecording();
    std::vector<std::string> captions;
    // The caption is known by its place, so a page under test must not put a text of its own at
    // 340;738. With one match per frame, the size of the result is the number of frames drawn.
    for (const auto& draw : RecordedDraws())
      if (draw.kind == TDrawKind::Text && draw.x == 340 && draw.y == 738)
        captions.push_back(draw.text);
    ClearRecordedDraws();
    return captions;
  }
  TScratchFolder scratch_;
  Image picture_;
  Image bar_;
};

// In these rows field n is the one at (n - 1) mod the number of fields, counted from 0: "t;a;1"
// has three, so n = 4 gives 3 mod 3 = 0, which is "t".
TEST_F(HelpViewerTest, FieldsAreSplitAtSemicolonsAndShortLinesWrapRound) {
  const struct {
    int32_t n;
    const char* line;
    const char* field;
  } cases[] = {
      {1, "t;Hello there;60;40", "t"},
      {2, "t;Hello there;60;40", "Hello there"},
      {4, "t;Hello there;60;40", "40"},
      {4, "t;a;1;2;more", "2"},
      {2, "", ""},
      // Too few separators: the search starts again at the line's beginning.
      {3, "t;a", "t"},
      {4, "t;a", "a"},
      {4, "t;a;1", "t"},
      {3, "no separator", "no separator"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THelpElement::Field(c.n, c.line), c.field) << c.n << " of " << c.line;
}

// Coordinates take an optional sign and the leading digits and ignore the rest, so "10px" is 10
// and an empty field is 0. In "i;pic;10" the missing fourth field wraps round to "i", which has no
// digits, so y is 0.
TEST_F(HelpViewerTest, EveryTextOrPictureLineIsAnElementAndOtherLinesAreNone) {
  struct TCase {
    const char* line;
    bool kept;
    const char* type;
    const char* text;
    int32_t x, y;
  };
  const TCase cases[] = {
      {"i;pic;10;20", true, "i", "pic", 10, 20},
      {"T;Upper case type;5;6", true, "t", "Upper case type", 5, 6},
      {"t;Signs; -5;+7 ", true, "t", "Signs", -5, 7},
      {"t;Extra field;1;2;junk", true, "t", "Extra field", 1, 2},
      {"t;Leading digits;10px;2y", true, "t", "Leading digits", 10, 2},
      {"t;empty y;1;", true, "t", "empty y", 1, 0},
      {"i;pic;10", true, "i", "pic", 10, 0},
      // Fields 3 and 4 of "t;no place" wrap round to "t" and "no place": no digits, 0.
      {"t;no place", true, "t", "no place", 0, 0},
      {"x;never shown;1;2", false, "", "", 0, 0},
      {"", false, "", "", 0, 0},
      {";;;", false, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    HelpElementList.Clear();
    THelpElement::AddLine(c.line, 3);
    const auto all = Elements();
    // An ASSERT, because all[0] below exists only when an element was made.
    ASSERT_EQ(all.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(all[0]->type, c.type);
    EXPECT_EQ(all[0]->text, c.text);
    EXPECT_EQ(all[0]->x, c.x);
    EXPECT_EQ(all[0]->y, c.y);
    EXPECT_EQ(all[0]->page, 3);
    EXPECT_EQ(all[0]->image, std::string(c.type) == "i" ? picture_ : nullptr);
  }
}

// Damaged or hostile pages cost bounded time and memory, and only their text and picture lines
// become elements.
TEST_F(HelpViewerTest, DegeneratePagesLoadBoundedAndMakeNoEmptyElements) {
  // 16 << 20 is 16,777,216 characters. One element is still expected, so an oversized page is read
  // in part and not dropped.
  const std::string oneHugeLine = "t;" + std::string(16 << 20, 'a') + ";1;2";
  const std::string emptyLines(16 << 20, '\n');
  std::string tooManyLines;
  for (int32_t i = 0; i < MaxTextLines + 50; ++i) tooManyLines += "t;l;1;2\n";
  // The cut at 1024 characters also takes this line's coordinates, yet it still makes an element,
  // and the line after it must be found: two in all.
  const std::string longLine = "t;" + std::string(250000, 'w') + ";1;2\nt;Next;3;4";
  const struct {
    const char* what;
    std::string text;
    size_t elements;
    const char* said;
  } cases[] = {
      // clang-format off
      {"one huge line", oneHugeLine, 1, "too large"},
      {"millions of empty lines", emptyLines, 0, "too large"},
      {"no line feed", "t;Last;7;8", 1, ""},
      {"a line past the line bound", longLine, 2, "a line longer than 1024 characters is cut"},
      {"lines beyond the count", tooManyLines, static_cast<size_t>(MaxHelpPageElements), "the texts and pictures after the first 256 are ignored"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpElementList.Clear();
    WriteFile("Media/help1.dat", c.text);
    THelpViewer viewer;
    testing::internal::CaptureStdout();
    const auto started = std::chrono::steady_clock::now();
    viewer.LoadPages();
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(took, std::chrono::seconds(3));
    // The page of empty lines counts too: a file without elements is still a page.
    EXPECT_EQ(viewer.pageCount, 1);
    EXPECT_EQ(HelpElementList.Length(), static_cast<int32_t>(c.elements));
    if (*c.said) {
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
    for (const auto& element : HelpElementList)
      EXPECT_LE(element->text.size(), static_cast<size_t>(MaxTextLineChars));
  }
}

// Numbers must run without a gap: help3.dat is missing, so help4.dat is not read. Both pages share
// one list in file order, two elements and then one, so all[2] belongs to page 2.
TEST_F(HelpViewerTest, LoadsNumberedFilesUpToTheFirstMissingOne) {
  WriteFile("Media/help1.dat", "t;First;60;40\r\ni;pic;520;80\r\n");
  WriteFile("Media/help2.dat", "t;Second;60;40");
  WriteFile("Media/help4.dat", "t;Never read;60;40\n");
  THelpViewer viewer;
  viewer.Load();
  EXPECT_EQ(viewer.pageCount, 2);
  EXPECT_EQ(viewer.currentPage, 1);
  const auto all = Elements();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->text, "First") << "a carriage return before the line feed is dropped";
  EXPECT_EQ(all[0]->y, 40);
  EXPECT_EQ(all[1]->page, 1);
  EXPECT_EQ(all[1]->y, 80);
  EXPECT_EQ(all[2]->page, 2);
  EXPECT_EQ(all[2]->text, "Second");
}

TEST_F(HelpViewerTest, PagesPastTheBoundAreNotRead) {
  for (int32_t page = 1; page <= MaxHelpPages + 2; ++page)
    WriteFile("Media/help" + std::to_string(page) + ".dat", "t;x;1;1\n");
  THelpViewer viewer;
  testing::internal::CaptureStdout();
  viewer.LoadPages();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(viewer.pageCount, MaxHelpPages);
  EXPECT_EQ(HelpElementList.Length(), MaxHelpPages);
  EXPECT_NE(out.find("Help pages after the first 64 are not read"), std::string::npos) << out;
}

// The path exists but is no readable file, which must end the search just as a missing page does,
// before help3.dat.
TEST_F(HelpViewerTest, AFolderInPlaceOfAPageEndsThePages) {
  WriteFile("Media/help1.dat", "t;First;60;40\n");
  std::filesystem::create_directories("Media/help2.dat");
  WriteFile("Media/help3.dat", "t;Third;60;40\n");
  THelpViewer viewer;
  viewer.Load();
  EXPECT_EQ(viewer.pageCount, 1);
}

// A page turn at R(k) comes after that frame's caption is drawn and shows in caption k + 1: Right
// at R(3) leaves the third caption at page 1, and the fourth says 2. Escape is seen before
// drawing, so at R(11) it leaves ten captions.
TEST_F(HelpViewerTest, PagesTurnWithArrowsAndButtonsAndStayInRange) {
  for (int32_t page = 1; page <= 3; ++page)
    WriteFile("Media/help" + std::to_string(page) + ".dat", "t;x;1;1\n");
  THelpViewer viewer;
  viewer.Load();
  Script().PressKey(R(2), VkLeft);   // page 1: stays
  Script().PressKey(R(3), VkRight);  // 2
  Script().PressKey(R(4), VkRight);  // 3
  Script().PressKey(R(5), VkRight);  // stays at 3
  Script().MoveMouse(R(6), 760, 745);
  Script().Click(R(6));  // Back: 2
  // The pointer arrives a frame before the click, so frame 7 only hovers over Next and the eighth
  // caption must still say 2.
  Script().MoveMouse(R(7), 910, 745);
  Script().Click(R(8));              // Next: 3
  Script().PressKey(R(9), VkEnter);  // Enter clicks Next again: stays at 3
  Script().MoveMouse(R(10), 13, 732);
  Script().Click(R(10));               // on the edge of Close: not over it
  Script().PressKey(R(11), VkEscape);  // seen before the 11th frame is drawn
  const auto captions = RunAndReadCaptions(viewer);
  const std::vector<std::string> expected = {
      "Page 1 of 3", "Page 1 of 3", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3",
      "Page 3 of 3", "Page 2 of 3", "Page 2 of 3", "Page 3 of 3", "Page 3 of 3"};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(viewer.currentPage, 1) << "the next Run starts at page 1";
}

// The click at R(4) acts once its frame is drawn, giving four captions; Escape at R(4) would leave
// three.
TEST_F(HelpViewerTest, TheCloseButtonLeavesAfterItsFrame) {
  WriteFile("Media/help1.dat", "t;x;1;1\n");
  THelpViewer viewer;
  viewer.Load();
  Script().MoveMouse(R(3), 40, 745);
  Script().Click(R(4));
  ExpectEveryFrameWaitsATick([&] { EXPECT_EQ(RunAndReadCaptions(viewer).size(), 4u); });
}

// The keys and the button are down when Run starts and come up at R(2); neither the old presses
// nor their release may close the viewer. Escape at R(6) does, before the sixth frame is drawn,
// hence five captions.
TEST_F(HelpViewerTest, StalePressesDoNotCloseItOnEntry) {
  WriteFile("Media/help1.dat", "t;x;1;1\n");
  THelpViewer viewer;
  viewer.Load();
  // Esc, Enter and a click over Close that were pressed before the viewer opened.
  InjectMouseMove(40, 745);
  InjectKeyDown(VkEscape);
  InjectKeyDown(VkEnter);
  InjectMouseButton(1, true);
  PumpEvents();
  Script().At(R(2), [] {
    InjectKeyUp(VkEscape);
    InjectKeyUp(VkEnter);
    InjectMouseButton(1, false);
    InjectMouseMove(500, 500);
  });
  Script().PressKey(R(6), VkEscape);
  EXPECT_EQ(RunAndReadCaptions(viewer).size(), 5u);
}

TEST_F(HelpViewerTest, AWindowCloseEndsIt) {
  WriteFile("Media/help1.dat", "t;x;1;1\n");
  THelpViewer viewer;
  viewer.Load();
  Script().CloseWindow(R(3));
  EXPECT_EQ(RunAndReadCaptions(viewer).size(), 2u);
}

// The page falls from 1 to the count of 0 after the first frame. Right at R(2) is not the cause: a
// turn made there would first show in a third caption, and Escape at R(3) comes before that one.
TEST_F(HelpViewerTest, WithoutPagesItShowsAnEmptyPageZero) {
  THelpViewer viewer;
  viewer.Load();
  EXPECT_EQ(viewer.pageCount, 0);
  Script().PressKey(R(2), VkRight);
  Script().PressKey(R(3), VkEscape);
  EXPECT_EQ(RunAndReadCaptions(viewer), (std::vector<std::string>{"Page 1 of 0", "Page 0 of 0"}));
}

// Placed by its corner, the 40 by 30 picture covers x 600 to 639 and y 100 to 129, so the probes
// lie one pixel inside opposite corners. Placed by its centre it would end at 619 and 114, and the
// second probe would miss it. The handle must be back at (20, 15) afterwards, because the viewer
// shares the image with the resources.
TEST_F(HelpViewerTest, PicturesArePlacedByTheirCornerShadowedByTheirHandleAndKeepIt) {
  WriteFile("Media/help1.dat", "i;pic;600;100\nt;Caption;60;40\n");
  CenterImageHandle(picture_);
  THelpViewer viewer;
  viewer.Load();
  Script().PressKey(R(2), VkEscape);
  RunAndReadCaptions(viewer);
  EXPECT_TRUE(PixelNear(601, 101, 250, 20, 20, 8));
  EXPECT_TRUE(PixelNear(638, 128, 250, 20, 20, 8));
  EXPECT_FLOAT_EQ(ImageHandleX(picture_), 20.0f);
  EXPECT_FLOAT_EQ(ImageHandleY(picture_), 15.0f);
}

// The shadow goes first, 3 pixels right and down, with the handle still at (20, 15), so its corner
// falls at (583, 88). The picture follows with its handle at (0, 0). Escape at R(2) allows a
// single frame, hence two draws.
TEST_F(HelpViewerTest, ThePicturesShadowUsesItsOwnHandle) {
  WriteFile("Media/help1.dat", "i;pic;600;100\n");
  CenterImageHandle(picture_);
  THelpViewer viewer;
  viewer.Load();
  Script().PressKey(R(2), VkEscape);
  WaitTimerTicks(FrameTimer);
  StartDrawRecording();
  viewer.Run();
  StopDrawRecording();
  std::vector<std::pair<float, float>> handles;
  std::vector<std::pair<float, float>> places;
  for (const auto& draw : RecordedDraws()) {
    if (draw.kind != TDrawKind::Image || draw.image != picture_) continue;
    places.emplace_back(draw.x, draw.y);
    handles.emplace_back(draw.handleX, draw.handleY);
  }
  ClearRecordedDraws();
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], std::make_pair(603.0f, 103.0f));
  EXPECT_EQ(handles[0], std::make_pair(20.0f, 15.0f)) << "the shadow, before the handle is moved";
  EXPECT_EQ(places[1], std::make_pair(600.0f, 100.0f));
  EXPECT_EQ(handles[1], std::make_pair(0.0f, 0.0f));
}

// One frame of a page: the background at half strength, the bar, each text and picture over its
// shadow, the caption and the three buttons.
TEST_F(HelpViewerTest, APageFrameDrawsAsItsRowsSay) {
  HelpBackgroundImage = RegisterImage("HelpBackground", MakeSolidImage(64, 48, Argb(255, 1, 2, 3)));
  // Shadows are offset by 2 for a text and 3 for a picture: (100, 200) gives (102, 202), and (600,
  // 100) gives (603, 103).
  WriteFile("Media/help1.dat", "t;Hello;100;200\ni;pic;600;100\n");
  THelpViewer viewer;
  viewer.Load();
  Script().PressKey(R(2), VkEscape);
  WaitTimerTicks(FrameTimer);
  const auto draws = PictureDrawsOf([&] { viewer.Run(); });
  // A global, so it would otherwise keep this image for tests that run later.
  HelpBackgroundImage = nullptr;
  // clang-format off
  const TDrawRow frame[] = {
      {"HelpBackground", 0, 0, 1, 0, Plain, 0.5f},
      {"Help_nextback", 0, 724, 1, 0, Plain, 1},
      {"text Hello", 102, 202, 1, 0, Black, 0.35f},
      {"text Hello", 100, 200, 1, 0, Plain, 1},
      {"pic", 603, 103, 1, 0, Black, 0.35f},
      {"pic", 600, 100, 1, 0, Plain, 1},
      {"text Page 1 of 1", 340, 738, 1, 0, Plain, 1},
      {"NextB", 897, 732, 1, 0, AnyColour, 1, TBlendMode::Solid},
      {"BackB", 748, 732, 1, 0, AnyColour, 1, TBlendMode::Solid},
      {"CloseB", 13, 732, 1, 0, AnyColour, 1, TBlendMode::Solid},
  };
  // clang-format on
  EXPECT_TRUE(DrawsIncludeInOrder(draws, frame));
}

}  // namespace
