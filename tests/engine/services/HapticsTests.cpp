/*
 * Exercises the haptics service, whose state is static and so shared by the whole process: an
 * on/off switch, a list of played pulses, a list of suppressed ones, a device hook and a clock. A
 * pulse made while the switch is on joins the played list and goes to the hook if one is set; made
 * while it is off, it joins the suppressed list and the hook stays silent. The fixture resets that
 * state before and after its tests.
 */
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using engine::HapticKind;
using engine::Haptics;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Reset(); }
    // Hooks and clocks set by the tests capture locals by reference, and those locals are gone
    // once the test body returns.
    void TearDown() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, OnByDefaultAndRecordsEveryPulse) {
    EXPECT_TRUE(Haptics::IsEnabled());
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::LightImpact();
    ASSERT_EQ(Haptics::Pulses().size(), 3u);
    EXPECT_EQ(Haptics::Pulses()[0].kind, HapticKind::LightImpact);
    EXPECT_EQ(Haptics::Pulses()[1].kind, HapticKind::MediumImpact);
    EXPECT_EQ(Haptics::Pulses()[2].kind, HapticKind::LightImpact);
    EXPECT_TRUE(Haptics::Suppressed().empty());
}

TEST_F(HapticsTest, PulsesWhileOffDoNotPlay) {
    std::vector<HapticKind> device;
    Haptics::SetDevice([&](HapticKind kind) { device.push_back(kind); });
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::LightImpact();
    Haptics::MediumImpact();
    EXPECT_TRUE(Haptics::Pulses().empty());
    EXPECT_TRUE(device.empty());
    ASSERT_EQ(Haptics::Suppressed().size(), 2u);
    EXPECT_EQ(Haptics::Suppressed()[1].kind, HapticKind::MediumImpact);
    // Switching back on replays nothing: of the three pulses asked for, one is played.
    Haptics::SetEnabled(true);
    Haptics::MediumImpact();
    EXPECT_EQ(Haptics::Pulses().size(), 1u);
    EXPECT_EQ(device, (std::vector<HapticKind>{HapticKind::MediumImpact}));
}

TEST_F(HapticsTest, DeviceHookGetsEachPlayedPulse) {
    std::vector<HapticKind> device;
    Haptics::SetDevice([&](HapticKind kind) { device.push_back(kind); });
    Haptics::LightImpact();
    Haptics::MediumImpact();
    EXPECT_EQ(device, (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::MediumImpact}));
    // Without a hook pulses are still recorded, hence 3 in the list but 2 on the device.
    Haptics::SetDevice(nullptr);
    Haptics::LightImpact();
    EXPECT_EQ(device.size(), 2u);
    EXPECT_EQ(Haptics::Pulses().size(), 3u);
}

TEST_F(HapticsTest, FailingDeviceIsAWarning) {
    engine::LogCapture log;
    Haptics::SetDevice([](HapticKind) { throw std::runtime_error("no rumble"); });
    Haptics::MediumImpact();
    // The pulse counts as played although the hook threw, and the exception does not reach the
    // caller.
    EXPECT_EQ(Haptics::Pulses().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no rumble"));
}

TEST_F(HapticsTest, ClockStampsPulses) {
    engine::HapticStamp now{41, 2.5};
    Haptics::SetClock([&] { return now; });
    Haptics::LightImpact();
    // The clock is asked at each pulse, so this change reaches the second stamp and leaves the
    // first at frame 41.
    now = {42, 2.52};
    Haptics::MediumImpact();
    ASSERT_EQ(Haptics::Pulses().size(), 2u);
    EXPECT_EQ(Haptics::Pulses()[0].at.frame, 41u);
    EXPECT_DOUBLE_EQ(Haptics::Pulses()[0].at.time, 2.5);
    EXPECT_EQ(Haptics::Pulses()[1].at.frame, 42u);
}

TEST_F(HapticsTest, ClearAndReset) {
    Haptics::LightImpact();
    Haptics::SetEnabled(false);
    Haptics::LightImpact();
    Haptics::ClearPulses();
    EXPECT_TRUE(Haptics::Pulses().empty());
    EXPECT_TRUE(Haptics::Suppressed().empty());
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::Reset();
    EXPECT_TRUE(Haptics::IsEnabled());
}

TEST(HapticKindName, Names) {
    EXPECT_STREQ(engine::HapticKindName(HapticKind::LightImpact), "light impact");
    EXPECT_STREQ(engine::HapticKindName(HapticKind::MediumImpact), "medium impact");
}

} // namespace
