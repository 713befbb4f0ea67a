// The results overlay the in-game shell lays over a settled game: a card
// with the viewer's outcome badge, a title saying who won, a message that
// follows the rematch handshake, the round, score and rank where they
// matter, and a row of buttons. It reads the shell's terminal copies, and a
// final score's per-seat scores from the host's end-of-game flow; its
// buttons raise the shell's intents (game_shell.h). Design units, hit tests
// half-open.
#pragma once

#include <cstdint>

#include "guest/stage/results_outcome.h"

namespace shell {

// The overlay's title, who won (results_winner_words), as a line of
// texts; returns their number.
int32_t game_shell_results_title(uint32_t (&words)[kResultsWordsMax]);
// String key of the overlay's message.
uint32_t game_shell_results_message(void);

// The four button rectangles on the row y 610 to 730: "Play again" (or
// "Waiting", wide), "Accept" (or "Ready"), "Decline" and "Lobby".
int32_t game_shell_hit_play_again(float x, float y);
int32_t game_shell_hit_accept(float x, float y);
int32_t game_shell_hit_decline(float x, float y);
int32_t game_shell_hit_lobby(float x, float y);

// Draws the overlay, only at the results (terminal copy present, status 2).
void game_shell_draw_results(void);

}  // namespace shell
