// Caption party's host screen, seat 0's view: the players with their scores
// and who is done on the left, the prompt card over the card grid in the
// middle (the hand while choosing, the shuffled captions later, with their
// authors and votes in the results), and the status card, round, timer and
// count of captions or votes on the right. Drawn from the scene record and
// the presentation's stage only, on the 2000 x 900 design canvas.
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"

namespace party_games {

namespace {

using guest::text_key;

// Kit icons.
constexpr int32_t kIconCheck = 3;
constexpr int32_t kIconCaption = 4;
constexpr int32_t kIconWinner = 5;
constexpr int32_t kIconOwn = 6;
constexpr int32_t kIconClock = 14;

// Card tones.
constexpr int32_t kToneChosen = 0;
constexpr int32_t kToneOpen = 1;
constexpr int32_t kToneDimmed = 5;

// Player rows in the left panel, 104 apart; more players than the panel
// holds at that pitch (six and up) close up so that the last row still ends
// inside it.
constexpr float kRowX = 68.0f, kRowY = 236.0f, kRowStep = 104.0f, kRowW = 344.0f, kRowH = 88.0f;
constexpr float kPanelH = 612.0f, kRowGap = 8.0f;

// The badge row along a card's bottom while authors are shown.
constexpr float kBadgeBand = 58.0f;

int32_t viewer(void) {
    return caption_scene_viewer;
}

bool has_seat(int32_t mask, int32_t seat) {
    return caption_scene_mask_has_seat(mask, seat) != 0;
}

// The playing seats whose phones are there: the phases wait for them only.
int32_t connected_players_mask(void) {
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kCaptionSeats; ++seat) {
        if (has_seat(caption_scene_active_mask, seat) && ui_seat_departed(seat) == 0) mask |= caption_scene_pow2(seat);
    }
    return mask;
}

// A seat is done once it submitted (choosing) or voted (voting); the
// results have no done or waiting state.
int32_t done_mask(void) {
    if (caption_scene_phase == 1) return caption_scene_submitted_mask;
    if (caption_scene_phase == 2) return caption_scene_voted_mask;
    return -1;
}

// A winner's row once the party is over: its name with "Top score" under
// it, as the phones' score lists mark their winners. A departed seat keeps
// the card's own "Offline" in that place.
bool marked_winner(int32_t seat) {
    return caption_scene_phase == 4 && has_seat(caption_scene_winners, seat) && ui_seat_departed(seat) == 0;
}

void draw_winner_texts(float y, float h, int32_t seat, int32_t colour) {
    ui_draw_player_card_lines(kRowX, y, kRowW, h, ui_seat_label_key(seat, viewer()), text_key("Top score"), colour);
}

void draw_player(int32_t row, int32_t rows, int32_t seat) {
    float step = kRowStep, h = kRowH;
    if (rows > 1 && kRowH + kRowStep * static_cast<float>(rows - 1) > kPanelH) {
        step = (kPanelH - kRowH) / static_cast<float>(rows - 1);
        h = step - kRowGap;
    }
    float y = kRowY + step * static_cast<float>(row), centre = y + h * 0.5f;
    int32_t mask = done_mask();
    bool done = mask >= 0 && has_seat(mask, seat);
    // A seat whose phone is gone is not waited for: its card says "Offline".
    bool waiting = mask >= 0 && !done && ui_seat_departed(seat) == 0;
    bool self = seat == viewer();
    bool winner = marked_winner(seat);
    uint32_t label = winner ? text_key("") : ui_seat_label_key(seat, viewer());
    ui_draw_player_card(kRowX, y, kRowW, h, seat, label, text_key(""), waiting ? 1 : 0, self ? 1 : 0);
    if (winner) draw_winner_texts(y, h, seat, self ? 0 : 4);
    int32_t score = seat >= 0 && seat < kCaptionSeats ? caption_scene_scores[seat] : 0;
    ui_draw_number(kit::fonts::heading, score, 240, y, 144, h, kAlignEnd, self ? 0 : 4);
    // A dropped seat's card says "Reconnecting" or "Offline" where its tick
    // would stand, as the pages' score lists do.
    if (done && ui_seat_away_key(seat) == 0) {
        ui_draw_circle(302, centre, 22, 6, 1);
        ui_draw_icon(kIconCheck, 286, centre - 16, 32, 0, 1);
    }
}

void draw_players(void) {
    int32_t rows = caption_scene_count_seats(caption_scene_active_mask), row = 0;
    for (int32_t seat = 0; seat < kCaptionSeats; ++seat) {
        if (has_seat(caption_scene_active_mask, seat)) draw_player(row++, rows, seat);
    }
}

struct StatusRow {
    uint32_t title, hint;
    int32_t tone;
};

StatusRow status_row(void) {
    int32_t phase = caption_scene_phase, stage = caption_present_stage;
    if (phase == 4) return {text_key("Party's over"), shell::game_shell_results_card_hint(), 4};
    if (stage == kCaptionStageSpotlight || stage == kCaptionStagePoints) {
        // Every caption with the most votes wins the round: with more than
        // one, the round is tied and says so.
        bool tied = caption_scene_count_seats(caption_scene_winning_entries) > 1;
        return {tied ? text_key("It's a draw") : text_key("We have a winner!"), text_key("Points go to the author."),
                5};
    }
    if (phase == 3) return {text_key("The reveal"), text_key("See who wrote what."), 2};
    if (phase == 2 && caption_scene_own_vote >= 0) return {text_key("Vote locked"), text_key("Waiting for others."), 6};
    // The caption the host voted for left with its author: it votes again.
    if (phase == 2 && caption_scene_own_vote == kCaptionVoteGivenBack) {
        return {caption_vote_given_back_title_key(), caption_vote_given_back_hint_key(), 5};
    }
    if (phase == 2) return {text_key("Cast your vote"), text_key("Pick the funniest one."), 5};
    if (stage == kCaptionStageCardSent) return {text_key("Sending..."), text_key("Just a moment."), 2};
    if (caption_scene_own_choice < 0) return {text_key("Pick your caption"), text_key("The funniest one wins."), 5};
    return {text_key("Caption locked"), text_key("Waiting for others."), 6};
}

void draw_status(void) {
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.hint, row.tone);
    ui_draw_framed_rect(1588, 464, 344, 110, 28, 1);
    ui_draw_text_aligned(kit::fonts::body, text_key("Round"), 1616, 464, 172, 110, kAlignStart, 7);
    ui_draw_text_pair(kit::fonts::heading, caption_scene_round, 3, 1760, 464, 144, 110, kAlignEnd, 4);
    int32_t phase = caption_scene_phase;
    if (phase != 1 && phase != 2) return;
    ui_draw_framed_rect(1588, 594, 344, 150, 28, 2);
    ui_draw_icon(kIconClock, 1616, 637, 64, 0, 1);
    ui_draw_number(kit::fonts::title, caption_scene_seconds, 1688, 594, 216, 150, kAlignEnd, 0);
    ui_draw_framed_rect(1588, 764, 344, 110, 28, 1);
    uint32_t label = phase == 1 ? text_key("Captions in") : text_key("Votes in");
    ui_draw_text_aligned(kit::fonts::body, label, 1616, 764, 206.4f, 110, kAlignStart, 7);
    // Counted over the players still connected, as the phase waits for them.
    int32_t connected = connected_players_mask();
    int32_t done = phase == 1 ? caption_scene_submitted_mask : caption_scene_voted_mask;
    ui_draw_text_pair(kit::fonts::heading, caption_scene_count_seats(done & connected),
                      caption_scene_count_seats(connected), 1760, 764, 144, 110, kAlignEnd, 4);
}

