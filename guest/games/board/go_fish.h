// Go fish (game id 2): its rules, and the operations of its screen the
// guest's entries call.
#pragma once

#include <cstdint>

namespace board_games {

// Rules (go_fish_rules.cpp). Seats 0..7; ranks 0..12 (0 the ace, 1..9 the
// two to the ten, 10 jack, 11 queen, 12 king). The deck is shuffled by the
// game's own seeded generator, so a seed, mask and count always deal the same.
inline constexpr int32_t kGoFishRanks = 13;
inline constexpr int32_t kGoFishDeckSize = 52;
inline constexpr int32_t kGoFishSnapshotWords = 49;
// The host's view takes the first 48 of them: whose phone is gone its screen
// reads from the room's seats, as every game's host screen does.
inline constexpr int32_t kGoFishHostViewWords = 48;

// Clears every field of the game to its idle value.
void go_fish_reset(void);
// Shuffles and deals for the seats of the mask: 1 started, 0 refused (seed
// below 1, a count outside 2..8 or one that is not the mask's).
int32_t go_fish_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The seat asks the target for a rank: 12 not playing, 9 not the seat's
// turn, 13 a bad target, 11 a bad rank, 14 a rank the seat does not hold,
// else 0.
int32_t go_fish_apply_ask(int32_t seat, int32_t target, int32_t rank);
// Cards of the rank in the seat's hand; 0 for a seat or rank out of range.
int32_t go_fish_rank_count(int32_t seat, int32_t rank);
int32_t go_fish_random_below(int32_t n);
void go_fish_shuffle_deck(void);
// The rank drawn into the seat's hand, -1 when none could be.
int32_t go_fish_draw_card(int32_t seat);
void go_fish_collect_books(int32_t seat);
// 1 when the seat's hand holds a card after refilling it from the pond.
int32_t go_fish_refill_hand(int32_t seat);
void go_fish_next_seat(void);
void go_fish_end_turn(void);
void go_fish_finish(void);
// A playing seat's phone has stayed away past its reconnect grace. The seats
// whose phone is gone are the room's (shell::session_gone_mask): the turn
// order passes them over, so a gone seat whose turn it was hands it on at
// once; when at most one playing seat's phone is left, the game ends on the
// books as it does when the cards run out. A seat back plays its turns again
// as the order reaches it; one back within its grace never left the order.
void go_fish_seat_gone(int32_t seat);
int32_t go_fish_seat_in_mask(int32_t mask, int32_t seat);
int32_t go_fish_count_mask_seats(int32_t mask);

// Snapshot (go_fish_snapshot.cpp).
// Fills the 49 words one playing seat may see (word 48: the playing seats
// whose phone is gone in bits 0..7, those reconnecting within their grace in
// bits 8..15); 0 (and no words) for any other seat.
int32_t go_fish_build_snapshot(int32_t seat);
// h = revision * 31 + seat * 37 + 23, then h * 43 + word over the 49 words.
int32_t go_fish_snapshot_hash(int32_t seat, int32_t revision);

// Host view, scene and action codes (go_fish_scene.cpp). The host plays
// seat 0 through the same words a phone gets, checked word by word before
// its screen uses them; the screen never reads the game itself.
// Refusal codes of the host view (`go_fish_view_error`), in checking order.
enum GoFishViewRefusal : int32_t {
    kGoFishViewBadLayout = 1,       // word 0 is not 1
    kGoFishViewBadPhase = 2,        // neither playing nor finished
    kGoFishViewBadSeats = 3,        // active mask or seat count
    kGoFishViewBadTurn = 4,         // playing, turn not a playing seat
    kGoFishViewTurnAfterEnd = 5,    // finished, turn not -1
    kGoFishViewBadPond = 6,         // pond outside 0..52
    kGoFishViewBadRankCount = 7,    // a rank count outside 0..4
    kGoFishViewBadOwnHand = 8,      // counts against hand size, own books
    kGoFishViewBadSeat = 9,         // a seat's hand, books or play flag
    kGoFishViewBadCardTotal = 10,   // books or cards do not add up
    kGoFishViewBadAction = 11,      // last action not valid for the mask
    kGoFishViewEarlyWinners = 12,   // winners while playing
    kGoFishViewBadWinners = 13,     // finished, winners mask outside 1..255
    kGoFishViewStrangeWinner = 14,  // finished, a winner that does not play
    kGoFishViewNoWinner = 15,       // finished, no winner among seats 0..7
    kGoFishViewWrongWinner = 16,    // finished, a winner without the most books
    kGoFishViewStale = 17,          // negative revision, older than the last, or no words
};
// Builds the seat's words and accepts them under the revision: 1/0.
int32_t go_fish_build_host_view(int32_t seat, int32_t revision);
// Checks the candidate words; on success they become the view: 1/0.
int32_t go_fish_view_accept(int32_t revision);
// Loads the scene for the viewer with the host's selection and feeds the
// presentation: 1, or 0 while no view was accepted or the viewer is bad.
int32_t go_fish_scene_load(int32_t viewer, int32_t rank, int32_t target);
// Reads of the accepted view; 0 for a seat or rank out of range.
int32_t go_fish_view_phase(void);
int32_t go_fish_view_turn(void);
int32_t go_fish_view_stock(void);
int32_t go_fish_view_seat_hand(int32_t seat);
int32_t go_fish_view_seat_books(int32_t seat);
int32_t go_fish_view_last_action(void);
int32_t go_fish_view_winners(void);
int32_t go_fish_view_active_mask(void);
int32_t go_fish_view_total_books(void);
// Bit r set when the viewer holds rank r.
int32_t go_fish_view_held_ranks_mask(void);
// Winners among seats 0..7.
int32_t go_fish_view_winner_count(void);
// Playing seats other than the scene's viewer.
int32_t go_fish_count_other_active_seats(void);
// Public action codes: kind 1 an ask (100000 + 1000 asker + 100 target +
// rank), 2 the asker fished the asked rank, which made no book (200000 +
// 1000 asker + rank), 3 the asker fished another rank (210000 + 1000 asker +
// 100 target + 1), 4 nothing passed and the pond was empty, so the turn went
// on (220000 + 1000 asker + 100 target + rank), 5 the asker fished the asked
// rank and it completed a book (230000 + 1000 asker + rank), 0 anything
// else. The parts a kind does not carry read -1. Kinds 2 and 5 keep the
// asker's turn.
int32_t go_fish_action_kind(int32_t code);
int32_t go_fish_action_asker(int32_t code);
int32_t go_fish_action_rank(int32_t code);
int32_t go_fish_action_target(int32_t code);
// 1 when the code names seats of the mask and a rank it may carry.
int32_t go_fish_action_valid(int32_t code, int32_t mask);
inline constexpr int32_t kGoFishMoveKinds = 6;  // the kinds above, 0 to 5
// What the last-move card says of an action of this kind (0 for none yet),
// on the host's screen and, through the phone kit, on the pages.
uint32_t go_fish_last_move_text_key(int32_t kind);

// Presentation (go_fish_present.cpp): each newly accepted view is compared
// with the last, the difference queued as an event (8 deep) and played as
// timed stages the screen shows.
enum GoFishStage : int32_t {
    kGoFishStageNone = 0,
    kGoFishStageAsk = 1,      // a card flies with the asked rank
    kGoFishStagePassed = 2,   // "Cards passed!"
    kGoFishStageFish = 3,     // "Go fish!"
    kGoFishStageNewCard = 4,  // "New card in hand"
    kGoFishStageBook = 5,     // "Book complete!"
    kGoFishStageHandOff = 6,  // "Turn passes on"
    kGoFishStageEnd = 7,      // the results
    kGoFishStageShuffle = 8,  // "Shuffling new hands"
    kGoFishStageNewDeal = 9,  // after a new deal
};
inline constexpr int32_t kGoFishQueueDepth = 8;
// Fills the staged copy from the accepted view for the viewer: 1/0.
int32_t go_fish_present_stage_snapshot(int32_t viewer);
// Takes the staged copy under a newer revision (1), else 0.
int32_t go_fish_present_new_snapshot(int32_t revision, int32_t hash, int32_t reduced_motion);
// 1 while the host's ask shows as "Asking...".
int32_t go_fish_present_asking(void);
// How far the playing stage is, 0..1.
float go_fish_present_progress(void);
// 1 when the results may replace the hand.
int32_t go_fish_present_results_ready(void);

void go_fish_present_reset(void);
// 1 when the host's view (seat 0) is valid after refreshing it from the game.
int32_t go_fish_refresh_host_view(void);
void go_fish_render(int32_t font);

// Left x of the primary button.
int32_t go_fish_button_x(void);
// Top y of the primary button.
int32_t go_fish_button_y(void);
// Width of the primary button.
int32_t go_fish_button_w(void);
// Height of the primary button.
int32_t go_fish_button_h(void);
// Press feedback of the primary button.
void go_fish_set_primary_pressed(int32_t pressed);
// Cards of this rank in the host's view.
int32_t go_fish_view_rank_count(int32_t rank);
// 1 when the seat plays in the host's view (it may be asked even with no cards).
int32_t go_fish_view_seat_plays(int32_t seat);
// Rank 0..12 of the button under the point, or -1.
int32_t go_fish_hit_rank_button(float design_x, float design_y);
// Seat under the point, or -1.
int32_t go_fish_target_hit_test(float design_x, float design_y);
// Shows the host's ask pending.
void go_fish_present_pending_ask(int32_t rank, int32_t target, int32_t sequence);
// Acknowledges the host's pending ask.
void go_fish_present_ack(int32_t sequence, int32_t accepted);
// Advances the go fish presentation.
void go_fish_present_tick(void);
// 1 when no event's stages are playing and none is queued.
int32_t go_fish_present_settled(void);

// Screen (go_fish_render.cpp, go_fish_input.cpp): drawn and hit-tested from
// the host's accepted view, the scene and the presentation only.
// 0: go fish has no exit control of its own in practice.
int32_t go_fish_practice_exit_hit(void);
}  // namespace board_games
