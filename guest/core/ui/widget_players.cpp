// Player cards, seat cards and the player grid's slots.
#include "guest/core/guest_text.h"
#include "guest/core/kit_hooks.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"

namespace {

constexpr int32_t kPersonIcon = 6;
constexpr int32_t kBotIcon = 7;
constexpr int32_t kMaxSeats = 8;
// A card's lines end here (of its width), clear of the marks and numbers a
// game draws on its right; an away word too long for that may run on to
// kAwayTextRight, short of the score.
constexpr float kCardTextRight = 0.72f;
constexpr float kAwayTextRight = 0.8f;

// A disc of radius r in colour 0 with the seat colour inside, inset by
// `rim`.
void seat_disc(float cx, float cy, float r, float rim, int32_t seat) {
    ui_draw_circle(cx, cy, r, 0, 1);
    ui_draw_circle(cx, cy, r - rim, ui_seat_colour(seat), 1);
}

void open_slot(int32_t n, float x, float y, float w, float h) {
    ui_draw_framed_rect(x, y, w, h, 28, 9);
    ui_draw_text_centred(kit::fonts::body, guest::text_key("Open seat"), x, y + h - 70, w, 50, 7);
    ui_draw_circle(x + w * 0.5f, y + 0.4f * h, 36, 1, 1);
    ui_draw_number(kit::fonts::label, n + 1, x, y + 0.4f * h - 30, w, 60, kAlignCentre, 7);
}

void occupied_slot(int32_t n, float x, float y, float w, float h, bool held) {
    ui_draw_card_panel(x, y, w, h, 28, 4);
    float f = 0.42f * h;
    float cx = x + w * 0.5f, cy = y + 24 + f * 0.5f;
    seat_disc(cx, cy, f * 0.5f, 5, n);
    ui_draw_icon(kPersonIcon, cx - 0.3f * f, y + 24 + 0.2f * f, 0.6f * f, 0, 1);
    if (held) {
        ui_draw_departed_dim(x, y, w, h, 28);
        ui_draw_text_fitted(kit::fonts::label, guest::text_key("Reconnecting"), x + 12, y + h - 76, w - 24, 56,
                            kAlignCentre, 0);
        return;
    }
    uint32_t label = n == 0 ? guest::text_key("You (host)") : ui_seat_name_key(n);
    ui_draw_text_fitted(kit::fonts::label, label, x + 12, y + h - 76, w - 24, 56, kAlignCentre, 0);
}

// Where the text column of a player card begins, right of its disc.
float card_text_x(float x, float h) {
    return x + (h - 24) + 32;
}

void card_lines(float x, float y, float w, float h, uint32_t first_key, uint32_t second_key, int32_t colour,
                float right) {
    constexpr int32_t kSteps = 4;
    constexpr float kClear = 8;  // kept free above and below the two lines
    float text_x = card_text_x(x, h), text_w = x + right * w - text_x;
    int32_t first = ui_fit_font(kit::fonts::label, first_key, text_w);
    int32_t second = ui_fit_font(kit::fonts::body, second_key, text_w);
    // A card too low for both lines at their sizes (a crowded panel's rows)
    // takes the second line down first, then the name, so the two never
    // overlap.
    for (int32_t step = 0; step < kSteps && kit_font_size(first) + kit_font_size(second) > h - kClear; ++step) {
        if (second != kit::fonts::small) {
            second = kit_font_step_down(second);
        } else if (first != kit::fonts::small) {
            first = kit_font_step_down(first);
        }
    }
    float first_h = kit_font_size(first), second_h = kit_font_size(second);
    float top = y + (h - first_h - second_h) * 0.5f;
    ui_draw_text_aligned(first, first_key, text_x, top, text_w, first_h, kAlignStart, colour);
    ui_draw_text_aligned(second, second_key, text_x, top + first_h, text_w, second_h, kAlignStart, colour);
}

// The seat's name on the card; the card of a seat whose phone dropped is
// dimmed and says "Reconnecting" or "Offline" (away_key) under the name,
// short enough to stay clear of the numbers a game draws on the card's
// right half.
void player_card_texts(float x, float y, float w, float h, uint32_t label_key, uint32_t status_key, int32_t text,
                       uint32_t away_key) {
    float m = h - 24;
    if (away_key == 0) {
        ui_draw_text_aligned(kit::fonts::label, label_key, x + m + 32, y, 0.6f * w, h, kAlignStart, text);
        ui_draw_text_aligned(kit::fonts::heading, status_key, x + w * 0.5f, y, w * 0.5f - 28, h, kAlignEnd, text);
        return;
    }
    ui_draw_departed_dim(x, y, w, h, h * 0.5f);
    // "Reconnecting" is longer than the room a card keeps clear of its
    // marks on a narrow card: it takes the room of the mark a dropped
    // seat's card does not show (its tick), short of the card's score.
    bool long_word = ui_measure_text(kit::fonts::small, away_key) > x + kCardTextRight * w - card_text_x(x, h);
    card_lines(x, y, w, h, label_key, away_key, text, long_word ? kAwayTextRight : kCardTextRight);
}

}  // namespace

