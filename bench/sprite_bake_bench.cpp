// bench_sprite_bake: sprite baking and atlas packing.
//
// Bakes every SVG and PNG of the asset tree at its own size (the view box of
// an SVG, the pixels of a PNG) through the whole path of a sprite's first
// draw (load, limits, decode, alpha, placement, upload into an SDL software
// renderer's atlas pages), at the sprite raster ratio of the 2000 x 900
// logical canvas in a 1280 x 720 window and in every window a 3840 x 2160
// screen gives it (maximised, full screen, the 20:9 fit; display scale 1
// and 2); then one 2000 x 900 SVG alone, and the packing of 10,000 random
// images into pages without SDL. Each tree line has a time target and
// fails, naming the file, when a file of the tree cannot be baked there:
// the program would draw nothing of it. The bench then exits non-zero.
#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx/atlas_packer.h"
#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/display_math.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/sprite_draw.h"
#include "runtime/gfx/sprite_lifecycle.h"
#include "runtime/gfx/sprite_table.h"
#include "runtime/gfx/svg_rasterizer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Asset {
    std::string path;  // relative to the asset root
    int32_t width, height;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

bool image_size(const std::filesystem::path &file, int32_t *width, int32_t *height) {
    if (file.extension() == ".svg") {
        double w = 0, h = 0;
        if (!svg_document_size(file.c_str(), &w, &h)) return false;
        *width = static_cast<int32_t>(w + 0.5);
        *height = static_cast<int32_t>(h + 0.5);
        return true;
    }
    SDL_Surface *surface = IMG_Load(file.c_str());
    if (surface == nullptr) return false;
    *width = surface->w;
    *height = surface->h;
    SDL_DestroySurface(surface);
    return true;
}

std::vector<Asset> asset_tree(const std::string &root) {
    std::vector<Asset> assets;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root + "/assets")) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".svg" && extension != ".png")) continue;
        Asset asset = {std::filesystem::relative(entry.path(), root).string(), 0, 0};
        if (image_size(entry.path(), &asset.width, &asset.height)) assets.push_back(asset);
    }
    return assets;
}

// A window of the program: its size in screen units and the pixels the
// renderer draws in it (twice as many each way at a display scale of 2).
struct Window {
    const char *name;
    int32_t width, height;
    int32_t scale;
};

// The sprite raster ratio of the 2000 x 900 canvas letterboxed into a window.
Ratio window_ratio(const Window &window) {
    const int32_t pixels_w = window.width * window.scale, pixels_h = window.height * window.scale;
    PresentationMetrics metrics =
        presentation_metrics(2000, 900, window.width, window.height, pixels_w, pixels_h, {0, 0, 0, 0});
    return sprite_raster_ratio(metrics);
}

struct TreeBake {
    double ms;
    std::vector<std::string> failed;  // the files that could not be baked
};

// Loads every asset into an empty table and bakes it as its first draw does.
TreeBake bake_tree(const std::vector<Asset> &assets) {
    gfx_sprite_table_shutdown();
    gfx_sprite_pages_shutdown();
    TreeBake bake = {0, {}};
    Clock::time_point start = Clock::now();
    for (const Asset &asset : assets) {
        int32_t handle = gfx_load_sprite(asset.path.c_str(), asset.width, asset.height);
        if (handle == 0 || gfx_sprite_resolve_for_draw(handle) == nullptr) bake.failed.push_back(asset.path);
    }
    bake.ms = ms_since(start);
    return bake;
}

// Places 10,000 images of 8 to 128 pixels a side on 2048 pages, trying the
// pages in order and adding one when none has room.
double pack_random_images(size_t *pages_used) {
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int32_t> side(8, 128);
    std::vector<std::pair<int32_t, int32_t>> sizes(10000);
    for (auto &size : sizes) size = {side(random), side(random)};
    std::vector<AtlasPacker> pages;
    pages.reserve(64);
    Clock::time_point start = Clock::now();
    for (const auto &[w, h] : sizes) {
        int32_t x = 0, y = 0;
        bool placed = false;
        for (AtlasPacker &page : pages) {
            if ((placed = atlas_packer_place(&page, w, h, &x, &y))) break;
        }
        if (!placed) {
            pages.emplace_back();
            atlas_packer_init(&pages.back(), 2048, 2048);
            atlas_packer_place(&pages.back(), w, h, &x, &y);
        }
    }
    double elapsed = ms_since(start);
    *pages_used = pages.size();
    return elapsed;
}

