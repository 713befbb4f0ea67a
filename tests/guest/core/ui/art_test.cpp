// The program's art: every file the guest names exists in the built asset
// root, is baked by the runtime, and has the ratio its loader assumes (an
// atlas is exactly columns x cell width by rows x cell height, since the
// baker fits the whole image); the loaders' grids agree with this table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cstdio>

#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "kit_fixture.h"
#include "runtime/guest_functions.h"
#include "runtime/guest_sprites.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

// Checks one table of images against both the files on disk and the program's own loading code.
// The first test reads each file's stated size straight from its bytes, compares the ratio with
// the row, then loads the file through the runtime. The second sets the display to the design
// size, runs the main loading call once and reads the filled records back by hashed field name, so
// a row with a record must change together with its loader. Both rely on the fixture, which points
// the runtime at the build's assets and collects the log lines searched here.
struct ArtFile {
    const char *path;       // under assets/art/
    int32_t width, height;  // the image's ratio, as the loader's size at scale 1
    const char *record;     // the record the program loads it into, or null
    int32_t columns, rows;  // its grid (1 x 1 for a plain sprite)
};

// A grid row must divide evenly: the numerals, 640 x 96 in 10 x 1, have cells of 64 x 96. Rows
// with a null record take part in the file test only.
const ArtFile kArt[] = {
    {"canonical/ui/kit/discs.svg", 2560, 800, "kit.art.discs", 16, 5},
    {"canonical/ui/kit/icons.svg", 2048, 256, "kit.art.icons", 16, 2},
    {"canonical/ui/kit/tokens.svg", 768, 256, "kit.art.tokens", 3, 1},
    {"canonical/ui/kit/backdrop.svg", 2000, 900, "kit.art.backdrop", 1, 1},
    {"canonical/tic_tac_toe.svg", 256, 256, "main_art_ttt", 1, 1},
    {"canonical/go_fish.svg", 256, 256, "main_art_fish", 1, 1},
    {"canonical/maze_bombers.svg", 256, 256, "main_art_maze", 1, 1},
    {"canonical/checkers.svg", 256, 256, "main_art_checkers", 1, 1},
    {"canonical/naval_grid.svg", 256, 256, "main_art_naval", 1, 1},
    {"canonical/word_match.svg", 256, 256, "main_art_word", 1, 1},
    {"canonical/sketch_guess.svg", 256, 256, "main_art_sketch", 1, 1},
    {"canonical/caption_party.svg", 256, 256, "main_art_caption", 1, 1},
    {"canonical/chess.svg", 256, 256, "main_art_chess", 1, 1},
    {"canonical/overhead_rally.svg", 256, 256, "main_art_rally", 1, 1},
    {"canonical/ui/pregame/status-ready.svg", 60, 60, "main_pregame_ready", 1, 1},
    {"canonical/ui/pregame/status-not-ready.svg", 60, 60, "main_pregame_not_ready", 1, 1},
    {"canonical/ui/pregame/status-loading.svg", 60, 60, "main_pregame_loading", 1, 1},
    {"canonical/ui/pregame/status-unavailable.svg", 60, 60, "main_pregame_unavailable", 1, 1},
    {"canonical/ui/pregame/status-start-disabled.svg", 60, 60, "main_pregame_start_disabled", 1, 1},
    {"runtime/ui/recovery/recovery-shield.png", 180, 180, "main_recovery_shield", 1, 1},
    {"runtime/ui/landing/family-scene.png", 1077, 610, "main_entry_family_scene", 1, 1},
    {"runtime/ui/host-lobby/oru.png", 312, 320, "main_host_lobby_oru", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-initial.png", 190, 205, "main_host_lobby_guide_initial", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-ready.png", 190, 205, "main_host_lobby_guide_ready", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-copied.png", 190, 205, "main_host_lobby_guide_copied", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-waiting.png", 190, 205, "main_host_lobby_guide_waiting", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-guest-joined.png", 190, 205, "main_host_lobby_guide_guest_joined", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-failure.png", 190, 205, "main_host_lobby_guide_failure", 1, 1},
    {"runtime/ui/host-lobby/guide-robot-cancelled.png", 190, 205, "main_host_lobby_guide_cancelled", 1, 1},
    {"runtime/ui/host-lobby/host-seat.png", 125, 105, "main_host_lobby_host_seat", 1, 1},
    {"runtime/ui/host-lobby/waiting-seat.png", 125, 105, "main_host_lobby_waiting_seat", 1, 1},
    {"runtime/ui/host-lobby/joined-guest-seat.png", 125, 105, "main_host_lobby_joined_guest_seat", 1, 1},
    {"runtime/ui/host-lobby/console-bot.png", 230, 210, "main_host_lobby_console_bot", 1, 1},
    {"canonical/gameplay/tic_tac_toe.svg", 1536, 768, "game_art_ttt", 6, 3},
    {"canonical/gameplay/go_fish.svg", 2048, 512, "game_art_fish", 8, 2},
    {"source/gameplay/maze_bombers_world.png", 1536, 1024, "game_art_maze_world_preview", 6, 4},
    {"source/gameplay/maze_bombers_players.png", 3072, 2048, "game_art_maze_players_preview", 12, 8},
    {"source/gameplay/maze_bombers_controls.png", 1536, 1152, "game_art_maze_controls_preview", 4, 3},
    {"canonical/gameplay/checkers.svg", 1024, 256, "game_art_checkers", 4, 1},
    {"canonical/gameplay/checkers_board.svg", 512, 256, "game_art_checkers_board", 2, 1},
    {"canonical/gameplay/checkers_ui.svg", 1024, 256, "game_art_checkers_ui", 4, 1},
    {"canonical/gameplay/naval_grid.svg", 1024, 256, "game_art_naval", 4, 1},
    {"canonical/gameplay/word_match.svg", 1024, 256, "game_art_word", 4, 1},
    {"canonical/gameplay/word_match_scene.svg", 2000, 900, "game_art_word_scene", 1, 1},
    {"canonical/gameplay/sketch_guess.svg", 1024, 256, "game_art_sketch", 4, 1},
    {"canonical/gameplay/sketch_guess_scene.svg", 2000, 900, "game_art_sketch_scene", 1, 1},
    {"canonical/gameplay/caption_party.svg", 1024, 256, "game_art_caption", 4, 1},
    {"canonical/gameplay/caption_party_scene.svg", 2000, 900, "game_art_caption_scene", 1, 1},
    {"canonical/gameplay/chess.svg", 1536, 1024, "game_art_chess", 6, 4},
    {"canonical/gameplay/overhead_rally.svg", 1024, 512, "game_art_rally", 4, 2},
    {"canonical/gameplay/board_surfaces.svg", 3072, 256, "game_art_surfaces", 12, 1},
    {"canonical/gameplay/numerals.svg", 640, 96, "game_art_numerals", 10, 1},
    {"canonical/gameplay/state_overlays.svg", 1024, 768, "game_art_overlays", 4, 3},
    // Loaded by the naval grid and rally screens.
    {"canonical/gameplay/naval_grid_board.svg", 1000, 1000, nullptr, 1, 1},
    {"canonical/gameplay/naval_grid_hull.svg", 2000, 1000, nullptr, 2, 1},
    {"canonical/gameplay/naval_grid_panel.svg", 600, 600, nullptr, 1, 1},
    {"canonical/gameplay/naval_grid_marker.svg", 512, 128, nullptr, 4, 1},
    {"canonical/gameplay/naval_grid_controls.svg", 512, 128, nullptr, 4, 1},
    {"canonical/gameplay/overhead_rally_track.svg", 2048, 1152, nullptr, 1, 1},
    {"canonical/gameplay/overhead_rally_cars.svg", 1024, 256, nullptr, 4, 2},
    {"canonical/gameplay/overhead_rally_ui.svg", 768, 256, nullptr, 6, 2},
};

