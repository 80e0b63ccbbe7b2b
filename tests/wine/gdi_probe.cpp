// Loaded into a running launcher by the hygiene test: counts the GDI objects
// of the process it is in. Wine 8's GetGuiResources is a stub answering 0, and
// a GDI handle whose upper 16 bits are 0 names the object at that table index.
#include <windows.h>

extern "C" __declspec(dllexport) DWORD WINAPI CountGdiObjects(void*) {
    DWORD live = 0;
    for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
    return live;
}
