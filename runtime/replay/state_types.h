// The element types a state descriptor may name, with the width it must
// give and the code the state hash absorbs for them.
#pragma once

#include <cstdint>

struct StateType {
    const char *name;
    uint8_t width;
    uint8_t hash_code;
};

// The type named exactly `name`, or null.
const StateType *state_type_named(const char *name);
