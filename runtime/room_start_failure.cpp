/*
 * Turns a room start that failed into one line giving a reason and some advice. For a refused
 * start it goes through the possible causes again, in the order bundle, advertised address,
 * listening port, and reports the first that fails; when all pass, the listener thread is what
 * remains. The checks run anew, so the answer describes the machine at the time of the call. A
 * bundle that could not be read at all has its own entry point, which works from the read result
 * and error number it is given.
 */
#include "runtime/room_start_failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "network/guest_bundle.h"
#include "network/lan/candidates.h"
#include "network/lan/ipv4.h"
#include "network/platform/socket.h"
#include "runtime/net_bridge.h"

using namespace talvex::net;

namespace {

constexpr const char *kPrefix = "Talvex room could not start: ";
constexpr const char *kAdvertiseAdvice = "set TALVEX_NETWORK_ADVERTISE_IPV4=<address phones can reach>";
constexpr const char *kBundleAdvice = "rebuild or reinstall the program";
constexpr size_t kMostAddressesNamed = 16;  // keeps the line short on a machine full of bridges
// This limit and the path's count bytes of input; escaping can make the text up to four times as
// long.
constexpr size_t kMostValueBytes = 64;      // of the variable's value
constexpr size_t kMostPathBytes = 1024;

std::string line(const std::string &reason, const char *advice) {
    return std::string(kPrefix) + reason + "; " + advice;
}

// A text from outside as printable ASCII on one line: other bytes as \xNN,
// and cut after `most` bytes.
std::string printable(const char *value, size_t most) {
    std::string text;
    size_t length = strlen(value);
    for (size_t i = 0; i < length && i < most; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        // Backslash and quote are escaped too, so a value cannot close the quotes put around it,
        // and a backslash in the output always starts an escape. A newline becomes \x0A.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            text += static_cast<char>(c);
        } else {
            // An escape takes four characters and a NUL. The unsigned char above matters here: a
            // negative char would print as more than two digits.
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    if (length > most) text += "...";
    return text;
}

// "a, b, c", at most kMostAddressesNamed of them, each followed by what
// `describe` gives (may be empty).
template <typename Describe>
std::string address_list(const std::vector<uint32_t> &addresses, Describe describe) {
    std::string text;
    for (size_t i = 0; i < addresses.size() && i < kMostAddressesNamed; ++i) {
        if (i > 0) text += ", ";
        text += format_ipv4(addresses[i]) + describe(addresses[i]);
    }
    // With 20 addresses, 16 are named and " and 4 more" follows.
    if (addresses.size() > kMostAddressesNamed) {
        text += " and " + std::to_string(addresses.size() - kMostAddressesNamed) + " more";
    }
    return text;
}

std::vector<uint32_t> sorted_distinct(std::vector<uint32_t> addresses) {
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

// Why no address could be advertised, or nullopt when one could.
std::optional<std::string> explain_address(const RefusedStart &start) {
    std::optional<std::string_view> variable;
    // Null leaves the optional empty, which keeps an unset variable apart from one set to an empty
    // text.
    if (start.advertise_variable != nullptr) variable = start.advertise_variable;
    AdvertiseChoice choice = choose_advertised_address(variable, start.list_addresses);
    switch (choice.outcome) {
        case AdvertiseOutcome::chosen:
            return std::nullopt;
        case AdvertiseOutcome::invalid_configuration:
            return line(std::string(kAdvertiseVariable) + " is \"" +
                            printable(start.advertise_variable, kMostValueBytes) +
                            "\", which is not a usable IPv4 address (four numbers 0-255 without leading zeros; "
                            "not multicast, 0.0.0.0 or 255.255.255.255)",
                        kAdvertiseAdvice);
        case AdvertiseOutcome::no_address_list:
            return line("the machine's network addresses could not be listed", kAdvertiseAdvice);
        case AdvertiseOutcome::no_candidate: {
            // An address seen more than once is listed once, and the sort makes the line
            // independent of the order in which addresses were found.
            std::vector<uint32_t> seen = sorted_distinct(choice.seen);
            if (seen.empty())
                return line("no address phones can reach; the machine has no IPv4 address", kAdvertiseAdvice);
            std::string passed_over = address_list(
                seen, [](uint32_t address) { return std::string(" (") + lan_exclusion_reason(address) + ")"; });
            return line("no address phones can reach; passed over " + passed_over, kAdvertiseAdvice);
        }
        case AdvertiseOutcome::several_candidates: {
            // Only the candidates among the seen addresses are named, with nothing after each,
            // since here the choice between them is the problem and not why one was passed over.
            std::string candidates = address_list(lan_candidates(choice.seen), [](uint32_t) { return std::string(); });
            return line("several addresses phones might reach (" + candidates + ") and it will not guess",
                        kAdvertiseAdvice);
        }
    }
    // Each case above returns, so this is reached only by a value outside them, which counts as no
    // address problem.
    return std::nullopt;
}

// Why listening on every interface fails, or nullopt when it works. The
// probe socket closes again at once.
std::optional<std::string> explain_listen(uint16_t port) {
    int error = 0;
    if (listen_tcp(Endpoint{0, port}, &error)) return std::nullopt;
    std::string where = port == 0 ? "any free port" : "port " + std::to_string(port);
    // With port 0 the system picks the port, so no single program can be blamed for holding it;
    // the advice about a busy port is kept for a port that was asked for by number.
    const char *advice = port != 0 && error == EADDRINUSE ? "stop the program that holds the port"
                                                          : "allow this program to accept network connections";
    return line("it could not listen for phones on " + where + " (" + strerror(error) + ")", advice);
}

}  // namespace

std::string explain_unreadable_bundle(const char *path, WholeFileResult result, int error) {
    if (path == nullptr)
        return line("the asset folder (TALVEX_ASSET_ROOT) is not set or its path is too long", kBundleAdvice);
    std::string why;
    switch (result) {
        // Only a failed open uses `error`; the other results have fixed wording, so the number
        // does not matter for them.
        case WholeFileResult::open_failed:
            why = strerror(error);
            break;
        case WholeFileResult::bad_size:
            why = "its size is not 1 to " + std::to_string(kGuestBundleLimit) + " bytes";
            break;
        case WholeFileResult::alloc_failed:
            why = "out of memory";
            break;
        // Covers failed seeks, rewinds and reads, which call for the same advice.
        default:
            why = "a read failed";
            break;
    }
    return line("the guest bundle " + printable(path, kMostPathBytes) + " could not be read (" + why + ")",
                kBundleAdvice);
}

std::string explain_refused_start(const RefusedStart &start) {
    BundleResult parsed = parse_guest_bundle(start.bundle, start.bundle_length);
    // get_if gives null when the parse result holds something other than an error, and the search
    // then moves on to the address.
    if (const BundleError *error = std::get_if<BundleError>(&parsed)) {
        return line("the guest bundle " + printable(start.bundle_path, kMostPathBytes) +
                        " could not be read (not a guest bundle: " + bundle_error_name(*error) + ")",
                    kBundleAdvice);
    }
    if (std::optional<std::string> address = explain_address(start)) return *address;
    // Tried after the address, so when both are at fault the line speaks of the address only.
    if (std::optional<std::string> listen = explain_listen(start.port)) return *listen;
    // The start's last step: the listener thread could not be started.
    return line("the room server could not start its listener thread", "try again");
}
