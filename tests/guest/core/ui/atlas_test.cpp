// Art atlases: refused grids, cell placement and alpha, the design-unit
// draws, sprite records, and the kit's discs, corners, icons and tokens.
#include <gtest/gtest.h>

#include <limits>

#include "guest/core/host_frame.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/kit_shapes.h"
#include "kit_fixture.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

// Exercises atlas loading and drawing by calling the drawing functions and reading back the
// sprites they emit into the frame's command buffers. Most tests skip real images: they write a
// made-up handle and grid into a record, draw, and compare source and destination boxes. Emitted
// sprites pile up in call order until a new frame starts, so a test either starts a frame for each
// case or indexes the list by the order of its calls.
constexpr uint32_t kRecord = talvex::fnv1a("game_art_ttt");

class Atlas : public KitTest {
protected:
    // Makes the record look loaded, with handle 9 and no image behind it. The parameters hide the
    // record's fields of the same name, hence the qualified names on the left.
    static void fake_grid(int32_t columns, int32_t rows, int32_t cw, int32_t ch) {
        using namespace game_art_ttt;
        sprite_ref = 9, game_art_ttt::columns = columns, game_art_ttt::rows = rows;
        cell_width = cw, cell_height = ch;
    }
    // The frame read comes last so that it picks up the size just written.
    static void set_display(float w, float h) {
        host_f32[50] = w;
        host_f32[51] = h;
        host_frame_read();
    }
};

TEST_F(Atlas, LoadingRefusesBadGridsAndKeepsTheOldOne) {
    // A real image, so the refusals below can only come from the grid; the same path loads once
    // the grid is valid.
    uint32_t path = guest::text_key("assets/art/canonical/ui/kit/backdrop.svg");
    struct Case {
        // 65537 x 65537 is 2^32 + 131,073, which leaves 131,073 in 32 bits, and 65536 x 65536
        // leaves 0. Checking only the sign of a wrapped product would let the first through.
        int32_t columns, rows, cw, ch;
    } refused[] = {
        {3, 2, 0, 100},        {0, 2, 10, 10},
        {3, -1, 10, 10},       {65537, 1, 65537, 10},  // the width wraps to a plausible 131,073
        {1, 65537, 10, 65537},                         // so does the height
        {65536, 65536, 1, 1},                          // the cell count does not fit
    };
    for (const Case &c : refused) {
        EXPECT_EQ(ui_load_art_atlas(kRecord, -1, 0, path, c.columns, c.rows, c.cw, c.ch), 0) << c.columns;
        EXPECT_EQ(game_art_ttt::sprite_ref, 0);
        EXPECT_EQ(game_art_ttt::columns, 0);
    }
    // 4 x 50 by 2 x 45 is 200 x 90, the backdrop's own 20 to 9 ratio.
    ASSERT_EQ(ui_load_art_atlas(kRecord, -1, 0, path, 4, 2, 50, 45), 1);
    EXPECT_GT(game_art_ttt::sprite_ref, 0);
    EXPECT_EQ(game_art_ttt::width, 200);
    EXPECT_EQ(game_art_ttt::height, 90);
    EXPECT_EQ(game_art_ttt::cell_height, 45);
    int32_t first = game_art_ttt::sprite_ref;
    // A failed load keeps the image and the grid.
    aot_register_literal(talvex::fnv1a("assets/art/missing.svg"), "assets/art/missing.svg");
    // The 1 x 1 grid is valid, so only the missing file can fail this load. Columns staying at 4
    // shows that the new grid was not kept.
    EXPECT_EQ(ui_load_art_atlas(kRecord, -1, 0, talvex::fnv1a("assets/art/missing.svg"), 1, 1, 5, 5), 0);
    EXPECT_EQ(game_art_ttt::sprite_ref, first);
    EXPECT_EQ(game_art_ttt::columns, 4);
}

