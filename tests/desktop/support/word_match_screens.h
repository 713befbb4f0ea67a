// Word match's screen at the program, for the tests that play it: a slot's
// word cell, a round open to the host's pick, and a reveal.
#pragma once

#include <cstdint>

#include "desktop_run.h"

namespace talvex::desktop {

// A point on the face of a slot's cell, left of its centred word and below
// its highlight bar, clear of the mark in its top right corner.
DesignPoint word_cell_face(int slot);
// A round open to the host's pick: the prompt card up and every word open.
bool word_round_open(const Screen &s);
// A reveal: the matched slot cyan and every other word dim; with no match
// (-1) all six dim.
ScreenCheck word_reveal_shows(int matched);

}  // namespace talvex::desktop
