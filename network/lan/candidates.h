// Which of the machine's IPv4 addresses a phone on the local network could
// reach us at. Pure functions over a list of addresses, so the choice can
// be checked without the machine's real adapters.
#ifndef TALVEX_NET_LAN_CANDIDATES_H
#define TALVEX_NET_LAN_CANDIDATES_H

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvex::net {

// True for an address worth advertising: anything except "this network"
// (0.x), loopback (127.x), multicast and reserved (224.x and up),
// link-local (169.254.x), and the protocol-assignment, documentation and
// benchmarking blocks 192.0.0.x, 192.0.2.x, 198.18-19.x, 198.51.100.x and
// 203.0.113.x. Private and public addresses both count.
bool is_lan_candidate(uint32_t address);

// The name of the block that rules the address out, such as "loopback" or
// "documentation range"; nullptr for a candidate.
const char *lan_exclusion_reason(uint32_t address);

// The candidates among the addresses, sorted, each once (the same address
// on two adapters counts once).
std::vector<uint32_t> lan_candidates(std::span<const uint32_t> addresses);

// The one candidate, or nullopt when there is none or more than one: we
// never guess between adapters.
std::optional<uint32_t> select_lan_candidate(std::span<const uint32_t> addresses);

}  // namespace talvex::net

#endif
