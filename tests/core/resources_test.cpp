// The resource manager: registration, look-ups, group loads and the loading screen.
#include <algorithm>
#include <utility>

#include "core/resource_catalogue.h"
#include "core_test_util.h"
#include "harness/draw_scene.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"

namespace {

// Checks the resource manager by registering entries with Resources, loading them a group at a
// time and judging the results by look-ups, printed messages, the debug log and the recorded
// draws. Set-up opens the display and creates the manager before a test registers anything. Load
// joins the three loading calls in the order the marker needs and returns what was printed. The
// loading-screen tests also set global pictures and phrases, and start the recorder before the
// load whose frames they read.
class ResourceManager : public TCoreTest {
 protected:
  void SetUp() override {
    TCoreTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    ResetDrawState();
    CreateResources();
  }
  // Recording stops before the records are cleared, so nothing can be added after the clearing.
  // LoadingBarImage is global and would carry one test's picture into the next, so it is dropped
  // while the base fixture is still set up.
  void TearDown() override {
    StopDrawRecording();
    ClearRecordedDraws();
    LoadingBarImage = nullptr;
    TCoreTest::TearDown();
  }
  // The count has to come between the reset and the load, because the marker's step is worked out
  // from the number of counted entries. Without it the marker stands still.
  std::string Load(const std::string& group) {
    return OutputOf([&] {
      Resources->ResetProgress();
      Resources->CountGroup(group);
      Resources->LoadGroup(group, 0);
    });
  }
};

TEST_F(ResourceManager, TheCatalogueRegistersEveryRowInOrder) {
  // The group sizes below add up to the same total, 26 + 28 + 27 + 28 + 91 + 20 + 56 = 276, so a
  // row registered under a wrong group shows up in one of the counts.
  RegisterResourceCatalogue();
  // The 272 catalogue rows in order, then one ice strip per tile set.
  ASSERT_EQ(Resources->entries.size(), 276u);
  // Registered paths are in lower case, unlike those in the catalogue. Index 271 is the last of
  // the 272 catalogue rows, and the four ice strips follow at 272 to 275.
  EXPECT_EQ(Resources->entries.front()->path, "media/tileset1/struct01.jpg");
  EXPECT_EQ(Resources->entries[271]->name, "desert");
  EXPECT_EQ(Resources->entries.back()->path, "media/tileset4/ice.png");
  // clang-format off
  const std::pair<const char*, int32_t> groups[] = {
      {"TileSet1", 26},
      {"TILESET2", 28},
      {"tileset3", 27},
      {"TileSet4", 28},
      {"Menu",     91},
      {"Tanks",    20},
      {"Game",     56},
  };
  // clang-format on
  for (const auto& [group, size] : groups) EXPECT_EQ(Resources->GroupSize(group), size) << group;
  // This compares the stored text exactly, without the folding of case that GroupSize does. Names
  // and groups must be passed in lower case, or the checks for absence would pass for the wrong
  // reason.
  auto inGroup = [](const char* name, const char* group) {
    return std::any_of(Resources->entries.begin(), Resources->entries.end(),
                       [&](const auto& e) { return e->name == name && e->group == group; });
  };
  EXPECT_FALSE(inGroup("brick_", "tileset1"));
  EXPECT_TRUE(inGroup("brick_", "tileset2"));
  EXPECT_FALSE(inGroup("brick2_", "tileset1"));
  EXPECT_TRUE(inGroup("brick2_", "tileset3"));
  EXPECT_TRUE(inGroup("mine", "game"));
  EXPECT_TRUE(inGroup("mines", "menu"));
  // The search goes through the catalogue itself, whose rows keep their mixed case. The end test
  // must stay an assertion, since the lines after it read through the iterator.
  const auto water =
      std::find_if(catalogue::ResourceCatalogue.begin(), catalogue::ResourceCatalogue.end(),
                   [](const auto& row) { return row.name == "Water" && row.group == "TileSet3"; });
  ASSERT_NE(water, catalogue::ResourceCatalogue.end());
  EXPECT_EQ(water->path, "Media/TileSet3/water.jpg");
  EXPECT_EQ(water->frameCount, 64);
}

TEST_F(ResourceManager, LookUpsIgnoreCaseAndReportMissingNames) {
  WriteTestFile("Media/GFX/tank.png", SolidBmp(4, 4, 200, 0, 0));
  WriteTestFile("Media/Sound/button.ogg", SilentWav(50));
  Resources->AddImage("Media/GFX/tank.png", "Tank1", "Tanks");
  Resources->AddSound("Media/Sound/button.ogg", "button_snd", 0, "Menu");
  Load("TANKS");
  const Image a = Resources->GetImage("Tank1");
  ASSERT_TRUE(a);
  EXPECT_EQ(Resources->GetImage("tank1"), a);
  EXPECT_EQ(ImageWidthOf(a), 4);
  // The sound is registered, but its group Menu is not loaded, so it is reported just like a name
  // that was not registered at all. The message gives the name in lower case, however it was asked
  // for.
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(Resources->GetImage("Button_SND")); }),
            "Not found button_snd\n");
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(Resources->GetImage("NoSuchThing")); }),
            "Not found nosuchthing\n");
}

