// The pack registry's rows and lookups.
#include "guest/shell/pack_registry.h"

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"

namespace {

// Fills a fixed five-row table in guest state, one array per column, and answers lookups by pack
// id. Initialising empties the table, sets the row count, then writes the rows. Lookups scan only
// counted rows, so after a bare reset they find nothing.
constexpr int32_t kPackRows = 5;
constexpr int32_t kCorePack = 0;
constexpr int32_t kGamesPerPack = 10;

// Writes every column but description, which keeps the 0 the reset gave it.
void fill_pack_row(int32_t row, int32_t signed_static, int32_t catalog_stub) {
    pack_registry::pack_id[row] = row;
    pack_registry::installed[row] = 1;
    pack_registry::schema_version[row] = 1;
    pack_registry::catalog_version[row] = 1;
    pack_registry::runtime_version[row] = 1;
    pack_registry::game_count[row] = kGamesPerPack;
    pack_registry::signed_static[row] = signed_static;
    pack_registry::executable_download[row] = 0;
    pack_registry::catalog_stub[row] = catalog_stub;
}

}  // namespace

// A range check that never reads the table: 4 gives 4 and 5 gives -1, even while the registry is
// empty.
int32_t pack_id_from_int(int32_t value) {
    return value >= 0 && value < kPackRows ? value : -1;
}

void pack_registry_reset(void) {
    // With the count at 0, a lookup of -1 can't match the emptied rows, which hold that id.
    pack_registry_count = 0;
    for (int32_t row = 0; row < kPackRows; row++) {
        pack_registry::pack_id[row] = -1;
        pack_registry::installed[row] = 0;
        pack_registry::schema_version[row] = 0;
        pack_registry::catalog_version[row] = 0;
        pack_registry::runtime_version[row] = 0;
        pack_registry::game_count[row] = 0;
        pack_registry::signed_static[row] = 0;
        pack_registry::executable_download[row] = 0;
        pack_registry::catalog_stub[row] = 0;
        pack_registry::description[row] = 0;
    }
}

void pack_registry_init(void) {
    pack_registry_reset();
    pack_registry_count = kPackRows;
    fill_pack_row(kCorePack, 1, 0);
    for (int32_t row = 1; row < kPackRows; row++) fill_pack_row(row, 0, 1);
}

// The count comes from the state image, so the scan stops at the capacity
// whatever it holds.
int32_t pack_registry_index_of(int32_t pack_id) {
    int32_t rows = pack_registry_count < kPackRows ? pack_registry_count : kPackRows;
    for (int32_t row = 0; row < rows; row++) {
        if (pack_registry::pack_id[row] == pack_id) return row;
    }
    return -1;
}

int32_t pack_registry_catalog_stub(int32_t pack_id) {
    // A missing pack arrives as index -1, so this read relies on the checked access.
    return guest::checked_get(pack_registry::catalog_stub, pack_registry_index_of(pack_id));
}
