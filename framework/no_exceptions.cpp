// What the C++ library calls where it would throw, for programs built
// without exceptions. Its own operator new throws std::bad_alloc, and the
// containers' checks (a length past max_size(), an empty std::function
// called) call helpers that throw too; linking those brings the whole
// exception run-time along (unwinder, terminate handler and its demangler,
// thread support, the C library's formatter): about half of the launcher and
// nine tenths of the stand-in installer. Without exceptions a throw could only
// end the program, so these end it at once. Code that expects to run out of
// memory (a large picture, a catalogue entry) uses the nothrow forms, which
// answer nullptr as before.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

[[noreturn]] void End(const char* why) noexcept {
    FatalAppExitA(0, why);
    std::abort();  // FatalAppExitA does not return; the compiler cannot know
}

void* Allocate(std::size_t size) noexcept {
    // malloc(0) may answer nullptr; operator new must not.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrEnd(std::size_t size) noexcept {
    void* block = Allocate(size);
    if (!block) End("Out of memory.");
    return block;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrEnd(size); }
void* operator new[](std::size_t size) { return AllocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// The library's throw helpers (GCC's libstdc++ declares them in
// <bits/functexcept.h>); every one of them is a mistake of ours or no memory.
namespace std {
void __throw_bad_alloc() { End("Out of memory."); }
void __throw_bad_array_new_length() { End("Out of memory."); }
void __throw_length_error(const char*) { End("Out of memory."); }
void __throw_logic_error(const char*) { End("Internal error."); }
void __throw_out_of_range_fmt(const char*, ...) { End("Internal error."); }
void __throw_bad_function_call() { End("Internal error."); }
}  // namespace std
