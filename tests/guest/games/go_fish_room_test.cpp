// Go fish in a hosted room with three phones, through the guest's tick and
// render and a fake room: a seat whose phone is gone is passed over in the
// turn order, keeps its cards and plays again once its phone is back; with
// no other phone left the game ends on the books. And at the end of a game
// the host's screen shows one state: once the top bar says "Game over" no
// stage of a move plays and the view the panel draws from is the finished
// one; a phone back at the results follows the room while the host's dialog
// is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "shell/hosted_room.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kGoFish = 2;
constexpr int32_t kHost = 0;
// The phones' connection ids; they take seats 1, 2 and 3 in this order.
constexpr int32_t kPhones[] = {2, 3, 4};

class GoFishRoom : public HostedRoom {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_room({kPhones[0], kPhones[1], kPhones[2]}));
        app_start_game(kGoFish);
        frame();
        ASSERT_EQ(app::lobby, 2);
        ASSERT_EQ(go_fish_phase, 1);
        ASSERT_EQ(go_fish_active_mask, 0b1111);
    }

    // One tick and the frame drawn after it, as the program runs them.
    static void frame() {
        app_tick();
        ASSERT_EQ(guest_entry_render(), 0);
    }
    static int32_t seat_of(int32_t phone) { return phone - 1; }
    // The phone leaves for good: it stays away past its reconnect grace.
    void leaves(int32_t phone) {
        room.disconnect(phone);
        for (int32_t tick = 1; tick < shell::kReconnectGraceTicks; ++tick) app_tick();
        frame();
        ASSERT_EQ(shell::session_seat_connected(seat_of(phone)), 0);
    }
    // Back with the same connection id, naming its seat, as a page that
    // kept its seat does.
    void comes_back(int32_t phone) {
        EnvelopeWords words = phone_envelope(kJoinKind, session::session_epoch, 0, seat_of(phone), 0, {}, kGoFish);
        words[4] = game_registry_pack_id(kGoFish);
        reseal(words);
        room.message(phone, words);
        frame();
        ASSERT_EQ(shell::session_seat_connected(seat_of(phone)), 1);
    }
    // The seat to move asks the next playing seat for the first rank it
    // holds (or, `to_holder`, a seat that holds some, so the game heads for
    // its end), through its seat's submitter, and a frame follows.
    static void ask(bool to_holder = false) {
        const int32_t seat = go_fish_current_seat;
        ASSERT_GE(seat, 0);
        int32_t rank = 0;
        while (rank < kGoFishRanks && go_fish_rank_count(seat, rank) == 0) ++rank;
        int32_t target = (seat + 1) % 4;
        for (int32_t other = 0; other < 4 && to_holder; ++other) {
            if (other != seat && go_fish_rank_count(other, rank) > 0) target = other;
        }
        ASSERT_EQ(shell::session_seat_ask_go_fish(seat, target, rank), 0) << "seat " << seat;
        frame();
    }
    // The seats' hands, rank by rank.
    static std::vector<int32_t> hand_of(int32_t seat) {
        return std::vector<int32_t>(go_fish_rank_counts + 13 * seat, go_fish_rank_counts + 13 * seat + 13);
    }

    // Phones `first` and `second` go after a few asks, then `last` on seat
    // `last_turn`'s turn (any seat's when -1): the game ends at once on the
    // books, every hand as it was.
    void last_phones_go(int32_t first, int32_t second, int32_t last, int32_t last_turn) {
        for (int n = 0; n < 6; ++n) ASSERT_NO_FATAL_FAILURE(ask());
        ASSERT_NO_FATAL_FAILURE(leaves(first));
        ASSERT_NO_FATAL_FAILURE(leaves(second));
        ASSERT_EQ(go_fish_phase, 1) << "two phones and the host still play";
        for (int n = 0; n < 40 && last_turn >= 0 && go_fish_current_seat != last_turn; ++n) {
            ASSERT_NO_FATAL_FAILURE(ask());
        }
        if (last_turn >= 0) {
            ASSERT_EQ(go_fish_current_seat, last_turn);
        }
        std::vector<int32_t> hands(go_fish_hand_sizes, go_fish_hand_sizes + 4);
        ASSERT_NO_FATAL_FAILURE(leaves(last));
        EXPECT_EQ(go_fish_phase, 2);
        EXPECT_EQ(go_fish_current_seat, -1);
        int32_t most = 0, winners = 0;
        for (int32_t seat = 0; seat < 4; ++seat) most = std::max(most, go_fish_books[seat]);
        for (int32_t seat = 0; seat < 4; ++seat) winners |= go_fish_books[seat] == most ? 1 << seat : 0;
        EXPECT_EQ(go_fish_winners_mask, winners);
        EXPECT_EQ(std::vector<int32_t>(go_fish_hand_sizes, go_fish_hand_sizes + 4), hands);
        for (int n = 0; n < 10; ++n) ASSERT_NO_FATAL_FAILURE(frame());
        EXPECT_EQ(app::lobby, 3);  // the results
        EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("Game over"));
    }
};

