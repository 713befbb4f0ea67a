// The native client functions of the C interface: they check their
// arguments and hand the work to the client behind the handle.
#include <memory>
#include <string_view>

#include "client/native_client.h"
#include "platform/fault.h"
#include "talvex_network.h"
#include "text/utf8.h"

using namespace talvex::net;

// The opaque handle owns the client.
struct TalvexNetworkClient {
    std::unique_ptr<NativeClient> client;
};

namespace {

// Counted in bytes and inclusive: a link of 512 bytes is tried, one of 513 is refused before its
// text is read.
constexpr size_t kMaxLinkLength = 512;

}  // namespace

extern "C" {

// The link comes with its length, so it needs no terminating NUL. Null means a missing, empty or
// overlong link, text that is not UTF-8, or one that NativeClient::create turned down. A handle
// returned here belongs to the caller until it goes to talvex_network_client_destroy.
TALVEX_NETWORK_API TalvexNetworkClient *talvex_network_client_create(const char *link, size_t length) {
    if (link == nullptr || length == 0 || length > kMaxLinkLength) return nullptr;
    return guard_interface([&]() -> TalvexNetworkClient * {
        if (!is_valid_utf8(reinterpret_cast<const uint8_t *>(link), length)) return nullptr;
        std::unique_ptr<NativeClient> client = NativeClient::create(std::string_view(link, length));
        if (!client) return nullptr;
        // The handle is made only around an existing client, which is why the functions below
        // check the handle for null but not the client inside it.
        return new TalvexNetworkClient{std::move(client)};
    });
}

// Deleting the handle also destroys the client it owns, so the pointer must not be used again. A
// null handle is ignored.
TALVEX_NETWORK_API void talvex_network_client_destroy(TalvexNetworkClient *client) {
    if (client == nullptr) return;
    guard_interface([&] { delete client; });
}

TALVEX_NETWORK_API int32_t talvex_network_client_connect(TalvexNetworkClient *client) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->connect(); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_disconnect(TalvexNetworkClient *client) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->disconnect(); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_set_background(TalvexNetworkClient *client, uint32_t flag) {
    // The flag must be exactly 0 or 1: a value such as 2 gives -1 and leaves the client untouched
    // instead of counting as true.
    if (client == nullptr || flag > 1) return -1;
    return guard_interface([&] { return client->client->set_background(flag == 1); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_send(TalvexNetworkClient *client, const uint8_t *bytes,
                                                      size_t length) {
    // A null pointer is accepted with length 0, so an empty message can be sent without a buffer.
    // A message of exactly TALVEX_NETWORK_MAX_MESSAGE bytes still passes.
    if (client == nullptr || (bytes == nullptr && length != 0) || length > TALVEX_NETWORK_MAX_MESSAGE) return -1;
    return guard_interface([&] { return client->client->send(bytes, length); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_poll(TalvexNetworkClient *client, uint8_t *buffer, size_t capacity) {
    // A null buffer is let through only with capacity 0; what that call returns is then up to the
    // client's own poll.
    if (client == nullptr || (buffer == nullptr && capacity != 0)) return -1;
    return guard_interface([&] { return client->client->poll(buffer, capacity); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_checkpoint(TalvexNetworkClient *client, int32_t seat,
                                                            int32_t sequence) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->checkpoint(seat, sequence); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_status(const TalvexNetworkClient *client) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->status(); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_resume_seat(const TalvexNetworkClient *client) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->resume_seat(); });
}

TALVEX_NETWORK_API int32_t talvex_network_client_last_sequence(const TalvexNetworkClient *client) {
    if (client == nullptr) return -1;
    return guard_interface([&] { return client->client->last_sequence(); });
}

}  // extern "C"
