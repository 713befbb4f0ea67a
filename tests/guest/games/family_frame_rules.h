// A family-table game's rules as a table run through the shared-table
// frame: each row starts the game afresh, plays its earlier actions, lets a
// row change the state as only a restore could, then sends one action and
// checks the code, whether the frame counted the seat's ordinal, and what
// changed in the game.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "family_table_fixture.h"

namespace guest_test {

struct FrameAct {
    int32_t seat, first, second;
};

struct FrameRule {
    const char *what;
    std::vector<FrameAct> before;
    FrameAct act;
    int32_t code;
    bool ordinal_counted;  // the frame's ordinal (and last sequence) of the seat advanced
    int32_t revision_step;
    int32_t progress_step;        // of the game global the table names
    std::function<void()> setup;  // runs before the action, when set
};

class FamilyGameFrameTest : public FamilyTableTest {
protected:
    // `revision` and `progress` are the game's globals the rows step.
    void run_rules(int32_t game, int32_t seed, int32_t count, const std::vector<FrameRule> &rules,
                   const int32_t *revision, const int32_t *progress) {
        for (const FrameRule &rule : rules) {
            SCOPED_TRACE(rule.what);
            ASSERT_EQ(start(game, seed, count), 1);
            for (const FrameAct &a : rule.before) ASSERT_EQ(act(game, a.seat, a.first, a.second), 0);
            if (rule.setup) rule.setup();
            int32_t slot = rule.act.seat & 7;
            int32_t ordinal = family_table_gameplay_ordinal[slot];
            int32_t revision_before = *revision;
            int32_t progress_before = *progress;
            EXPECT_EQ(act(game, rule.act.seat, rule.act.first, rule.act.second), rule.code);
            EXPECT_EQ(family_table_gameplay_ordinal[slot], ordinal + (rule.ordinal_counted ? 1 : 0));
            EXPECT_EQ(*revision, revision_before + rule.revision_step);
            EXPECT_EQ(*progress, progress_before + rule.progress_step);
        }
    }

    // The frame's view of a seat is the game's own words, with the game's
    // progress as the simulation value and the frame's visible hash.
    void expect_frame_view(int32_t game, int32_t viewer, const int32_t *game_words, int32_t words,
                           int32_t progress) {
        ASSERT_EQ(family_games::family_table_build_snapshot(game, viewer, 12), words);
        EXPECT_EQ(family_words(), std::vector<int32_t>(game_words, game_words + words));
        EXPECT_EQ(family_table_snapshot_simulation_value, progress);
        EXPECT_EQ(family_table_snapshot_visible_hash, family_games::family_table_visible_hash(game, viewer, 12));
        EXPECT_EQ(family_table_snapshot_viewer_seat, viewer);
    }
};

}  // namespace guest_test
