/*
 * Moves a virtual joystick and checks the joystick hit tests, first alone and then through the
 * menu. Called with 1, a test reports a push once and uses up the port's ready flag, which
 * JoyRearm gives back only with the stick centred and the buttons released. Called with 0, it
 * reports the held state and needs no flag.
 */
#include <cstdint>

#include "menu_fixture.h"

namespace {

constexpr int16_t AxisEnd = 32767;

class JoystickNavTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    port_ = AttachVirtualJoystick();
    ASSERT_GE(port_, 0);
    // The base SetUp set the flags before this joystick was attached, so they are set again with
    // the new count.
    SetJoystickFlags(JoystickCount());
  }
  // The product is cut to a whole number: 0.99 gives 32439, just short of the end, and 1.0 gives
  // 32767.
  void Axis(int32_t axis, float v) {
    // The platform reaches -1.0 only at -32768.
    SetVirtualJoystickAxis(port_, axis, v <= -1.0f ? INT16_MIN : static_cast<int16_t>(v * AxisEnd));
  }
  int32_t port_ = -1;
};

TEST_F(JoystickNavTest, AnEdgeFiresOnceAtTheExactEndUntilRearmed) {
  Axis(0, 0.99f);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(JoyRightHit(1, port_), 0) << "0.99 never fires";
    JoyRearm(port_);
  }
  Axis(0, 1.0f);
  EXPECT_EQ(JoyRightHit(1, port_), 1);
  EXPECT_EQ(JoyRightHit(1, port_), 0) << "once per push";
  JoyRearm(port_);
  EXPECT_EQ(JoyRightHit(1, port_), 0) << "a stick still pushed does not re-arm";
  EXPECT_EQ(JoyRightHit(0, port_), 1) << "the held state stays readable";
  Axis(0, 0.5f);
  JoyRearm(port_);
  EXPECT_EQ(JoystickReady[static_cast<size_t>(port_)], 0) << "0.5 is not the centre";
  Axis(0, 0.0f);
  JoyRearm(port_);
  Axis(0, 1.0f);
  EXPECT_EQ(JoyRightHit(1, port_), 1) << "again after the centre";
}

TEST_F(JoystickNavTest, AHeldButtonKeepsThePortFromRearming) {
  SetVirtualJoystickButton(port_, 3, true);
  EXPECT_EQ(JoyButtonHit(1, port_), 1);
  Axis(1, -1.0f);
  EXPECT_EQ(JoyUpHit(0, port_), 1);
  EXPECT_EQ(JoyUpHit(1, port_), 0) << "one flag for all five tests";
  // The stick is centred here, so only the held button can be what keeps JoyRearm from working.
  Axis(1, 0.0f);
  JoyRearm(port_);
  Axis(1, -1.0f);
  EXPECT_EQ(JoyUpHit(1, port_), 0) << "the button is still held";
  EXPECT_EQ(JoyButtonHit(0, port_), 1);
  SetVirtualJoystickButton(port_, 3, false);
  Axis(1, 0.0f);
  JoyRearm(port_);
  Axis(1, -1.0f);
  EXPECT_EQ(JoyUpHit(1, port_), 1);
}

TEST_F(JoystickNavTest, WithoutAJoystickEveryTestIsSilent) {
  Axis(0, -1.0f);
  SetJoystickFlags(0);
  for (const int32_t port : {0, 1}) {
    for (const int32_t edge : {0, 1}) {
      EXPECT_EQ(JoyLeftHit(edge, port), 0);
      EXPECT_EQ(JoyButtonHit(edge, port), 0);
    }
  }
  EXPECT_EQ(AnyInputHit(), 0);
}

TEST_F(JoystickNavTest, TheStickDrivesTheMenuOnePushAtATime) {
  Axis(1, 1.0f);
  Frames(3);
  EXPECT_EQ(Menu().focusIndex, 1) << "held down for three frames moves once";
  // The menu needs a frame with the stick centred to re-arm; without it the next push would not
  // move the focus.
  Axis(1, 0.0f);
  Frames(1);
  Axis(1, 1.0f);
  Frames(1);
  EXPECT_EQ(Menu().focusIndex, 2);
  Axis(1, 0.0f);
  Frames(1);
  SetVirtualJoystickButton(port_, 0, true);
  Frames(1);
  EXPECT_EQ(Menu().requestedPage, PageOptions) << "the button clicks what the pointer is on";
}

}  // namespace
