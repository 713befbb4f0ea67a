#include "runtime/large_blocks.h"

#include <SDL3/SDL.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TALVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TALVEX_ADDRESS_SANITIZER
#define TALVEX_ADDRESS_SANITIZER 0
#endif

namespace {

constexpr size_t kLargeBlock = size_t{1} << 20;
constexpr uint64_t kMappedMark = 0x6d61707065644b42ull;  // tells a mapped block from a small one

// Every block handed out starts 16 bytes into what was allocated: the mark
// and the length of the mapping, or the mark's complement for a small block
// of the C library.
struct Header {
    uint64_t mark;
    size_t mapped_length;
};
static_assert(sizeof(Header) == 16, "blocks keep malloc's 16-byte alignment");

// A mapping of its own for a large block, advised onto huge pages and filled
// in at once: one call instead of a fault per page on first touch.
void *map_block(size_t size) {
    if (size > SIZE_MAX - sizeof(Header)) return nullptr;
    size_t length = size + sizeof(Header);
    void *mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(mapped, length, MADV_HUGEPAGE);  // advice only: refused where huge pages are off
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(mapped, length, MADV_POPULATE_WRITE);  // older kernels refuse it; pages then come on first touch
#endif
    Header *header = static_cast<Header *>(mapped);
    *header = {kMappedMark, length};
    return header + 1;
}

Header *header_of(void *block) {
    return static_cast<Header *>(block) - 1;
}

const Header *header_of(const void *block) {
    return static_cast<const Header *>(block) - 1;
}

void *small_block(size_t size, bool zeroed) {
    if (size > SIZE_MAX - sizeof(Header)) return nullptr;
    void *raw = zeroed ? calloc(1, size + sizeof(Header)) : malloc(size + sizeof(Header));
    if (raw == nullptr) return nullptr;
    Header *header = static_cast<Header *>(raw);
    *header = {~kMappedMark, 0};
    return header + 1;
}

// Bytes a block can hold, which a reallocation copies at most.
size_t usable_size(void *block) {
    Header *header = header_of(block);
    if (header->mark == kMappedMark) return header->mapped_length - sizeof(Header);
    return malloc_usable_size(header) - sizeof(Header);
}

}  // namespace

void *large_block_malloc(size_t size) {
    return size >= kLargeBlock ? map_block(size) : small_block(size, false);
}

void *large_block_calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    // A fresh mapping is zero already.
    return count * size >= kLargeBlock ? map_block(count * size) : small_block(count * size, true);
}

void large_block_free(void *block) {
    if (block == nullptr) return;
    Header *header = header_of(block);
    if (header->mark == kMappedMark) {
        munmap(header, header->mapped_length);
    } else {
        free(header);
    }
}

void *large_block_realloc(void *block, size_t size) {
    if (block == nullptr) return large_block_malloc(size);
    Header *header = header_of(block);
    if (header->mark != kMappedMark && size < kLargeBlock) {
        void *raw = realloc(header, size + sizeof(Header));
        return raw != nullptr ? static_cast<Header *>(raw) + 1 : nullptr;
    }
    void *moved = large_block_malloc(size);
    if (moved == nullptr) return nullptr;
    size_t old_size = usable_size(block);
    memcpy(moved, block, old_size < size ? old_size : size);
    large_block_free(block);
    return moved;
}

bool large_block_is_mapped(const void *block) {
    return block != nullptr && header_of(block)->mark == kMappedMark;
}

void large_blocks_take_sdl_allocations(void) {
#if !TALVEX_ADDRESS_SANITIZER
    if (SDL_GetNumAllocations() > 0) return;
    SDL_SetMemoryFunctions(large_block_malloc, large_block_calloc, large_block_realloc, large_block_free);
#endif
}
