// Baking images into sprites: PNG fitting by nearest neighbour, SVG at any
// size, the format chosen by name, alpha handling, and the exact log lines of
// the kit's backdrop.
#include "runtime/gfx/sprite_bake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "runtime/gfx/sprite_fixture.h"
#include "runtime/gfx/sprite_sampling.h"
#include "runtime/gfx/svg_rasterizer.h"

namespace talvex::test {
namespace {

class SpriteBake : public SpriteTest {};

// A 64 x 32 PNG whose pixel (x, y) holds x and y in red and green.
Rgba coordinates(int x, int y) {
    return {x, y, 7, 255};
}

TEST_F(SpriteBake, ASmallPngIsEnlargedByNearestNeighbourAndCentred) {
    write_png("small.png", 64, 32, coordinates);
    SdlLogCapture capture;
    int32_t handle = gfx_load_sprite(asset("small.png").c_str(), 200, 200);
    ASSERT_NE(handle, 0);
    const SpriteEntry *entry = drawn(handle);
    EXPECT_EQ(entry->source.width, 64);
    EXPECT_EQ(entry->source.height, 32);
    EXPECT_EQ(entry->source.under_provisioned, 1);
    EXPECT_EQ(entry->source.decoded_bytes, 8192u);
    EXPECT_TRUE(
        has_line(capture.lines(),
                 "Talvex sprite source underprovisioned: status=source-underprovisioned path=" + file("small.png") +
                     " logical=200x200 required=200x200 prepared=200x200 source=64x32 decoded_bytes=8192 "
                     "prepared_bytes=160000"));

    // s = 3.125: 200 x 100 drawn at row 50, bands of 50 rows above and below.
    std::vector<Rgba> texels = sprite_texels(entry);
    ASSERT_EQ(texels.size(), 200u * 200u);
    auto at = [&](int x, int y) { return texels[y * 200 + x]; };
    for (int x : {0, 99, 199}) {
        EXPECT_EQ(at(x, 49), kClear) << x;
        EXPECT_EQ(at(x, 150), kClear) << x;
    }
    for (int y : {50, 100, 149}) {
        for (int x : {0, 3, 4, 100, 199}) {
            Rgba expected = coordinates(static_cast<int>(x / 3.125f), static_cast<int>((y - 50) / 3.125f));
            EXPECT_EQ(at(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(SpriteBake, ALargePngIsReducedWithoutAWarning) {
    write_png("large.png", 400, 400, [](int x, int y) { return Rgba{x / 2, y / 2, 0, 255}; });
    SdlLogCapture capture;
    int32_t handle = gfx_load_sprite(asset("large.png").c_str(), 100, 100);
    ASSERT_NE(handle, 0);
    const SpriteEntry *entry = drawn(handle);
    EXPECT_EQ(entry->source.under_provisioned, 0);
    EXPECT_EQ(count_prefix(capture.lines(), "Talvex sprite source underprovisioned"), 0);
    std::vector<Rgba> texels = sprite_texels(entry);
    EXPECT_EQ(texels[0], (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(texels[99 * 100 + 99], (Rgba{198, 198, 0, 255}));  // source pixel 396
}

TEST_F(SpriteBake, TransparentPixelsLoseTheirColour) {
    write_png("alpha.png", 3, 1, [](int x, int) {
        if (x == 0) return Rgba{255, 0, 0, 0};       // colour under zero alpha
        if (x == 1) return Rgba{200, 100, 50, 128};  // partly transparent: quantised
        return Rgba{10, 20, 30, 255};
    });
    int32_t handle = gfx_load_sprite(asset("alpha.png").c_str(), 3, 1);
    ASSERT_NE(handle, 0);
    std::vector<Rgba> texels = sprite_texels(drawn(handle));
    EXPECT_EQ(texels[0], kClear);
    EXPECT_EQ(texels[1], (Rgba{199, 100, 50, 128}));  // 200 -> 100 premultiplied -> 199
    EXPECT_EQ(texels[2], (Rgba{10, 20, 30, 255}));
}

TEST_F(SpriteBake, OneSvgAtTwoSizesIsTwoBakes) {
    write_text("box.svg", solid_svg(10, 10, "red"));
    int32_t wide = gfx_load_sprite(asset("box.svg").c_str(), 100, 50);
    int32_t square = gfx_load_sprite(asset("box.svg").c_str(), 50, 50);
    ASSERT_NE(wide, 0);
    ASSERT_NE(square, 0);
    EXPECT_NE(wide, square);
    EXPECT_EQ(gfx_sprite_live_count(), 2);
    // A square document in a 100 x 50 box: 50 x 50 centred, at x 25.
    std::vector<Rgba> texels = sprite_texels(drawn(wide));
    EXPECT_EQ(texels[25 * 100 + 24], kClear);
    EXPECT_EQ(texels[25 * 100 + 25], kRed);
    EXPECT_EQ(texels[25 * 100 + 74], kRed);
    EXPECT_EQ(texels[25 * 100 + 75], kClear);
    for (const Rgba &texel : sprite_texels(drawn(square))) ASSERT_EQ(texel, kRed);
}

TEST_F(SpriteBake, AnSvgWithOnlyAViewBoxTakesItsProportions) {
    write_text("viewbox.svg", solid_svg(40, 20, "red", false));
    int32_t handle = gfx_load_sprite(asset("viewbox.svg").c_str(), 40, 40);
    ASSERT_NE(handle, 0);
    std::vector<Rgba> texels = sprite_texels(drawn(handle));
    EXPECT_EQ(texels[9 * 40 + 20], kClear);
    EXPECT_EQ(texels[10 * 40 + 20], kRed);
    EXPECT_EQ(texels[29 * 40 + 20], kRed);
    EXPECT_EQ(texels[30 * 40 + 20], kClear);
}

// The SVG path reports no source pixels; the raster decoder reports the
// decoded size.
// Cairo surfaces stop at 32,767 pixels a side; wider bakes are drawn in tiles.
TEST_F(SpriteBake, AnSvgWiderThanOneCairoSurfaceIsDrawnWhole) {
    write_text("strip.svg", solid_svg(33000, 2, "red"));
    uint8_t *pixels = nullptr;
    ASSERT_EQ(svg_rasterize_file(file("strip.svg").c_str(), 33000, 2, &pixels), 1);
    for (int x : {0, 32766, 32767, 32999}) {
        const uint8_t *p = pixels + (33000 + x) * 4;  // second row
        EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), kRed) << x;
    }
    SDL_free(pixels);
}

TEST_F(SpriteBake, TheFormatFollowsTheNameIgnoringCase) {
    write_text("upper.SVG", solid_svg(4, 4, "red"));
    write_png("raster.svg.png", 2, 2, [](int, int) { return Rgba{0, 0, 255, 255}; });
    int32_t upper = gfx_load_sprite(asset("upper.SVG").c_str(), 4, 4);
    ASSERT_NE(upper, 0);
    EXPECT_EQ(drawn(upper)->source.width, 0);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(upper))[5], kRed);
    int32_t raster = gfx_load_sprite(asset("raster.svg.png").c_str(), 4, 4);
    ASSERT_NE(raster, 0);
    EXPECT_EQ(drawn(raster)->source.width, 2);
    EXPECT_EQ(gfx_sprite_lookup(raster)->source.decoded_bytes, 16u);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(raster))[5], (Rgba{0, 0, 255, 255}));
}

TEST_F(SpriteBake, ABrokenSvgFailsTheLoadAndFreesTheSlot) {
    write_text("broken.svg", "<svg");
    SdlLogCapture capture;
    EXPECT_EQ(gfx_load_sprite(asset("broken.svg").c_str(), 8, 8), 0);
    const std::string path = file("broken.svg");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"gfx_load_sprite: failed to bake " + path + " at logical=8x8 raster=8x8",
                                        "gfx_load_sprite: failed path=" + asset("broken.svg") + " resolved=" + path}));
    EXPECT_EQ(gfx_sprite_live_count(), 0);
    write_text("fine.svg", solid_svg(8, 8, "red"));
    EXPECT_EQ(gfx_load_sprite(asset("fine.svg").c_str(), 8, 8), 1);  // slot 0, generation 0
}

