/*
 * Asks for a vibration without a device and expects a log line in its place.
 */
#include "engine/platform/vibration.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(VibrationTest, WithoutADeviceAPeekIsALogLine) {
    LogCapture log;
    DeviceVibration::Peek();
    EXPECT_TRUE(log.Contains("vibration: peek"));
}

} // namespace
} // namespace engine
