// Rebuilding the game registry: the ten room games (their rows in
// guest/stage/room_games.h) and the forty catalog entries of the four
// content packs.
#include <cstddef>
#include <iterator>

#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/room_games.h"

namespace {

// The field order is what gives the bare numbers in the table their meaning: the first entry, {2,
// 8, 0, 5}, is id 11 for 2 to 8 players, replication mode 0, from age 5.
struct CatalogEntry {
    int32_t min_players, player_limit, replication_mode, minimum_age;
};

// Entries 11..50 in id order; ids 11..20 form pack 1 (grouping 0), 21..30
// pack 2 (grouping 1), 31..40 pack 3 (grouping 2), 41..50 pack 4 (grouping 3).
constexpr CatalogEntry kCatalogEntries[] = {
    {2, 8, 0, 5}, {2, 8, 0, 6}, {3, 8, 0, 6},  {2, 8, 0, 7}, {2, 8, 0, 6},  {2, 8, 1, 6},  {2, 8, 1, 8},  {3, 8, 1, 7},
    {2, 8, 1, 8}, {2, 8, 0, 5}, {2, 4, 0, 6},  {2, 4, 0, 6}, {2, 4, 0, 7},  {2, 6, 0, 5},  {2, 8, 1, 7},  {2, 8, 2, 6},
    {2, 4, 0, 8}, {2, 4, 0, 8}, {2, 6, 0, 6},  {2, 6, 1, 5}, {4, 8, 1, 10}, {3, 8, 1, 8},  {4, 8, 1, 13}, {3, 8, 1, 10},
    {4, 8, 1, 8}, {3, 8, 1, 8}, {3, 8, 1, 10}, {3, 8, 1, 8}, {3, 8, 0, 10}, {4, 8, 1, 10}, {2, 8, 1, 6},  {2, 8, 2, 7},
    {2, 4, 0, 8}, {2, 8, 2, 7}, {2, 4, 0, 7},  {2, 2, 2, 8}, {2, 4, 0, 9},  {2, 8, 2, 6},  {2, 4, 0, 8},  {2, 8, 2, 6},
};

constexpr int32_t kFirstCatalogId = 11;
constexpr int32_t kEntriesPerPack = 10;

void register_room_games(void) {
    for (const RoomGame &game : kRoomGames) {
        game_registry_register_room_game(game.id, game.min_players, game.player_limit, game.replication_mode);
    }
    // Uses the position in kRoomGames as the registry row. That holds because the registry has
    // just been emptied, the room games go in before anything else and each one is accepted; a
    // refused game would shift the later rows.
    for (size_t row = 0; row < std::size(kRoomGames); row++) game_registry::implemented[row] = 1;
}

void register_catalog_entries(void) {
    for (size_t i = 0; i < std::size(kCatalogEntries); i++) {
        const CatalogEntry &entry = kCatalogEntries[i];
        // Integer division puts ten entries in each pack: i = 25 is id 36, grouping 2, pack 3. The
        // id comes from the position alone, so inserting or moving an entry renumbers those after
        // it and can push them into another pack.
        int32_t grouping = static_cast<int32_t>(i) / kEntriesPerPack;
        game_registry_register_catalog_entry(kFirstCatalogId + static_cast<int32_t>(i), grouping + 1, entry.min_players,
                                             entry.player_limit, entry.replication_mode, entry.minimum_age, grouping);
    }
}

}  // namespace

// The reset has to come first, as game_registry_add refuses an id that already has a row and the
// room games need rows 0..9.
void game_registry_register_games(void) {
    game_registry_reset();
    register_room_games();
    register_catalog_entries();
    selected_game = 0;
}
