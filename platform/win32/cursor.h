// The cursor display counter of ShowCursor.
#pragma once

namespace layer::win32 {

// Shows or hides SDL's cursor after the counter (shown while >= 0), once video is up.
void applyCursorVisibility();

}  // namespace layer::win32
