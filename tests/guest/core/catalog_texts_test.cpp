// The catalog's per-game texts and numbers, their fallback for ids outside
// the room games, and the empty how-to-play lines.
#include <gtest/gtest.h>

#include "guest/core/catalog_texts.h"
#include "runtime/state_key.h"

namespace {

// One row calls one text function through its pointer, so functions with this signature share a
// single loop. They return a 32-bit key rather than characters, whether their name ends in text or
// in key.
struct TextCase {
    const char *what;
    uint32_t (*text)(int32_t);
    int32_t game_id;
    const char *expected;
};

TEST(CatalogTexts, TablesAndFallbacks) {
    // Ids 1 and 10 sit at the edges of the games listed here, with 0, -1, 11, 21 and 50 outside
    // them. Each function has its own fallback: id 11 gives "Game" as title but "2-8" as the short
    // player count.
    const TextCase cases[] = {
        {"title", game_title_text, 10, "Overhead Rally"},
        {"title", game_title_text, 0, "Game"},
        {"title", game_title_text, 11, "Game"},
        {"caps", game_title_caps_text, 1, "TIC TAC TOE"},
        {"caps", game_title_caps_text, -1, "UNAVAILABLE GAME"},
        {"hint", game_controls_hint_text, 7, "Drag to draw; tap submit."},
        {"hint", game_controls_hint_text, 21, "No controls available."},
        {"players", game_player_count_text_key, 3, "2-4 players"},
        {"players", game_player_count_text_key, 9, "2 players"},
        {"players", game_player_count_text_key, 0, "2-8 players"},
        {"short", game_player_count_short_text, 5, "2"},
        {"short", game_player_count_short_text, 11, "2-8"},
        {"play time", catalog_play_time_text, 1, "10-20 min"},
        {"play time", catalog_play_time_text, 10, "5-10 min"},
        {"play time", catalog_play_time_text, 50, "10-30 min"},
        {"privacy", game_catalog_privacy_note_key, 8, "Private choices stay private."},
        {"privacy", game_catalog_privacy_note_key, 9, "Public board state only."},
        {"privacy", game_catalog_privacy_note_key, 0, "No private setup is available."},
        {"description", game_description_text_key, 4, "Jump, capture, and crown your pieces."},
        {"description", game_description_text_key, 11, "This game is not available in the current room."},
    };
    for (const TextCase &c : cases) {
        // The expected wording is hashed and compared with the returned key, so a change to a
        // single letter or full stop fails. A failure prints two numbers, which is why the label
        // and game id are added.
        EXPECT_EQ(c.text(c.game_id), talvex::fnv1a(c.expected)) << c.what << " " << c.game_id;
    }
}

TEST(CatalogTexts, RulesLines) {
    EXPECT_EQ(game_rules_text_key(1, 0), talvex::fnv1a("Take turns placing your mark."));
    EXPECT_EQ(game_rules_text_key(10, 2), talvex::fnv1a("Cross the finish first."));
    EXPECT_EQ(game_rules_text_key(9, 1), talvex::fnv1a("Protect your king while trading pieces."));
    for (auto [game_id, line] : {std::pair{1, 3}, {11, 0}, {1, -1}, {0, 0}}) {
        EXPECT_EQ(game_rules_text_key(game_id, line), talvex::kNoTextKey) << game_id << " " << line;
    }
    // Pins the number itself, because the loop above compares only against the constant's name and
    // would still pass if both changed together.
    EXPECT_EQ(talvex::kNoTextKey, 0x811c9dc5u);
}

struct NumberCase {
    int32_t game_id, min_minutes, max_minutes, category, colour;
};

// Tic-tac-toe's minutes (5 to 10) differ from its play-time text on purpose:
// the two are separate tables.
TEST(CatalogTexts, Numbers) {
    // The fallback is not all zeros: ids 0 and 11 give 0 minutes, yet category 1 and colour 5,
    // values that real games also use. Only the minutes tell them apart here.
    const NumberCase cases[] = {
        {1, 5, 10, 1, 2},  {2, 15, 30, 2, 5}, {3, 5, 10, 4, 3}, {7, 10, 20, 3, 12},
        {9, 10, 45, 1, 2}, {10, 5, 10, 4, 3}, {0, 0, 0, 1, 5},  {11, 0, 0, 1, 5},
    };
    for (const NumberCase &c : cases) {
        EXPECT_EQ(catalog_min_minutes(c.game_id), c.min_minutes) << c.game_id;
        EXPECT_EQ(catalog_max_minutes(c.game_id), c.max_minutes) << c.game_id;
        EXPECT_EQ(catalog_category(c.game_id), c.category) << c.game_id;
        EXPECT_EQ(catalog_card_colour(c.game_id), c.colour) << c.game_id;
    }
}

}  // namespace
