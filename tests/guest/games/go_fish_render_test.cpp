// Go fish's screen as the draw commands it writes, from the host's accepted
// view, the scene and the presentation set here by hand: the seat rows and
// their heights, the hand's rank buttons in one or two rows, the counters
// and the last move in words, the ask panel and button by case, the
// presentation's banners and flying card, the results card, the waiting
// panel; and the hit tests of the host's taps with their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/go_fish_screen.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kFishSprite = 12;

class GoFishRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        game_art_fish::sprite_ref = kFishSprite, game_art_fish::columns = 8, game_art_fish::rows = 2;
        game_art_fish::cell_width = game_art_fish::cell_height = 256;
        ui_practice_mode = 0;
        // Two players, the host to move, holding ranks 1, 4 and 12.
        view(0b11, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1});
        scene(-1, -1, 0);
        idle_presentation();
    }

    // The accepted view of seat 0: the seats of the mask play with 5 cards
    // and 1 book each (the host holds its rank counts), pond and totals to
    // match, the host to move.
    static void view(int32_t mask, std::vector<int32_t> ranks, int32_t phase = 1, int32_t turn = 0) {
        int32_t *w = go_fish_view_words;
        std::fill(w, w + kGoFishHostViewWords, 0);
        int32_t hand = 0, seats = 0;
        for (int32_t r = 0; r < 13; ++r) hand += (w[4 + r] = r < static_cast<int32_t>(ranks.size()) ? ranks[r] : 0);
        for (int32_t s = 0; s < 8; ++s) {
            if ((mask >> s & 1) == 0) continue;
            ++seats;
            w[19 + 3 * s] = s == 0 ? hand : 5;
            w[20 + 3 * s] = 1;
            w[21 + 3 * s] = 1;
        }
        w[0] = 1, w[1] = phase, w[2] = phase == 1 ? turn : -1;
        w[17] = 1, w[18] = hand;
        w[45] = mask, w[46] = seats, w[47] = seats;
        w[3] = 52 - hand - 5 * (seats - 1) - 4 * seats;
        go_fish_view_valid = 1;
    }
    static void scene(int32_t rank, int32_t target, int32_t can_act) {
        go_fish_scene_viewer = 0;
        go_fish_scene_ready = 1;
        go_fish_scene_selected_rank = rank;
        go_fish_scene_selected_target = target;
        go_fish_scene_can_act = can_act;
        go_fish_scene_primary_pressed = 0;
    }
    static void idle_presentation() {
        go_fish_present_phase = 1;
        go_fish_present_stage = 0;
        go_fish_present_stage_ticks = 0;
        go_fish_present_stage_duration = 0;
        go_fish_present_queue_count = 0;
        go_fish_present_pending_rank = -1;
        go_fish_present_pending_ticks = 0;
        go_fish_present_event_asker = -1;
        go_fish_present_event_rank = -1;
    }
    static void render() {
        new_frame();
        go_fish_render(kit::fonts::label);
    }

    static const EmittedText *find_text(const std::string &text) {
        static std::vector<EmittedText> drawn;
        drawn = texts();
        for (const EmittedText &t : drawn) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }
    static bool drew_text(const std::string &text) { return find_text(text) != nullptr; }
    static bool text_in(const std::string &text, int32_t colour) {
        const EmittedText *t = find_text(text);
        return t != nullptr && has_palette_colour(t->r, t->g, t->b, colour);
    }

    struct Cell {
        int32_t cell;
        float x, y, w, h;
    };
    static std::vector<Cell> cells() {
        std::vector<Cell> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != kFishSprite) continue;
            int32_t cell = static_cast<int32_t>(s.f[4] / 256) + 8 * static_cast<int32_t>(s.f[5] / 256);
            out.push_back({cell, s.f[0], s.f[1], s.f[2], s.f[3]});
        }
        return out;
    }
    static const Cell *cell_at(float x, float y) {
        static std::vector<Cell> drawn;
        drawn = cells();
        for (const Cell &c : drawn) {
            if (std::abs(c.x - x) < 0.01f && std::abs(c.y - y) < 0.01f) return &c;
        }
        return nullptr;
    }
    // The digits drawn in the heading font inside the box, left to right.
    static std::string digits_in(float x, float y, float w, float h) {
        std::vector<EmittedText> digits;
        for (const EmittedText &t : texts()) {
            if (t.font == kit::fonts::heading && t.x >= x && t.x < x + w && t.y >= y && t.y < y + h) digits.push_back(t);
        }
        std::sort(digits.begin(), digits.end(), [](const EmittedText &a, const EmittedText &b) { return a.x < b.x; });
        std::string out;
        for (const EmittedText &t : digits) out += t.text;
        return out;
    }
    // The heading-font texts drawn at a card's top-left label spot, in
    // order: the rank buttons' labels.
    static std::vector<std::pair<std::string, float>> rank_labels(float top) {
        std::vector<std::pair<std::string, float>> out;
        for (const EmittedText &t : texts()) {
            if (t.font == kit::fonts::heading && std::abs(t.y - (top + 12)) < 0.01f && t.x < 1560) {
                out.push_back({t.text, t.x - 18});
            }
        }
        return out;
    }
    // A rounded ring of the palette colour drawn `grow` outside the box at
    // (x, y): its top band starts at y - grow, inside its rounded corner.
    static bool ringed(float x, float y, int32_t colour, float grow = 8) {
        for (const EmittedRect &r : rects()) {
            if (std::abs(r.y - (y - grow)) < 0.6f && r.x >= x - grow - 0.6f && r.x < x + 100 &&
                has_palette_colour(r.r, r.g, r.b, colour)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GoFishRender, SeatRowsShrinkToFitEveryPlayingSeat) {
    struct Case {
        int32_t mask;
        float height;
    };
    for (Case c : {Case{0b11, 88}, {0b111, 88}, {0b111111, 88}, {0x7f, 73.714286f}, {0xff, 62.5f}}) {
        view(c.mask, {1});
        EXPECT_NEAR(go_fish_seat_row_height(), c.height, 0.001f) << c.mask;
        go_fish_layout_target_button(7);
        EXPECT_FLOAT_EQ(ui_rect_y_get(), 236 + 7 * (c.height + 16)) << c.mask;
        EXPECT_FLOAT_EQ(ui_rect_x_get(), 68);
        EXPECT_FLOAT_EQ(ui_rect_w_get(), 344);
    }
    // Eight seats: the last row ends at the panel's bottom.
    EXPECT_FLOAT_EQ(ui_rect_y_get() + ui_rect_h_get(), 848);

    // The viewer's row is first, the others follow in seat order.
    view(0b100101, {1});
    EXPECT_EQ(go_fish_seat_row_slot(0), 0);
    EXPECT_EQ(go_fish_seat_row_slot(2), 1);
    EXPECT_EQ(go_fish_seat_row_slot(5), 2);
    EXPECT_EQ(go_fish_seat_row_slot(1), -1);
    EXPECT_EQ(go_fish_seat_row_slot(8), -1);
    EXPECT_EQ(go_fish_other_seat_index(0), -1);
    EXPECT_EQ(go_fish_other_seat_index(5), 1);
}

TEST_F(GoFishRender, RankButtonsStandInRankOrderSevenToARow) {
    render();
    EXPECT_EQ(rank_labels(472), (std::vector<std::pair<std::string, float>>{{"2", 476}, {"5", 628}, {"K", 780}}));
    // Each card shows the fish in its band.
    for (float x : {476.0f, 628.0f, 780.0f}) {
        const Cell *fish = cell_at(x + (136 - 72) * 0.5f, 472 + 0.36f * 180);
        ASSERT_NE(fish, nullptr) << x;
        EXPECT_EQ(fish->cell, kGoFishCellFish);
        EXPECT_FLOAT_EQ(fish->w, 72);
    }

    // Eight held ranks: seven in the first row, the eighth starts the second.
    view(0b11, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0});
    render();
    EXPECT_EQ(rank_labels(472).size(), 7u);
    EXPECT_EQ(rank_labels(668), (std::vector<std::pair<std::string, float>>{{"10", 476}}));
    view(0b11, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0});
    render();
    EXPECT_EQ(rank_labels(668), (std::vector<std::pair<std::string, float>>{{"9", 476}, {"10", 628}}));
    go_fish_layout_rank_button(13);
    EXPECT_FLOAT_EQ(ui_rect_x_get(), 476 + 152 * 6);
    EXPECT_FLOAT_EQ(ui_rect_y_get() + ui_rect_h_get(), 848);  // the hand stays in the main panel
}

