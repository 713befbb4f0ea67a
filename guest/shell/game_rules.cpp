// Rules versions, the host seat label and catalog entry completeness.
#include "guest/shell/game_rules.h"

#include "guest/core/catalog_texts.h"
#include "guest/core/guest_text.h"
#include "guest/shell/game_registry.h"

namespace shell {

namespace {

constexpr int32_t kLastRoomGame = 10;
constexpr int32_t kHowToPlayLines = 3;

bool is_room_game(int32_t game_id) {
    return game_id >= 1 && game_id <= kLastRoomGame;
}

// Only the key is compared; the text behind it is not looked up.
bool text_set(uint32_t key) {
    return key != talvex::kNoTextKey;
}

// Stops at the first missing text. All three how-to-play lines, 0..2, need a key, so a game with
// only two lines counts as incomplete.
bool texts_complete(int32_t game_id) {
    if (!text_set(game_title_caps_text(game_id)) || !text_set(game_description_text_key(game_id))) return false;
    if (!text_set(game_controls_hint_text(game_id)) || !text_set(game_catalog_privacy_note_key(game_id))) return false;
    if (!text_set(host_seat_label_key(game_id))) return false;
    for (int32_t line = 0; line < kHowToPlayLines; ++line) {
        if (!text_set(game_rules_text_key(game_id, line))) return false;
    }
    return true;
}

// Equal bounds pass, so a game for exactly 2 players lasting exactly 5 minutes is complete, while
// a shortest time of 0 fails whatever the longest is.
bool numbers_complete(int32_t game_id) {
    int32_t fewest = room_game_min_players(game_id);
    if (fewest < 2 || room_game_max_players(game_id) < fewest) return false;
    int32_t shortest = catalog_min_minutes(game_id);
    return shortest >= 1 && catalog_max_minutes(game_id) >= shortest;
}

}  // namespace

// The 0 for ids above 10 matters to game_registry_register_room_game: the registry refuses a rules
// version below 1. Catalog entries don't ask here and register with version 1.
int32_t game_default_rules_version(int32_t game_id) {
    if (game_id >= 0 && game_id <= 9) return 1;
    return game_id == kLastRoomGame ? 2 : 0;
}

uint32_t host_seat_label_key(int32_t game_id) {
    return is_room_game(game_id) ? guest::text_key("HOST SEAT 0") : guest::text_key("UNAVAILABLE");
}

int32_t catalog_entry_complete(int32_t game_id) {
    // Leaves early so that the text and number lookups are asked only about ids 1..10.
    if (!is_room_game(game_id)) return 0;
    return texts_complete(game_id) && numbers_complete(game_id) ? 1 : 0;
}

}  // namespace shell
