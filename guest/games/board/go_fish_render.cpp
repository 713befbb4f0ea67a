// Go fish's host screen: the seat rows with their books on the left, the
// pond, books and last-move cards along the top, the host's hand as rank
// buttons, the two-step ask panel and the ask button on the right, the
// presentation's banners and flying card over the middle, and the results
// card once the game is over. Drawn from the accepted view, the scene and
// the presentation only, on the 2000 x 900 design canvas.
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/go_fish_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "runtime/state_key.h"

namespace board_games {

namespace {

using guest::text_key;

constexpr uint32_t kFishArt = talvex::fnv1a("game_art_fish");
constexpr int32_t kOpaque = 255;
constexpr int32_t kSeats = 8;
constexpr int32_t kMainColumn = 1;
constexpr int32_t kLeftColumn = 2;
constexpr int32_t kRightColumn = 3;

// The counters' and last move's cards.
constexpr float kCardRadius = 28.0f;
constexpr int32_t kCardStyle = 8;
constexpr float kCounterWidth = 164.0f;
constexpr float kCounterStep = 180.0f;  // 164 and a gap of 16
constexpr float kLastMoveX = 836.0f;

// The banner over the middle, and the card flying in the ask.
constexpr float kBannerX = 740.0f, kBannerY = 312.0f, kBannerW = 520.0f, kBannerH = 96.0f;
constexpr int32_t kBannerStyle = 5;
constexpr float kFlyingStart = 596.0f, kFlyingEnd = 1304.0f, kFlyingY = 302.0f;
constexpr float kFlyingW = 100.0f, kFlyingH = 136.0f;

// The ask panel's step rows.
constexpr int32_t kStepDoneStyle = 6, kStepOpenStyle = 1;
constexpr int32_t kCheckIcon = 3;  // drawn from the icons' light row, to show on the dark disc
constexpr float kChoiceX = 1676.0f, kChoiceW = 236.0f;
// A hint in the small font is wider than the choice's column: it takes the
// row's width less 24 each side.
constexpr float kHintInset = 24.0f;

// The kind of the view's last action when the code is one the view's seats
// could have made, else 0, so a code out of place shows the idle card.
int32_t last_move_kind(void) {
    int32_t code = go_fish_view_last_action();
    return go_fish_action_valid(code, go_fish_view_active_mask()) != 0 ? go_fish_action_kind(code) : 0;
}

int32_t viewer(void) {
    return go_fish_scene_viewer;
}

void draw_cell(int32_t cell, float x, float y, float w, float h) {
    ui_draw_atlas_cell(kFishArt, -1, 0, cell, x, y, w, h, kOpaque);
}

void draw_headings(void) {
    ui_draw_section_heading(kLeftColumn, text_key("Players"));
    ui_draw_section_heading(kRightColumn, text_key("Your move"));
}

void draw_seat_row(int32_t seat) {
    go_fish_layout_target_button(go_fish_seat_row_slot(seat));
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    if (seat == go_fish_scene_selected_target) ui_draw_rounded_rect_outset(x, y, w, h, h * 0.5f, 2, 8);
    int32_t active = go_fish_view_phase() == 1 && seat == go_fish_view_turn() ? 1 : 0;
    int32_t self = seat == viewer() ? 1 : 0;
    ui_draw_player_card(x, y, w, h, seat, go_fish_seat_label(seat), text_key(""), active, self);
    int32_t books = go_fish_view_seat_books(seat);
    float number_w = ui_number_text_width(kit::fonts::heading, books);
    ui_draw_number(kit::fonts::heading, books, x + w * 0.5f, y, w * 0.5f - 28, h, kAlignEnd, self != 0 ? 0 : 4);
    draw_cell(kGoFishCellBook, x + w - 28 - number_w - h * 0.5f - 8, y + h * 0.25f, h * 0.5f, h * 0.5f);
}

void draw_seat_list(void) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (go_fish_seat_row_slot(seat) >= 0 && go_fish_view_seat_plays(seat) != 0) draw_seat_row(seat);
    }
}

