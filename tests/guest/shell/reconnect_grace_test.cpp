// A phone that drops mid-game (a page reload, a moment out of the Wi-Fi) is
// waited for: through the guest's tick and a fake room, its game goes on as
// if it were there until its reconnect grace runs out, and a phone back in
// time finds its game, its turn, its caption and its player as they were.
// One that stays away past the grace is gone, and its game goes on without
// it or ends, as it did before the grace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "hosted_room.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "hosted_room.h"

namespace guest_test {
namespace {

constexpr int32_t kFirstPhone = 2;  // connection ids 2, 3, ... take seats 1, 2, ...
constexpr int32_t kGoFish = 2, kMaze = 3, kWordMatch = 6, kSketchGuess = 7, kCaptionParty = 8, kRally = 10;

struct Case {
    const char *name;
    int32_t game;
    int32_t phones;
    // Readies the game once started (a round played up to a point).
    std::function<void()> ready;
    // True while the game plays on with the dropped phones counted in.
    std::function<bool()> plays_on;
};

int32_t entry_of(int32_t author) {
    for (int32_t e = 0; e < caption_party_entry_count; ++e) {
        if (caption_party_entry_author[e] == author) return e;
    }
    return -1;
}

// Every player's caption in: the vote is open.
void every_caption_in(void) {
    for (int32_t seat = 0; seat < 3; ++seat) ASSERT_EQ(party_games::caption_party_submit(seat, 0), 0) << seat;
    ASSERT_EQ(caption_party_phase, 2);
}

std::vector<Case> cases(void) {
    using namespace party_games;
    return {
        {"caption party, the last phone", kCaptionParty, 1, [] {},
         [] { return caption_party_phase == 1 && caption_party_active[1] != 0; }},
        {"caption party at the vote: the dropped phones' captions stay in it", kCaptionParty, 2, every_caption_in,
         [] {
             return caption_party_phase == 2 && entry_of(1) >= 0 && caption_party_entry_card[entry_of(1)] >= 0 &&
                    entry_of(2) >= 0 && caption_party_entry_card[entry_of(2)] >= 0;
         }},
        {"word match, the last phone", kWordMatch, 1, [] {},
         [] { return word_match_phase == 1 && word_match_round_index == 0; }},
        {"sketch guess, the artist and the guesser", kSketchGuess, 2, [] {},
         [] { return sketch_guess_phase == 1 && sketch_guess_round_index == 0; }},
        {"go fish, every phone", kGoFish, 2, [] {}, [] { return go_fish_phase == 1; }},
        {"maze bombers, every phone standing with the host out", kMaze, 2,
         [] { maze_player_alive[0] = 0; }, [] { return maze_phase == 1; }},
    };
}

class ReconnectGrace : public HostedRoom {
protected:
    void start(const Case &c) {
        std::vector<int32_t> phones;
        for (int32_t p = 0; p < c.phones; ++p) phones.push_back(kFirstPhone + p);
        ASSERT_NO_FATAL_FAILURE(open_room(phones));
        app_start_game(c.game);
        app_tick();
        ASSERT_EQ(app::game_started, 1);
        ASSERT_EQ(selected_game, c.game);
        ASSERT_NO_FATAL_FAILURE(c.ready());
        ASSERT_TRUE(c.plays_on());
        for (int32_t p = 0; p < c.phones; ++p) room.disconnect(kFirstPhone + p);
        app_tick();
        for (int32_t p = 0; p < c.phones; ++p) ASSERT_EQ(session::seats::connected[1 + p], 0) << p;
    }
    static void ticks(int32_t n) {
        for (int32_t t = 0; t < n; ++t) app_tick();
    }
    // The page reloads: the new page joins naming its seat with the same
    // resume credential, so the same connection.
    void phones_come_back(const Case &c) {
        for (int32_t p = 0; p < c.phones; ++p) {
            room.message(kFirstPhone + p, phone_envelope(kJoinKind, 0, 0, 1 + p, 1, {}, c.game));
        }
        app_tick();
        for (int32_t p = 0; p < c.phones; ++p) ASSERT_EQ(session::seats::connected[1 + p], 1) << p;
    }
};

// Back within the grace, every game plays on as if nobody had dropped, also
// once the grace would have run out.
TEST_F(ReconnectGrace, APhoneBackWithinTheGraceFindsItsGameGoingOn) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(start(c));
        ticks(shell::kReconnectGraceTicks - 60);
        EXPECT_TRUE(c.plays_on()) << "waiting for the dropped phones";
        EXPECT_EQ(shell::terminal_flow_is_open(), 0);
        ASSERT_NO_FATAL_FAILURE(phones_come_back(c));
        ticks(120);
        EXPECT_TRUE(c.plays_on()) << "back in time";
        EXPECT_EQ(shell::terminal_flow_is_open(), 0);
    }
}

