// The results card's readiness marks: while a rematch is being gathered the
// host sees which participants are in, a phone's "ready" before the request
// included.
#include "guest/stage/end_of_game_overlay_ready.h"

#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

using guest::text_key;

constexpr int32_t kHostBit = 1;
constexpr int32_t kSeats = 8;
constexpr int32_t kReadyTone = 11;    // green
constexpr int32_t kWaitingTone = 10;  // the figure blocks' tan
constexpr int32_t kCheckIcon = 3;
constexpr int32_t kWaitingIcon = 14;
constexpr float kChipGap = 16, kChipMaxW = 300, kChipInset = 6, kChipTextGap = 12, kChipEndInset = 24;
// Chips this high and more take the body font, lower ones the small font.
constexpr float kChipBodyFontH = 60;
constexpr float kRingGrow = 6, kCheckRadius = 20, kCheckIconSize = 26;

void draw_seat_disc(float cx, float cy, float r, int32_t seat, int32_t icon) {
    ui_draw_circle(cx, cy, r, 0, 1);
    ui_draw_circle(cx, cy, r - 3, ui_seat_colour(seat), 1);
    float icon_size = 1.4f * r;
    ui_draw_icon(icon, cx - icon_size / 2, cy - icon_size / 2, icon_size, 0, 1);
}

// What a chip holds besides its seat's disc: the name and "Ready" or
// "Waiting"; on narrower chips the name alone; on the narrowest nothing
// more, the disc's colour naming the seat. The tone and the disc's icon
// always tell ready from waiting.
enum class ChipText { kNone, kName, kNameAndWord };

// The chips of one row share their size, their font and what they hold.
struct ChipLook {
    float w, h, text_offset, text_w;
    int32_t font;
    ChipText text;
};

uint32_t seat_label(int32_t seat) {
    return ui_seat_label_key(seat, game_shell_state::viewer_seat);
}

// The largest font at or below `font` in which every participant's name
// fits `width`, or 0 when none does.
int32_t names_font(int32_t font, int32_t participants, float width) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (ui_mask_has_seat(participants, seat) != 0) font = ui_fit_font(font, seat_label(seat), width);
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (ui_mask_has_seat(participants, seat) != 0 && ui_measure_text(font, seat_label(seat)) > width) return 0;
    }
    return font;
}

ChipLook chip_look(float w, float h, int32_t participants) {
    float r = h / 2 - kChipInset;
    ChipLook look{w, h, kChipInset + 2 * r + kChipTextGap, 0, 0, ChipText::kNone};
    look.text_w = w - kChipEndInset - look.text_offset;
    int32_t largest = h >= kChipBodyFontH ? kit::fonts::body : kit::fonts::small;
    uint32_t longest_word = text_key("Waiting");
    int32_t font = names_font(ui_fit_font(largest, longest_word, look.text_w / 2), participants, look.text_w / 2);
    if (font != 0 && ui_measure_text(font, longest_word) <= look.text_w / 2) {
        look.font = font;
        look.text = ChipText::kNameAndWord;
        return look;
    }
    look.font = names_font(largest, participants, look.text_w);
    if (look.font != 0) look.text = ChipText::kName;
    return look;
}

void draw_chip(float x, float y, const ChipLook &look, int32_t seat, bool ready) {
    int32_t tone = ready ? kReadyTone : kWaitingTone;
    int32_t text = ui_text_colour_on(tone);
    ui_draw_pill(x, y, look.w, look.h, tone);
    float r = look.h / 2 - kChipInset;
    float disc_x = look.text == ChipText::kNone ? x + look.w / 2 : x + kChipInset + r;
    draw_seat_disc(disc_x, y + look.h / 2, r, seat, ready ? kCheckIcon : kWaitingIcon);
    if (look.text == ChipText::kNone) return;
    float text_x = x + look.text_offset;
    ui_draw_text_aligned(look.font, seat_label(seat), text_x, y, look.text_w, look.h, kAlignStart, text);
    if (look.text != ChipText::kNameAndWord) return;
    uint32_t word = ready ? text_key("Ready") : text_key("Waiting");
    ui_draw_text_aligned(look.font, word, text_x, y, look.text_w, look.h, kAlignEnd, text);
}

}  // namespace

int32_t overlay_ready_mask(void) {
    using namespace game_shell_state;
    int32_t accepted = terminal_accepted_mask & terminal_participant_mask;
    if (terminal_phase >= kFlowRematchRequested && terminal_phase <= kFlowReady) return accepted;
    // A pause keeps the answers given: the host's own bit marks a request
    // that stands, paused.
    if (terminal_phase == kFlowInterrupted && (accepted & kHostBit) != 0) return accepted;
    if (terminal_phase != kFlowSettled && terminal_phase != kFlowInterrupted) return -1;
    int32_t phones_ready = seat_mask_minus(accepted, kHostBit);
    return phones_ready != 0 ? phones_ready : -1;
}

OverlaySeatRow overlay_seat_row(float x, float w, float widest, float gap) {
    int32_t n = seat_mask_count(game_shell_state::terminal_participant_mask);
    if (n == 0) return {x, 0, 0};
    float gaps = gap * static_cast<float>(n - 1);
    float place_w = min_f32(widest, (w - gaps) / static_cast<float>(n));
    return {ui_align_x(x, w, place_w * static_cast<float>(n) + gaps, kAlignCentre), place_w, n};
}

void overlay_draw_ready_row(float x, float y, float w, float h, int32_t ready_mask) {
    int32_t participants = game_shell_state::terminal_participant_mask;
    OverlaySeatRow row = overlay_seat_row(x, w, kChipMaxW, kChipGap);
    if (row.count == 0) return;
    ChipLook look = chip_look(row.place_w, h, participants);
    float left = row.left;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (ui_mask_has_seat(participants, seat) == 0) continue;
        draw_chip(left, y, look, seat, ui_mask_has_seat(ready_mask, seat) != 0);
        left += row.place_w + kChipGap;
    }
}

void overlay_draw_ready_ring(float x, float y, float w, float h) {
    ui_draw_rounded_rect_outset(x, y, w, h, h / 2, kReadyTone, kRingGrow);
}

void overlay_draw_ready_check(float x, float y, float w) {
    float cx = x + w - kCheckRadius / 2, cy = y + kCheckRadius / 4;
    ui_draw_circle(cx, cy, kCheckRadius, kReadyTone, 1);
    ui_draw_icon(kCheckIcon, cx - kCheckIconSize / 2, cy - kCheckIconSize / 2, kCheckIconSize, 0, 1);
}

}  // namespace shell
