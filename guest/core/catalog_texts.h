// The texts and numbers the catalog, the pregame card and the in-game shell
// show for a game id: fixed tables over the ten room games, with a fallback
// for any other id. Texts are string keys.
#pragma once

#include <cstdint>

uint32_t game_title_text(int32_t game_id);
uint32_t game_title_caps_text(int32_t game_id);
uint32_t game_controls_hint_text(int32_t game_id);
uint32_t game_player_count_text_key(int32_t game_id);
uint32_t game_player_count_short_text(int32_t game_id);
uint32_t catalog_play_time_text(int32_t game_id);
uint32_t game_catalog_privacy_note_key(int32_t game_id);
uint32_t game_description_text_key(int32_t game_id);
// How-to-play line 0..2; the empty text for another line or game.
uint32_t game_rules_text_key(int32_t game_id, int32_t line);
// Typical play time in minutes; 0 for another game. These need not agree
// with the play-time text, which is a table of its own.
int32_t catalog_min_minutes(int32_t game_id);
int32_t catalog_max_minutes(int32_t game_id);
// The game family the in-game shell uses as its variant.
int32_t catalog_category(int32_t game_id);
// UI kit palette index of the game's catalog card.
int32_t catalog_card_colour(int32_t game_id);
