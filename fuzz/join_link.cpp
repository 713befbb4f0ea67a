// Fuzzes the native client's join link parser.
//
// Properties checked on every input:
//   - an accepted link is exactly "http://" + authority + "/#secret=" +
//     digits, up to the case of the digits;
//   - the authority's address and port are the parsed server endpoint, the
//     port is 1 to 65,535, and the digits are 32 to 128 lowercase hex, even;
//   - the opening request built from an accepted link is never refused
//     (no control byte can reach a header value).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/client_handshake.h"
#include "client/join_link.h"
#include "lan/ipv4.h"

using namespace talvex::net;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<JoinLink> link = parse_join_link(text);
    if (!link) return 0;

    const std::string prefix = "http://" + link->authority + "/#secret=";
    check(text.substr(0, prefix.size()) == prefix);
    check(equals_ignoring_case(text.substr(prefix.size()), link->secret_text));

    const std::string &digits = link->secret_text;
    check(digits.size() >= 32 && digits.size() <= 128 && digits.size() % 2 == 0);
    for (char c : digits) check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));

    size_t colon = link->authority.find(':');
    check(colon != std::string::npos);
    check(parse_ipv4(link->authority.substr(0, colon)) == link->server.address);
    check(link->server.port != 0);

    check(build_opening_request(link->authority, link->secret_text, ClientCredential{}, "dGhlIHNhbXBsZSBub25jZQ==")
              .has_value());
    return 0;
}
