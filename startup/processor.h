// Whether the loops that look at 16 bytes at once can run here.
#pragma once

#if defined(__SSE2__) || defined(__i386__)
#include <cpuid.h>

// Processors before the Pentium 4 lack SSE2, and Windows XP runs on them:
// the 32-bit build asks the processor first.
#define LAUNCHER_WITH_SSE2 1

namespace launcher {

// Asks the processor each time (a slow instruction under a hypervisor):
// callers ask once per pass over a text.
inline bool HasSse2() {
#if defined(__SSE2__)
    return true;
#else
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
#endif
}

}  // namespace launcher
#endif
