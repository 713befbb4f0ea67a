// Reads a PNG or BMP file back with Python's own zlib and struct modules, so
// the project's writers are checked by a decoder they share nothing with.
// PNG: signature, every chunk's CRC, the zlib stream (Adler-32 included) and
// filter byte 0 on every row. BMP: the file size field, a top-down image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex::test {

struct DecodedImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, red, green, blue, alpha

    std::vector<uint8_t> at(int x, int y) const {
        auto p = rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4;
        return {p, p + 4};
    }
};

inline constexpr const char *kDecodeScript = R"PY(
import sys, zlib, struct
d = open(sys.argv[1], "rb").read()
if d[:2] == b"BM":
    off, = struct.unpack_from("<I", d, 10)
    w, h = struct.unpack_from("<ii", d, 18)
    assert struct.unpack_from("<I", d, 2)[0] == len(d) and h < 0
    h = -h
    px = d[off:off + 4 * w * h]
    assert len(px) == 4 * w * h
    rgba = bytearray(px)
    rgba[0::4] = px[2::4]
    rgba[2::4] = px[0::4]
else:
    assert d[:8] == bytes([137, 80, 78, 71, 13, 10, 26, 10])
    p, idat = 8, b""
    while p < len(d):
        n, = struct.unpack_from(">I", d, p)
        kind, body = d[p + 4:p + 8], d[p + 8:p + 8 + n]
        assert struct.unpack_from(">I", d, p + 8 + n)[0] == zlib.crc32(kind + body)
        if kind == b"IHDR":
            w, h = struct.unpack_from(">II", body, 0)
            assert body[8:] == bytes([8, 6, 0, 0, 0])
        if kind == b"IDAT":
            idat += body
        p += 12 + n
    raw = zlib.decompress(idat)
    s = 4 * w + 1
    assert len(raw) == s * h and all(raw[y * s] == 0 for y in range(h))
    rgba = b"".join(raw[y * s + 1:(y + 1) * s] for y in range(h))
sys.stdout.write("%d %d %s" % (w, h, bytes(rgba).hex()))
)PY";

inline DecodedImage decode_image(const std::string &path) {
    DecodedImage image;
    std::string command = "python3 -c '" + std::string(kDecodeScript) + "' '" + path + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return image;
    std::string out;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    if (pclose(pipe) != 0) return image;
    size_t hex = out.find(' ', out.find(' ') + 1);
    if (hex == std::string::npos || sscanf(out.c_str(), "%d %d", &image.width, &image.height) != 2) return image;
    for (size_t i = hex + 1; i + 1 < out.size(); i += 2) {
        image.rgba.push_back(static_cast<uint8_t>(std::stoi(out.substr(i, 2), nullptr, 16)));
    }
    image.ok = image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
    return image;
}

}  // namespace talvex::test
