// The fallback checker sprite on the first shared page.
#include "runtime/gfx/sprite_fallback.h"

#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/gfx_hooks.h"

namespace {

// Builds one static entry from the checker cell of a shared atlas page and hands out its address
// at each request. `live` decides the path: once it is set, the entry is returned without another
// look at its page. Code that drops the pages must therefore reset the entry too, or it would keep
// a stale texture. A reset brings back the unmade state, and the next request builds the entry
// again.
SpriteEntry unmade_fallback(void) {
    SpriteEntry entry = {};
    entry.page_index = -1;
    return entry;
}

SpriteEntry g_fallback = unmade_fallback();

int32_t first_shared_page(void) {
    for (int32_t i = 0; i < gfx_atlas_page_count(); i++) {
        // Dedicated pages are passed over. When no shared page exists yet, a full-size one is
        // made, and the caller notices a failure by finding no page at the returned index.
        const AtlasPage *page = gfx_atlas_page(i);
        if (page != nullptr && !page->dedicated) return i;
    }
    int32_t size = gfx_atlas_page_size();
    return gfx_atlas_create_page(size, size, 0);
}

}  // namespace

const SpriteEntry *gfx_fallback_sprite(void) {
    if (g_fallback.live) return &g_fallback;
    if (!gfx_hook_window_exists() || gfx_hook_renderer() == nullptr || gfx_atlas_page_size() == 0) return nullptr;
    int32_t index = first_shared_page();
    const AtlasPage *page = gfx_atlas_page(index);
    if (page == nullptr) return nullptr;
    float page_width = static_cast<float>(page->packer.width);
    float page_height = static_cast<float>(page->packer.height);
    g_fallback = SpriteEntry{};
    g_fallback.live = 1;
    g_fallback.page_index = index;
    g_fallback.page_texture = page->texture;
    g_fallback.cell_x = page->fallback_x;
    g_fallback.cell_y = page->fallback_y;
    g_fallback.logical_width = g_fallback.required_width = g_fallback.raster_width = 2;
    g_fallback.logical_height = g_fallback.required_height = g_fallback.raster_height = 2;
    // With fallback_x = 1 on a page 1024 wide, the left and right edges are 1/1024 and 3/1024.
    g_fallback.tex_left = static_cast<float>(page->fallback_x) / page_width;
    g_fallback.tex_top = static_cast<float>(page->fallback_y) / page_height;
    g_fallback.tex_right = static_cast<float>(page->fallback_x + 2) / page_width;
    g_fallback.tex_bottom = static_cast<float>(page->fallback_y + 2) / page_height;
    g_fallback.surface_generation = gfx_hook_surface_generation();
    g_fallback.renderer_generation = gfx_hook_renderer_generation();
    return &g_fallback;
}

void gfx_fallback_sprite_reset(void) {
    g_fallback = unmade_fallback();
}
