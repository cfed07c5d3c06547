// The default viewport: the back buffer letterboxed to the options' aspect ratio.
#pragma once

#include <d3d9.h>

struct InitOptions;

// Keeps the full width for aspects above 1 and the full height otherwise, computed at single
// precision; an aspect that would not fit that way keeps the other side instead. An aspect of 0
// gives a viewport of width 0 and an infinite one a viewport of height 0, centred; an aspect
// below 0 or NaN gives the whole back buffer.
D3DVIEWPORT9 letterboxViewport(const InitOptions& options);
