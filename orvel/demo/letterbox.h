// The default viewport: the back buffer letterboxed to the options' aspect ratio.
#pragma once

#include <d3d9.h>

struct InitOptions;

// Keeps the full width for aspects above 1 and the full height otherwise, computed at single
// precision; an aspect that would not fit that way keeps the other side instead.
D3DVIEWPORT9 letterboxViewport(const InitOptions& options);
