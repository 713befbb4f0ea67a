// Private snapshots and their chunks: the room view a seat gets (against an
// envelope computed outside the project), its roles, the cutting of a game's
// view into chunks of 16 words, and the build failures that clear every
// snapshot array.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "envelope_test_support.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/room_view.h"
#include "guest/stage/game_contract.h"

namespace guest_test {
namespace {

constexpr int32_t kGoFish = 2;

// What the test game's builder returns and saw, shared with its row.
struct TestView {
    // The count the builder will report, which may be negative, zero or more than the row can
    // hold.
    int32_t words = 0;
    int32_t calls = 0;
    // -9 is a seat no test asks for, so it still standing here means the builder has not run since
    // the last reset.
    int32_t last_seat = -9;
    int32_t last_revision = -9;
};
// The builder is handed only game, seat and revision, so the wanted length and the record of the
// call have to pass through this object.
TestView test_view;

// Word k of the test view for a seat: distinct per seat and position.
int32_t test_word(int32_t seat, int32_t k) {
    // Seat 1's word 16 is 1000 * 2 + 16 = 2016. For seats of the room no word is 0, so a view word
    // cannot be mistaken for a cleared one.
    return 1000 * (seat + 1) + k;
}

// Fills as much of the row's own words as they hold; returns the chosen count.
int32_t test_build(int32_t game_id, int32_t seat, int32_t revision) {
    ++test_view.calls;
    test_view.last_seat = seat;
    test_view.last_revision = revision;
    const shell::GameContractRow *row = shell::game_contract_row(game_id);
    // Only the writing is capped, not the returned count: asked for 65 words, the builder stays
    // inside the row's array yet still reports 65, which the caller has to refuse. With -4 the
    // loop does not run and -4 is reported.
    int32_t fill = test_view.words < row->words_capacity ? test_view.words : row->words_capacity;
    for (int32_t k = 0; k < fill; ++k) row->words[k] = test_word(seat, k);
    return test_view.words;
}

int32_t test_hash(int32_t game_id, int32_t seat, int32_t revision) {
    // Go fish, seat 1, revision 2 gives 201002. The words play no part, so a match shows that the
    // row's own hash was used.
    return game_id * 100000 + seat * 1000 + revision;
}

// The game's row with a view of chosen length over the game's own words.
// A positive `capacity` lets the test view fill more of the game's array
// than the game's own view does.
void use_test_game(int32_t game_id, int32_t words, int32_t capacity = 0) {
    // Works on a copy, so every field not set below, the words included, stays as the game has it.
    shell::GameContractRow row = *shell::game_contract_row(game_id);
    row.build_snapshot = test_build;
    row.hash = test_hash;
    if (capacity > 0) row.words_capacity = capacity;
    ASSERT_EQ(shell::game_contract_replace(row), 1);
    // Resets the call record as well, so `calls` counts only from the latest use_test_game.
    test_view = TestView{};
    test_view.words = words;
}

// Fresh registry, session epoch 1 at revision 2, seats 0 and 1 connected.
class SnapshotFixture : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        // Rows are global: without this, a row replaced earlier could still be in place when the
        // games register.
        shell::game_contract_restore();
        game_registry_register_games();
        session::session_epoch = 1;
        // collect_chunks expects hashes made with this revision, so the two must change together.
        session::revision = 2;
        for (int32_t seat : {0, 1}) {
            session::seats::assigned[seat] = 1;
            session::seats::connected[seat] = 1;
        }
        // Bits 0 and 1, the same two seats as in the loop above; mask, count and seat arrays are
        // separate globals and have to be kept in agreement by hand.
        room_active_mask = 3;
        room_connected_count = 2;
    }
    void TearDown() override {
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
    // Go fish selected for the players in `mask`.
    void select_go_fish(int32_t mask, int32_t count) {
        selected_game = kGoFish;
        // Bit n stands for seat n, so 0x03 means seats 0 and 1. The count is not derived from the
        // mask; callers pass both.
        room_participant_mask = mask;
        room_participant_count = count;
    }
};

using SessionRoomViewTest = SnapshotFixture;

TEST_F(SessionRoomViewTest, FreshRoomChunkMatchesTheKnownEnvelope) {
    room_catalog_focus_game_id = 1;
    ASSERT_EQ(shell::net_build_snapshot_chunk(2, 1, 0), 1);
    EnvelopeWords w = outbound_words();
    const std::vector<int32_t> view = {1, 1, 1, 3, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The payload starts at word 18, after the header. Sixteen words fill 18 to 33, which puts the
    // checksum at word 34, right behind them.
    EXPECT_EQ(std::vector<int32_t>(w.begin() + 18, w.begin() + 34), view);
    EXPECT_EQ(w[2], 4);
    EXPECT_EQ(w[3], 0);                                  // the room
    EXPECT_EQ(w[5], 1);                                  // rules
    EXPECT_EQ(w[6], 1);                                  // snapshot layout
    EXPECT_EQ(w[7], 1);                                  // epoch
    EXPECT_EQ(w[8], 2);                                  // connection
    EXPECT_EQ(w[9], 1);                                  // seat
    EXPECT_EQ(w[13], 16);                                // payload count
    EXPECT_EQ(w[15], 1);                                 // one chunk
    EXPECT_EQ(w[16], 2);                                 // revision
    EXPECT_EQ(w[17], static_cast<int32_t>(0x6108209d));  // view hash
    // This constant is above the int32_t maximum, so the cast keeps its bits and yields a negative
    // number.
    EXPECT_EQ(w[34], static_cast<int32_t>(0xaa4df604));  // checksum
    EXPECT_EQ(network_session_snapshot_word_count, 16);
    EXPECT_EQ(network_session_snapshot_chunk_count, 1);
    EXPECT_EQ(network_session_snapshot_hash, static_cast<int32_t>(0x6108209d));

    // Seat and revision stay the same and only the focused game changes, so a different hash shows
    // that the words themselves enter it.
    room_catalog_focus_game_id = 0;
    ASSERT_EQ(shell::net_build_snapshot_chunk(2, 1, 0), 1);
    EXPECT_EQ(network_session_snapshot_hash, static_cast<int32_t>(0x176146fa));
}

TEST_F(SessionRoomViewTest, WordsInOrderWithTheSeedOfTheSeat) {
    session::revision = 7;
    selected_game = 0;
    // 0x0B is seats 0, 1 and 3, hence the count of three below. The values in this test differ
    // from one another where possible, so that two swapped words would show.
    room_active_mask = 0x0B;
    room_connected_count = 3;
    room_participant_mask = 0x05;
    room_participant_count = 2;
    room_catalog_focus_game_id = 60;  // beyond the catalog: -1
    room_last_game_id = 4;
    room_catalog_focus_page = 1;
    room_catalog_focus_mode = 2;
    pregame_active_mask = 0x09;
    pregame_loading = 1;
    pregame_help_expanded = 1;
    ASSERT_EQ(shell::snapshot_build_for_game(3, 7, 0), 16);
    const std::vector<int32_t> view = {1, 1, 3, 0x0B, 3, 0, 0x05, 2, -1, 4, 1, 2, 0, 0, 0x09, 0b0101};
    EXPECT_EQ(std::vector<int32_t>(private_snapshot::words, private_snapshot::words + 16), view);
    // The view ends at 16 words; the word behind it must stay zero.
    EXPECT_EQ(private_snapshot::words[16], 0);
    // The seed for revision 7 and seat 3 is 217 + 111 + 23 = 351, and the first word makes it 351
    // * 43 + 1 = 15094. The sum is unsigned because it is meant to wrap, which signed arithmetic
    // may not do; the word -1 simply enters as its 32-bit pattern.
    uint32_t h = 7u * 31u + 3u * 37u + 23u;
    for (int32_t word : view) h = h * 43u + static_cast<uint32_t>(word);
    EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(h));
    EXPECT_EQ(private_snapshot::seat_id, 3);
    EXPECT_EQ(private_snapshot::revision, 7);
    EXPECT_EQ(private_snapshot::word_count, 16);
    EXPECT_EQ(snapshot_dispatch_game, 0);

    // The other two flags alone: the first pair took bits 0 and 2, this one takes 1 and 3, so the
    // pairs do not overlap.
    pregame_unavailable = 1;
    pregame_start_guard = 1;
    pregame_loading = 0;
    pregame_help_expanded = 0;
    EXPECT_EQ(shell::room_view_pregame_flags(), 0b1010);
}

TEST_F(SessionRoomViewTest, RoleBySeatAndScreen) {
    struct Case {
        const char *name;
        // Role 1 is a player, or anyone while no game is selected; 2 is a seat left out of the
        // selected game; 3 wins over both as soon as a pregame card is open.
        int32_t selected, participants, pregame, seat, role;
    } cases[] = {
        {"no game", 0, 0, 0, 3, 1},
        {"participant", kGoFish, 0x03, 0, 1, 1},
        {"not a participant", kGoFish, 0x03, 0, 2, 2},
        {"pregame card, participant", kGoFish, 0x03, kGoFish, 1, 3},
        {"pregame card, no game", 0, 0, 4, 5, 3},
    };
    for (const Case &c : cases) {
        selected_game = c.selected;
        room_participant_mask = c.participants;
        pregame_game_id = c.pregame;
        EXPECT_EQ(shell::room_view_role(c.seat), c.role) << c.name;
    }
}

TEST_F(SessionRoomViewTest, SeatOutsideTheRoomHasNoView) {
    // The nearest values on either side of the valid seats 0 to 7.
    for (int32_t seat : {-1, 8}) {
        // Leftovers of an earlier view, planted so that the zeros checked below prove a refused
        // seat clears them.
        private_snapshot::word_count = 5;
        ttt_snapshot_words[0] = 9;
        EXPECT_EQ(shell::snapshot_build_for_game(seat, 2, 0), 0) << seat;
        EXPECT_EQ(private_snapshot::word_count, 0);
        // The seat asked for is recorded even though it was refused.
        EXPECT_EQ(private_snapshot::seat_id, seat);
        EXPECT_EQ(ttt_snapshot_words[0], 0);
    }
}

using SessionSnapshotChunkTest = SnapshotFixture;

// Every snapshot array and the shared-table record hold something.
void dirty_every_snapshot_array(void) {
    // In this list the arrays become bare pointers and lose their lengths, so each must hold at
    // least 64 words. A new snapshot array belongs both here and in the matching check below.
    for (int32_t *words :
         {go_fish_snapshot_words, maze_snapshot_words, checkers_snapshot_words, naval_snapshot_words,
          word_match_snapshot_words, sketch_guess_snapshot_words, caption_party_snapshot_words, chess_snapshot_words,
          rally_snapshot_words, family_table_snapshot_words, private_snapshot::words}) {
        // k + 1 rather than k, so that word 0 is dirty too.
        for (int32_t k = 0; k < 64; ++k) words[k] = k + 1;
    }
    // Shorter than the others, so it is walked by its own length instead of 64.
    for (int32_t &word : ttt_snapshot_words) word = 7;
    family_table_snapshot_word_count = 3;
    family_table_snapshot_visible_hash = 3;
    private_snapshot::word_count = 20;
    private_snapshot::state_hash = 99;
}

void expect_every_snapshot_array_clear(const char *name) {
    for (const int32_t *words :
         {go_fish_snapshot_words, maze_snapshot_words, checkers_snapshot_words, naval_snapshot_words,
          word_match_snapshot_words, sketch_guess_snapshot_words, caption_party_snapshot_words, chess_snapshot_words,
          rally_snapshot_words, family_table_snapshot_words, private_snapshot::words}) {
        // ASSERT stops at the first word left over, instead of reporting up to 64 of them; it
        // leaves this helper only, and the calling test goes on.
        for (int32_t k = 0; k < 64; ++k) ASSERT_EQ(words[k], 0) << name << " word " << k;
    }
    for (int32_t word : ttt_snapshot_words) ASSERT_EQ(word, 0) << name;
    EXPECT_EQ(family_table_snapshot_word_count, 0) << name;
    EXPECT_EQ(family_table_snapshot_visible_hash, 0) << name;
    EXPECT_EQ(private_snapshot::word_count, 0) << name;
    EXPECT_EQ(private_snapshot::state_hash, 0) << name;
}

// The payload words of every chunk of the seat's view, in order, checking
// each chunk's own fields on the way.
std::vector<int32_t> collect_chunks(int32_t seat, int32_t expected_chunks) {
    std::vector<int32_t> words;
    for (int32_t i = 0; i < expected_chunks; ++i) {
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(shell::net_build_snapshot_chunk(5, seat, i), 1) << "chunk " << i;
        EnvelopeWords w = outbound_words();
        EXPECT_EQ(w[14], i);
        EXPECT_EQ(w[15], expected_chunks);
        // The hash covers the whole view, so each chunk carries the same one.
        EXPECT_EQ(w[17], test_hash(kGoFish, seat, 2));
        // Takes only as many words as the chunk declares, so a short last chunk adds no padding:
        // 33 words arrive as 16, 16 and 1.
        words.insert(words.end(), w.begin() + 18, w.begin() + 18 + w[13]);
    }
    return words;
}

std::vector<int32_t> expected_view(int32_t seat, int32_t count) {
    std::vector<int32_t> words;
    for (int32_t k = 0; k < count; ++k) words.push_back(test_word(seat, k));
    return words;
}

TEST_F(SessionSnapshotChunkTest, ViewOf33WordsTravelsAs16And16And1) {
    select_go_fish(0x03, 2);
    use_test_game(kGoFish, 33);
    EXPECT_EQ(collect_chunks(1, 3), expected_view(1, 33));
    EXPECT_EQ(outbound_words()[13], 1);  // the last chunk's one word
    EXPECT_EQ(outbound_words()[3], kGoFish);
    EXPECT_EQ(network_session_snapshot_word_count, 33);
    EXPECT_EQ(network_session_snapshot_chunk_count, 3);
    EXPECT_EQ(network_session_snapshot_hash, test_hash(kGoFish, 1, 2));
    EXPECT_EQ(test_view.last_seat, 1);
    EXPECT_EQ(test_view.last_revision, 2);

    std::string before = outbound_hex();
    dirty_every_snapshot_array();
    // Three chunks have indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(shell::net_build_snapshot_chunk(5, 1, 3), 0);
    // A refused chunk leaves the previous envelope as it was, while the counts, the hash and the
    // snapshot arrays are cleared.
    EXPECT_EQ(outbound_hex(), before);
    EXPECT_EQ(network_session_snapshot_word_count, 0);
    EXPECT_EQ(network_session_snapshot_chunk_count, 0);
    EXPECT_EQ(network_session_snapshot_hash, 0);
    expect_every_snapshot_array_clear("index 3");
}

TEST_F(SessionSnapshotChunkTest, ViewOf64WordsTravelsAsFourFullChunks) {
    select_go_fish(0x03, 2);
    use_test_game(kGoFish, 64, 64);  // go fish's array holds 64 words, its own view 49
    EXPECT_EQ(collect_chunks(0, 4), expected_view(0, 64));
    // 64 divides evenly by 16, so the last chunk is full and no empty fifth one follows.
    EXPECT_EQ(outbound_words()[13], 16);
}

TEST_F(SessionSnapshotChunkTest, FailedBuildsClearEverySnapshotArray) {
    select_go_fish(0x03, 2);
    struct Case {
        const char *name;
        int32_t words, seat, index;
    } cases[] = {
        {"65 words", 65, 1, 0},  {"no words", 0, 1, 0}, {"negative count", -4, 1, 0},
        {"index -1", 16, 1, -1}, {"index 4", 64, 1, 4},
    };
    for (const Case &c : cases) {
        use_test_game(kGoFish, c.words);
        dirty_every_snapshot_array();
        // A marker that must survive, showing that a failed build writes nothing to the outbound
        // buffer.
        for (int32_t &byte : network_session_outbound_bytes) byte = 0x33;
        EXPECT_EQ(shell::net_build_snapshot_chunk(5, c.seat, c.index), 0) << c.name;
        expect_every_snapshot_array_clear(c.name);
        EXPECT_EQ(network_session_outbound_bytes[0], 0x33) << c.name;
        EXPECT_EQ(network_session_snapshot_chunk_count, 0) << c.name;
    }
}

TEST_F(SessionSnapshotChunkTest, ParticipantsGetTheGameOthersTheRoom) {
    // Seat 2 is connected but was not seated in the game.
    session::seats::assigned[2] = 1;
    session::seats::connected[2] = 1;
    select_go_fish(0x03, 2);
    use_test_game(kGoFish, 20);
    EXPECT_EQ(shell::snapshot_game_for_seat(1), kGoFish);
    // 0 stands for the room, which is what a seat outside the participant mask is shown.
    EXPECT_EQ(shell::snapshot_game_for_seat(2), 0);

    ASSERT_EQ(shell::net_build_snapshot_chunk(4, 2, 0), 1);
    EnvelopeWords w = outbound_words();
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[13], 16);
    EXPECT_EQ(w[18 + 1], shell::kRoomViewSpectator);
    EXPECT_EQ(w[18 + 5], kGoFish);
    // The game's builder must not even run for a spectator, since its words are private to the
    // players.
    EXPECT_EQ(test_view.calls, 0);

