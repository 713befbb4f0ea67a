// Random command sequences against a model of the pools: every frame the
// writer closes passes the runtime's acceptance (or fails only on clips the
// sequence left unbalanced), and every header count equals the commands
// that fit by the model.
#include <gtest/gtest.h>

#include <random>

#include "runtime/gfx/command_validation.h"
#include "writer_fixture.h"

namespace guest_test {
namespace {

using namespace gfx_cmd;

// What the header should say, kept apart from the writer's own arithmetic.
struct Model {
    // Counts what the writer should have taken in the current frame. The clip count never goes
    // down, since a pop gives no place back; only depth does.
    int32_t lines = 0, rects = 0, texts = 0, bytes = 0, clips = 0, runs = 0, instances = 0, order = 0;
    int32_t lines_refused = 0, rects_refused = 0, texts_refused = 0, clips_refused = 0, order_refused = 0;
    int32_t instances_refused = 0, runs_refused = 0;
    int32_t depth = 0;        // clip pushes minus pops the writer took
    bool unbalanced = false;  // a pop the writer took at depth 0
    // The open run: token 0 means none, and written is the number of pushes taken. After a run
    // closes, capacity and written keep old values, so the token has to be checked first.
    int32_t token = 0, capacity = 0, written = 0;

    // Looks without counting, for sprite runs, whose refusals for lack of order room do not go to
    // the order word.
    bool order_room() const { return order < kMaxOrder; }
    // An order entry for a command its pool took: false (and counted) when
    // the list is full.
    bool take_order() {
        if (!order_room()) {
            order_refused += 1;
            return false;
        }
        order += 1;
        return true;
    }
};

class WriterProperty : public WriterTest {
protected:
    // The fixed seed makes a failing frame come back on the next run with the same standard
    // library.
    std::mt19937 rng_{1};
    Model m_;
    // Hides the fixture's private member of the same name, which still owns the strings behind
    // these keys.
    std::vector<std::pair<uint32_t, int32_t>> texts_;  // key, length
    bool stray_pops_ = false;                          // pops at depth 0, which also overfill the order list
    int32_t favourite_ = 0;                            // the kind of half a frame's commands

    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(rng_); }
    float any_float() { return std::uniform_real_distribution<float>(-3000, 3000)(rng_); }
    template <typename T>
    T one_of(std::initializer_list<T> values) {
        // Repeating a value in the list raises its odds: {3, 3, 3, 0} gives 0 one time in four.
        return values.begin()[pick(0, static_cast<int32_t>(values.size()) - 1)];
    }

    void line_or_rect(bool line) {
        int32_t &mine = line ? m_.lines : m_.rects;
        int32_t &refused = line ? m_.lines_refused : m_.rects_refused;
        // The two kinds share one pool, so the room for one shrinks with the count of the other.
        int32_t others = line ? m_.rects : m_.lines;
        if (line) {
            gfx_emit_line(any_float(), any_float(), any_float(), any_float(), 1, 0, 0, 1);
        } else {
            gfx_fill_rect(any_float(), any_float(), any_float(), any_float(), 0, 1, 0, 1);
        }
        // The pool is tested first and the && stops there, so a full pool does not count an order
        // refusal. With the pool open and the list full, both refusal words go up.
        if (mine < kMaxPrimitives - others && m_.take_order()) {
            mine += 1;
        } else {
            refused += 1;
        }
    }

    void text() {
        auto [key, length] = texts_[static_cast<size_t>(pick(0, static_cast<int32_t>(texts_.size()) - 1))];
        gfx_emit_text(pick(0, 3), key, any_float(), any_float(), 1, 1, 1, 1);
        // A text of 1,500 keeps 1,024 bytes and takes 1,025 with its zero; an empty text still
        // takes a record and one byte.
        int32_t kept = std::min(length, 1024);
        bool room = m_.texts < kMaxTexts && m_.bytes + kept + 1 <= kMaxTextBytes;
        if (room && m_.take_order()) {
            m_.texts += 1;
            m_.bytes += kept + 1;
            return;
        }
        ++m_.texts_refused;
    }

    void clip_push() {
        gfx_clip_begin(any_float(), any_float(), any_float(), any_float());
        if (m_.clips < kMaxClips && m_.take_order()) {
            m_.clips += 1;
            m_.depth += 1;
        } else {
            m_.clips_refused += 1;
        }
    }

    void clip_pop() {
        gfx_clip_end();
        // A pop needs only an order entry. When the list is full it counts as a refused clip, and
        // the depth must stay as it was because the writer recorded nothing.
        if (!m_.take_order()) {
            m_.clips_refused += 1;
        } else if (m_.depth == 0) {
            // This stays set for the whole frame: a push that comes later cannot repair a pop that
            // found the stack empty.
            m_.unbalanced = true;
        } else {
            m_.depth -= 1;
        }
    }

