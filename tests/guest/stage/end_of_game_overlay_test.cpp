// The results overlay as the draw-command writer records it: the cover, the
// outcome badge, the title and message, the figures row and the buttons the
// handshake allows, and the overlay's end with the flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/text.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/end_of_game_overlay.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/terminal_flow.h"
#include "runtime/state_key.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

struct Badge {
    int32_t disc_cell;  // the inner disc's cell in the disc atlas
    int32_t icon_cell;
};

class Overlay : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        kit::art::backdrop::sprite_ref = 9;
        kit::art::backdrop::width = 2000;
        kit::art::backdrop::height = 900;
        shell::terminal_flow_reset();
    }
    // The host's shell at the results of a game of the variant, with the
    // flow's copy: phase, result kind, outcome, reason, rounds, score, rank.
    static void results(int32_t variant, int32_t phase, int32_t kind, int32_t outcome) {
        shell::game_shell_open(1, variant, 0, -1, 1, 1, 2, 2, variant == 2 ? 1 : 0);
        shell::game_shell_set_terminal(1, phase, kind, outcome, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        pass_results_hold();
    }
    // The texts in drawing order, the title's texts (the first ones, on one
    // line) read as one line.
    static std::vector<std::string> text_strings() {
        std::vector<EmittedText> all = texts();
        std::vector<std::string> out;
        size_t i = 0;
        std::string title;
        for (; i < all.size() && all[i].y == all[0].y; ++i) {
            if (!title.empty() && all[i].text != ",") title += " ";
            title += all[i].text;
        }
        if (!all.empty()) out.push_back(title);
        for (; i < all.size(); ++i) out.push_back(all[i].text);
        return out;
    }
    static bool drew(const std::string &text) {
        std::vector<std::string> all = text_strings();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static float text_x(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return t.x;
        }
        return -1;
    }
    // The disc drawn last centred on the badge, and the icon in its middle.
    static Badge badge() {
        Badge b{-1, -1};
        for (const EmittedSprite &s : sprites()) {
            float cx = s.f[0] + s.f[2] / 2, cy = s.f[1] + s.f[3] / 2;
            int32_t cell = static_cast<int32_t>(s.f[5] / s.f[6]) * 16 + static_cast<int32_t>(s.f[4] / s.f[6]);
            if (s.sprite == 1 && std::fabs(cx - 1000) < 0.01f && std::fabs(cy - 196) < 0.01f) b.disc_cell = cell;
            if (s.sprite == 2 && s.f[0] == 968 && s.f[1] == 164 && s.f[2] == 64) b.icon_cell = cell;
        }
        return b;
    }
    // Left edges of the figure blocks: each is a pill 260 x 80 whose outer
    // rounded rectangle is drawn as two bands 174 wide, 43 in from its ends.
    static std::vector<float> block_lefts() {
        std::vector<float> lefts;
        for (const EmittedRect &r : rects()) {
            bool seen = std::find(lefts.begin(), lefts.end(), r.x - 43) != lefts.end();
            if (r.w == 174 && !seen) lefts.push_back(r.x - 43);
        }
        return lefts;
    }
    // The icon cell of the top bar's pill: the 38-unit icon in the title slot.
    static int32_t pill_icon() {
        int32_t cell = -1;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite == 2 && s.f[3] == 38 && s.f[1] == 37) {
                cell = static_cast<int32_t>(s.f[5] / s.f[6]) * 16 + static_cast<int32_t>(s.f[4] / s.f[6]);
            }
        }
        return cell;
    }
    static bool backdrop_drawn() {
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite == 9) return true;
        }
        return false;
    }
};

