// What a player hears: every sound the battlefield starts, cues, pauses and stops, as the audio
// layer records it, for the events that have sound rules of their own. The game's sounds are
// stand-ins of silence under their catalogue names.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/resource_catalogue.h"
#include "effects/aircraft.h"
#include "effects/aircraft_fixture.h"
#include "units/bonuses.h"

namespace {

using unittest::AircraftTest;
using unittest::TQuietLevel;

// Gives the aircraft fixture a full set of silent sounds, so the game code makes its real play,
// cue, pause and stop calls and the audio layer's record of them can be compared line by line.
class SoundRulesTest : public AircraftTest {
 protected:
  void SetUp() override {
    AircraftTest::SetUp();
    // A skip leaves SetUp at once, but TearDown still runs, so it has to cope with Resources as
    // the base fixture left it.
    if (!StartMusicLibrary()) GTEST_SKIP() << "no audio device";
    WriteSilentWav("short.wav", 2205);
    WriteSilentWav("long.wav", 22050 * 5);
    Resources = std::make_unique<TResourceManager>();
    for (const auto& row : catalogue::ResourceCatalogue)
      if (row.kind == catalogue::TResourceKind::Sound)
        Resources->AddSound(row.loopFlag != 0 ? "long.wav" : "short.wav", row.name, row.loopFlag,
                            "Sounds");
    // The rows above are registered under the group "Sounds", so the group can only be loaded once
    // they have all been added. The assert after it ends the test early if loading gave nothing.
    Resources->LoadGroup("Sounds", 0);
    ASSERT_TRUE(Resources->GetSound("Shoot1"));
    StopAllSounds();
  }
  void TearDown() override {
    // The level is cleared and the sounds are stopped while Resources still holds them. The audio
    // library goes only after the resources are released.
    level_.ClearLevel();
    StopAllSounds();
    Resources.reset();
    MusicLibraryFree();
    AircraftTest::TearDown();
  }

