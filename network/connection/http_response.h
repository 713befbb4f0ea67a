#ifndef TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H
#define TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/socket.h"

namespace talvex::net {

// The head of every answer: status line and exactly six headers.
std::string http_response_head(int status, const std::string &content_type, size_t body_length);

// Writes head then body, each in one go. A failed write is ignored: the
// caller carries on as if it had succeeded.
void write_http_response(const Socket &socket, int status, const std::string &content_type, const uint8_t *body,
                         size_t body_length, const std::atomic<bool> &stop);

void write_not_found(const Socket &socket, const std::atomic<bool> &stop);

}  // namespace talvex::net

#endif
