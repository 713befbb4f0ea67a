// Every guest-core test starts from the guest state's starting values, bound
// in a fresh key store with the host buffers zeroed as the runtime does at
// start-up, and from an empty placeholder record.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guest/core/registration.h"
#include "guest/guest_state.h"
#include "guest/placeholders/call_record.h"
#include "guest/shell/game_contract.h"
#include "guest_state_support.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

namespace guest_test {

class GuestCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_guest_state_to_start();
        aot_reset();
        aot_register_guest_state();
        ASSERT_EQ(runtime_bind_host_buffers(), 1);
        placeholder_reset();
    }
    void TearDown() override {
        shell::game_contract_restore();  // a test may have put a game of its own in a row
        aot_reset();
        placeholder_reset();
    }
};

// The names of the recorded placeholder calls, oldest first.
inline std::vector<std::string> placeholder_names() {
    std::vector<std::string> names;
    for (size_t i = 0; i < placeholder_call_count(); ++i) names.emplace_back(placeholder_call_at(i)->name);
    return names;
}

// The arguments of the nth recorded call of this name (from 0); empty when
// there is none.
inline std::vector<int32_t> placeholder_args(const std::string &name, int nth = 0) {
    for (size_t i = 0; i < placeholder_call_count(); ++i) {
        const PlaceholderCall *call = placeholder_call_at(i);
        if (name == call->name && nth-- == 0) return std::vector<int32_t>(call->args, call->args + call->arg_count);
    }
    return {};
}

// Whether a guest function still stands in for code not built yet: its name
// is listed in PLACEHOLDERS.md, whose rows go when their subsystem lands. A
// stand-in records its calls; a built function records nothing, so a test
// that expects stand-in calls expects only those still listed.
inline bool stands_in(const std::string &name) {
    static const std::string listed = [] {
        std::ifstream file(std::string(TALVEX_SOURCE_DIR) + "/PLACEHOLDERS.md");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return listed.find("`" + name + "`") != std::string::npos;
}

// The calls among `calls` that still stand in, in their order.
inline std::vector<std::string> still_standing_in(const std::vector<std::string> &calls) {
    std::vector<std::string> standing;
    for (const std::string &call : calls) {
        if (stands_in(call)) standing.push_back(call);
    }
    return standing;
}

// Seats 0..n-1 taken and connected (seat k with client id and stable handle
// k + 1, as the host and phones hold them), every other seat free.
inline void set_connected_seats(int32_t n) {
    for (int32_t seat = 0; seat < 8; ++seat) {
        bool taken = seat < n;
        session::seats::assigned[seat] = taken ? 1 : 0;
        session::seats::connected[seat] = taken ? 1 : 0;
        session::seats::client_id[seat] = taken ? seat + 1 : 0;
        session::seats::stable_handle[seat] = taken ? seat + 1 : 0;
        session::seats::last_processed_sequence[seat] = 0;
    }
}

// Pointer slot 0 of the host frame on a design-sized display (2000 x 900),
// so logical and design positions agree.
inline void host_pointer_at(float x, float y, bool down, bool pressed, bool released) {
    runtime_host_frame::display::logical_width = 2000;
    runtime_host_frame::display::logical_height = 900;
    runtime_host_frame::pointer_count = 1;
    runtime_host_frame::pointers::x_logical[0] = x;
    runtime_host_frame::pointers::y_logical[0] = y;
    runtime_host_frame::pointers::is_down[0] = down ? 1 : 0;
    runtime_host_frame::pointers::went_down[0] = pressed ? 1 : 0;
    runtime_host_frame::pointers::went_up[0] = released ? 1 : 0;
}

}  // namespace guest_test
