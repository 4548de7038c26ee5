// Screen pictures: the BMP header and pixel order, F12 numbering, F11 and the folder.
#include "core_test_util.h"
#include "harness/draw_scene.h"

namespace {

// Checks the bytes of written BMP files, and the pictures that F12 takes of the screen and F11 of
// the menu backdrop. The key tests inject presses and then call HandleScreenshotKeys, which acts
// on the presses since its last call and writes into the Snapshot folder. The results are judged
// by the files found there, their sizes and the width stored at offset 18.
class ScreenPictures : public TCoreTest {
 protected:
  void SetUp() override {
    TCoreTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    ResetDrawState();
  }
  void TearDown() override {
    // The source refers to a local picture of the test that set it, so it must be gone before a
    // later test presses F11.
    SetMenuBackdropSource(nullptr);
    TCoreTest::TearDown();
  }
};

TEST_F(ScreenPictures, HeaderAndRowsFollowTheBmpLayout) {
  struct TCase {
    int32_t width, height, rowBytes;
  };
  // clang-format off
  const TCase cases[] = {
      {1,    1,   4},
      {2,    3,   8},
      {4,    2,   12},
      {1024, 768, 3072},
  };
  // clang-format on
  for (const TCase& c : cases) {
    // Three bytes a pixel are rounded up to a multiple of 4: a width of 2 needs 6 bytes and takes
    // 8, while 1024 needs 3072 and takes no padding.
    EXPECT_EQ(BmpRowBytes(c.width), c.rowBytes);
    // Left column red, the rest blue, the top row green.
    Image image = MakeTestImage(c.width, c.height, 1, [](int32_t, int32_t x, int32_t y) {
      return y == 0 ? Argb(255, 0, 200, 0) : (x == 0 ? Argb(255, 250, 0, 0) : Argb(255, 0, 0, 240));
    });
    StreamPtr s = OpenMemoryStream();
    // The view points at the locked frame's pixels, so the writing has to be done before the
    // unlock.
    const TPixelView view = LockImageFrame(image);
    ASSERT_TRUE(WriteBmp(s, view));
    UnlockImageFrame(image);
    const std::vector<uint8_t> b = MemoryStreamBytes(s);
    const int32_t dataSize = c.rowBytes * c.height;
    // The pixels follow a file header of 14 bytes and an information header of 40.
    ASSERT_EQ(b.size(), static_cast<size_t>(54 + dataSize));
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // clang-format off
    const std::pair<size_t, int32_t> fields[] = {
        {2,  54 + dataSize},
        {6,  0},
        {10, 54},
        {14, 40},
        {18, c.width},
        {22, c.height},
        {30, 0},
        {34, dataSize},
        {38, 2834},
        {42, 2834},
        {46, 0},
        {50, 0},
    };
    // clang-format on
    for (const auto& [at, value] : fields) EXPECT_EQ(I32At(b, at), value) << "offset " << at;
    // These two fields are 16 bits wide, so they are put together from two bytes; I32At would read
    // both at once.
    EXPECT_EQ(b[26] | b[27] << 8, 1);
    EXPECT_EQ(b[28] | b[29] << 8, 24);
    // The first stored row is the bottom one; pixels are blue, green, red; padding is zero.
    const size_t bottom = 54;
    // For 2 by 3 pixels with rows of 8 bytes, the top row starts at 54 + 8 * 2 = 70.
    const size_t top = 54 + static_cast<size_t>(c.rowBytes) * (c.height - 1);
    // In a picture one row high the bottom row is also the green top row, so there is no red pixel
    // to find.
    if (c.height > 1) {
      EXPECT_EQ((std::vector<uint8_t>(b.begin() + bottom, b.begin() + bottom + 3)),
                (std::vector<uint8_t>{0, 0, 250}));
    }
    if (c.width > 1 && c.height > 1) {
      EXPECT_EQ(b[bottom + 3], 240);
    }
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + top, b.begin() + top + 3)),
              (std::vector<uint8_t>{0, 200, 0}));
    for (int32_t p = c.width * 3; p < c.rowBytes; ++p) EXPECT_EQ(b[bottom + p], 0);
  }
}

TEST_F(ScreenPictures, SavedPicturesLoadBack) {
  // A width of 5 needs 15 bytes a row and is stored in 16, so loading has to cope with padding.
  Image image = MakeSolidImage(5, 3, Argb(255, 10, 20, 30));
  ASSERT_TRUE(SaveImageAsBmp(image, "pic.bmp"));
  Image back = LoadImageFile(OpenFileRead("pic.bmp"));
  ASSERT_TRUE(back);
  EXPECT_EQ(ImageWidthOf(back), 5);
  EXPECT_EQ(ImageHeightOf(back), 3);
  EXPECT_FALSE(SaveImageAsBmp(nullptr, "none.bmp"));
  EXPECT_FALSE(SaveImageAsBmp(image, "no/such/folder/x.bmp"));
  EXPECT_EQ(PathKindOf("none.bmp"), 0);
}