    // Under a pregame card the room view says so for every seat.
    pregame_game_id = kGoFish;
    ASSERT_EQ(shell::net_build_snapshot_chunk(4, 2, 0), 1);
    EXPECT_EQ(outbound_words()[18 + 1], shell::kRoomViewPregame);

    // The open card does not take the game's view from a participant. Of 20 words, chunk 1 carries
    // the last 4, beginning with word 16, which is 2016 for seat 1.
    ASSERT_EQ(shell::net_build_snapshot_chunk(3, 1, 1), 1);
    w = outbound_words();
    EXPECT_EQ(w[3], kGoFish);
    EXPECT_EQ(w[4], 0);  // pack 0
    EXPECT_EQ(w[5], 1);
    EXPECT_EQ(w[6], 1);
    EXPECT_EQ(w[8], 3);
    EXPECT_EQ(w[9], 1);
    EXPECT_EQ(w[13], 4);
    EXPECT_EQ(w[18], test_word(1, 16));
}

TEST_F(SessionSnapshotChunkTest, WithoutAParticipantMaskEveryConnectedSeatPlays) {
    select_go_fish(0, 0);
    use_test_game(kGoFish, 5);
    ASSERT_EQ(shell::net_build_snapshot_chunk(3, 1, 0), 1);
    EXPECT_EQ(outbound_words()[3], kGoFish);
    // With an empty mask the connection alone decides, so dropping it sends the seat back to the
    // room view.
    session::seats::connected[1] = 0;
    EXPECT_EQ(shell::snapshot_game_for_seat(1), 0);
}

