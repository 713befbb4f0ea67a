// The room's HTTP answers: the head every answer carries, the time an answer
// gets to be written whole, and the answers for a file and for not found.
#ifndef TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H
#define TALVEX_NETWORK_CONNECTION_HTTP_RESPONSE_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "connection/finishing_answer.h"
#include "platform/socket.h"

namespace talvex::net {

// Time an answer gets to be written whole, counted from its first byte:
// 10 s, plus 1 s per 256 KiB of the answer (about 2 Mbit/s, far below any
// phone on Wi-Fi). A peer that reads slower, or not at all, would otherwise
// keep its connection open for as long as it likes.
inline constexpr int kAnswerBaseDeadlineMs = 10000;
inline constexpr size_t kAnswerBytesPerSecond = 262144;

std::chrono::milliseconds answer_time_limit(size_t answer_length);

// The head of every answer: status line and exactly six headers.
std::string http_response_head(int status, const std::string &content_type, size_t body_length);

// One complete HTTP answer on `socket`, head then body, to be finished
// (finishing_answer.h) within the answer's time limit; `event` is posted once
// it is written, or given up. The body must outlive the answer.
FinishingAnswer http_answer(Socket socket, Endpoint peer, int status, const std::string &content_type,
                            std::span<const uint8_t> body, AnswerEvent event);

// The not-found answer.
FinishingAnswer not_found_answer(Socket socket, Endpoint peer, AnswerEvent event);

}  // namespace talvex::net

#endif