// Seat 2's phone goes while the host is to move: the asks go round seats 0,
// 1 and 3 only, seat 2 draws nothing and loses no book, and every seat's
// view says its phone is gone. Back, it is asked to move when its turn
// comes round and its ask counts.
TEST_F(GoFishRoom, TheTurnPassesOverASeatWhosePhoneIsGoneUntilItIsBack) {
    ASSERT_EQ(go_fish_current_seat, kHost);
    ASSERT_NO_FATAL_FAILURE(leaves(3));
    ASSERT_EQ(go_fish_phase, 1);
    for (int32_t seat : {0, 1, 3}) {
        ASSERT_EQ(go_fish_build_snapshot(seat), kGoFishSnapshotWords);
        EXPECT_EQ(go_fish_snapshot_words[48], 1 << 2) << seat;
    }
    EXPECT_EQ(ui_seat_departed(2), 1);  // the host's seat list dims its row and says "Offline"
    const int32_t books = go_fish_books[2];
    std::vector<int32_t> turns;
    for (int n = 0; n < 40 && go_fish_phase == 1; ++n) {
        const int32_t hand = go_fish_hand_sizes[2];
        ASSERT_NO_FATAL_FAILURE(ask());
        turns.push_back(go_fish_current_seat);
        EXPECT_NE(go_fish_current_seat, 2) << "ask " << n;
        EXPECT_LE(go_fish_hand_sizes[2], hand) << "ask " << n;  // asked of, never drawing
    }
    EXPECT_EQ(go_fish_books[2], books);
    ASSERT_EQ(go_fish_phase, 1) << "the game should still be on";
    // The turn went round the three seats there.
    for (int32_t seat : {0, 1, 3}) EXPECT_NE(std::count(turns.begin(), turns.end(), seat), 0) << seat;

    ASSERT_NO_FATAL_FAILURE(comes_back(3));
    ASSERT_EQ(go_fish_build_snapshot(2), kGoFishSnapshotWords);
    EXPECT_EQ(go_fish_snapshot_words[48], 0);
    int n = 0;
    for (; n < 40 && go_fish_phase == 1 && go_fish_current_seat != 2; ++n) ASSERT_NO_FATAL_FAILURE(ask());
    ASSERT_EQ(go_fish_current_seat, 2) << "seat 2 never had its turn again";
    ASSERT_NO_FATAL_FAILURE(ask());
    EXPECT_EQ(go_fish_action_asker(go_fish_last_public_action), 2);
}

// A phone that goes on its own turn hands it on at once to the next seat
// still there, its hand as it was; the host's screen shows the turn passing
// on.
TEST_F(GoFishRoom, ASeatWhosePhoneGoesOnItsTurnHandsItOnAtOnce) {
    for (int n = 0; n < 40 && go_fish_current_seat != 1; ++n) ASSERT_NO_FATAL_FAILURE(ask());
    ASSERT_EQ(go_fish_current_seat, 1);
    const std::vector<int32_t> hand = hand_of(1);
    ASSERT_NO_FATAL_FAILURE(leaves(2));
    EXPECT_EQ(go_fish_phase, 1);
    EXPECT_EQ(go_fish_current_seat, 2);
    EXPECT_EQ(hand_of(1), hand);
    EXPECT_EQ(go_fish_present_stage, kGoFishStageHandOff);
    EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("Friend's turn"));
}

// Once no phone is left with the host, the game ends at once on the books,
// as it does when the cards run out: every playing seat with the most books
// wins, a gone one too. Two phones gone still leave a game to play.
TEST_F(GoFishRoom, WithNoOtherPhoneLeftTheGameEndsOnTheBooks) {
    last_phones_go(3, 2, 4, -1);
}

