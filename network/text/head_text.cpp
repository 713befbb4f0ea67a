// Text helpers for reading HTTP heads (head_text.h).
#include "text/head_text.h"

#include "text/utf8.h"

namespace talvex::net {

namespace {

// Decodes the bytes of a head and cuts the text into pieces. decode_utf8_lossy turns its input
// into valid UTF-8, which the white-space functions need because they step through text one code
// point at a time. The splitting and trimming functions copy no text: they return views into the
// caller's characters, which must outlive them.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Decodes the code point of the character at text[i] and its length. The
// text is expected to be valid UTF-8; a broken sequence counts as one byte
// that is not white space, so reads never pass the end.
char32_t code_point_at(std::string_view text, size_t i, size_t &length) {
    auto b = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
    uint8_t lead = b(0);
    size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + expected > text.size()) {
        length = 1;
        return 0xFFFD;
    }
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if (lead < 0xE0) {
        length = 2;
        // U+00A0 arrives as C2 A0: 2 << 6 gives 0x80, and the low six bits 0x20 make it 0xA0.
        return (lead & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    }
    if (lead < 0xF0) {
        length = 3;
        return (lead & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    }
    length = 4;
    return (lead & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
}

bool is_white_space(char32_t c) {
    // These are code points, not bytes: 0x85 and 0xA0 also occur as later bytes of other
    // characters, so text must be decoded before this test.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string decode_utf8_lossy(const uint8_t *bytes, size_t length) {
    std::string text;
    text.reserve(length);
    size_t i = 0;
    while (i < length) {
        size_t prefix;
        size_t n = utf8_sequence_length(bytes + i, length - i, prefix);
        if (n == 0) {
            text += kReplacement;
            // prefix is at least 1, so the loop moves on. E2 82 41 gives one U+FFFD for the first
            // two bytes, then "A".
            i += prefix;
        } else {
            text.append(reinterpret_cast<const char *>(bytes + i), n);
            i += n;
        }
    }
    return text;
}

std::vector<std::string_view> split_at_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0, word_start = 0;
    bool in_word = false;
    while (i < text.size()) {
        size_t length;
        char32_t c = code_point_at(text, i, length);
        if (is_white_space(c)) {
            if (in_word) words.push_back(text.substr(word_start, i - word_start));
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            word_start = i;
        }
        i += length;
    }
    if (in_word) words.push_back(text.substr(word_start));
    return words;
}

std::string_view trim_white_space(std::string_view text) {
    size_t start = 0, end = 0, i = 0;
    bool seen = false;
    while (i < text.size()) {
        size_t length;
        char32_t c = code_point_at(text, i, length);
        if (!is_white_space(c)) {
            if (!seen) start = i;
            seen = true;
            // The end moves only past characters that are kept, so inner white space survives: " a
            // b " gives start 1, end 4 and "a b".
            end = i + length;
        }
        i += length;
    }
    return seen ? text.substr(start, end - start) : std::string_view();
}

std::vector<std::string_view> split_at(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t found = text.find(delimiter, start);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // After a delimiter in last place, start equals the size and the next pass adds an empty
        // piece: "a," gives "a" and "".
        start = found + 1;
    }
}

std::vector<std::string_view> head_lines(std::string_view text) {
    std::vector<std::string_view> lines = split_at(text, '\n');
    for (std::string_view &line : lines) {
        // "A\r\n\r\n" gives "A" and two empty lines, so a blank line shows as an empty view.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return lines;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // Equal sizes keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace talvex::net