TEST_F(GoFishRender, TheSelectedCardRisesAndTheTargetIsRinged) {
    scene(4, 1, 1);
    render();
    EXPECT_EQ(rank_labels(472 - 14), (std::vector<std::pair<std::string, float>>{{"5", 628}}));
    EXPECT_TRUE(ringed(628, 472 - 14, 5));
    EXPECT_TRUE(ringed(68, 236 + 104, 2));  // seat 1's row
    EXPECT_FALSE(ringed(68, 236, 2));
    go_fish_set_primary_pressed(1);
    EXPECT_EQ(go_fish_scene_primary_pressed, 1);
    render();
    EXPECT_EQ(rank_labels(472 - 6), (std::vector<std::pair<std::string, float>>{{"5", 628}}));
    go_fish_set_primary_pressed(0);
    EXPECT_EQ(go_fish_scene_primary_pressed, 0);
}

TEST_F(GoFishRender, SeatRowsShowBooksAndWhoseTurnItIs) {
    go_fish_view_words[20 + 3] = 4;  // seat 1 holds four books
    go_fish_view_words[2] = 1;
    render();
    // Seat 1's books, right-aligned on its row, with the book cell left of them.
    EXPECT_EQ(digits_in(240, 340, 172, 88), "4");
    EXPECT_EQ(digits_in(240, 236, 172, 88), "1");
    int32_t books_cells = 0;
    for (const Cell &c : cells()) {
        if (c.cell == kGoFishCellBook && c.x < 440) {
            ++books_cells;
            EXPECT_FLOAT_EQ(c.w, 44);
        }
    }
    EXPECT_EQ(books_cells, 2);
    EXPECT_TRUE(drew_text("You"));
    EXPECT_TRUE(drew_text("Red"));
    // The seat to move wears the kit's gold ring, 6 outside its row.
    EXPECT_TRUE(ringed(68, 340, 5, 6));
    EXPECT_FALSE(ringed(68, 236, 5, 6));
    ui_practice_mode = 1;
    render();
    EXPECT_TRUE(drew_text("Bot"));
}