// The kit's backdrop as the guest loads it: the load line, then at its first
// draw the preparation line, and an opaque image.
TEST_F(SpriteBake, TheKitBackdropBakesOpaqueWithItsLogLines) {
    const std::filesystem::path source =
        std::filesystem::path(TALVEX_SOURCE_DIR) / "assets/art/canonical/ui/kit/backdrop.svg";
    std::filesystem::create_directories(file("assets/art/canonical/ui/kit"));
    std::filesystem::copy_file(source, file("assets/art/canonical/ui/kit/backdrop.svg"));
    const std::string path = file("assets/art/canonical/ui/kit/backdrop.svg");
    const auto bytes = std::filesystem::file_size(path);

    SdlLogCapture capture;
    int32_t handle = gfx_load_sprite(asset("assets/art/canonical/ui/kit/backdrop.svg").c_str(), 2000, 900);
    ASSERT_EQ(handle, 1);
    const SpriteEntry *entry = drawn(handle);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{
                  "gfx_load_sprite: " + path +
                      " (2000x900) -> handle=1 raster=0x0 backend=sdl page=-1 pages=0 sprites=1/256",
                  "Talvex resource preparation: kind=sprite event=initial status=ready handle=1 path=" + path +
                      " logical=2000x900 required=2000x900 prepared=2000x900 source=0x0 source_bytes=" +
                      std::to_string(bytes) + " decoded_bytes=0 prepared_bytes=7200000 density_generation=1"}));
    int opaque = 0;
    std::vector<Rgba> texels = sprite_texels(entry);
    for (const Rgba &texel : texels) opaque += texel.a == 255;
    EXPECT_EQ(opaque, 2000 * 900);
}

