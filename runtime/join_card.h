// The join card: a modal message box with the room's address, shown at
// start-up and on F1, whose first button puts the private join link on the
// clipboard.
#pragma once

#include <SDL3/SDL.h>

// Shows the card and waits until it is closed.
void runtime_show_join_card(void);

// The two SDL calls the card makes, replaceable so tests can choose a button
// and watch the clipboard. Null restores SDL's own.
struct JoinCardDialog {
    bool (*show_message_box)(const SDL_MessageBoxData *data, int *button_id);
    bool (*set_clipboard_text)(const char *text);
};
void join_card_set_dialog(const JoinCardDialog *dialog);