TEST_F(GoFishRender, CountersAndTheLastMoveInWords) {
    render();
    const Cell *pond = cell_at(476 + 16, 132 + 20);
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->cell, kGoFishCellPond);
    EXPECT_EQ(cell_at(656 + 16, 132 + 20)->cell, kGoFishCellBook);
    EXPECT_TRUE(text_in("Pond", 6));
    EXPECT_TRUE(text_in("Books", 6));
    EXPECT_TRUE(text_in("Last move", 6));
    EXPECT_EQ(digits_in(476, 132, 164, 150), "35");  // the pond: 52 less hands of 4 and 5 and two books
    EXPECT_EQ(digits_in(656, 132, 164, 150), "2");

    struct Case {
        int32_t code;
        const char *text;
        int32_t colour, cell;
    };
    const Case cases[] = {
        {0, "The pond is ready", 4, kGoFishCellFish},
        {100102, "A match! Cards passed", 5, kGoFishCellPassed},
        {101012, "A match! Cards passed", 5, kGoFishCellPassed},
        // The asker fished the rank it asked for: it goes again, with the
        // fishing picture (no card passed), and only a draw that completed
        // the book reads as one.
        {200003, "Lucky fish! Go again", 5, kGoFishCellFishing},
        {231003, "Book complete!", 5, kGoFishCellPassed},
        {210101, "Go fish! Next turn", 4, kGoFishCellFishing},
        {220103, "No match! Next turn", 4, kGoFishCellFishing},  // nothing passed: the pond was empty
        {210102, "The pond is ready", 4, kGoFishCellFish},  // a miss always ends in 01
        {102102, "The pond is ready", 4, kGoFishCellFish},  // an asker who does not play
        {100002, "The pond is ready", 4, kGoFishCellFish},  // asking itself
        {100113, "The pond is ready", 4, kGoFishCellFish},  // no rank 13
        {300000, "The pond is ready", 4, kGoFishCellFish},
    };
    for (const Case &c : cases) {
        go_fish_view_words[43] = c.code;
        render();
        EXPECT_TRUE(text_in(c.text, c.colour)) << c.code;
        ASSERT_NE(cell_at(836 + 24, 132 + 24), nullptr) << c.code;
        EXPECT_EQ(cell_at(836 + 24, 132 + 24)->cell, c.cell) << c.code;
    }
}

struct PanelCase {
    const char *name;
    int32_t turn, rank, target, can_act, pressed, practice;
    std::vector<std::string> shown, hidden;
    const char *button;
    int32_t button_colour;
};

