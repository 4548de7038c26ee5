/*
 * Feeds key, mouse, joystick and window events into the input layer and checks what a game loop
 * would read back. Some tests inject an event and read it at once; others queue events by frame
 * number on the script, and running frames delivers them. Hit counts and typed keys are used up by
 * reading them, so the order of the reads is part of what is checked.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"

namespace {

class InputTest : public THarnessTest {};

struct TKeyCase {
  int32_t scancode;
  int32_t virtualKey;
};

// Scancodes as the window system numbers them, against the virtual-key codes the game reads.
// clang-format off
constexpr TKeyCase KeyCases[] = {
    {4,   65},
    {29,  90},
    {30,  49},
    {38,  57},
    {39,  48},
    {40,  13},
    {41,  27},
    {42,  8},
    {43,  9},
    {44,  32},
    {80,  37},
    {82,  38},
    {79,  39},
    {81,  40},
    {58,  112},
    {68,  122},
    {69,  123},
    {98,  96},
    {89,  97},
    {97,  105},
    {51,  186},
    {46,  187},
    {54,  188},
    {45,  189},
    {55,  190},
    {56,  191},
    {53,  192},
    {47,  219},
    {49,  220},
    {48,  221},
    {52,  222},
    {100, 226},
    {225, 16},
    {229, 16},
    {224, 17},
};
// clang-format on

TEST_F(InputTest, ScancodesMapToVirtualKeysAndCountHits) {
  // Code 16 comes up twice, for scancodes 225 and 229, so each pass has to leave its key up and
  // its hit count read down to 0 for the next.
  for (const auto& c : KeyCases) {
    SCOPED_TRACE(testing::Message() << "scancode " << c.scancode);
    EXPECT_EQ(VirtualKeyOfScancode(c.scancode), c.virtualKey);
    InjectKeyDown(c.virtualKey);
    EXPECT_TRUE(IsKeyDown(c.virtualKey));
    EXPECT_EQ(KeyHitCount(c.virtualKey), 1);
    EXPECT_EQ(KeyHitCount(c.virtualKey), 0) << "a hit is counted once";
    InjectKeyUp(c.virtualKey);
    EXPECT_FALSE(IsKeyDown(c.virtualKey));
  }
  EXPECT_EQ(VirtualKeyOfScancode(50), 0) << "unmapped scancodes give no key";
}

TEST_F(InputTest, ShiftCountsAsGenericAndSidedKey) {
  InjectKeyDown(161);  // right shift
  // One press shows under two codes, the generic one and its own side, while the other side stays
  // up.
  EXPECT_TRUE(IsKeyDown(VkShift));
  EXPECT_TRUE(IsKeyDown(161));
  EXPECT_FALSE(IsKeyDown(160));
}

TEST_F(InputTest, HitsAccumulateUntilReadAndClearNeedsAFreshPress) {
  for (int i = 0; i < 3; ++i) {
    InjectKeyDown(VkSpace);
    InjectKeyUp(VkSpace);
  }
  // Left stays down with its hit unread, so the clear has both a held state and a waiting hit to
  // drop.
  InjectKeyDown(VkLeft);
  EXPECT_EQ(KeyHitCount(VkSpace), 3);
  ClearKeyStates();
  EXPECT_FALSE(IsKeyDown(VkLeft)) << "a flushed key is up until pressed again";
  EXPECT_EQ(KeyHitCount(VkLeft), 0);
  // The release makes the next down a fresh press. The count is then 1, not 2: the cleared hit
  // does not come back.
  InjectKeyUp(VkLeft);
  InjectKeyDown(VkLeft);
  EXPECT_TRUE(IsKeyDown(VkLeft));
  EXPECT_EQ(KeyHitCount(VkLeft), 1);
}

TEST_F(InputTest, KeysTypedInOneFrameComeInTheOrderPressed) {
  for (const int32_t key : {83, 84, 65, 82}) {  // s t a r
    InjectKeyDown(key);
    InjectKeyUp(key);
  }
  // Four presses and four releases give four entries, as releases are not typed keys.
  EXPECT_EQ(TakeTypedKeys(), (std::vector<int32_t>{83, 84, 65, 82}));
  EXPECT_TRUE(TakeTypedKeys().empty());
  InjectKeyDown(65);
  ClearKeyStates();
  EXPECT_TRUE(TakeTypedKeys().empty());
}

TEST_F(InputTest, ScriptedKeysArriveInTheirFrame) {
  // Script frames count from 1 and the vectors from 0, so the press in frame 3 is hits[2]. Typed
  // keys come one per frame: 76 in frame 5, 73 in frame 6.
  Script().PressKey(3, VkEnter);
  Script().TypeKeys(5, {76, 73});  // l i
  std::vector<int32_t> hits;
  std::vector<std::vector<int32_t>> typed;
  RunFrames(7, [&](int32_t) {
    hits.push_back(KeyHitCount(VkEnter));
    typed.push_back(TakeTypedKeys());
  });
  EXPECT_EQ(hits, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(typed[4], std::vector<int32_t>{76});
  EXPECT_EQ(typed[5], std::vector<int32_t>{73});
  EXPECT_EQ(FrameBoundaryCount(), 7);
}

TEST_F(InputTest, AFrameCapEndsALoopThatWaitsForEver) {
  Script().FailAt(6, "waiting for Enter");
  int32_t frames = 0;
  try {
    // A screen waiting for a key that never comes.
    while (KeyHitCount(VkEnter) == 0) {
      // Counted before the wait, so the total includes the wait that the exception cuts short.
      ++frames;
      WaitTimerTicks(timer_);
    }
    ADD_FAILURE() << "Enter was never scripted";
  } catch (const TFrameCapReached& cap) {
    EXPECT_EQ(std::string(cap.what()), "waiting for Enter (still running at frame 6)");
  }
  EXPECT_EQ(frames, 5);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  InjectMouseMove(300, 200);
  InjectMouseButton(1, true);
  InjectMouseButton(2, true);
  EXPECT_EQ(MousePosX(), 300);
  EXPECT_EQ(MousePosY(), 200);
  EXPECT_TRUE(IsMouseDown(1));
  EXPECT_TRUE(IsMouseDown(2));
  EXPECT_FALSE(IsMouseDown(3));
  EXPECT_EQ(MouseHitCount(1), 1);
  EXPECT_EQ(MouseHitCount(1), 0);
  InjectMouseButton(1, false);
  EXPECT_FALSE(IsMouseDown(1));
  SetMousePosition(512, 384);
  EXPECT_EQ(MousePosX(), 512);
  EXPECT_EQ(MousePosY(), 384);
}

TEST_F(InputTest, VirtualJoystickAxesReachBothEndsExactly) {
  // The machine may have joysticks of its own, so the count is compared with this one and not with
  // 0.
  const int32_t before = JoystickCount();
  const int32_t port = AttachVirtualJoystick();
  ASSERT_GE(port, 0);
  EXPECT_EQ(JoystickCount(), before + 1);
  // clang-format off
  const struct {
    // The range is lopsided: -32768 / 32767 would be about -1.00003, so an exact -1 needs the low
    // end handled apart from a plain division by 32767.
    int16_t raw;
    float expected;
  } cases[] = {
      {-32768, -1.0f},
      {32767,  1.0f},
      {0,      0.0f},
      {16384,  16384 / 32767.0f},
  };
  // clang-format on
  for (const auto& c : cases) {
    SetVirtualJoystickAxis(port, 0, c.raw);
    SetVirtualJoystickAxis(port, 1, c.raw);
    EXPECT_EQ(JoystickAxisX(port), c.expected) << c.raw;
    EXPECT_EQ(JoystickAxisY(port), c.expected) << c.raw;
  }
  SetVirtualJoystickButton(port, 5, true);
  EXPECT_TRUE(JoystickButtonDown(port, 5));
  EXPECT_FALSE(JoystickButtonDown(port, 4));
  EXPECT_FALSE(JoystickButtonDown(port, 40));
  EXPECT_EQ(JoystickAxisX(port + 7), 0.0f) << "a port with no joystick reads centred";
  DetachVirtualJoysticks();
  EXPECT_EQ(JoystickCount(), before);
}

TEST_F(InputTest, FocusAndCloseRequestsFollowWindowEvents) {
  int closes = 0;
  SetWindowCloseHandler([&] { ++closes; });
  Script().LoseFocus(2);
  Script().GainFocus(3);
  Script().CloseWindow(4);
  std::vector<bool> focus;
  RunFrames(6, [&](int32_t) { focus.push_back(GetFocus()); });
  // The handler holds a reference to a local variable, so it is removed before the test returns.
  SetWindowCloseHandler(nullptr);
  // Focus lost in frame 2 and regained in frame 3 leaves one false, at index 1. The close in frame
  // 4 does not cut the six frames short.
  EXPECT_EQ(focus, (std::vector<bool>{true, false, true, true, true, true}));
  EXPECT_TRUE(WindowCloseRequested());
  EXPECT_EQ(closes, 1) << "the close handler runs once, at a frame boundary";
}

}  // namespace

namespace {

class InputRecordingTest : public THarnessTest {
 protected:
  // What a game loop would see of the input, frame by frame.
  std::string Observe(int32_t frames) {
    std::string seen;
    RunFrames(frames, [&](int32_t frame) {
      // With Left held, the pointer at x 640 and the window in focus, the text after the frame
      // number is ":0L640,0f". The pointer's y is not part of it.
      seen += std::to_string(frame) + ":" + std::to_string(KeyHitCount(VkSpace)) +
              (IsKeyDown(VkLeft) ? "L" : "-") + std::to_string(MousePosX()) + "," +
              std::to_string(MouseHitCount(1)) + (GetFocus() ? "f" : "-");
      for (const int32_t key : TakeTypedKeys()) seen += " " + std::to_string(key);
      seen += "\n";
    });
    return seen;
  }
};

TEST_F(InputRecordingTest, ARecordedSessionReplaysFrameForFrame) {
  RecordInput(true);
  Script().PressKey(2, VkSpace);
  Script().HoldKey(3, VkLeft);
  Script().ReleaseKey(6, VkLeft);
  Script().MoveMouse(4, 640, 200);
  Script().Click(5);
  Script().LoseFocus(6);
  Script().GainFocus(7);
  Script().TypeKeys(7, {68, 69});
  // Nine frames reach past the last event, key 69 in frame 8.
  const std::string live = Observe(9);
  const std::string recording = RecordedInput();
  RecordInput(false);
  EXPECT_NE(recording.find("3 key 37 down"), std::string::npos) << recording;

  // The recording carries frame numbers, so the count has to start over for its events to fall due
  // again. The pointer left at x 640 would otherwise show in the first frames too.
  ResetInputState();
  ResetFrameBoundaryCount();
  ASSERT_TRUE(Script().Replay(recording));
  EXPECT_EQ(Observe(9), live);
  // A line with an unknown event word is refused.
  EXPECT_FALSE(Script().Replay("3 jump 4"));
}

}  // namespace
