// The game registry: the ten room games the host can start and the forty
// catalog-only entries of the four content packs, one row each. Guest state;
// rebuilt whole at every new session. The registry sits with the session
// rather than with the entries: the pregame, the catalog, the seat checks
// and the envelopes all read its rows, and only the rebuild is the app's to
// call. Each room game's player range is its row in stage/room_games.h.
#pragma once

#include <cstdint>

#include "guest/stage/room_games.h"

// Empties the registry and the room's game state, rebuilds the pack registry.
void game_registry_reset(void);
// Rebuilds both registries: the room games (rows 0..9, implemented), then the
// catalog entries 11..50, so row r holds game id r + 1; clears the selection.
void game_registry_register_games(void);
// 1 when the row was added, 0 when refused (the registry is left as it was).
int32_t game_registry_add(int32_t game_id, int32_t pack_id, int32_t min_players, int32_t player_limit,
                          int32_t replication_mode, int32_t rules_version, int32_t snapshot_version);
int32_t game_registry_register_room_game(int32_t game_id, int32_t min_players, int32_t player_limit,
                                         int32_t replication_mode);
int32_t game_registry_register_catalog_entry(int32_t game_id, int32_t pack_id, int32_t min_players,
                                             int32_t player_limit, int32_t replication_mode, int32_t minimum_age,
                                             int32_t catalog_context);
// Row 0..49 of the first enabled row with this game id, or -1.
int32_t game_registry_index_of(int32_t game_id);

// Game id lookups (game_registry_queries.cpp).
int32_t game_id_from_int(int32_t value);
int32_t game_id_for_catalog_index(int32_t index);
int32_t game_id_is_room_game(int32_t game_id);
int32_t game_registry_is_enabled(int32_t game_id);
int32_t catalog_game_fits_room(int32_t game_id, int32_t connected_count);
int32_t game_registry_can_seat(int32_t game_id, int32_t seat_count);
int32_t game_seat_count_valid(int32_t game_id, int32_t seat_count);
int32_t game_registry_pack_id(int32_t game_id);
// The selected game's rules and snapshot versions: 1 with nothing selected,
// 0 when the selected game has no implemented row.
int32_t game_registry_rules_version(void);
int32_t game_registry_selected_value(void);
int32_t game_snapshot_version(int32_t game_id);
