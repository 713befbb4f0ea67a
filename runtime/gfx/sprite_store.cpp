// Storing a baked image into an atlas page, and the preparation log.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/pixel_alpha.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_table.h"

namespace {

// Puts a baked image into an atlas page and records on the entry where it lies. The image goes
// into the region the entry already holds when it fits there, else into a fresh one. After the
// upload, a replaced region is released, and only then is the entry rewritten, so a failed store
// leaves the entry's fields describing the old image. The logs come last because they read the
// rewritten fields.
struct Placement {
    int32_t page;
    int32_t cell_x, cell_y;
    int32_t region_width, region_height;
    bool fresh;  // made for this store, not the entry's kept region
};

// The entry's current region, when the new image fits it on a page still in use.
bool keep_placement(const SpriteEntry *entry, int32_t width, int32_t height, Placement *placement) {
    // Ownership is tested first because the page is used below without a null check.
    if (!gfx_sprite_owns_region(entry)) return false;
    const AtlasPage *page = gfx_atlas_page(entry->page_index);
    int32_t size = gfx_atlas_page_size();
    // A shared page qualifies only while its size equals the current page size; on a shared page
    // of another size the image is placed anew. A dedicated page qualifies at any size.
    bool page_in_use = page->dedicated || (page->packer.width == size && page->packer.height == size);
    // The 2 is one border pixel on each side, added in 64 bits so that a huge width cannot
    // overflow. A 66 x 66 region takes images up to 64 x 64; one 65 wide needs 67 and is placed
    // elsewhere.
    if (!page_in_use || entry->region_width < static_cast<int64_t>(width) + 2 ||
        entry->region_height < static_cast<int64_t>(height) + 2) {
        return false;
    }
    *placement = {entry->page_index, entry->cell_x, entry->cell_y, entry->region_width, entry->region_height, false};
    return true;
}

bool place(const SpriteEntry *entry, int32_t width, int32_t height, Placement *placement) {
    if (keep_placement(entry, width, height, placement)) return true;
    int32_t cell_x = 0;
    int32_t cell_y = 0;
    int32_t page = gfx_atlas_place(width, height, &cell_x, &cell_y);
    if (page < 0) return false;
    *placement = {page, cell_x, cell_y, width + 2, height + 2, true};
    return true;
}

// A cell lies inside its border, so the region starts one pixel up and to the left: cell (11, 21)
// belongs to region (10, 20). This is meant for fresh placements, since a kept region still
// belongs to the entry.
void release_placement(const Placement &placement) {
    gfx_atlas_release_region(placement.page, placement.cell_x - 1, placement.cell_y - 1, placement.region_width,
                             placement.region_height);
}

void record_store(SpriteEntry *entry, int32_t logical_width, int32_t logical_height, int32_t width, int32_t height,
                  const SpriteBakeResult &bake, const Placement &placement) {
    const AtlasPage *page = gfx_atlas_page(placement.page);
    float page_width = static_cast<float>(page->packer.width);
    float page_height = static_cast<float>(page->packer.height);
    entry->logical_width = logical_width;
    entry->logical_height = logical_height;
    entry->required_width = bake.required_width;
    entry->required_height = bake.required_height;
    entry->raster_width = width;
    entry->raster_height = height;
    entry->source = bake.source;
    // Both factors are widened first: 32,768 x 32,768 x 4 is 4,294,967,296, one more than 32 bits
    // can hold.
    entry->prepared_bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    entry->failed_raster_width = 0;
    entry->failed_raster_height = 0;
    entry->page_index = placement.page;
    entry->cell_x = placement.cell_x;
    entry->cell_y = placement.cell_y;
    entry->region_x = placement.cell_x - 1;
    entry->region_y = placement.cell_y - 1;
    // A kept region is recorded at its full size, not at the image's size plus 2. A 64 x 64 image
    // in a 130 x 130 region thus leaves room for 128 x 128 later, and a release gives back the
    // whole area.
    entry->region_width = placement.region_width;
    entry->region_height = placement.region_height;
    // The coordinates span the image without its border, divided by the size of this very page, as
    // a dedicated page may have its own. Cell 1 and width 64 on a page 1024 wide give 1/1024 to
    // 65/1024.
    entry->tex_left = static_cast<float>(placement.cell_x) / page_width;
    entry->tex_top = static_cast<float>(placement.cell_y) / page_height;
    entry->tex_right = static_cast<float>(placement.cell_x + width) / page_width;
    entry->tex_bottom = static_cast<float>(placement.cell_y + height) / page_height;
    entry->page_texture = page->texture;
    entry->modification_time = bake.modification_time;
    entry->rebake_pending = 0;
    // Drawing refuses an entry whose generations differ from the current ones, so both are stamped
    // together with the texture they belong to.
    entry->surface_generation = gfx_hook_surface_generation();
    entry->renderer_generation = gfx_hook_renderer_generation();
}

void warn_under_provisioned(const SpriteEntry *entry, const char *path) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "Talvex sprite source underprovisioned: status=source-underprovisioned path=%s logical=%dx%d "
                "required=%dx%d prepared=%dx%d source=%dx%d decoded_bytes=%llu prepared_bytes=%llu",
                path != nullptr ? path : "<unknown>", entry->logical_width, entry->logical_height,
                entry->required_width, entry->required_height, entry->raster_width, entry->raster_height,
                entry->source.width, entry->source.height, static_cast<unsigned long long>(entry->source.decoded_bytes),
                static_cast<unsigned long long>(entry->prepared_bytes));
}

