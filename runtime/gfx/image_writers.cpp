// PNG (stored deflate blocks) and BMP writers for screenshots.
#include "runtime/gfx/image_writers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// PNG chunk lengths and BMP size fields are 32 bits wide, so larger images are refused.
constexpr uint64_t kMaxU32 = 0xFFFFFFFFu;
// A stored deflate block holds its length in 16 bits.
constexpr size_t kStoredBlockBytes = 65535;
constexpr uint32_t kAdlerModulus = 65521;
// The most bytes whose Adler sums cannot overflow 32 bits before the modulo.
constexpr size_t kAdlerRun = 5552;

// Signature, IHDR chunk (length, type, 13 data bytes, CRC), IDAT length and type.
constexpr size_t kPngHead = 8 + 4 + 4 + 13 + 4 + 4 + 4;
// IDAT CRC, then the IEND chunk (length, type, CRC).
constexpr size_t kPngTail = 4 + 4 + 4 + 4;
// 78 01 in front of the blocks, the Adler-32 after them.
constexpr size_t kZlibOverhead = 2 + 4;
// One byte for the final flag and block type, two for the length and two for its complement.
constexpr size_t kStoredBlockHeader = 5;

// Slicing-by-8 tables: table[0] is the classic byte table, table[k] advances
// a byte that sits k positions further ahead.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables make_crc_tables() {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Eight shift steps with the bit-reversed CRC-32 polynomial give the effect of one byte.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (size_t k = 1; k < 8; ++k) {
        // Each further table takes the previous entry through one more zero byte.
        for (uint32_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
    return t;
}

constexpr CrcTables kCrc = make_crc_tables();

