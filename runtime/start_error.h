// How start-up says why it stopped: one log line, and the same text in an
// error box while the window is open, so that a person who started the
// program from a desktop menu does not just see a window open and vanish.
#pragma once

#include <SDL3/SDL.h>

// Logs `message` and, when there is a window, shows it in a modal error box
// over that window and waits until the box is closed.
void runtime_report_start_error(const char *message);

// The box, replaceable so tests can read its text without a window (SDL's
// simple message box has this signature). Null restores SDL's own.
using StartErrorDialog = bool (*)(SDL_MessageBoxFlags flags, const char *title, const char *message,
                                  SDL_Window *window);
void start_error_set_dialog(StartErrorDialog show);