    // A run opening with arguments that are sometimes refused; the clip is
    // -1 or one the frame already holds, as acceptance requires.
    void begin() {
        int32_t capacity = pick(-1, 6);
        int32_t clip = one_of<int32_t>({-1, -1, -2, m_.clips > 0 ? pick(0, m_.clips - 1) : -1});
        int32_t material = one_of({0, 0, 0, 1});
        int32_t token = gfx_sprite_writer_begin(capacity, clip, material, 0, 0, 0, 0);
        // Such a request is refused without being counted, whether or not a run is open.
        if (capacity <= 0) {
            EXPECT_EQ(token, 0);
            return;
        }
        // Only committed instances reduce the room, and only one run can be open, so the capacity
        // is compared with what closed runs have left.
        bool allowed = m_.token == 0 && capacity <= kMaxInstances - m_.instances && m_.runs < kMaxRuns &&
                       m_.order_room() && clip >= -1 && material == 0;
        // A failed ASSERT only leaves this method, so the frame loop checks HasFatalFailure before
        // the next command.
        ASSERT_EQ(token != 0, allowed);
        if (!allowed) {
            m_.instances_refused += capacity;
            m_.runs_refused += 1;
            return;
        }
        m_.token = token;
        m_.capacity = capacity;
        m_.written = 0;
    }

    void push() {
        // With no run open this gives 0 or 1, and both must be refused; hence the test for token >
        // 0 below, as 0 would otherwise match the model's own 0.
        int32_t token = one_of({m_.token, m_.token, m_.token + 1});
        int32_t sprite = one_of({3, 3, 3, 0});
        float w = one_of({12.5f, 12.5f, 0.0f}), h = one_of({7.0f, 7.0f, -1.0f});
        float source_w = one_of({0.0f, 0.0f, 4.0f}), source_h = one_of({0.0f, 0.0f, 4.0f});
        float scale = one_of({1.0f, -2.0f, 0.0f});
        int32_t taken = gfx_sprite_writer_push(token, sprite, -1, 0, any_float(), any_float(), w, h, 0, 0, source_w,
                                               source_h, 0, 0, scale, 1, any_float());
        // Source sides must be both zero or both set: 0 x 0 and 4 x 4 pass, 4 x 0 does not. A
        // negative scale mirrors and is valid; only 0 is refused.
        bool valid = sprite != 0 && w > 0 && h > 0 && (source_w == 0) == (source_h == 0) && scale != 0;
        bool allowed = token > 0 && token == m_.token && m_.written < m_.capacity && valid;
        ASSERT_EQ(taken, allowed ? 1 : 0);
        if (allowed) ++m_.written;
    }

    void end() {
        // Reaches one past the pushes taken, so that an end asking for too many is tried as well.
        int32_t count = pick(0, m_.written + 1);
        int32_t closed = gfx_sprite_writer_end(m_.token, count);
        bool allowed = m_.token > 0 && count <= m_.written;
        bool commits = allowed && count > 0;
        // Room seen at begin may be gone by now, because other commands can fill the order list
        // while the run is open. The end is then refused and the run stays open. A count of 0
        // needs no room and still closes.
        if (commits && (m_.runs >= kMaxRuns || !m_.order_room())) allowed = commits = false;
        ASSERT_EQ(closed, allowed ? 1 : 0);
        if (!allowed) return;
        if (commits) commit_run(count);
        m_.token = 0;
    }

    void cancel() {
        ASSERT_EQ(gfx_sprite_writer_cancel(m_.token), m_.token > 0 ? 1 : 0);
        m_.token = 0;
    }

    // A single sprite: a run of one, committed when its instance is valid.
    void sprite() {
        if (m_.token != 0) return;  // its opening would be refused and counted
        bool valid = pick(0, 3) != 0;
        gfx_draw_sprite_rotated(valid ? 3 : 0, any_float(), any_float(), 9, 9, pick(-720, 720), pick(-10, 300));
        // Opening comes before the instance is checked, so a sprite without room counts as refused
        // even when it is invalid. An invalid one that does open is cancelled and changes no
        // count.
        bool opens = 1 <= kMaxInstances - m_.instances && m_.runs < kMaxRuns && m_.order_room();
        if (!opens) {
            m_.instances_refused += 1;
            m_.runs_refused += 1;
        } else if (valid) {
            commit_run(1);
        }
    }

