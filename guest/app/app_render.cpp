// The render entry's body: exactly one screen, chosen from the entry route,
// the host lobby and the application screen, then the in-game shell over it.
#include "guest/app/app.h"
#include "guest/core/guest_text.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/pregame.h"
#include "guest/shell/session.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"

namespace {

// Application screens (app.lobby) and entry routes.
enum : int32_t { kScreenEntry = 0, kScreenCatalog = 1, kScreenPlaying = 2, kScreenResults = 3, kScreenRecovery = 4 };
// Only the two routes with a painter of their own are named; draw_screen leaves any other value to
// app::lobby.
enum : int32_t { kRouteHome = 0, kRouteJoining = 2 };

enum : int32_t {
    kGameTicTacToe = 1,
    kGameGoFish = 2,
    kGameMazeBombers = 3,
    kGameCheckers = 4,
    kGameNavalGrid = 5,
    kGameWordMatch = 6,
    kGameSketchGuess = 7,
    kGameCaptionParty = 8,
    kGameChess = 9,
    kGameOverheadRally = 10,
};

// Both ends belong to the range: draw_game_screen returns early for 21 and for 30 alike.
constexpr int32_t kFirstFamilyGame = 21;
constexpr int32_t kLastFamilyGame = 30;
constexpr int32_t kCatalogSlots = 10;
constexpr int32_t kCheckersSquares = 32;
constexpr int32_t kHostSeat = 0;  // the host always views as seat 0

// The loop in draw_checkers and the row arithmetic in draw_tic_tac_toe index these arrays by fixed
// counts, so a resized array stops the build here instead of being read past its end or drawn in
// part.
static_assert(sizeof checkers_board / sizeof checkers_board[0] == kCheckersSquares);
static_assert(sizeof ttt_present_board / sizeof ttt_present_board[0] == 9);

// The catalog: the pregame card when a game is chosen, else the title, the
// status line and the tiles of the current page. Its back button leaves
// practice, or in a room cancels the invite; the catalog shows on no other
// route.
void draw_catalog(void) {
    int32_t connected = shell::session_connected_count();
    // A chosen game replaces the whole catalog: title, status line and tiles are all skipped while
    // its card is up.
    if (pregame_game_id > 0) {
        shell::pregame_draw();
        return;
    }
    ui_draw_screen_title(guest::text_key("Pick a game"), 1);
    shell::lobby_draw_status_line(main_catalog_font, connected);
    // A slot whose id is 0 or less is left blank. The tile is drawn by its slot number, so a gap
    // does not shift the tiles after it.
    for (int32_t slot = 0; slot < kCatalogSlots; ++slot) {
        int32_t game = shell::catalog_slot_game_id(catalog_preview_page, slot);
        if (game > 0) shell::catalog_draw_tile(game, slot, connected);
    }
}

// Copies the board and turn state into the scene before drawing it, with the host as the viewer.
void draw_checkers(void) {
    for (int32_t i = 0; i < kCheckersSquares; ++i) board_games::checkers_scene_set_square(i, checkers_board[i]);
    // Phases 1 and 2 pass through; every other value, 0 included, is shown as 3.
    int32_t phase = checkers_phase == 1 ? 1 : checkers_phase == 2 ? 2 : 3;
    board_games::checkers_scene_set(phase, checkers_current_seat, checkers_winner_seat, checkers_forced_piece,
                                    checkers_draw_halfmoves, app::checkers_selected_from, kHostSeat);
    board_games::checkers_scene_rematch_flags(0, app::game_started);
    board_games::checkers_scene_draw(main_ui_font);
}

void draw_tic_tac_toe(void) {
    // Each row takes three consecutive cells: row 2 reads cells 6, 7 and 8.
    for (int32_t row = 0; row < 3; ++row) {
        board_games::ttt_scene_set_cell(row, ttt_present_board[3 * row], ttt_present_board[3 * row + 1],
                                        ttt_present_board[3 * row + 2]);
    }
    // The scene numbers its phases differently: 2 becomes 1, 3 becomes 2, and the rest become 0,
    // including phase 1, in which the host's digit keys place marks.
    int32_t phase = tic_tac_toe::phase == 2 ? 1 : tic_tac_toe::phase == 3 ? 2 : 0;
    board_games::ttt_scene_phase(phase);
    board_games::ttt_scene_set_current_seat(tic_tac_toe::current_seat);
    board_games::ttt_scene_set_winner(tic_tac_toe::winner_seat);
    board_games::ttt_scene_set_viewer(kHostSeat);
    // The entry screen gets here only while the terminal flow is open, since
    // draw_application_screen otherwise draws the entry screen instead.
    board_games::ttt_scene_flags(app::lobby == kScreenEntry ? 1 : 0, app::game_started);
    board_games::ttt_scene_set_can_rematch(0);
    board_games::ttt_render(talvex::fnv1a("game_art_ttt"), -1, 0, main_ui_font);
}

// The screen of the selected game. The shared-table games have no host
// screen, so the shell's page stands alone. Any other id without a screen
// of its own (none) shows tic-tac-toe.
void draw_game_screen(void) {
    const int32_t font = main_ui_font;
    // Must come before the switch, whose default would draw a tic-tac-toe board under the shell's
    // page.
    if (selected_game >= kFirstFamilyGame && selected_game <= kLastFamilyGame) return;
    switch (selected_game) {
        case kGameOverheadRally:
            party_games::rally_scene_stage(kHostSeat, 0);
            party_games::rally_render(font);
            break;
        case kGameGoFish:
            // When the refresh reports false nothing is drawn for the game this frame; sketch
            // guess and caption party below are guarded the same way.
            if (board_games::go_fish_refresh_host_view()) board_games::go_fish_render(font);
            break;
        case kGameChess:
            board_games::chess_scene_stage();
            board_games::chess_draw(font);
            break;
        case kGameWordMatch:
            party_games::word_match_sync_presentation();
            party_games::word_match_scene_draw(font);
            break;
        case kGameSketchGuess:
            if (party_games::sketch_scene_from_present(kHostSeat)) party_games::sketch_draw_canvas(font);
            break;
        case kGameCaptionParty:
            if (party_games::caption_scene_from_present(kHostSeat)) party_games::caption_scene_draw(font);
            break;
        case kGameMazeBombers:
            party_games::maze_refresh_host_view();
            party_games::maze_render(font);
            break;
        case kGameCheckers:
            draw_checkers();
            break;
        case kGameNavalGrid:
            // The last argument is 1 on the results screen only, so the same view is loaded
            // differently once the round is over.
            board_games::naval_scene_load_view(kHostSeat, app::lobby == kScreenResults ? 1 : 0);
            board_games::naval_render(font);
            break;
        default:
            // Tic-tac-toe itself has no case and arrives here too, along with 0.
            draw_tic_tac_toe();
            break;
    }
}

// Routes 1, 3 and 4: the screen follows app.lobby.
void draw_application_screen(void) {
    // The order matters for the entry value: with the terminal flow open it falls past the third
    // test, so the selected game stays on screen. Playing and results reach the last branch as
    // well.
    if (app::lobby == kScreenCatalog) {
        draw_catalog();
    } else if (app::lobby == kScreenRecovery) {
        shell::recovery_flow_draw_actions();
    } else if (app::lobby == kScreenEntry && !shell::terminal_flow_is_open()) {
        shell::shell_draw_entry_screen();
    } else {
        draw_game_screen();
    }
}

// The host lobby is asked first and so covers whatever route is set. The key routing in
// app_keys.cpp repeats this choice, except that an active game keeps its keys; a change to one
// needs the other checked, or keys would act on a screen that is not shown.
void draw_screen(void) {
    if (shell::host_lobby_presenting()) {
        shell::shell_draw_entry_screen();
        return;
    }
    int32_t route = shell::entry_navigation_route();
    if (route == kRouteHome) {
        shell::shell_draw_home_screen();
    } else if (route == kRouteJoining) {
        shell::entry_join_screen_draw();
    } else {
        draw_application_screen();
    }
}

}  // namespace

int32_t app_render(void) {
    host_frame_read();
    shell::game_shell_sync_host_view();
    shell::game_shell_frame_begin();
    draw_screen();
    // Synced a second time because the draw calls above refresh and stage game state; the shell's
    // update then works from the view as they left it.
    shell::game_shell_sync_host_view();
    shell::game_shell_update();
    return 0;
}