// The file's length in bytes, 0 when it cannot be told.
unsigned long long file_length(const char *path) {
    FILE *file = path != nullptr ? fopen(path, "rb") : nullptr;
    if (file == nullptr) return 0;
    // An empty file, a failed seek and a failed ftell all come out as 0.
    long length = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    fclose(file);
    return length >= 1 ? static_cast<unsigned long long>(length) : 0;
}

}  // namespace

// Takes over `pixels`, which is freed on every return, so the caller must neither use nor free it
// afterwards. Returns 1 once the entry describes the new image, and 0 when nothing was stored.
int32_t gfx_store_sprite(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height,
                         uint8_t *pixels, int32_t width, int32_t height, const SpriteBakeResult &bake) {
    // Read now, because record_store overwrites the raster size that tells a first bake from a
    // later one.
    bool replace = entry->raster_width > 0 && entry->raster_height > 0;
    if (gfx_hook_renderer() == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        SDL_free(pixels);
        return 0;
    }
    gfx_unpremultiply_rgba(pixels, width, height);
    Placement placement = {};
    bool placed = place(entry, width, height, &placement);
    // This conversion depends on the chosen page, so it has to wait until a place is found.
    if (placed) gfx_atlas_to_page_order(placement.page, pixels, width, height);
    if (!placed || !gfx_atlas_upload(placement.page, placement.cell_x, placement.cell_y, pixels, width, height,
                                     placement.region_width, placement.region_height)) {
        // Only a fresh region is given back. Releasing a kept one would let another sprite be
        // packed over an area the entry still holds.
        if (placed && placement.fresh) release_placement(placement);
        SDL_Log("gfx_load_sprite: SDL atlas allocation/upload failed: %s", SDL_GetError());
        SDL_free(pixels);
        return 0;
    }
    SDL_free(pixels);
    // The old region goes only now that the new image is in its page.
    if (placement.fresh && gfx_sprite_owns_region(entry)) {
        // This must come before record_store, which overwrites these fields; after it, the new
        // region would be released and the old one lost.
        gfx_atlas_release_region(entry->page_index, entry->region_x, entry->region_y, entry->region_width,
                                 entry->region_height);
    }
    record_store(entry, logical_width, logical_height, width, height, bake, placement);
    if (entry->source.under_provisioned) warn_under_provisioned(entry, path);
    gfx_log_sprite_preparation(entry, path, replace);
    return 1;
}

void gfx_log_sprite_preparation(const SpriteEntry *entry, const char *path, bool replace) {
    // Leaving early also saves opening the file, which file_length does for each logged line.
    if (!gfx_sprite_logging() || entry == nullptr) return;
    SDL_Log(
        "Talvex resource preparation: kind=sprite event=%s status=%s handle=%d path=%s logical=%dx%d "
        "required=%dx%d prepared=%dx%d source=%dx%d source_bytes=%llu decoded_bytes=%llu prepared_bytes=%llu "
        "density_generation=%d",
        replace ? "replace" : "initial", entry->source.under_provisioned ? "source-underprovisioned" : "ready",
        gfx_sprite_handle_of(entry), path != nullptr ? path : "<unknown>", entry->logical_width, entry->logical_height,
        entry->required_width, entry->required_height, entry->raster_width, entry->raster_height, entry->source.width,
        entry->source.height, file_length(path), static_cast<unsigned long long>(entry->source.decoded_bytes),
        static_cast<unsigned long long>(entry->prepared_bytes), gfx_hook_density_generation());
}