// Everything the overlay draws over the dim stays on its card: the badge's
// discs sit inside the card's top, clear of the top bar above it and of a
// dialog's card drawn over it.
TEST_F(Overlay, TheBadgeStaysOnTheCard) {
    results(1, 1, 1, 1);
    shell::game_shell_draw_results();
    int32_t discs = 0;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite != 1 || std::fabs(s.f[0] + s.f[2] / 2 - 1000) > 0.01f) continue;  // the badge's discs
        discs += 1;
        EXPECT_GE(s.f[1], 130) << "a disc from y " << s.f[1];
        EXPECT_LE(s.f[1] + s.f[3], 280) << "a disc down to y " << s.f[1] + s.f[3];  // above the title
    }
    EXPECT_EQ(discs, 3);
}

TEST_F(Overlay, TheHostsBoardWin) {
    results(1, 1, 1, 1);
    shell::game_shell_draw_results();
    EXPECT_TRUE(dimmed());  // the settled board stays visible under the dim
    EXPECT_FALSE(backdrop_drawn());
    Badge b = badge();
    EXPECT_EQ(b.disc_cell, kit_disc_cell(5));
    EXPECT_EQ(b.icon_cell, 13);
    std::vector<std::string> expected = {"Host wins", "Play again, or head back to the lobby.", "Play again", "Lobby"};
    EXPECT_EQ(text_strings(), expected);  // no figures, one wide button and the lobby
    EXPECT_TRUE(block_lefts().empty());
    // "Host" and "wins", the font's space apart, centred as one line.
    float host_w = ui_measure_text(kit::fonts::title, guest::text_key("Host"));
    float space = ui_measure_text(kit::fonts::title, guest::text_key(" "));
    ASSERT_GT(space, 0);
    float line_w = host_w + space + ui_measure_text(kit::fonts::title, guest::text_key("wins"));
    EXPECT_FLOAT_EQ(text_x("Host"), 496 + (1008 - line_w) / 2);
    EXPECT_FLOAT_EQ(text_x("wins"), text_x("Host") + host_w + space);
    // "Play again" is centred with its icon on the wide button.
    float label_w = ui_measure_text(kit::fonts::label, guest::text_key("Play again"));
    EXPECT_FLOAT_EQ(text_x("Play again"), 488 + (672 - (60 + 16 + label_w)) / 2 + 76);
    EXPECT_GT(text_x("Lobby"), 1192);
    EXPECT_LT(text_x("Lobby"), 1512);
}

struct RoomResultCase {
    const char *name;
    int32_t game, kind, winners, participants, practice;
    const char *title;
    int32_t disc_tone, icon;  // the host's own badge; the pill shows the same icon
};

