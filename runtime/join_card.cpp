/*
 * Shows a message box with the room's card text and copies the private join link when the user
 * picks that button. The card text comes from the net bridge, and the link is fetched only after
 * the copy button was chosen. Both dialog calls go through g_dialog, which starts with SDL's own
 * functions.
 */
#include "runtime/join_card.h"

#include <cstdio>
#include <cstring>
#include <string.h>

#include "runtime/net_bridge.h"

namespace {

constexpr int kCopyButton = 1;
constexpr int kDismissButton = 0;

JoinCardDialog g_dialog = {SDL_ShowMessageBox, SDL_SetClipboardText};

// Puts the join link on the clipboard. The link carries the room secret, so
// the buffer is wiped with a store the compiler may not drop.
void copy_join_link_to_clipboard(void) {
    char link[2048];
    int32_t n = runtime_net_copy_join_link(link, sizeof link);
    // A length of at most 2047 leaves room for the terminator and keeps link[n] inside the buffer,
    // so the range is tested before that read.
    if (n >= 1 && n <= 2047 && link[n] == '\0') g_dialog.set_clipboard_text(link);
    explicit_bzero(link, sizeof link);
}

}  // namespace

void join_card_set_dialog(const JoinCardDialog *dialog) {
    g_dialog.show_message_box =
        dialog != nullptr && dialog->show_message_box ? dialog->show_message_box : SDL_ShowMessageBox;
    g_dialog.set_clipboard_text =
        dialog != nullptr && dialog->set_clipboard_text ? dialog->set_clipboard_text : SDL_SetClipboardText;
}

void runtime_show_join_card(void) {
    char card[256];
    int32_t n = runtime_net_copy_join_card(card, sizeof card);
    // A length outside 1 to 255 counts as no card, and a fixed text takes its place.
    if (n < 1 || n > 255) snprintf(card, sizeof card, "%s", "LAN host ready");
    char message[512];
    snprintf(message, sizeof message,
             "%s\n\nCopy the private join link and send it only to players you trust. Press F1 to reopen this card.",
             card);

    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kCopyButton, "Copy private join link"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kDismissButton, "Dismiss"},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = nullptr;
    data.title = "quilby_and_reruruv browser guest";
    data.message = message;
    data.numbuttons = 2;
    data.buttons = buttons;
    data.colorScheme = nullptr;
    // Starts at -1, which matches neither button id.
    int chosen = -1;
    if (g_dialog.show_message_box(&data, &chosen) && chosen == kCopyButton) copy_join_link_to_clipboard();
    explicit_bzero(card, sizeof card);
    explicit_bzero(message, sizeof message);
}