TEST_F(ScreenPictures, F12TakesTheFirstFreeNumberAndMakesTheFolder) {
  InjectKeyDown(VkF12);
  InjectKeyUp(VkF12);
  HandleScreenshotKeys();
  ASSERT_EQ(PathKindOf("Snapshot/0.bmp"), 1);
  EXPECT_EQ(ReadTestFile("Snapshot/0.bmp").size(), 54u + 3072u * 768u);
  // A file is planted at 2 to leave a gap: the next two pictures take 1 and then 3, and step over
  // it.
  WriteTestFile("Snapshot/2.bmp", "x");
  for (int32_t i = 0; i < 2; ++i) {
    InjectKeyDown(VkF12);
    InjectKeyUp(VkF12);
    HandleScreenshotKeys();
  }
  EXPECT_EQ(PathKindOf("Snapshot/1.bmp"), 1);
  EXPECT_EQ(PathKindOf("Snapshot/3.bmp"), 1);
  // Freeing 0 shows that the search starts from the bottom again instead of counting on from the
  // last picture.
  std::filesystem::remove("Snapshot/0.bmp");
  InjectKeyDown(VkF12);
  InjectKeyUp(VkF12);
  InjectKeyDown(VkF12);
  HandleScreenshotKeys();  // two presses, one picture
  EXPECT_EQ(PathKindOf("Snapshot/0.bmp"), 1);
  // Numbers 0 to 3 are taken by now, so a second picture would have gone to 4.
  EXPECT_EQ(PathKindOf("Snapshot/4.bmp"), 0);
}

TEST_F(ScreenPictures, AFolderThatCannotTakePicturesIsNamedOnce) {
  // A plain file of that name keeps the folder from being made.
  WriteTestFile("Snapshot", "a file where the folder goes");
  const Image backdrop = MakeSolidImage(6, 4, Argb(255, 1, 2, 3));
  // F11 needs a backdrop here, or it would do nothing and its failure would go untested.
  SetMenuBackdropSource([&] { return backdrop; });
  const std::string out = OutputOf([] {
    for (const int32_t key : {VkF12, VkF11, VkF12}) {
      InjectKeyDown(key);
      InjectKeyUp(key);
      HandleScreenshotKeys();
    }
  });
  SetMenuBackdropSource(nullptr);
  EXPECT_NE(out.find("Cannot write the screen picture"), std::string::npos) << out;
  EXPECT_NE(out.find("the folder Snapshot cannot be made"), std::string::npos) << out;
  // The search starts one character after the first message, so it finds a second one from any of
  // the three presses.
  EXPECT_EQ(out.find("Cannot write", out.find("Cannot write") + 1), std::string::npos) << out;
}

TEST_F(ScreenPictures, F11SavesTheBackdropAndDoesNothingWithoutOne) {
  InjectKeyDown(VkF11);
  HandleScreenshotKeys();
  EXPECT_EQ(PathKindOf("Snapshot/scr.bmp"), 0);
  Image backdrop = MakeSolidImage(6, 4, Argb(255, 1, 2, 3));
  // The picture is captured by reference, so the new one assigned below is what the next F11
  // saves: the stored width goes from 6 to 8.
  SetMenuBackdropSource([&] { return backdrop; });
  InjectKeyUp(VkF11);
  InjectKeyDown(VkF11);
  HandleScreenshotKeys();
  EXPECT_EQ(I32At(ReadTestFile("Snapshot/scr.bmp"), 18), 6);
  backdrop = MakeSolidImage(8, 2, Argb(255, 1, 2, 3));
  InjectKeyUp(VkF11);
  InjectKeyDown(VkF11);
  HandleScreenshotKeys();
  EXPECT_EQ(I32At(ReadTestFile("Snapshot/scr.bmp"), 18), 8);

  // Links left at the picture or its temporary are replaced, never written through.
  WriteTestFile("victim", "victim");
  std::filesystem::remove("Snapshot/scr.bmp");
  // A link's target is resolved from the link's own folder, so "../victim" is the file beside
  // Snapshot.
  std::filesystem::create_symlink("../victim", "Snapshot/scr.bmp");
  std::filesystem::create_symlink("../victim", "Snapshot/scr.bmp.tmp");
  InjectKeyUp(VkF11);
  InjectKeyDown(VkF11);
  HandleScreenshotKeys();
  EXPECT_EQ(ReadTestFile("victim"), (std::vector<uint8_t>{'v', 'i', 'c', 't', 'i', 'm'}));
  // symlink_status looks at the link itself. A plain is_regular_file on the path would follow a
  // link to the victim and pass.
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::filesystem::symlink_status("Snapshot/scr.bmp")));
  EXPECT_EQ(I32At(ReadTestFile("Snapshot/scr.bmp"), 18), 8);
}

TEST_F(ScreenPictures, GrabbedScreenKeepsItsColours) {
  SetClearColor(0, 0, 0);
  ClearScreen();
  SetBlendMode(TBlendMode::Solid);
  SetDrawColor(200, 100, 50);
  FillRectAt(0, 767, 1, 1);  // bottom-left pixel: the first pixel of the file
  GrabScreenToBmp("grab.bmp");
  const std::vector<uint8_t> b = ReadTestFile("grab.bmp");
  ASSERT_EQ(b.size(), 54u + 3072u * 768u);
  // Blue comes first in the file, then green and red. The tolerance allows for rounding on the way
  // through the display, and the 0 after them is the blue of the black pixel next to it.
  EXPECT_NEAR(b[54], 50, 2);
  EXPECT_NEAR(b[55], 100, 2);
  EXPECT_NEAR(b[56], 200, 2);
  EXPECT_EQ(b[57], 0);
}

}  // namespace
