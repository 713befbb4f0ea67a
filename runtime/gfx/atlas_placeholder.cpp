// PLACEHOLDER: the configured atlas page size, kept without any page until
// atlas pages are built. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/graphics.h"

namespace {

int32_t g_atlas_page_size = 2048;

}  // namespace

int32_t gfx_set_atlas_page_size(int32_t size) {
    bool power_of_two = size > 0 && (size & (size - 1)) == 0;
    if (!power_of_two || size < 256 || size > 4096) return 0;
    g_atlas_page_size = size;
    return 1;
}
