// Maze bombers' arena at the program, for the tests that play it: where a
// standing player's body shows in a cell, in its seat's colour.
#pragma once

#include "desktop_run.h"

namespace talvex::desktop {

// A point on a standing player's body (its seat colour, clear of its visor,
// belt and arms) in arena cell (x, y).
DesignPoint maze_body_in_cell(int x, int y);
// The player of `seat` stands in cell (x, y): the body's point in the seat's
// colour.
bool maze_player_in_cell(const Screen &s, int seat, int x, int y);
// Some player stands in cell (x, y): the body's point in any seat's colour.
bool maze_player_stands_in_cell(const Screen &s, int x, int y);

}  // namespace talvex::desktop
