// Every picture, animation strip and sound the game knows by name, in
// registration order; also the pictures start-up loads outside the catalogue.
// Pure data so that the art and sound tools can include it as well.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace catalogue {

// Tells which of the numeric fields of a row carry meaning: cells and frames for Strip, the loop
// flag for Sound, neither for Image. A new kind also needs a term in the one-argument CountRows
// below, or its rows drop out of the group totals.
enum class TResourceKind : uint8_t { Image, Strip, Sound };

// One resource as plain constants. The text fields are views that own nothing, so they must refer
// to string literals or other storage that outlives the table. Rows are built through the three
// helpers below, which fill in the fields their kind does not use; writing a row by hand means
// keeping to those same fillers.
struct TCatalogueRow {
  TResourceKind kind;
  // Not unique: one file may be listed under several names. "Media/TileSet1/web.png" is "Web" in
  // group "TileSet1" and "helpWeb01" in group "Menu", so the help pictures do not depend on which
  // tile set's rows are in use.
  std::string_view path;
  // The name code asks for, which need not follow the file name: "Media/GFX/life.png" is "live"
  // and "Media/GFX/tabl.png" is "Logo". Renaming a file therefore changes only path, while
  // changing a name also affects the code that looks it up. Names repeat between tile sets, as
  // "Brick" does in all four, so a name alone does not identify a row.
  std::string_view name;
  // The unit of loading, independent of the folder: "Media/GFX/Radar.png" belongs to "Menu" while
  // "Media/GFX/Cupol.png" beside it belongs to "Game". The spelling is compared exactly, capitals
  // included, so a misspelt group makes a group of its own and breaks one of the counts checked at
  // the end.
  std::string_view group;
  // Width of one frame of a strip, in pixels; 0 for images and sounds, which have no cells.
  int32_t cellWidth;
  // Kept apart from the width because cells need not be square: "Heli" has frames of 106 by 90.
  int32_t cellHeight;
  // The number of frames in a strip, 1 for a plain image and 0 for a sound. It must agree with the
  // art, since code picks frames by number: an "Ice" strip has 16, one for each combination of
  // four edges.
  int32_t frameCount;
  // 1 for a sound that repeats until it is stopped, as "engine", "alarm" and "heli_snd" do; 0 for
  // the other sounds, and for images and strips, where it has no meaning.
  int32_t loopFlag;
  // Flags the image loader gets: 2 (filtered) for images, -1 (default) for strips.
  int32_t imageFlags;
};

// Builds the row of a single picture. Like the other two helpers it is constexpr, which lets the
// whole table be a compile-time constant and lets the static_asserts below count it.
constexpr TCatalogueRow Image(std::string_view path, std::string_view name,
                              std::string_view group) {
  // The values follow the field order of TCatalogueRow. Inserting or moving a field there means
  // changing all three helpers: neighbouring fields share a type, so a shifted value could still
  // compile and land in the wrong place.
  return {TResourceKind::Image, path, name, group, 0, 0, 1, 0, 2};
}

// The group comes last here, after the cell size and frame count, not straight after the name as
// in Image. The three numbers share a type, so the compiler cannot notice a swapped width, height
// or count.
constexpr TCatalogueRow Strip(std::string_view path, std::string_view name, int32_t cellWidth,
                              int32_t cellHeight, int32_t frameCount, std::string_view group) {
  // The frame count comes from the caller and the loop flag is fixed at 0: whether an animation
  // repeats is not recorded in the catalogue.
  return {TResourceKind::Strip, path, name, group, cellWidth, cellHeight, frameCount, 0, -1};
}

// Takes the loop flag before the group. The flag is an int32_t and is stored as given, so rows
// should keep to 0 and 1.
constexpr TCatalogueRow Sound(std::string_view path, std::string_view name, int32_t loopFlag,
                              std::string_view group) {
  // The frame count is 0 rather than the 1 of an image, and the image flags are 0 because no image
  // loader sees this row. Code that divides by or loops over frames must look at kind first.
  return {TResourceKind::Sound, path, name, group, 0, 0, 0, loopFlag, 0};
}

