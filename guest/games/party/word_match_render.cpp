// Word match's host screen, drawn from the scene and the presentation on
// the 2000 x 900 design canvas: the playing seats with their scores and
// who has picked, the status card, the round and the timer, the prompt card
// sliding in, and the six word cells with the host's pick and the matches.
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"

namespace party_games {

namespace {

constexpr int32_t kPicking = 1;
constexpr int32_t kRevealing = 2;
constexpr int32_t kOver = 3;

constexpr int32_t kCheckIcon = 3;
constexpr int32_t kStarIcon = 4;
constexpr int32_t kClockIcon = 14;
constexpr int32_t kDarkIcons = 0;
constexpr int32_t kLightIcons = 1;

// Left panel rows: 88 high, 16 apart, which fits six seats in the panel;
// seven or eight share its height in shorter rows.
constexpr float kRowX = 68.0f;
constexpr float kRowTop = 236.0f;
constexpr float kRowW = 344.0f;
constexpr float kRowH = 88.0f;
constexpr float kRowGap = 16.0f;
constexpr float kPanelH = 612.0f;

struct StatusRow {
    uint32_t title;
    uint32_t hint;
    int32_t tone;
};

bool seat_picked(int32_t seat) {
    return word_scene_mask_has_seat(word_scene_submitted_mask, seat) != 0;
}

float row_height(int32_t rows) {
    float fitted = (kPanelH - kRowGap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    return fitted < kRowH ? fitted : kRowH;
}

void draw_player_row(int32_t row, float height, int32_t seat) {
    float y = kRowTop + (height + kRowGap) * static_cast<float>(row);
    float centre = y + height * 0.5f;
    bool viewer = seat == word_scene_viewer;
    // A seat whose phone is gone is not waited for: its card says "Offline"
    // and has no waiting ring.
    int32_t waiting = word_scene_phase == kPicking && !seat_picked(seat) && ui_seat_departed(seat) == 0 ? 1 : 0;
    ui_draw_player_card(kRowX, y, kRowW, height, seat, ui_seat_label_key(seat, word_scene_viewer), guest::text_key(""),
                        waiting, viewer ? 1 : 0);
    ui_draw_number(kit::fonts::heading, word_scene_scores[seat], 240, y, 144, height, kAlignEnd, viewer ? 0 : 4);
    // A dropped seat's card says "Reconnecting" or "Offline" where its tick
    // would stand, as the pages' score lists do.
    if (word_scene_phase == kPicking && seat_picked(seat) && ui_seat_away_key(seat) == 0) {
        ui_draw_circle(302, centre, 22, 6, 1);
        ui_draw_icon(kCheckIcon, 286, centre - 16, 32, kDarkIcons, 1);
    }
}

void draw_players(void) {
    int32_t rows = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) rows += word_scene_mask_has_seat(word_scene_active_mask, seat);
    if (rows == 0) return;
    float height = row_height(rows);
    int32_t row = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        if (word_scene_mask_has_seat(word_scene_active_mask, seat) == 0) continue;
        draw_player_row(row, height, seat);
        row += 1;
    }
}

StatusRow picking_row(void) {
    using guest::text_key;
    int32_t stage = word_present_stage;
    if (stage == kWordStagePickSent) return {text_key("Got it!"), text_key("Your pick is locked."), 6};
    if (stage == kWordStageLocked || word_scene_own_choice >= 1) {
        return {text_key("Locked in"), text_key("Waiting for the others."), 6};
    }
    if (stage == kWordStagePrompt) return {text_key("New prompt!"), text_key("Read it, then pick."), 5};
    return {text_key("Pick a word"), text_key("Match what others pick."), 5};
}

// The match and its points are the host's news only when the host's own
// word matched; otherwise the reveal stays on show until the next round.
StatusRow reveal_row(void) {
    using guest::text_key;
    int32_t stage = word_present_stage;
    bool scoring = stage == kWordStageMatches || stage == kWordStageMatchesHeld || stage == kWordStagePoints;
    if (scoring && word_scene_viewer_matched() == 0) stage = kWordStageReveal;
    switch (stage) {
        case kWordStageMatches:
        case kWordStageMatchesHeld:
            return {text_key("It's a match!"), text_key("Same words score."), 6};
        case kWordStagePoints:
            return {text_key("Points!"), text_key("Scores are updating."), 5};
        case kWordStageNextRound:
            // After the last round's reveal comes the results card, not a round.
            if (word_scene_round >= kWordRounds) return {text_key("Last round"), text_key("Results next..."), 2};
            return {text_key("Next round"), text_key("Get ready..."), 2};
        default:
            return {text_key("The reveal"), text_key("See who matched."), 2};
    }
}

StatusRow status_row(void) {
    if (word_scene_phase == kOver) return {guest::text_key("Match over"), shell::game_shell_results_card_hint(), 4};
    if (word_scene_phase == kRevealing) return reveal_row();
    return picking_row();
}

void draw_status(void) {
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.hint, row.tone);
}

