// Fuzzes the dotted-decimal IPv4 parser and the advertise-variable check.
//
// Properties checked on every input:
//   - an accepted text is canonical: printing the address gives the same text;
//   - the advertise check accepts a subset of the plain parser, never a
//     multicast, all-zero or all-ones address;
//   - any four bytes print to a text that parses back to the same address.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "lan/advertise.h"
#include "lan/ipv4.h"

using namespace talvex::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);

    std::optional<uint32_t> address = parse_ipv4(text);
    if (address && format_ipv4(*address) != text) std::abort();

    std::optional<uint32_t> advertised = parse_advertise_ipv4(text);
    if (advertised) {
        if (!address || *advertised != *address) std::abort();
        if ((*advertised >> 28) == 0xE || *advertised == 0 || *advertised == 0xFFFFFFFF) std::abort();
    }

    if (size >= 4) {
        uint32_t raw;
        std::memcpy(&raw, data, 4);
        std::optional<uint32_t> back = parse_ipv4(format_ipv4(raw));
        if (!back || *back != raw) std::abort();
    }
    return 0;
}
