#include "runtime/large_blocks.h"

#include <SDL3/SDL.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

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
constexpr uintptr_t kSmallestPage = 4096;

// Where every block that is not a mapping of ours comes from and goes back
// to: the C library, or once SDL's allocations are taken, the functions SDL
// had before. A block SDL made before the take is freed where it was made.
struct OtherAllocator {
    SDL_malloc_func malloc_block;
    SDL_calloc_func calloc_block;
    SDL_realloc_func realloc_block;
    SDL_free_func free_block;
};

OtherAllocator g_other = {
    [](size_t size) { return malloc(size); },
    [](size_t count, size_t size) { return calloc(count, size); },
    [](void *block, size_t size) { return realloc(block, size); },
    [](void *block) { free(block); },
};

// The mapped blocks handed out, each with its size. A block is the start of
// its mapping, so a block that is not page-aligned is known not to be one
// without a look here. SDL frees from any thread, hence the lock.
class MappedBlocks {
public:
    bool add(void *block, size_t size) {
        std::lock_guard<std::mutex> hold(lock_);
        try {
            sizes_.emplace(block, size);
            return true;
        } catch (const std::bad_alloc &) {
            return false;
        }
    }

    // The block's size, or 0 when it is not a mapped block.
    size_t size_of(const void *block) {
        if (reinterpret_cast<uintptr_t>(block) % kSmallestPage != 0) return 0;
        std::lock_guard<std::mutex> hold(lock_);
        auto found = sizes_.find(block);
        return found != sizes_.end() ? found->second : 0;
    }

    // Forgets the block; its size, or 0 when it was not a mapped block.
    size_t take(const void *block) {
        if (reinterpret_cast<uintptr_t>(block) % kSmallestPage != 0) return 0;
        std::lock_guard<std::mutex> hold(lock_);
        auto found = sizes_.find(block);
        if (found == sizes_.end()) return 0;
        size_t size = found->second;
        sizes_.erase(found);
        return size;
    }

private:
    std::mutex lock_;
    std::unordered_map<const void *, size_t> sizes_;
};

// Never destroyed: SDL may free a block while the process ends.
MappedBlocks &mapped_blocks() {
    static MappedBlocks *blocks = new MappedBlocks;
    return *blocks;
}

// A mapping of its own for a large block, advised onto huge pages and filled
// in at once: one call instead of a fault per page on first touch.
void *map_block(size_t size) {
    void *mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(mapped, size, MADV_HUGEPAGE);  // advice only: refused where huge pages are off
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(mapped, size, MADV_POPULATE_WRITE);  // older kernels refuse it; pages then come on first touch
#endif
    if (!mapped_blocks().add(mapped, size)) {
        munmap(mapped, size);
        return nullptr;
    }
    return mapped;
}

}  // namespace

void *large_block_malloc(size_t size) {
    return size >= kLargeBlock ? map_block(size) : g_other.malloc_block(size);
}

void *large_block_calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    // A fresh mapping is zero already.
    return count * size >= kLargeBlock ? map_block(count * size) : g_other.calloc_block(count, size);
}

void large_block_free(void *block) {
    if (block == nullptr) return;
    size_t mapped_size = mapped_blocks().take(block);
    if (mapped_size != 0) {
        munmap(block, mapped_size);
    } else {
        g_other.free_block(block);
    }
}

// A block from elsewhere stays there, whatever its new size; a mapped one
// moves to a block of the kind its new size asks for.
void *large_block_realloc(void *block, size_t size) {
    if (block == nullptr) return large_block_malloc(size);
    size_t mapped_size = mapped_blocks().size_of(block);
    if (mapped_size == 0) return g_other.realloc_block(block, size);
    void *moved = large_block_malloc(size);
    if (moved == nullptr) return nullptr;
    memcpy(moved, block, mapped_size < size ? mapped_size : size);
    large_block_free(block);
    return moved;
}

bool large_block_is_mapped(const void *block) {
    return block != nullptr && mapped_blocks().size_of(block) != 0;
}

bool large_blocks_take_sdl_allocations(void) {
#if TALVEX_ADDRESS_SANITIZER
    return false;
#else
    OtherAllocator before = {};
    SDL_GetMemoryFunctions(&before.malloc_block, &before.calloc_block, &before.realloc_block, &before.free_block);
    if (before.free_block == large_block_free) return true;  // taken already
    g_other = before;
    return SDL_SetMemoryFunctions(large_block_malloc, large_block_calloc, large_block_realloc, large_block_free);
#endif
}
