// The host functions of the C interface: thin wrappers that check their
// arguments, call the room server and turn the outcome into an integer.
#include <cstring>
#include <limits>
#include <new>

#include "connection/resume_table.h"
#include "guest_bundle.h"
#include "join_texts.h"
#include "platform/fault.h"
#include "room_server.h"
#include "supervision.h"
#include "talvex_network.h"

using namespace talvex::net;

// The opaque handle is the host record itself.
struct TalvexNetworkHost {
    std::unique_ptr<HostRecord> record;
};

// The caller of the C interface supplies this struct for talvex_network_host_poll to fill, so both
// sides must agree on its layout. A changed field or added padding stops the build here.
static_assert(sizeof(HostEvent) == 65548, "HostEvent must have no padding");

namespace {

// Both start functions end here. Bad arguments, a bundle that does not parse and a server that
// does not start all give null, with nothing to tell them apart. The port is written to out_port
// only after the server has started, and is read from the host, not copied from the argument.
TalvexNetworkHost *start_host(uint16_t port, uint32_t ipv4, const uint8_t *bundle, size_t bundle_len,
                              uint16_t *out_port) {
    if (bundle_len > kBundleMaxBufferLength || bundle == nullptr || out_port == nullptr) return nullptr;
    return guard_interface([&]() -> TalvexNetworkHost * {
        BundleResult parsed = parse_guest_bundle(bundle, bundle_len);
        // The parse result is a variant, and any alternative other than PathMap counts as failure.
        // Without this test the std::get below would throw on a bad bundle.
        if (!std::holds_alternative<PathMap>(parsed)) return nullptr;
        StartResult started = start_room_server(make_host_config(port, ipv4, std::move(std::get<PathMap>(parsed))));
        if (!started.host) return nullptr;
        *out_port = started.host->local_port;
        return new TalvexNetworkHost{std::move(started.host)};
    });
}

// The address the join texts name: the advertised one when listening on all
// interfaces, else the bound one.
uint32_t join_address(const HostRecord &host) {
    return host.advertised_address.value_or(host.local_address);
}

// The link carries the room secret, so callers wipe their string once they have passed it on. The
// join card is built from address and port alone and needs no wiping.
std::string build_join_link(const HostRecord &host) {
    return format_join_link(join_address(host), host.local_port, host.state->room_secret);
}

}  // namespace

