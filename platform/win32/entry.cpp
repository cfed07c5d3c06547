#include <windows.h>

#include <SDL.h>
#include <malloc.h>

#include "process_start.h"
#include "quit_signals.h"

#include <string>

namespace {

// The command line without the program name, as WinMain receives it.
std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        const std::string arg = argv[i];
        if (arg.empty() || arg.find_first_of(" \t\"") != std::string::npos) {
            line += '"';
            for (char c : arg) {
                if (c == '"') line += '\\';
                line += c;
            }
            line += '"';
        } else {
            line += arg;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    layer::win32::settleProcess();
    // Loading goes through image buffers of several MiB, each freed soon after: keeping freed
    // memory in the heap lets the next one reuse it instead of faulting in fresh pages.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    layer::win32::installQuitSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string line = commandLine(argc, argv);
    const int result = WinMain(GetModuleHandleA(NULL), NULL, line.data(), SW_SHOW);
    SDL_Quit();
    return result;
}
