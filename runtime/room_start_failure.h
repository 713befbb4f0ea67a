// Why the room could not start, as one line that also says what to do.
//
// The network library answers a refused start with a null handle and
// nothing else, so the runtime works the reason out itself: it repeats the
// start's checks in the start's own order, with the library's own code for
// them (guest bundle parser, advertised address, listening socket), and
// names the first that fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "network/lan/advertise.h"
#include "runtime/whole_file.h"

// The guest bundle could not be read from `path` (`error` is errno after the
// failed read). A null path: the asset root is unset or too long.
std::string explain_unreadable_bundle(const char *path, WholeFileResult result, int error);

// A start the library refused, and what it was started with.
struct RefusedStart {
    const char *bundle_path;
    const uint8_t *bundle;
    size_t bundle_length;
    const char *advertise_variable;  // its value, or null when it is not set
    talvex::net::AddressLister list_addresses;
    uint16_t port;  // the port asked for; 0 any free one
};

std::string explain_refused_start(const RefusedStart &start);
