// The default viewport: the back buffer letterboxed to the options' aspect ratio.
#pragma once

#include <d3d9.h>

struct InitOptions;

// Keeps the full width for aspects above 1 and the full height otherwise, computed at single
// precision; an aspect that would not fit that way keeps the other side instead. An aspect of 0,
// below 0, infinite or NaN gives the whole back buffer.
D3DVIEWPORT9 letterboxViewport(const InitOptions& options);
