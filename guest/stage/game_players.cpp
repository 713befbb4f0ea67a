// The map between the selected game's numbered players and the room's seats.
#include "guest/stage/game_players.h"

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

// Packs the seats taking part in a round into consecutive player numbers and translates single
// numbers and whole masks both ways. game_players_choose fills room_player_seats and
// room_player_count, and the lookups read them through map_count. A count of 0 means no map, so
// seats and players are then the same numbers and masks pass through unchanged.
constexpr int32_t kTicTacToe = 1;
constexpr int32_t kMaze = 3;
constexpr int32_t kCheckers = 4;
constexpr int32_t kNaval = 5;
constexpr int32_t kChess = 9;
constexpr int32_t kRally = 10;
constexpr int32_t kFirstFamilyGame = 21;
constexpr int32_t kLastFamilyGame = 30;

// A restored image may hold any count: only 1..8 is a map.
int32_t map_count(void) {
    return room_player_count >= 1 && room_player_count <= kSeatCount ? room_player_count : 0;
}

}  // namespace

int32_t game_numbers_players(int32_t game_id) {
    switch (game_id) {
        case kTicTacToe:
        case kMaze:
        case kCheckers:
        case kNaval:
        case kChess:
        case kRally:
            return 1;
        default:
            return game_id >= kFirstFamilyGame && game_id <= kLastFamilyGame ? 1 : 0;
    }
}

// Reads selected_game, so the game must be selected first. Clearing up front keeps an earlier map
// from outliving a switch to a game that uses seat numbers. Seats are packed in ascending order:
// mask 37 (seats 0, 2 and 5) becomes players 0, 1 and 2, and 7 is returned.
int32_t game_players_choose(int32_t mask) {
    game_players_clear();
    if (game_numbers_players(selected_game) == 0 || mask <= 0) return mask;
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (seat_mask_has(mask, seat) == 0) continue;
        room_player_seats[count] = seat;
        count += 1;
    }
    room_player_count = count;
    return (1 << count) - 1;
}

void game_players_clear(void) {
    room_player_count = 0;
    for (int32_t &seat : room_player_seats) seat = -1;
}

int32_t game_player_of_seat(int32_t seat) {
    int32_t count = map_count();
    if (count == 0) return seat;
    for (int32_t player = 0; player < count; ++player) {
        if (room_player_seats[player] == seat) return player;
    }
    // With a map in force, a seat outside the round has no player number.
    return -1;
}

int32_t game_seat_of_player(int32_t player) {
    int32_t count = map_count();
    if (count == 0) return player;
    if (player < 0 || player >= count) return -1;
    int32_t seat = room_player_seats[player];
    // The stored seat is checked too, since callers shift by it.
    return seat >= 0 && seat < kSeatCount ? seat : -1;
}

// With seats 0, 2 and 5 mapped, player mask 6 gives seats 2 and 5, mask 36. Players without a seat
// are dropped.
int32_t game_players_to_seats(int32_t player_mask) {
    if (map_count() == 0) return player_mask;
    int32_t seats = 0;
    for (int32_t player = 0; player < kSeatCount; ++player) {
        int32_t seat = seat_mask_has(player_mask, player) != 0 ? game_seat_of_player(player) : -1;
        if (seat >= 0) seats |= 1 << seat;
    }
    return seats;
}

int32_t game_seats_to_players(int32_t seat_mask) {
    if (map_count() == 0) return seat_mask;
    int32_t players = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        int32_t player = seat_mask_has(seat_mask, seat) != 0 ? game_player_of_seat(seat) : -1;
        if (player >= 0) players |= 1 << player;
    }
    return players;
}

int32_t game_players_departed(void) {
    return game_seats_to_players(session_departed_mask());
}

int32_t game_players_gone(void) {
    return game_seats_to_players(session_gone_mask());
}

int32_t game_players_away_word(void) {
    // The shift binds before the OR: gone players fill the low byte, reconnecting ones start at
    // bit 8. Player 1 gone and player 0 reconnecting gives 2 + 256 = 258.
    return game_players_gone() | game_seats_to_players(session_reconnecting_mask()) << 8;
}

}  // namespace shell
