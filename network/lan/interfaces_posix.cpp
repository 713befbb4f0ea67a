// The IPv4 addresses of the machine's network adapters, read with getifaddrs
// (interfaces.h).
#include "lan/interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace talvex::net {

std::optional<std::vector<uint32_t>> list_interface_ipv4() {
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;

    std::vector<uint32_t> addresses;
    for (struct ifaddrs *entry = list; entry != nullptr; entry = entry->ifa_next) {
        // Entries without an address (or of another family) name the
        // adapter itself; whether it is up does not matter here.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto *in = reinterpret_cast<const struct sockaddr_in *>(entry->ifa_addr);
        addresses.push_back(ntohl(in->sin_addr.s_addr));
    }
    freeifaddrs(list);
    return addresses;
}

}  // namespace talvex::net