// Built from single bytes, so it works for unaligned data and on hosts of either byte order.
uint32_t load_le32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// PNG fields and the closing Adler-32 of a zlib stream are stored with the highest byte first; BMP
// uses the little-endian helpers below.
void put_be32(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

void put_le16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put_le32(uint8_t *p, uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

struct PngSizes {
    uint64_t raw;   // filter bytes and pixels
    uint64_t zlib;  // the IDAT data
};

// Works out the raw and compressed sizes in 64 bits. A 1 x 1 image has 5 raw bytes (one filter
// byte and four colour bytes) in one block, so the zlib stream takes 5 + 5 + 6 = 16 bytes.
bool png_sizes(int32_t width, int32_t height, PngSizes &sizes) {
    if (width <= 0 || height <= 0) return false;
    sizes.raw = static_cast<uint64_t>(height) * (4 * static_cast<uint64_t>(width) + 1);
    uint64_t blocks = (sizes.raw + kStoredBlockBytes - 1) / kStoredBlockBytes;
    sizes.zlib = sizes.raw + kStoredBlockHeader * blocks + kZlibOverhead;
    // The raw size needs its own check: for the largest dimensions it still fits 64 bits, but
    // adding the block headers could wrap.
    return sizes.raw <= kMaxU32 && sizes.zlib <= kMaxU32;
}

// Lays raw image data into stored deflate blocks, writing each block's
// header when the data reaches it, and keeps the Adler-32 of the raw data.
class StoredBlockWriter {
public:
    // raw_size must equal the sum of all sizes later passed to put, because block lengths and the
    // final flag are written before the data arrives. The buffer must have room for the data and
    // every header.
    StoredBlockWriter(uint8_t *out, uint64_t raw_size) : out_(out), raw_left_(raw_size) {}

    void put(const uint8_t *data, size_t size) {
        adler_ = adler32_update(adler_, data, size);
        while (size > 0) {
            if (block_left_ == 0) start_block();
            // A row may cross a block border, so only what fits in the current block is copied
            // before the next header is written.
            size_t n = size < block_left_ ? size : block_left_;
            memcpy(out_, data, n);
            out_ += n;
            data += n;
            size -= n;
            block_left_ -= n;
        }
    }

    uint8_t *end() const { return out_; }
    uint32_t adler() const { return adler_; }

private:
    void start_block() {
        // Every block but the last is full: 70000 raw bytes become blocks of 65535 and 4465.
        size_t len = raw_left_ < kStoredBlockBytes ? static_cast<size_t>(raw_left_) : kStoredBlockBytes;
        raw_left_ -= len;
        // The lowest bit marks the last block; the zero bits above it select the stored type.
        out_[0] = raw_left_ == 0 ? 1 : 0;
        put_le16(out_ + 1, static_cast<uint32_t>(len));
        put_le16(out_ + 3, static_cast<uint32_t>(~len & 0xFFFF));
        out_ += kStoredBlockHeader;
        block_left_ = len;
    }

    uint8_t *out_;
    uint64_t raw_left_;
    // Zero makes the first put write a header before any data.
    size_t block_left_ = 0;
    uint32_t adler_ = 1;
};

// One row as filter byte 0 and red, green, blue, alpha.
void convert_row(const uint8_t *bgra, int32_t width, uint8_t *row) {
    // Filter type 0 leaves the row's bytes unfiltered.
    row[0] = 0;
    uint8_t *rgba = row + 1;
    for (int32_t x = 0; x < width; ++x, bgra += 4, rgba += 4) {
        rgba[0] = bgra[2];
        rgba[1] = bgra[1];
        rgba[2] = bgra[0];
        rgba[3] = bgra[3];
    }
}

// Writes the zlib stream at `out`; false without memory for a row.
bool encode_zlib(int32_t width, int32_t height, const uint8_t *pixels, const PngSizes &sizes, uint8_t *out) {
    size_t row_bytes = 4 * static_cast<size_t>(width) + 1;
    uint8_t *row = static_cast<uint8_t *>(malloc(row_bytes));
    if (row == nullptr) return false;
    out[0] = 0x78;
    out[1] = 0x01;
    StoredBlockWriter blocks(out + 2, sizes.raw);
    for (int32_t y = 0; y < height; ++y) {
        // The source has no filter byte, so its rows are row_bytes - 1 = 4 * width bytes apart,
        // without padding.
        convert_row(pixels + static_cast<size_t>(y) * (row_bytes - 1), width, row);
        blocks.put(row, row_bytes);
    }
    // The checksum covers the filter bytes as well, since it runs over everything passed to put.
    put_be32(blocks.end(), blocks.adler());
    free(row);
    return true;
}

// A chunk's length and type at `chunk`; its data follows.
void put_chunk_head(uint8_t *chunk, uint32_t length, const char *type) {
    put_be32(chunk, length);
    memcpy(chunk + 4, type, 4);
}

// The CRC of a chunk's type and data, stored right after the data.
void put_chunk_crc(uint8_t *chunk, uint32_t length) {
    // The length field is left out of the CRC, hence the start at chunk + 4; the 8 skips length
    // and type.
    put_be32(chunk + 8 + length, png_crc32(chunk + 4, 4 + static_cast<size_t>(length)));
}

void put_png_head(uint8_t *out, int32_t width, int32_t height, uint32_t zlib_size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    memcpy(out, kSignature, 8);
    uint8_t *ihdr = out + 8;
    put_chunk_head(ihdr, 13, "IHDR");
    put_be32(ihdr + 8, static_cast<uint32_t>(width));
    put_be32(ihdr + 12, static_cast<uint32_t>(height));
    const uint8_t kFormat[5] = {8, 6, 0, 0, 0};  // depth, RGBA, compression, filter, interlace
    memcpy(ihdr + 16, kFormat, 5);
    put_chunk_crc(ihdr, 13);
    // The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes, so IDAT begins right after it.
    put_chunk_head(ihdr + 25, zlib_size, "IDAT");
}

bool write_whole(FILE *file, const uint8_t *data, size_t size) {
    return fwrite(data, 1, size, file) == size;
}

}  // namespace

// Handles eight bytes per step and finishes the remainder bytewise. The first byte of a group has
// seven more behind it and so uses table 7, while the last uses table 0. The register starts as
// all ones and is inverted at the end, as CRC-32 requires.
uint32_t png_crc32(const uint8_t *data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (; size >= 8; size -= 8, data += 8) {
        uint32_t lo = load_le32(data) ^ c, hi = load_le32(data + 4);
        c = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
            kCrc[3][hi & 0xFF] ^ kCrc[2][(hi >> 8) & 0xFF] ^ kCrc[1][(hi >> 16) & 0xFF] ^ kCrc[0][hi >> 24];
    }
    for (; size > 0; --size, ++data) c = kCrc[0][(c ^ *data) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Continues a running checksum, so data may arrive in pieces; a new one starts from 1. The low
// half sums the bytes and the high half sums the successive low sums.
uint32_t adler32_update(uint32_t adler, const uint8_t *data, size_t size) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        size_t run = size < kAdlerRun ? size : kAdlerRun;
        size -= run;
        for (; run > 0; --run, ++data) {
            a += *data;
            b += a;
        }
        // Reducing once per run instead of once per byte saves divisions.
        a %= kAdlerModulus;
        b %= kAdlerModulus;
    }
    return b << 16 | a;
}

size_t png_file_size(int32_t width, int32_t height) {
    PngSizes sizes;
    if (!png_sizes(width, height, sizes)) return 0;
    // For a 1 x 1 image this is 41 + 16 + 16 = 73 bytes.
    return kPngHead + static_cast<size_t>(sizes.zlib) + kPngTail;
}

// Writes the whole file image into the caller's buffer, which must hold at least png_file_size
// bytes. Returns 0 for missing pointers, unusable dimensions, a buffer that is too small or no
// memory for a row.
int32_t encode_png_rgba(int32_t width, int32_t height, const uint8_t *pixels, uint8_t *out, size_t capacity) {
    PngSizes sizes;
    if (pixels == nullptr || out == nullptr || !png_sizes(width, height, sizes)) return 0;
    if (capacity < png_file_size(width, height)) return 0;
    uint32_t zlib_size = static_cast<uint32_t>(sizes.zlib);
    put_png_head(out, width, height, zlib_size);
    // The head ends with IDAT's length and type, so stepping back 8 bytes finds the chunk's start.
    uint8_t *idat = out + kPngHead - 8;
    if (!encode_zlib(width, height, pixels, sizes, idat + 8)) return 0;
    // Has to follow encode_zlib, because the CRC is computed from the finished data.
    put_chunk_crc(idat, zlib_size);
    // The 12 bytes are IDAT's length, type and CRC around its data.
    uint8_t *iend = idat + 12 + zlib_size;
    put_chunk_head(iend, 0, "IEND");
    put_chunk_crc(iend, 0);
    return 1;
}

// Encodes fully in memory before opening the file, so a failed encoding leaves an existing file at
// that path untouched.
int32_t write_png_rgba(const char *path, int32_t width, int32_t height, const uint8_t *pixels) {
    if (path == nullptr || path[0] == '\0' || pixels == nullptr) return 0;
    size_t size = png_file_size(width, height);
    if (size == 0) return 0;
    uint8_t *bytes = static_cast<uint8_t *>(malloc(size));
    if (bytes == nullptr) return 0;
    int32_t encoded = encode_png_rgba(width, height, pixels, bytes, size);
    FILE *file = encoded ? fopen(path, "wb") : nullptr;
    bool written = file != nullptr && write_whole(file, bytes, size);
    // Buffered bytes may only reach the disk on closing, so a failed fclose counts as a failed
    // write.
    if (file != nullptr && fclose(file) != 0) written = false;
    free(bytes);
    if (file != nullptr && !written) remove(path);
    return written ? 1 : 0;
}

int32_t encode_bmp_header(int32_t width, int32_t height, uint8_t header[kBmpHeaderBytes]) {
    if (width <= 0 || height <= 0) return 0;
    uint64_t pixel_bytes = 4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (kBmpHeaderBytes + pixel_bytes > kMaxU32) return 0;
    // Fields not set below stay zero, including the compression field, where zero means
    // uncompressed.
    memset(header, 0, kBmpHeaderBytes);
    header[0] = 'B';
    header[1] = 'M';
    put_le32(header + 2, static_cast<uint32_t>(kBmpHeaderBytes + pixel_bytes));
    put_le32(header + 10, kBmpHeaderBytes);
    // The size of the information header that starts at offset 14.
    put_le32(header + 14, 40);
    put_le32(header + 18, static_cast<uint32_t>(width));
    put_le32(header + 22, static_cast<uint32_t>(-height));  // negative: rows top to bottom
    put_le16(header + 26, 1);
    put_le16(header + 28, 32);
    put_le32(header + 34, static_cast<uint32_t>(pixel_bytes));
    return 1;
}

int32_t write_bmp_bgra(const char *path, int32_t width, int32_t height, const uint8_t *pixels) {
    uint8_t header[kBmpHeaderBytes];
    if (path == nullptr || path[0] == '\0' || pixels == nullptr) return 0;
    if (!encode_bmp_header(width, height, header)) return 0;
    FILE *file = fopen(path, "wb");
    if (file == nullptr) return 0;
    size_t pixel_bytes = 4 * static_cast<size_t>(width) * static_cast<size_t>(height);
    // The pixels go out unconverted, since 32-bit BMP stores blue, green, red, alpha; four-byte
    // pixels also need no row padding.
    bool written = write_whole(file, header, kBmpHeaderBytes) && write_whole(file, pixels, pixel_bytes);
    if (fclose(file) != 0) written = false;
    return written ? 1 : 0;
}
