#pragma once

// The largest single heap block asked for while a piece of code runs, seen
// through AddressSanitizer's allocation hooks. Without the sanitizer nothing
// is watched and the answer is 0.

#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
#endif

namespace testsupport {

namespace detail {

inline std::atomic<bool>& Watching()
{
    static std::atomic<bool> watching{false};
    return watching;
}

inline std::atomic<size_t>& Largest()
{
    static std::atomic<size_t> largest{0};
    return largest;
}

} // namespace detail

inline size_t LargestAllocationDuring(const std::function<void()>& run)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps a handful of hook slots and never frees one:
    // install once per program.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t size) {
            if (!detail::Watching())
                return;
            size_t seen = detail::Largest();
            while (size > seen && !detail::Largest().compare_exchange_weak(seen, size)) {
            }
        },
        [](const volatile void*) {});
    (void)installed;
    detail::Largest() = 0;
    detail::Watching() = true;
    run();
    detail::Watching() = false;
    return detail::Largest();
#else
    run();
    return 0;
#endif
}

} // namespace testsupport