// The four tile sets first, then the sounds, then the other images and strips.
inline constexpr std::array<TCatalogueRow, 272> ResourceCatalogue{{
    Image("Media/TileSet1/struct01.jpg", "struct01", "TileSet1"),
    Image("Media/TileSet1/struct02.jpg", "struct02", "TileSet1"),
    Image("Media/TileSet1/brick.png", "Brick", "TileSet1"),
    Image("Media/TileSet1/brick2.png", "Brick2", "TileSet1"),
    Image("Media/TileSet1/brick3.png", "Brick3", "TileSet1"),
    Image("Media/TileSet1/block.png", "Block", "TileSet1"),
    Image("Media/TileSet1/web.png", "Web", "TileSet1"),
    Image("Media/TileSet1/egik.png", "egik", "TileSet1"),
    Strip("Media/TileSet1/water.png", "Water", 48, 48, 64, "TileSet1"),
    Strip("Media/TileSet1/boloto.png", "Boloto", 48, 48, 16, "TileSet1"),
    Image("Media/TileSet1/back.jpg", "Sand1", "TileSet1"),
    Image("Media/TileSet1/env01.png", "env01", "TileSet1"),
    Image("Media/TileSet1/env02.png", "env02", "TileSet1"),
    Image("Media/TileSet1/env03.png", "env03", "TileSet1"),
    Image("Media/TileSet1/env04.png", "env04", "TileSet1"),
    Image("Media/TileSet1/env05.png", "env05", "TileSet1"),
    Image("Media/TileSet1/tank2.png", "Tank2", "TileSet1"),
    Image("Media/TileSet1/tank2_.png", "Tank2_", "TileSet1"),
    Image("Media/TileSet1/tank2_2.png", "Tank2_2", "TileSet1"),
    Image("Media/TileSet1/tank3.png", "Tank3", "TileSet1"),
    Image("Media/TileSet1/tank3_.png", "Tank3_", "TileSet1"),
    Image("Media/TileSet1/tank4.png", "Tank4", "TileSet1"),
    Image("Media/TileSet1/tank4_.png", "Tank4_", "TileSet1"),
    Image("Media/TileSet1/tank4_2.png", "Tank4_2", "TileSet1"),
    Image("Media/TileSet1/tank4_3.png", "Tank4_3", "TileSet1"),
    Image("Media/TileSet2/struct01.jpg", "struct01", "TileSet2"),
    Image("Media/TileSet2/struct02.jpg", "struct02", "TileSet2"),
    Image("Media/TileSet2/brick.png", "Brick", "TileSet2"),
    Image("Media/TileSet2/brick_.png", "Brick_", "TileSet2"),
    Image("Media/TileSet2/brick2.png", "Brick2", "TileSet2"),
    Image("Media/TileSet2/brick2_.png", "Brick2_", "TileSet2"),
    Image("Media/TileSet2/brick3.png", "Brick3", "TileSet2"),
    Image("Media/TileSet2/block.png", "Block", "TileSet2"),
    Image("Media/TileSet2/web.png", "Web", "TileSet2"),
    Strip("Media/TileSet2/water.jpg", "Water", 48, 48, 64, "TileSet2"),
    Strip("Media/TileSet2/boloto.jpg", "Boloto", 48, 48, 16, "TileSet2"),
    Image("Media/TileSet2/back.jpg", "Sand1", "TileSet2"),
    Image("Media/TileSet2/env01.png", "env01", "TileSet2"),
    Image("Media/TileSet2/env02.png", "env02", "TileSet2"),
    Image("Media/TileSet2/env03.png", "env03", "TileSet2"),
    Image("Media/TileSet2/env04.png", "env04", "TileSet2"),
    Image("Media/TileSet2/env05.png", "env05", "TileSet2"),
    Image("Media/TileSet2/tank2.png", "Tank2", "TileSet2"),
    Image("Media/TileSet2/tank2_.png", "Tank2_", "TileSet2"),
    Image("Media/TileSet2/tank2_2.png", "Tank2_2", "TileSet2"),
    Image("Media/TileSet2/tank3.png", "Tank3", "TileSet2"),
    Image("Media/TileSet2/tank3_.png", "Tank3_", "TileSet2"),
    Image("Media/TileSet2/tank4.png", "Tank4", "TileSet2"),
    Image("Media/TileSet2/tank4_.png", "Tank4_", "TileSet2"),
    Image("Media/TileSet2/tank4_2.png", "Tank4_2", "TileSet2"),
    Image("Media/TileSet2/tank4_3.png", "Tank4_3", "TileSet2"),
    Image("Media/TileSet2/egik.png", "egik", "TileSet2"),
    Image("Media/TileSet3/struct01.jpg", "struct01", "TileSet3"),
    Image("Media/TileSet3/struct02.jpg", "struct02", "TileSet3"),
    Image("Media/TileSet3/brick.png", "Brick", "TileSet3"),
    Image("Media/TileSet3/brick2.png", "Brick2", "TileSet3"),
    Image("Media/TileSet3/brick2_.png", "Brick2_", "TileSet3"),
    Image("Media/TileSet3/brick3.png", "Brick3", "TileSet3"),
    Image("Media/TileSet3/block.png", "Block", "TileSet3"),
    Image("Media/TileSet3/web.png", "Web", "TileSet3"),
    Strip("Media/TileSet3/water.jpg", "Water", 48, 48, 64, "TileSet3"),
    Strip("Media/TileSet3/boloto.jpg", "Boloto", 48, 48, 16, "TileSet3"),
    Image("Media/TileSet3/back.jpg", "Sand1", "TileSet3"),
    Image("Media/TileSet3/env01.png", "env01", "TileSet3"),
    Image("Media/TileSet3/env02.png", "env02", "TileSet3"),
    Image("Media/TileSet3/env03.png", "env03", "TileSet3"),
    Image("Media/TileSet3/env04.png", "env04", "TileSet3"),
    Image("Media/TileSet3/env05.png", "env05", "TileSet3"),
    Image("Media/TileSet3/tank2.png", "Tank2", "TileSet3"),
    Image("Media/TileSet3/tank2_.png", "Tank2_", "TileSet3"),
    Image("Media/TileSet3/tank2_2.png", "Tank2_2", "TileSet3"),
    Image("Media/TileSet3/tank3.png", "Tank3", "TileSet3"),
    Image("Media/TileSet3/tank3_.png", "Tank3_", "TileSet3"),
    Image("Media/TileSet3/tank4.png", "Tank4", "TileSet3"),
    Image("Media/TileSet3/tank4_.png", "Tank4_", "TileSet3"),
    Image("Media/TileSet3/tank4_2.png", "Tank4_2", "TileSet3"),
    Image("Media/TileSet3/tank4_3.png", "Tank4_3", "TileSet3"),
    Image("Media/TileSet3/egik.png", "egik", "TileSet3"),
    Image("Media/TileSet4/struct01.jpg", "struct01", "TileSet4"),
    Image("Media/TileSet4/struct02.jpg", "struct02", "TileSet4"),
    Image("Media/TileSet4/brick.png", "Brick", "TileSet4"),
    Image("Media/TileSet4/brick_.png", "Brick_", "TileSet4"),
    Image("Media/TileSet4/brick2.png", "Brick2", "TileSet4"),
    Image("Media/TileSet4/brick2_.png", "Brick2_", "TileSet4"),
    Image("Media/TileSet4/brick3.png", "Brick3", "TileSet4"),
    Image("Media/TileSet4/block.png", "Block", "TileSet4"),
    Image("Media/TileSet4/web.png", "Web", "TileSet4"),
    Strip("Media/TileSet4/water.jpg", "Water", 48, 48, 64, "TileSet4"),
    Strip("Media/TileSet4/boloto.jpg", "Boloto", 48, 48, 16, "TileSet4"),
    Image("Media/TileSet4/back.jpg", "Sand1", "TileSet4"),
    Image("Media/TileSet4/env01.png", "env01", "TileSet4"),
    Image("Media/TileSet4/env02.png", "env02", "TileSet4"),
    Image("Media/TileSet4/env03.png", "env03", "TileSet4"),
    Image("Media/TileSet4/env04.png", "env04", "TileSet4"),
    Image("Media/TileSet4/env05.png", "env05", "TileSet4"),
    Image("Media/TileSet4/tank2.png", "Tank2", "TileSet4"),
    Image("Media/TileSet4/tank2_.png", "Tank2_", "TileSet4"),
    Image("Media/TileSet4/tank2_2.png", "Tank2_2", "TileSet4"),
    Image("Media/TileSet4/tank3.png", "Tank3", "TileSet4"),
    Image("Media/TileSet4/tank3_.png", "Tank3_", "TileSet4"),
    Image("Media/TileSet4/tank4.png", "Tank4", "TileSet4"),
    Image("Media/TileSet4/tank4_.png", "Tank4_", "TileSet4"),
    Image("Media/TileSet4/tank4_2.png", "Tank4_2", "TileSet4"),
    Image("Media/TileSet4/tank4_3.png", "Tank4_3", "TileSet4"),
    Image("Media/TileSet4/egik.png", "egik", "TileSet4"),
    Sound("Media/Sound/object_explode.ogg", "Explode1", 0, "Game"),
    Sound("Media/Sound/tank_explode.ogg", "Explode2", 0, "Game"),
    Sound("Media/Sound/tank_fire_bullet.ogg", "Shoot1", 0, "Game"),
    Sound("Media/Sound/scream01.ogg", "scream1", 0, "Game"),
    Sound("Media/Sound/scream02.ogg", "scream2", 0, "Game"),
    Sound("Media/Sound/scream03.ogg", "scream3", 0, "Game"),
    Sound("Media/Sound/bomb_fall.ogg", "bomb_fall", 0, "Game"),
    Sound("Media/Sound/fighter.ogg", "fighter_snd", 0, "Game"),
    Sound("Media/Sound/rocket.ogg", "rocket_snd", 0, "Game"),
    Sound("Media/Sound/missle.ogg", "missle_snd", 0, "Game"),
    Sound("Media/Sound/bomber.ogg", "bomber_snd", 0, "Game"),
    Sound("Media/Sound/chvak.ogg", "chvak", 0, "Game"),
    Sound("Media/Sound/tankengine.ogg", "engine", 1, "Game"),
    Sound("Media/Sound/alarm2.ogg", "alarm", 1, "Game"),
    Sound("Media/Sound/heli.ogg", "heli_snd", 1, "Game"),
    Sound("Media/Sound/d-fence.ogg", "d-fence", 0, "Game"),
    Sound("Media/Sound/EMP_turret.ogg", "EMP_turret", 0, "Game"),
    Sound("Media/Sound/bonus_pick.ogg", "bonus_pick", 0, "Game"),
    Sound("Media/Sound/bonus_drop.ogg", "bonus_drop", 0, "Game"),
    Sound("Media/Sound/timestop_in.ogg", "timestop_in", 0, "Game"),
    Sound("Media/Sound/timestop_out.ogg", "timestop_out", 0, "Game"),
    Sound("Media/Sound/button.ogg", "button_snd", 0, "Menu"),
    Strip("Media/GFX/Cupol.png", "Cupol", 48, 48, 11, "Game"),
    Strip("Media/GFX/Explosion.png", "Explosion", 64, 64, 26, "Game"),
    Strip("Media/GFX/Explosion2.png", "Explosion2", 56, 56, 11, "Game"),
    Strip("Media/GFX/Explosion3.png", "Explosion3", 64, 64, 11, "Game"),
    Strip("Media/GFX/Paralize.png", "Paralize", 48, 48, 5, "Game"),
    Strip("Media/GFX/Particle32.png", "Particle32", 32, 32, 11, "Game"),
    Strip("Media/GFX/Oskolok.png", "Oskolok", 16, 16, 11, "Game"),
    Strip("Media/GFX/Bomb.png", "Bomb", 40, 40, 11, "Game"),
    Strip("Media/GFX/mine_img.png", "mine", 20, 20, 7, "Game"),
    Strip("Media/GFX/Heli.png", "Heli", 106, 90, 10, "Game"),
    Strip("Media/GFX/bullet.png", "bullet", 24, 24, 5, "Game"),
    Strip("Media/GFX/iskra.png", "iskra", 16, 16, 19, "Game"),
    Strip("Media/GFX/Para.png", "Para", 86, 86, 15, "Game"),
    Image("Media/GFX/rect.png", "rect", "Game"),
    Image("Media/GFX/Voronka.png", "Voronka", "Game"),
    Image("Media/GFX/Voronka2.png", "Voronka2", "Game"),
    Image("Media/GFX/Turret_.png", "Turret_", "Game"),
    Image("Media/GFX/TurretBody_.png", "TurretBase_", "Game"),
    Image("Media/GFX/rocketTurret_.png", "rocketTurret_", "Game"),
    Image("Media/GFX/rocketTurretBody_.png", "rocketTurretBase_", "Game"),
    Image("Media/GFX/BonusBomber.png", "BonusBomber", "Game"),
    Image("Media/GFX/circ.bmp", "Circ", "Game"),
    Image("Media/GFX/circ2.png", "Circ2", "Game"),
    Image("Media/GFX/Track.png", "Track", "Game"),
    Image("Media/GFX/Track90.png", "Track90", "Game"),
    Image("Media/GFX/Shadow.png", "Shadow", "Game"),
    Image("Media/GFX/HeadLights.png", "HeadLights", "Game"),
    Image("Media/GFX/Fighter.png", "Fighter", "Game"),
    Image("Media/GFX/Bomber.png", "Bomber", "Game"),
    Image("Media/GFX/Rocket.png", "Rocket", "Game"),
    Image("Media/GFX/Rocket_Fire.png", "Rocket_Fire", "Game"),
    Image("Media/GFX/smokespr.png", "Smoke", "Game"),
    Image("Media/GFX/nukeexp.png", "nukeexp", "Game"),
    Image("Media/GFX/selection.png", "circle", "Game"),
    Image("Media/GFX/respawn.png", "respawn", "Game"),
    Strip("Media/GFX/Radar.png", "Radar", 48, 48, 20, "Menu"),
    Strip("Media/GFX/strike.png", "strike", 48, 48, 30, "Menu"),
    Strip("Media/GFX/nuke.png", "nuke", 48, 48, 30, "Menu"),
    Strip("Media/GFX/defend.png", "defend", 48, 48, 30, "Menu"),
    Strip("Media/GFX/star.png", "star", 48, 48, 30, "Menu"),
    Strip("Media/GFX/repair.png", "repair", 48, 48, 30, "Menu"),
    Strip("Media/GFX/timestop.png", "timestop", 48, 48, 30, "Menu"),
    Strip("Media/GFX/life.png", "live", 48, 48, 30, "Menu"),
    Strip("Media/GFX/immort.png", "immort", 48, 48, 30, "Menu"),
    Strip("Media/GFX/mine.png", "mines", 48, 48, 30, "Menu"),
    Strip("Media/GFX/Ahtung.png", "Ahtung", 100, 100, 20, "Menu"),
    Image("Media/GFX/ContinueGame.jpg", "ContinueGame", "Menu"),
    Image("Media/GFX/sendscores.jpg", "sendscores", "Menu"),
    Image("Media/GFX/zamok.png", "Zamok", "Menu"),
    Image("Media/GFX/panel.png", "Panel", "Menu"),
    Image("Media/GFX/menu.png", "MenuBack", "Menu"),
    Image("Media/GFX/tabl.png", "Logo", "Menu"),
    Image("Media/GFX/form.png", "PanelBut", "Menu"),
    Image("Media/GFX/scores.png", "Scores", "Menu"),
    Image("Media/GFX/name.png", "Name", "Menu"),
    Image("Media/GFX/Turret.png", "Turret", "Menu"),
    Image("Media/GFX/TurretBody.png", "TurretBase", "Menu"),
    Image("Media/GFX/rocketTurret.png", "rocketTurret", "Menu"),
    Image("Media/GFX/rocketTurretBody.png", "rocketTurretBase", "Menu"),
    Image("Media/GFX/Cursor.png", "Cursor", "Menu"),
    Image("Media/GFX/backimage.jpg", "BackImage", "Menu"),
    Image("Media/GFX/marker01.png", "Marker01", "Menu"),
    Image("Media/GFX/marker02.png", "Marker02", "Menu"),
    Image("Media/GFX/line.png", "Line", "Menu"),
    Image("Media/GFX/Mark.png", "Mark", "Menu"),
    Image("Media/GFX/playgame.png", "Play", "Menu"),
    Image("Media/GFX/exit.png", "Exit", "Menu"),
    Image("Media/GFX/help.png", "HelpB", "Menu"),
    Image("Media/GFX/moregames.png", "Moregames", "Menu"),
    Image("Media/GFX/statistics.png", "Statistics", "Menu"),
    Image("Media/GFX/credits.png", "Credits", "Menu"),
    Image("Media/GFX/options.png", "Options", "Menu"),
    Image("Media/GFX/default.png", "Default", "Menu"),
    Image("Media/GFX/button.png", "Button", "Menu"),
    Image("Media/GFX/mainmenu.png", "MainMenu", "Menu"),
    Image("Media/GFX/bactogame.png", "backtogame", "Menu"),
    Image("Media/GFX/yesno.png", "YesNo", "Menu"),
    Image("Media/GFX/yes.png", "Yes", "Menu"),
    Image("Media/GFX/no.png", "No", "Menu"),
    Image("Media/GFX/maybe.jpg", "MayBe", "Menu"),
    Image("Media/GFX/Now.jpg", "Now", "Menu"),
    Image("Media/GFX/Help_background.jpg", "Help_back", "Menu"),
    Image("Media/GFX/nextback.jpg", "Help_nextback", "Menu"),
    Image("Media/GFX/CreditsImg.png", "CreditsImg", "Menu"),
    Image("Media/GFX/CursorShade1.png", "shad1", "Menu"),
    Image("Media/GFX/CursorShade2.png", "shad2", "Menu"),
    Image("Media/GFX/startgame_text.jpg", "StartText", "Menu"),
    Image("Media/GFX/back.jpg", "BackB", "Menu"),
    Image("Media/GFX/next.jpg", "NextB", "Menu"),
    Image("Media/GFX/close.jpg", "CloseB", "Menu"),
    Image("Media/GFX/help01.jpg", "help01", "Menu"),
    Image("Media/GFX/help02.jpg", "help02", "Menu"),
    Image("Media/GFX/help03.jpg", "help03", "Menu"),
    Image("Media/GFX/help04.jpg", "help04", "Menu"),
    Image("Media/GFX/help05.jpg", "help05", "Menu"),
    Image("Media/GFX/help06.jpg", "help06", "Menu"),
    Image("Media/GFX/help07.jpg", "help07", "Menu"),
    Image("Media/GFX/p1buttons.png", "p1buttons", "Menu"),
    Image("Media/GFX/p2buttons.png", "p2buttons", "Menu"),
    Image("Media/TileSet1/web.png", "helpWeb01", "Menu"),
    Image("Media/TileSet3/web.png", "helpWeb03", "Menu"),
    Image("Media/TileSet1/egik.png", "helpEgik01", "Menu"),
    Image("Media/TileSet2/egik.png", "helpEgik02", "Menu"),
    Image("Media/TileSet1/block.png", "helpBlock01", "Menu"),
    Image("Media/TileSet2/block.png", "helpBlock02", "Menu"),
    Image("Media/TileSet3/block.png", "helpBlock03", "Menu"),
    Image("Media/TileSet4/block.png", "helpBlock04", "Menu"),
    Image("Media/TileSet1/brick.png", "helpBrick01", "Menu"),
    Image("Media/TileSet2/brick.png", "helpBrick02", "Menu"),
    Image("Media/TileSet3/brick.png", "helpBrick03", "Menu"),
    Image("Media/TileSet4/brick.png", "helpBrick04", "Menu"),
    Image("Media/TileSet1/tank3.png", "helpGnat01", "Menu"),
    Image("Media/TileSet2/tank3.png", "helpGnat02", "Menu"),
    Image("Media/TileSet3/tank3.png", "helpGnat03", "Menu"),
    Image("Media/TileSet1/tank2.png", "helpRat01", "Menu"),
    Image("Media/TileSet2/tank2.png", "helpRat02", "Menu"),
    Image("Media/TileSet3/tank2.png", "helpRat03", "Menu"),
    Image("Media/TileSet1/tank4.png", "helpFat01", "Menu"),
    Image("Media/TileSet2/tank4.png", "helpFat02", "Menu"),
    Image("Media/TileSet3/tank4.png", "helpBlast02", "Menu"),
    Image("Media/TileSet4/tank4.png", "helpBlast03", "Menu"),
    Image("Media/GFX/MedalChapter1.png", "MedalChapter1", "Menu"),
    Image("Media/GFX/MedalChapter2.png", "MedalChapter2", "Menu"),
    Image("Media/GFX/MedalChapter3.png", "MedalChapter3", "Menu"),
    Image("Media/GFX/MedalComplete.png", "MedalComplete", "Menu"),
    Strip("Media/GFX/man.png", "man", 18, 18, 9, "Tanks"),
    Image("Media/GFX/blood.png", "blood", "Tanks"),
    Image("Media/GFX/shoot.png", "shoot", "Tanks"),
    Image("Media/GFX/boss.png", "boss", "Tanks"),
    Image("Media/GFX/boss_.png", "boss_", "Tanks"),
    Image("Media/GFX/boss_2.png", "boss_2", "Tanks"),
    Image("Media/GFX/boss_3.png", "boss_3", "Tanks"),
    Image("Media/GFX/boss_4.png", "boss_4", "Tanks"),
    Image("Media/GFX/tank.png", "Tank1", "Tanks"),
    Image("Media/GFX/tank_.png", "Tank1_", "Tanks"),
    Image("Media/GFX/medium.png", "medium", "Tanks"),
    Image("Media/GFX/medium_.png", "medium_", "Tanks"),
    Image("Media/GFX/medium_2.png", "medium_2", "Tanks"),
    Image("Media/GFX/rockettank.png", "rockettank", "Tanks"),
    Image("Media/GFX/rockettank_.png", "rockettank_", "Tanks"),
    Image("Media/GFX/rockettank_2.png", "rockettank_2", "Tanks"),
    Image("Media/GFX/city.jpg", "city", "Tanks"),
    Image("Media/GFX/jungle.jpg", "jungle", "Tanks"),
    Image("Media/GFX/winter.jpg", "winter", "Tanks"),
    Image("Media/GFX/desert.jpg", "desert", "Tanks"),
}};

