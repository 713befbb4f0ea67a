// Choosing, from the machine's IPv4 addresses, those a phone on the local
// network could reach (candidates.h).
#include "lan/candidates.h"

#include <algorithm>

namespace talvex::net {

namespace {

// One excluded block: the address's top prefix_bits must equal base's.
struct Block {
    uint32_t base;
    // Must lie between 1 and 32: with 0, in_block would shift a 32-bit value by 32, which is
    // undefined.
    int prefix_bits;
    const char *name;
};

// Each base must have zeros below its prefix, or in_block could never match it. No two blocks
// overlap, so their order does not affect which name is reported.
constexpr Block kExcluded[] = {
    {0x00000000, 8, "this-network range"},           // 0.0.0.0/8
    {0x7F000000, 8, "loopback"},                     // 127.0.0.0/8
    {0xE0000000, 3, "multicast or reserved range"},  // 224.0.0.0/3, broadcast included
    {0xA9FE0000, 16, "link-local"},                  // 169.254.0.0/16
    {0xC0000000, 24, "protocol-assignment range"},   // 192.0.0.0/24
    {0xC0000200, 24, "documentation range"},         // 192.0.2.0/24
    {0xC6120000, 15, "benchmarking range"},          // 198.18.0.0/15
    {0xC6336400, 24, "documentation range"},         // 198.51.100.0/24
    {0xCB007100, 24, "documentation range"},         // 203.0.113.0/24
};

bool in_block(uint32_t address, const Block &block) {
    uint32_t mask = ~uint32_t{0} << (32 - block.prefix_bits);
    return (address & mask) == block.base;
}

}  // namespace

const char *lan_exclusion_reason(uint32_t address) {
    for (const Block &block : kExcluded) {
        if (in_block(address, block)) return block.name;
    }
    // Callers may keep a returned name, as it points to a string literal; null is what
    // is_lan_candidate takes as a pass.
    return nullptr;
}

bool is_lan_candidate(uint32_t address) {
    return lan_exclusion_reason(address) == nullptr;
}

std::vector<uint32_t> lan_candidates(std::span<const uint32_t> addresses) {
    std::vector<uint32_t> kept;
    for (uint32_t address : addresses) {
        if (is_lan_candidate(address)) kept.push_back(address);
    }
    // std::unique drops only neighbouring equals, so the sort has to come first.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

std::optional<uint32_t> select_lan_candidate(std::span<const uint32_t> addresses) {
    std::vector<uint32_t> kept = lan_candidates(addresses);
    if (kept.size() != 1) return std::nullopt;
    return kept[0];
}

}  // namespace talvex::net