// Through the host's view of a real flow: the title names who won as the
// room names the seats, a win some participants share as shared and a win
// every participant shares as a draw, as the phones' pages say them (the
// page's table in tests/phone/phone_session.test.mjs has the same cases);
// the card's badge and the top bar's "Game over" pill follow the host's own
// outcome.
TEST_F(Overlay, TheCardTellsTheRoomWhoWonAndTheBadgesFollowTheHost) {
    const RoomResultCase cases[] = {
        {"tic-tac-toe, the host won", 1, 1, 0b01, 0b11, 0, "Host wins", 5, 13},
        {"tic-tac-toe, Red won", 1, 1, 0b10, 0b11, 0, "Red wins", 2, 4},
        {"tic-tac-toe, a draw", 1, 3, 0, 0b11, 0, "It's a draw", 6, 3},
        {"practice, the bot won", 1, 1, 0b10, 0b11, 1, "Bot wins", 2, 4},
        {"practice, the host won", 4, 1, 0b01, 0b11, 1, "You win", 5, 13},  // the players list names it "You"
        {"practice go fish, the host won", 2, 4, 0b01, 0b11, 1, "You win", 5, 13},
        {"maze bombers, Gold last standing", 3, 1, 0b100, 0b111, 0, "Gold wins", 2, 4},
        {"maze bombers, nobody left", 3, 3, 0, 0b111, 0, "It's a draw", 6, 3},
        {"word match, Red on top", 6, 6, 0b010, 0b111, 0, "Red wins", 2, 4},
        {"caption party, the host and Red share", 8, 6, 0b011, 0b111, 0, "Host and Red share the win", 6, 3},
        {"sketch guess, Red and Gold share", 7, 6, 0b110, 0b111, 0, "Red and Gold share the win", 2, 4},
        {"word match, three share", 6, 6, 0b1011, 0b1111, 0, "Host, Red and Mint share the win", 6, 3},
        {"go fish, a tie the host shares", 2, 4, 0b011, 0b111, 0, "Host and Red share the win", 5, 13},
        {"go fish, a tie of every player", 2, 4, 0b111, 0b111, 0, "It's a draw", 6, 3},
        {"rally, Red first", 10, 5, 0b10, 0b11, 0, "Red wins", 2, 4},
        {"rally, a dead heat", 10, 5, 0b11, 0b11, 0, "It's a draw", 6, 3},
        {"word match, everyone shares", 6, 6, 0b111, 0b111, 0, "It's a draw", 6, 3},
        {"sketch guess, nobody scored", 7, 6, 0, 0b11, 0, "It's a draw", 6, 3},
    };
    set_connected_seats(4);
    app::game_started = 1;
    app::lobby = 3;
    app::network_status = 1;
    for (const RoomResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        new_frame();
        shell::terminal_flow_reset();
        shell::game_shell_reset();
        selected_game = c.game;
        ui_practice_mode = c.practice;
        ASSERT_EQ(shell::terminal_flow_open(c.game, 1, c.kind, c.winners, c.participants, c.participants), 1);
        shell::game_shell_sync_host_view();
        pass_results_hold();
        shell::game_shell_draw_results();
        std::vector<std::string> t = text_strings();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0], c.title);
        EXPECT_EQ(badge().disc_cell, kit_disc_cell(c.disc_tone));
        EXPECT_EQ(badge().icon_cell, c.icon);
        for (const EmittedText &text : texts()) {  // the title stays inside the card's text column
            if (text.y != texts().front().y) break;
            EXPECT_GE(text.x, 496) << text.text;
            EXPECT_LE(text.x + ui_measure_text(text.font, talvex::fnv1a(text.text)), 1504) << text.text;
        }

        new_frame();
        shell::game_shell_draw_hud();
        EXPECT_EQ(pill_icon(), c.icon);
    }
    ui_practice_mode = 0;
}

struct FinalScoreCase {
    int32_t winners, disc_tone, icon;
    const char *title;
};

// Go fish's final score, the host's 5 books against Red's 8 and Gold's 3:
// the title says who won, the trophy is the winners' alone, and every
// seat's score is shown.
TEST_F(Overlay, GoFishFinalScoreNamesTheWinnerAndEverySeatsScore) {
    const FinalScoreCase cases[] = {
        {2, 2, 4, "Red wins"}, {1, 5, 13, "Host wins"}, {3, 5, 13, "Host and Red share the win"},
        {6, 2, 4, "Red and Gold share the win"}};
    for (const FinalScoreCase &c : cases) {
        SCOPED_TRACE(c.title);
        new_frame();
        shell::terminal_flow_reset();
        ASSERT_EQ(shell::terminal_flow_open(2, 16, 4, c.winners, 7, 7), 1);
        const int32_t books[] = {5, 8, 3};
        for (int32_t seat = 0; seat < 3; ++seat) ASSERT_EQ(shell::terminal_flow_set_seat_result(seat, books[seat], 1), 1);
        shell::game_shell_open(2, 2, 0, -1, 1, 1, 3, 2, 1);
        shell::game_shell_set_terminal(1, 1, 4, 0, c.winners, 7, 7, 7, 0, 0, 0, 0, 1, 1, 5, 2, 0);
        pass_results_hold();
        shell::game_shell_draw_results();
        EXPECT_TRUE(dimmed());  // the final position stays visible under the dim
        EXPECT_FALSE(backdrop_drawn());
        EXPECT_EQ(badge().disc_cell, kit_disc_cell(c.disc_tone));
        EXPECT_EQ(badge().icon_cell, c.icon);
        std::vector<std::string> t = text_strings();
        ASSERT_GE(t.size(), 8u);
        EXPECT_EQ(t[0], c.title);
        EXPECT_EQ(t[1], "Final score");
        EXPECT_EQ(std::vector<std::string>(t.begin() + 2, t.begin() + 8),
                  (std::vector<std::string>{"Host", "5", "Red", "8", "Gold", "3"}));
        // Three blocks, 828 wide in all, from x 586.
        EXPECT_EQ(block_lefts(), (std::vector<float>{586, 870, 1154}));
        EXPECT_FALSE(drew("Rank"));
    }
}

