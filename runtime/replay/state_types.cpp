/*
 * Looks type names up in a constant table; returned pointers stay valid throughout.
 */
#include "runtime/replay/state_types.h"

#include <cstring>

namespace {

// Changing a code changes the hash of states using that type.
const StateType kStateTypes[] = {
    {"i32", 4, 1}, {"f32", 4, 2}, {"f64", 8, 3}, {"bool", 1, 4}, {"u8", 1, 5}, {"u16", 2, 6}, {"u32", 4, 7},
};

}  // namespace

const StateType *state_type_named(const char *name) {
    for (const StateType &type : kStateTypes) {
        if (strcmp(type.name, name) == 0) return &type;
    }
    return nullptr;
}
