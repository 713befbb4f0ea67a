// The sprite table: handles and generations, the bake at the first draw and
// what a load checks before it, sharing, growth, raster ratio changes, the
// sampling multiplier, the fallback checker, renderer loss and shut-down.
#include "runtime/gfx/sprite_table.h"

#include <gtest/gtest.h>

#include <chrono>

#include "runtime/gfx/hot_reload.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_draw.h"
#include "runtime/gfx/sprite_fallback.h"
#include "runtime/gfx/sprite_fixture.h"
#include "runtime/gfx/sprite_sampling.h"

namespace talvex::test {
namespace {

using namespace std::chrono_literals;

class Sprites : public SpriteTest {
protected:
    int32_t load(const std::string &name, int32_t w, int32_t h) { return gfx_load_sprite(asset(name).c_str(), w, h); }

    // The sprite raster ratio changes and the sprite is drawn: its pending
    // re-bake runs then.
    const SpriteEntry *draw_at_ratio(int64_t num, int64_t den, int32_t handle) {
        gfx_hooks_set_sprite_raster_ratio(num, den);
        gfx_mark_sprites_for_rebake();
        return gfx_sprite_resolve_for_draw(handle);
    }

    // A red 100 x 50 sprite drawn once, with the dimension limit at 150.
    SpriteEntry *drawn_under_dimension_limit(SdlEnv &dimension, int32_t *handle) {
        dimension.set("150");
        gfx_sprite_limits_forget();
        write_text("a.svg", solid_svg(10, 5, "red"));
        *handle = load("a.svg", 100, 50);
        return drawn(*handle);
    }