// A file that cannot be opened yields an empty string, which the caller treats as missing. Binary
// mode keeps PNG bytes free of newline translation.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size an image states: a PNG's header, an SVG root's viewBox.
bool stated_size(const std::string &bytes, bool is_png, double &w, double &h) {
    if (is_png) {
        // 24 bytes reach just past the height: an 8 byte signature, the header chunk's length and
        // type (4 each), then width at 16 and height at 20. The compare starts at 1 because the
        // signature's first byte is not a letter.
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
        // PNG integers are big-endian: 00 00 07 D0 gives 7 x 256 + 208 = 2000. The cast to uint8_t
        // comes first, since a signed char such as D0 would otherwise extend its sign over the
        // higher bytes.
        auto be32 = [&](size_t at) {
            return double(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                          uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
        };
        w = be32(16), h = be32(20);
        return true;
    }
    size_t root = bytes.find("<svg");
    // The search text fixes the origin at 0 0, so a root with any other origin, or other spacing,
    // is refused. If no root was found, this search starts at npos and finds nothing either.
    size_t box = bytes.find("viewBox=\"0 0 ", root);
    // A '>' between the root and the viewBox means that the root tag has already closed and the
    // viewBox belongs to an inner element, whose size says nothing about the whole image.
    if (root == std::string::npos || box == std::string::npos || bytes.find('>', root) < box) return false;
    // Both numbers must convert and be positive; a zero size would make both sides of the caller's
    // ratio check 0 and pass.
    return std::sscanf(bytes.c_str() + box, "viewBox=\"0 0 %lf %lf\"", &w, &h) == 2 && w > 0 && h > 0;
}

using Art = KitTest;

TEST_F(Art, EveryFileExistsBakesAndHasItsRatio) {
    // The same directory the fixture gives the runtime as its asset root, so the bytes measured
    // here come from the file that the runtime is then asked to load.
    const std::string root = std::string(TALVEX_TEST_BUILD_DIR) + "/bin/app/assets/art/";
    for (const ArtFile &a : kArt) {
        std::string path = std::string("assets/art/") + a.path;
        std::string bytes = read_file(root + a.path);
        // A missing file ends the whole test here, while a wrong ratio or a failed load is
        // recorded and the loop goes on to the next row.
        ASSERT_FALSE(bytes.empty()) << a.path;
        double w = 0, h = 0;
        ASSERT_TRUE(stated_size(bytes, path.ends_with(".png"), w, h)) << a.path;
        // Cross-multiplying compares the ratios without dividing. A 512 x 160 viewBox would match
        // the 2560 x 800 row, as 512 x 800 and 160 x 2560 are both 409,600. The tolerance grows
        // with the image's area.
        EXPECT_NEAR(w * a.height, h * a.width, 1e-6 * w * h) << a.path << " is " << w << " x " << h;
        // The loader is handed only the path's hash, so the text has to be registered under that
        // hash before the load.
        aot_register_literal(talvex::fnv1a(path), path.c_str());
        // Every file is loaded into the same record, the backdrop's, because only the result
        // matters here; the second test looks at the records themselves.
        EXPECT_EQ(guest_load_sprite(talvex::fnv1a("kit.art.backdrop"), -1, 0, talvex::fnv1a(path), a.width, a.height),
                  1)
            << a.path;
    }
    // Searches the lines collected over the whole loop, so a failure that was logged counts even
    // if the call returned 1.
    EXPECT_EQ(logged("gfx_load_sprite: failed").size(), 0u);
}

TEST_F(Art, TheLoadersAskForTheTablesSizesAndGrids) {
    host_f32[50] = 2000;  // design scale 1
    host_f32[51] = 900;
    // Must follow the two writes and precede the loading: the table holds sizes at scale 1, and
    // another display size would give the loaders another scale.
    host_frame_read();
    app_load_main_resources();
    EXPECT_EQ(logged("gfx_load_sprite: failed").size(), 0u);
    int32_t checked = 0;
    for (const ArtFile &a : kArt) {
        // Without a record name there is nothing to read back.
        if (a.record == nullptr) continue;
        uint32_t key = talvex::fnv1a(a.record);
        // FNV-1a works byte by byte, so continuing the record's hash with ".width" gives the key
        // of the full name, such as "kit.art.discs.width".
        auto field = [&](const char *name) { return aot_i32_get(talvex::fnv1a_continue(key, name)); };
        EXPECT_GT(field(".sprite_ref"), 0) << a.record;
        EXPECT_EQ(field(".width"), a.width) << a.record;
        EXPECT_EQ(field(".height"), a.height) << a.record;
        // Plain sprites are 1 x 1 and have no grid to compare.
        if (a.columns * a.rows > 1) {
            EXPECT_EQ(field(".columns"), a.columns) << a.record;
            EXPECT_EQ(field(".rows"), a.rows) << a.record;
            // Multiplying back also catches a cell size that was rounded down: the discs need
            // exactly 16 x 160 = 2560 across and 5 x 160 = 800 down.
            EXPECT_EQ(field(".cell_width") * a.columns, a.width) << a.record;
            EXPECT_EQ(field(".cell_height") * a.rows, a.height) << a.record;
        }
        ++checked;
    }
    // The number of rows that name a record. It guards against rows being skipped unnoticed, and
    // has to change whenever such a row is added or removed.
    EXPECT_EQ(checked, 53);
}

}  // namespace
}  // namespace guest_test
