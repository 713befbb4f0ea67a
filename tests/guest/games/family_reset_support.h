// Checks a family-table game's reset over every global of its prefix, so a
// global the reset forgets fails the test instead of slipping by.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "guest_state_support.h"

namespace guest_test {

// Every cell of every global named prefix... (companions aside) to `value`.
inline void fill_prefix(std::string_view prefix, int32_t value) {
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (std::string_view(g.name).substr(0, prefix.size()) != prefix || std::string_view(g.kind) == "companion") {
            continue;
        }
        for (size_t c = 0; c < g.capacity; c++) memcpy(static_cast<unsigned char *>(g.address) + 4 * c, &value, 4);
    }
}

// Every cell of every global named prefix... holds its reset value: the one
// listed in `reset_values`, else 0; a global in `kept` still holds `filled`,
// the value fill_prefix wrote before the reset.
inline void expect_prefix_reset(std::string_view prefix, const std::map<std::string, int32_t> &reset_values,
                                const std::set<std::string> &kept = {}, int32_t filled = 0) {
    size_t checked = 0;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        std::string name(g.name);
        if (name.compare(0, prefix.size(), prefix) != 0 || std::string_view(g.kind) == "companion") continue;
        auto listed = reset_values.find(name);
        int32_t expected = kept.count(name) != 0 ? filled : listed != reset_values.end() ? listed->second : 0;
        for (size_t c = 0; c < g.capacity; c++) EXPECT_EQ(cell(g, c), expected) << name << "[" << c << "]";
        checked += 1;
    }
    EXPECT_GT(checked, reset_values.size()) << "no globals named " << prefix;
}

}  // namespace guest_test