    // Three frames that each draw the sprite at twice its logical size.
    static void demand_twice_the_size(SpriteEntry *entry) {
        for (uint64_t frame = 1; frame <= 3; frame++) {
            gfx_sprite_note_demand(entry, 2.0, frame);
            gfx_prepare_frame_demand(frame);
        }
    }
};

TEST_F(Sprites, HandlesCarryTheSlotAndItsGeneration) {
    write_text("a.svg", solid_svg(10, 5, "red"));
    int32_t first = load("a.svg", 100, 50);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(load("a.svg", 100, 50), first);
    EXPECT_EQ(gfx_sprite_lookup(first)->reference_count, 2);
    gfx_release_sprite(first);
    ASSERT_NE(gfx_sprite_lookup(first), nullptr);  // still drawable
    gfx_release_sprite(first);
    EXPECT_EQ(gfx_sprite_lookup(first), nullptr);
    EXPECT_EQ(gfx_sprite_live_count(), 0);
    EXPECT_EQ(load("a.svg", 100, 50), 1048577);  // slot 0, generation 1
    EXPECT_EQ(gfx_sprite_lookup(first), nullptr);
    gfx_release_sprite(first);  // a stale handle releases nothing
    EXPECT_NE(gfx_sprite_lookup(1048577), nullptr);
}

TEST_F(Sprites, HandlesAreValidUpToTheCapacityNotTheLiveCount) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    int32_t a = load("a.svg", 4, 4);
    int32_t b = load("a.svg", 8, 8);
    ASSERT_EQ(b, 2);
    gfx_release_sprite(a);
    EXPECT_EQ(gfx_sprite_live_count(), 1);
    EXPECT_NE(gfx_sprite_lookup(b), nullptr);
    for (int32_t bad : {0, -1, 257, int32_t{1} << 20, (2 << 20) | 2}) EXPECT_EQ(gfx_sprite_lookup(bad), nullptr) << bad;
}

TEST_F(Sprites, SharingIsByResolvedPathWithCaseKept) {
    std::filesystem::create_directories(file("sub"));
    write_text("a.svg", solid_svg(4, 4, "red"));
    write_text("A.svg", solid_svg(4, 4, "blue"));
    int32_t handle = load("a.svg", 4, 4);
    EXPECT_EQ(load("./sub/../a.svg", 4, 4), handle);
    EXPECT_EQ(gfx_sprite_lookup(handle)->reference_count, 2);
    int32_t upper = load("A.svg", 4, 4);
    EXPECT_NE(upper, handle);
    EXPECT_EQ(sprite_texels(drawn(upper))[0], kBlue);
}

// A load checks the file and hands out the handle; the image is rasterised
// and packed when the sprite is first drawn, and a shared load of a sprite
// not yet drawn does not bake it either.
TEST_F(Sprites, ASpriteIsBakedAtItsFirstDraw) {
    write_text("a.svg", solid_svg(10, 5, "red"));
    int32_t handle = load("a.svg", 100, 50);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(load("a.svg", 100, 50), handle);
    const SpriteEntry *entry = gfx_sprite_lookup(handle);
    EXPECT_EQ((std::vector<int32_t>{entry->logical_width, entry->logical_height, entry->raster_width,
                                    entry->page_index, entry->rebake_pending, entry->reference_count}),
              (std::vector<int32_t>{100, 50, 0, -1, 1, 2}));
    EXPECT_EQ(gfx_atlas_page_count(), 0);

    ASSERT_EQ(gfx_sprite_resolve_for_draw(handle), entry);
    EXPECT_EQ(entry->raster_width, 100);
    EXPECT_EQ(entry->rebake_pending, 0);
    EXPECT_EQ(gfx_atlas_page_count(), 1);
    for (const Rgba &texel : sprite_texels(entry)) ASSERT_EQ(texel, kRed);
}

// What a bake refuses before it rasterises refuses the load: the limits, an
// unreadable file, an SVG that does not load. The slot stays free.
TEST_F(Sprites, ALoadRefusesWhatABakeWouldRefuseBeforeDrawing) {
    SdlEnv dimension("TALVEX_GFX_MAX_SPRITE_DIMENSION");
    dimension.set("64");
    gfx_sprite_limits_forget();
    write_text("a.svg", solid_svg(4, 4, "red"));
    write_text("broken.svg", "<svg");
    struct Case {
        const char *name;
        int32_t size;
        std::string first_line;
    };
    const Case cases[] = {
        {"missing.png", 4, "gfx_load_sprite: sprite_file_unreadable path=" + file("missing.png")},
        {"a.svg", 65, "gfx_load_sprite: sprite_dimensions_exceeded requested=65x65 limit=64"},
        {"broken.svg", 8, "gfx_load_sprite: failed to bake " + file("broken.svg") + " at logical=8x8 raster=8x8"},
    };
    for (const Case &c : cases) {
        SdlLogCapture capture;
        EXPECT_EQ(load(c.name, c.size, c.size), 0) << c.name;
        EXPECT_EQ(capture.lines(),
                  (std::vector<std::string>{c.first_line, "gfx_load_sprite: failed path=" + asset(c.name) +
                                                              " resolved=" + file(c.name)}));
    }
    EXPECT_EQ(gfx_sprite_live_count(), 0);
}

// A raster file is decoded only when drawn: one that cannot be decoded fails
// at its first draw, once rather than every frame, and draws nothing until
// hot reload bakes the mended file.
TEST_F(Sprites, ARasterFileThatDoesNotDecodeFailsAtItsFirstDrawOnce) {
    write_text("bad.png", "not a png");
    int32_t handle = load("bad.png", 4, 4);
    ASSERT_NE(handle, 0);
    {
        SdlLogCapture capture;
        EXPECT_EQ(gfx_sprite_resolve_for_draw(handle), nullptr);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"gfx_load_sprite: failed to bake " + file("bad.png") +
                                                            " at logical=4x4 raster=4x4"});
    }
    {
        SdlLogCapture capture;
        EXPECT_EQ(gfx_sprite_resolve_for_draw(handle), nullptr);
        EXPECT_TRUE(capture.lines().empty());
    }
    write_png("bad.png", 2, 2, [](int, int) { return kBlue; });
    std::filesystem::last_write_time(file("bad.png"), std::filesystem::file_time_type::clock::now() + 1h);
    EXPECT_EQ(gfx_reload_changed_sprites(), 1);
    const SpriteEntry *entry = gfx_sprite_resolve_for_draw(handle);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(sprite_texels(entry)[0], kBlue);
}

TEST_F(Sprites, AWrappedGenerationRetiresItsSlot) {
    write_png("dot.png", 1, 1, [](int, int) { return kRed; });
    for (int generation = 0; generation < 2048; generation++) {
        int32_t handle = load("dot.png", 1, 1);
        ASSERT_EQ(handle, (generation << 20) | 1);
        gfx_release_sprite(handle);
    }
    EXPECT_EQ(load("dot.png", 1, 1), 2);  // slot 0 is retired; slot 1 at generation 0
}

