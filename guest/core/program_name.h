// The program's name as the player sees it: on the home screen, in the
// window's title and at the top of the phone page.
#pragma once

#include <cstdint>

#include "guest/core/guest_text.h"

inline constexpr uint32_t kProgramNameKey = guest::text_key("Quilby & Derariv");
