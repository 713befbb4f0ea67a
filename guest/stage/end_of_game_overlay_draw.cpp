// Drawing the results overlay: the cover over the settled game, the card
// with its outcome badge, title and message, the row of figures, and the
// buttons the rematch handshake allows.
#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/end_of_game_overlay_layout.h"
#include "guest/stage/end_of_game_overlay_ready.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

using guest::text_key;

constexpr int32_t kRoleHost = 1;

// The card and its text column.
constexpr float kCardX = 440, kCardY = 130, kCardW = 1120, kCardH = 640, kCardRadius = 48;
constexpr int32_t kCardTone = 4;
constexpr float kColumnTop = 280, kColumnH = 490, kColumnInset = 56, kColumnGap = 16;
constexpr float kTitleH = 100, kMessageH = 56, kFiguresH = 96;

// The badge, centred on x 1000 inside the card's top, above the title: an
// overlay stays on its card, so neither the top bar's pill nor a dialog
// drawn over the card is overlapped by it.
constexpr float kBadgeX = 1000, kBadgeY = 196, kBadgeShadowDrop = 8, kBadgeRadius = 60, kBadgeInset = 5;
constexpr float kBadgeIcon = 64;

// The figures: blocks 260 x 80, 24 apart, centred in their band. The row
// of ready seats takes the band when there are no figures; else it goes
// below lower blocks at the band's top.
constexpr float kBlockW = 260, kBlockH = 80, kBlockGap = 24;
constexpr float kReadyRowH = 64, kLowBlockH = 64, kLowReadyRowH = 48, kReadyRowGap = 12;

struct ButtonLook {
    int32_t icon;
    uint32_t label;
    int32_t style;
    int32_t button;  // the button the keys reach, kShellButtonNone for a flat one
};

// The badge follows the host's own outcome; the title tells the room who won.
void draw_badge(void) {
    ResultsBadgeLook look = results_badge_look(game_shell_results_outcome());
    ui_draw_circle(kBadgeX, kBadgeY + kBadgeShadowDrop, kBadgeRadius, 0, 1);
    ui_draw_circle(kBadgeX, kBadgeY, kBadgeRadius, 0, 1);
    ui_draw_circle(kBadgeX, kBadgeY, kBadgeRadius - kBadgeInset, look.tone, 1);
    ui_draw_icon(look.icon, kBadgeX - kBadgeIcon / 2, kBadgeY - kBadgeIcon / 2, kBadgeIcon, 0, 1);
}

// A final score shows every seat's score, named as the room names it: a
// block per participant in seat order, narrowed to fit the band when there
// are many, a ready seat's block marked.
void draw_seat_scores(float x, float y, float w, float h, int32_t ready_mask) {
    int32_t participants = game_shell_state::terminal_participant_mask;
    OverlaySeatRow row = overlay_seat_row(x, w, kBlockW, kBlockGap);
    if (row.count == 0) return;
    float left = row.left, block_w = row.place_w;
    float top = ui_align_y(y, h, kBlockH, kAlignCentre);
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (ui_mask_has_seat(participants, seat) == 0) continue;
        bool ready = ui_mask_has_seat(ready_mask, seat) != 0;
        if (ready) overlay_draw_ready_ring(left, top, block_w, kBlockH);
        kit_draw_text_block(left, top, block_w, kBlockH, ui_seat_room_name_key(seat),
                            terminal_flow_score_of_seat(seat), 0);
        if (ready) overlay_draw_ready_check(left, top, block_w);
        left += block_w + kBlockGap;
    }
}

// The round reached, then the viewer's score and rank, from `left`, each
// block h high.
void draw_figure_blocks(float left, float top, float h, bool rounds, bool scored) {
    if (rounds) {
        kit_draw_text_block(left, top, kBlockW, h, text_key("Round"), game_shell_state::terminal_round_index,
                            game_shell_state::terminal_round_total);
        left += kBlockW + kBlockGap;
    }
    if (!scored) return;
    kit_draw_text_block(left, top, kBlockW, h, text_key("Score"), game_shell_state::terminal_score, 0);
    left += kBlockW + kBlockGap;
    kit_draw_text_block(left, top, kBlockW, h, text_key("Rank"), game_shell_state::terminal_rank, 0);
}