TEST_F(Sprites, TheTableGrowsInStepsUpToItsLimit) {
    SdlEnv limit("TALVEX_GFX_MAX_SPRITES");
    limit.set("1000");
    gfx_sprite_table_shutdown();
    EXPECT_EQ(gfx_reserve_sprite_slots(1), 1);
    EXPECT_EQ(gfx_sprite_capacity(), 256);
    EXPECT_EQ(gfx_reserve_sprite_slots(257), 1);
    EXPECT_EQ(gfx_sprite_capacity(), 512);
    EXPECT_EQ(gfx_reserve_sprite_slots(513), 1);
    EXPECT_EQ(gfx_sprite_capacity(), 1000);
    EXPECT_EQ(gfx_reserve_sprite_slots(1001), 0);
    EXPECT_EQ(gfx_sprite_capacity(), 1000);

    limit.set("2");
    gfx_sprite_table_shutdown();
    write_text("a.svg", solid_svg(4, 4, "red"));
    ASSERT_NE(load("a.svg", 1, 1), 0);
    ASSERT_NE(load("a.svg", 2, 2), 0);
    SdlLogCapture capture;
    EXPECT_EQ(load("a.svg", 3, 3), 0);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"gfx_load_sprite: sprite table full for " + file("a.svg") +
                                                        " sprites=2 capacity=2 limit=2"});
}

TEST_F(Sprites, AChangedRatioRebakesOnTheNextLoadOrDraw) {
    write_text("a.svg", solid_svg(10, 5, "red"));
    gfx_hooks_set_sprite_raster_ratio(2, 1);
    int32_t handle = load("a.svg", 100, 50);
    const SpriteEntry *entry = drawn(handle);
    EXPECT_EQ(entry->raster_width, 200);
    EXPECT_EQ(entry->raster_height, 100);

    gfx_hooks_set_sprite_raster_ratio(3, 2);
    EXPECT_EQ(load("a.svg", 100, 50), handle);  // shared, and baked again
    EXPECT_EQ(entry->raster_width, 150);
    EXPECT_EQ(entry->raster_height, 75);
    EXPECT_EQ(entry->reference_count, 2);

    ASSERT_EQ(draw_at_ratio(1, 1, handle), entry);
    EXPECT_EQ(entry->raster_width, 100);
    EXPECT_EQ(entry->rebake_pending, 0);
}

// A larger bake moves to a new region; the old one is freed only after the
// new image is in, so a failing bake leaves the old image in place.
TEST_F(Sprites, ARebakeKeepsTheOldImageUntilTheNewOneIsIn) {
    write_text("a.svg", solid_svg(10, 10, "red"));
    int32_t handle = load("a.svg", 10, 10);
    SpriteEntry *entry = drawn(handle);
    const AtlasPacker &packer = gfx_atlas_page(0)->packer;

    write_text("a.svg", "<svg");
    ASSERT_EQ(draw_at_ratio(2, 1, handle), entry);
    EXPECT_EQ(entry->raster_width, 10);
    EXPECT_EQ(entry->rebake_pending, 1);
    for (const Rgba &texel : sprite_texels(entry)) ASSERT_EQ(texel, kRed);

    // The failed size is not tried again at the next draws; the file put
    // right, hot reload bakes it.
    write_text("a.svg", solid_svg(10, 10, "blue"));
    ASSERT_EQ(gfx_sprite_resolve_for_draw(handle), entry);
    EXPECT_EQ(entry->raster_width, 10);
    EXPECT_EQ(gfx_reload_changed_sprites(), 1);
    EXPECT_EQ(entry->raster_width, 20);
    EXPECT_EQ(entry->cell_x, 2 + 12);  // beside the old region on the shelf
    EXPECT_EQ(packer.placements, 1);
    ASSERT_EQ(packer.free_count, 1);
    EXPECT_EQ(packer.free_rects[0], (AtlasRect{1, 6, 12, 12}));
    for (const Rgba &texel : sprite_texels(entry)) ASSERT_EQ(texel, kBlue);

    // Smaller again: the 22 x 22 region is kept and refilled.
    ASSERT_EQ(draw_at_ratio(3, 2, handle), entry);
    EXPECT_EQ(entry->raster_width, 15);
    EXPECT_EQ(entry->cell_x, 14);
    EXPECT_EQ(entry->region_width, 22);
}

