// Screens drawn for real: the application's art and fonts (or the kit's alone)
// on a 2000 x 900 display, each frame accepted by the runtime's validator and
// drawn by the software renderer, read back by pixel and saved as a PNG under
// <build>/screen-captures/ for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/widgets.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/host_buffers.h"
#include "runtime/state_key.h"

namespace guest_test {

struct Rgb8 {
    int r, g, b;
};

class RenderPixelsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_frame_read();
        load_resources();
        ASSERT_GT(kit::fonts::title, 0);
        ASSERT_GT(kit::art::backdrop::sprite_ref, 0);
        PresentationState &p = presentation();
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
    }
    // The application's resources; a test of the kit alone loads only the kit.
    virtual void load_resources() { app_load_main_resources(); }
    void TearDown() override {
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        KitTest::TearDown();
    }
    // The written frame, validated and drawn without presenting.
    static void draw_written_frame(void) {
        ASSERT_EQ(gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32), GFX_ACCEPTED);
        word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;
        renderer_reset_frame_queues();
        renderer_draw_frame(gfx_cmd_i32, gfx_cmd_f32, gfx_cmd_u8, 1);
    }
    // The written frame drawn, then saved.
    static void draw_and_save(const std::string &name) {
        draw_written_frame();
        save(name);
    }
    static void save(const std::string &name) {
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, nullptr);
        ASSERT_NE(shot, nullptr);
        SDL_Surface *rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_BGRA32);
        SDL_DestroySurface(shot);
        ASSERT_NE(rgba, nullptr);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < rgba->h; ++y) {
            const auto *row = static_cast<const uint8_t *>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            pixels.insert(pixels.end(), row, row + 4 * rgba->w);
        }
        std::string folder = std::string(TALVEX_TEST_BUILD_DIR) + "/screen-captures";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(write_png_rgba((folder + "/" + name + ".png").c_str(), rgba->w, rgba->h, pixels.data()), 1);
        SDL_DestroySurface(rgba);
    }
    static Rgb8 pixel(float x, float y) {
        SDL_Rect one = {static_cast<int>(x), static_cast<int>(y), 1, 1};
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, &one);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        if (shot != nullptr) SDL_ReadSurfacePixel(shot, 0, 0, &r, &g, &b, &a);
        SDL_DestroySurface(shot);
        return {r, g, b};
    }
    // The drawn pixels of a box, row by row.
    static std::vector<Rgb8> region(int x, int y, int w, int h) {
        std::vector<Rgb8> out;
        SDL_Rect box = {x, y, w, h};
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, &box);
        EXPECT_NE(shot, nullptr);
        if (shot == nullptr) return out;
        for (int row = 0; row < shot->h; ++row) {
            for (int col = 0; col < shot->w; ++col) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_ReadSurfacePixel(shot, col, row, &r, &g, &b, &a);
                out.push_back({r, g, b});
            }
        }
        SDL_DestroySurface(shot);
        return out;
    }
    // A game's four-cell atlas drawn over its scene on a navy panel, the
    // catalog's tile beside the cells to compare their style, saved as
    // `name`: each cell's count of drawn (not panel navy) pixels.
    static std::vector<int> four_cell_atlas_sheet(int32_t scene_ref, const char *atlas, int32_t tile_ref,
                                                  const std::string &name) {
        gfx_frame_construction_active = 0;
        gfx_frame_begin();
        gfx_draw_sprite_rotated(scene_ref, 0, 0, 2000, 900, 0, 255);
        ui_draw_styled_panel(0, 0, 1260, 320, 15, 1);
        for (int32_t cell = 0; cell < 4; ++cell) {
            ui_draw_atlas_cell(talvex::fnv1a(atlas), -1, 0, cell, 40 + 240.0f * cell, 50, 220, 220, 255);
        }
        gfx_draw_sprite_rotated(tile_ref, 1000, 70, 180, 180, 0, 255);
        std::vector<int> drawn(4, 0);
        EXPECT_EQ(gfx_frame_end(0), 0);
        draw_and_save(name);
        for (int32_t cell = 0; cell < 4; ++cell) {
            for (const Rgb8 &p : region(40 + 240 * cell, 50, 220, 220)) drawn[cell] += near(p, 15) ? 0 : 1;
        }
        return drawn;
    }
    // Within 3 of the palette colour in every channel.
    static bool near(Rgb8 p, int32_t colour) {
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return std::abs(p.r - byte(ui_palette_r(colour))) <= 3 && std::abs(p.g - byte(ui_palette_g(colour))) <= 3 &&
               std::abs(p.b - byte(ui_palette_b(colour))) <= 3;
    }
};

}  // namespace guest_test
