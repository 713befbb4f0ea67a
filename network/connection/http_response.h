#ifndef TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H
#define TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/socket.h"

namespace talvex::net {

// Time an answer gets to be written whole, counted from its first byte:
// 10 s, plus 1 s per 256 KiB of the answer (about 2 Mbit/s, far below any
// phone on Wi-Fi). A peer that reads slower, or not at all, would otherwise
// hold its connection slot for as long as it likes.
inline constexpr int kAnswerBaseDeadlineMs = 10000;
inline constexpr size_t kAnswerBytesPerSecond = 262144;

std::chrono::milliseconds answer_time_limit(size_t answer_length);

// The head of every answer: status line and exactly six headers.
std::string http_response_head(int status, const std::string &content_type, size_t body_length);

// Writes head then body, each in one go, within the answer's time limit (and
// giving up on a stalled write once the room stops). Returns whether the
// whole answer was written; the caller carries on either way and only closes
// the connection differently.
bool write_http_response(const Socket &socket, int status, const std::string &content_type, const uint8_t *body,
                         size_t body_length, const std::atomic<bool> &stop);

bool write_not_found(const Socket &socket, const std::atomic<bool> &stop);

}  // namespace talvex::net

#endif
