#include "connection/http_response.h"

namespace talvex::net {

namespace {
constexpr char kNotFoundType[] = "text/plain; charset=utf-8";
constexpr char kNotFoundBody[] = "not found\n";
}  // namespace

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

void write_http_response(const Socket &socket, int status, const std::string &content_type, const uint8_t *body,
                         size_t body_length, const std::atomic<bool> &stop) {
    std::string head = http_response_head(status, content_type, body_length);
    if (!write_all(socket, reinterpret_cast<const uint8_t *>(head.data()), head.size(), stop)) return;
    write_all(socket, body, body_length, stop);
}

void write_not_found(const Socket &socket, const std::atomic<bool> &stop) {
    write_http_response(socket, 404, kNotFoundType, reinterpret_cast<const uint8_t *>(kNotFoundBody),
                        sizeof kNotFoundBody - 1, stop);
}

}  // namespace talvex::net
