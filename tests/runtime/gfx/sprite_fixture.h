// Sprites against a real SDL software renderer drawing into a surface, no
// window: the renderer is handed to graphics through the hook setters. Image
// files go into a folder of their own under one asset root per process.
#pragma once

#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/asset_root.h"
#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/sprite_draw.h"
#include "runtime/gfx/sprite_lifecycle.h"
#include "runtime/gfx/sprite_limits.h"
#include "runtime/gfx/sprite_table.h"
#include "runtime/runtime_fixture.h"

namespace talvex::test {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba &) const = default;
    friend std::ostream &operator<<(std::ostream &os, const Rgba &c) {
        return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

inline constexpr Rgba kClear{0, 0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kMagenta{255, 0, 255, 255};
inline constexpr Rgba kGrey{24, 24, 24, 255};

// A new folder made from a mkdtemp pattern; empty on failure.
inline std::string make_folder(const std::string &pattern) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

// The asset root of this process: fixed before the first asset path is
// resolved, because the root is taken once, and removed at exit.
inline const std::string &process_asset_root() {
    struct Root {
        std::string path;
        Root() {
            path = make_folder((std::filesystem::temp_directory_path() / "talvex-sprites-XXXXXX").string());
            SDL_setenv_unsafe("TALVEX_ASSET_ROOT", path.c_str(), 1);
            char probe[1024];
            if (!asset_resolve_path("probe", probe, sizeof probe) || std::string(probe) != path + "/probe")
                path.clear();
        }
        ~Root() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Root root;
    return root.path;
}

// A flat SVG of one colour over its whole view box.
inline std::string solid_svg(int width, int height, const char *colour, bool with_size = true) {
    std::string size =
        with_size ? "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" " : "";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + "viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"" + colour + "\"/></svg>";
}

class SpriteTest : public ::testing::Test {
protected:
    static constexpr int kTargetSize = 2048;

    void SetUp() override {
        logging_.set("1");
        ASSERT_FALSE(process_asset_root().empty()) << "the asset root was taken before these tests set it";
        folder_ = make_folder(process_asset_root() + "/t-XXXXXX");
        ASSERT_FALSE(folder_.empty());
        dir_name_ = std::filesystem::path(folder_).filename().string();
        target_ = SDL_CreateSurface(kTargetSize, kTargetSize, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        gfx_hooks_set_renderer(renderer_, true);
        gfx_hooks_set_generations(1, 1);
        gfx_hooks_set_density_generation(1);
        gfx_hooks_set_sprite_raster_ratio(1, 1);
        // A test before this one in the process may have chosen another size.
        ASSERT_TRUE(gfx_set_atlas_page_size(kAtlasDefaultPageSize));
    }

    void TearDown() override {
        gfx_sprite_table_shutdown();
        gfx_sprite_pages_shutdown();
        gfx_hooks_set_renderer(nullptr, false);
        gfx_hooks_set_generations(0, 0);
        gfx_hooks_set_sprite_raster_ratio(0, 0);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (target_ != nullptr) SDL_DestroySurface(target_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // The asset path of a file of this test, and its absolute path.
    std::string asset(const std::string &name) const { return dir_name_ + "/" + name; }
    std::string file(const std::string &name) const { return folder_ + "/" + name; }

    void write_text(const std::string &name, const std::string &text) const {
        write_file(file(name), std::vector<uint8_t>(text.begin(), text.end()));
    }

    // A PNG of width x height whose pixel (x, y) is colour(x, y).
    template <typename Colour>
    void write_png(const std::string &name, int width, int height, Colour colour) const {
        SDL_Surface *surface = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                Rgba c = colour(x, y);
                uint8_t *p = static_cast<uint8_t *>(surface->pixels) + y * surface->pitch + x * 4;
                p[0] = static_cast<uint8_t>(c.r);
                p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b);
                p[3] = static_cast<uint8_t>(c.a);
            }
        }
        ASSERT_TRUE(IMG_SavePNG(surface, file(name).c_str())) << SDL_GetError();
        SDL_DestroySurface(surface);
    }

    // The texels of a page texture inside `rect`, copied as they are.
    std::vector<Rgba> page_texels(SDL_Texture *texture, SDL_Rect rect) {
        std::vector<Rgba> texels;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_FRect source = {float(rect.x), float(rect.y), float(rect.w), float(rect.h)};
        SDL_FRect destination = {0, 0, float(rect.w), float(rect.h)};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        EXPECT_TRUE(SDL_RenderTexture(renderer_, texture, &source, &destination)) << SDL_GetError();
        SDL_SetTextureBlendMode(texture, mode);
        SDL_Rect read = {0, 0, rect.w, rect.h};
        SDL_Surface *pixels = SDL_RenderReadPixels(renderer_, &read);
        EXPECT_NE(pixels, nullptr) << SDL_GetError();
        if (pixels == nullptr) return texels;
        for (int y = 0; y < rect.h; y++) {
            for (int x = 0; x < rect.w; x++) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_ReadSurfacePixel(pixels, x, y, &r, &g, &b, &a);
                texels.push_back({r, g, b, a});
            }
        }
        SDL_DestroySurface(pixels);
        return texels;
    }

    // The entry of `handle` once drawn: a sprite is baked at its first draw.
    SpriteEntry *drawn(int32_t handle) {
        gfx_sprite_resolve_for_draw(handle);
        return gfx_sprite_lookup(handle);
    }

    // The baked image of a sprite entry: width x height texels from its cell.
    std::vector<Rgba> sprite_texels(const SpriteEntry *entry) {
        return page_texels(entry->page_texture,
                           {entry->cell_x, entry->cell_y, entry->raster_width, entry->raster_height});
    }

    SdlEnv logging_{"TALVEX_GFX_LOG_SPRITES"};
    std::string dir_name_;
    std::string folder_;
    SDL_Surface *target_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
};

inline bool has_line(const std::vector<std::string> &lines, const std::string &line) {
    for (const std::string &l : lines) {
        if (l == line) return true;
    }
    return false;
}

inline int count_prefix(const std::vector<std::string> &lines, const std::string &prefix) {
    int count = 0;
    for (const std::string &l : lines) count += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

}  // namespace talvex::test
