#include "runtime/start_error.h"

#include <string>

#include "runtime/gfx/presentation_state.h"

namespace {

// SDL's message boxes break lines only at '\n', so a long line would make a
// box wider than the screen.
constexpr size_t kBoxColumns = 72;

StartErrorDialog g_show = SDL_ShowSimpleMessageBox;

// The message with some spaces turned into line breaks, so that no line is
// longer than kBoxColumns unless a single word is.
std::string wrapped(const char *message) {
    std::string text = message;
    size_t line_start = 0;
    size_t last_space = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') last_space = i;
        if (i - line_start >= kBoxColumns && last_space != std::string::npos && last_space > line_start) {
            text[last_space] = '\n';
            line_start = last_space + 1;
            last_space = std::string::npos;
        }
    }
    return text;
}

}  // namespace

void runtime_report_start_error(const char *message) {
    SDL_Log("%s", message);
    SDL_Window *window = presentation().window;
    if (window == nullptr) return;
    // A box that cannot be shown (no message system, as under a headless
    // video driver) has nothing to add to the line above.
    g_show(SDL_MESSAGEBOX_ERROR, "quilby_and_reruruv could not start", wrapped(message).c_str(), window);
}

void start_error_set_dialog(StartErrorDialog show) {
    g_show = show != nullptr ? show : SDL_ShowSimpleMessageBox;
}