    void commit_run(int32_t count) {
        m_.instances += count;
        m_.runs += 1;
        // Adds the entry without take_order, since callers have already established that there is
        // room.
        m_.order += 1;
    }

    // Half the commands of a frame are its favourite kind, so that every pool
    // fills up in some frames.
    void random_command() {
        switch (pick(0, 1) == 0 ? favourite_ : pick(0, 11)) {
            case 0:
            case 1:
                return line_or_rect(true);
            case 2:
            case 3:
                return line_or_rect(false);
            case 4:
                return text();
            case 5:
                return clip_push();
            case 6:
                // In frames without stray pops, a pop that would find depth 0 becomes a push, so
                // the clip stack can still be balanced at the end.
                return stray_pops_ || m_.depth > 0 ? clip_pop() : clip_push();
            case 7:
                return begin();
            case 8:
                return push();
            case 9:
                return pick(0, 5) == 0 ? cancel() : end();
            case 10:
                return sprite();
            default:
                // Touches none of the counts the model keeps.
                return gfx_set_clear_colour(0.1f, 0.2f, 0.3f, 1);
        }
    }

    // Takes the model as an argument because a dropped frame is compared with an empty one instead
    // of m_.
    void expect_counts(const Model &m, int frame) {
        const std::pair<Word, int32_t> expected[] = {
            {kWordLines, m.lines},
            {kWordRects, m.rects},
            {kWordTexts, m.texts},
            {kWordTextBytes, m.bytes},
            {kWordClips, m.clips},
            {kWordRuns, m.runs},
            {kWordInstances, m.instances},
            {kWordOrderCount, m.order},
            {kWordLinesRefused, m.lines_refused},
            {kWordRectsRefused, m.rects_refused},
            {kWordTextsRefused, m.texts_refused},
            {kWordClipsRefused, m.clips_refused},
            {kWordOrderRefused, m.order_refused},
            {kWordInstancesRefused, m.instances_refused},
            {kWordRunsRefused, m.runs_refused},
        };
        for (auto [w, value] : expected) EXPECT_EQ(word(w), value) << "frame " << frame << ", word " << w;
    }
};

TEST_F(WriterProperty, ClosedFramesPassAcceptanceAndCountWhatFits) {
    for (size_t length : {0, 1, 7, 40, 300, 1500}) texts_.emplace_back(text_of_length(length), length);
    // 40 commands leave the pools roomy, while 24,000 exceed the order list's 16,656 entries.
    // About half go to the favourite kind, so some 12,000 or more lines can overrun their pool of
    // 10,000.
    const int32_t sizes[] = {40, 3000, 24000};
    for (int frame = 0; frame < 48; ++frame) {
        // On the first pass this closes the frame that SetUp opened; later passes have already
        // ended theirs.
        gfx_frame_end(0);
        gfx_frame_begin();
        m_ = Model{};
        // One frame in four has stray pops and the sizes repeat every three, so twelve frames pair
        // each size with both settings.
        stray_pops_ = frame % 4 == 3;
        favourite_ = pick(0, 11);
        int32_t commands = sizes[frame % 3];
        for (int32_t i = 0; i < commands && !HasFatalFailure(); ++i) random_command();
        ASSERT_FALSE(HasFatalFailure()) << "frame " << frame;
        while (m_.depth > 0 && m_.order_room()) clip_pop();
        // Leaves an open run in place about one time in four, to exercise the frame that must be
        // dropped.
        if (pick(0, 3) != 0 && m_.token != 0) cancel();
        bool kept = m_.token == 0;
        int32_t ended = gfx_frame_end(0);
        EXPECT_EQ(ended, 0);
        int32_t verdict = gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32);
        if (!kept) {
            EXPECT_EQ(word(kWordFlags), 0) << "frame " << frame << ": a run was left open";
            // An open run discards the whole frame, refusal counts included, so even a frame full
            // of commands must read as empty and pass acceptance.
            expect_counts(Model{}, frame);
            EXPECT_EQ(verdict, GFX_ACCEPTED) << "frame " << frame;
            continue;
        }
        EXPECT_NE(word(kWordFlags) & kFlagComplete, 0) << "frame " << frame;
        expect_counts(m_, frame);
        // Depth can remain above 0 when the order list had no room for the closing pops. That, or
        // a pop taken at depth 0, is the only reason for which a kept frame may fail acceptance.
        bool balanced = !m_.unbalanced && m_.depth == 0;
        EXPECT_EQ(verdict, balanced ? GFX_ACCEPTED : GFX_INVALID_CLIP_STACK) << "frame " << frame;
    }
}

}  // namespace
}  // namespace guest_test
