#pragma once

// Counts the program's heap allocations (operator new is replaced for the
// whole benchmark program), so benchmarks can report allocations per frame.
long AllocationCount();
