// The chrome drawn around a room game: the backdrop and column cards under
// it, then over it the top bar, the connection strip, the results overlay
// and the open dialog.
#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/results_outcome.h"
#include "runtime/state_key.h"

namespace shell {

namespace {

// A game's screen is drawn between game_shell_frame_begin, which lays the backdrop and column
// cards, and game_shell_update, which paints the chrome over it; later drawing covers earlier.
// What appears is chosen from game_shell_state and the recovery flow. Positions come from the
// shared rectangle that ui_layout_page sets, so each drawing step lays out its own slot first.
constexpr float kIconTextGap = 16;

struct BannerLook {
    int32_t tone, icon, second_row, text_colour;
};

BannerLook banner_look(void) {
    using namespace game_shell_state;
    BannerLook look{1, 14, 1, 4};
    // A negative seat means no single player is on turn, so everyone counts as moving.
    bool moving = current_turn_seat < 0 || current_turn_seat == viewer_seat;
    int32_t shown = game_shell_banner_status();
    if (shown == kShellResults) {
        // "Game over" carries the host's own outcome's icon, as the
        // results card's badge does.
        look = {4, results_badge_look(game_shell_results_outcome()).icon, 0, 0};
    } else if (shown == kShellPlaying && moving) {
        look = {5, 4, 0, 0};
    }
    // This comes last because it replaces the tone and text colour picked above while keeping
    // their icon.
    if (high_contrast != 0) look = {4, look.icon, 0, 0};
    return look;
}

// The pill fills the title slot; icon and text are centred in it as one
// group, 16 apart.
void draw_turn_banner(void) {
    ui_layout_page(1);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    BannerLook look = banner_look();
    uint32_t text = game_shell_turn_banner();
    ui_draw_pill(x, y, w, h, look.tone);
    float icon = h * 0.5f;
    float text_w = ui_measure_text(kit::fonts::label, text);
    // In the 520 x 76 pill the icon is 38 wide; with text 200 wide the group is 254, so it starts
    // 133 in from the left edge.
    float left = ui_align_x(x, w, icon + kIconTextGap + text_w, kAlignCentre);
    ui_draw_icon(look.icon, left, ui_align_y(y, h, icon, kAlignCentre), icon, look.second_row, 1);
    ui_draw_text_aligned(kit::fonts::label, text, left + icon + kIconTextGap, y, text_w, h, kAlignStart,
                         look.text_colour);
}

void draw_open_dialog(void) {
    switch (game_shell_state::modal) {
        case 1:
            game_shell_draw_help_dialog();
            break;
        case 2:
            game_shell_draw_leave_dialog();
            break;
        case 3:
            game_shell_draw_results_dialog();
            break;
        default:
            break;
    }
}

}  // namespace

void game_shell_draw_backdrop(void) {
    gfx_set_clear_colour(0.047f, 0.114f, 0.208f, 1);
    gfx_draw_sprite_record(talvex::fnv1a("kit.art.backdrop"), -1, 0, 0, 0, 255, 0);
}

void game_shell_frame_begin(void) {
    game_shell_draw_backdrop();
    if (game_shell_state::active == 0) return;
    ui_draw_column_card(2);
    ui_draw_column_card(3);
}

void game_shell_update(void) {
    if (game_shell_state::active == 0) return;
    game_shell_draw_hud();
    game_shell_draw_status_strip();
    game_shell_draw_results();
    // The overlay takes the place of an open dialog, but the modal value is left alone, so the
    // dialog shows again if the overlay goes while it is still open.
    if (recovery_flow_overlay_shown() != 0) {
        recovery_flow_draw_overlay();
        return;
    }
    draw_open_dialog();
}

void game_shell_draw_hud(void) {
    ui_draw_top_bar();
    ui_layout_page(4);
    ui_draw_icon_button(ui_rect_x, ui_rect_y, ui_rect_w, 0, 1, 0);
    ui_layout_page(3);
    ui_draw_icon_button(ui_rect_x, ui_rect_y, ui_rect_w, 1, game_shell_state::high_contrast != 0 ? 0 : 2, 0);
    // The title starts at 40 + 88 + 28 = 156. Both getters lay the page out again and move the
    // shared rectangle, so they are called after the help button is drawn.
    float title_x = ui_page_left_button_x() + ui_page_left_button_w() + 28;
    ui_draw_text_aligned_shadow(kit::fonts::heading, game_shell_title(), title_x, 0, 620, 106, kAlignStart, 4);
    draw_turn_banner();
}

void game_shell_draw_status_strip(void) {
    if (game_shell_warning_shown() == 0) return;
    ui_layout_page(2);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    ui_draw_pill(x, y, w, h, 3);
    ui_draw_icon(12, x + 20, y + 12, 40, 0, 1);
    // While a recovery runs, its title replaces the plain connection word.
    uint32_t text = recovery_flow::active != 0 ? recovery_flow_title() : game_shell_connection_text();
    // The text starts 12 past the icon (20 + 40 + 12 = 72), and a width of w - 92 leaves 20 free
    // at the right end.
    ui_draw_text_aligned(kit::fonts::label, text, x + 72, y, w - 92, h, kAlignStart, 0);
}

}  // namespace shell