void draw_prompt(void) {
    caption_layout_prompt_card();
    ui_draw_card_panel(ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get(), 40, 4);
    ui_draw_rounded_rect(480, 148, 220, 158, 28, 13, 1);
    ui_draw_icon(kIconCaption, 530, 167, 120, 0, 1);
    ui_draw_text_aligned(kit::fonts::body, text_key("Caption this"), 736, 150, 772, 50, kAlignStart, 1);
    ui_draw_text_fitted(kit::fonts::heading, caption_prompt_opening_key(caption_scene_prompt), 736, 196, 772, 60,
                        kAlignStart, 0);
    ui_draw_text_fitted(kit::fonts::heading, caption_prompt_ending_key(caption_scene_prompt), 736, 252, 772, 60,
                        kAlignStart, 0);
}

void draw_hand(void) {
    bool pending_card = caption_scene_pending_kind == kCaptionPendingCard;
    bool chosen = caption_scene_own_choice >= 0 || pending_card;
    int32_t visible = caption_scene_hand_visible_count;
    for (int32_t p = 0; p < kCaptionHandCards && p < visible; ++p) {
        bool selected = (pending_card && caption_scene_pending_slot == p) || caption_scene_own_choice == p;
        int32_t tone = selected ? kToneChosen : chosen ? kToneDimmed : kToneOpen;
        caption_draw_entry_card(p, kCaptionHandCards, caption_scene_hand[p], tone, selected ? kIconCheck : -1, -1, 0);
    }
}

