// Debug assertions of the C runtime: reported, never fatal; execution goes on.
#pragma once

// Reports "file(line): Assertion failed: expression" on standard error and returns.
void _CrtDbgAssert(const char* expression, const char* file, int line);

#define _ASSERT(expr) ((expr) ? (void)0 : _CrtDbgAssert(#expr, __FILE__, __LINE__))
#define _ASSERTE(expr) _ASSERT(expr)
