// Sketch guess's host screen, seat 0's view, drawn from the scene record
// and the presentation's stage and pending pick on the 2000 x 900 design
// canvas: the players with their scores, who draws and who has guessed, the
// round and the timer on the left; the drawing panel with its dotted grid,
// the header strip (with the host artist's ink) and the strokes in the
// middle; the six words on the right (the host's own word lit among them
// while it draws).
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"
#include "runtime/state_key.h"

namespace party_games {

namespace {

using guest::text_key;

constexpr uint32_t kSketchArt = talvex::fnv1a("game_art_sketch");
constexpr int32_t kPencilCell = 0;
constexpr int32_t kOpaque = 255;

constexpr int32_t kCheckIcon = 3;
constexpr int32_t kClockIcon = 14;
constexpr int32_t kSecondVariant = 1;

// Word row styles (button types).
constexpr int32_t kStyleSelected = 0;
constexpr int32_t kStyleOpen = 1;
constexpr int32_t kStyleRight = 2;
constexpr int32_t kStyleWrong = 3;
constexpr int32_t kStyleDisabled = 5;

// The left panel: seat rows from its top, the round box and the timer box
// at its bottom. Up to three seats take the kit's rows (88 high, 104
// apart); four or more would run into the round box, so then the round and
// the timer share one shorter row at the bottom and the seat rows share the
// height above it.
constexpr float kPanelX = 68.0f, kPanelY = 236.0f, kPanelW = 344.0f, kPanelBottom = 848.0f;
constexpr int32_t kKitRows = 3;
constexpr float kCompactBoxH = 90.0f, kCompactGap = 16.0f, kRowGap = 8.0f, kKitRowH = 88.0f, kKitPitch = 104.0f;

// The header strip above the grid: the word's pill at its left, the host
// artist's ink meter in the rest of the grid's width.
constexpr float kHeaderRise = 58.0f, kHeaderH = 52.0f, kWordPillW = 520.0f;
constexpr float kInkGap = 16.0f, kInkPad = 22.0f, kInkSpace = 10.0f, kInkBarH = 14.0f;
constexpr int32_t kInkPill = 8, kInkTrack = 1, kInkFill = 5, kInkOut = 3;

constexpr float kStrokeRadius = 9.0f;
constexpr int32_t kMaxSegmentDiscs = 200;

struct Row {
    float x, y, w, h;
};

int32_t playing_seats(void) {
    int32_t n = 0;
    for (int32_t s = 0; s < kSketchSeats; ++s) n += sketch_scene_mask_has_seat(sketch_scene_active_mask, s);
    return n;
}

bool compact(void) {
    return playing_seats() > kKitRows;
}

Row seat_row(int32_t i, int32_t rows) {
    if (rows <= kKitRows) {
        ui_layout_left_row(i);
        return {ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get()};
    }
    float room = kPanelBottom - kCompactBoxH - kCompactGap - kPanelY;
    float pitch = (room + kRowGap) / static_cast<float>(rows);
    if (pitch > kKitPitch) pitch = kKitPitch;
    float h = pitch - kRowGap < kKitRowH ? pitch - kRowGap : kKitRowH;
    return {kPanelX, kPanelY + pitch * static_cast<float>(i), kPanelW, h};
}

void draw_seat_card(const Row &r, int32_t i, int32_t rows, int32_t seat, bool drawing) {
    int32_t score = sketch_scene_scores[seat];
    if (rows <= kKitRows) {
        ui_draw_seat_card_heading(i, seat, score, drawing ? 1 : 0);
        return;
    }
    bool self = seat == sketch_scene_viewer;
    ui_draw_player_card(r.x, r.y, r.w, r.h, seat, ui_seat_label_key(seat, sketch_scene_viewer), text_key(""),
                        drawing ? 1 : 0, self ? 1 : 0);
    ui_draw_number(kit::fonts::heading, score, r.x + r.w * 0.5f, r.y, r.w * 0.5f - 28, r.h, kAlignEnd, self ? 0 : 4);
}

void draw_seat_markers(void) {
    int32_t rows = playing_seats(), i = 0;
    for (int32_t seat = 0; seat < kSketchSeats; ++seat) {
        if (sketch_scene_mask_has_seat(sketch_scene_active_mask, seat) == 0) continue;
        Row r = seat_row(i, rows);
        bool drawing = sketch_scene_phase == 1 && seat == sketch_scene_artist;
        draw_seat_card(r, i, rows, seat, drawing);
        float right = r.x + r.w, middle = r.y + r.h * 0.5f;
        // A dropped seat's card says "Reconnecting" or "Offline" where its
        // pencil or tick would stand, as the pages' score lists do.
        bool away = ui_seat_away_key(seat) != 0;
        if (drawing && !away) {
            ui_draw_atlas_cell(kSketchArt, -1, 0, kPencilCell, right - 140, middle - 26, 52, 52, kOpaque);
        } else if (!away && sketch_scene_phase == 1 &&
                   sketch_scene_mask_has_seat(sketch_scene_guessed_mask, seat) != 0) {
            ui_draw_circle(right - 110, middle, 22, 6, 1);
            ui_draw_icon(kCheckIcon, right - 126, middle - 16, 32, kSecondVariant, 1);
        }
        ++i;
    }
}

void draw_round_and_timer(void) {
    if (!compact()) {
        ui_draw_framed_rect(68, 568, 344, 110, 28, 1);
        ui_draw_text_aligned(kit::fonts::body, text_key("Round"), 96, 568, 172, 110, kAlignCentre, 7);
        ui_draw_text_pair(kit::fonts::heading, sketch_scene_round, sketch_scene_total_rounds, 240, 568, 144, 110,
                          kAlignEnd, 4);
        ui_draw_framed_rect(68, 698, 344, 150, 28, 2);
        ui_draw_icon(kClockIcon, 96, 741, 64, kSecondVariant, 1);
        ui_draw_number(kit::fonts::title, sketch_scene_seconds, 168, 698, 216, 150, kAlignEnd, 1);
        return;
    }
    float y = kPanelBottom - kCompactBoxH, half = (kPanelW - kCompactGap) * 0.5f;
    ui_draw_framed_rect(kPanelX, y, half, kCompactBoxH, 28, 1);
    ui_draw_text_pair(kit::fonts::heading, sketch_scene_round, sketch_scene_total_rounds, kPanelX, y, half,
                      kCompactBoxH, kAlignCentre, 4);
    float timer_x = kPanelX + half + kCompactGap;
    ui_draw_framed_rect(timer_x, y, half, kCompactBoxH, 28, 2);
    ui_draw_icon(kClockIcon, timer_x + 20, y + 21, 48, kSecondVariant, 1);
    ui_draw_number(kit::fonts::heading, sketch_scene_seconds, timer_x + 72, y, half - 96, kCompactBoxH, kAlignEnd, 1);
}

void draw_panel_and_dots(void) {
    sketch_layout_canvas();
    ui_draw_card_panel(ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get(), 36, 4);
    float left = sketch_canvas_left(), top = sketch_canvas_top();
    for (int32_t r = 1; r < kSketchRows; r += 2) {
        for (int32_t c = 1; c < kSketchColumns; c += 2) {
            gfx_fill_rect(left + kSketchCell * static_cast<float>(c) + 12, top + kSketchCell * static_cast<float>(r) + 12,
                          3, 3, 0.83f, 0.78f, 0.66f, 1.0f);
        }
    }
}

void draw_badge(uint32_t key, float w, int32_t dot) {
    ui_draw_badge(kit::fonts::label, sketch_canvas_left(), sketch_canvas_top() - kHeaderRise, w, kHeaderH, key, dot, 0);
}

void draw_word_pill(uint32_t lead) {
    float x = sketch_canvas_left(), y = sketch_canvas_top() - kHeaderRise;
    ui_draw_pill(x, y, kWordPillW, kHeaderH, 5);
    ui_draw_text_aligned(kit::fonts::body, lead, x + 24, y, 140, 52, kAlignStart, 0);
    ui_draw_text_aligned(kit::fonts::label, sketch_choice_label(sketch_scene_group, sketch_scene_correct_choice),
                         x + 150, y, 340, 52, kAlignStart, 0);
}

// The points left out of the round's 78, gold on a dark track; a sliver
// too short to round its ends is left out.
void draw_ink_bar(float x, float y, float w, int32_t left) {
    if (w <= 0) return;
    ui_draw_rounded_rect(x, y, w, kInkBarH, kInkBarH * 0.5f, kInkTrack, 1);
    float filled = w * static_cast<float>(left) / static_cast<float>(kSketchMaxPoints);
    if (filled >= kInkBarH) ui_draw_rounded_rect(x, y, filled, kInkBarH, kInkBarH * 0.5f, kInkFill, 1);
}

// The host artist's ink, as a phone's artist sees it: right of the word,
// "Ink", a bar of the points the round still has room for and "N left".
void draw_ink_meter(int32_t left) {
    float x = sketch_canvas_left() + kWordPillW + kInkGap, y = sketch_canvas_top() - kHeaderRise;
    float w = sketch_canvas_width() - kWordPillW - kInkGap;
    ui_draw_pill(x, y, w, kHeaderH, kInkPill);
    int32_t text = ui_text_colour_on(kInkPill);
    float label_w = ui_measure_text(kit::fonts::label, sketch_ink_label_key());
    ui_draw_text_aligned(kit::fonts::label, sketch_ink_label_key(), x + kInkPad, y, label_w, kHeaderH, kAlignStart,
                         text);
    // "N left" against the right end; the bar takes the room between.
    float end = x + w - kInkPad;
    float word_w = ui_measure_text(kit::fonts::body, sketch_ink_left_key());
    float number_end = end - word_w - kInkSpace;
    float number_x = number_end - ui_number_text_width(kit::fonts::body, left);
    ui_draw_number(kit::fonts::body, left, number_x, y, number_end - number_x, kHeaderH, kAlignEnd, text);
    ui_draw_text_aligned(kit::fonts::body, sketch_ink_left_key(), end - word_w, y, word_w, kHeaderH, kAlignStart, text);
    float bar_x = x + kInkPad + label_w + kInkGap;
    draw_ink_bar(bar_x, y + (kHeaderH - kInkBarH) * 0.5f, number_x - kInkGap - bar_x, left);
}

// The host is the artist of the round being drawn.
bool host_draws(void) {
    return sketch_scene_ready != 0 && sketch_scene_phase == 1 && sketch_scene_viewer == sketch_scene_artist;
}

// The host drew the round whose word the screen now reveals. A new round's
// entrance already names its artist while the last word still shows, so it
// is left out.
bool host_drew_revealed_round(void) {
    if (sketch_present_stage == kSketchStageNewRound) return false;
    return sketch_scene_ready != 0 && sketch_scene_phase != 1 && sketch_scene_viewer == sketch_scene_artist;
}

// The game is over: the last round's word stays revealed, and no word is
// anyone's to guess any more.
bool game_over(void) {
    return sketch_scene_ready != 0 && sketch_scene_phase == 3;
}

// The right column's heading says what the host does with the words: it
// guesses them, draws one, or, having drawn or once the game is over,
// watches the word revealed.
uint32_t word_panel_heading(void) {
    if (host_draws()) return text_key("You're drawing");
    if (host_drew_revealed_round() || game_over()) return text_key("The reveal");
    return text_key("Guess it!");
}

int32_t ink_left(void) {
    int32_t left = kSketchMaxPoints - sketch_scene_point_count;
    return left < 0 ? 0 : left;
}

// The host draws: the word and its ink; once the ink has run out the strip
// says the picture is done instead.
void draw_artist_header(void) {
    int32_t left = ink_left();
    if (left == 0) {
        draw_badge(sketch_out_of_ink_key(), sketch_canvas_width(), kInkOut);
        return;
    }
    draw_word_pill(text_key("Draw a"));
    draw_ink_meter(left);
}

// A guess recorded while the round is still being drawn plays the
// not-right stage only until the reveal; until then it reads "Locked in"
// rather than a wrong guess, since it may well be right.
bool locked_in(void) {
    return sketch_present_stage == kSketchStageWrong && sketch_present_target_phase == 1;
}

// The count-up says "Got it!" only to a guesser whose guess was right; the
// artist and the others see the word it was.
bool guessed_right(void) {
    return sketch_scene_viewer != sketch_scene_artist && sketch_scene_own_guess >= 0 &&
           sketch_scene_own_guess == sketch_scene_correct_choice;
}

void draw_header(void) {
    int32_t stage = sketch_present_stage;
    if (stage == kSketchStageRight || (stage == kSketchStageCountUp && guessed_right())) {
        draw_badge(text_key("Got it!"), 420, 6);
    } else if (locked_in()) {
        draw_badge(text_key("Locked in"), 420, 6);
    } else if (stage == kSketchStageWrong) {
        draw_badge(text_key("Not quite - try again"), 420, 3);
    } else if (stage == kSketchStageChecking) {
        draw_badge(text_key("Checking..."), 420, 5);
    } else if (sketch_scene_phase != 1 && sketch_scene_correct_choice >= 0) {
        draw_word_pill(text_key("It was"));
    } else if (host_draws()) {
        draw_artist_header();
    } else if (sketch_scene_ready != 0 && sketch_scene_phase == 1 && ui_seat_reconnecting(sketch_scene_artist) != 0) {
        // The round waits for the artist's phone, which dropped.
        draw_badge(text_key("Reconnecting"), 520, ui_seat_colour(sketch_scene_artist));
    } else if (sketch_scene_ready != 0) {
        draw_badge(text_key("Watch and guess"), 520, ui_seat_colour(sketch_scene_artist));
    }
}

// A round revealed after its artist's phone went (which ended it) says so
// right of the word, with the artist's colour: the artist's card says
// "Offline" too.
void draw_artist_gone(void) {
    if (sketch_scene_ready == 0 || sketch_scene_phase != 2 || ui_seat_departed(sketch_scene_artist) == 0) return;
    // The badge's look, its words fitted to the room right of the word.
    float x = sketch_canvas_left() + kWordPillW + kInkGap, y = sketch_canvas_top() - kHeaderRise;
    float w = sketch_canvas_width() - kWordPillW - kInkGap;
    ui_draw_badge(kit::fonts::label, x, y, w, kHeaderH, text_key(""), ui_seat_colour(sketch_scene_artist), 0);
    ui_draw_text_fitted(kit::fonts::label, sketch_artist_gone_key(), x + kHeaderH, y, w - kHeaderH - kInkPad, kHeaderH,
                        kAlignStart, ui_text_colour_on(0));
}

void draw_strokes(void) {
    int32_t count = sketch_scene_point_count;
    if (count > kSketchMaxPoints) count = kSketchMaxPoints;
    for (int32_t k = 0; k < count; ++k) {
        int32_t cell = sketch_scene_point_coord[k];
        float x = sketch_cell_centre_x(cell), y = sketch_cell_centre_y(cell);
        ui_draw_circle(x, y, kStrokeRadius, 0, 1);
        if (k == 0 || sketch_scene_point_start[k] != 0) continue;
        int32_t before = sketch_scene_point_coord[k - 1];
        float bx = sketch_cell_centre_x(before), by = sketch_cell_centre_y(before);
        float dx = x - bx, dy = y - by;
        float ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        int32_t n = static_cast<int32_t>((ax > ay ? ax : ay) / 5.0f) + 1;
        if (n > kMaxSegmentDiscs) n = kMaxSegmentDiscs;
        for (int32_t j = 1; j < n; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(n);
            ui_draw_circle(bx + dx * t, by + dy * t, kStrokeRadius, 0, 1);
        }
    }
}

int32_t row_style(int32_t n) {
    int32_t stage = sketch_present_stage;
    bool picked = sketch_present_pending_choice == n;
    bool drawing = sketch_scene_phase == 1;
    if (stage == kSketchStageRight && picked) return kStyleRight;
    if (stage == kSketchStageWrong && picked) return locked_in() ? kStyleSelected : kStyleWrong;
    if (stage == kSketchStageChecking && picked) return kStyleSelected;
    if (!drawing && sketch_scene_correct_choice == n) return kStyleRight;
    if (drawing && sketch_scene_own_guess == n) return kStyleSelected;
    if (drawing && host_draws() && sketch_scene_correct_choice == n) return kStyleSelected;
    bool guessed = sketch_scene_mask_has_seat(sketch_scene_guessed_mask, sketch_scene_viewer) != 0;
    if (sketch_scene_viewer == sketch_scene_artist || !drawing || guessed) return kStyleDisabled;
    return kStyleOpen;
}

void draw_word_rows(void) {
    for (int32_t n = 0; n < kSketchChoices; ++n) {
        sketch_layout_choice_row(n);
        ui_draw_text_in_box(kit::fonts::label, ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get(),
                            sketch_choice_label(sketch_scene_group, n), row_style(n), 0, 0);
    }
}

}  // namespace

void sketch_draw_canvas(int32_t font) {
    (void)font;  // the screen uses the kit's font ladder
    ui_draw_section_heading(2, text_key("Players"));
    // While the host draws, and while its round is revealed, the words are
    // not its to guess; its word stays lit among them, ink or none.
    ui_draw_section_heading(3, word_panel_heading());
    draw_seat_markers();
    draw_round_and_timer();
    draw_panel_and_dots();
    draw_header();
    draw_artist_gone();
    draw_strokes();
    draw_word_rows();
}

}  // namespace party_games