TEST_F(GoFishRender, TheAskPanelFollowsTheTurnAndTheChoices) {
    const PanelCase cases[] = {
        {"nothing picked", 0, -1, -1, 0, 0, 0,
         {"Pick a card", "Pick a player", "Tap a card in your hand", "Tap a player on the left"},
         {"Friend's turn", "Waiting"}, "Ask!", 7},
        {"a rank picked", 0, 12, -1, 0, 0, 0, {"Pick a card", "Tap a player on the left"},
         {"Tap a card in your hand"}, "Ask!", 7},
        {"both picked", 0, 12, 1, 1, 0, 0, {"Pick a card", "Pick a player", "Red"},
         {"Tap a card in your hand", "Tap a player on the left"}, "Ask!", 0},
        {"the button held", 0, 12, 1, 1, 1, 0, {"Asking..."}, {"Ask!"}, "Asking...", 0},
        {"a friend's turn", 1, -1, -1, 0, 0, 0, {"Friend's turn", "Watch the pond."}, {"Pick a card"}, "Waiting", 7},
        {"the bot's turn", 1, -1, -1, 0, 0, 1, {"Bot's turn", "Watch the pond."}, {"Friend's turn"}, "Waiting", 7},
    };
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.name);
        go_fish_view_words[2] = c.turn;
        scene(c.rank, c.target, c.can_act);
        go_fish_scene_primary_pressed = c.pressed;
        ui_practice_mode = c.practice;
        render();
        for (const std::string &t : c.shown) EXPECT_TRUE(drew_text(t)) << t;
        for (const std::string &t : c.hidden) EXPECT_FALSE(drew_text(t)) << t;
        const EmittedText *label = find_text(c.button);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(has_palette_colour(label->r, label->g, label->b, c.button_colour));
        EXPECT_EQ(label->font, kit::fonts::heading);
        EXPECT_TRUE(label->x > 1588 && label->x < 1932 && label->y > 698 && label->y < 848);
    }
    // The hints, in the kit's smallest font, stay inside their step rows.
    go_fish_view_words[2] = 0;
    scene(-1, -1, 0);
    ui_practice_mode = 0;
    render();
    const std::pair<const char *, uint32_t> hints[] = {
        {"Tap a card in your hand", guest::text_key("Tap a card in your hand")},
        {"Tap a player on the left", guest::text_key("Tap a player on the left")}};
    for (const auto &[hint, key] : hints) {
        const EmittedText *t = find_text(hint);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->x, 1588 + 24);
        EXPECT_LE(t->x + ui_measure_text(t->font, key), 1932 - 24) << hint;
    }
    // The chosen rank shows in large letters under its step.
    go_fish_view_words[2] = 0;
    scene(12, 1, 1);
    render();
    std::vector<std::string> large;
    for (const EmittedText &t : texts()) {
        if (t.font == kit::fonts::heading && t.x >= 1676 && t.x < 1700) large.push_back(t.text);
    }
    EXPECT_EQ(large, (std::vector<std::string>{"K", "Red"}));
}

struct BannerCase {
    int32_t stage;
    const char *text;  // nullptr: no banner
    int32_t cell;
};

TEST_F(GoFishRender, EachStageShowsItsBanner) {
    const BannerCase cases[] = {
        {0, nullptr, -1},
        {2, "Cards passed!", kGoFishCellPassed},
        {3, "Go fish!", kGoFishCellFish},
        {4, "New card in hand", kGoFishCellCard},
        {5, "Book complete!", kGoFishCellBook},
        {6, "Turn passes on", kGoFishCellFish},
        {7, nullptr, -1},
        {8, "Shuffling new hands", kGoFishCellFish},
        {9, nullptr, -1},
    };
    for (const BannerCase &c : cases) {
        go_fish_present_stage = c.stage;
        go_fish_present_stage_ticks = 1;
        go_fish_present_stage_duration = 12;
        render();
        const Cell *icon = cell_at(764, 324);
        if (c.text == nullptr) {
            EXPECT_EQ(icon, nullptr) << c.stage;
            continue;
        }
        EXPECT_TRUE(text_in(c.text, 0)) << c.stage;
        ASSERT_NE(icon, nullptr) << c.stage;
        EXPECT_EQ(icon->cell, c.cell) << c.stage;
        EXPECT_FLOAT_EQ(icon->w, 72);
    }
}