TEST_F(Overlay, RallyFinalRankingGivesTheTrophyToTheWinnersOnly) {
    results(1, 1, 5, 0);
    game_shell_state::terminal_winner_mask = 2;
    shell::game_shell_draw_results();
    EXPECT_EQ(text_strings()[0], "Red wins");
    EXPECT_EQ(badge().disc_cell, kit_disc_cell(2));
    EXPECT_EQ(badge().icon_cell, 4);
    EXPECT_EQ(block_lefts(), (std::vector<float>{728, 1012}));  // score and rank
    EXPECT_FLOAT_EQ(text_x("Score"), 728 + 32);
    EXPECT_FLOAT_EQ(text_x("Rank"), 1012 + 32);

    new_frame();
    game_shell_state::terminal_winner_mask = 1;
    shell::game_shell_draw_results();
    EXPECT_EQ(badge().disc_cell, kit_disc_cell(5));
    EXPECT_EQ(badge().icon_cell, 13);
}

TEST_F(Overlay, WordMatchOverFiveRounds) {
    results(2, 1, 6, 1);
    game_shell_state::terminal_round_index = 5;
    game_shell_state::terminal_round_total = 5;
    shell::game_shell_draw_results();
    EXPECT_EQ(text_strings()[1], "Final round complete. Scores and rank are authoritative.");
    // Three blocks, 828 wide in all, from x 586: round, score, rank.
    EXPECT_EQ(block_lefts(), (std::vector<float>{586, 870, 1154}));
    EXPECT_FLOAT_EQ(text_x("Round"), 586 + 32);
    EXPECT_FLOAT_EQ(text_x("Score"), 870 + 32);
    EXPECT_FLOAT_EQ(text_x("Rank"), 1154 + 32);

    // Rounds alone, for a game of several rounds that keeps no score.
    new_frame();
    game_shell_state::terminal_result_kind = 1;
    shell::game_shell_draw_results();
    EXPECT_EQ(block_lefts(), std::vector<float>{496 + (1008 - 260) / 2});
}

struct MessageCase {
    int32_t role, phase, reason, accepted;
    const char *message;
    std::vector<std::string> below;  // the seats' readiness, then the buttons
};

TEST_F(Overlay, MessagesAndButtonsFollowTheHandshake) {
    const MessageCase cases[] = {
        {1, 2, 0, 1, "Rematch requested. Waiting for your friend.", {"You", "Ready", "Red", "Waiting", "Waiting", "Lobby"}},
        {2, 2, 0, 0, "Your friend requested a rematch. Choose below.",
         {"You", "Waiting", "Red", "Waiting", "Accept", "Decline", "Lobby"}},
        {2, 3, 0, 3, "You're ready. Waiting for the other players.", {"You", "Ready", "Red", "Ready", "Ready", "Lobby"}},
        {1, 4, 0, 3, "Both players are ready. Starting the rematch.",
         {"You", "Ready", "Red", "Ready", "Waiting", "Lobby"}},
        {1, 5, 3, 0, "Rematch declined. Head back to the lobby.", {"Lobby"}},
        {1, 6, 1, 0, "The host left. Rematch is unavailable.", {"Waiting", "Lobby"}},
        {1, 6, 2, 0, "A player disconnected. Rematch is paused safely.", {"Waiting", "Lobby"}},
        {1, 8, 0, 0, "Return to the game catalog? The settled board will close.", {"Waiting", "Lobby"}},
        {2, 1, 0, 0, "Play again, or head back to the lobby.", {"Waiting", "Lobby"}},
        {2, 1, 5, 2, "The rematch couldn't start. Play again, or head back to the lobby.",
         {"You", "Waiting", "Red", "Ready", "Waiting", "Lobby"}},
    };
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.message);
        new_frame();
        results(1, c.phase, 1, 1);
        game_shell_state::role = c.role;
        game_shell_state::terminal_interruption_reason = c.reason;
        game_shell_state::terminal_accepted_mask = c.accepted;
        shell::game_shell_draw_results();
        std::vector<std::string> t = text_strings();
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t[1], c.message);
        EXPECT_EQ(std::vector<std::string>(t.begin() + 2, t.end()), c.below);
    }
}

