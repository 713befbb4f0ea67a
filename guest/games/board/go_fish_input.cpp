// Where go fish's controls lie on the design canvas and which one a tap of
// the host lands on: the hand's rank buttons, the other seats' rows and the
// ask button, all placed from the host's accepted view.
#include "guest/core/guest_text.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/go_fish_screen.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kSeats = 8;
constexpr int32_t kMainColumn = 1;
constexpr int32_t kLeftColumn = 2;

// Seven rank buttons fill this width exactly: 6 * 152 + 136 = 1048.
constexpr float kCardRowWidth = 1048.0f;
constexpr float kCardRowHeight = 150.0f;
constexpr float kHandTop = 472.0f;
constexpr float kRankButtonWidth = 136.0f;
constexpr float kRankButtonHeight = 180.0f;
// Each step is the button's size plus a gap of 16, so a change of size needs the same change here.
constexpr float kRankButtonStepX = 152.0f;
constexpr float kRankButtonStepY = 196.0f;
constexpr float kSeatRowMaxHeight = 88.0f;
constexpr float kSeatRowGap = 16.0f;
constexpr float kAskButtonHeight = 150.0f;
constexpr float kStepRowHeight = 150.0f;
constexpr float kStepRowStep = 170.0f;
constexpr int32_t kRightColumn = 3;

// The layout calls leave their result in one shared current rectangle, which this reads. Lay out
// the control right before calling it, since any later layout call replaces that rectangle.
int32_t point_in_current_rect(float x, float y) {
    return ui_point_in_rect(ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get(), x, y);
}

}  // namespace

// Shares the left column between the other seats' rows and one more for the viewer, with a gap
// between neighbours. In a column 600 high, seven others give (600 - 112) / 8 = 61, while one
// other gives 292, cut to 88. The current rectangle is the whole column afterwards.
float go_fish_seat_row_height(void) {
    float others = static_cast<float>(go_fish_count_other_active_seats());
    ui_begin_panel(kLeftColumn);
    float fitted = (ui_rect_h_get() - kSeatRowGap * others) / (others + 1.0f);
    return fitted < kSeatRowMaxHeight ? fitted : kSeatRowMaxHeight;
}

// Counts the playing seats before this one, leaving out the viewer. With seats 0, 2, 3 and 5
// playing and viewer 2, seat 5 gets index 2; the viewer and seats not playing get -1.
int32_t go_fish_other_seat_index(int32_t seat) {
    if (seat < 0 || seat >= kSeats || seat == go_fish_scene_viewer || go_fish_view_seat_plays(seat) == 0) return -1;
    int32_t index = 0;
    for (int32_t before = 0; before < seat; ++before) {
        if (before != go_fish_scene_viewer && go_fish_view_seat_plays(before) != 0) ++index;
    }
    return index;
}

int32_t go_fish_seat_row_slot(int32_t seat) {
    // The check for a negative seat keeps -1 from matching a viewer of -1 and taking the top row.
    if (seat >= 0 && seat == go_fish_scene_viewer) return 0;
    int32_t index = go_fish_other_seat_index(seat);
    return index < 0 ? -1 : index + 1;
}

void go_fish_layout_card_row(void) {
    ui_layout_game_column(kMainColumn);
    ui_layout_child(kCardRowWidth, kCardRowHeight, kAlignCentre, kAlignStart);
}

void go_fish_layout_rank_button(int32_t n) {
    go_fish_layout_card_row();
    float column = static_cast<float>(n % kGoFishRanksPerRow);
    float row = static_cast<float>(n / kGoFishRanksPerRow);
    // Only x comes from the card row; y counts from the hand's own top, so the first button of the
    // second row sits at 472 + 196 = 668.
    ui_layout_reset(ui_rect_x_get() + kRankButtonStepX * column, kHandTop + kRankButtonStepY * row, kRankButtonWidth,
                    kRankButtonHeight);
}

// Takes a row slot, not a seat number: 0 is the viewer's row and the others start at 1.
void go_fish_layout_target_button(int32_t k) {
    float h = go_fish_seat_row_height();
    ui_begin_panel(kLeftColumn);
    ui_layout_reset(ui_rect_x_get(), ui_rect_y_get() + static_cast<float>(k) * (h + kSeatRowGap), ui_rect_w_get(), h);
}

void go_fish_layout_ask_button(void) {
    ui_layout_side_row(0, kAskButtonHeight);
}

// The renderer writes the choices at fixed heights, 314 and 484, so they must move along with this
// step of 170.
void go_fish_layout_step_row(int32_t n) {
    ui_begin_panel(kRightColumn);
    ui_layout_reset(ui_rect_x_get(), ui_rect_y_get() + kStepRowStep * static_cast<float>(n), ui_rect_w_get(),
                    kStepRowHeight);
}

uint32_t go_fish_rank_label(int32_t rank) {
    using guest::text_key;
    static constexpr uint32_t kLabels[kGoFishRanks] = {
        text_key("A"), text_key("2"), text_key("3"),  text_key("4"), text_key("5"), text_key("6"), text_key("7"),
        text_key("8"), text_key("9"), text_key("10"), text_key("J"), text_key("Q"), text_key("K"),
    };
    // The ask panel requests a label even before a rank is chosen, so an index out of range must
    // be caught here.
    return rank >= 0 && rank < kGoFishRanks ? kLabels[rank] : text_key("?");
}

uint32_t go_fish_seat_label(int32_t seat) {
    return ui_seat_label_key(seat, go_fish_scene_viewer);
}

int32_t go_fish_button_x(void) {
    go_fish_layout_ask_button();
    return static_cast<int32_t>(ui_rect_x_get());
}

int32_t go_fish_button_y(void) {
    go_fish_layout_ask_button();
    return static_cast<int32_t>(ui_rect_y_get());
}

int32_t go_fish_button_w(void) {
    go_fish_layout_ask_button();
    return static_cast<int32_t>(ui_rect_w_get());
}

int32_t go_fish_button_h(void) {
    go_fish_layout_ask_button();
    return static_cast<int32_t>(ui_rect_h_get());
}

void go_fish_set_primary_pressed(int32_t pressed) {
    go_fish_scene_primary_pressed = pressed != 0 ? 1 : 0;
}

int32_t go_fish_hit_rank_button(float design_x, float design_y) {
    if (go_fish_view_valid == 0) return -1;
    int32_t n = 0;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        if (go_fish_view_rank_count(rank) < 1) continue;
        // The position advances only for ranks held, just as the hand is drawn: holding ranks 0, 4
        // and 9 fills positions 0, 1 and 2.
        go_fish_layout_rank_button(n++);
        if (point_in_current_rect(design_x, design_y) != 0) return rank;
    }
    return -1;
}

int32_t go_fish_target_hit_test(float design_x, float design_y) {
    if (go_fish_view_valid == 0) return -1;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t slot = go_fish_seat_row_slot(seat);
        // Skips the viewer's own row (0) as well as seats without one (-1), so a player can't pick
        // themselves as target.
        if (slot < 1) continue;
        go_fish_layout_target_button(slot);
        if (point_in_current_rect(design_x, design_y) != 0) return seat;
    }
    return -1;
}

int32_t go_fish_practice_exit_hit(void) {
    return 0;
}

}  // namespace board_games
