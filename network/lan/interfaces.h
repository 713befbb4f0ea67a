// The IPv4 addresses of the machine's network adapters.
#ifndef TALVEX_NET_LAN_INTERFACES_H
#define TALVEX_NET_LAN_INTERFACES_H

#include <cstdint>
#include <optional>
#include <vector>

namespace talvex::net {

// Every IPv4 address of every adapter the system lists, up or down, in the
// system's order (duplicates kept). nullopt when the list cannot be had.
std::optional<std::vector<uint32_t>> list_interface_ipv4();

}  // namespace talvex::net

#endif
