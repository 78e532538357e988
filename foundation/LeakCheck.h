#pragma once

// Builds with AddressSanitizer look for leaks at exit, while the graphics
// driver's exit handler is still joining its worker threads; stopping the
// process for the check then can crash the checker. Programs check here
// instead, at the end of main, once every other thread is asleep.

namespace ph {

// Looks for leaks now (once; the check at exit is then skipped). Nothing in
// builds without the sanitizer.
void CheckLeaksNow();

} // namespace ph
