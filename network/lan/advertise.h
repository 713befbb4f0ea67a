// The address put into the join card when the room server listens on all
// interfaces (0.0.0.0): the one given in TALVEX_NETWORK_ADVERTISE_IPV4,
// else the machine's single LAN candidate.
#ifndef TALVEX_NET_LAN_ADVERTISE_H
#define TALVEX_NET_LAN_ADVERTISE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace talvex::net {

inline constexpr const char *kAdvertiseVariable = "TALVEX_NETWORK_ADVERTISE_IPV4";

// The last three are the start's network failure; they are told apart only
// so that a refused start can be explained.
enum class AdvertiseOutcome {
    chosen,                 // address holds the advertised address
    invalid_configuration,  // the variable is set to an unacceptable value
    no_address_list,        // the adapters could not be listed
    no_candidate,           // none of the adapters' addresses is a candidate
    several_candidates,     // more than one distinct candidate: no guessing
};

struct AdvertiseChoice {
    AdvertiseOutcome outcome;
    uint32_t address;            // meaningful only when outcome is chosen
    std::vector<uint32_t> seen;  // the adapters' addresses, when they were looked at
};

// The variable's value as an address: strict dotted decimal (see
// parse_ipv4) and neither multicast (224-239.x), 0.0.0.0 nor
// 255.255.255.255. Loopback, link-local and any other address are fine.
std::optional<uint32_t> parse_advertise_ipv4(std::string_view value);

// Lists the adapters' addresses; list_interface_ipv4 in the real program.
using AddressLister = std::optional<std::vector<uint32_t>> (*)();

// The choice itself. `variable` is the variable's value, or nullopt when it
// is not set. A set variable decides alone: the lister is not called and a
// bad value never falls back to the adapters.
AdvertiseChoice choose_advertised_address(std::optional<std::string_view> variable, AddressLister list_addresses);

// The same, reading the variable from the process environment and the
// machine's adapters.
AdvertiseChoice choose_advertised_address();

}  // namespace talvex::net

#endif