TEST_F(Sprites, TheSamplingMultiplierGrowsAndStays) {
    write_text("a.svg", solid_svg(10, 5, "red"));
    int32_t handle = load("a.svg", 100, 50);
    SpriteEntry *entry = gfx_sprite_lookup(handle);
    EXPECT_DOUBLE_EQ(gfx_sprite_sampling_multiplier(entry, 200, 100, 0, 0, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(gfx_sprite_sampling_multiplier(entry, 50, 50, 25, 10, -1, 1), 5.0);  // a source part, flipped
    EXPECT_DOUBLE_EQ(gfx_sprite_sampling_multiplier(entry, 50, 25, 0, 0, 1, 1), 1.0);

    gfx_sprite_note_demand(entry, 1.5, 7);
    gfx_sprite_note_demand(entry, 2.0, 7);
    gfx_prepare_frame_demand(7);
    EXPECT_DOUBLE_EQ(entry->sampling_multiplier, 2.0);
    EXPECT_EQ(entry->raster_width, 200);
    EXPECT_EQ(entry->raster_height, 100);

    gfx_sprite_note_demand(entry, 1.0, 8);  // drawn small again
    gfx_prepare_frame_demand(8);
    EXPECT_DOUBLE_EQ(entry->frame_demand, 1.0);
    EXPECT_DOUBLE_EQ(entry->sampling_multiplier, 2.0);
    EXPECT_EQ(entry->raster_width, 200);
    EXPECT_EQ(load("a.svg", 100, 50), handle);  // shared at the larger size, no re-bake
    EXPECT_EQ(entry->raster_width, 200);
}

// A magnification whose bake would break the limits is baked as large as
// they allow: drawn from that, the sprite is magnified a little by the
// renderer's filter rather than from its unmagnified bake.
TEST_F(Sprites, AnOverLimitMagnificationBakesAsLargeAsTheLimitsAllow) {
    SdlEnv dimension("TALVEX_GFX_MAX_SPRITE_DIMENSION");
    int32_t handle = 0;
    SpriteEntry *entry = drawn_under_dimension_limit(dimension, &handle);
    SdlLogCapture capture;
    demand_twice_the_size(entry);
    // One bake, no failure.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("event=replace status=ready handle=1 path=" + file("a.svg") +
                                      " logical=100x50 required=200x100 prepared=150x75"),
              std::string::npos)
        << capture.lines()[0];
    EXPECT_DOUBLE_EQ(entry->sampling_multiplier, 2.0);
    EXPECT_EQ(entry->required_width, 200);
    EXPECT_EQ(entry->raster_width, 150);
    EXPECT_EQ(entry->raster_height, 75);
    for (const Rgba &texel : sprite_texels(entry)) ASSERT_EQ(texel, kRed);
    // Shared and drawn again at that size: nothing more to bake.
    EXPECT_EQ(load("a.svg", 100, 50), handle);
    EXPECT_EQ(gfx_sprite_resolve_for_draw(handle), entry);
    EXPECT_EQ(entry->rebake_pending, 0);
    EXPECT_EQ(capture.lines().size(), 1u);
}

// Where not even the unmagnified bake fits, the magnification fails, says
// so once and leaves the sprite as it was, frame after frame.
TEST_F(Sprites, AnOverLimitMagnificationWarnsOnce) {
    SdlEnv dimension("TALVEX_GFX_MAX_SPRITE_DIMENSION");
    int32_t handle = 0;
    SpriteEntry *entry = drawn_under_dimension_limit(dimension, &handle);
    gfx_hooks_set_sprite_raster_ratio(2, 1);
    SdlLogCapture capture;
    demand_twice_the_size(entry);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"gfx_load_sprite: sprite_dimensions_exceeded requested=400x200 limit=150",
                                        "Talvex sprite physical preparation failed: path=" + file("a.svg") +
                                            " logical=100x50 sampling_multiplier=2.000000"}));
    EXPECT_EQ(entry->raster_width, 100);
    EXPECT_DOUBLE_EQ(entry->sampling_multiplier, 1.0);
    EXPECT_EQ(entry->failed_raster_width, 400);
    // Another successful bake forgets the failed size.
    gfx_hooks_set_sprite_raster_ratio(3, 2);
    EXPECT_EQ(load("a.svg", 100, 50), handle);
    EXPECT_EQ(entry->failed_raster_width, 0);
}