// Ice tiles draw a strip named "Ice" frame by edge mask, but the catalogue above names none;
// one per tile set is registered after it so that ice shows on every set.
inline constexpr std::array<TCatalogueRow, 4> IceStrips{{
    Strip("Media/TileSet1/ice.png", "Ice", 48, 48, 16, "TileSet1"),
    Strip("Media/TileSet2/ice.png", "Ice", 48, 48, 16, "TileSet2"),
    Strip("Media/TileSet3/ice.png", "Ice", 48, 48, 16, "TileSet3"),
    Strip("Media/TileSet4/ice.png", "Ice", 48, 48, 16, "TileSet4"),
}};

// A picture held in a global of its own instead of being found by name and group. The catalogue's
// group counts do not include these, and one may show the same file as a catalogue row:
// "Media/GFX/tabl.png" is both TitlePlateImage here and "Logo" in group "Menu".
struct TStartupPicture {
  // The variable's name as text, not its address, so that tools can include this header without
  // linking the game's globals. The compiler cannot check the text against the variable, so
  // renaming one of them means changing the other by hand.
  std::string_view global;
  // Letter case may differ from the catalogue's spelling of a similar path: "help_background.jpg"
  // here, "Help_background.jpg" there. The pack's directory key lower-cases both to the same name,
  // but a loose file on a case-sensitive file system is matched as written.
  std::string_view path;
  // Given row by row, as no helper fills it in: the first four pictures use 2 and the last three
  // -1. The same file can thus be loaded with different flags, as "tabl.png" is with -1 here and 2
  // in the catalogue.
  int32_t imageFlags;
};