// Away past the grace, the phones are gone: each game goes on without them
// or ends, and a paused game waits with its grace.
TEST_F(ReconnectGrace, APhoneAwayPastTheGraceIsGone) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(start(c));
        ticks(shell::kReconnectGraceTicks - 2);  // start's tick took the closed connections
        ASSERT_TRUE(c.plays_on());
        game_shell_state::modal = shell::kShellHelpModal;  // the host opens "How to play"
        ticks(120);
        ASSERT_EQ(session::paused, 1);
        EXPECT_TRUE(c.plays_on()) << "the grace waits while the game is paused";
        game_shell_state::modal = 0;
        ticks(party_games::kMazeStepTicks + 2);  // the maze looks for a winner once a step
        EXPECT_FALSE(c.plays_on()) << "gone past the grace";
    }
}

// A game's page's away word, as the host's own seat (0, always playing) is
// sent it: bits 0..7 the seats (or players) the page marks "Offline", bits
// 8..15 those it marks "Reconnecting". Every game here seats the host and
// the phones in seats 0, 1, 2, ..., so its players are its seats.
int32_t page_away_word(int32_t game) {
    using namespace party_games;
    switch (game) {
    case kGoFish:
        board_games::go_fish_build_snapshot(0);
        return go_fish_snapshot_words[48];
    case kMaze:
        EXPECT_EQ(maze_build_snapshot(0), kMazeViewWords);
        return maze_snapshot_words[kMazeViewAway];
    case kWordMatch:
        word_match_view_for_seat(0);
        return word_match_snapshot_words[48];
    case kSketchGuess:
        sketch_guess_build_snapshot(0);
        return sketch_guess_snapshot_words[4];
    case kCaptionParty:
        caption_build_snapshot(0);
        return caption_party_snapshot_words[54];
    case kRally:
        EXPECT_EQ(rally_build_snapshot(0), kRallyViewWords);
        return rally_snapshot_words[kRallyViewWords - 1];
    default:
        return -1;
    }
}

// Every game that waits out a grace, and the maze and the rally that hear
// of a drop at once; the rally plays on whatever happens to its cars.
std::vector<Case> marked_cases(void) {
    std::vector<Case> all = cases();
    all.push_back({"the rally, every car", kRally, 2, [] {}, [] { return rally_phase == 1; }});
    return all;
}

// The host's screen and every page say the same of a dropped phone at
// every moment: "Reconnecting" from the drop while the room holds the seat
// for it, whether its game waits for it or not, and "Offline" on both once
// the grace has run out; nothing once it is back.
TEST_F(ReconnectGrace, TheHostAndThePagesMarkADroppedPhoneAlike) {
    const uint32_t reconnecting = guest::text_key("Reconnecting"), offline = guest::text_key("Offline");
    for (const Case &c : marked_cases()) {
        for (bool back : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (back ? ", back within the grace" : ""));
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(start(c));
            struct Moment {
                const char *when;
                int32_t ticks;
                bool gone;
            };
            const std::vector<Moment> moments =
                back ? std::vector<Moment>{{"just dropped", 0, false}}
                     : std::vector<Moment>{{"just dropped", 0, false},
                                           {"within the grace", shell::kReconnectGraceTicks / 2, false},
                                           {"past the grace", shell::kReconnectGraceTicks / 2, true}};
            for (const Moment &m : moments) {
                SCOPED_TRACE(m.when);
                ticks(m.ticks);
                int32_t away = page_away_word(c.game);
                for (int32_t p = 0; p < c.phones; ++p) {
                    int32_t seat = 1 + p;
                    EXPECT_EQ(ui_seat_away_key(seat), m.gone ? offline : reconnecting) << "host, seat " << seat;
                    EXPECT_EQ(shell::seat_mask_has(away, seat), m.gone ? 1 : 0) << "page offline, seat " << seat;
                    EXPECT_EQ(shell::seat_mask_has(away >> 8, seat), m.gone ? 0 : 1)
                        << "page reconnecting, seat " << seat;
                }
                EXPECT_EQ(ui_seat_away_key(0), 0u) << "the host's own seat";
                EXPECT_EQ(away & (1 | 1 << 8), 0) << "the host's own seat";
            }
            if (!back) continue;
            ASSERT_NO_FATAL_FAILURE(phones_come_back(c));
            int32_t away = page_away_word(c.game);
            EXPECT_EQ(away, 0);
            for (int32_t p = 0; p < c.phones; ++p) EXPECT_EQ(ui_seat_away_key(1 + p), 0u) << "host, seat " << 1 + p;
        }
    }
}

}  // namespace
}  // namespace guest_test