void draw_voting_entry(int32_t e) {
    // A caption whose author has left is out of the vote: the captions still
    // in it close up, so no empty place stands among them.
    if (caption_scene_entry_cards[e] < 0) return;
    bool pending_vote = caption_scene_pending_kind == kCaptionPendingVote;
    bool voted = caption_scene_own_vote >= 0 || pending_vote;
    int32_t tone = voted ? kToneDimmed : kToneOpen, icon = -1;
    if ((pending_vote && caption_scene_pending_slot == e) || caption_scene_own_vote == e) {
        tone = kToneChosen, icon = kIconCaption;
    } else if (e == caption_scene_own_entry) {
        tone = kToneDimmed, icon = kIconOwn;
    }
    caption_draw_entry_card(caption_vote_cell_of(e), caption_vote_cell_count(), caption_scene_entry_cards[e], tone,
                            icon, -1, 0);
}

void draw_result_entry(int32_t e, int32_t count) {
    bool won = has_seat(caption_scene_winning_entries, e) || e == caption_scene_spotlight_entry;
    caption_draw_entry_card(e, count, caption_scene_entry_cards[e], won ? kToneChosen : kToneDimmed,
                            won ? kIconWinner : -1, caption_scene_entry_authors[e], caption_scene_entry_votes[e]);
}

void draw_entries(void) {
    int32_t count = caption_scene_entry_count;
    int32_t visible = caption_scene_entry_visible_count;
    for (int32_t e = 0; e < count && e < visible && e < kCaptionMaxEntries; ++e) {
        if (caption_scene_phase == 2) {
            draw_voting_entry(e);
        } else {
            draw_result_entry(e, count);
        }
    }
}

}  // namespace

void caption_draw_entry_card(int32_t cell, int32_t count, int32_t card, int32_t tone, int32_t icon, int32_t author,
                             int32_t votes) {
    caption_layout_card_cell(cell, count);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    float f = ui_draw_toggle(x, y, w, h, tone, 0, 0);
    int32_t style = ui_text_style_for_button(tone);
    float right = icon >= 0 ? 110.0f : 40.0f;
    // With an author's badge along the bottom the text keeps above it, so
    // that the short cells of five to eight captions do not overlap.
    float text_h = author >= 0 ? h - kBadgeBand : h;
    ui_draw_text_fitted(kit::fonts::heading, caption_answer_text_key(card), x + 36, f, w - 36 - right, text_h,
                        kAlignStart, style);
    if (icon >= 0) {
        ui_draw_circle(x + w - 60, f + h * 0.5f, 30, 0, 1);
        ui_draw_icon(icon, x + w - 80, f + h * 0.5f - 20, 40, 1, 1);
    }
    if (author < 0) return;
    ui_draw_badge(kit::fonts::small, x + 28, f + h - 58, 200, 44, ui_seat_label_key(author, caption_scene_viewer),
                  ui_seat_colour(author), 0);
    ui_draw_icon(kIconCaption, x + 250, f + h - 52, 32, tone >= 3 ? 1 : 0, 1);
    ui_draw_integer(kit::fonts::label, votes, x + 290, f + h - 58, style);
}

void caption_scene_draw(int32_t font) {
    (void)font;  // the screen uses the kit's font ladder
    shell::game_shell_draw_section_headings();
    draw_players();
    draw_status();
    draw_prompt();
    if (caption_scene_phase == 1) {
        draw_hand();
    } else {
        draw_entries();
    }
}

}  // namespace party_games
