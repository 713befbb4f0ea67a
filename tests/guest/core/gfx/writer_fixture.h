// Writer tests: a bound guest state with an open frame, header words by
// name, and texts of any length registered as literals.
#pragma once

#include <deque>
#include <string>

#include "guest/core/gfx/command_writer.h"
#include "guest/guest_state.h"
#include "core/guest_core_fixture.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"

namespace guest_test {

class WriterTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        gfx_frame_begin();
    }

    static int32_t &word(gfx_cmd::Word w) { return gfx_cmd_i32[w]; }
    static int32_t order_entry(int32_t k) { return gfx_cmd_i32[gfx_cmd::record_at(gfx_cmd::kOrderEntries, k)]; }

    // The key of a literal of `length` letters, cycling through the alphabet
    // from a different letter each time; the text lives as long as the test.
    uint32_t text_of_length(size_t length) {
        size_t first = texts_.size();
        std::string &text = texts_.emplace_back(length, 'a');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + (first + i) % 26);
        uint32_t key = talvex::fnv1a(text);
        aot_register_literal(key, text.c_str());
        return key;
    }

    // Fills the order list with clip pops, which need no pool.
    static void fill_order_list(int32_t entries) {
        for (int32_t i = 0; i < entries; ++i) gfx_clip_end();
    }

private:
    std::deque<std::string> texts_;
};

}  // namespace guest_test