// With two phones in the round the host's request waits for both, and the
// card says so; the page of a phone that accepted names the ones it waits
// for (tests/phone/rematch_page.test.mjs).
TEST_F(Overlay, ARematchOfSeveralPhonesWaitsForTheOtherPlayers) {
    struct ThreeSeatCase {
        int32_t phase, accepted;
        const char *message;
    };
    const ThreeSeatCase cases[] = {
        {2, 1, "Rematch requested. Waiting for the other players."},
        {3, 3, "Rematch requested. Waiting for the other players."},  // Red in, Gold still to answer
        {4, 7, "Everyone is ready. Starting the rematch."},
    };
    for (const ThreeSeatCase &c : cases) {
        SCOPED_TRACE(c.message);
        new_frame();
        shell::game_shell_open(1, 1, 0, -1, 1, 1, 3, 2, 0);
        shell::game_shell_set_terminal(1, c.phase, 1, 1, 1, 7, 7, 7, c.accepted, c.accepted, 0, 0, 1, 1, 0, 0, 0);
        pass_results_hold();
        game_shell_state::role = 1;
        shell::game_shell_draw_results();
        std::vector<std::string> t = text_strings();
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t[1], c.message);
    }
}

struct ReadyCase {
    const char *name;
    int32_t phase, accepted;
    std::vector<std::string> row;  // the texts between the message and the buttons
};

// A board game of two seats: the row of seats shows who is in from the
// host's request on, and before it once the phone said it is ready; the
// host is ready only by its own request.
TEST_F(Overlay, TheCardShowsWhichSeatsAreReady) {
    const ReadyCase cases[] = {
        {"settled, nobody ready", 1, 0, {}},
        {"settled, the phone ready", 1, 2, {"You", "Waiting", "Red", "Ready"}},
        {"settled after a withdrawn request", 1, 3, {"You", "Waiting", "Red", "Ready"}},
        {"settled, only the host's old request", 1, 1, {}},
        {"asked", 2, 1, {"You", "Ready", "Red", "Waiting"}},
        {"declined", 5, 1, {}},
        {"return asked", 8, 3, {}},
    };
    for (const ReadyCase &c : cases) {
        SCOPED_TRACE(c.name);
        new_frame();
        results(1, c.phase, 1, 1);
        game_shell_state::terminal_accepted_mask = c.accepted;
        shell::game_shell_draw_results();
        std::vector<std::string> t = text_strings();
        size_t buttons = c.phase == 5 ? 1 : 2;  // after a decline only "Lobby"
        ASSERT_GE(t.size(), 2 + buttons);
        EXPECT_EQ(std::vector<std::string>(t.begin() + 2, t.end() - static_cast<std::ptrdiff_t>(buttons)), c.row);
    }
    // The row lies in the figures band, clear of the buttons.
    new_frame();
    results(1, 1, 1, 1);
    game_shell_state::terminal_accepted_mask = 2;
    shell::game_shell_draw_results();
    for (const EmittedText &text : texts()) {
        if (text.text != "Ready" && text.text != "Waiting") continue;
        EXPECT_GE(text.y, 468) << text.text;
        EXPECT_LE(text.y, 564) << text.text;
    }
}

