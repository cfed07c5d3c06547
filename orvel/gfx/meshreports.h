// Where the reports of the editable mesh and the GPU mesh buffers point: each assertion and
// checked call names its established source and line, whichever file now holds the code.
#pragma once

#include <crtdbg.h>

#define ORVELMESH_SOURCE "gfx/orvelmesh"
#define D3DMESH_SOURCE "gfx/d3dmesh"

// An invariant check: reports the expression at that source and line; execution goes on.
#define MESH_CHECK_AT(source, line, expr) ((expr) ? (void)0 : _CrtDbgAssert(#expr, source, line))