void draw_figures(float x, float y, float w, float h) {
    int32_t kind = game_shell_state::terminal_result_kind;
    int32_t ready_mask = overlay_ready_mask();
    if (kind == kResultFinalScore) {
        draw_seat_scores(x, y, w, h, ready_mask);
        return;
    }
    bool rounds = game_shell_state::terminal_round_total > 1;
    bool scored = kind >= kResultFinalScore && kind <= kResultRounds;
    int32_t n = (rounds ? 1 : 0) + (scored ? 2 : 0);
    bool ready_row = ready_mask >= 0;
    if (n == 0) {
        if (ready_row) overlay_draw_ready_row(x, ui_align_y(y, h, kReadyRowH, kAlignCentre), w, kReadyRowH, ready_mask);
        return;
    }
    float width = kBlockW * static_cast<float>(n) + kBlockGap * static_cast<float>(n - 1);
    float left = ui_align_x(x, w, width, kAlignCentre);
    if (!ready_row) {
        draw_figure_blocks(left, ui_align_y(y, h, kBlockH, kAlignCentre), kBlockH, rounds, scored);
        return;
    }
    draw_figure_blocks(left, y, kLowBlockH, rounds, scored);
    overlay_draw_ready_row(x, y + kLowBlockH + kReadyRowGap, w, kLowReadyRowH, ready_mask);
}

// Title, message and figures stacked down the card, 16 apart.
void draw_text_column(void) {
    ui_layout_reset(kCardX, kColumnTop, kCardW, kColumnH);
    ui_pad(kColumnInset, 0, kColumnInset, 0);
    ui_begin_column(kColumnGap, 0);
    ui_take(kTitleH);
    uint32_t title[kResultsWordsMax] = {};
    int32_t words = game_shell_results_title(title);
    ui_draw_text_run_centred(kit::fonts::title, title, words, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 0);
    ui_take(kMessageH);
    ui_draw_text_aligned(kit::fonts::body, game_shell_results_message(), ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h,
                         kAlignCentre, 1);
    ui_take(kFiguresH);
    draw_figures(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h);
    ui_pop();
}

void draw_button(const OverlayButton &place, const ButtonLook &look) {
    bool focused = look.button != kShellButtonNone && game_shell_focused_button() == look.button;
    ui_draw_labelled_chip(kit::fonts::label, place.x, kOverlayButtonTop, place.w, kOverlayButtonHeight, look.icon,
                          look.label, look.style, 0, focused ? 1 : 0);
}

void draw_buttons(void) {
    using namespace game_shell_state;
    bool answering = game_shell_answering_rematch() != 0;
    bool accepted = game_shell_viewer_accepted() != 0;
    bool declined = game_shell_viewer_declined() != 0;
    if (role == kRoleHost && terminal_phase == kFlowSettled) {
        draw_button(kPlayAgainButton, {9, text_key("Play again"), 0, kShellButtonPlayAgain});
    } else if (answering && !accepted && !declined) {
        draw_button(kAcceptButton, {3, text_key("Accept"), 0, kShellButtonAccept});
        draw_button(kDeclineButton, {2, text_key("Decline"), 3, kShellButtonDecline});
    } else if (answering && accepted) {
        draw_button(kAcceptButton, {3, text_key("Ready"), 4, kShellButtonNone});
    } else if (terminal_phase != kFlowDeclined) {
        draw_button(kPlayAgainButton, {14, text_key("Waiting"), 4, kShellButtonNone});
    }
    // After a decline there is nothing to wait for: the way back to the
    // lobby is the host's one way on, and the primary button.
    // The quick demo's way back leads home, as its dialog says.
    uint32_t back = solo_demo::active != 0 ? text_key("Home") : text_key("Lobby");
    draw_button(kLobbyButton, {10, back, terminal_phase == kFlowDeclined ? 0 : 1, kShellButtonLobby});
}

}  // namespace

void game_shell_draw_results(void) {
    // Until the card is due the final position stands on its own, undimmed.
    if (game_shell_results_card_shown() == 0) return;
    ui_draw_canvas_dim();  // every game's final position stays visible under the dim
    ui_draw_card_panel(kCardX, kCardY, kCardW, kCardH, kCardRadius, kCardTone);
    draw_badge();
    draw_text_column();
    draw_buttons();
}

}  // namespace shell