void ui_draw_player_card_lines(float x, float y, float w, float h, uint32_t first_key, uint32_t second_key,
                               int32_t colour) {
    card_lines(x, y, w, h, first_key, second_key, colour, kCardTextRight);
}

int32_t ui_seat_departed(int32_t seat) {
    if (seat < 0 || seat >= kMaxSeats) return 0;
    if (session::seats::assigned[seat] == 0 || session::seats::connected[seat] != 0) return 0;
    // A game that still counts the phone in, as its pages do, shows no
    // "Offline" for it either.
    return kit_hooks().seat_waited_for(seat) != 0 ? 0 : 1;
}

int32_t ui_seat_reconnecting(int32_t seat) {
    return kit_hooks().seat_reconnecting(seat);
}

uint32_t ui_seat_away_key(int32_t seat) {
    if (ui_seat_reconnecting(seat) != 0) return guest::text_key("Reconnecting");
    return ui_seat_departed(seat) != 0 ? guest::text_key("Offline") : 0;
}

void ui_draw_departed_dim(float x, float y, float w, float h, float radius) {
    ui_draw_rounded_rect(x, y, w, h, radius, 0, 0.5f);
}

void ui_draw_away_tag(float x, float y, float w, float h, uint32_t away_key) {
    constexpr float kTextInset = 8;
    ui_draw_pill(x, y, w, h, 0);
    ui_draw_text_fitted(kit::fonts::body, away_key, x + kTextInset, y, w - 2 * kTextInset, h, kAlignCentre, 4);
}

void ui_draw_player_card(float x, float y, float w, float h, int32_t seat, uint32_t label_key, uint32_t status_key,
                         int32_t focused, int32_t is_self) {
    if (focused != 0) ui_draw_rounded_rect_outset(x, y, w, h, h * 0.5f, 5, 6);
    ui_draw_pill(x, y, w, h, is_self != 0 ? 4 : 1);
    float m = h - 24;
    float cx = x + 12 + m * 0.5f, cy = y + h * 0.5f;
    seat_disc(cx, cy, m * 0.5f, 4, seat);
    int32_t icon = is_self == 0 && ui_practice_mode != 0 ? kBotIcon : kPersonIcon;
    float icon_size = 0.6f * m;
    ui_draw_icon(icon, cx - icon_size * 0.5f, cy - icon_size * 0.5f, icon_size, 0, 1);
    int32_t text = is_self != 0 ? 0 : 4;
    player_card_texts(x, y, w, h, label_key, status_key, text, ui_seat_away_key(seat));
}

void ui_draw_seat_card(int32_t row, int32_t seat, uint32_t status_key, int32_t focused) {
    ui_layout_left_row(row);
    int32_t viewer = game_shell_state::viewer_seat;
    ui_draw_player_card(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, seat, ui_seat_label_key(seat, viewer), status_key,
                        focused, seat == viewer ? 1 : 0);
}

void ui_draw_seat_card_heading(int32_t row, int32_t seat, int32_t value, int32_t focused) {
    ui_draw_seat_card(row, seat, guest::text_key(""), focused);
    int32_t text = seat == game_shell_state::viewer_seat ? 0 : 4;
    ui_draw_number(kit::fonts::heading, value, ui_rect_x + ui_rect_w * 0.5f, ui_rect_y, ui_rect_w * 0.5f - 28,
                   ui_rect_h, kAlignEnd, text);
}

void ui_draw_player_slot(int32_t n, int32_t occupied) {
    if (occupied < 0) occupied = 0;
    if (occupied > kMaxSeats) occupied = kMaxSeats;
    ui_draw_player_tile(n, n < occupied ? kSeatTileTaken : kSeatTileOpen);
}

void ui_draw_player_tile(int32_t n, int32_t state) {
    ui_layout_player_slot(n);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    if (n < 0 || n >= kMaxSeats || (state != kSeatTileTaken && state != kSeatTileHeld)) {
        open_slot(n, x, y, w, h);
    } else {
        occupied_slot(n, x, y, w, h, state == kSeatTileHeld);
    }
}

void ui_draw_player_list(int32_t n, int32_t occupied) {
    ui_draw_player_slot(n, occupied);
}