// A PNG whose enlarged bake would break the limits is baked at its own
// pixels, which is all it has: its load passes, it draws whole, and the
// warning says what the screen asked for.
TEST_F(SpriteBake, APngTheLimitsCannotHoldEnlargedIsBakedAtItsOwnPixels) {
    SdlEnv pixels("TALVEX_GFX_MAX_SPRITE_PIXELS");
    pixels.set("20000");
    gfx_sprite_limits_forget();
    write_png("a.png", 100, 50, [](int x, int) { return x < 50 ? kRed : kBlue; });
    gfx_hooks_set_sprite_raster_ratio(3, 1);
    SdlLogCapture capture;
    int32_t handle = gfx_load_sprite(asset("a.png").c_str(), 100, 50);
    ASSERT_NE(handle, 0);
    const SpriteEntry *entry = drawn(handle);
    ASSERT_NE(entry->page_texture, nullptr);
    EXPECT_EQ(entry->raster_width, 100);
    EXPECT_EQ(entry->raster_height, 50);
    EXPECT_EQ(entry->required_width, 300);
    EXPECT_EQ(entry->required_height, 150);
    std::vector<Rgba> texels = sprite_texels(entry);
    EXPECT_EQ(texels[49], kRed);
    EXPECT_EQ(texels[50], kBlue);
    EXPECT_EQ(count_prefix(capture.lines(), "Talvex sprite source underprovisioned: status=source-underprovisioned "
                                            "path=" + file("a.png") + " logical=100x50 required=300x150 "
                                            "prepared=100x50 source=100x50"),
              1);
    EXPECT_EQ(count_prefix(capture.lines(), "gfx_load_sprite: sprite_pixels_exceeded"), 0);
    // Loaded again at that size: nothing to bake again.
    EXPECT_EQ(gfx_load_sprite(asset("a.png").c_str(), 100, 50), handle);
    EXPECT_EQ(entry->rebake_pending, 0);
    // An SVG has no pixels of its own to stop at: over the limits it fails.
    write_text("a.svg", solid_svg(100, 50, "red"));
    EXPECT_EQ(gfx_load_sprite(asset("a.svg").c_str(), 100, 50), 0);
    EXPECT_EQ(count_prefix(capture.lines(), "gfx_load_sprite: sprite_pixels_exceeded requested=45000 limit=20000"), 1);
}

