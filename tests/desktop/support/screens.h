// The screens every game's end-to-end test passes through, checked at
// layout-fixed points against the guest's own palette: home, the invite,
// the catalog, a game's pregame card, the in-game shell's dialogs and the
// results overlay. A test adds the checks of its own game's board.
#pragma once

#include <cstdint>

#include "desktop_run.h"

namespace talvex::desktop {

// A palette colour as the renderer writes it.
Rgb palette_rgb(int32_t id);

// Palette ids the shared screens are drawn in.
inline constexpr int32_t kPaletteTopBar = 0;     // the top bar of every screen with a title
inline constexpr int32_t kPaletteBoardBlue = 1;  // the status pill, a board's frame
inline constexpr int32_t kPaletteCyan = 2;       // the focus ring, button type 2
inline constexpr int32_t kPaletteCoral = 3;
inline constexpr int32_t kPaletteCream = 4;      // button type 1, light card panels
inline constexpr int32_t kPaletteGold = 5;       // button type 0
inline constexpr int32_t kPaletteDeepPanel = 8;  // dark card panels
inline constexpr int32_t kPaletteGreen = 11;     // a seat's chip on the results card once it is ready

bool has_top_bar(const Screen &s);
// `dim` is clearly darker than `lit`.
bool darker(Rgb dim, Rgb lit);

// Home: no top bar; the host card (80, 372, 484 x 208) gold and focused,
// the picture card (1136, 80, 784 x 740) cream.
bool home_screen(const Screen &s);
// Home with the focus ring on the card of `action` alone (1 "Host a game"
// top left, 4 "Solo practice" top right, 2 "Join a game" bottom left,
// 3 "Quick demo" bottom right).
ScreenCheck home_focused_on(int action);
// The invite: the invite card (40, 232, 620 x 644) and the seats card
// (684, 232, 1276 x 644), both deep panels, under the top bar.
bool invite_screen(const Screen &s);

// Catalog tile n (0..9, the game n + 1 on the first page): a point `dx`,
// `dy` into its rectangle, and its centre.
DesignPoint catalog_tile_point(int n, double dx, double dy);
DesignPoint catalog_tile_centre(int n);
// The catalog under the top bar with tile n open (its cream face undimmed
// by a lock), whatever the others show.
ScreenCheck catalog_tile_open(int n);
// The catalog under the top bar with all ten tiles open.
bool catalog_screen(const Screen &s);
// The catalog with the focus ring on tile n alone.
ScreenCheck catalog_focused_on(int n);
// Practice's catalog: the back button covers the top bar's left corner.
bool practice_catalog(const Screen &s);
// Home's practice card.
inline constexpr DesignPoint kHomePracticeCard = {838, 476};
// Starts the program and opens practice's catalog from home by its card.
// Fails the test (fatally) when a step does not come.
void open_practice_catalog(DesktopRun &run);
// The same, then the game of tile n; the caller waits for the game's first
// screen.
void open_practice_tile(DesktopRun &run, int n);

// A game's pregame card, ready: its card in the game's colour beside the
// art, the help button, and the gold "Start!" in the action slot
// (1520, 706, 440 x 170). The colour is the game's card colour (palette id).
ScreenCheck pregame_ready(int32_t card_colour);
inline constexpr DesignPoint kPregameStart{1740, 791};

// The in-game shell: its back button (left corner, as on every screen with
// a top bar) and help button (right corner), the right column's card, the
// dialogs' "Got it", "Go to lobby", "Keep playing" and "Leave", the results
// overlay's "Lobby".
inline constexpr DesignPoint kShellBackButton = {84, 56};
inline constexpr DesignPoint kShellHelpButton = {1916, 56};
inline constexpr DesignPoint kShellRightPanel = {1700, 800};
inline constexpr DesignPoint kDialogGotIt = {1000, 630};
inline constexpr DesignPoint kDialogGoToLobby = {1224, 630};
inline constexpr DesignPoint kDialogKeepPlaying = {776, 630};
inline constexpr DesignPoint kDialogLeave = {1224, 630};
inline constexpr DesignPoint kResultsLobby = {1352, 670};
// The help dialog: its cream card and the gold "Got it" alone in the row.
bool help_dialog(const Screen &s);
// "Back to the lobby?": the cream "Stay here" left, the gold "Go to lobby" right.
bool back_to_lobby_dialog(const Screen &s);
// "Leave this game?", the back button's question mid-game: the gold "Keep
// playing" left, the coral "Leave" right.
bool leave_game_dialog(const Screen &s);
// Seat card `row` of the game's left column (tic-tac-toe, checkers, chess):
// a point on its pill between its texts and the game's mark on its right.
DesignPoint seat_card_point(int row);
// The seat's card dimmed, as for a seat whose phone has gone: darker than
// the board-blue pill of a seat at the table.
bool seat_card_departed(const Screen &s, int row);
// The results overlay: its cream card (below its figures, which a game with
// scores or rounds shows across the card's middle), the gold "Play again"
// and the cream "Lobby".
bool results_overlay(const Screen &s);
// The same card while "Play again" is a flat "Waiting" (the rematch paused
// for a player who is gone): no gold in its place.
bool results_overlay_waiting(const Screen &s);
// A point of the results card's badge disc beside its icon, which shows the
// outcome's colour.
inline constexpr DesignPoint kResultsBadge = {955, 196};

}  // namespace talvex::desktop
