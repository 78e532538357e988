#pragma once

// Builds with AddressSanitizer look for leaks at exit, while the graphics
// driver's exit handler is still joining its worker threads; stopping the
// process for the check then can crash the checker. Programs check here
// instead, at the end of main, when every thread is settled.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ph {

// Looks for leaks now (once; the check at exit is then skipped). Nothing in
// builds without the sanitizer.
inline void CheckLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace ph
