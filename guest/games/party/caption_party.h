// Caption party (game id 8): its rules, seat view and hashes, and the
// operations of its screen the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// Rules (caption_party_rules.cpp). Three rounds; each shows a prompt, every
// playing seat holds four answer cards (of 32) and submits one as its
// caption; the captions are shown shuffled and without authors, every seat
// votes for one that is not its own, and each author scores a point per
// vote. Seats that miss a deadline get a default card or vote. A seat whose
// phone is gone is not waited for and gets no default; leaving takes its
// caption and vote out of the round in progress, and fewer than two
// connected players end the game on the scores so far.
inline constexpr int32_t kCaptionRounds = 3;
inline constexpr int32_t kCaptionHandCards = 4;
inline constexpr int32_t kCaptionCards = 32;
inline constexpr int32_t kCaptionPrompts = 12;
inline constexpr int32_t kCaptionChooseSeconds = 20;
inline constexpr int32_t kCaptionVoteSeconds = 15;
inline constexpr int32_t kCaptionResultSeconds = 3;
inline constexpr int32_t kCaptionViewWords = 64;
// A seat's vote while voting: an entry, -1 none, or this value: none,
// because the caption it voted for left the vote with its author, so it is
// asked for its vote again.
inline constexpr int32_t kCaptionVoteGivenBack = -2;

enum CaptionPhase : int32_t {
    kCaptionNoGame = 0,
    kCaptionChoosing = 1,
    kCaptionVoting = 2,
    kCaptionResults = 3,
    kCaptionFinished = 4,
};

// Back to no game: phase 0, prompt -1, choices, votes, hands and entries -1,
// scores 0, the view cleared.
void caption_party_reset(void);
// 1 started, 0 refused (seed below 1, a mask above 255, a count outside
// 2..8 or one that is not the mask's).
int32_t caption_party_start(int32_t seed, int32_t active_mask, int32_t active_count);
// Command 12: the seat submits a hand position. 12 outside the choosing
// phase, 3 a seat that does not play, 11 a position outside 0..3, 6 a second
// submission this round, else 0; the last connected seat's card opens voting
// at once.
int32_t caption_party_submit(int32_t seat, int32_t position);
// Command 13: the seat votes for an entry. 12 outside voting, 3 a seat that
// does not play, 11 an entry outside the round's or out of the vote, 6 a
// second vote, 13 its own caption, else 0; the last connected seat's vote
// closes voting at once.
int32_t caption_party_vote(int32_t seat, int32_t entry);
// A playing seat's phone has stayed away past its reconnect grace. Gone
// while choosing, its card is taken back; at the vote its caption leaves the
// vote (its place stays empty), the votes for it are given back (those
// seats' votes read kCaptionVoteGivenBack until they vote again) and its own
// is withdrawn; either may end the phase. With fewer than two players left
// the game ends. A phone back is waited for from then on.
void caption_party_seat_gone(int32_t seat);
// The playing seats held for phones that have gone.
int32_t caption_party_away_mask(void);
// The view's away word: the playing seats gone (bits 0..7) and those whose
// phones are reconnecting within their grace (bits 8..15).
int32_t caption_party_away_word(void);
// Advances the phase timer by `ticks` (at most 3,600 count): 1 when a timer
// or the phase changed, else 0; nothing while `hold` is set.
int32_t caption_party_advance_clock(int32_t ticks, int32_t hold);
// 1 when seat is 0..7, the mask is not negative and the seat's bit is set.
int32_t caption_party_mask_has_seat(int32_t mask, int32_t seat);
// 2 to the power n for n in 0..30, else 0.
int32_t caption_party_pow2(int32_t n);
// The number of playing seats below the seat.
int32_t caption_party_active_rank(int32_t seat);
void caption_party_begin_round(void);
void caption_party_deal(void);
void caption_party_fill_missing_cards(void);
void caption_party_open_voting(void);
void caption_party_fill_missing_votes(void);
void caption_party_close_voting(void);
void caption_party_finish(void);

// Seat view and hashes (caption_party_snapshot.cpp).
// Fills the 64 words a playing seat sees; 0 (and no words) for any other.
int32_t caption_build_snapshot(int32_t seat);
// h = seat * 31 + revision * 37 + 17, then h * 43 + word over the 64 words
// built last (build the view first).
int32_t caption_party_snapshot_hash(int32_t seat, int32_t revision);
// Hash of the authoritative game (not the hands, the generator, the tick
// accumulator or the winners).
int32_t caption_party_state_hash(void);

// Texts (caption_party_texts.cpp), string keys: a prompt's two lines by its
// id 0..11 (any other id shows 11's), and an answer card's text by its
// number 0..31 (any other shows card 0's).
uint32_t caption_prompt_opening_key(int32_t prompt_id);
uint32_t caption_prompt_ending_key(int32_t prompt_id);
uint32_t caption_answer_text_key(int32_t card);
// What a seat reads when the caption it voted for left with its author and
// it is asked for its vote again: a title ("Vote again") and the reason.
uint32_t caption_vote_given_back_title_key(void);
uint32_t caption_vote_given_back_hint_key(void);

// Presentation and screen (caption_party.cpp).

void caption_present_reset(int32_t reduced_motion);
// 1 when the scene was filled from the presentation for the viewer.
int32_t caption_scene_from_present(int32_t viewer);
void caption_scene_draw(int32_t font);

// Stages caption party's scene for a viewer; 0 when nothing was staged.
int32_t caption_scene_stage(int32_t viewer, int32_t mode);
// Caption card under the point, or -1.
int32_t caption_scene_pick_hit(float design_x, float design_y);
// Vote choice under the point, or -1.
int32_t caption_vote_pointer(float design_x, float design_y);
// Shows the host's card (1) or vote (2) pending.
void caption_present_submit(int32_t kind, int32_t choice, int32_t sequence);
// Acknowledges the host's pending card or vote.
void caption_present_ack(int32_t sequence, int32_t accepted);
// Advances the caption presentation.
void caption_present_progress(void);
// 1 when no timed stage runs (the reveal, spotlight and points over).
int32_t caption_present_settled(void);
// The caption presentation's reduced motion.
void caption_present_set_reduced_motion(int32_t reduced_motion);
// Hands the staged scene to the presentation.
void caption_scene_to_present(void);
// Applies the staged scene.
int32_t caption_present_stage_authoritative(int32_t revision, int32_t state_hash);
}  // namespace party_games