TEST_F(GoFishRender, TheAskedCardFliesFromTheAskersSide) {
    go_fish_present_stage = 1;
    go_fish_present_stage_duration = 10;
    go_fish_present_event_rank = 10;
    struct Case {
        int32_t asker, ticks;
        float x;
    };
    for (Case c : {Case{0, 2, 596 + 708 * 0.2f}, {1, 2, 1304 - 708 * 0.2f}, {0, 10, 1304}, {1, 0, 596}}) {
        go_fish_present_event_asker = c.asker;
        go_fish_present_stage_ticks = c.ticks;
        render();
        std::vector<Cell> flying;
        for (const Cell &cell : cells()) {
            if (cell.cell == kGoFishCellCard) flying.push_back(cell);
        }
        ASSERT_EQ(flying.size(), 1u) << c.asker << "," << c.ticks;
        EXPECT_NEAR(flying[0].x, c.x, 0.01f);
        EXPECT_FLOAT_EQ(flying[0].y, 302);
        EXPECT_FLOAT_EQ(flying[0].w, 100);
        EXPECT_FLOAT_EQ(flying[0].h, 136);
        const EmittedText *label = find_text("J");
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->x, c.x + 14, 0.01f);
        EXPECT_TRUE(has_palette_colour(label->r, label->g, label->b, 4));
    }
    // A fish whose rank the viewer may not see flies without a label.
    go_fish_present_event_rank = -1;
    render();
    EXPECT_FALSE(drew_text("J"));
}

TEST_F(GoFishRender, AskingShowsWhileTheHostsAskIsOnItsWay) {
    go_fish_present_pending_rank = 4;
    for (int32_t ticks : {0, 1, 119, 120}) {
        go_fish_present_pending_ticks = ticks;
        render();
        bool banner = false;
        for (const EmittedText &t : texts()) {
            if (t.text == "Asking..." && t.font == kit::fonts::label) banner = true;
        }
        EXPECT_EQ(banner, ticks > 0 && ticks < 120) << ticks;
    }
}

struct ResultCase {
    const char *name;
    int32_t winners, practice, stage, queued;
    const char *text;
};

// Once the game is over the panel says who won, with the top bar's "Game
// over", whatever the presentation still plays: no hand to pick from, no
// ask, no friend's turn to watch.
TEST_F(GoFishRender, OnceTheGameIsOverThePanelOffersNoMove) {
    const ResultCase cases[] = {
        {"the host won", 0b01, 0, 0, 0, "You win"},
        {"a tie", 0b11, 0, 0, 0, "Tie game"},
        {"a friend won", 0b10, 0, 0, 0, "A friend wins"},
        {"the bot won", 0b10, 1, 0, 0, "Bot wins"},
        {"at the end stage", 0b01, 0, 7, 0, "You win"},
        {"a book still playing", 0b01, 0, 5, 0, "You win"},
        {"an event still queued", 0b01, 0, 0, 1, "You win"},
        {"the turn passing on", 0b10, 0, 6, 0, "A friend wins"},
    };
    host_game_over(2, true);
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        view(0b11, {0, 1, 0, 0, 2}, 2);
        go_fish_view_words[44] = c.winners;
        go_fish_present_phase = 2;
        go_fish_present_stage = c.stage;
        go_fish_present_queue_count = c.queued;
        ui_practice_mode = c.practice;
        render();
        EXPECT_TRUE(drew_text(c.text));
        for (const char *move :
             {"Pick a card", "Watch the pond.", "Friend's turn", "Waiting", "Book complete!", "Turn passes on"}) {
            EXPECT_FALSE(drew_text(move)) << move;
        }
        EXPECT_TRUE(drew_text("See the result card."));
        EXPECT_TRUE(rank_labels(472).empty());  // the hand has gone
        EXPECT_FALSE(drew_text("Ask!"));
        EXPECT_TRUE(drew_text("Players"));
        EXPECT_TRUE(drew_text("Your move"));
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(2, false);
    go_fish_view_words[44] = 0b01;
    go_fish_present_stage = 0;
    go_fish_present_queue_count = 0;
    render();
    EXPECT_TRUE(drew_text("You win"));
    EXPECT_FALSE(drew_text("See the result card."));
}

