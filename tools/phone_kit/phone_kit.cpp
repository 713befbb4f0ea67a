// talvex_phone_kit SITE_FOLDER
//
// Writes the phone page's share of the UI kit into the folder the guest
// bundle is packed from, read from the guest's own kit, literals and
// catalog so that the page and the big screen agree:
// - kit.css: the palette as --palette-N (15 the colour of any other id),
//   and for [data-seat-colour="N"] the seat's colour as --seat-colour;
// - kit.js: the program's name as the home screen writes it, the seat names,
//   the room games' titles by game id, and word match's words (by choice id
//   mod 6) and prompts (by prompt id, with the text for no prompt), and
//   caption party's prompts (two lines each, by prompt id) and answer cards
//   (by card number) and what a seat whose vote was given back reads, go
//   fish's last-move texts (by the kind of move), and sketch guess's words (by group, then choice),
//   its artist's ink (the points a round allows, with its words) and what
//   the artist reads at the reveal, and the recovery screen's texts for a room the host ended and for a
//   connection being retried, with the hint once the retries are finished
//   and the try-again control's label.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "guest/core/catalog_texts.h"
#include "guest/core/guest_text.h"
#include "guest/core/program_name.h"
#include "guest/core/ui/palette.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_literals.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kSeats = 8;
constexpr int32_t kRoomGames = 10;

std::string_view literal_text(uint32_t key) {
    for (const guest::Literal &literal : guest::kLiterals) {
        if (literal.key == key) return {literal.text, literal.length};
    }
    return {};
}

// A JavaScript string literal; the guest's texts are plain printable ASCII.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hex_colour(int32_t id) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(ui_palette_r(id)), byte(ui_palette_g(id)),
                  byte(ui_palette_b(id)));
    return text;
}

std::string kit_css(void) {
    std::string css = "/* Written by talvex_phone_kit from the guest's UI kit. */\n:root {\n";
    for (int32_t id = 0; id <= kPaletteSize; ++id) {
        css += "  --palette-" + std::to_string(id) + ": " + hex_colour(id) + ";\n";
    }
    css += "}\n";
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        css += "[data-seat-colour=\"" + std::to_string(seat) + "\"] { --seat-colour: var(--palette-" +
               std::to_string(ui_seat_colour(seat)) + "); }\n";
    }
    return css;
}

// A failure's four texts as a JavaScript object.
std::string recovery_texts(int32_t failure) {
    const shell::RecoveryTexts &t = shell::recovery_texts_of(failure);
    return "{ title: " + quoted(literal_text(t.title)) + ", detail: " + quoted(literal_text(t.detail)) +
           ", assurance: " + quoted(literal_text(t.assurance)) + ", hint: " + quoted(literal_text(t.hint)) + " }";
}

std::string recovery_js(void) {
    return "// The recovery screen's words for the page's connection.\nexport const HOST_ENDED = " +
           recovery_texts(shell::kRecoveryHostEnded) + ";\nexport const RECONNECTING = " +
           recovery_texts(shell::kRecoveryReconnecting) + ";\nexport const RETRIES_FINISHED = " +
           quoted(literal_text(shell::recovery_retries_finished_hint())) + ";\nexport const TRY_AGAIN = " +
           quoted(literal_text(guest::text_key("Try again"))) + ";\n";
}

// Sketch guess's artist: the ink a round allows with its words, what the
// artist reads at the reveal, and what all read when the artist has gone.
std::string sketch_artist_js(void) {
    using namespace party_games;
    return "// Sketch guess's ink: the points a round allows, and its words.\nexport const SKETCH_INK = { points: " +
           std::to_string(kSketchMaxPoints) + ", label: " + quoted(literal_text(sketch_ink_label_key())) +
           ", left: " + quoted(literal_text(sketch_ink_left_key())) +
           ", out: " + quoted(literal_text(sketch_out_of_ink_key())) +
           " };\n// What the artist reads at its round's reveal.\nexport const SKETCH_ARTIST_REVEAL = { guessesIn: " +
           quoted(literal_text(sketch_artist_reveal_key(1))) +
           ", timeUp: " + quoted(literal_text(sketch_artist_reveal_key(0))) +
           " };\n// What every seat reads at a reveal whose artist's phone has gone.\nexport const SKETCH_ARTIST_GONE = " +
           quoted(literal_text(sketch_artist_gone_key())) + ";\n";
}