// Go fish's seat blocks: a ready seat's block is ringed and checked, the
// scores unchanged.
TEST_F(Overlay, GoFishMarksTheReadySeatsBlocks) {
    ASSERT_EQ(shell::terminal_flow_open(2, 16, 4, 2, 7, 7), 1);
    const int32_t books[] = {5, 8, 3};
    for (int32_t seat = 0; seat < 3; ++seat) ASSERT_EQ(shell::terminal_flow_set_seat_result(seat, books[seat], 1), 1);
    shell::game_shell_open(2, 2, 0, -1, 1, 1, 3, 2, 1);
    shell::game_shell_set_terminal(1, 2, 4, 0, 2, 7, 7, 7, 5, 5, 0, 0, 1, 1, 5, 2, 0);
    pass_results_hold();
    shell::game_shell_draw_results();
    std::vector<std::string> t = text_strings();
    ASSERT_GE(t.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(t.begin() + 2, t.begin() + 8),
              (std::vector<std::string>{"Host", "5", "Red", "8", "Gold", "3"}));
    EXPECT_FALSE(drew("Ready"));  // no row besides the blocks
    // The check icons sit on the top right corners of blocks 586 and 1154.
    std::vector<float> checks;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite == 2 && s.f[2] == 26) checks.push_back(s.f[0] + 13 + 10 - 260);
    }
    EXPECT_EQ(checks, (std::vector<float>{586, 1154}));
}

TEST_F(Overlay, HitRectanglesAreHalfOpen) {
    struct Hit {
        int32_t (*test)(float, float);
        float x, y;
        int32_t hit;
    };
    const Hit hits[] = {
        {shell::game_shell_hit_play_again, 488, 610, 1},   {shell::game_shell_hit_play_again, 1160, 650, 0},
        {shell::game_shell_hit_play_again, 1159.5f, 729.5f, 1}, {shell::game_shell_hit_play_again, 600, 730, 0},
        {shell::game_shell_hit_accept, 807.5f, 650, 1},    {shell::game_shell_hit_accept, 808, 650, 0},
        {shell::game_shell_hit_decline, 840, 650, 1},      {shell::game_shell_hit_decline, 839.5f, 650, 0},
        {shell::game_shell_hit_lobby, 1192, 609.5f, 0},    {shell::game_shell_hit_lobby, 1511.5f, 700, 1},
        {shell::game_shell_hit_lobby, 1512, 700, 0},
    };
    for (const Hit &h : hits) EXPECT_EQ(h.test(h.x, h.y), h.hit) << h.x << ", " << h.y;
}

// Through the host-view sync: drawn while the return is confirmed (phase 9),
// gone once the flow closed (phase 10) even on the results screen.
TEST_F(Overlay, GoneOnceTheFlowClosed) {
    set_connected_seats(2);
    selected_game = 1;
    app::game_started = 1;
    app::lobby = 3;
    app::network_status = 1;
    tic_tac_toe::phase = 1;
    ASSERT_EQ(shell::terminal_flow_open(1, 5, 1, 1, 3, 3), 1);
    ASSERT_EQ(shell::terminal_flow_request_return(), 1);
    ASSERT_EQ(shell::terminal_flow_confirm_return(), 1);
    shell::game_shell_sync_host_view();
    pass_results_hold();
    shell::game_shell_draw_results();
    EXPECT_TRUE(drew("Host wins"));
    EXPECT_EQ(shell::game_shell_results_showing(), 0);  // no rematch from here

    new_frame();
    ASSERT_EQ(shell::terminal_flow_close(), 1);
    shell::game_shell_sync_host_view();
    EXPECT_EQ(game_shell_state::status, 2);
    EXPECT_EQ(game_shell_state::terminal_active, 0);
    shell::game_shell_draw_results();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(sprites().empty());

    // Nor is anything drawn while the game is still in play.
    results(1, 1, 1, 1);
    game_shell_state::status = 1;
    shell::game_shell_draw_results();
    EXPECT_TRUE(rects().empty());
}

}  // namespace
}  // namespace guest_test
