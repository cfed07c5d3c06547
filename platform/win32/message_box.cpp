#include <windows.h>

#include <layer/report.h>
#include <layer/sdl_video.h>
#include <layer/win32_testing.h>

#include <SDL.h>

#include <mutex>

namespace layer {
namespace {

std::mutex boxMutex;
bool capturing = false;
std::vector<CapturedMessageBox> captured;

// True when the box was recorded instead of shown.
bool capture(const char* caption, const char* text) {
    std::lock_guard lock(boxMutex);
    if (!capturing) return false;
    captured.push_back({caption, text});
    return true;
}

}  // namespace

void captureMessageBoxes(bool on) {
    std::lock_guard lock(boxMutex);
    capturing = on;
}

std::vector<CapturedMessageBox> capturedMessageBoxes() {
    std::lock_guard lock(boxMutex);
    return captured;
}

void clearCapturedMessageBoxes() {
    std::lock_guard lock(boxMutex);
    captured.clear();
}

}  // namespace layer

// With a display: a blocking SDL box with one button. Without one (or when SDL cannot show
// it): "caption: text" on standard error. Either way the answer is OK.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "Error";
    if (layer::capture(caption, text)) return IDOK;
    if (!layer::isHeadless()) {
        const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, layer::sdlWindowOf(owner)) == 0) return IDOK;
    }
    layer::report("%s: %s", caption, text);
    return IDOK;
}
