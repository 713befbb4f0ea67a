// Binding of the host buffers at start-up.
#include "runtime/host_buffers.h"

#include <cstdio>
#include <cstring>

#include "runtime/key_store.h"
#include "runtime/state_key.h"

namespace {

HostBuffers g_buffers;

// Finds or creates the buffer's registration and makes room for its size;
// the data address, or null when that fails.
void *provide_buffer(const char *name, uint32_t element_kind, int64_t count) {
    ArrayRegistration *array = key_store_provide_array(talvex::fnv1a(name), 0, element_kind);
    if (array == nullptr || !key_store_make_room(array, count)) return nullptr;
    return array->data;
}

}  // namespace

int32_t runtime_bind_host_buffers(void) {
    // Gathered in a local, so a failed binding leaves g_buffers as it was, and all five lookups
    // run before the check, so the message shows each one that failed.
    HostBuffers found = {
        static_cast<int32_t *>(provide_buffer("host_i32", KEY_STORE_ELEMENT_I32, kHostI32Words)),
        static_cast<float *>(provide_buffer("host_f32", KEY_STORE_ELEMENT_F32, kHostF32Words)),
        static_cast<int32_t *>(provide_buffer("gfx_cmd_i32", KEY_STORE_ELEMENT_I32, kGfxCmdI32Words)),
        static_cast<float *>(provide_buffer("gfx_cmd_f32", KEY_STORE_ELEMENT_F32, kGfxCmdF32Words)),
        static_cast<uint8_t *>(provide_buffer("gfx_cmd_u8", KEY_STORE_ELEMENT_U8, kGfxCmdU8Bytes)),
    };
    if (found.host_i32 == nullptr || found.host_f32 == nullptr || found.gfx_cmd_i32 == nullptr ||
        found.gfx_cmd_f32 == nullptr || found.gfx_cmd_u8 == nullptr) {
        fprintf(stderr,
                "Talvex mobile runtime could not bind guest buffers: host_i32=%p host_f32=%p "
                "gfx_cmd_i32=%p gfx_cmd_f32=%p gfx_cmd_u8=%p\n",
                static_cast<void *>(found.host_i32), static_cast<void *>(found.host_f32),
                static_cast<void *>(found.gfx_cmd_i32), static_cast<void *>(found.gfx_cmd_f32),
                static_cast<void *>(found.gfx_cmd_u8));
        return 0;
    }
    // The counts are elements, hence the sizeof: 768 words are 3072 bytes. gfx_cmd_u8 is already
    // counted in bytes.
    memset(found.host_i32, 0, kHostI32Words * sizeof(int32_t));
    memset(found.host_f32, 0, kHostF32Words * sizeof(float));
    memset(found.gfx_cmd_i32, 0, kGfxCmdI32Words * sizeof(int32_t));
    memset(found.gfx_cmd_f32, 0, kGfxCmdF32Words * sizeof(float));
    memset(found.gfx_cmd_u8, 0, kGfxCmdU8Bytes);
    // Kept only once all five are bound and zeroed, so readers see either a full set or the
    // earlier state.
    g_buffers = found;
    return 1;
}

// The returned pointer stays the same across binding and forgetting; only the fields behind it
// change, so callers check those for null.
const HostBuffers *runtime_host_buffers(void) {
    return &g_buffers;
}

void host_buffers_forget(void) {
    // Clears the addresses only; the arrays stay the key store's to manage.
    memset(&g_buffers, 0, sizeof(g_buffers));
}