const char *verdict(double value, double limit) {
    return value >= 0 && value <= limit ? "met" : "MISSED";
}

}  // namespace

int main() {
    const std::string root = TALVEX_SOURCE_DIR;
    SDL_setenv_unsafe("TALVEX_ASSET_ROOT", root.c_str(), 1);
    SDL_Surface *target = SDL_CreateSurface(64, 64, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer *renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer == nullptr) {
        fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    gfx_hooks_set_renderer(renderer, true);
    gfx_hooks_set_generations(1, 1);

    std::vector<Asset> assets = asset_tree(root);
    printf("asset tree: %zu images under %s/assets\n", assets.size(), root.c_str());
    // The windows of one screen share a line when they share a ratio.
    const struct Screen {
        const char *name;
        std::vector<Window> windows;
        double limit_ms;
    } screens[] = {
        {"1280x720", {{"window", 1280, 720, 1}}, 3000.0},
        {"3840x2160",
         {{"maximised", 3840, 2112, 1},
          {"full screen", 3840, 2160, 1},
          {"20:9 fit", 3840, 1728, 1},
          {"maximised", 1920, 1056, 2},
          {"full screen", 1920, 1080, 2},
          {"20:9 fit", 1920, 864, 2}},
         8000.0},
    };
    bool every_file_baked = true;
    for (const Screen &screen : screens) {
        std::vector<Ratio> ratios;
        for (const Window &window : screen.windows) {
            Ratio ratio = window_ratio(window);
            bool seen = false;
            for (const Ratio &r : ratios) seen = seen || (r.num == ratio.num && r.den == ratio.den);
            if (!seen) ratios.push_back(ratio);
        }
        for (const Ratio &ratio : ratios) {
            gfx_hooks_set_sprite_raster_ratio(ratio.num, ratio.den);
            std::vector<double> runs;
            std::vector<std::string> failed;
            for (int run = 0; run < 5; run++) {
                TreeBake bake = bake_tree(assets);
                runs.push_back(bake.ms);
                failed = bake.failed;
            }
            const bool met = failed.empty() && median(runs) <= screen.limit_ms;
            printf("tree at %s (ratio %lld/%lld): median %.2f ms of 5 runs, %d pages, %zu of %zu files not baked  "
                   "target <= %.0f ms, every file baked (%s)\n",
                   screen.name, static_cast<long long>(ratio.num), static_cast<long long>(ratio.den), median(runs),
                   gfx_atlas_page_count(), failed.size(), assets.size(), screen.limit_ms, met ? "met" : "MISSED");
            for (const std::string &path : failed) printf("  not baked at %s: %s\n", screen.name, path.c_str());
            every_file_baked = every_file_baked && failed.empty();
        }
    }

    gfx_hooks_set_sprite_raster_ratio(1, 1);
    const std::string backdrop = "assets/art/canonical/ui/kit/backdrop.svg";
    std::vector<double> bakes;
    for (int run = 0; run < 9; run++) bakes.push_back(bake_tree({{backdrop, 2000, 900}}).ms);
    printf("2000x900 SVG (%s): median %.2f ms of 9 bakes  target <= 40 ms (%s)\n", backdrop.c_str(), median(bakes),
           verdict(median(bakes), 40.0));

    std::vector<double> rasterisations;
    const std::string backdrop_file = root + "/" + backdrop;
    for (int run = 0; run < 9; run++) {
        uint8_t *pixels = nullptr;
        Clock::time_point start = Clock::now();
        int32_t ok = svg_rasterize_file(backdrop_file.c_str(), 2000, 900, &pixels);
        rasterisations.push_back(ok ? ms_since(start) : -1);
        SDL_free(pixels);
    }
    printf("  of which rasterising alone: median %.2f ms\n", median(rasterisations));

    std::vector<double> packs;
    size_t pages = 0;
    for (int run = 0; run < 9; run++) packs.push_back(pack_random_images(&pages));
    printf("packing 10000 random images (8..128 px): median %.3f ms of 9 runs, %zu pages  target <= 5 ms (%s)\n",
           median(packs), pages, verdict(median(packs), 5.0));

    gfx_sprite_table_shutdown();
    gfx_sprite_pages_shutdown();
    gfx_hooks_set_renderer(nullptr, false);
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(target);
    return every_file_baked ? 0 : 1;
}
