// Caption party's texts: the twelve two-line prompts and the 32 answer
// cards, by number.
#include "guest/core/guest_text.h"
#include "guest/games/party/caption_party_screen.h"

namespace party_games {

namespace {

using guest::text_key;

constexpr int32_t kPrompts = 12;
constexpr int32_t kAnswers = 32;

const uint32_t kPromptOpening[kPrompts] = {
    text_key("When the plan"),     text_key("Last photo"),    text_key("Family game night"),
    text_key("My brilliant"),      text_key("Five minutes"),  text_key("Group chat"),
    text_key("Nobody read"),       text_key("Least helpful"), text_key("Totally normal"),
    text_key("Science experiment"), text_key("The pet"),      text_key("Winning team"),
};

const uint32_t kPromptEnding[kPrompts] = {
    text_key("meets reality"), text_key("before trouble"),   text_key("gets serious"),
    text_key("shortcut"),      text_key("before guests"),    text_key("at midnight"),
    text_key("the instructions"), text_key("hero"),          text_key("road trip"),
    text_key("update"),        text_key("takes charge"),     text_key("strategy"),
};

const uint32_t kAnswerText[kAnswers] = {
    text_key("Plot twist"),        text_key("Worth it"),          text_key("I can explain"),
    text_key("Nailed it"),         text_key("Almost pro"),        text_key("This is fine"),
    text_key("Nobody panic"),      text_key("Best idea ever"),    text_key("Ask me tomorrow"),
    text_key("Totally planned"),   text_key("Not my dept"),       text_key("We have a problem"),
    text_key("One more try"),      text_key("Keep it casual"),    text_key("That got weird"),
    text_key("Mission done"),      text_key("Seemed smart"),      text_key("Please ignore"),
    text_key("Tiny setback"),      text_key("Maximum effort"),    text_key("Close enough"),
    text_key("What could go wrong"), text_key("New record"),      text_key("I regret nothing"),
    text_key("Trust the process"), text_key("Do not tell mom"),   text_key("Instructions lied"),
    text_key("Pretend it worked"), text_key("Emergency snack"),   text_key("Call it progress"),
    text_key("Future me fixes"),   text_key("Surprisingly legal"),
};

int32_t prompt_index(int32_t id) {
    return id >= 0 && id < kPrompts ? id : kPrompts - 1;
}

}  // namespace

uint32_t caption_prompt_opening_key(int32_t id) {
    return kPromptOpening[prompt_index(id)];
}

uint32_t caption_prompt_ending_key(int32_t id) {
    return kPromptEnding[prompt_index(id)];
}

uint32_t caption_answer_text_key(int32_t card) {
    return kAnswerText[card >= 0 && card < kAnswers ? card : 0];
}

}  // namespace party_games
