/* Presses a key in a running program from outside, for measurements of what a key costs: preloaded,
 * it answers the program's SDL_PollEvent with a key-down and, 50 ms later, a key-up of PRESS_KEY
 * (an SDL key name, "C", "F5"), PRESS_COUNT times, PRESS_EVERY_MS apart, starting PRESS_START_MS
 * after the program's first poll.
 *
 *   cc -shared -fPIC -O2 -o press_keys.so tools/press_keys.c $(pkg-config --cflags sdl2) -ldl
 *   PRESS_KEY=C PRESS_COUNT=30 LD_PRELOAD=./press_keys.so velmora
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static long long nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static long setting(const char* name, long fallback) {
    const char* value = getenv(name);
    return value != NULL ? atol(value) : fallback;
}

int SDL_PollEvent(SDL_Event* event) {
    static int (*real)(SDL_Event*) = NULL;
    static long long start = 0;
    static long pressed = 0;
    static long long downSince = 0;
    if (real == NULL) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (start == 0) start = nowMs();
    if (event != NULL && getenv("PRESS_KEY") != NULL) {
        const long long now = nowMs();
        const long count = setting("PRESS_COUNT", 1);
        const long long due = start + setting("PRESS_START_MS", 3000) + pressed * setting("PRESS_EVERY_MS", 200);
        const int release = downSince != 0 && now >= downSince + 50;
        if (release || (downSince == 0 && pressed < count && now >= due)) {
            SDL_zerop(event);
            event->type = release ? SDL_KEYUP : SDL_KEYDOWN;
            event->key.state = release ? SDL_RELEASED : SDL_PRESSED;
            event->key.keysym.sym = SDL_GetKeyFromName(getenv("PRESS_KEY"));
            event->key.keysym.scancode = SDL_GetScancodeFromKey(event->key.keysym.sym);
            if (release) pressed++;
            downSince = release ? 0 : now;
            return 1;
        }
    }
    return real(event);
}
