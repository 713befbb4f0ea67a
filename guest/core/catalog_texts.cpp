// The catalog's per-game tables. Column 0 is the fallback for an id outside
// 1..10; columns 1..10 are the room games.
#include "guest/core/catalog_texts.h"

#include "guest/core/guest_text.h"

namespace {

using guest::text_key;

// Ten games plus the fallback column. A new game needs this raised and an entry appended to every
// table below: an initializer list that is too long fails to compile, but one that is too short
// compiles and leaves zeros at its end.
constexpr int32_t kColumns = 11;
constexpr int32_t kRulesLines = 3;

// Takes the table by reference to an array of exactly kColumns, so a table of another length does
// not compile and the bound checked inside is the table's real one. T is the element type, which
// lets the text keys and the plain numbers share one lookup.
template <typename T>
T by_game(const T (&table)[kColumns], int32_t game_id) {
    // Both bounds are needed because the id indexes the array directly: 10 reads the last column,
    // while 11, 0 and -1 all read column 0.
    return game_id >= 1 && game_id < kColumns ? table[game_id] : table[0];
}

// Entries are placed by position alone, so the order here is the game id: Tic-Tac-Toe is 1 and
// Overhead Rally is 10. Every table below must keep that order. The keys are computed at compile
// time, so the tables hold numbers and not strings.
constexpr uint32_t kTitles[kColumns] = {
    text_key("Game"),          text_key("Tic-Tac-Toe"), text_key("Go Fish"),        text_key("Maze Bombers"),
    text_key("Checkers"),      text_key("Naval Grid"),  text_key("Word Match"),     text_key("Sketch Guess"),
    text_key("Caption Party"), text_key("Chess"),       text_key("Overhead Rally"),
};

// Not simply the titles in capitals: game 1 loses its hyphens, and the fallback has a wording of
// its own.
constexpr uint32_t kCapsTitles[kColumns] = {
    text_key("UNAVAILABLE GAME"), text_key("TIC TAC TOE"), text_key("GO FISH"),        text_key("MAZE BOMBERS"),
    text_key("CHECKERS"),         text_key("NAVAL GRID"),  text_key("WORD MATCH"),     text_key("SKETCH GUESS"),
    text_key("CAPTION PARTY"),    text_key("CHESS"),       text_key("OVERHEAD RALLY"),
};

constexpr uint32_t kControlsHints[kColumns] = {
    text_key("No controls available."),    text_key("Tap a square or press 1-9."),
    text_key("Tap rank, then seat, then Ask!"),text_key("Tap direction or use WASD."),
    text_key("Tap piece, then square."),   text_key("Tap a cell to fire."),
    text_key("Tap one word to lock."),     text_key("Drag to draw; tap submit."),
    text_key("Tap caption, then submit."), text_key("Tap from, then to."),
    text_key("Hold left or right."),
};

constexpr uint32_t kPlayerCounts[kColumns] = {
    text_key("2-8 players"), text_key("2 players"), text_key("2-8 players"), text_key("2-4 players"),
    text_key("2 players"),   text_key("2 players"), text_key("2-8 players"), text_key("2-8 players"),
    text_key("2-8 players"), text_key("2 players"), text_key("2-8 players"),
};

// Repeats the ranges of kPlayerCounts without the word, so a changed range has to be edited in
// both tables.
constexpr uint32_t kPlayerCountsShort[kColumns] = {
    text_key("2-8"), text_key("2"),   text_key("2-8"), text_key("2-4"), text_key("2"),   text_key("2"),
    text_key("2-8"), text_key("2-8"), text_key("2-8"), text_key("2"),   text_key("2-8"),
};

constexpr uint32_t kPlayTimes[kColumns] = {
    text_key("10-30 min"), text_key("10-20 min"), text_key("10-30 min"), text_key("5-10 min"),
    text_key("10-20 min"), text_key("10-20 min"), text_key("10-30 min"), text_key("10-30 min"),
    text_key("10-30 min"), text_key("10-20 min"), text_key("5-10 min"),
};

// Named because several games share each note; an edit here changes it for all of them.
constexpr uint32_t kPublic = text_key("Public board state only.");
constexpr uint32_t kPrivate = text_key("Private choices stay private.");
// Games 2, 5 and 8 carry the private note, and the fallback has its own text.
constexpr uint32_t kPrivacyNotes[kColumns] = {
    text_key("No private setup is available."),
    kPublic,
    kPrivate,
    kPublic,
    kPublic,
    kPrivate,
    kPublic,
    kPublic,
    kPrivate,
    kPublic,
    kPublic,
};

constexpr uint32_t kDescriptions[kColumns] = {
    text_key("This game is not available in the current room."),
    text_key("A quick two-player duel of marks and lines."),
    text_key("Ask for ranks, collect sets; keep hands private."),
    text_key("Race through a shared maze, dodge blasts, and plant bombs."),
    text_key("Jump, capture, and crown your pieces."),
    text_key("Hide your fleet and find theirs on a private grid."),
    text_key("Pick the best word before the round locks."),
    text_key("Draw a clue, then guess what your tablemate sketched."),
    text_key("Pair a prompt with a caption, then vote anonymously."),
    text_key("Plan each move and checkmate the opposing king."),
    text_key("Steer your car around the track and cross first."),
};

// Row 0 only keeps the row number equal to the game id; game_rules_text_key returns before it
// would read it.
constexpr uint32_t kRules[kColumns][kRulesLines] = {
    {text_key(""), text_key(""), text_key("")},
    {text_key("Take turns placing your mark."), text_key("Claim any empty square."),
     text_key("Make three in a row to win.")},
    {text_key("Choose a rank and ask one player."), text_key("Collect a complete four-card set."),
     text_key("Draw from the stock when the ask misses.")},
    {text_key("Move through the shared maze."), text_key("Plant bombs and read the fuse."),
     text_key("Reach the finish before the blast.")},
    {text_key("Move one diagonal step at a time."), text_key("Jump an opponent to capture."),
     text_key("Reach the far edge to crown.")},
    {text_key("Place your fleet on your private grid."), text_key("Take turns calling a grid cell."),
     text_key("Find every ship to win the battle.")},
    {text_key("Read the round prompt."), text_key("Choose one word from the row."),
     text_key("Score points when the round resolves.")},
    {text_key("Draw the assigned clue."), text_key("Watch the sketch appear at the table."),
     text_key("Submit a guess before time runs out.")},
    {text_key("Read the shared prompt."), text_key("Submit a caption from your hand."),
     text_key("Vote for a favorite after reveal.")},
    {text_key("Select a piece and legal destination."), text_key("Protect your king while trading pieces."),
     text_key("Checkmate the opposing king to win.")},
    {text_key("Steer with the left and right controls."), text_key("Hold your line through each corner."),
     text_key("Cross the finish first.")},
};

// With kMaxMinutes this forms a pair per column, so keep each minimum at or below its maximum.
// Chess, column 9, gives 10 and 45 here while its text in kPlayTimes says 10-20.
constexpr int32_t kMinMinutes[kColumns] = {0, 5, 15, 5, 10, 15, 10, 10, 15, 10, 5};
constexpr int32_t kMaxMinutes[kColumns] = {0, 10, 30, 10, 20, 30, 20, 20, 30, 45, 10};
// The fallback is category 1, the same as games 1, 4 and 9, so the result does not tell an unknown
// id from a real game.
constexpr int32_t kCategories[kColumns] = {1, 1, 2, 4, 1, 2, 2, 3, 2, 1, 4};
// The fallback colour 5 is also that of games 2, 6 and 8.
constexpr int32_t kCardColours[kColumns] = {5, 2, 5, 3, 2, 2, 5, 12, 5, 2, 3};

}  // namespace

