// The pack registry: the five content packs the game registry's rows belong
// to. Guest state; rebuilt with the game registry at every new session, and
// on the same floor as it (game_registry.h says why).
#pragma once

#include <cstdint>

// Empties every pack row (pack id -1, every other column 0).
void pack_registry_reset(void);
// The core pack of the room games (row 0) and the four catalog packs.
void pack_registry_init(void);
// Row 0..4 holding this pack id, or -1.
int32_t pack_registry_index_of(int32_t pack_id);
// The pack's catalog_stub column; 0 when the pack is missing.
int32_t pack_registry_catalog_stub(int32_t pack_id);
// The value for 0..4, else -1.
int32_t pack_id_from_int(int32_t value);
