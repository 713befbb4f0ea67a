/*
 * Keeps the one room server's handle in g_host and carries data between it, the guest's integer
 * arrays and the runtime. A start reads the bundle file into memory and hands it to the library; a
 * refusal leaves its explanation in g_start_failure. Incoming events land in g_event and are then
 * copied element by element into guest arrays, while outgoing messages are gathered from a guest
 * array into a byte buffer first. Stopping clears the handle, which is what lets another start go
 * ahead.
 */
#include "runtime/net_bridge.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talvex_network.h"
#include "network/lan/interfaces.h"
#include "runtime/guest_functions.h"
#include "runtime/room_start_failure.h"
#include "runtime/whole_file.h"

namespace {

const RoomStartSystem kMachine = {talvex_network_host_start_bind, talvex::net::list_interface_ipv4, 0};

RoomStartSystem g_system = kMachine;
TalvexNetworkHost *g_host;
HostEvent g_event;  // one poll at a time
std::string g_start_failure;

// Shared by both join texts; `copy` picks which one the library writes. The buffer is emptied
// before the room is looked for and again after a refusal, so a caller that ignores the result
// still reads a terminated, empty string.
int32_t copy_join_text(int32_t (*copy)(const TalvexNetworkHost *, char *, size_t, size_t *), char *buffer,
                       size_t capacity) {
    if (buffer == nullptr || capacity == 0) return -1;
    buffer[0] = '\0';
    if (g_host == nullptr) return -3;
    size_t length = 0;
    int32_t result = copy(g_host, buffer, capacity, &length);
    if (result != 0) {
        buffer[0] = '\0';
        return result;
    }
    return static_cast<int32_t>(length);
}

}  // namespace

int32_t runtime_net_start(void) {
    if (g_host != nullptr) return -2;
    g_start_failure.clear();
    const char *root = SDL_getenv("TALVEX_ASSET_ROOT");
    char path[2048];
    // A missing or empty variable takes the value -1 and so shares the branch below with a path
    // that does not fit. The file name and its slash are 21 characters, so a root of up to 2026
    // fits with the NUL.
    int written =
        root != nullptr && root[0] != '\0' ? snprintf(path, sizeof path, "%s/network_guest.bundle", root) : -1;
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) {
        g_start_failure = explain_unreadable_bundle(nullptr, WholeFileResult::open_failed, 0);
        return -1;
    }

    uint8_t *bundle = nullptr;
    size_t length = 0;
    WholeFileResult read = read_whole_file(path, 1, kGuestBundleLimit, &bundle, &length);
    if (read != WholeFileResult::ok) {
        // errno has to be the one the read left behind, so nothing that could change it may come
        // between the read and this call.
        g_start_failure = explain_unreadable_bundle(path, read, errno);
        return -1;
    }
    uint16_t port = 0;
    g_host = g_system.start_bind(g_system.port, 0, bundle, length, &port);
    if (g_host == nullptr) {
        // The library read the variable with getenv; so does the explanation.
        g_start_failure = explain_refused_start(
            {path, bundle, length, getenv(talvex::net::kAdvertiseVariable), g_system.list_addresses, g_system.port});
    }
    // Freed on both outcomes, and only now because explain_refused_start above still reads the
    // bundle.
    free(bundle);  // the library keeps its own parsed copy
    // The 16-bit port widens to a positive int32_t, so even 65535 cannot be mistaken for an error
    // code.
    return g_host != nullptr ? port : -3;
}

// The pointer leads into g_start_failure itself, so it holds only until a later start changes that
// string; copy the text to keep it.
const char *runtime_net_start_failure(void) {
    return g_start_failure.c_str();
}

// The struct is copied, so the caller's need not outlive the call. A room already running is left
// alone; the next start uses the new functions.
void net_bridge_set_room_start(const RoomStartSystem *system) {
    g_system = system != nullptr ? *system : kMachine;
}

void runtime_net_stop(void) {
    if (g_host == nullptr) return;
    talvex_network_host_stop(g_host);
    g_host = nullptr;
}