  // A level of the open map with the given enemies, started as the campaign starts it.
  void StartLevelOnOpenMap() {
    mapfile::TMapFileData m = MapOfRows({});
    m.enemies = {1, 0, 0};
    std::filesystem::create_directories("Maps");
    const std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
    // StartLevel finds its map through ChapterNumber and LevelNumber, so the file is written under
    // that same path. The stream is a temporary: it is closed, and its bytes are on disk, at the
    // end of this statement, before the level starts.
    std::ofstream(MapFilePath(ChapterNumber, LevelNumber), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    GameOver = 0;
    level_.StartLevel();
  }

  // Frames of the world's air and bonus passes until nothing is left in the air (at most n).
  static void FlyUntilClear(int32_t n) {
    // Only aircraft, bombs and crates keep the loop going. Effects or bonuses may still be left
    // when it returns, and n keeps a stuck object from hanging the test.
    for (int32_t i = 0; i < n && (AircraftList.Length() + BombAndCrateList.Length()) > 0; ++i) {
      Frame();
      UpdateBonuses();
      UpdateEffects();
    }
  }
  static void UpdateEffects() {
    for (const auto& effect : EffectList) {
      effect->Update();
      if (effect->dead != 0) EffectList.Remove(effect.get());
    }
  }

  TScratchFolder scratch_;
  TQuietLevel level_;
};

// One event and the sound lines it must leave, in order.
struct TSoundCase {
  const char* event;
  std::function<void()> act;
  // Each line is a verb, a space and the sound's name. An empty list means that no event of the
  // chosen kind may occur.
  std::vector<std::string> heard;
  // Only the events of this kind, or of this sound, when given. A loop's channel is resumed or
  // paused every frame: for a single sound, repeats in a row count once.
  std::optional<TSoundEvent::TKind> kind = TSoundEvent::TKind::Play;
  // When empty, all names pass and repeats are kept, which is how "play d-fence" can be expected
  // twice.
  std::string only;
};

TEST_F(SoundRulesTest, WhatEachEventSoundsLike) {
  auto standOnBonus = [](std::shared_ptr<TPlayerTank>& slot) {
    auto tank = AddPlayerTank(slot, 5, 5);
    tank->shielded = 0;
    return tank;
  };
  const TSoundCase cases[] = {
      {"player 1 fires a bullet",
       [&] {
         auto tank = AddPlayer1(5, 5);
         Advance(2000);
         tank->Fire();
       },
       {"play shoot1"}},
      {"an enemy fires silently",
       [&] {
         auto tank = AddTank(5, 5);
         Advance(2000);
         tank->Fire();
         // Silence alone would also fit a shot that never happened, so the bullet is counted.
         EXPECT_EQ(BulletList.Length(), 1);
       },
       {}},
      {"the rocket sound before the shot",
       [&] {
         auto tank = AddPlayer1(5, 5);
         tank->weaponMode = WeaponRockets;
         Advance(3 * tank->reloadMs + 100);
         tank->Fire();
         // One call fires two rockets, yet each of the two sounds is expected once.
         EXPECT_EQ(RocketList.Length(), 2);
       },
       {"play rocket_snd", "play shoot1"}},
      {"player 1 takes a bonus",
       [&] {
         standOnBonus(Player1Tank);
         SpawnBonus("star", 192, 192);
         BonusList.First()->CheckPickup();
       },
       {"play bonus_pick"}},
      {"player 2 takes a bonus without the pick-up sound",
       [&] {
         // Player 1 stands well away from the bonus, so only player 2 can take it.
         AddPlayer1(15, 12);
         standOnBonus(Player2Tank);
         SpawnBonus("star", 192, 192);
         BonusList.First()->CheckPickup();
         EXPECT_EQ(Player2Tank->levelScore, 5) << "taken";
       },
       {}},
      {"the base fortified by a bonus and given back",
       [&] {
         standOnBonus(Player1Tank);
         SpawnBonus("defend", 192, 192);
         BonusList.First()->CheckPickup();
         // Goes 25 ms beyond the fortification's time, so the next bonus update gives the base
         // back and the second d-fence sounds. No bonus_pick is expected for this bonus.
         Advance(FortificationMs + 25);
         UpdateBonuses();
         EXPECT_EQ(BaseFortified, 0);
       },
       {"play d-fence", "play d-fence"}},
      {"a tank destroyed",
       [&] {
         auto tank = AddTank(5, 5);
         EXPECT_EQ(tank->TakeDamage(100), 1);
       },
       {"play explode2"}},
      {"a crate lands",
       [&] {
         SpawnParaCrate(96, 144, 3, 1000, FireRamp);
         FlyUntilClear(100);
       },
       {"play bonus_drop"}},
      {"a time stop taken twice sounds in and out once",
       [&] {
         standOnBonus(Player1Tank);
         SpawnBonus("timestop", 192, 192);
         BonusList.First()->CheckPickup();
         // No timer update runs between the two pick-ups, and the second one must add no
         // timestop_in of its own.
         Advance(3000);
         SpawnBonus("timestop", 192, 192);
         BonusList.First()->CheckPickup();
         // At most 600 steps of 25 ms, which is 15 seconds. If the stop outlasts that, the check
         // below fails instead of the loop running on.
         for (int32_t i = 0; i < 600 && TimeStopActive != 0; ++i) {
           Advance(25);
           UpdateTimeStopTimer();
         }
         EXPECT_EQ(TimeStopActive, 0);
       },
       {"play timestop_in", "play timestop_out"}},
      {"the bonus bomber and its bombs by serial",
       [&] {
         SpawnBonusBomber(0, 5, 0);
         // Of bombs 1 to 5, numbers 1 and 5 each begin a group of four, which gives two falls and
         // two bursts.
         FlyUntilClear(2000);
       },
       // Bombs 1 to 5 are in the air together: the first of every four falls and bursts aloud.
       {"play bomber_snd", "play bomb_fall", "play bomb_fall", "play explode2", "play explode2"}},
      {"the helicopter's rotor stops when it leaves",
       [&] {
         SpawnHelicopter(48 * 5, 48 * 5, 3);
         FlyUntilClear(4000);
       },
       {"cue heli_snd", "play heli_snd", "stop heli_snd"},
       std::nullopt,
       "heli_snd"},
      {"the engine loop follows the tank and stops at the level's end",
       [&] {
         StartLevelOnOpenMap();
         // A failed assert returns from this lambda only; the sounds heard so far are still
         // compared below.
         ASSERT_TRUE(Player1Tank);
         // A frame with no key held, which accounts for the pause between the cue and the first
         // play.
         UnitFrame();
         InjectKeyDown(Player1Tank->keyLeft);
         for (int32_t i = 0; i < 20; ++i) UnitFrame();
         InjectKeyUp(Player1Tank->keyLeft);
         for (int32_t i = 0; i < 20; ++i) UnitFrame();
         level_.WonEnd();
       },
       {"cue engine", "pause engine", "play engine", "pause engine", "stop engine"},
       std::nullopt,
       "engine"},
  };
  for (const TSoundCase& c : cases) {
    SCOPED_TRACE(c.event);
    level_.ClearLevel();
    ClearAircraftLists();
    BonusList.Clear();
    Player1Tank.reset();
    Player2Tank.reset();
    UnitList.Clear();
    StopAllSounds();
    // Comes last, so that stops caused by the clean-up above are not counted as part of the case.
    ClearRecordedSounds();
    c.act();
    std::vector<std::string> heard;
    for (const std::string& line : RecordedSoundLines(c.kind)) {
      // The name starts after the first space: "stop heli_snd" has it at index 4, so the text from
      // 5 on is compared.
      if (!c.only.empty() && line.substr(line.find(' ') + 1) != c.only) continue;
      // With a single sound, twenty "play engine" lines shrink to one, while a "pause engine"
      // after them is kept because it differs from the last line.
      if (c.only.empty() || heard.empty() || heard.back() != line) heard.push_back(line);
    }
    EXPECT_EQ(heard, c.heard);
  }
}

}  // namespace
