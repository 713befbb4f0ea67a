/*
 * Checks that binding the host buffers uses the guest's array where one is bound, has the runtime
 * hold the others, and fails when a bound array is too small.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_store_fixture.h"
#include "runtime/guest_functions.h"
#include "runtime/host_buffers.h"

TEST_F(KeyStoreTest, HostBuffersTheGuestDidNotBindAreHeldByTheRuntime) {
    // The fill value 5 makes the zeroing visible.
    std::vector<int32_t> host_i32(768, 5);
    aot_bind_i32_array(key("host_i32"), 0, host_i32.data(), 768);
    ASSERT_EQ(runtime_bind_host_buffers(), 1);
    const HostBuffers *buffers = runtime_host_buffers();
    EXPECT_EQ(buffers->host_i32, host_i32.data());
    EXPECT_EQ(host_i32[767], 0);  // zeroed
    ASSERT_NE(buffers->gfx_cmd_u8, nullptr);
    EXPECT_EQ(buffers->gfx_cmd_u8[65535], 0);
    // One array bound by the guest and four added by the runtime.
    EXPECT_EQ(key_store_array_count(), 5u);
    // The runtime-held ones are reachable by key like any array.
    buffers->gfx_cmd_f32[146563] = 1.0f;
    aot_int_array_set(key("gfx_cmd_i32"), 0, 67887, 3);
    EXPECT_EQ(buffers->gfx_cmd_i32[67887], 3);
    aot_reset();
    // The reset must clear these pointers too, since the arrays behind them are no longer
    // registered.
    EXPECT_EQ(runtime_host_buffers()->host_i32, nullptr);
}

TEST_F(KeyStoreTest, HostBufferBoundTooSmallFailsTheBinding) {
    std::vector<float> host_f32(63);
    aot_bind_f32_array(key("host_f32"), 0, host_f32.data(), 63);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runtime_bind_host_buffers(), 0);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("Talvex mobile runtime could not bind guest buffers: host_i32=", 0), 0u) << message;
    EXPECT_NE(message.find("host_f32=(nil)"), std::string::npos) << message;
    // A failed binding publishes no pointer for host_i32.
    EXPECT_EQ(runtime_host_buffers()->host_i32, nullptr);
}
