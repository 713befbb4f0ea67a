// Word match's words and prompts: every prompt offers the same six words,
// and a choice id names one of them by its value mod 6.
#include "guest/core/guest_text.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr uint32_t kWords[kWordSlots] = {
    guest::text_key("Fire"), guest::text_key("Sun"),  guest::text_key("Moon"),
    guest::text_key("Star"), guest::text_key("Wave"), guest::text_key("Leaf"),
};

constexpr uint32_t kPrompts[] = {
    guest::text_key("Best pet"),  guest::text_key("Rainy day"),  guest::text_key("Space trip"),
    guest::text_key("Picnic"),    guest::text_key("Superpower"), guest::text_key("Silly hat"),
    guest::text_key("Road trip"), guest::text_key("Dream home"), guest::text_key("Party"),
    guest::text_key("Weekend"),
};
constexpr int32_t kPromptCount = static_cast<int32_t>(sizeof kPrompts / sizeof kPrompts[0]);

}  // namespace

int32_t word_match_choice_id(int32_t slot) {
    if (slot < 0 || slot >= kWordSlots) return 0;
    // The rotation and prompt come from guest state: keep the arithmetic
    // defined whatever they hold.
    int32_t rotation = word_match_choice_rotation % kWordSlots;
    if (rotation < 0) rotation += kWordSlots;
    uint32_t id =
        static_cast<uint32_t>(word_match_prompt_id) * 6u + static_cast<uint32_t>((slot + rotation) % kWordSlots) + 1u;
    return static_cast<int32_t>(id);
}

// Ids start at 1; anything below (an empty slot) has no word.
uint32_t word_match_word_text_key(int32_t choice_id) {
    if (choice_id < 1) return guest::text_key("");
    return kWords[choice_id % kWordSlots];
}

uint32_t word_match_prompt_text_key(int32_t prompt_id) {
    if (prompt_id < 0 || prompt_id >= kPromptCount) return guest::text_key("Get ready");
    return kPrompts[prompt_id];
}

}  // namespace party_games