TEST_F(ResourceManager, KindsAreTestedOnLookUp) {
  // The sound has to load for the first expectation to hold, so the test is skipped where the
  // music library cannot start.
  if (!StartMusicLibrary()) GTEST_SKIP() << "no audio";
  WriteTestFile("Media/GFX/a.bmp", SolidBmp(2, 2, 1, 2, 3));
  WriteTestFile("Media/Sound/a.ogg", SilentWav(50));
  Resources->AddImage("Media/GFX/a.bmp", "picture", "g");
  Resources->AddSound("Media/Sound/a.ogg", "noise", 0, "g");
  Load("g");
  EXPECT_TRUE(Resources->GetSound("NOISE"));
  // Both entries are loaded at this point, so these two look-ups fail on the kind of the resource
  // and not on its absence.
  EXPECT_FALSE(Resources->GetSound("picture"));
  EXPECT_FALSE(Resources->GetImage("noise"));
}

TEST_F(ResourceManager, FirstLoadedEntryOfANameWins) {
  WriteTestFile("Media/TileSet1/brick.png", SolidBmp(4, 4, 10, 10, 10));
  WriteTestFile("Media/TileSet2/brick.png", SolidBmp(8, 8, 20, 20, 20));
  Resources->AddImage("Media/TileSet1/brick.png", "Brick", "TileSet1");
  Resources->AddImage("Media/TileSet2/brick.png", "Brick", "TileSet2");
  // The second registered entry is loaded first. Its width of 8 is found until TileSet1 is loaded,
  // and then the width is 4: among loaded entries the order of registration decides, not the order
  // of loading.
  Load("TileSet2");
  EXPECT_EQ(ImageWidthOf(Resources->GetImage("Brick")), 8);
  Load("TileSet1");
  EXPECT_EQ(ImageWidthOf(Resources->GetImage("Brick")), 4);
  Resources->UnloadGroup("tileset1");
  EXPECT_EQ(ImageWidthOf(Resources->GetImage("Brick")), 8);
  Resources->UnloadGroup("TILESET2");
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(Resources->GetImage("Brick")); }), "Not found brick\n");
  // Unloading leaves the entry registered, so the group can be loaded again without another
  // AddImage.
  Load("TileSet2");
  EXPECT_EQ(ImageWidthOf(Resources->GetImage("Brick")), 8);
}

TEST_F(ResourceManager, RegistrationIsRefusedOnlyWhileTheNameIsLoaded) {
  WriteTestFile("Media/GFX/x.bmp", SolidBmp(2, 2, 0, 0, 0));
  Resources->AddImage("Media/GFX/x.bmp", "Thing", "A");
  Resources->AddImage("Media/GFX/x.bmp", "THING", "B");  // nothing loaded yet: accepted
  EXPECT_EQ(Resources->entries.size(), 2u);
  Load("A");
  // Only entry A is loaded here, and its name matches without regard to case. The refusal adds no
  // entry and logs the path of the newcomer, not that of the loaded file.
  Resources->AddImage("Media/GFX/Other.bmp", "thing", "C");
  EXPECT_EQ(Resources->entries.size(), 2u);
  ASSERT_FALSE(RecordedDebugLog().empty());
  EXPECT_EQ(RecordedDebugLog().back(), "File already loaded media/gfx/other.bmp");
  Resources->UnloadGroup("A");
  // Entry B has the same name too, but it was not loaded, so after A is unloaded nothing stands in
  // the way and the count goes from 2 to 3.
  Resources->AddImage("Media/GFX/Other.bmp", "thing", "C");
  EXPECT_EQ(Resources->entries.size(), 3u);
}

