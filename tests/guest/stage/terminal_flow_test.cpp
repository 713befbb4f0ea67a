// The end-of-game flow: opening, the rematch handshake, the connected seats,
// the way back to the catalog, the reset and the hash.
#include <gtest/gtest.h>

#include <vector>

#include "guest/shell/room_session.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
#include "terminal_flow_fixture.h"

namespace guest_test {
namespace {

using namespace shell;

using TerminalFlow = TerminalFlowTest;

// A finished two-seat game won by seat 1, both seats connected.
void open_two(void) {
    // The arguments are game, round, result kind, then three seat masks: winners, participants,
    // connected. Winner mask 2 is bit 1, so seat 1, and mask 3 is seats 0 and 1. With both players
    // connected the flow lands in phase 1.
    ASSERT_EQ(terminal_flow_open(1, 6, 1, 2, 3, 3), 1);
}
// A finished three-seat game ranked by score.
void open_three(void) {
    // Participant and connected masks 7 are seats 0 to 2, and winner mask 3 names two winners,
    // seats 0 and 1. Two seats besides the host are needed to see a handshake that is only partly
    // answered.
    ASSERT_EQ(terminal_flow_open(2, 13, 4, 3, 7, 7), 1);
}
// The setup helpers build on one another and expect a flow just reset. A failed ASSERT in one of
// them returns from that helper only, so the caller still runs on and its later checks may fail as
// well.
void two_asked(void) {
    open_two();
    // Seat 0 is the host, the seat whose request is taken, and 393 is an arbitrary seed within the
    // accepted 1 to 1,000,000. The handshake calls return 0 when accepted and 12 when refused,
    // while the other calls return 1 and 0.
    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
}
void three_asked(void) {
    open_three();
    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
}
// Phase 3: the host's request counts as its own acceptance, so with seat 1 the accepted mask is
// 0b011 and seat 2 is the one still waited for.
void three_accepting(void) {
    three_asked();
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
}
// Phase 4: with two seats the single answer completes the handshake, so there is no phase 3 on the
// way.
void two_ready(void) {
    two_asked();
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
}
// Seat 1 accepts before any request. The acceptance is recorded in the masks but the flow stays in
// phase 1.
void two_ready_early(void) {
    open_two();
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
}
// One decline ends the request: phase 5 with reason 3.
void two_declined(void) {
    two_asked();
    ASSERT_EQ(terminal_flow_answer_rematch(1, 0), 0);
}
// Connected mask 1 leaves only the host, which gives phase 6 with reason 2, a player gone.
void two_interrupted(void) {
    open_two();
    ASSERT_EQ(terminal_flow_update_connected(1), 1);
}
// Connected mask 2 leaves only seat 1. The missing host gives reason 1, and unlike reason 2 it is
// not lifted when the seat reconnects.
void two_host_gone(void) {
    two_asked();
    ASSERT_EQ(terminal_flow_update_connected(2), 1);
}
// Seats 1 and 2 drop out in one update, so the flow can resume only after both are back.
void three_two_gone(void) {
    open_three();
    ASSERT_EQ(terminal_flow_update_connected(1), 1);
}
// Phase 8, the return dialog. It can still be cancelled, which the next step, phase 9, no longer
// allows for.
void two_return_asked(void) {
    open_two();
    ASSERT_EQ(terminal_flow_request_return(), 1);
}
void two_return_confirmed(void) {
    two_return_asked();
    ASSERT_EQ(terminal_flow_confirm_return(), 1);
}
// Phase 7: the flow counts as closed from here and the restart count has gone up by one, so a new
// game may open it again.
void two_rematch_started(void) {
    two_ready();
    ASSERT_EQ(terminal_flow_begin_rematch(), 1);
}

// One row of the table below. A null setup starts from the closed flow that the reset leaves, and
// revision_step is counted from the end of the setup, so steps made inside the operation itself
// are included.
struct Transition {
    const char *name;
    void (*setup)(void);
    int32_t (*operation)(void);
    int32_t result, phase, reason, revision_step;
};

// One operation from a given phase: its result, the phase and reason after
// it and how far it moved the revision. A refused operation (12, or 0 from
// the open and the return operations) must leave the hash as it was.
TEST_F(TerminalFlow, Transitions) {
    // The four numbers are result, phase, reason and revision step. Opening with a player gone
    // steps by 2, once for the opening and once for the interruption. A participant's change of
    // connection counts a revision even where the phase stays, as when one of two gone players
    // returns in phase 6, but a non-participant's does not, nor does a change in phase 8 or 9.
    const Transition cases[] = {
        {"host asks", open_two, [] { return terminal_flow_request_rematch(0, 393); }, 0, 2, 0, 1},
        {"two seats: the accept is the last", two_asked, [] { return terminal_flow_answer_rematch(1, 1); }, 0, 4, 0, 1},
        {"decline", two_asked, [] { return terminal_flow_answer_rematch(1, 0); }, 0, 5, 3, 1},
        {"three seats: one accept", three_asked, [] { return terminal_flow_answer_rematch(2, 1); }, 0, 3, 0, 1},
        {"three seats: the last accept", three_accepting, [] { return terminal_flow_answer_rematch(2, 1); }, 0, 4, 0,
         1},
        {"three seats: a decline after an accept", three_accepting, [] { return terminal_flow_answer_rematch(2, 0); },
         0, 5, 3, 1},
        {"second answer", three_accepting, [] { return terminal_flow_answer_rematch(1, 0); }, 12, 3, 0, 0},
        // Before the request a seat may say it is ready: an acceptance that
        // leaves the phase, never a decline.
        {"accept in phase 1", open_two, [] { return terminal_flow_answer_rematch(1, 1); }, 0, 1, 0, 1},
        {"decline in phase 1", open_two, [] { return terminal_flow_answer_rematch(1, 0); }, 12, 1, 0, 0},
        {"accept twice in phase 1", two_ready_early, [] { return terminal_flow_answer_rematch(1, 1); }, 12, 1, 0, 0},
        {"the host accepts in phase 1", open_two, [] { return terminal_flow_answer_rematch(0, 1); }, 12, 1, 0, 0},
        {"a seat outside the game accepts in phase 1", open_two, [] { return terminal_flow_answer_rematch(2, 1); },
         12, 1, 0, 0},
        {"host asks, the other seat ready", two_ready_early, [] { return terminal_flow_request_rematch(0, 393); }, 0,
         4, 0, 1},
        {"answer in phase 4", two_ready, [] { return terminal_flow_answer_rematch(1, 1); }, 12, 4, 0, 0},
        {"answer in phase 5", two_declined, [] { return terminal_flow_answer_rematch(1, 1); }, 12, 5, 3, 0},
        {"answer in phase 6", two_interrupted, [] { return terminal_flow_answer_rematch(1, 1); }, 12, 6, 2, 0},
        {"the host answers", two_asked, [] { return terminal_flow_answer_rematch(0, 1); }, 12, 2, 0, 0},
        {"seat 8 answers", two_asked, [] { return terminal_flow_answer_rematch(8, 1); }, 12, 2, 0, 0},
        {"seat -1 answers", two_asked, [] { return terminal_flow_answer_rematch(-1, 1); }, 12, 2, 0, 0},
        {"answer 2", two_asked, [] { return terminal_flow_answer_rematch(1, 2); }, 12, 2, 0, 0},
        {"a seat outside the game answers", two_asked, [] { return terminal_flow_answer_rematch(2, 1); }, 12, 2, 0, 0},
        {"seed 0", open_two, [] { return terminal_flow_request_rematch(0, 0); }, 12, 1, 0, 0},
        {"seed 1,000,001", open_two, [] { return terminal_flow_request_rematch(0, 1000001); }, 12, 1, 0, 0},
        {"seed 1", open_two, [] { return terminal_flow_request_rematch(0, 1); }, 0, 2, 0, 1},
        {"seed 1,000,000", open_two, [] { return terminal_flow_request_rematch(0, 1000000); }, 0, 2, 0, 1},
        {"a player asks", open_two, [] { return terminal_flow_request_rematch(1, 393); }, 12, 1, 0, 0},
        {"asked twice", two_asked, [] { return terminal_flow_request_rematch(0, 393); }, 12, 2, 0, 0},
        {"open, player 1 gone", nullptr, [] { return terminal_flow_open(1, 6, 1, 2, 3, 1); }, 1, 6, 2, 2},
        {"open, the host gone", nullptr, [] { return terminal_flow_open(1, 6, 1, 2, 3, 2); }, 1, 6, 1, 2},
        {"open, everyone there", nullptr, [] { return terminal_flow_open(1, 6, 1, 2, 3, 3); }, 1, 1, 0, 1},
        {"open the same round again", open_two, [] { return terminal_flow_open(1, 6, 1, 2, 3, 3); }, 0, 1, 0, 0},
        {"open the next round", two_asked, [] { return terminal_flow_open(1, 7, 3, 0, 3, 3); }, 1, 1, 0, 1},
        {"a disconnect in phase 5", two_declined, [] { return terminal_flow_update_connected(1); }, 1, 5, 3, 1},
        {"a disconnect in phase 4", two_ready, [] { return terminal_flow_update_connected(1); }, 1, 6, 2, 1},
        {"the host disconnects", two_asked, [] { return terminal_flow_update_connected(2); }, 1, 6, 1, 1},
        // Going back to the lobby needs nobody: a player gone for good
        // cannot turn the asked-for return back into the interruption.
        {"a disconnect in phase 8", two_return_asked, [] { return terminal_flow_update_connected(1); }, 1, 8, 0, 0},
        {"still gone in phase 8", nullptr,
         [] {
             // The sequence runs inside the operation, so its step of 3 is the opening, the
             // interruption and the request to return. The final update adds nothing, and reason 2
             // survives into phase 8.
             two_interrupted();
             terminal_flow_request_return();
             return terminal_flow_update_connected(1);
         },
         1, 8, 2, 3},
        {"a disconnect in phase 9", two_return_confirmed, [] { return terminal_flow_update_connected(1); }, 1, 9, 0, 0},
        {"a non-participant connects", open_two, [] { return terminal_flow_update_connected(7); }, 1, 1, 0, 0},
        {"a non-participant leaves", open_two, [] { return terminal_flow_update_connected(3); }, 1, 1, 0, 0},
        // Every player back: the result is settled again and the rematch on
        // offer once more; the host back after leaving is not.
        {"reconnecting after an interruption", two_interrupted, [] { return terminal_flow_update_connected(3); }, 1, 1,
         4, 1},
        {"reconnecting after the host left", two_host_gone, [] { return terminal_flow_update_connected(3); }, 1, 6, 1,
         0},
        {"one of two gone players back", three_two_gone, [] { return terminal_flow_update_connected(3); }, 1, 6, 2,
         1},
        {"an invalid connected mask", open_two, [] { return terminal_flow_update_connected(256); }, 0, 1, 0, 0},
        {"connected seats while closed", nullptr, [] { return terminal_flow_update_connected(1); }, 0, 0, 0, 0},
        {"ask to return from 6", two_interrupted, terminal_flow_request_return, 1, 8, 2, 1},
        {"ask to return from 8", two_return_asked, terminal_flow_request_return, 1, 8, 0, 1},
        {"ask to return from 9", two_return_confirmed, terminal_flow_request_return, 0, 9, 0, 0},
        {"cancel the return", two_return_asked, terminal_flow_cancel_return, 1, 1, 0, 1},
        {"cancel outside 8", open_two, terminal_flow_cancel_return, 0, 1, 0, 0},
        {"confirm outside 8", open_two, terminal_flow_confirm_return, 0, 1, 0, 0},
        {"close", two_return_confirmed, terminal_flow_close, 1, 10, 0, 1},
        {"close outside 9", two_return_asked, terminal_flow_close, 0, 8, 0, 0},
        {"begin the rematch", two_ready, terminal_flow_begin_rematch, 1, 7, 0, 1},
        {"begin before everyone accepted", three_accepting, terminal_flow_begin_rematch, 0, 3, 0, 0},
        {"begin while a player is gone", nullptr,
         [] {
             two_ready();
             // Writing the field directly skips the pause that an update would cause, so phase 4
             // is kept with a seat missing and the check inside begin is reached. The step of 3 is
             // the opening, the request and the answer.
             terminal_flow::connected_mask = 1;  // as a restored state may hold
             return terminal_flow_begin_rematch();
         },
         0, 4, 0, 3},
    };
    for (const Transition &c : cases) {
        SCOPED_TRACE(c.name);
        // The flow is global state, so each row has to start closed and at revision 0, whatever
        // the row before left behind.
        terminal_flow_reset();
        if (c.setup != nullptr) c.setup();
        // Revision and hash are taken after the setup, so that the comparisons below measure the
        // operation alone.
        int32_t revision = terminal_flow::state_revision;
        uint32_t hash = terminal_flow_hash();
        // This line runs the operation, so it has to come before the checks of phase, reason and
        // revision.
        EXPECT_EQ(c.operation(), c.result);
        EXPECT_EQ(terminal_flow_phase(), c.phase);
        EXPECT_EQ(terminal_flow_interruption_reason(), c.reason);
        EXPECT_EQ(terminal_flow::state_revision - revision, c.revision_step);
        // Result 0 means success for the handshake calls and refusal for the others, so a 0 counts
        // as a refusal only with a revision step of 0. Rows without a setup are left out because
        // their operation may build the state itself. An accepted update with step 0 is not
        // compared either: a non-participant connecting changes the connected mask, which is
        // hashed, without a new revision.
        if (c.result == 12 || (c.result == 0 && c.revision_step == 0 && c.setup != nullptr)) {
            EXPECT_EQ(terminal_flow_hash(), hash);
        }
    }
}

// Arguments for one opening that must be refused, in the order the open call takes them. The last
// three are seat masks.
struct Refusal {
    const char *name;
    int32_t game_id, round_id, kind, winners, participants, connected;
};

TEST_F(TerminalFlow, OpenRefusesBadResults) {
    // The rows spoil one thing at a time. Those about participants and the negative winner mask
    // use kind 3, which needs no winner, so the refusal cannot come from a missing winner. Winner
    // mask 4 is seat 2, outside participant mask 3, and 256 is bit 8, one past the last seat.
    const Refusal cases[] = {
        {"game 0", 0, 6, 1, 2, 3, 3},
        {"negative round", 1, -1, 1, 2, 3, 3},
        {"kind 0", 1, 6, 0, 2, 3, 3},
        {"kind 7", 1, 6, 7, 2, 3, 3},
        {"decided without a winner", 1, 6, 1, 0, 3, 3},
        {"a winner who did not play", 1, 6, 1, 4, 3, 3},
        {"a connected seat who did not play", 1, 6, 1, 2, 3, 7},
        {"no participants", 1, 6, 3, 0, 0, 0},
        {"participants beyond seat 7", 1, 6, 3, 0, 256, 0},
        {"a negative winner mask", 1, 6, 3, -1, 3, 3},
    };
    // There is no reset between rows: a refused opening must leave the flow closed and at revision
    // 0, so each row starts from the same state as the first.
    for (const Refusal &c : cases) {
        EXPECT_EQ(terminal_flow_open(c.game_id, c.round_id, c.kind, c.winners, c.participants, c.connected), 0)
            << c.name;
        EXPECT_EQ(terminal_flow_is_open(), 0) << c.name;
        EXPECT_EQ(terminal_flow::state_revision, 0) << c.name;
    }
    // The accepted counterpart of the winnerless row above: the same arguments with kind 3 in
    // place of kind 1.
    EXPECT_EQ(terminal_flow_open(1, 6, 3, 0, 3, 3), 1) << "a draw needs no winner";
    EXPECT_EQ(terminal_flow_result_kind(), 3);
}

// The flow is opened twice with the same game and round. While it is open that would be refused as
// a repeat, but the rematch has closed it, so the second call must count as a new opening.
TEST_F(TerminalFlow, OpeningClearsTheLastFlowButKeepsTheRematchCount) {
    two_rematch_started();
    EXPECT_EQ(terminal_flow_is_open(), 0);
    EXPECT_EQ(terminal_flow_restart_transition_count(), 1);
    // Leftovers are written straight into the fields, so the zeros checked after the opening can
    // only come from the opening clearing them.
    terminal_flow::scores[1] = 4;
    terminal_flow::ranks[1] = 1;
    terminal_flow::score_count = 2;
    terminal_flow::round_index = 1;
    // Opening does not start the revision over. It goes on from the last flow's value, so only a
    // step of one is expected, whereas a reset takes it back to 0.
    int32_t revision = terminal_flow::state_revision;

    // The rematch's game ends on the same move count: still a new opening.
    ASSERT_EQ(terminal_flow_open(1, 6, 3, 0, 3, 3), 1);
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow::state_revision, revision + 1);
    EXPECT_EQ(terminal_flow_restart_transition_count(), 1);
    EXPECT_EQ(terminal_flow_rematch_seed(), 0);
    // The masks are joined with a bitwise or, which is 0 only when each of the three is 0. The
    // scores and ranks below are checked the same way.
    EXPECT_EQ(terminal_flow_requested_mask() | terminal_flow_accepted_mask() | terminal_flow_declined_mask(), 0);
    EXPECT_EQ(terminal_flow::scores[1] | terminal_flow::ranks[1] | terminal_flow_score_count(), 0);
    EXPECT_EQ(terminal_flow_round_index(), 0);
    EXPECT_EQ(terminal_flow::viewer_seat, -1);
}

// What a pause or the return dialog must hand back: the phase and the
// handshake's fields, in one row to compare and print.
std::vector<int32_t> handshake(void) {
    // The order is phase, requested, accepted, declined, seed, restart pending; literal rows
    // compared with it must follow that order. The reason is left out because a pause can change
    // it while the handshake stays the same.
    return {terminal_flow_phase(),         terminal_flow_requested_mask(), terminal_flow_accepted_mask(),
            terminal_flow_declined_mask(), terminal_flow_rematch_seed(),   terminal_flow_restart_pending()};
}

// Three seats with seat 1 ready before the request: phase 1 with accepted mask 0b010, seat 2 not
// yet heard from.
void three_ready_early(void) {
    open_three();
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
}

// One pause and return in a three-seat game. The bits of gone are seats, so 0b110 takes away both
// seats other than the host.
struct PauseCase {
    const char *name;
    void (*setup)(void);
    int32_t gone;          // the phones that leave (reload) and come back
    int32_t reason_back;   // the reason once they are back
};

// A phone that reloads, or moves to another tab, leaves the room for a
// moment: the flow pauses and nothing can be asked or answered meanwhile.
// Back, the handshake goes on where it stood: the phone's "ready" and the
// host's request with its seed and answers are all kept, and the rematch
// starts on the answers still missing.
TEST_F(TerminalFlow, APausedHandshakeGoesOnWhereItStood) {
    // Coming back to a settled result leaves the players-back reason, while coming back to a
    // request in progress leaves none. That is why the expected reason differs between the rows.
    const PauseCase cases[] = {
        {"settled, the seat that said ready reloads", three_ready_early, 0b010, kFlowReasonPlayersBack},
        {"settled, another seat reloads", three_ready_early, 0b100, kFlowReasonPlayersBack},
        {"requested, a seat that has not answered reloads", three_asked, 0b010, kFlowReasonNone},
        {"accepting, the seat that accepted reloads", three_accepting, 0b010, kFlowReasonNone},
        {"accepting, both phones gone, back one by one", three_accepting, 0b110, kFlowReasonNone},
    };
    for (const PauseCase &c : cases) {
        SCOPED_TRACE(c.name);
        terminal_flow_reset();
        c.setup();
        const std::vector<int32_t> before = handshake();
        // Clears the leaving seats from the full mask: with gone 0b010, 7 becomes 0b101, seats 0
        // and 2.
        ASSERT_EQ(terminal_flow_update_connected(7 & ~c.gone), 1);
        EXPECT_EQ(terminal_flow_phase(), 6);
        EXPECT_EQ(terminal_flow_interruption_reason(), 2);
        // Seed 5 differs from the 393 used by the setups, so a request wrongly taken during the
        // pause would also show up in the handshake comparison below.
        EXPECT_EQ(terminal_flow_request_rematch(0, 5), 12);
        for (int32_t seat = 1; seat < 3; ++seat) EXPECT_EQ(terminal_flow_answer_rematch(seat, 1), 12) << seat;
        // Mask 0b011 brings back seat 1 but not seat 2. The flow must stay paused until the last
        // missing participant is connected.
        if (c.gone == 0b110) {
            ASSERT_EQ(terminal_flow_update_connected(0b011), 1);
            EXPECT_EQ(terminal_flow_phase(), 6) << "one of the two still gone";
        }
        ASSERT_EQ(terminal_flow_update_connected(7), 1);
        EXPECT_EQ(handshake(), before);
        EXPECT_EQ(terminal_flow_interruption_reason(), c.reason_back);

        // The seed is 0 where nothing was requested yet, and 393 where a request was pending. It
        // is read before the next step, which may make a new request.
        int32_t seed = terminal_flow_rematch_seed();
        // Only the settled rows need a request now. In phases 2 and 3 the earlier one still
        // stands, and asking again would return 12.
        if (terminal_flow_phase() == 1) {
            ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
        }
        for (int32_t seat = 1; seat < 3; ++seat) {
            // A seat whose acceptance was kept must be skipped, since a second answer is refused
            // with 12. Reaching the ready state from the missing answers alone shows that the kept
            // ones count.
            if (!seat_mask_bit(terminal_flow_accepted_mask(), seat)) {
                ASSERT_EQ(terminal_flow_answer_rematch(seat, 1), 0) << seat;
            }
        }
        EXPECT_EQ(terminal_flow_rematch_ready(), 1);
        // Only a request made before the pause has a seed to preserve; the settled rows got theirs
        // just now.
        if (seed != 0) {
            EXPECT_EQ(terminal_flow_rematch_seed(), seed);
        }
    }
}

// One visit to the return dialog: the state under it, what happens to the connected seats while it
// is open, and the phase and reason expected once it is cancelled.
struct StayCase {
    const char *name;
    void (*setup)(void);
    int32_t connected_meanwhile;  // the connected seats while the dialog is open; -1 as before
    int32_t phase, reason;
    bool as_before;  // the handshake as it was under the dialog
};

// Seat 1, the one that had accepted, drops out: phase 6 with the request and its acceptances kept
// underneath.
void three_paused_request(void) {
    three_accepting();
    ASSERT_EQ(terminal_flow_update_connected(0b101), 1);
}
// Seat 1 has accepted and seat 2 declines, so phase 5 holds an acceptance and a decline together.
void three_declined(void) {
    three_accepting();
    ASSERT_EQ(terminal_flow_answer_rematch(2, 0), 0);
}
// Everyone leaves and returns around a settled result: phase 1 again, but with reason 4 instead of
// 0.
void three_players_back(void) {
    three_two_gone();
    ASSERT_EQ(terminal_flow_update_connected(7), 1);
}

// "Lobby", then "Stay here": the flow is what it was under the dialog, by
// who is connected when the dialog closes, never settled while a player is
// gone. A declined rematch is withdrawn instead, so the host may ask again,
// with the seat that had accepted still ready.
TEST_F(TerminalFlow, StayHereLeavesTheFlowAsItWasUnderTheDialog) {
    // The rows marked false end in another phase than they began. With a player leaving, phase 3
    // becomes 6 because mask 0b101 lacks seat 1; with the gone player back, phase 6 becomes 3
    // because mask 7 is complete; and the declined request goes from 5 to 1.
    const StayCase cases[] = {
        {"settled", open_three, -1, 1, 0, true},
        {"settled again, everyone back", three_players_back, -1, 1, 4, true},
        {"requested", three_asked, -1, 2, 0, true},
        {"accepting", three_accepting, -1, 3, 0, true},
        {"ready early", three_ready_early, -1, 1, 0, true},
        {"paused for two players gone", three_two_gone, -1, 6, 2, true},
        {"a request paused for a player gone", three_paused_request, -1, 6, 2, true},
        {"paused for the host", two_host_gone, -1, 6, 1, true},
        {"a player leaves during the dialog", three_accepting, 0b101, 6, 2, false},
        {"the gone player back during the dialog", three_paused_request, 7, 3, 0, false},
        {"declined", three_declined, -1, 1, 0, false},
    };
    for (const StayCase &c : cases) {
        SCOPED_TRACE(c.name);
        terminal_flow_reset();
        c.setup();
        const std::vector<int32_t> before = handshake();
        ASSERT_EQ(terminal_flow_request_return(), 1);
        // Zero or more is a mask to report while the dialog is open; -1 skips the update. The
        // phase must still be 8 after it.
        if (c.connected_meanwhile >= 0) {
            ASSERT_EQ(terminal_flow_update_connected(c.connected_meanwhile), 1);
        }
        EXPECT_EQ(terminal_flow_phase(), 8);
        int32_t revision = terminal_flow::state_revision;
        ASSERT_EQ(terminal_flow_cancel_return(), 1);
        EXPECT_EQ(terminal_flow_phase(), c.phase);
        EXPECT_EQ(terminal_flow_interruption_reason(), c.reason);
        EXPECT_EQ(terminal_flow_return_requested(), 0);
        // Cancelling counts one revision even when it lands in phase 6, where opening with a
        // player gone counts two.
        EXPECT_EQ(terminal_flow::state_revision, revision + 1);
        if (c.as_before) {
            EXPECT_EQ(handshake(), before);
        }
        // The connected seats the room reports next change nothing more.
        revision = terminal_flow::state_revision;
        // Reporting the mask the flow already holds must be accepted without a new revision. It
        // would fail if the cancel had left a phase that does not match the connected seats.
        ASSERT_EQ(terminal_flow_update_connected(terminal_flow_connected_mask()), 1);
        EXPECT_EQ(terminal_flow_phase(), c.phase);
        EXPECT_EQ(terminal_flow::state_revision, revision);
    }
    // The withdrawn decline leaves the seat that had accepted ready for the
    // next request, and nothing of the request itself.
    terminal_flow_reset();
    three_declined();
    ASSERT_EQ(terminal_flow_request_return(), 1);
    ASSERT_EQ(terminal_flow_cancel_return(), 1);
    // Phase 1, with seat 1 alone in both the requested and accepted masks. The host's own bit, the
    // decline, the seed and the pending restart are gone; keeping the host's bit would give 0b011.
    EXPECT_EQ(handshake(), (std::vector<int32_t>{1, 0b010, 0b010, 0, 0, 0}));
}

TEST_F(TerminalFlow, ReadyNeedsEveryRequiredSeatAcceptedAndConnected) {
    three_accepting();
    // Required seats 0b111 without accepted seats 0b011 leaves 0b100, seat 2.
    EXPECT_EQ(terminal_flow_waiting_mask(), 4);
    EXPECT_EQ(terminal_flow_rematch_ready(), 0);
    ASSERT_EQ(terminal_flow_answer_rematch(2, 1), 0);
    EXPECT_EQ(terminal_flow_waiting_mask(), 0);
    EXPECT_EQ(terminal_flow_restart_pending(), 1);
    EXPECT_EQ(terminal_flow_rematch_ready(), 1);
    EXPECT_EQ(terminal_flow_requested_mask(), 7);
    EXPECT_EQ(terminal_flow_accepted_mask(), 7);

    // Mask 3 drops seat 2 after everyone has accepted. Complete acceptances are not enough: the
    // pending restart is taken back and begin is refused.
    ASSERT_EQ(terminal_flow_update_connected(3), 1);
    EXPECT_EQ(terminal_flow_phase(), 6);
    EXPECT_EQ(terminal_flow_restart_pending(), 0);
    EXPECT_EQ(terminal_flow_rematch_ready(), 0);
    EXPECT_EQ(terminal_flow_begin_rematch(), 0);
}

// Early acceptances for one three-seat game and the state expected right after the host's request.
// The accepted field already includes the host's own bit.
struct EarlyCase {
    const char *name;
    int32_t ready_early;   // seats that accepted while the result was settled
    int32_t gone;          // of those, seats disconnected before the request
    int32_t phase, accepted, restart_pending;
};

// Three seats: acceptances given before the request count for it, a seat's
// that went and came back (a reload) included.
TEST_F(TerminalFlow, EarlyAcceptancesCountWhenTheHostAsks) {
    // The request adds bit 0 to the early mask. With nobody ready that gives 1 and phase 2, with
    // 0b010 it gives 0b011 and phase 3, and with 0b110 it gives 0b111 and phase 4 at once, with no
    // answer needed after the request.
    const EarlyCase cases[] = {
        {"nobody ready", 0, 0, 2, 1, 0},
        {"one of two ready", 0b010, 0, 3, 0b011, 0},
        {"both ready", 0b110, 0, 4, 0b111, 1},
        {"both ready, one gone and back", 0b110, 0b100, 4, 0b111, 1},
    };
    for (const EarlyCase &c : cases) {
        SCOPED_TRACE(c.name);
        terminal_flow_reset();
        open_three();
        for (int32_t seat = 1; seat < 3; ++seat) {
            if (seat_mask_bit(c.ready_early, seat)) {
                ASSERT_EQ(terminal_flow_answer_rematch(seat, 1), 0);
            }
        }
        EXPECT_EQ(terminal_flow_phase(), 1);
        EXPECT_EQ(terminal_flow_accepted_mask(), c.ready_early);
        if (c.gone != 0) {
            // With gone 0b100 the mask becomes 3. Seat 2 has to return before the host can ask,
            // and its earlier acceptance must still be there when it does.
            ASSERT_EQ(terminal_flow_update_connected(7 & ~c.gone), 1);
            EXPECT_EQ(terminal_flow_request_rematch(0, 393), 12) << "not while a player is gone";
            ASSERT_EQ(terminal_flow_update_connected(7), 1);
        }
        ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
        EXPECT_EQ(terminal_flow_phase(), c.phase);
        EXPECT_EQ(terminal_flow_accepted_mask(), c.accepted);
        // An early acceptance also marks the seat as requested, so both masks hold the same seats
        // after the request.
        EXPECT_EQ(terminal_flow_requested_mask(), c.accepted);
        EXPECT_EQ(terminal_flow_restart_pending(), c.restart_pending);
        EXPECT_EQ(terminal_flow_rematch_ready(), c.restart_pending);
    }
}

// A seat that declined a request the host then withdrew (by way of the
// return dialog) may say it is ready for the next one.
TEST_F(TerminalFlow, ReadyAfterAWithdrawnDecline) {
    two_declined();
    ASSERT_EQ(terminal_flow_request_return(), 1);
    ASSERT_EQ(terminal_flow_cancel_return(), 1);
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_rematch_seed(), 0) << "nothing of the withdrawn request stands";
    // An answer is taken once, but cancelling the dialog cleared the decline, so this acceptance
    // is not refused as a second answer.
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
    EXPECT_EQ(terminal_flow_declined_mask(), 0);
    EXPECT_EQ(terminal_flow_waiting_mask() & 0b10, 0) << "the seat is not waited for";
    // The new request has its own seed. Seat 1 is already ready, so the two-seat handshake
    // completes on this call and goes straight to phase 4.
    ASSERT_EQ(terminal_flow_request_rematch(0, 7), 0);
    EXPECT_EQ(terminal_flow_phase(), 4);
    EXPECT_EQ(terminal_flow_rematch_ready(), 1);
}