void draw_counter(float x, float y, float h, int32_t cell, int32_t value, uint32_t label) {
    ui_draw_framed_rect(x, y, kCounterWidth, h, kCardRadius, kCardStyle);
    draw_cell(cell, x + 16, y + 20, 64, 64);
    ui_draw_number(kit::fonts::heading, value, x + 80, y + 20, 68, 64, kAlignCentre, 4);
    ui_draw_text_centred(kit::fonts::small, label, x, y + 94, kCounterWidth, 44, 6);
}

void draw_counters(void) {
    go_fish_layout_card_row();
    float x = ui_rect_x_get(), y = ui_rect_y_get(), h = ui_rect_h_get();
    draw_counter(x, y, h, kGoFishCellPond, go_fish_view_stock(), text_key("Pond"));
    draw_counter(x + kCounterStep, y, h, kGoFishCellBook, go_fish_view_total_books(), text_key("Books"));
}

struct LastMoveRow {
    int32_t cell;
    uint32_t text;
    int32_t colour;
};

LastMoveRow last_move_row(int32_t kind) {
    uint32_t text = go_fish_last_move_text_key(kind);
    switch (kind) {
        case 1:
        case 5:
            return {kGoFishCellPassed, text, 5};
        // A lucky fish came from the pond, not from a hand: the line cast,
        // in the colour of good news.
        case 2:
            return {kGoFishCellFishing, text, 5};
        case 3:
        case 4:
            return {kGoFishCellFishing, text, 4};
        default:
            return {kGoFishCellFish, text, 4};
    }
}

void draw_last_move(void) {
    go_fish_layout_card_row();
    float y = ui_rect_y_get(), h = ui_rect_h_get();
    float x = kLastMoveX, w = ui_rect_x_get() + ui_rect_w_get() - kLastMoveX;
    ui_draw_framed_rect(x, y, w, h, kCardRadius, kCardStyle);
    LastMoveRow row = last_move_row(last_move_kind());
    draw_cell(row.cell, x + 24, y + 24, 102, 102);
    ui_draw_text_aligned(kit::fonts::small, text_key("Last move"), x + 150, y + 20, w - 174, 40, kAlignStart, 6);
    ui_draw_text_fitted(kit::fonts::label, row.text, x + 150, y + 64, w - 174, 60, kAlignStart, row.colour);
}

void draw_rank_button(int32_t n, int32_t rank) {
    go_fish_layout_rank_button(n);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    if (rank == go_fish_scene_selected_rank) {
        y -= go_fish_scene_primary_pressed != 0 ? kGoFishChosenRankPressedLift : kGoFishChosenRankLift;
        ui_draw_rounded_rect_outset(x, y, w, h, 24, 5, 8);
    }
    ui_draw_card_panel(x, y, w, h, 22, 4);
    ui_draw_rounded_rect(x + 14, y + 0.36f * h, w - 28, 0.4f * h, 16, 2, 1);
    draw_cell(kGoFishCellFish, x + (w - 0.4f * h) * 0.5f, y + 0.36f * h, 0.4f * h, 0.4f * h);
    ui_draw_text_palette(kit::fonts::heading, go_fish_rank_label(rank), x + 18, y + 12, 0);
    ui_draw_circle(x + w - 30, y + h - 30, 22, 0, 1);
    ui_draw_number(kit::fonts::label, go_fish_view_rank_count(rank), x + w - 52, y + h - 52, 44, 44, kAlignCentre, 4);
}

void draw_hand(void) {
    int32_t n = 0;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        if (go_fish_view_rank_count(rank) > 0) draw_rank_button(n++, rank);
    }
}

