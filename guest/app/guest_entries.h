// The guest program's four entries, which the runtime calls through its
// entry table: registration, main, tick and render. For main, tick and
// render 0 means go on.
#pragma once

#include <cstdint>

int32_t guest_entry_register(void);
int32_t guest_entry_main(void);
int32_t guest_entry_tick(void);
int32_t guest_entry_render(void);
