// C runtime file opening with the Windows path rule: '\\' separates folders like '/'. For
// reading ("r" without "+") only a regular file opens, as layer::openForReading opens it.
#pragma once

#include <cstdio>

FILE* win_fopen(const char* path, const char* mode);
