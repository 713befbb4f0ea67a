// Building the join card and the join link a host hands out (join_texts.h).
#include "join_texts.h"

#include "text/hex.h"

#include <cstring>

#include "lan/ipv4.h"

namespace talvex::net {

std::string format_join_card(uint32_t address, uint16_t port) {
    std::string card = "http://";
    card += format_ipv4(address);
    card += ':';
    card += std::to_string(port);
    card += '/';
    return card;
}

std::string format_join_link(uint32_t address, uint16_t port, std::span<const uint8_t> secret) {
    std::string card = format_join_card(address, port);

    // Sized once so that no reallocation leaves a stray copy of the
    // secret in freed memory.
    std::string link;
    link.reserve(card.size() + 8 + secret.size() * 2);
    link += card;
    link += "#secret=";
    append_lower_hex(link, secret);
    return link;
}

int32_t copy_text_out(std::string_view text, char *buf, size_t cap, size_t *out_len) {
    if (buf == nullptr || out_len == nullptr) return -1;
    if (text.size() >= cap) return -2;  // no room for the NUL: touch nothing
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    *out_len = text.size();
    return 0;
}

void wipe_text(std::string &text) {
    if (!text.empty()) explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace talvex::net
