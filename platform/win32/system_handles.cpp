#include <windows.h>

namespace {

// Opaque, never dereferenced: any distinct non-null values serve.
char moduleObject;
char brushObjects[31];

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&moduleObject) : nullptr;
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= static_cast<int>(sizeof brushObjects)) return nullptr;
    return reinterpret_cast<HBRUSH>(&brushObjects[index]);
}
