// The shell's texts: the game title, the turn banner, the connection word
// and the help dialog's lines, each chosen from game_shell_state.
#include <iterator>

#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/stage_hooks.h"

namespace shell {

namespace {

constexpr int32_t kVariantDrawing = 3;
constexpr int32_t kVariantAction = 4;

// Per game id 1..10; index 0 holds the text of any other id.
constexpr uint32_t kTitles[] = {
    guest::text_key("Game"),          guest::text_key("Tic-Tac-Toe"), guest::text_key("Go Fish"),
    guest::text_key("Maze Bombers"),  guest::text_key("Checkers"),    guest::text_key("Naval Grid"),
    guest::text_key("Word Match"),    guest::text_key("Sketch Guess"), guest::text_key("Caption Party"),
    guest::text_key("Chess"),         guest::text_key("Overhead Rally"),
};

constexpr uint32_t kRulesHints[] = {
    guest::text_key("Follow the prompt in the right panel."),
    guest::text_key("Take turns placing your mark on the board."),
    guest::text_key("Pick a card rank from your hand, then a player to ask."),
    guest::text_key("Move with the pad and drop bombs to clear crates."),
    guest::text_key("Tap one of your pieces, then a highlighted square."),
    guest::text_key("Tap a square on the enemy grid to fire."),
    guest::text_key("Everyone picks the word that best matches the prompt."),
    guest::text_key("The artist draws the secret word; everyone else guesses."),
    guest::text_key("Play your funniest caption card, then vote for a favorite."),
    guest::text_key("Tap a piece, then one of its highlighted moves."),
    guest::text_key("Steer with the left rocker; your car drives itself."),
};

constexpr uint32_t kRulesTexts[] = {
    guest::text_key("Use Exit to leave; you'll be asked to confirm."),
    guest::text_key("Three in a row, column or diagonal wins."),
    guest::text_key("Collect four of a kind to make a book. Most books wins."),
    guest::text_key("Stay out of the blast. Last player standing wins."),
    guest::text_key("Jumps are required. Reach the far side to crown a king."),
    guest::text_key("Sink the whole enemy fleet before they sink yours."),
    guest::text_key("Match other players to score. Five rounds in all."),
    guest::text_key("Quick correct guesses score for guesser and artist."),
    guest::text_key("Votes are anonymous. The most votes wins the round."),
    guest::text_key("Checkmate the other king to win."),
    guest::text_key("Hold Brake for corners. Three laps to win."),
};

static_assert(std::size(kTitles) == 11 && std::size(kRulesHints) == 11 && std::size(kRulesTexts) == 11);

// The entry of the shell's game id; entry 0 for an id outside 1..10.
uint32_t by_game(const uint32_t (&table)[11]) {
    int32_t id = game_shell_state::game_id;
    return table[id >= 1 && id <= 10 ? id : 0];
}

}  // namespace

uint32_t game_shell_title(void) {
    return by_game(kTitles);
}

uint32_t game_shell_rules_hint(void) {
    return by_game(kRulesHints);
}

uint32_t game_shell_rules_text(void) {
    return by_game(kRulesTexts);
}

// The results are open as soon as the rules end a game, but the banner tells
// what the board shows: while the move that ended the game still plays out
// there, the game is on, its mover's turn, as the side panel says too.
int32_t game_shell_banner_status(void) {
    using namespace game_shell_state;
    if (status == kShellResults && stage_hooks().selected_game_end_held_back() != 0) return kShellPlaying;
    return status;
}

uint32_t game_shell_turn_banner(void) {
    using namespace game_shell_state;
    int32_t shown = game_shell_banner_status();
    if (shown == kShellResults) return guest::text_key("Game over");
    if (shown == kShellGetReady) return guest::text_key("Get ready");
    if (current_turn_seat < 0) {
        return variant == kVariantAction ? guest::text_key("Go go go!") : guest::text_key("Everyone plays");
    }
    if (current_turn_seat != viewer_seat) {
        if (variant == kVariantDrawing) return guest::text_key("Guess the drawing");
        // No turn comes from a phone that has left.
        if (game_shell_opponent_departed() != 0) return guest::text_key("Friend is offline");
        return ui_practice_mode != 0 ? guest::text_key("Bot's turn") : guest::text_key("Friend's turn");
    }
    return variant == kVariantDrawing ? guest::text_key("You're drawing") : guest::text_key("Your turn");
}

uint32_t game_shell_connection_text(void) {
    switch (game_shell_state::connection_state) {
        case 1:
            return guest::text_key("Connected");
        case 2:
            return guest::text_key("Reconnecting...");
        default:
            return guest::text_key("Offline");
    }
}

}  // namespace shell