void draw_side_panel(void) {
    ui_draw_framed_rect(1588, 464, 344, 110, 28, 1);
    ui_draw_text_aligned(kit::fonts::body, guest::text_key("Round"), 1616, 464, 172, 110, kAlignStart, 7);
    if (word_scene_round > 0) {
        ui_draw_text_pair(kit::fonts::heading, word_scene_round, kWordRounds, 1760, 464, 144, 110, kAlignEnd, 4);
    }
    if (word_scene_phase == kOver) return;
    bool revealing = word_scene_phase == kRevealing;
    ui_draw_framed_rect(1588, 594, 344, 150, 28, revealing ? 3 : 2);
    ui_draw_icon(kClockIcon, 1616, 637, 64, kDarkIcons, 1);
    int32_t seconds = revealing ? word_scene_reveal_seconds : word_scene_seconds;
    ui_draw_number(kit::fonts::title, seconds, 1688, 594, 216, 150, kAlignEnd, 0);
}

// The prompt card's contents slide down by up to 30 units and fade up
// while a new prompt comes in.
void draw_prompt_card(void) {
    float drop = 0.0f, alpha = 1.0f;
    if (word_present_stage == kWordStagePrompt) {
        int32_t p = word_present_prompt_progress;
        drop = static_cast<float>((1000 - p) * 30 / 1000);
        alpha = 0.4f + static_cast<float>(p) * 0.6f / 1000.0f;
    }
    word_match_layout_prompt_card();
    ui_draw_card_panel(ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get(), 40, 4);
    ui_draw_rounded_rect(480, 148 + drop, 220, 158, 28, 5, alpha);
    ui_draw_icon(kStarIcon, 530, 167 + drop, 120, kDarkIcons, alpha);
    ui_draw_text_aligned(kit::fonts::body, guest::text_key("Match the prompt"), 736, 160 + drop, 772, 50, kAlignStart,
                         1);
    ui_draw_text_fitted(kit::fonts::title, word_match_prompt_text_key(word_scene_prompt), 736, 204 + drop, 772, 100,
                        kAlignStart, 0);
}

int32_t cell_tone(bool own, bool matched) {
    if (own && word_scene_phase == kPicking) return 0;  // selected
    if (matched) return 2;
    if (word_scene_phase != kPicking || seat_picked(word_scene_viewer)) return 5;  // dimmed
    return 1;
}

void draw_mark(float right, float face_y, int32_t icon) {
    ui_draw_circle(right - 44, face_y + 44, 26, 0, 1);
    ui_draw_icon(icon, right - 62, face_y + 26, 36, kLightIcons, 1);
}

void draw_choice(int32_t slot) {
    int32_t id = word_scene_choice_ids[slot];
    bool own = id >= 1 && id == word_scene_own_choice;
    bool matched =
        (word_scene_phase == kRevealing || word_scene_phase == kOver) && word_scene_choice_matched(slot) != 0;
    int32_t tone = cell_tone(own, matched);
    word_match_layout_choice_grid(slot);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    float face_y = ui_draw_toggle(x, y, w, h, tone, 0, 0);
    // Ids start at 1; an empty slot (id 0) has no word.
    uint32_t word = id >= 1 ? word_match_word_text_key(id) : guest::text_key("");
    ui_draw_text_centred(kit::fonts::title, word, x, face_y, w, h,
                         ui_text_style_for_button(tone));
    if (own) {
        draw_mark(x + w, face_y, kCheckIcon);
    } else if (matched) {
        draw_mark(x + w, face_y, kStarIcon);
    }
}

}  // namespace

void word_match_scene_draw(int32_t) {
    shell::game_shell_draw_section_headings();
    draw_players();
    draw_status();
    draw_side_panel();
    draw_prompt_card();
    for (int32_t slot = 0; slot < kWordSlots; ++slot) draw_choice(slot);
}

}  // namespace party_games
