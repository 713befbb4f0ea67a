// The room's HTTP answers: their head, their time limit, a file's answer and
// the not-found answer.
#include "connection/http_response.h"

#include <string_view>

namespace talvex::net {

namespace {
// Builds answers without sending anything: head text, body span and time limit go into a
// FinishingAnswer, which the caller has to advance. The not-found answer takes the same path as a
// file, with a body in static storage that outlives any answer.
constexpr char kNotFoundType[] = "text/plain; charset=utf-8";
constexpr std::string_view kNotFoundBody = "not found\n";
}  // namespace

std::chrono::milliseconds answer_time_limit(size_t answer_length) {
    // Multiplying first keeps parts of a second: 131072 bytes give 500 ms, so 10.5 s in all, where
    // dividing first would give 0.
    const size_t for_size_ms = answer_length * 1000 / kAnswerBytesPerSecond;
    return std::chrono::milliseconds(kAnswerBaseDeadlineMs) + std::chrono::milliseconds(for_size_ms);
}

std::string http_response_head(int status, const std::string &content_type, size_t body_length) {
    // Any status but 200 gets the words "Not Found", so a further status needs its own phrase
    // here.
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") + "\r\n";
    head += "Content-Length: " + std::to_string(body_length) + "\r\n";
    head += "Connection: close\r\n";
    head += "Cache-Control: no-store\r\n";
    head += "X-Content-Type-Options: nosniff\r\n";
    head += "Content-Type: " + content_type + "\r\n";
    head += "\r\n";
    return head;
}

FinishingAnswer http_answer(Socket socket, Endpoint peer, int status, const std::string &content_type,
                            std::span<const uint8_t> body, AnswerEvent event) {
    std::string head = http_response_head(status, content_type, body.size());
    // Counts the head as well, so it has to be computed before the head is moved away below.
    const std::chrono::milliseconds limit = answer_time_limit(head.size() + body.size());
    return FinishingAnswer(std::move(socket), peer, std::move(head), body, limit, std::move(event));
}

FinishingAnswer not_found_answer(Socket socket, Endpoint peer, AnswerEvent event) {
    const auto body = std::span(reinterpret_cast<const uint8_t *>(kNotFoundBody.data()), kNotFoundBody.size());
    return http_answer(std::move(socket), peer, 404, kNotFoundType, body, std::move(event));
}

}  // namespace talvex::net
