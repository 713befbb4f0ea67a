// The host's screen while a shared-table game is selected: those games are
// seen only on the players' phones, so the render entry draws the in-game
// shell's page alone, pixel for pixel what the shell's layers draw by
// themselves. Written to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/games/family/family_table.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

class FamilyTablePixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        game_registry_register_games();
        shell::terminal_flow_reset();
        set_connected_seats(2);
        room_active_mask = 0b11;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        entry_navigation::route = 1;
    }
    std::vector<Rgb8> whole_canvas(void) { return region(0, 0, 2000, 900); }
};

TEST_F(FamilyTablePixels, ASharedTableGameShowsTheShellsPageWithoutABoard) {
    family_games::family_table_reset_all();
    ASSERT_EQ(family_games::family_table_start(21, 2, 3, 2, 1), 1);
    for (int32_t game : {21, 27}) {
        SCOPED_TRACE(game);
        selected_game = game;
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save("family-table-" + std::to_string(game));
        EXPECT_EQ(game_shell_state::active, 1);
        const std::vector<Rgb8> drawn = whole_canvas();

        gfx_frame_construction_active = 0;
        gfx_reset_commands();
        gfx_frame_begin();
        shell::game_shell_frame_begin();
        shell::game_shell_update();
        gfx_frame_end(0);
        draw_written_frame();
        const std::vector<Rgb8> shell_only = whole_canvas();
        ASSERT_EQ(drawn.size(), shell_only.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Rgb8 &a = drawn[i], &b = shell_only[i];
            differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace guest_test