TEST_F(Atlas, CellsAndAlpha) {
    // Cells count along the rows: in 3 columns of 10 x 20 cells, cell 5 is column 2, row 1, so its
    // source starts at 20, 20. Cell 6 is the first one past the end.
    fake_grid(3, 2, 10, 20);
    struct Case {
        int32_t cell, alpha;
        bool drawn;
        float sx, sy;
        // White with the alpha in the lowest byte, which as a signed number is alpha - 256: 128
        // gives -128. Alpha is clamped first, so 300 gives -1 and -5 gives -256, a sprite still
        // emitted but fully transparent.
        int32_t colour;
    } cases[] = {
        {5, 255, true, 20, 20, -1},   {0, 300, true, 0, 0, -1}, {1, -5, true, 10, 0, -256},
        {4, 128, true, 10, 20, -128}, {6, 255, false, 0, 0, 0}, {-1, 255, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        new_frame();
        gfx_draw_atlas_cell(kRecord, -1, 0, c.cell, 100, 50, 30, 40, c.alpha, 90);
        std::vector<EmittedSprite> s = sprites();
        ASSERT_EQ(s.size(), c.drawn ? 1u : 0u) << c.cell;
        if (!c.drawn) continue;
        EXPECT_EQ(s[0].sprite, 9);
        EXPECT_EQ(s[0].colour, c.colour) << c.alpha;
        // The origin 15, 20 is half the drawn 30 x 40 box, not half the 10 x 20 source cell.
        EXPECT_EQ(s[0].f, (std::vector<float>{100, 50, 30, 40, c.sx, c.sy, 10, 20, 15, 20, 1, 1, 90})) << c.cell;
    }
    new_frame();
    gfx_draw_atlas_cell(kRecord, -1, 0, 0, 0, 0, 0, 10, 255, 0);  // an empty box
    // Handle 0 stands for no image, so the next draw emits nothing although its grid and box are
    // valid.
    game_art_ttt::sprite_ref = 0;
    gfx_draw_atlas_cell(kRecord, -1, 0, 0, 0, 0, 10, 10, 255, 0);
    EXPECT_TRUE(sprites().empty());
    // 0.5 x 255 is 127.5, cut down rather than rounded.
    EXPECT_EQ(ui_alpha_to_byte(0.5f), 127);
    EXPECT_EQ(ui_alpha_to_byte(2), 255);
    EXPECT_EQ(ui_alpha_to_byte(-1), 0);
    // NaN needs its own answer, because converting it to an integer is undefined in C++.
    EXPECT_EQ(ui_alpha_to_byte(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(Atlas, DesignUnitDrawsMapThroughTheCanvas) {
    fake_grid(3, 2, 10, 20);
    set_display(1000, 900);  // scale 0.5, offset y 225
    ui_draw_atlas_cell(kRecord, -1, 0, 2, 100, 100, 40, 60, 255);
    ui_draw_sprite_design(kRecord, -1, 0, 2, 100, 100, 40, 60, 255, 45);
    set_display(0, 0);  // the guarded form keeps no offset, the unguarded one does
    ui_draw_atlas_cell(kRecord, -1, 0, 2, 100, 100, 40, 60, 255);
    ui_draw_sprite_design(kRecord, -1, 0, 2, 100, 100, 40, 60, 255, 0);
    // Cell 6 lies outside the 3 x 2 grid, so five calls leave four sprites.
    ui_draw_atlas_cell(kRecord, -1, 0, 6, 100, 100, 40, 60, 255);
    std::vector<EmittedSprite> s = sprites();
    ASSERT_EQ(s.size(), 4u);
    // 100 x 0.5 = 50 across, 100 x 0.5 + 225 = 275 down, and the 40 x 60 box halves to 20 x 30.
    EXPECT_EQ(std::vector<float>(s[0].f.begin(), s[0].f.begin() + 4), (std::vector<float>{50, 275, 20, 30}));
    EXPECT_EQ(s[1].f[1], 275.0f);
    EXPECT_EQ(s[1].f[12], 45.0f);
    EXPECT_EQ(std::vector<float>(s[2].f.begin(), s[2].f.begin() + 2), (std::vector<float>{100, 100}));
    // With no display the scale is 1 here, and centring the 2000 x 900 canvas on nothing gives
    // offsets of -1000 and -450: 100 - 1000 = -900 and 100 - 450 = -350.
    EXPECT_EQ(std::vector<float>(s[3].f.begin(), s[3].f.begin() + 2), (std::vector<float>{-900, -350}));
}

TEST_F(Atlas, SpriteRecords) {
    constexpr uint32_t kShield = talvex::fnv1a("main_recovery_shield");
    main_recovery_shield::sprite_ref = 4;
    main_recovery_shield::width = 90;
    // A zero height alone stops the draw, even with a handle and a width set.
    main_recovery_shield::height = 0;
    gfx_draw_sprite_record(kShield, -1, 0, 5, 6, 255, 0);
    EXPECT_TRUE(sprites().empty());
    main_recovery_shield::height = 80;
    gfx_draw_sprite_record(kShield, -1, 0, 5, 6, 255, 0);
    std::vector<EmittedSprite> s = sprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(std::vector<float>(s[0].f.begin(), s[0].f.begin() + 4), (std::vector<float>{5, 6, 90, 80}));
    EXPECT_EQ(ui_atlas_sprite_ref(kShield, -1, 0), 4);
}

TEST_F(Atlas, KitShapes) {
    fake_kit_atlases();
    // Full discs fill the fifth row, at 64 + colour. Colour 16 would be cell 80, one past the 16 x
    // 5 grid, and -1 would be cell 63.
    ui_draw_circle(500, 400, 79, 3, 1);             // cell 67, a 160 square
    ui_draw_disc_corner(3, 200, 100, 40, 9, 0.5f);  // cell 1 + 2 + 16 + 32 = 51
    ui_draw_disc_corner(0, 200, 100, 40, 2, 1);     // cell 4
    ui_draw_icon(6, 10, 20, 64, 1, 1);              // cell 22
    ui_draw_token(2, 0, 0, 100, 1);
    ui_draw_circle(0, 0, 0, 3, 1);     // no radius
    ui_draw_circle(0, 0, 10, 16, 1);   // no such colour
    ui_draw_circle(0, 0, 10, -1, 1);   // nor this one (its cell would be a corner piece)
    // Icon 16 would land on cell 16, a valid cell in the second row, so the grid's own bounds
    // would not stop it.
    ui_draw_icon(16, 0, 0, 10, 0, 1);  // icons are 0 to 15
    ui_draw_token(3, 0, 0, 10, 1);
    std::vector<EmittedSprite> s = sprites();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].sprite, 1);
    EXPECT_EQ(s[0].f, (std::vector<float>{420, 320, 160, 160, 480, 640, 160, 160, 80, 80, 1, 1, 0}));
    // Cell 51 is column 3, row 3, so its source starts at 3 x 160 = 480 both ways.
    EXPECT_EQ(std::vector<float>(s[1].f.begin(), s[1].f.begin() + 6), (std::vector<float>{155, 55, 50, 50, 480, 480}));
    EXPECT_EQ(s[1].colour, 127 - 256);
    EXPECT_EQ(std::vector<float>(s[2].f.begin(), s[2].f.begin() + 6), (std::vector<float>{195, 95, 50, 50, 640, 0}));
    EXPECT_EQ(s[3].sprite, 2);
    EXPECT_EQ(std::vector<float>(s[3].f.begin(), s[3].f.begin() + 6), (std::vector<float>{10, 20, 64, 64, 768, 128}));
    EXPECT_EQ(s[4].sprite, 3);
    EXPECT_EQ(s[4].f[4], 512.0f);
}

}  // namespace
}  // namespace guest_test
