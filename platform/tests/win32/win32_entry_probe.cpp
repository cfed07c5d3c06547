// A program whose WinMain reports what the layer's main() passed to it.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
    std::printf("instance=%s prev=%s show=%d cmdline=[%s]\n", instance != NULL ? "set" : "null",
                prevInstance != NULL ? "set" : "null", cmdShow, cmdLine);
    // A window, so that SDL is running when WinMain returns and main() shuts it down.
    HWND hwnd = CreateWindowExA(0, "static", "probe", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL, NULL);
    std::printf("window=%s\n", hwnd != NULL ? "made" : "none");
    return 3;
}
