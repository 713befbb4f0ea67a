// Sketch guess's words: six animals in group 0 and six things in every
// other group. The host's screen and the phone page (through the phone kit)
// both take them from here.
#include "guest/core/guest_text.h"
#include "guest/games/party/sketch_guess.h"

namespace party_games {

namespace {

using guest::text_key;

constexpr uint32_t kAnimals[6] = {
    text_key("Cat"), text_key("Dog"), text_key("Fish"), text_key("Bird"), text_key("Rabbit"), text_key("Turtle"),
};
constexpr uint32_t kThings[6] = {
    text_key("House"), text_key("Tree"), text_key("Boat"), text_key("Rocket"), text_key("Pizza"), text_key("Bicycle"),
};

}  // namespace

uint32_t sketch_choice_label(int32_t group, int32_t choice) {
    if (choice < 0 || choice >= 6) return text_key("");
    return group == 0 ? kAnimals[choice] : kThings[choice];
}

}  // namespace party_games
