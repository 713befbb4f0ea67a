/*
 * Decides which address is offered to other devices. A set variable settles the matter alone, even
 * when its value is bad; only an unset one leads to the adapter list, which must then yield
 * exactly one usable address. The lister is passed in as a function, so the tests feed fixed lists
 * and count the calls in lister_calls, which each case resets first.
 */
#include "lan/advertise.h"

#include <gtest/gtest.h>

#include "lan/ipv4.h"
#include "scoped_env.h"

namespace talvex::net {
namespace {

uint32_t ip(const char *text) {
    // value() throws on text that does not parse, so a typo in a test address fails the test
    // instead of comparing a wrong number.
    return parse_ipv4(text).value();
}

// Fake adapter lists; `lister_calls` shows whether the adapters were
// looked at.
int lister_calls = 0;
std::optional<std::vector<uint32_t>> one_lan_adapter() {
    lister_calls++;
    // Loopback is filtered out, which leaves one candidate.
    return std::vector<uint32_t>{ip("127.0.0.1"), ip("192.168.1.20")};
}
std::optional<std::vector<uint32_t>> two_lan_adapters() {
    lister_calls++;
    return std::vector<uint32_t>{ip("192.168.1.20"), ip("10.0.0.5")};
}
std::optional<std::vector<uint32_t>> only_loopback() {
    lister_calls++;
    // Neither loopback nor link-local counts as a candidate, so this list is readable but yields
    // nothing.
    return std::vector<uint32_t>{ip("127.0.0.1"), ip("169.254.10.10")};
}
std::optional<std::vector<uint32_t>> unlistable() {
    lister_calls++;
    // No list at all, which must be reported differently from a list without candidates.
    return std::nullopt;
}

TEST(AdvertiseVariable, AcceptsAnyPlainUnicastAddress) {
    // Loopback and link-local are the user's call when set explicitly.
    for (const char *text : {"192.168.1.20", "127.0.0.1", "169.254.10.10", "10.0.0.5", "223.255.255.255", "240.0.0.1",
                             "255.255.255.254", "0.0.0.1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_advertise_ipv4(text), ip(text));
    }
}

TEST(AdvertiseVariable, RefusesMalformedMulticastAndSpecialAddresses) {
    for (const char *text : {"", "192.168.001.20", "192.168.1.20 ", "255.255.255.255", "0.0.0.0", "224.0.0.1",
                             "239.255.255.255", "localhost", "192.168.1", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_advertise_ipv4(text).has_value());
    }
}

TEST(AdvertisedAddress, SetVariableDecidesAloneWithoutLookingAtAdapters) {
    struct Case {
        const char *value;
        AdvertiseOutcome outcome;
    } cases[] = {
        {"192.168.1.20", AdvertiseOutcome::chosen},
        {"10.9.8.7", AdvertiseOutcome::chosen},
        {"224.0.0.1", AdvertiseOutcome::invalid_configuration},
        {"192.168.001.20", AdvertiseOutcome::invalid_configuration},
        {"", AdvertiseOutcome::invalid_configuration},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        lister_calls = 0;
        // An empty value still counts as set and is an error; only nullopt means unset.
        AdvertiseChoice choice = choose_advertised_address(std::string_view(c.value), one_lan_adapter);
        EXPECT_EQ(choice.outcome, c.outcome);
        if (c.outcome == AdvertiseOutcome::chosen) {
            EXPECT_EQ(choice.address, ip(c.value));
        }
        EXPECT_EQ(lister_calls, 0);  // no fallback to the adapters, even on a bad value
    }
}

TEST(AdvertisedAddress, UnsetVariableNeedsExactlyOneLanCandidate) {
    struct Case {
        const char *name;
        AddressLister lister;
        AdvertiseOutcome outcome;
    } cases[] = {
        {"one", one_lan_adapter, AdvertiseOutcome::chosen},
        {"two", two_lan_adapters, AdvertiseOutcome::several_candidates},
        {"none", only_loopback, AdvertiseOutcome::no_candidate},
        {"unlistable", unlistable, AdvertiseOutcome::no_address_list},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lister_calls = 0;
        AdvertiseChoice choice = choose_advertised_address(std::nullopt, c.lister);
        EXPECT_EQ(choice.outcome, c.outcome);
        EXPECT_EQ(lister_calls, 1);
        // The address is checked only for a chosen outcome; the other cases make no promise about
        // it.
        if (c.outcome == AdvertiseOutcome::chosen) {
            EXPECT_EQ(choice.address, ip("192.168.1.20"));
        }
    }
}

TEST(AdvertisedAddress, ReadsTheVariableFromTheEnvironment) {
    ScopedEnv env(kAdvertiseVariable);
    env.set("192.168.1.20");
    AdvertiseChoice choice = choose_advertised_address();
    EXPECT_EQ(choice.outcome, AdvertiseOutcome::chosen);
    EXPECT_EQ(choice.address, ip("192.168.1.20"));

    // The second call must see the new value, so the variable has to be read on each call and not
    // remembered.
    env.set("255.255.255.255");
    EXPECT_EQ(choose_advertised_address().outcome, AdvertiseOutcome::invalid_configuration);
}

}  // namespace
}  // namespace talvex::net