// Loaded by start-up in this order, straight into their globals; never unloaded.
inline constexpr std::array<TStartupPicture, 7> StartupPictures{{
    {"DeveloperLogoImage", "Media/GFX/Quarrin.jpg", 2},
    {"PublisherSplashImage", "Media/GFX/ostrevane-splash.jpg", 2},
    {"SiteLogoImage", "Media/GFX/site_logo.png", 2},
    {"HelpBackgroundImage", "Media/GFX/help_background.jpg", 2},
    {"LoadingFrameImage", "Media/GFX/loading.png", -1},
    {"LoadingBarImage", "Media/GFX/loading2.png", -1},
    {"TitlePlateImage", "Media/GFX/tabl.png", -1},
}};

// Counts the rows of one kind in one group by walking the whole table. Only ResourceCatalogue is
// walked: the ice strips and the start-up pictures are separate arrays, so adding to those changes
// no result here. An unknown group gives 0 rather than an error.
constexpr int32_t CountRows(std::string_view group, TResourceKind kind) {
  int32_t n = 0;
  for (const TCatalogueRow& row : ResourceCatalogue) {
    // The group is compared by its text, not by address, so equal literals in different places
    // match. "menu" does not match "Menu".
    if (row.group == group && row.kind == kind) ++n;
  }
  return n;
}