TEST_F(ResourceManager, MissingFilesLeaveTheEntryUnloadedAndTheLoadGoesOn) {
  WriteTestFile("Media/GFX/b.bmp", SolidBmp(3, 3, 0, 0, 0));
  Resources->AddImage("Media/GFX/a.png", "a", "G");
  Resources->AddAnimImage("Media/GFX/strip.png", "strip", 8, 8, 4, "G");
  Resources->AddSound("Media/Sound/none.ogg", "none", 0, "G");
  // The one file that exists is registered last, so a load that gave up at the first missing file
  // would leave it unloaded.
  Resources->AddImage("Media/GFX/b.bmp", "b", "G");
  const std::string out = Load("G");
  EXPECT_NE(out.find("Cannot load media/gfx/a.png"), std::string::npos) << out;
  EXPECT_TRUE(Resources->GetImage("b"));
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(Resources->GetImage("a")); }), "Not found a\n");
  // There is no expectation on this draw: it has to return normally with whatever the look-up
  // gives for a strip whose file is missing.
  DrawImageAt(Resources->GetImage("strip"), 10, 10);
}

TEST_F(ResourceManager, StripsAreCutIntoTheirFrames) {
  // A sheet of 32 by 16 holds four frames of 8 by 8 across and two down. Six frames therefore run
  // on into the second row and leave two cells unused.
  WriteTestFile("Media/GFX/strip.bmp", SolidBmp(32, 16, 9, 9, 9));
  Resources->AddAnimImage("Media/GFX/strip.bmp", "Strip", 8, 8, 6, "G");
  Load("G");
  const Image strip = Resources->GetImage("strip");
  ASSERT_TRUE(strip);
  EXPECT_EQ(ImageFrameCount(strip), 6);
  EXPECT_EQ(ImageWidthOf(strip), 8);
}

TEST_F(ResourceManager, LoadedSoundsAreNotReadAgain) {
  if (!StartMusicLibrary()) GTEST_SKIP() << "no audio";
  WriteTestFile("Media/Sound/s.ogg", SilentWav(50));
  Resources->AddSound("Media/Sound/s.ogg", "s", 1, "G");
  Load("G");
  const SoundPtr first = Resources->GetSound("s");
  ASSERT_TRUE(first);
  // With the file gone, the second load can give the same sound only by keeping the one it has.
  // After the unload the file is needed again, and the look-up fails.
  std::filesystem::remove("Media/Sound/s.ogg");
  Load("G");
  EXPECT_EQ(Resources->GetSound("s"), first);
  Resources->UnloadGroup("G");
  Load("G");
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(Resources->GetSound("s")); }), "Not found s\n");
}

// The x of each loading-bar draw, one per frame.
std::vector<float> BarPositions() {
  std::vector<float> xs;
  for (const TDrawRecord& d : RecordedDraws()) {
    // Other pictures of the loading screen are passed over by comparing handles, so
    // LoadingBarImage must still be the picture that was set during the load.
    if (d.kind == TDrawKind::Image && d.image == LoadingBarImage) xs.push_back(d.x);
  }
  return xs;
}

TEST_F(ResourceManager, LoadingBarSweepsOnceOverTheCountedEntries) {
  LoadingBarImage = MakeSolidImage(10, 10, 0xFFFFFFFF);
  // The file does not exist, and none is needed: an entry that fails to load still draws its
  // loading frame.
  for (int32_t i = 0; i < 9; ++i)
    Resources->AddImage("Media/GFX/none.png", "n" + std::to_string(i), "nine");
  for (int32_t i = 0; i < 5; ++i)
    Resources->AddImage("Media/GFX/none.png", "f" + std::to_string(i), "five");
  StartDrawRecording();
  Load("nine");
  const std::vector<float> nine = BarPositions();
  // Nine counted entries give a step of 2 places of 12.2 pixels each, so the marker goes from 398
  // to 398 + 16 * 12.2 = 593.2.
  ASSERT_EQ(nine.size(), 9u);
  for (size_t i = 0; i < nine.size(); ++i)
    EXPECT_NEAR(nine[i], 398 + 2 * static_cast<int32_t>(i) * 12.2f, 0.01f);

  // 5 counted, 14 loaded: step 3.6 gives 0, 3, 7, 10, 14, 18, then the marker starts again.
  ClearRecordedDraws();
  // Load would count the group it loads, so the calls are made by hand to load more entries than
  // were counted.
  OutputOf([] {
    Resources->ResetProgress();
    Resources->CountGroup("five");
    Resources->LoadGroup("nine", 0);
    Resources->LoadGroup("five", 0);
  });
  const std::vector<float> wrapped = BarPositions();
  const int32_t expected[] = {0, 3, 7, 10, 14, 18, 0, 3, 7, 10, 14, 18, 0, 3};
  ASSERT_EQ(wrapped.size(), 14u);
  for (size_t i = 0; i < wrapped.size(); ++i)
    EXPECT_NEAR(wrapped[i], 398 + expected[i] * 12.2f, 0.01f) << i;
}