TEST_F(GoFishRoom, TheLastPhoneGoingOnItsOwnTurnEndsTheGame) {
    last_phones_go(3, 4, 2, 1);
}

// The game played out by its seats' submitters, a frame after each ask and
// then until the results card: from the frame whose top bar first says
// "Game over", the host's panel draws from the finished view and no stage
// of a move (an ask, cards passed, a fish, a book, the turn passing on)
// plays.
TEST_F(GoFishRoom, OnceTheTopBarSaysGameOverNoMovePlaysOnTheHostsScreen) {
    for (int n = 0; n < 1000 && go_fish_phase == 1; ++n) ASSERT_NO_FATAL_FAILURE(ask(true));
    ASSERT_EQ(go_fish_phase, 2);
    const uint32_t over = guest::text_key("Game over");
    int frames_over = 0;
    for (int n = 0; n < 600 && shell::game_shell_results_card_shown() == 0; ++n) {
        ASSERT_NO_FATAL_FAILURE(frame());
        if (shell::game_shell_turn_banner() != over) continue;
        ++frames_over;
        EXPECT_EQ(go_fish_view_phase(), 2) << "frame " << n;
        EXPECT_EQ(go_fish_scene_can_act, 0) << "frame " << n;
        const int32_t stage = go_fish_present_stage;
        EXPECT_TRUE(stage == kGoFishStageNone || stage == kGoFishStageEnd) << "frame " << n << " stage " << stage;
    }
    EXPECT_GT(frames_over, 0);
    EXPECT_EQ(shell::game_shell_results_card_shown(), 1);
}

// Every phone left and the game ended; one phone is back, then the host
// opens "Back to the lobby?" and the other two come back while it is open.
// The first phone follows the room meanwhile, without waiting for the
// dialog to close: it is sent the flow with the host's question and the
// game's view with no seat offline any more, at the room's revision.
TEST_F(GoFishRoom, APhoneFollowsTheRoomWhileTheHostsDialogIsOpen) {
    ASSERT_NO_FATAL_FAILURE(last_phones_go(3, 2, 4, -1));
    for (int n = 0; n < 600 && shell::game_shell_results_card_shown() == 0; ++n) ASSERT_NO_FATAL_FAILURE(frame());
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    ASSERT_NO_FATAL_FAILURE(comes_back(2));
    room.take_sent();

    constexpr int32_t kEscapeWord = 32 + 41;  // the host frame's word of scancode 41
    host_i32[kEscapeWord] = 1;
    ASSERT_NO_FATAL_FAILURE(frame());
    host_i32[kEscapeWord] = 0;
    ASSERT_NO_FATAL_FAILURE(frame());
    ASSERT_EQ(game_shell_state::modal, shell::kShellResultsModal);
    ASSERT_EQ(shell::terminal_flow_phase(), 8);  // the return asked for
    ASSERT_NO_FATAL_FAILURE(comes_back(3));
    ASSERT_NO_FATAL_FAILURE(comes_back(4));
    for (int n = 0; n < 3; ++n) ASSERT_NO_FATAL_FAILURE(frame());
    ASSERT_EQ(game_shell_state::modal, shell::kShellResultsModal) << "the dialog is still open";

    // The view's last chunk starts with word 48, the seats whose phone is gone;
    // the flow's first chunk carries its phase in word 2 and its revision in
    // word 15.
    constexpr int32_t kViewKind = 4, kTerminalKind = 5, kLastViewChunk = 3;
    const SentMessage *view_end = nullptr, *flow = nullptr;
    for (const SentMessage &m : room.sent) {
        if (m.connection != kPhones[0]) continue;
        if (m.word(2) == kViewKind && m.word(3) == kGoFish && m.word(14) == kLastViewChunk) view_end = &m;
        if (m.word(2) == kTerminalKind && m.word(14) == 0) flow = &m;
    }
    ASSERT_NE(view_end, nullptr) << "the first phone was sent no view while the dialog was open";
    EXPECT_EQ(view_end->word(16), session::revision);
    EXPECT_EQ(view_end->word(18), 0) << "a seat still shown offline";
    ASSERT_NE(flow, nullptr) << "the first phone was sent no end-of-game flow while the dialog was open";
    EXPECT_EQ(flow->word(18 + 2), 8);  // the phase: the host may head back to the lobby
    EXPECT_EQ(flow->word(18 + 15), terminal_flow::state_revision);
}

}  // namespace
}  // namespace guest_test
