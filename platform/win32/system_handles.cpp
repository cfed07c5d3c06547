/*
 * Implements GetModuleHandleA and GetSysColorBrush by handing out addresses of file-static bytes,
 * one per colour index. systemBrushIndex turns a brush back into its index by comparing addresses.
 */
#include "system_handles.h"

#include <windows.h>

namespace {

// Opaque, never dereferenced: any distinct non-null values serve.
char moduleObject;
constexpr int kSystemColors = 31;
char brushObjects[kSystemColors];

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    // Only a null name, meaning the program's own module, gets a handle; every named module gives
    // null.
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&moduleObject) : nullptr;
}

HBRUSH GetSysColorBrush(int index) {
    // Indices outside 0 to 30, such as -1 or 31, give a null brush.
    if (index < 0 || index >= kSystemColors) return nullptr;
    return reinterpret_cast<HBRUSH>(&brushObjects[index]);
}

namespace layer::win32 {

int systemBrushIndex(HBRUSH brush) {
    const char* object = reinterpret_cast<const char*>(brush);
    for (int index = 0; index < kSystemColors; index++)
        if (object == &brushObjects[index]) return index;
    return -1;
}

}  // namespace layer::win32