TEST_F(SessionSnapshotChunkTest, SelectedGameWithoutRulesSendsNothing) {
    selected_game = 15;  // a catalog entry, not implemented
    // Makes sure the refusal below meets a game without rules; if entry 15 ever gains them, this
    // stops the test and another entry is needed.
    ASSERT_LT(game_registry_rules_version(), 1);
    dirty_every_snapshot_array();
    EXPECT_EQ(shell::net_build_snapshot_chunk(3, 1, 0), 0);
    expect_every_snapshot_array_clear("catalog entry");
}

TEST_F(SessionSnapshotChunkTest, TicTacToeViewIsHashedHere) {
    selected_game = 1;
    room_participant_mask = 0x03;
    room_participant_count = 2;
    use_test_game(1, 14);
    ASSERT_EQ(shell::net_build_snapshot_chunk(3, 1, 0), 1);
    // The installed row hash would give 101002; the expected value is instead computed from the
    // words. The seed is 62 + 37 + 29 = 128, ending in 29 where the room view uses 23.
    uint32_t h = 2u * 31u + 1u * 37u + 29u;
    for (int32_t k = 0; k < 14; ++k) h = h * 43u + static_cast<uint32_t>(test_word(1, k));
    EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(h));
    EXPECT_EQ(outbound_words()[13], 14);

    // More words than tic-tac-toe's array holds never reach the snapshot;
    // a seat outside the room is not asked at all.
    use_test_game(1, 15);
    EXPECT_EQ(shell::snapshot_build_for_game(1, 2, 1), 0);
    // Also sets the call count back to zero, so the check below concerns seat 8 alone and not the
    // 15-word build before it.
    use_test_game(1, 14);
    EXPECT_EQ(shell::snapshot_build_for_game(8, 2, 1), 0);
    EXPECT_EQ(test_view.calls, 0);
}

TEST_F(SessionSnapshotChunkTest, GamesWithoutAViewFail) {
    for (int32_t game : {11, 20, 31, -1}) {
        EXPECT_EQ(shell::snapshot_build_for_game(1, 2, game), 0) << game;
        // The game asked for is recorded even when it has no view to build.
        EXPECT_EQ(snapshot_dispatch_game, game);
    }
    // A game that has not started has no view for any seat.
    EXPECT_EQ(shell::snapshot_build_for_game(1, 2, 3), 0);
    EXPECT_EQ(shell::snapshot_build_for_game(1, 2, 21), 0);
}

}  // namespace
}  // namespace guest_test