TEST_F(TerminalFlow, ResetHashAndForgetsWhatThePhonesWereSent) {
    // The hash of the starting state is pinned to a constant, and the same value is expected after
    // the reset below, so that a reset from phase 4 must restore the hashed fields completely.
    EXPECT_EQ(terminal_flow_hash(), 0x7B7B0E71u);
    two_ready();
    // Any value other than -1 would do here; it stands for a revision already sent, so that the
    // reset has something to forget.
    for (int32_t seat = 0; seat < 8; ++seat) network_session_terminal_last_sent_revisions[seat] = 5;
    network_session_terminal_last_sent_revision = 5;
    terminal_flow_reset();
    EXPECT_EQ(terminal_flow_hash(), 0x7B7B0E71u);
    EXPECT_EQ(terminal_flow_is_open(), 0);
    EXPECT_EQ(terminal_flow::viewer_seat, -1);
    EXPECT_EQ(terminal_flow_restart_pending() | terminal_flow_return_requested(), 0);
    // The next flow counts from revision 1 again and must reach every phone.
    for (int32_t seat = 0; seat < 8; ++seat) EXPECT_EQ(network_session_terminal_last_sent_revisions[seat], -1);
    EXPECT_EQ(network_session_terminal_last_sent_revision, -1);
}

// The fields are changed one at a time in an open flow. The scores and ranks are sampled by one
// element each, the last seat's score and the first seat's rank. A field newly added to the hash
// needs its own entry here.
TEST_F(TerminalFlow, HashSeesEveryField) {
    open_three();
    uint32_t base = terminal_flow_hash();
    int32_t *fields[] = {
        &terminal_flow::phase,
        &terminal_flow::game_id,
        &terminal_flow::round_id,
        &terminal_flow::active,
        &terminal_flow::result_kind,
        &terminal_flow::winner_mask,
        &terminal_flow::participant_mask,
        &terminal_flow::connected_mask,
        &terminal_flow::required_mask,
        &terminal_flow::requested_mask,
        &terminal_flow::accepted_mask,
        &terminal_flow::declined_mask,
        &terminal_flow::interruption_reason,
        &terminal_flow::rematch_seed,
        &terminal_flow::restart_transition_count,
        &terminal_flow::state_revision,
        &terminal_flow::scores[7],
        &terminal_flow::ranks[0],
    };
    // Flipping the lowest bit always gives a different value, whatever the field holds. The old
    // value is put back before the next field, so each comparison with the base differs in one
    // field only.
    for (int32_t *field : fields) {
        int32_t kept = *field;
        *field = kept ^ 1;
        EXPECT_NE(terminal_flow_hash(), base);
        *field = kept;
    }
    // Confirms that the fields were restored and that the hash depends on the state alone, not on
    // how often it is taken.
    EXPECT_EQ(terminal_flow_hash(), base);
}

