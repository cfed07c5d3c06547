// SDL events turned into window messages.
#pragma once

#include <SDL.h>

namespace layer::win32 {

// True on the thread that started SDL video (SDL delivers events there only).
bool isVideoThread();
// Moves every pending SDL event into the message queues; only on the video thread.
void pumpSdlEvents();
// Posts the window messages one SDL event stands for (none for events the layer ignores).
void translateSdlEvent(const SDL_Event& event);

}  // namespace layer::win32