// The art the issue met on a 3840 x 2160 screen (the canvas baked at 48/25),
// with the limits as they ship: the bombers' sheet bakes at its own pixels,
// and the kit's discs drawn at 1.58 times their cells bake as large as the
// limits allow.
TEST_F(SpriteBake, TheBombersAndTheDiscsBakeOnA4kScreen) {
    gfx_sprite_limits_forget();
    for (const char *name : {"assets/art/source/gameplay/maze_bombers_players.png",
                             "assets/art/canonical/ui/kit/discs.svg"}) {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::filesystem::copy_file(std::filesystem::path(TALVEX_SOURCE_DIR) / name, file(name));
    }
    gfx_hooks_set_sprite_raster_ratio(48, 25);
    SdlLogCapture capture;
    int32_t bombers = gfx_load_sprite(asset("assets/art/source/gameplay/maze_bombers_players.png").c_str(), 3072, 2048);
    ASSERT_NE(bombers, 0) << ::testing::PrintToString(capture.lines());
    const SpriteEntry *sheet = drawn(bombers);
    ASSERT_NE(sheet->page_texture, nullptr);
    EXPECT_EQ(sheet->raster_width, 3072);
    EXPECT_EQ(sheet->raster_height, 2048);

    int32_t discs = gfx_load_sprite(asset("assets/art/canonical/ui/kit/discs.svg").c_str(), 2560, 800);
    SpriteEntry *disc_sheet = drawn(discs);
    ASSERT_NE(disc_sheet->page_texture, nullptr);
    gfx_sprite_note_demand(disc_sheet, 1.58, 1);
    gfx_prepare_frame_demand(1);
    EXPECT_DOUBLE_EQ(disc_sheet->sampling_multiplier, 1.58);
    const uint64_t baked = uint64_t(disc_sheet->raster_width) * uint64_t(disc_sheet->raster_height);
    EXPECT_LE(baked, 16777216u);
    EXPECT_GT(baked, 16777216u * 99 / 100);
    EXPECT_EQ(count_prefix(capture.lines(), "gfx_load_sprite: sprite_"), 0);
    EXPECT_EQ(count_prefix(capture.lines(), "Talvex sprite physical preparation failed"), 0);
}

TEST_F(SpriteBake, RasterSizesFollowTheRatioAndTheMultiplier) {
    struct Case {
        int32_t length;
        int64_t num, den;
        double multiplier;
        int32_t expected;
    };
    const Case cases[] = {
        {100, 2, 1, 1.0, 200}, {50, 2, 1, 1.0, 100},  {100, 3, 2, 1.0, 150},     {75, 3, 2, 1.0, 113},
        {100, 0, 0, 1.0, 100}, {100, 5, 0, 1.0, 100}, {100, 1, 1, 0.5, 100},     {100, 1, 1, NAN, 100},
        {100, 1, 1, 2.5, 250}, {0, 2, 1, 1.0, 0},     {40000, 2, 1, 1.0, 65536}, {-3, 1, 1, 1.0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gfx_sprite_raster_size(c.length, c.num, c.den, c.multiplier), c.expected)
            << c.length << " at " << c.num << "/" << c.den << " x" << c.multiplier;
    }
}

}  // namespace
}  // namespace talvex::test