TEST_F(ResourceManager, LoadingWithoutACountKeepsTheMarkerStillAndEmptyGroupsDrawNothing) {
  LoadingBarImage = MakeSolidImage(10, 10, 0xFFFFFFFF);
  Resources->AddImage("Media/GFX/none.png", "x", "G");
  Resources->AddImage("Media/GFX/none.png", "y", "G");
  StartDrawRecording();
  OutputOf([] {
    Resources->ResetProgress();
    Resources->LoadGroup("G", 0);
  });
  EXPECT_EQ(BarPositions(), (std::vector<float>{398, 398}));
  ClearRecordedDraws();
  // The frame count is compared as well as the draws, because a frame ended without drawing
  // anything would leave no record.
  const int32_t frames = FrameBoundaryCount();
  OutputOf([] {
    Resources->CountGroup("empty");
    Resources->LoadGroup("empty", 0);
  });
  EXPECT_TRUE(RecordedDraws().empty());
  EXPECT_EQ(FrameBoundaryCount(), frames);
}

TEST_F(ResourceManager, LoadingCaptionComesFromTheLoadingPhrases) {
  // With a single phrase in the category, the choice of caption has one possible result.
  Speech.Category(SPEECH_LOADING).lines = {"Fuelling the tanks"};
  Resources->AddImage("Media/GFX/none.png", "x", "G");
  StartDrawRecording();
  Load("G");
  EXPECT_EQ(LoadingCaption, "Fuelling the tanks");
  int32_t captions = 0;
  for (const TDrawRecord& d : RecordedDraws())
    captions += d.kind == TDrawKind::Text && d.text == LoadingCaption;
  EXPECT_EQ(captions, 2);  // shadow and caption
}

// One loading frame, in the game's font: the frame, plate and caption shadows, then the plate,
// the frame, the marker at its first place, the caption centred on 512 and the site logo.
TEST_F(ResourceManager, ALoadingFrameDrawsAsItsRowsSay) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  CreateColourPresets();
  const Image frame = MakeSolidImage(300, 80, 0xFF808080);
  const Image plate = MakeSolidImage(420, 150, 0xFF404040);
  const Image bar = MakeSolidImage(12, 20, 0xFFFFFFFF);
  const Image logo = MakeSolidImage(120, 40, 0xFF102030);
  // Named, so that the rows can tell the pictures apart.
  for (const auto& [name, image] :
       {std::pair{"LoadingFrame", frame}, std::pair{"TitlePlate", plate},
        std::pair{"LoadingBar", bar}, std::pair{"SiteLogo", logo}}) {
    // The entry is given its picture directly and goes into a group that is not loaded. Load("G")
    // thus counts one entry and draws one frame.
    auto entry = std::make_shared<TResourceEntry>();
    entry->resource = image;
    Resources->Add(std::string(name) + ".png", name, entry, "Pictures");
  }
  LoadingFrameImage = frame;
  TitlePlateImage = plate;
  LoadingBarImage = bar;
  SiteLogoImage = logo;
  Speech.Category(SPEECH_LOADING).lines = {"Fuelling the tanks"};
  Resources->AddImage("Media/GFX/none.png", "x", "G");
  ClearRecordedDraws();
  StartDrawRecording();
  Load("G");
  StopDrawRecording();
  const std::vector<TDrawRecord> draws = RecordedPictureDraws();
  // TearDown resets LoadingBarImage alone, so the other three globals are cleared here.
  LoadingFrameImage = TitlePlateImage = SiteLogoImage = nullptr;
  // The width is measured in the selected font, so the caption's font must be chosen again before
  // measuring.
  SelectTextFont(LargeFont);
  const std::string caption = "text " + LoadingCaption;
  // The half width is a whole-number division: a caption 101 wide starts at 512 - 50 = 462. In the
  // rows below, picture shadows lie 5 pixels right and down, as 362 becomes 367, and the caption's
  // shadow lies 2.
  const auto captionX = static_cast<float>(512 - MeasureTextWidth(LoadingCaption) / 2);
  // clang-format off
  const TDrawRow rows[] = {
      {"LoadingFrame", 367, 509, 1, 0, Black, 0.35f},
      {"TitlePlate", 307, 239, 1, 0, Black, 0.35f},
      {caption, captionX + 2, 602, 1, 0, Black, 0.35f},
      {"TitlePlate", 302, 234, 1, 0, Plain, 1},
      {"LoadingFrame", 362, 504, 1, 0, Plain, 1},
      {"LoadingBar", 398, 544, 1, 0, Plain, 1},
      {caption, captionX, 600, 1, 0, Plain, 1},
      {"SiteLogo", 512 - 60, 768 - 40 - 50, 1, 0, Plain, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, rows));
}

}  // namespace
