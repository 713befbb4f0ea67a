#include "connection/http_response.h"

namespace talvex::net {

namespace {
constexpr char kNotFoundType[] = "text/plain; charset=utf-8";
constexpr char kNotFoundBody[] = "not found\n";
}  // namespace

std::chrono::milliseconds answer_time_limit(size_t answer_length) {
    const size_t for_size_ms = answer_length * 1000 / kAnswerBytesPerSecond;
    return std::chrono::milliseconds(kAnswerBaseDeadlineMs) + std::chrono::milliseconds(for_size_ms);
}

std::string http_response_head(int status, const std::string &content_type, size_t body_length) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") + "\r\n";
    head += "Content-Length: " + std::to_string(body_length) + "\r\n";
    head += "Connection: close\r\n";
    head += "Cache-Control: no-store\r\n";
    head += "X-Content-Type-Options: nosniff\r\n";
    head += "Content-Type: " + content_type + "\r\n";
    head += "\r\n";
    return head;
}

bool write_http_response(const Socket &socket, int status, const std::string &content_type, const uint8_t *body,
                         size_t body_length, const std::atomic<bool> &stop) {
    std::string head = http_response_head(status, content_type, body_length);
    const Deadline deadline = std::chrono::steady_clock::now() + answer_time_limit(head.size() + body_length);
    return write_all(socket, reinterpret_cast<const uint8_t *>(head.data()), head.size(), stop, deadline) &&
           write_all(socket, body, body_length, stop, deadline);
}

bool write_not_found(const Socket &socket, const std::atomic<bool> &stop) {
    return write_http_response(socket, 404, kNotFoundType, reinterpret_cast<const uint8_t *>(kNotFoundBody),
                               sizeof kNotFoundBody - 1, stop);
}

}  // namespace talvex::net