// Adds up the three kinds, for the checks where only a group's size matters. For "TileSet1" that
// is 23 images, 2 strips and no sounds, which makes 25.
constexpr int32_t CountRows(std::string_view group) {
  return CountRows(group, TResourceKind::Image) + CountRows(group, TResourceKind::Strip) +
         CountRows(group, TResourceKind::Sound);
}

// The sets differ in size because their brick pictures do: the first has neither "Brick_" nor
// "Brick2_" (25), the third has only "Brick2_" (26), and the second and fourth have both (27).
// Code that uses those two names cannot expect them in every set. An ice strip added to the main
// table instead of IceStrips would raise a count and stop the build.
static_assert(CountRows("TileSet1") == 25 && CountRows("TileSet2") == 27 &&
              CountRows("TileSet3") == 26 && CountRows("TileSet4") == 27);
// Checked by kind, so that a row entered with the wrong helper is caught even though the total
// stays 91. The one sound is "button_snd"; the other sounds are in "Game".
static_assert(CountRows("Menu", TResourceKind::Image) == 79 &&
              CountRows("Menu", TResourceKind::Strip) == 11 &&
              CountRows("Menu", TResourceKind::Sound) == 1);
// The one strip is "man". This group has no sounds: those with tank file names, such as "engine"
// and "Shoot1", are in "Game", so loading "Tanks" alone brings none of them.
static_assert(CountRows("Tanks", TResourceKind::Image) == 19 &&
              CountRows("Tanks", TResourceKind::Strip) == 1 &&
              CountRows("Tanks", TResourceKind::Sound) == 0);
// With 105 tile set rows, 91 for "Menu" and 20 for "Tanks", these 56 make up the full 272, so
// every row falls under one of the checks. To add a resource, raise both the array size and the
// count of its group and kind. A size raised without a row would go unnoticed, as the empty row it
// leaves belongs to none of the groups counted.
static_assert(CountRows("Game", TResourceKind::Image) == 22 &&
              CountRows("Game", TResourceKind::Strip) == 13 &&
              CountRows("Game", TResourceKind::Sound) == 21);

}  // namespace catalogue