std::string kit_js(void) {
    std::string js = "// Written by talvex_phone_kit from the guest's UI kit, literals and catalog.\n";
    js += "export const PROGRAM_NAME = " + quoted(literal_text(kProgramNameKey)) + ";\n";
    js += "export const SEAT_NAMES = [";
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        js += (seat > 0 ? ", " : "") + quoted(literal_text(ui_seat_name_key(seat)));
    }
    js += "];\n// By game id; 0 is no game.\nexport const GAME_TITLES = [\"\"";
    for (int32_t game = 1; game <= kRoomGames; ++game) js += ", " + quoted(literal_text(game_title_text(game)));
    js += "];\nexport const WORD_MATCH_WORDS = [";
    for (int32_t id = 0; id < party_games::kWordMatchSlots; ++id) {
        js += (id > 0 ? ", " : "") + quoted(literal_text(party_games::word_match_word_text_key(id)));
    }
    js += "];\nexport const WORD_MATCH_PROMPTS = [";
    for (int32_t id = 0; id < party_games::kWordMatchPrompts; ++id) {
        js += (id > 0 ? ", " : "") + quoted(literal_text(party_games::word_match_prompt_text_key(id)));
    }
    js += "];\nexport const WORD_MATCH_NO_PROMPT = " + quoted(literal_text(party_games::word_match_prompt_text_key(-1)));
    js += ";\n// By prompt id: [first line, second line].\nexport const CAPTION_PROMPTS = [";
    for (int32_t id = 0; id < party_games::kCaptionPrompts; ++id) {
        js += std::string(id > 0 ? ", " : "") + "[" +
              quoted(literal_text(party_games::caption_prompt_opening_key(id))) + ", " +
              quoted(literal_text(party_games::caption_prompt_ending_key(id))) + "]";
    }
    js += "];\n// By card number.\nexport const CAPTION_CARDS = [";
    for (int32_t card = 0; card < party_games::kCaptionCards; ++card) {
        js += (card > 0 ? ", " : "") + quoted(literal_text(party_games::caption_answer_text_key(card)));
    }
    js += "];\n// What a seat reads when the caption it voted for left with its author.\n"
          "export const CAPTION_VOTE_GIVEN_BACK = { title: " +
          quoted(literal_text(party_games::caption_vote_given_back_title_key())) +
          ", hint: " + quoted(literal_text(party_games::caption_vote_given_back_hint_key())) + " };\n";
    js += "// Go fish's last-move card, by the kind of move (0 none yet).\nexport const GO_FISH_LAST_MOVES = [";
    for (int32_t kind = 0; kind < board_games::kGoFishMoveKinds; ++kind) {
        js += (kind > 0 ? ", " : "") + quoted(literal_text(board_games::go_fish_last_move_text_key(kind)));
    }
    js += "];\n// By group (0 the animals, 1 the things), then choice.\nexport const SKETCH_WORDS = [";
    for (int32_t group = 0; group < 2; ++group) {
        js += group > 0 ? ", [" : "[";
        for (int32_t choice = 0; choice < party_games::kSketchChoices; ++choice) {
            js += (choice > 0 ? ", " : "") + quoted(literal_text(party_games::sketch_choice_label(group, choice)));
        }
        js += "]";
    }
    return js + "];\n" + sketch_artist_js() + recovery_js();
}

bool write_file(const std::string &path, const std::string &text) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SITE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!write_file(folder + "/kit.css", kit_css()) || !write_file(folder + "/kit.js", kit_js())) {
        std::fprintf(stderr, "phone kit: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
