// A program that waits for a quit with a window open: "pump" reads its messages until WM_CLOSE
// comes; "busy" never reads them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
    if (CreateWindowExA(0, "static", "probe", WS_POPUP, 0, 0, 16, 16, NULL, NULL, NULL, NULL) == NULL) return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    const bool pump = std::strcmp(cmdLine, "pump") == 0;
    for (;;) {
        MSG message;
        while (pump && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == WM_CLOSE) {
                std::printf("WM_CLOSE\n");
                return 0;
            }
        }
        usleep(10000);
    }
}
