// Caption party's texts: the twelve two-line prompts, the 32 answer cards
// and what a seat whose vote was given back reads. The host's screen and the phone page (through the phone kit) both
// take them from here.
#include "guest/core/guest_text.h"
#include "guest/games/party/caption_party.h"

namespace party_games {

namespace {

using guest::text_key;

// Each text is stored only as the uint32_t key that text_key makes of it, worked out at compile
// time. A prompt id picks its first line here and its second line from kEndings, so the two tables
// must stay in the same order. The functions below put an id in range before they index a table,
// so a bad id yields a real text instead of a read past the end.
constexpr uint32_t kOpenings[kCaptionPrompts] = {
    text_key("When the plan"),      text_key("Last photo"),    text_key("Family game night"),
    text_key("My brilliant"),       text_key("Five minutes"),  text_key("Group chat"),
    text_key("Nobody read"),        text_key("Least helpful"), text_key("Totally normal"),
    text_key("Science experiment"), text_key("The pet"),       text_key("Winning team"),
};

// Entry n finishes entry n of kOpenings: prompt 3 reads "My brilliant" / "shortcut". A table with
// fewer texts than kCaptionPrompts still compiles and leaves key 0 in the remaining places.
constexpr uint32_t kEndings[kCaptionPrompts] = {
    text_key("meets reality"), text_key("before trouble"), text_key("gets serious"),     text_key("shortcut"),
    text_key("before guests"), text_key("at midnight"),    text_key("the instructions"), text_key("hero"),
    text_key("road trip"),     text_key("update"),         text_key("takes charge"),     text_key("strategy"),
};

// The card number is the index, so reordering the texts changes what a card already dealt says.
constexpr uint32_t kAnswers[kCaptionCards] = {
    text_key("Plot twist"),          text_key("Worth it"),           text_key("I can explain"),
    text_key("Nailed it"),           text_key("Almost pro"),         text_key("This is fine"),
    text_key("Nobody panic"),        text_key("Best idea ever"),     text_key("Ask me tomorrow"),
    text_key("Totally planned"),     text_key("Not my dept"),        text_key("We have a problem"),
    text_key("One more try"),        text_key("Keep it casual"),     text_key("That got weird"),
    text_key("Mission done"),        text_key("Seemed smart"),       text_key("Please ignore"),
    text_key("Tiny setback"),        text_key("Maximum effort"),     text_key("Close enough"),
    text_key("What could go wrong"), text_key("New record"),         text_key("I regret nothing"),
    text_key("Trust the process"),   text_key("Do not tell mom"),    text_key("Instructions lied"),
    text_key("Pretend it worked"),   text_key("Emergency snack"),    text_key("Call it progress"),
    text_key("Future me fixes"),     text_key("Surprisingly legal"),
};

// Any id outside 0..11 shows the last prompt.
int32_t prompt_in_range(int32_t prompt_id) {
    // Both -1 and 12 give 11, "Winning team" / "strategy".
    return prompt_id >= 0 && prompt_id < kCaptionPrompts ? prompt_id : kCaptionPrompts - 1;
}

}  // namespace

uint32_t caption_prompt_opening_key(int32_t prompt_id) {
    return kOpenings[prompt_in_range(prompt_id)];
}

uint32_t caption_prompt_ending_key(int32_t prompt_id) {
    return kEndings[prompt_in_range(prompt_id)];
}

// A card outside 0..31 reads as card 0, "Plot twist". The seat view uses -1 for an entry without a
// card, so a caller has to test for that first.
uint32_t caption_answer_text_key(int32_t card) {
    return kAnswers[card >= 0 && card < kCaptionCards ? card : 0];
}

uint32_t caption_vote_given_back_title_key(void) {
    return text_key("Vote again");
}

uint32_t caption_vote_given_back_hint_key(void) {
    return text_key("Your pick left the game.");
}

}  // namespace party_games