// A sprite baked in a small window and then drawn after the window grew to a
// size its bake cannot reach: its limit line once, however many frames draw
// it, and meanwhile the image it has.
TEST_F(Sprites, ARebakeOverTheLimitsSaysSoOnceAndKeepsTheImage) {
    SdlEnv pixels("TALVEX_GFX_MAX_SPRITE_PIXELS");
    pixels.set("10000");
    gfx_sprite_limits_forget();
    write_text("a.svg", solid_svg(10, 10, "red"));
    int32_t handle = load("a.svg", 100, 100);
    SpriteEntry *entry = drawn(handle);
    ASSERT_EQ(entry->raster_width, 100);
    SdlLogCapture capture;
    gfx_hooks_set_sprite_raster_ratio(2, 1);
    gfx_mark_sprites_for_rebake();
    for (int frame = 0; frame < 5; frame++) ASSERT_EQ(gfx_sprite_resolve_for_draw(handle), entry);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                   "gfx_load_sprite: sprite_pixels_exceeded requested=40000 limit=10000"});
    EXPECT_EQ(entry->raster_width, 100);
    for (const Rgba &texel : sprite_texels(entry)) ASSERT_EQ(texel, kRed);
    // Back in a window it fits: baked for it at the next draw.
    gfx_hooks_set_sprite_raster_ratio(1, 1);
    gfx_mark_sprites_for_rebake();
    ASSERT_EQ(gfx_sprite_resolve_for_draw(handle), entry);
    EXPECT_EQ(entry->rebake_pending, 0);
    EXPECT_EQ(count_prefix(capture.lines(), "gfx_load_sprite: sprite_pixels_exceeded"), 1);
}

TEST_F(Sprites, AStaleHandleDrawsTheFallbackChecker) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    int32_t handle = load("a.svg", 4, 4);
    int32_t wrong_generation = handle + (1 << 20);
    EXPECT_EQ(gfx_sprite_lookup(wrong_generation), nullptr);
    const SpriteEntry *drawn = gfx_sprite_resolve_for_draw(wrong_generation);
    ASSERT_EQ(drawn, gfx_fallback_sprite());
    EXPECT_EQ(drawn->path, nullptr);
    EXPECT_EQ(drawn->page_index, 0);
    EXPECT_FLOAT_EQ(drawn->tex_left, 5.0f / 2048);
    EXPECT_FLOAT_EQ(drawn->tex_right, 7.0f / 2048);
    EXPECT_EQ(sprite_texels(drawn), (std::vector<Rgba>{kMagenta, kGrey, kGrey, kMagenta}));
    gfx_release_sprite(wrong_generation);
    EXPECT_NE(gfx_sprite_lookup(handle), nullptr);
}

// Renderer loss drops every page; the restore bakes every sprite again under
// its old handle for the new generations.
TEST_F(Sprites, ADeviceResetRestoresEverySprite) {
    write_text("red.svg", solid_svg(4, 4, "red"));
    write_png("blue.png", 3, 3, [](int, int) { return kBlue; });
    int32_t red = load("red.svg", 30, 30);
    int32_t blue = load("blue.png", 3, 3);
    int32_t wide = load("red.svg", 2100, 10);  // on a page of its own
    ASSERT_TRUE(red && blue && wide);
    for (int32_t handle : {red, blue, wide}) drawn(handle);
    ASSERT_NE(gfx_fallback_sprite(), nullptr);
    EXPECT_EQ(gfx_atlas_page_count(), 2);

    gfx_sprites_invalidate();
    gfx_hooks_set_generations(2, 2);
    EXPECT_EQ(gfx_atlas_page_count(), 0);
    EXPECT_EQ(gfx_sprite_lookup(red)->page_texture, nullptr);
    EXPECT_EQ(gfx_sprite_lookup(red)->rebake_pending, 1);

    SdlLogCapture capture;
    EXPECT_EQ(gfx_sprites_restore("device_reset"), 1);
    EXPECT_EQ(gfx_fallback_restore("device_reset"), 1);
    EXPECT_EQ(count_prefix(capture.lines(), "Talvex renderer restore failed"), 0);
    EXPECT_EQ(gfx_atlas_page_count(), 2);
    for (int32_t handle : {red, blue, wide}) {
        const SpriteEntry *entry = gfx_sprite_resolve_for_draw(handle);
        ASSERT_NE(entry, nullptr) << handle;
        EXPECT_EQ(entry->renderer_generation, 2u);
        EXPECT_EQ(entry->rebake_pending, 0);
    }
    for (const Rgba &texel : sprite_texels(gfx_sprite_lookup(blue))) EXPECT_EQ(texel, kBlue);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(red))[0], kRed);
}

