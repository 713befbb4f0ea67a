// Caption party's host screen, internal to its files: the presentation's
// stages, the screen layout, the texts and the helpers the presentation,
// scene, renderer and hit tests share.
#pragma once

#include <cstdint>

#include "guest/games/party/caption_party.h"

namespace party_games {

// Presentation stages.
inline constexpr int32_t kCaptionStageIdle = 0;
inline constexpr int32_t kCaptionStageRound = 1;
inline constexpr int32_t kCaptionStageDealing = 2;
inline constexpr int32_t kCaptionStageCardSent = 3;
inline constexpr int32_t kCaptionStageVoteSent = 4;
inline constexpr int32_t kCaptionStageReveal = 5;
inline constexpr int32_t kCaptionStageSpotlight = 6;
inline constexpr int32_t kCaptionStagePoints = 7;
inline constexpr int32_t kCaptionStageNextRound = 8;
inline constexpr int32_t kCaptionStageNextRoundHold = 9;
inline constexpr int32_t kCaptionStageGameOver = 10;
inline constexpr int32_t kCaptionStageNewGame = 11;
inline constexpr int32_t kCaptionStageNewGameHold = 12;

// The host's pending action.
inline constexpr int32_t kCaptionPendingNone = 0;
inline constexpr int32_t kCaptionPendingCard = 1;
inline constexpr int32_t kCaptionPendingVote = 2;

inline constexpr int32_t kCaptionSeats = 8;
inline constexpr int32_t kCaptionMaxEntries = 8;

// Ticks of a timed stage: 12, or 1 with reduced motion.
int32_t caption_present_stage_duration(void);
// 1 when the presentation has taken a state and shows this seat.
int32_t caption_present_has_viewer(int32_t seat);
// Seat-bit tests: 0 for a negative mask or a seat outside 0..7.
int32_t caption_present_mask_has_seat(int32_t mask, int32_t seat);
int32_t caption_scene_mask_has_seat(int32_t mask, int32_t seat);
// Seats 0..7 set in the mask.
int32_t caption_scene_count_seats(int32_t mask);
// 2 to the power n (0 outside 0..30).
int32_t caption_scene_pow2(int32_t n);

// The scene record to its idle values.
void caption_scene_reset(void);

// Setters of the staged copy, used by the copy from the scene.
void caption_present_stage_fields(int32_t phase, int32_t viewer, int32_t active_mask, int32_t active_count,
                                  int32_t round, int32_t prompt, int32_t seconds, int32_t submitted_mask,
                                  int32_t voted_mask, int32_t own_choice, int32_t own_vote, int32_t entry_count,
                                  int32_t own_entry, int32_t winners, int32_t winning_entries,
                                  int32_t winning_authors);
void caption_present_stage_hand_card(int32_t position, int32_t card);
void caption_present_stage_score(int32_t seat, int32_t score);
void caption_present_stage_entry(int32_t entry, int32_t card, int32_t author, int32_t votes);

// Layout on the 2000 x 900 design canvas; each leaves its rectangle in the
// kit's current layout rectangle.
void caption_layout_prompt_card(void);
void caption_layout_card_cell(int32_t cell, int32_t count);
// Cell 0..min(count, 8) - 1 under the design point, or -1.
int32_t caption_card_hit_test(float x, float y, int32_t count);
// The vote's grid holds only the captions still in the vote, in entry
// order: how many cells it has, and the cell of entry `entry` (the number of
// captions in the vote before it).
int32_t caption_vote_cell_count(void);
int32_t caption_vote_cell_of(int32_t entry);

// One card of the grid: icon -1 for none, author -1 while authors are
// hidden.
void caption_draw_entry_card(int32_t cell, int32_t count, int32_t card, int32_t tone, int32_t icon, int32_t author,
                             int32_t votes);

}  // namespace party_games