int32_t runtime_net_publish_supervision(void) {
    return talvex_network_host_publish_supervision_join_url(g_host);
}

int32_t runtime_net_copy_join_card(char *buffer, size_t capacity) {
    return copy_join_text(talvex_network_host_copy_join_card, buffer, capacity);
}

int32_t runtime_net_copy_join_link(char *buffer, size_t capacity) {
    return copy_join_text(talvex_network_host_copy_join_url, buffer, capacity);
}

int32_t guest_net_host_poll(uint32_t fields_key, int32_t fields_capacity, uint32_t bytes_key, int32_t bytes_capacity) {
    if (g_host == nullptr || fields_capacity < 3 || bytes_capacity < 0) return -1;
    int32_t polled = talvex_network_host_poll(g_host, &g_event);
    if (polled <= 0) return polled;
    // The cast is sound only because negative capacities were turned away above: -1 would become
    // 4294967295 and let every length through.
    if (g_event.length > static_cast<uint32_t>(bytes_capacity)) return -1;
    aot_int_array_set(fields_key, 0, 0, static_cast<int32_t>(g_event.kind));
    aot_int_array_set(fields_key, 0, 1, static_cast<int32_t>(g_event.connection_id));
    aot_int_array_set(fields_key, 0, 2, static_cast<int32_t>(g_event.length));
    for (uint32_t i = 0; i < g_event.length; ++i) {
        aot_int_array_set(bytes_key, 0, static_cast<int32_t>(i), g_event.data[i]);
    }
    return polled;
}

int32_t guest_net_host_send(int32_t connection_id, uint32_t bytes_key, int32_t length) {
    if (g_host == nullptr || connection_id <= 0 || length < 0 || length > 65536) return -1;
    // malloc(0) may return null, which would look like a failed allocation, so an empty message
    // still asks for one byte.
    uint8_t *buffer = static_cast<uint8_t *>(malloc(length == 0 ? 1 : static_cast<size_t>(length)));
    if (buffer == nullptr) return -1;
    // One element outside 0..255 drops the whole message; nothing is sent in part.
    if (aot_bytes_of_array(bytes_key, length, buffer, length) != length) {
        free(buffer);
        return -1;
    }
    int32_t result =
        talvex_network_host_send(g_host, static_cast<uint32_t>(connection_id), buffer, static_cast<size_t>(length));
    free(buffer);
    return result;
}

int32_t guest_net_host_forget_resume(int32_t connection_id) {
    if (g_host == nullptr || connection_id < 1) return -1;
    return talvex_network_host_forget_resume(g_host, static_cast<uint32_t>(connection_id));
}

int32_t guest_net_host_port(void) {
    return g_host == nullptr ? 0 : talvex_network_host_port(g_host);
}

int32_t guest_net_host_address(void) {
    char card[64];
    if (runtime_net_copy_join_card(card, sizeof card) <= 0) return 0;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char after = 0;
    if (sscanf(card, "http://%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &after) != 5 || after != ':') return 0;
    // Three digits admit values up to 999, which would spill into the neighbouring byte when
    // shifted.
    if (a > 255 || b > 255 || c > 255 || d > 255) return 0;
    return static_cast<int32_t>(a << 24 | b << 16 | c << 8 | d);
}

int32_t guest_net_host_status(void) {
    return g_host == nullptr ? 0 : talvex_network_host_status(g_host);
}

int32_t guest_net_random_seed(void) {
    return talvex_network_random_seed();
}

int32_t aot_bytes_of_array(uint32_t key, int32_t length, uint8_t *buffer, int32_t capacity) {
    if (length < 0 || buffer == nullptr || capacity < length) return -1;
    // A pass of checks before the pass that writes, so a bad element late in the array leaves the
    // buffer untouched.
    for (int32_t i = 0; i < length; ++i) {
        int32_t value = aot_int_array_get(key, 0, i);
        if (value < 0 || value > 255) return -1;
    }
    for (int32_t i = 0; i < length; ++i) buffer[i] = static_cast<uint8_t>(aot_int_array_get(key, 0, i));
    return length;
}