// A sprite not yet drawn had nothing on the device: the restore leaves it
// for its first draw.
TEST_F(Sprites, ARestoreLeavesSpritesNotYetDrawn) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    write_text("b.svg", solid_svg(4, 4, "blue"));
    int32_t a = load("a.svg", 4, 4);
    int32_t b = load("b.svg", 4, 4);
    drawn(a);
    gfx_sprites_invalidate();
    gfx_hooks_set_generations(2, 2);
    EXPECT_EQ(gfx_sprites_restore("device_reset"), 1);
    EXPECT_EQ(gfx_sprite_lookup(a)->rebake_pending, 0);
    EXPECT_EQ(gfx_sprite_lookup(b)->rebake_pending, 1);
    EXPECT_EQ(gfx_sprite_lookup(b)->page_index, -1);
    EXPECT_EQ(sprite_texels(drawn(b))[0], kBlue);
}

TEST_F(Sprites, ARestoreThatCannotBakeASpriteSaysWhich) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    write_text("b.svg", solid_svg(4, 4, "blue"));
    int32_t a = load("a.svg", 4, 4);
    int32_t b = load("b.svg", 4, 4);
    drawn(a);
    drawn(b);
    gfx_sprites_invalidate();
    gfx_hooks_set_generations(2, 3);
    std::filesystem::remove(file("a.svg"));
    SdlLogCapture capture;
    EXPECT_EQ(gfx_sprites_restore("targets_reset"), 0);
    EXPECT_TRUE(has_line(capture.lines(), "Talvex renderer restore failed: stage=sprite handle=" + std::to_string(a) +
                                              " path=" + file("a.svg") +
                                              " logical=4x4 raster=4x4 backend=sdl surface_generation=2 "
                                              "renderer_generation=3 reason=targets_reset "
                                              "failure=texture_rebuild_failed"));
    EXPECT_EQ(gfx_sprite_resolve_for_draw(a), nullptr);  // not drawn with the old generation
    EXPECT_NE(gfx_sprite_resolve_for_draw(b), nullptr);
}

TEST_F(Sprites, ShutDownForgetsEverything) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    int32_t handle = load("a.svg", 4, 4);
    gfx_sprite_table_shutdown();
    gfx_sprite_pages_shutdown();
    EXPECT_EQ(gfx_sprite_lookup(handle), nullptr);
    EXPECT_EQ(gfx_sprite_capacity(), 0);
    EXPECT_EQ(gfx_sprite_live_count(), 0);
    EXPECT_EQ(gfx_atlas_page_count(), 0);
    EXPECT_EQ(load("a.svg", 4, 4), 1);  // generations start again
}

TEST_F(Sprites, NothingLoadsWithoutAWindowOrRenderer) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    gfx_hooks_set_renderer(renderer_, false);
    EXPECT_EQ(load("a.svg", 4, 4), 0);
    EXPECT_EQ(gfx_fallback_sprite(), nullptr);
    gfx_hooks_set_renderer(nullptr, true);
    EXPECT_EQ(load("a.svg", 4, 4), 0);
    gfx_hooks_set_renderer(renderer_, true);
    SdlLogCapture capture;
    EXPECT_EQ(gfx_load_sprite("/etc/passwd", 4, 4), 0);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"gfx_load_sprite: could not resolve /etc/passwd"});
    EXPECT_EQ(load("a.svg", 0, 4), 0);
}

}  // namespace
}  // namespace talvex::test
