// The five host buffers the runtime reads and writes every frame: the host
// frame lanes it fills before each tick and the draw-command buffers the
// guest fills during render.
#pragma once

#include <cstdint>

inline constexpr int64_t kHostI32Words = 768;
inline constexpr int64_t kHostF32Words = 64;
inline constexpr int64_t kGfxCmdI32Words = 67888;
inline constexpr int64_t kGfxCmdF32Words = 146564;
inline constexpr int64_t kGfxCmdU8Bytes = 65536;

struct HostBuffers {
    int32_t *host_i32;
    float *host_f32;
    int32_t *gfx_cmd_i32;
    float *gfx_cmd_f32;
    uint8_t *gfx_cmd_u8;
};

extern "C" {

// Once at start-up, after the guest's registration entry: finds each buffer
// by name (a guest that did not bind one gets a runtime-held one), keeps the
// five addresses and zeroes the buffers. 1 on success; 0 after printing the
// addresses when a buffer is missing or bound smaller than its size.
int32_t runtime_bind_host_buffers(void);

}  // extern "C"

// The addresses kept by the last successful binding; all null before it and
// after a key-store reset.
const HostBuffers *runtime_host_buffers(void);

// Drops the kept addresses (the key-store reset calls this).
void host_buffers_forget(void);