void draw_step_row(int32_t n, uint32_t title, int32_t done) {
    go_fish_layout_step_row(n);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get();
    ui_draw_framed_rect(x, y, w, ui_rect_h_get(), kCardRadius, done != 0 ? kStepDoneStyle : kStepOpenStyle);
    ui_draw_circle(x + 46, y + 46, 26, 0, 1);
    if (done != 0) {
        ui_draw_icon(kCheckIcon, x + 30, y + 30, 32, 1, 1);
    } else {
        ui_draw_number(kit::fonts::label, n + 1, x + 20, y + 20, 52, 52, kAlignCentre, 4);
    }
    ui_draw_text_fitted(kit::fonts::label, title, x + 88, y + 20, w - 108, 52, kAlignStart, done != 0 ? 0 : 4);
}

// The step's choice in large letters, or the hint how to make it.
void draw_choice(float y, int32_t chosen, uint32_t choice, uint32_t hint) {
    if (chosen != 0) {
        ui_draw_text_fitted(kit::fonts::heading, choice, kChoiceX, y, kChoiceW, 56, kAlignStart, 0);
        return;
    }
    ui_begin_panel(kRightColumn);
    float x = ui_rect_x_get() + kHintInset, w = ui_rect_w_get() - 2 * kHintInset;
    ui_draw_text_fitted(kit::fonts::small, hint, x, y + 6, w, 44, kAlignStart, 7);
}

void draw_ask_steps(void) {
    int32_t rank = go_fish_scene_selected_rank, target = go_fish_scene_selected_target;
    int32_t rank_done = rank >= 0 && rank < kGoFishRanks ? 1 : 0;
    int32_t target_done = go_fish_view_seat_plays(target);
    draw_step_row(0, text_key("Pick a card"), rank_done);
    draw_step_row(1, text_key("Pick a player"), target_done);
    draw_choice(314, rank_done, go_fish_rank_label(rank), text_key("Tap a card in your hand"));
    draw_choice(484, target_done, go_fish_seat_label(target), text_key("Tap a player on the left"));
}

void draw_action_panel(void) {
    // The turn waits for a phone that dropped: the card says so, not that
    // the friend is playing.
    if (go_fish_view_phase() == 1 && go_fish_view_turn() != viewer() &&
        ui_seat_reconnecting(go_fish_view_turn()) != 0) {
        ui_draw_status_card(text_key("Reconnecting"), text_key("Please wait..."), 3);
        return;
    }
    if (go_fish_view_turn() != viewer()) {
        uint32_t title = static_cast<uint32_t>(ui_pick_by_practice(static_cast<int32_t>(text_key("Friend's turn")),
                                                                   static_cast<int32_t>(text_key("Bot's turn"))));
        ui_draw_status_card(title, text_key("Watch the pond."), 1);
        return;
    }
    draw_ask_steps();
}

uint32_t ask_button_label(int32_t can_act, int32_t pressed) {
    if (can_act != 0) return pressed != 0 ? text_key("Asking...") : text_key("Ask!");
    int32_t turn = go_fish_view_turn();
    return turn >= 0 && turn < kSeats && turn != viewer() ? text_key("Waiting") : text_key("Ask!");
}

void draw_ask_button(void) {
    go_fish_layout_ask_button();
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    int32_t can_act = go_fish_scene_can_act != 0 ? 1 : 0;
    int32_t pressed = go_fish_scene_primary_pressed != 0 ? 1 : 0;
    ui_draw_toggle(x, y, w, h, can_act != 0 ? 0 : 4, pressed, 0);
    float drop = pressed != 0 ? 6.0f : 0.0f;
    ui_draw_text_centred(kit::fonts::heading, ask_button_label(can_act, pressed), x, y + drop, w, h,
                         can_act != 0 ? 0 : 7);
}

void draw_results(void) {
    ui_draw_status_card(ui_winners_text_key(go_fish_view_winners(), viewer()), shell::game_shell_results_card_hint(), 4);
}