// The room passes every change of its connected seats on to an open flow.
TEST_F(TerminalFlow, TheRoomsConnectedSeatsReachTheFlow) {
    session_new();
    // The call returns the seat it gave out, so the three calls fill seats 0, 1 and 2 in order.
    ASSERT_EQ(session_assign_seat(1, 1), 0);
    ASSERT_EQ(session_assign_seat(5, 5), 1);
    ASSERT_EQ(session_assign_seat(6, 6), 2);
    ASSERT_EQ(session_disconnect_seat(2, 6), 1);
    EXPECT_EQ(terminal_flow_connected_mask(), 0) << "a closed flow takes nothing";

    // Opens with connected mask 3, which matches the room at this point: seats 0 and 1 present,
    // seat 2 gone.
    open_two();
    // Seat 2 is not a participant of this game. Its return makes the flow's mask 7 but leaves the
    // phase at 1.
    ASSERT_EQ(session_reconnect_seat(2, 6, 6), 1);
    EXPECT_EQ(terminal_flow_connected_mask(), 7);
    EXPECT_EQ(terminal_flow_phase(), 1);
    // Seat 1 does play, so its loss turns mask 7 into 5 and pauses the flow.
    ASSERT_EQ(session_disconnect_seat(1, 5), 1);
    EXPECT_EQ(terminal_flow_connected_mask(), 5);
    EXPECT_EQ(terminal_flow_phase(), 6);
    EXPECT_EQ(terminal_flow_interruption_reason(), 2);
}

