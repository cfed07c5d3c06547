// The common controls the layer provides without registration: "msctls_trackbar32" and "static".
#pragma once

namespace layer::win32 {

void registerControlClasses();

}  // namespace layer::win32
