// The loader's use of the core: tile-set groups, ramps, brightness and the soldiers box.
#include "core/core.h"
#include "map_fixture.h"

namespace {

using maptest::MapTest;
using maptest::PlainMap;

// Counts its loads, so a test can tell a group that stayed loaded from one that was loaded again.
class TCountingEntry : public TResourceEntry {
 public:
  void Load() override {
    resource = Image();
    ++loads;
  }
  int32_t loads = 0;
};

class MapCoreTest : public MapTest {
 protected:
  // Settings is saved before a test can change it. Resources is then replaced by a manager holding
  // one counting entry per tile set.
  void SetUp() override {
    MapTest::SetUp();
    savedSettings = Settings;
    CreateColourPresets();
    Resources = std::make_unique<TResourceManager>();
    for (int32_t set = 1; set <= 4; ++set) {
      sand[set] = std::make_shared<TCountingEntry>();
      // All four entries share the name "Sand1" and differ only by group, so the load counts show
      // which set's group the loader picked.
      Resources->Add("x", "Sand1", sand[set], "TileSet" + std::to_string(set));
    }
  }
  void TearDown() override {
    Resources.reset();
    // Settings is global: a brightness slider left at 0.3 would scale the ambient colours that
    // later tests compare.
    Settings = savedSettings;
    MapTest::TearDown();
  }
  mapfile::TMapFileData MapOnSet(int32_t set) {
    mapfile::TMapFileData m = PlainMap();
    m.tileSet = static_cast<uint8_t>(set);
    return m;
  }
  TSettings savedSettings;
  // Indexed by tile set, 1 to 4; element 0 stays null.
  std::shared_ptr<TCountingEntry> sand[5];
};

TEST_F(MapCoreTest, TheTileSetGroupChangesOnlyWithTheSet) {
  Load(MapOnSet(2));
  EXPECT_TRUE(sand[2]->Loaded());
  EXPECT_EQ(sand[2]->loads, 1);
  ColourRampPtr brick = BrickDebrisRamp;
  EXPECT_EQ(std::vector<int32_t>({brick->startRed, brick->startGreen, brick->startBlue,
                                  brick->endRed, brick->useAlpha}),
            std::vector<int32_t>({200, 160, 100, 200, 1}));
  EXPECT_FLOAT_EQ(brick->startAlpha, 1.0f);
  EXPECT_EQ(std::vector<int32_t>(
                {DustRamp->startRed, DustRamp->startGreen, DustRamp->endBlue, DustRamp->useAlpha}),
            std::vector<int32_t>({192, 166, 150, 1}));
  EXPECT_FLOAT_EQ(DustRamp->startAlpha, 0.35f);
  EXPECT_FLOAT_EQ(DustRamp->endAlpha, 0.0f);

  // A marker value: had the second load of set 2 rebuilt the ramp, startRed would be back at 200.
  BrickDebrisRamp->startRed = 1;
  Load(MapOnSet(2));
  EXPECT_EQ(sand[2]->loads, 1);
  EXPECT_EQ(BrickDebrisRamp, brick);
  EXPECT_EQ(BrickDebrisRamp->startRed, 1);

  Load(MapOnSet(4));
  EXPECT_FALSE(sand[2]->Loaded());
  EXPECT_TRUE(sand[4]->Loaded());
  EXPECT_NE(BrickDebrisRamp, brick);
  EXPECT_EQ(BrickDebrisRamp->startGreen, 180);
  EXPECT_EQ(CurrentTileSet, 4);
}

TEST_F(MapCoreTest, BrightnessScalesTheAmbientColours) {
  // At half brightness, set 3's 210, 120 and 160 become 105, 60 and 80.
  Settings.brightnessSlider = 0.5f;
  Load(MapOnSet(3));
  EXPECT_EQ(std::vector<int32_t>(
                {DayColourR, DayColourG, DayColourB, NightColourR, NightColourG, NightColourB}),
            std::vector<int32_t>({105, 105, 105, 60, 60, 80}));
  Settings.brightnessSlider = 0.3f;
  Load(MapOnSet(3));  // same set: colours are still set again
  EXPECT_EQ(DuskColourR, 66);
}

TEST_F(MapCoreTest, FewerThanTwentySoldierCellsSwitchSoldiersOff) {
  // 20 soldier cells: open ground, ice, swamp, nets and unknown codes; the rest hedgehogs.
  auto mapWith = [](int32_t soldierCells) {
    mapfile::TMapFileData m = PlainMap();
    m.tileCodes.fill(mapfile::CodeHedgehog);
    const uint8_t codes[] = {0, 5, 6, 7, 200};
    // A step of 7 puts each code in a cell of its own. With 304 cells the last usable i is 43 (43
    // * 7 = 301), so at most 44 soldier cells can be asked for.
    for (int32_t i = 0; i < soldierCells; ++i)
      m.tileCodes[static_cast<size_t>(i * 7)] = codes[i % 5];
    return m;
  };
  SoldiersChoice = 1;
  Load(mapWith(19));
  EXPECT_EQ(Settings.soldiersBox, 0);
  Load(mapWith(20));
  EXPECT_EQ(Settings.soldiersBox, 1);
  SoldiersChoice = 0;
  // Cleared first, because the load before left it at 1; 40 cells are plenty, so only
  // SoldiersChoice can keep it off.
  Settings.soldiersBox = 0;
  Load(mapWith(40));
  EXPECT_EQ(Settings.soldiersBox, 0);
}

}  // namespace
