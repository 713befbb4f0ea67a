// Word match's texts: the six words (a choice id names one by its value
// mod 6) and the ten prompts. The host's screen and the phone page (through
// the phone kit) both take them from here.
#include "guest/core/guest_text.h"
#include "guest/games/party/word_match.h"

namespace party_games {

namespace {

using guest::text_key;

constexpr uint32_t kWords[kWordMatchSlots] = {
    text_key("Fire"), text_key("Sun"), text_key("Moon"), text_key("Star"), text_key("Wave"), text_key("Leaf"),
};

constexpr uint32_t kPrompts[kWordMatchPrompts] = {
    text_key("Best pet"),   text_key("Rainy day"), text_key("Space trip"), text_key("Picnic"),
    text_key("Superpower"), text_key("Silly hat"), text_key("Road trip"),  text_key("Dream home"),
    text_key("Party"),      text_key("Weekend"),
};

}  // namespace

uint32_t word_match_word_text_key(int32_t choice_id) {
    return kWords[(choice_id % kWordMatchSlots + kWordMatchSlots) % kWordMatchSlots];
}

uint32_t word_match_prompt_text_key(int32_t prompt_id) {
    if (prompt_id < 0 || prompt_id >= kWordMatchPrompts) return text_key("Get ready");
    return kPrompts[prompt_id];
}

}  // namespace party_games