// Two masks and what the helpers must return for them: whether a is valid, whether a holds every
// seat of b, and the seats of a that are not in b.
struct MaskCase {
    int32_t a, b, valid_a, covers, minus;
};

TEST_F(TerminalFlow, SeatMasks) {
    // For 5 and 3, 0b101 lacks seat 1 of 0b011, so it does not cover it, and taking 0b011 away
    // leaves 0b100, which is 4. Valid masks run from 0 to 255. An invalid a gives 0 throughout,
    // and an invalid b is not covered and takes nothing away.
    const MaskCase cases[] = {
        {0, 0, 1, 1, 0},   {255, 7, 1, 1, 248}, {3, 7, 1, 0, 0},  {5, 3, 1, 0, 4},
        {256, 1, 0, 0, 0}, {-1, 1, 0, 0, 0},    {3, -1, 1, 0, 3},
    };
    for (const MaskCase &c : cases) {
        EXPECT_EQ(seat_mask_valid(c.a), c.valid_a) << c.a;
        EXPECT_EQ(seat_mask_covers(c.a, c.b), c.covers) << c.a << " " << c.b;
        EXPECT_EQ(seat_mask_minus(c.a, c.b), c.minus) << c.a << " " << c.b;
    }
    EXPECT_EQ(seat_pow2(0), 1);
    EXPECT_EQ(seat_pow2(7), 128);
    // Seats run from 0 to 7, and an index outside that range yields an empty mask instead of a
    // shifted bit.
    EXPECT_EQ(seat_pow2(8), 0);
    EXPECT_EQ(seat_pow2(-1), 0);
    EXPECT_EQ(seat_mask_bit(4, 2), 1);
    EXPECT_EQ(seat_mask_bit(4, 1), 0);
    // Bit 8 is set in 256, but 8 is not a seat. Likewise -1 has bit 0 set, yet as an invalid mask
    // it holds no seat.
    EXPECT_EQ(seat_mask_bit(256, 8), 0);
    EXPECT_EQ(seat_mask_bit(-1, 0), 0);
}

}  // namespace
}  // namespace guest_test
