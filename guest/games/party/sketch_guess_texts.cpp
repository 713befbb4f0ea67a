// Sketch guess's texts that the host's screen and the phone page (through
// the page's kit) both show: the artist's ink, what the artist is told
// when its round is revealed, and what everyone is told of an artist whose
// phone has gone.
#include "guest/core/guest_text.h"
#include "guest/games/party/sketch_guess.h"

namespace party_games {

using guest::text_key;

uint32_t sketch_ink_label_key(void) {
    return text_key("Ink");
}

uint32_t sketch_ink_left_key(void) {
    return text_key("left");
}

uint32_t sketch_out_of_ink_key(void) {
    return text_key("Out of ink: the picture is done");
}

uint32_t sketch_artist_reveal_key(int32_t every_guess_in) {
    return every_guess_in != 0 ? text_key("The others' guesses are in.") : text_key("Time's up.");
}

uint32_t sketch_artist_gone_key(void) {
    return text_key("A friend dropped out");
}

}  // namespace party_games