TEST_F(GoFishRender, NothingWithoutAReadySceneAndTheWaitingPanelWithoutAView) {
    go_fish_scene_ready = 0;
    render();
    EXPECT_EQ(word(gfx_cmd::kWordTexts), 0);
    EXPECT_EQ(word(gfx_cmd::kWordRects), 0);
    EXPECT_EQ(word(gfx_cmd::kWordInstances), 0);

    go_fish_scene_ready = 1;
    go_fish_view_valid = 0;
    render();
    EXPECT_TRUE(text_in("Swimming back to the table", 5));
    EXPECT_TRUE(text_in("Your hand stays private.", 4));
    EXPECT_TRUE(drew_text("Reconnecting"));
    EXPECT_TRUE(drew_text("Please wait..."));
    EXPECT_FALSE(drew_text("Players"));
    const Cell *fish = cell_at(890, 292);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->cell, kGoFishCellFish);
    EXPECT_FLOAT_EQ(fish->w, 220);
}

struct Hit {
    float x, y;
    int32_t expected;
};

TEST_F(GoFishRender, RankButtonHitsCoverHeldRanksOnly) {
    // Ranks 1, 4 and 12 at x 476, 628 and 780; 472 to 652 high.
    const Hit hits[] = {
        {476, 472, 1},      {611.9f, 651.9f, 1}, {612, 500, -1}, {627.9f, 500, -1}, {628, 500, 4},
        {780, 472, 12},     {915.9f, 500, 12},   {916, 500, -1}, {932, 500, -1},    {500, 471.9f, -1},
        {500, 652, -1},     {475.9f, 500, -1},   {500, 668, -1},
    };
    for (const Hit &h : hits) EXPECT_EQ(go_fish_hit_rank_button(h.x, h.y), h.expected) << h.x << "," << h.y;

    // Nine ranks: the eighth and ninth on the second row, 668 to 848.
    view(0b11, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0});
    const Hit second_row[] = {{476, 668, 8}, {763.9f, 847.9f, 9}, {780, 700, -1}, {500, 848, -1}, {500, 651.9f, 0}, {500, 660, -1}};
    for (const Hit &h : second_row) EXPECT_EQ(go_fish_hit_rank_button(h.x, h.y), h.expected) << h.x << "," << h.y;

    go_fish_view_valid = 0;  // no accepted view: no buttons
    EXPECT_EQ(go_fish_hit_rank_button(476, 668), -1);
}

TEST_F(GoFishRender, TargetHitsCoverOtherPlayingSeatsOnly) {
    // Seats 0, 2 and 5 play: rows of 88 at 236 (the host), 340 (seat 2), 444 (seat 5).
    view(0b100101, {1});
    const Hit hits[] = {
        {68, 236, -1},  // the host's own row
        {200, 300, -1},     {68, 340, 2},    {411.9f, 427.9f, 2}, {412, 400, -1},   {67.9f, 400, -1},
        {200, 428, -1},     {200, 443.9f, -1}, {200, 444, 5},     {200, 531.9f, 5}, {200, 532, -1},
        {200, 600, -1},
    };
    for (const Hit &h : hits) EXPECT_EQ(go_fish_target_hit_test(h.x, h.y), h.expected) << h.x << "," << h.y;

    // Eight seats: rows of 62.5, seat 7's the last, ending at 848.
    view(0xff, {1});
    const Hit eight[] = {{200, 236 + 78.5f, 1}, {200, 236 + 78.5f * 7, 7}, {200, 847.9f, 7}, {200, 848, -1},
                         {200, 236 + 78.5f - 16.1f, -1}};
    for (const Hit &h : eight) EXPECT_EQ(go_fish_target_hit_test(h.x, h.y), h.expected) << h.x << "," << h.y;

    go_fish_view_valid = 0;
    EXPECT_EQ(go_fish_target_hit_test(200, 340), -1);
}

TEST_F(GoFishRender, TheAskButtonSitsAtTheFootOfTheRightPanel) {
    EXPECT_EQ(go_fish_button_x(), 1588);
    EXPECT_EQ(go_fish_button_y(), 698);
    EXPECT_EQ(go_fish_button_w(), 344);
    EXPECT_EQ(go_fish_button_h(), 150);
    EXPECT_EQ(go_fish_practice_exit_hit(), 0);
}

// A full table of eight: no two texts of the screen overlap on the host's
// turn with a rank and a seat picked, on another seat's turn with a
// departed seat, and at the end.
TEST_F(GoFishRender, EightSeatsTextsNeverOverlap) {
    view(0xff, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1});
    scene(4, 7, 1);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the host's turn";
    session::seats::assigned[3] = 1;
    session::seats::connected[3] = 0;
    view(0xff, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 5);
    scene(-1, -1, 0);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "another's turn";
    view(0xff, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1}, 2);
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the end";
}

}  // namespace
}  // namespace guest_test
