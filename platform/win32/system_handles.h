// The system's brushes, as GetSysColorBrush hands them out.
#pragma once

#include <windows.h>

namespace layer::win32 {

// The colour index of a brush from GetSysColorBrush; -1 for any other value.
int systemBrushIndex(HBRUSH brush);

}  // namespace layer::win32
