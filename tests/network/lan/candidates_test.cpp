/*
 * Covers the filter that decides which adapter addresses other devices could use, and the
 * selection built on it. Selection gives an address only when exactly one distinct candidate
 * remains, so both none and several come back as nullopt. Addresses are 32-bit numbers with the
 * first octet highest. Only the last test touches the real machine.
 */
#include "lan/candidates.h"

#include <gtest/gtest.h>

#include <vector>

#include "lan/interfaces.h"
#include "lan/ipv4.h"

namespace talvex::net {
namespace {

uint32_t ip(const char *text) {
    return parse_ipv4(text).value();
}

TEST(LanCandidates, KeepsOnlyReachableUnicastAddresses) {
    struct Case {
        const char *address;
        bool candidate;
    } cases[] = {
        {"192.168.1.20", true},  {"10.0.0.5", true},        {"172.16.4.4", true},       {"8.8.8.8", true},
        {"100.64.0.1", true},    {"223.255.255.255", true}, {"169.253.255.255", true},  {"169.255.0.0", true},
        {"192.0.1.255", true},   {"192.0.3.0", true},       {"198.17.255.255", true},   {"198.20.0.0", true},
        {"198.51.99.1", true},   {"198.51.101.1", true},    {"203.0.112.1", true},      {"203.0.114.1", true},
        {"1.0.0.0", true},       {"126.255.255.255", true}, {"128.0.0.0", true},        {"0.0.0.0", false},
        {"0.1.2.3", false},      {"127.0.0.1", false},      {"127.255.255.255", false}, {"224.0.0.1", false},
        {"239.1.1.1", false},    {"240.0.0.1", false},      {"255.255.255.255", false}, {"169.254.10.10", false},
        {"192.0.0.8", false},    {"192.0.2.1", false},      {"198.18.0.1", false},      {"198.19.255.255", false},
        {"198.51.100.7", false}, {"203.0.113.9", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(is_lan_candidate(ip(c.address)), c.candidate);
    }
}

// Duplicates are merged before counting: one address on two adapters is still a single choice,
// while three entries with two distinct addresses remain ambiguous.
TEST(LanCandidates, SelectsOnlyASingleDistinctCandidate) {
    struct Case {
        const char *name;
        std::vector<uint32_t> adapters;
        std::optional<uint32_t> chosen;
    } cases[] = {
        {"no adapters", {}, std::nullopt},
        {"only loopback and link-local", {ip("127.0.0.1"), ip("169.254.10.10")}, std::nullopt},
        {"one address among excluded ones",
         {ip("127.0.0.1"), ip("192.168.1.20"), ip("169.254.1.1")},
         ip("192.168.1.20")},
        {"same address on two adapters", {ip("192.168.1.20"), ip("192.168.1.20")}, ip("192.168.1.20")},
        {"two distinct addresses", {ip("192.168.1.20"), ip("10.0.0.5")}, std::nullopt},
        {"two distinct plus a duplicate", {ip("10.0.0.5"), ip("192.168.1.20"), ip("10.0.0.5")}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select_lan_candidate(c.adapters), c.chosen);
    }
}

TEST(LanCandidates, ListIsSortedAndDistinct) {
    std::vector<uint32_t> adapters = {ip("192.168.1.20"), ip("10.0.0.5"), ip("127.0.0.1"), ip("10.0.0.5"),
                                      ip("172.16.0.1")};
    std::vector<uint32_t> expected = {ip("10.0.0.5"), ip("172.16.0.1"), ip("192.168.1.20")};
    EXPECT_EQ(lan_candidates(adapters), expected);
}

TEST(LanInterfaces, ListsTheMachinesAdapters) {
    // What the machine has differs; the list itself must be obtainable.
    EXPECT_TRUE(list_interface_ipv4().has_value());
}

}  // namespace
}  // namespace talvex::net
