// Drawing the pregame card: title and description, help button, the game
// card, how to play, the seats at the table and the start button.
#include "guest/core/catalog_texts.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/game_rules.h"
#include "guest/shell/pregame.h"
#include "guest/stage/seats.h"

namespace shell {
namespace {

// Paints the pregame card for one frame. pregame_draw gathers the shell's globals into one
// CardState, and the draw helpers take the card's state from that copy, looking up texts, colours
// and held seats themselves. The helpers run from title to start button, and within each one the
// later shapes cover the earlier ones. Seat badges and the start button get their place from the
// layout calls, which leave it in the shared ui_rect_* values, so these must be read right after
// the call.
constexpr int32_t kIconHelp = 1;
constexpr int32_t kIconPlayers = 6;
constexpr int32_t kIconStart = 8;
constexpr int32_t kIconLock = 11;
constexpr int32_t kIconClock = 14;
constexpr int32_t kSeats = 8;
constexpr float kBadge = 80;

// Plain values with no defaults: pregame_draw has to fill each field before the first helper runs.
struct CardState {
    int32_t game;
    // The live room mask, whereas count below is the stored one.
    int32_t mask;
    int32_t count;  // players in the room, as the card last checked them
    bool help;
    bool unavailable;
    bool loading;
    bool start_ready;
    bool full_view;   // a complete catalog entry: every text is shown, locked or not
    int32_t check;    // the room's start check for the card's seats (kRoomStart*)
    bool refused;     // the room refused the last start with these seats
};

void draw_title(const CardState &c) {
    const uint32_t title = game_title_text(c.game);
    ui_draw_screen_title(title, 1);
    if (!c.full_view) return;
    // The description begins after the title's measured width: a title 400 wide gives left = 156 +
    // 400 + 32 = 588, which leaves 1244 up to the right limit of 1832.
    const float left = 40 + 88 + 28 + ui_measure_text(kit::fonts::heading, title) + 32;
    const float right = 1872 - 40;
    // A title that reaches the limit leaves no width, so the description is dropped instead of
    // being fitted into zero or less.
    if (right > left) {
        ui_draw_text_fitted(kit::fonts::body, game_description_text_key(c.game), left, 4, right - left, 100,
                            kAlignStart, 6);
    }
}

// Why the card cannot start, as its three lines: a heading, the reason and
// what the players can do; false when there is nothing to say.
struct Notice {
    // A reason of 0 tells draw_notice to draw the player range line in its place.
    uint32_t heading, reason, remedy;
};

// At most one case matches, since the first two need an unavailable card and the last an available
// one. An unavailable card with any other check result gets no notice, and draw_notice then leaves
// out the lock too.
bool notice_of(const CardState &c, Notice &notice) {
    if (c.full_view && c.unavailable && c.check == kRoomStartTooMany) {
        notice = {guest::text_key("Too many players"), 0, guest::text_key("Pick another game, or someone leaves.")};
        return true;
    }
    if (c.full_view && c.unavailable && c.check == kRoomStartTooFew) {
        notice = {guest::text_key("Not enough players"), 0, guest::text_key("Press F1 to invite more friends.")};
        return true;
    }
    if (c.full_view && !c.unavailable && c.refused) {
        notice = {guest::text_key("Couldn't start"), guest::text_key("The game couldn't seat these players."),
                  guest::text_key("Press Start! again, or pick another game.")};
        return true;
    }
    return false;
}

// "Needs 2 players, 3 in the room": the game's range against the room.
void draw_range_reason(const CardState &c, float x, float y, float w, float h) {
    // The count fits one digit: this line is drawn for too few or too many players, and
    // room_start_check gives those answers only after the mask check has limited the count to
    // 0..8.
    const uint32_t keys[] = {guest::text_key("Needs"), game_player_count_text_key(c.game), guest::text_key(","),
                             ui_digit_key(c.count), guest::text_key("in the room")};
    ui_draw_text_run_centred(kit::fonts::label, keys, 5, x, y, w, h, 4);
}

// Over the lower part of the art: a locked card's lock and its notice, or a
// refused start's.
void draw_notice(const CardState &c) {
    Notice notice{};
    if (!notice_of(c, notice)) return;
    // The panel spans 74..626 by 470..708, which keeps it 16 inside the art's frame of 58..642 by
    // 150..724.
    constexpr float kX = 74, kY = 470, kW = 552, kH = 238;
    // Only a locked card gets the lock. It is centred on the art at x 350 and ends at y 428, above
    // the panel's top at 470.
    if (c.unavailable) {
        const float cx = 350, cy = 380;
        ui_draw_circle(cx, cy, 48, 0, 1.0f);
        ui_draw_icon(kIconLock, cx - 28, cy - 28, 56, 1, 1.0f);
    }
    ui_draw_rounded_rect(kX, kY, kW, kH, 28, 0, 1.0f);
    ui_draw_text_fitted(kit::fonts::heading, notice.heading, kX + 20, kY + 16, kW - 40, 70, kAlignCentre, 3);
    if (notice.reason != 0) {
        ui_draw_text_fitted(kit::fonts::label, notice.reason, kX + 20, kY + 92, kW - 40, 60, kAlignCentre, 4);
    } else {
        draw_range_reason(c, kX + 20, kY + 92, kW - 40, 60);
    }
    ui_draw_text_fitted(kit::fonts::body, notice.remedy, kX + 20, kY + 160, kW - 40, 56, kAlignCentre, 6);
}

void draw_game_card(const CardState &c) {
    ui_draw_card_panel(40, 132, 620, 744, 44, 4);
    ui_draw_rounded_rect(58, 150, 584, 574, 32, catalog_card_colour(c.game), 1.0f);
    const float side = 514;  // min(574 - 60, 620 - 96)
    const int32_t sprite = catalog_game_art_sprite(c.game);
    // Without a sprite the catalog colour drawn above stands alone as the art.
    if (sprite != 0) {
        // The square is centred in the frame: x = 58 + 35 = 93 and y = 150 + 30 = 180.
        gfx_draw_sprite_rotated(sprite, 58 + (584 - side) / 2, 150 + (574 - side) / 2, side, side, 0,
                                c.full_view && !c.unavailable ? 255 : 110);
    }
    // Has to follow the sprite, or the art would cover the notice.
    draw_notice(c);
    // A complete entry ends with the player and time pills. An incomplete one falls through to two
    // plain lines instead, as its texts may be unset.
    if (c.full_view) {
        ui_draw_pill(80, 766, 260, 72, 10);
        ui_draw_icon(kIconPlayers, 102, 784, 36, 0, 1.0f);
        ui_draw_text_fitted(kit::fonts::label, game_player_count_text_key(c.game), 150, 766, 170, 72, kAlignStart, 0);
        ui_draw_pill(360, 766, 260, 72, 10);
        ui_draw_icon(kIconClock, 382, 784, 36, 0, 1.0f);
        ui_draw_text_fitted(kit::fonts::label, catalog_play_time_text(c.game), 430, 766, 170, 72, kAlignStart, 0);
        return;
    }
    ui_draw_text_fitted(kit::fonts::heading, guest::text_key("Game unavailable"), 80, 736, 540, 70, kAlignStart, 3);
    ui_draw_text_fitted(kit::fonts::body, guest::text_key("This room can't start this game."), 80, 800, 540, 50,
                        kAlignStart, 1);
}

void draw_how_to_play(const CardState &c) {
    ui_draw_card_panel(684, 132, 1276, 550, 44, 8);
    ui_draw_text_aligned_shadow(kit::fonts::heading, guest::text_key("How to play"), 716, 148, 1212, 80, kAlignStart,
                                4);
    if (!c.full_view) return;
    for (int32_t k = 0; k < 3; ++k) {
        // The rows start at 242, 334 and 426. The last one ends at 498, clear of the controls bar
        // at 524.
        const float y = 242 + 92 * static_cast<float>(k);
        ui_draw_circle(748, y + 36, 30, 5, 1.0f);
        ui_draw_number(kit::fonts::label, k + 1, 718, y + 6, 60, 60, kAlignCentre, 0);
        ui_draw_text_fitted(kit::fonts::body, game_rules_text_key(c.game, k), 800, y, 1128, 72, kAlignStart, 4);
    }
    ui_draw_framed_rect(716, 524, 1212, 72, 24, 1);
    ui_draw_text_aligned(kit::fonts::small, guest::text_key("Controls"), 744, 524, 200, 72, kAlignStart, 6);
    ui_draw_text_fitted(kit::fonts::body, game_controls_hint_text(c.game), 924, 524, 976, 72, kAlignStart, 4);
    // Help adds just this note, in the space between the controls bar's end at 596 and the panel's
    // end at 682.
    if (c.help) {
        ui_draw_text_fitted(kit::fonts::small, game_catalog_privacy_note_key(c.game), 744, 608, 1156, 44, kAlignStart,
                            7);
    }
}

// A seat at the table shows its colour; one held for a phone that left
// shows it dimmed, as the lobby's tile does, and is never drawn open.
void draw_seat_badge(int32_t seat, int32_t mask, int32_t held) {
    ui_layout_seat_slot(seat);
    const float cx = ui_rect_x + ui_rect_w / 2, cy = ui_rect_y + ui_rect_h / 2;
    const float r = kBadge / 2;
    // A negative mask seats nobody. With mask 5, seat 2 gives 5 >> 2 = 1, which is odd and so at
    // the table, while seat 1 gives 2, which is even and so not.
    const bool at_table = mask >= 0 && (mask >> seat) % 2 == 1;
    if (at_table || seat_mask_has(held, seat) != 0) {
        ui_draw_circle(cx, cy, r, 0, 1.0f);
        // The smaller radius leaves a ring 4 wide of the circle beneath.
        ui_draw_circle(cx, cy, r - 4, ui_seat_colour(seat), 1.0f);
        const float icon = 0.6f * kBadge;
        ui_draw_icon(kIconPlayers, cx - icon / 2, cy - icon / 2, icon, 0, 1.0f);
        // Drawn last so that it dims the icon as well as the seat's colour.
        if (!at_table) ui_draw_departed_dim(cx - r, cy - r, kBadge, kBadge, r);
        return;
    }
    ui_draw_circle(cx, cy, r, 9, 1.0f);
    ui_draw_number(kit::fonts::small, seat + 1, cx - r, cy - r, kBadge, kBadge, kAlignCentre, 1);
}

void draw_seats(const CardState &c) {
    ui_draw_card_panel(684, 706, 812, 170, 36, 8);
    uint32_t status = guest::text_key("At the table");
    int32_t tone = 4;
    // Unavailable is tested first, so it hides the loading text when both are set.
    if (c.unavailable) {
        status = guest::text_key("Unavailable");
        tone = 3;
    } else if (c.loading) {
        status = guest::text_key("Checking the room...");
        tone = 5;
    }
    ui_draw_text_aligned(kit::fonts::label, status, 712, 716, 756, 56, kAlignStart, tone);
    // The seats held for phones that left, which the lobby's tiles show
    // "Reconnecting", say so on the card too.
    const int32_t held = c.mask >= 0 ? session_departed_mask() & ~c.mask & 255 : 0;
    // A departed seat that is back in the mask no longer counts: departed 6 with mask 5 leaves 2,
    // seat 1 alone. The label gives way to the other two statuses, but the badges below still show
    // held seats dimmed.
    if (held != 0 && !c.unavailable && !c.loading) {
        ui_draw_text_aligned(kit::fonts::body, guest::text_key("Reconnecting"), 712, 716, 756, 56, kAlignEnd, 5);
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) draw_seat_badge(seat, c.mask, held);
}

void draw_action_button(const CardState &c) {
    ui_layout_pregame_panel(4);
    // Copied at once, so the drawing below does not depend on the shared rectangle.
    const float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    if (c.start_ready && !c.loading && !c.unavailable) {
        ui_draw_labelled_chip(kit::fonts::heading, x, y, w, h, kIconStart, guest::text_key("Start!"), 0, 0, 0);
    } else if (c.loading) {
        ui_draw_labelled_chip(kit::fonts::label, x, y, w, h, kIconClock, guest::text_key("Starting..."), 4, 0, 0);
    } else if (c.unavailable) {
        ui_draw_labelled_chip(kit::fonts::label, x, y, w, h, kIconLock, guest::text_key("Unavailable"), 4, 0, 0);
    } else {
        ui_draw_labelled_chip(kit::fonts::label, x, y, w, h, kIconPlayers, guest::text_key("Need players"), 4, 0, 0);
    }
}

}  // namespace

void pregame_draw(void) {
    if (pregame_game_id <= 0) return;
    CardState c;
    c.game = pregame_game_id;
    c.mask = room_active_mask;
    c.count = pregame_connected_count;
    c.help = pregame_help_expanded != 0;
    c.unavailable = pregame_unavailable != 0;
    c.loading = pregame_loading != 0;
    // Asked with the live seats, so the button stops offering a start as soon as they differ from
    // those the card last checked.
    c.start_ready = pregame_can_start(room_active_mask, room_connected_count) != 0;
    c.full_view = catalog_entry_complete(c.game) != 0;
    // Uses the stored mask and count as a pair. Mixing a live mask with a stored count could make
    // them disagree, and the answer would then be about changing seats instead of the player
    // range.
    c.check = room_start_check(c.game, pregame_active_mask, pregame_connected_count);
    c.refused = pregame_refused_result != 0;
    draw_title(c);
    ui_draw_icon_button(1872, 12, 88, kIconHelp, c.help ? 0 : 2, 0);
    draw_game_card(c);
    draw_how_to_play(c);
    draw_seats(c);
    draw_action_button(c);
}

}  // namespace shell
