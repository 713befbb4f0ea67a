// The private snapshot record and the per-seat build, by game.
#include "guest/shell/private_snapshots.h"

#include <cstddef>

#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"
#include "guest/shell/room_view.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

// Builds what one seat may see into the single shared record private_snapshot.
// snapshot_build_for_game notes the game, and private_snapshot_build then picks the room view for
// game 0 or the game's contract row. Both builders go through private_snapshot_begin, which checks
// the seat and count and zeroes the words before the view is copied in. Each successful build
// replaces the last one, so a caller must use the record before building again.
constexpr int32_t kTicTacToe = 1;
constexpr uint32_t kTicTacToeHashConstant = 29;

bool seat_valid(int32_t seat) {
    return seat >= 0 && seat <= 7;
}

template <size_t N>
void zero(int32_t (&words)[N]) {
    for (int32_t &word : words) word = 0;
}

// h = revision * 31 + seat * 37 + constant, then h * 43 + word over the
// snapshot's words, in wrapping 32-bit arithmetic.
int32_t session_view_hash(int32_t seat, int32_t revision, uint32_t constant) {
    // Unsigned so that overflow wraps, which signed arithmetic does not guarantee. Revision 2,
    // seat 1 and constant 29 start at 62 + 37 + 29 = 128, and a first word of 5 makes it 128 * 43
    // + 5 = 5509.
    uint32_t h = static_cast<uint32_t>(revision) * 31u + static_cast<uint32_t>(seat) * 37u + constant;
    for (int32_t i = 0; i < private_snapshot::word_count; ++i) {
        h = h * 43u + static_cast<uint32_t>(private_snapshot::words[i]);
    }
    return static_cast<int32_t>(h);
}

int32_t build_room_view(int32_t seat, int32_t revision, void (*fill)(int32_t, int32_t (&)[kRoomViewWords])) {
    if (!seat_valid(seat) || private_snapshot_begin(seat, revision, 0, kRoomViewWords) == 0) return 0;
    int32_t words[kRoomViewWords];
    fill(seat, words);
    for (int32_t i = 0; i < kRoomViewWords; ++i) private_snapshot::words[i] = words[i];
    // The hash reads the record's own count and words, so it can only be set after the copy; begin
    // was given 0 until then.
    private_snapshot::state_hash = session_view_hash(seat, revision, kRoomViewHashConstant);
    return kRoomViewWords;
}

// A game's view through its contract row. The count must also fit the
// row's word array: the copy never reads past it.
// A game that numbers its players builds and hashes the view of the seat's
// player number; the record stays addressed to the seat.
int32_t build_game_view(int32_t game, int32_t seat, int32_t revision) {
    const GameContractRow *row = game_contract_row(game);
    if (row == nullptr || row->build_snapshot == nullptr || row->words == nullptr) return 0;
    if (game == kTicTacToe && !seat_valid(seat)) return 0;
    int32_t own = snapshot_view_number(game, seat);
    // A seat that plays no part in the game has no number, and gets no view.
    if (seat_valid(seat) && own < 0) return 0;
    // Must run before the hash and the copy, which both rely on the words it leaves in the row.
    int32_t count = row->build_snapshot(game, own, revision);
    // This bounds the count by the row's array; the limit of 64 is checked by
    // private_snapshot_begin.
    if (count < 1 || count > row->words_capacity) return 0;
    int32_t hash = 0;
    if (game != kTicTacToe) {
        if (row->hash == nullptr) return 0;
        hash = row->hash(game, own, revision);
    }
    if (private_snapshot_begin(seat, revision, hash, count) == 0) return 0;
    for (int32_t i = 0; i < count; ++i) private_snapshot::words[i] = row->words[i];
    // Tic-tac-toe is hashed from the record, so this waits for the copy. It takes the player's
    // number, while the record keeps the seat.
    if (game == kTicTacToe) private_snapshot::state_hash = session_view_hash(own, revision, kTicTacToeHashConstant);
    return count;
}

bool game_has_contract_view(int32_t game) {
    return (game >= 1 && game <= 10) || (game >= 21 && game <= 30);
}

}  // namespace

int32_t snapshot_game_for_seat(int32_t seat) {
    return selected_game != 0 && seat_is_participant(seat) != 0 ? selected_game : 0;
}

int32_t snapshot_view_number(int32_t game, int32_t seat) {
    return game != 0 && game == selected_game ? game_player_of_seat(seat) : seat;
}

int32_t snapshot_build_for_game(int32_t seat, int32_t revision, int32_t game) {
    // The choice stays set after the call, so a later direct private_snapshot_build builds the
    // same game.
    snapshot_dispatch_game = game;
    return private_snapshot_build(seat, revision);
}

int32_t private_snapshot_build(int32_t seat, int32_t revision) {
    int32_t game = snapshot_dispatch_game;
    int32_t count = 0;
    if (game == 0) {
        count = build_room_view(seat, revision, room_view_fill);
    } else if (game_has_contract_view(game)) {
        count = build_game_view(game, seat, revision);
    }
    // Wipes the words of an earlier view, so a failed build does not leave another seat's view
    // behind.
    if (count == 0) snapshot_clear_all(seat);
    return count;
}

int32_t private_snapshot_build_set_aside(int32_t seat, int32_t revision) {
    // Does not touch snapshot_dispatch_game, so the game chosen for ordinary builds stays as it
    // was.
    return build_room_view(seat, revision, room_view_fill_set_aside);
}

int32_t private_snapshot_begin(int32_t seat, int32_t revision, int32_t hash, int32_t count) {
    // Checked before anything is written, so a refused call leaves the record as it was. A count
    // of 64 passes and 65 does not.
    if (!seat_valid(seat) || count < 0 || count > kSnapshotMaxWords) return 0;
    private_snapshot::seat_id = seat;
    private_snapshot::revision = revision;
    private_snapshot::state_hash = hash;
    private_snapshot::word_count = count;
    // Clears all the words, not just count of them, so a 16-word view after a longer one has zeros
    // behind it.
    zero(private_snapshot::words);
    return 1;
}

void private_snapshot_clear(int32_t seat) {
    private_snapshot::revision = 0;
    private_snapshot::state_hash = 0;
    // Stored unchecked, because failed builds for a seat outside 0..7 also end here.
    private_snapshot::seat_id = seat;
    private_snapshot::word_count = 0;
    zero(private_snapshot::words);
}

void snapshot_clear_all(int32_t seat) {
    private_snapshot_clear(seat);
    // The builders' own word arrays hold a seat's view too, so they are cleared along with the
    // record, whichever game was built.
    zero(ttt_snapshot_words);
    zero(go_fish_snapshot_words);
    zero(maze_snapshot_words);
    zero(checkers_snapshot_words);
    zero(naval_snapshot_words);
    zero(word_match_snapshot_words);
    zero(sketch_guess_snapshot_words);
    zero(caption_party_snapshot_words);
    zero(chess_snapshot_words);
    zero(rally_snapshot_words);
    family_games::family_table_clear_snapshot();
}

}  // namespace shell