void draw_flying_card(void) {
    bool from_viewer = go_fish_present_event_asker == viewer();
    float start = from_viewer ? kFlyingStart : kFlyingEnd, end = from_viewer ? kFlyingEnd : kFlyingStart;
    float x = start + (end - start) * go_fish_present_progress();
    draw_cell(kGoFishCellCard, x, kFlyingY, kFlyingW, kFlyingH);
    int32_t rank = go_fish_present_event_rank;
    if (rank >= 0 && rank < kGoFishRanks) {
        ui_draw_text_palette(kit::fonts::heading, go_fish_rank_label(rank), x + 14, kBannerY, 4);
    }
}

struct BannerRow {
    int32_t cell;
    uint32_t text;
};

// The banner of a stage that shows one; cell -1 for the others.
BannerRow banner_row(int32_t stage) {
    switch (stage) {
        case kGoFishStagePassed:
            return {kGoFishCellPassed, text_key("Cards passed!")};
        case kGoFishStageFish:
            return {kGoFishCellFish, text_key("Go fish!")};
        case kGoFishStageNewCard:
            return {kGoFishCellCard, text_key("New card in hand")};
        case kGoFishStageBook:
            return {kGoFishCellBook, text_key("Book complete!")};
        case kGoFishStageHandOff:
            return {kGoFishCellFish, text_key("Turn passes on")};
        case kGoFishStageShuffle:
            return {kGoFishCellFish, text_key("Shuffling new hands")};
        default:
            return {-1, text_key("")};
    }
}

void draw_banner(void) {
    if (go_fish_present_asking() != 0) {
        ui_draw_pill(kBannerX, kBannerY, kBannerW, kBannerH, kBannerStyle);
        ui_draw_text_centred(kit::fonts::label, text_key("Asking..."), kBannerX, kBannerY, kBannerW, kBannerH, 0);
    }
    int32_t stage = go_fish_present_stage;
    if (stage == kGoFishStageAsk) {
        draw_flying_card();
        return;
    }
    BannerRow row = banner_row(stage);
    if (row.cell < 0) return;
    ui_draw_pill(kBannerX, kBannerY, kBannerW, kBannerH, kBannerStyle);
    draw_cell(row.cell, kBannerX + 24, kBannerY + 12, 72, 72);
    ui_draw_text_fitted(kit::fonts::label, row.text, kBannerX + 110, kBannerY, 380, kBannerH, kAlignStart, 0);
}

void draw_waiting(void) {
    ui_layout_game_column(kMainColumn);
    float x = ui_rect_x_get(), w = ui_rect_w_get();
    draw_cell(kGoFishCellFish, x + (w - 220) * 0.5f, 292, 220, 220);
    ui_draw_text_centred(kit::fonts::heading, text_key("Swimming back to the table"), x, 552, w, 70, 5);
    ui_draw_text_centred(kit::fonts::body, text_key("Your hand stays private."), x, 632, w, 50, 4);
    ui_draw_status_card(text_key("Reconnecting"), text_key("Please wait..."), 3);
}

}  // namespace

uint32_t go_fish_last_move_text_key(int32_t kind) {
    switch (kind) {
        case 1:
            return text_key("A match! Cards passed");
        case 2:
            return text_key("Lucky fish! Go again");
        case 3:
            return text_key("Go fish! Next turn");
        case 4:
            return text_key("No match! Next turn");
        case 5:
            return text_key("Book complete!");
        default:
            return text_key("The pond is ready");
    }
}

void go_fish_render(int32_t) {
    if (go_fish_scene_ready == 0) return;
    if (go_fish_view_valid == 0) {
        draw_waiting();
        return;
    }
    draw_headings();
    draw_seat_list();
    draw_counters();
    draw_last_move();
    // Once the game is over the panel says so with the top bar: no hand to
    // pick from, no ask to make and no banner of a move.
    if (go_fish_view_phase() == 2) {
        draw_results();
        return;
    }
    draw_hand();
    draw_action_panel();
    draw_ask_button();
    draw_banner();
}

}  // namespace board_games
