// Word match (game id 6): its rules and seat view, and the operations of its
// screen the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// Rules (word_match_rules.cpp). Five rounds; each shows a prompt and the
// same six words in an order drawn per round. Every playing seat picks one
// slot 0..5; the picks are revealed together once all have picked or the
// pick timer runs out, and each seat scores one point per other seat that
// picked the same word. A choice id (1..60) names a word of one prompt: the
// word is the id mod 6. A seat whose phone is gone is not waited for: the
// round reveals once every connected player has picked, a phone back plays
// on, and with fewer than two connected players the game ends after the
// round's reveal.
inline constexpr int32_t kWordMatchSlots = 6;
inline constexpr int32_t kWordMatchRounds = 5;
inline constexpr int32_t kWordMatchPickSeconds = 20;
inline constexpr int32_t kWordMatchRevealSeconds = 3;
inline constexpr int32_t kWordMatchViewWords = 49;
inline constexpr int32_t kWordMatchPrompts = 10;

// Back to no game: phase 0, prompt -1, every seat idle, the identity 0.
void word_match_reset(void);
// 1 started, 0 refused (seed below 1, a mask above 255, a count outside
// 2..8 or one that is not the mask's). Each start counts the identity on.
int32_t word_match_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The seat picks a slot: 12 outside the picking phase, 3 a seat that does
// not play, 11 a slot outside 0..5, 6 a second pick this round, else 0. The
// last connected player's pick reveals the round at once.
int32_t word_match_submit(int32_t seat, int32_t slot);
// A playing seat's phone has gone: the round is revealed at once when every
// player still connected has picked, or when fewer than two are left.
void word_match_seat_left(int32_t seat);
// The playing seats held for phones that have gone.
int32_t word_match_away_mask(void);
// The view's away word: the playing seats gone (bits 0..7) and those whose
// phones are reconnecting within their grace (bits 8..15).
int32_t word_match_away_word(void);
// Advances the round clock by `ticks` (at most 3,600 count): 1 when a timer
// or the phase changed, else 0; nothing while `hold` is set.
int32_t word_match_advance_clock(int32_t ticks, int32_t hold);
// Choice id shown in a slot this round; 0 for a slot outside 0..5.
int32_t word_match_choice_id(int32_t slot);
// 2 to the power n for n in 0..30, else 0.
int32_t word_match_pow2(int32_t n);
int32_t word_match_random_below(int32_t n);
void word_match_shuffle_prompts(void);
void word_match_begin_round(void);
void word_match_reveal(void);
void word_match_finish(void);

// Seat view (word_match_snapshot.cpp).
// Fills the 49 words a playing seat sees; 0 (and no words) for any other.
int32_t word_match_view_for_seat(int32_t seat);
// h = revision * 31 + seat * 37 + 19, then h * 43 + word over the 49 words
// built last (build the view first).
int32_t word_match_snapshot_hash(int32_t seat, int32_t revision);

// Texts (word_match_texts.cpp), string keys: the word a choice id names
// (by the id mod 6: "Fire", "Sun", "Moon", "Star", "Wave", "Leaf"), and a
// prompt by its id 0..9 ("Get ready" for any other).
uint32_t word_match_word_text_key(int32_t choice_id);
uint32_t word_match_prompt_text_key(int32_t prompt_id);

// --- The host's screen (word_match_present, _scene, _render, _input and
// _words; word_match_screen.h holds what they share).
// Presentation back to no game; called on every new session and on the
// return to the lobby.
void word_present_reset(int32_t reduced_motion);
// The scene record rebuilt from the game and the presentation, then drawn.
void word_match_sync_presentation(void);
void word_match_scene_draw(int32_t font);
// Choice slot 0..5 under the design-canvas point, or -1.
int32_t word_match_choice_hit_test(float design_x, float design_y);
// The host's own pick (a choice id), shown before its command is answered.
void word_present_submit_local(int32_t choice_id);
// Steps the presentation's stage timer up to 120 times.
void word_present_advance(int32_t ticks);
// 1 when no timed stage runs (idle, locked or over).
int32_t word_present_settled(void);
// Takes the game's state for this session revision when it is newer than
// the one shown: 1 taken, 0 refused.
int32_t word_present_accept_reveal(int32_t revision, int32_t reduced_motion);
// --- end of the host's screen
}  // namespace party_games
