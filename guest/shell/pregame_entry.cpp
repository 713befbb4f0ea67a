// Whether a room game's catalog entry is complete enough to offer: the
// pregame card opens unavailable for any game whose entry is not.
#include "guest/core/catalog_texts.h"
#include "guest/core/game_registry.h"
#include "guest/shell/pregame.h"

namespace shell {
namespace {

// The key of the empty text: a text that was never set.
constexpr uint32_t kUnsetText = 0x811c9dc5u;

int32_t text_set(uint32_t key) {
    return key != kUnsetText && key != 0 ? 1 : 0;
}

}  // namespace

int32_t pregame_entry_complete(int32_t game_id) {
    if (game_id_is_room_game(game_id) == 0) return 0;
    if (text_set(game_title_caps_text(game_id)) == 0 || text_set(game_description_text_key(game_id)) == 0) return 0;
    const int32_t least = pregame_min_players(game_id), most = pregame_max_players(game_id);
    if (least < 2 || most < least) return 0;
    if (catalog_min_minutes(game_id) < 1 || catalog_max_minutes(game_id) < catalog_min_minutes(game_id)) return 0;
    if (text_set(game_controls_hint_text(game_id)) == 0 || text_set(game_catalog_privacy_note_key(game_id)) == 0)
        return 0;
    for (int32_t line = 0; line < 3; ++line) {
        if (text_set(game_rules_text_key(game_id, line)) == 0) return 0;
    }
    return 1;
}

}  // namespace shell