uint32_t game_title_text(int32_t game_id) {
    return by_game(kTitles, game_id);
}
uint32_t game_title_caps_text(int32_t game_id) {
    return by_game(kCapsTitles, game_id);
}
uint32_t game_controls_hint_text(int32_t game_id) {
    return by_game(kControlsHints, game_id);
}
uint32_t game_player_count_text_key(int32_t game_id) {
    return by_game(kPlayerCounts, game_id);
}
uint32_t game_player_count_short_text(int32_t game_id) {
    return by_game(kPlayerCountsShort, game_id);
}
uint32_t catalog_play_time_text(int32_t game_id) {
    return by_game(kPlayTimes, game_id);
}
uint32_t game_catalog_privacy_note_key(int32_t game_id) {
    return by_game(kPrivacyNotes, game_id);
}
uint32_t game_description_text_key(int32_t game_id) {
    return by_game(kDescriptions, game_id);
}
int32_t catalog_min_minutes(int32_t game_id) {
    return by_game(kMinMinutes, game_id);
}
int32_t catalog_max_minutes(int32_t game_id) {
    return by_game(kMaxMinutes, game_id);
}
int32_t catalog_category(int32_t game_id) {
    return by_game(kCategories, game_id);
}
int32_t catalog_card_colour(int32_t game_id) {
    return by_game(kCardColours, game_id);
}

// Checks its own bounds instead of using by_game, whose element type would here be a whole row,
// and a function cannot return an array. An unknown game therefore gets the empty text directly.
uint32_t game_rules_text_key(int32_t game_id, int32_t line) {
    // Both indices are checked before the table is touched: (9, 2) gives the checkmate line, while
    // (9, 3) and (11, 0) give the empty text.
    if (game_id < 1 || game_id >= kColumns || line < 0 || line >= kRulesLines) return text_key("");
    return kRules[game_id][line];
}
