// C runtime file opening with the Windows path rule: '\\' separates folders like '/'.
#pragma once

#include <cstdio>

FILE* win_fopen(const char* path, const char* mode);