extern "C" {

TALVEX_NETWORK_API TalvexNetworkHost *talvex_network_host_start(uint16_t port, const uint8_t *bundle, size_t bundle_len,
                                                                uint16_t *out_port) {
    return start_host(port, kLoopbackAddress, bundle, bundle_len, out_port);
}

TALVEX_NETWORK_API TalvexNetworkHost *talvex_network_host_start_bind(uint16_t port, uint32_t ipv4,
                                                                     const uint8_t *bundle, size_t bundle_len,
                                                                     uint16_t *out_port) {
    return start_host(port, ipv4, bundle, bundle_len, out_port);
}

TALVEX_NETWORK_API void talvex_network_host_stop(TalvexNetworkHost *handle) {
    if (handle == nullptr) return;
    guard_interface([&] {
        // The server is stopped while the handle still owns the record; deleting the handle then
        // frees it. The handle is invalid afterwards.
        stop_room_server(*handle->record);
        delete handle;
    });
}

TALVEX_NETWORK_API int32_t talvex_network_host_status(const TalvexNetworkHost *handle) {
    if (handle == nullptr) return -1;
    return handle->record->state->accepting() ? 1 : 0;
}

// The return type is unsigned, so a null handle is reported as port 0 instead of the -1 used
// elsewhere.
TALVEX_NETWORK_API uint16_t talvex_network_host_port(const TalvexNetworkHost *handle) {
    if (handle == nullptr) return 0;
    return handle->record->local_port;
}

// Takes at most one event per call: 1 means `out` was filled, 0 that no event was taken and `out`
// is unchanged, -1 a null argument. A caller empties the queue by polling until it gets 0.
TALVEX_NETWORK_API int32_t talvex_network_host_poll(TalvexNetworkHost *handle, HostEvent *out) {
    if (handle == nullptr || out == nullptr) return -1;
    return guard_interface([&]() -> int32_t {
        std::optional<HostEventEntry> event = take_event(*handle->record);
        if (!event) return 0;
        out->kind = static_cast<uint32_t>(event->kind);
        out->connection_id = event->connection_id;
        out->length = static_cast<uint32_t>(event->data.size());
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes. Bytes of out->data beyond out->length keep their earlier contents.
        if (!event->data.empty()) std::memcpy(out->data, event->data.data(), event->data.size());
        return 1;
    });
}

TALVEX_NETWORK_API int32_t talvex_network_host_send(TalvexNetworkHost *handle, uint32_t connection_id,
                                                    const uint8_t *data, size_t len) {
    // Unlike the client's send, this refuses null data even when len is 0, so an empty message
    // still needs a valid pointer.
    if (handle == nullptr || data == nullptr || len > kMaxMessageBytes) return -1;
    return guard_interface([&]() -> int32_t {
        // 0 means queued, not received by the phone: the session's thread writes the message
        // later. Every other outcome becomes -2, which keeps it apart from the -1 for bad
        // arguments.
        return send_to_connection(*handle->record, connection_id, data, len) == SendOutcome::queued ? 0 : -2;
    });
}

TALVEX_NETWORK_API int32_t talvex_network_host_forget_resume(TalvexNetworkHost *handle, uint32_t connection_id) {
    if (handle == nullptr) return -1;
    return guard_interface([&]() -> int32_t {
        return forget_resume_credential(*handle->record->state, connection_id) ? 1 : 0;
    });
}

TALVEX_NETWORK_API uint32_t talvex_network_host_overflow_count(const TalvexNetworkHost *handle) {
    if (handle == nullptr) return 0;
    // Relaxed order is enough because the number is only reported and no other data is read on the
    // strength of it.
    uint64_t count = handle->record->state->overflow_count.load(std::memory_order_relaxed);
    // The 64-bit count is capped, not truncated: 4,294,967,296 would become 0 in a plain cast, but
    // is reported as 4,294,967,295.
    return count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(count);
}

TALVEX_NETWORK_API int32_t talvex_network_host_copy_join_card(const TalvexNetworkHost *handle, char *buf, size_t cap,
                                                              size_t *out_len) {
    if (handle == nullptr || buf == nullptr || out_len == nullptr) return -1;
    return guard_interface([&]() -> int32_t {
        const HostRecord &host = *handle->record;
        return copy_text_out(format_join_card(join_address(host), host.local_port), buf, cap, out_len);
    });
}

TALVEX_NETWORK_API int32_t talvex_network_host_copy_join_url(const TalvexNetworkHost *handle, char *buf, size_t cap,
                                                             size_t *out_len) {
    if (handle == nullptr || buf == nullptr || out_len == nullptr) return -1;
    return guard_interface([&]() -> int32_t {
        std::string link = build_join_link(*handle->record);
        // The result is kept in a variable so that the link can be wiped before returning, whether
        // or not the copy succeeded.
        int32_t result = copy_text_out(link, buf, cap, out_len);
        wipe_text(link);
        return result;
    });
}

TALVEX_NETWORK_API int32_t talvex_network_host_publish_supervision_join_url(const TalvexNetworkHost *handle) {
    // This test comes before the handle check, so without the supervision variable the call
    // returns 0 even for a null handle.
    if (!supervision_variable_present()) return 0;
    if (handle == nullptr) return -1;
    return guard_interface([&]() -> int32_t {
        std::string link = build_join_link(*handle->record);
        int32_t result = publish_to_supervision(link);
        wipe_text(link);
        return result;
    });
}

}  // extern "C"
