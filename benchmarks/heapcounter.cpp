// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "heapcounter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

// The counting replaces malloc() and its kin and forwards to glibc's own
// entry points (__libc_malloc and friends), which no other C library
// exports under those names. Elsewhere (macOS, Windows, musl) the program
// builds without it and reports no heap figures: replacing the allocator
// there would take a malloc zone or a hooked CRT heap, which this program
// does without.
#if defined(__GLIBC__)
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);
}
#endif // __GLIBC__

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> liveBlocks{0};
std::atomic<std::int64_t> allocations{0};

#if defined(__GLIBC__)
// A block costs what the allocator reserves for it: its usable size and the
// chunk header in front of it.
constexpr std::int64_t chunkHeader = sizeof(size_t);

void countAllocation(void *pointer)
{
    if (!pointer || !counting.load(std::memory_order_relaxed))
        return;
    liveBytes.fetch_add(std::int64_t(malloc_usable_size(pointer)) + chunkHeader,
                        std::memory_order_relaxed);
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
}

void countRelease(void *pointer)
{
    if (!pointer || !counting.load(std::memory_order_relaxed))
        return;
    liveBytes.fetch_sub(std::int64_t(malloc_usable_size(pointer)) + chunkHeader,
                        std::memory_order_relaxed);
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

#endif // __GLIBC__

std::int64_t statusField(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long long kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) {
            std::sscanf(line + length, "%lld", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return std::int64_t(kilobytes) * 1024;
}

} // namespace

#if defined(__GLIBC__)
// The difference of two snapshots taken while counting is on is exact, also
// for blocks born before counting began: a release subtracts the block's own
// size.
extern "C" {

void *malloc(size_t size)
{
    void *pointer = __libc_malloc(size);
    countAllocation(pointer);
    return pointer;
}

void *calloc(size_t count, size_t size)
{
    void *pointer = __libc_calloc(count, size);
    countAllocation(pointer);
    return pointer;
}

void *realloc(void *pointer, size_t size)
{
    countRelease(pointer);
    void *moved = __libc_realloc(pointer, size);
    if (moved)
        countAllocation(moved);
    else if (pointer && size)
        countAllocation(pointer);
    return moved;
}

void free(void *pointer)
{
    countRelease(pointer);
    __libc_free(pointer);
}

void *memalign(size_t alignment, size_t size)
{
    void *pointer = __libc_memalign(alignment, size);
    countAllocation(pointer);
    return pointer;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **result, size_t alignment, size_t size)
{
    void *pointer = memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

} // extern "C"
#endif // __GLIBC__

bool HeapCounter::isAvailable()
{
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

void HeapCounter::setEnabled(bool enabled)
{
    counting.store(enabled);
}

HeapCounter::Snapshot HeapCounter::snapshot()
{
    return {liveBytes.load(), liveBlocks.load(), allocations.load()};
}

std::int64_t HeapCounter::residentBytes()
{
    return statusField("VmRSS:");
}

std::int64_t HeapCounter::peakResidentBytes()
{
    return statusField("VmHWM:");
}

void HeapCounter::resetPeak()
{
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}
