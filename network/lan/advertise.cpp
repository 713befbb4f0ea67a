// Choosing the address the join card shows when the room listens on all
// interfaces (advertise.h).
#include "lan/advertise.h"

#include <cstdlib>

#include "lan/candidates.h"
#include "lan/interfaces.h"
#include "lan/ipv4.h"

namespace talvex::net {

std::optional<uint32_t> parse_advertise_ipv4(std::string_view value) {
    std::optional<uint32_t> address = parse_ipv4(value);
    if (!address) return std::nullopt;
    bool multicast = (*address >> 28) == 0xE;  // 224.0.0.0 to 239.255.255.255
    if (multicast || *address == 0 || *address == 0xFFFFFFFF) return std::nullopt;
    return address;
}

AdvertiseChoice choose_advertised_address(std::optional<std::string_view> variable, AddressLister list_addresses) {
    if (variable) {
        std::optional<uint32_t> address = parse_advertise_ipv4(*variable);
        // A variable set to an empty string ends here too, since parse_ipv4 finds no digit in it;
        // only an unset one reaches the lister.
        if (!address) return {AdvertiseOutcome::invalid_configuration, 0, {}};
        return {AdvertiseOutcome::chosen, *address, {}};
    }
    std::optional<std::vector<uint32_t>> addresses = list_addresses();
    if (!addresses) return {AdvertiseOutcome::no_address_list, 0, {}};
    std::vector<uint32_t> candidates = lan_candidates(*addresses);
    if (candidates.empty()) return {AdvertiseOutcome::no_candidate, 0, std::move(*addresses)};
    if (candidates.size() > 1) return {AdvertiseOutcome::several_candidates, 0, std::move(*addresses)};
    // The candidates are a vector of their own, so moving the full list into the result leaves
    // candidates[0] intact.
    return {AdvertiseOutcome::chosen, candidates[0], std::move(*addresses)};
}

AdvertiseChoice choose_advertised_address() {
    const char *value = std::getenv(kAdvertiseVariable);
    std::optional<std::string_view> variable;
    // A string_view must not be built from a null pointer, so an unset variable stays nullopt. The
    // view points into the environment, which must not change until the choice is made.
    if (value != nullptr) variable = value;
    return choose_advertised_address(variable, list_interface_ipv4);
}

}  // namespace talvex::net
