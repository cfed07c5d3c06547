// The engine's log ("log.txt" and standard output) and the report macros used at every report site.
#pragma once

#include <windows.h>
#include <crtdbg.h>
#include <dxerr.h>

#include <cstdio>
#include <string>

class LogFile;

// Compiled-in report switches.
#define PROMPT_WARNINGS 1
#define PROMPT_ERRORS 1
#define PROMPT_DX_ERRORS 1
#define BREAK_ON_WARNING 1
#define BREAK_ON_ERROR 1
#define BREAK_ON_DX_ERROR 1

class Logger {
public:
    static void log(std::string text);
    static void error(std::string text);
    static void warning(std::string text);
    static void release();

private:
    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    static Logger* instance();
    void writeLine(const std::string& line);

    // Null when "log.txt" did not open.
    LogFile* file = nullptr;
    bool outputFailed = false;
};

// Shared formatting buffer of every report; never cleared.
extern char logBuffer[1024];
// True while the program is loading: each ORVEL_LOG then ticks the client's loading screen.
extern bool loadingScreenActive;

// Defined by the client.
void loadingScreenTick();

// The report forms ending in _AT take the source and line that the report names; the plain forms
// name the expansion site.
#define ORVEL_DEBUG_BREAK_AT(file, line) _CrtDbgAssert("0", file, line)
#define ORVEL_DEBUG_BREAK() ORVEL_DEBUG_BREAK_AT(__FILE__, __LINE__)

#define ORVEL_LOG(format, ...)                                                   \
    do {                                                                         \
        snprintf(logBuffer, sizeof(logBuffer), format __VA_OPT__(, ) __VA_ARGS__); \
        Logger::log(logBuffer);                                                  \
        if (loadingScreenActive)                                                 \
            loadingScreenTick();                                                 \
    } while (0)

#define ORVEL_ERROR(text)                                                           \
    do {                                                                            \
        Logger::error(text);                                                        \
        if (PROMPT_ERRORS) {                                                        \
            snprintf(logBuffer, sizeof(logBuffer), "%s line %d:\t" text, __FILE__, __LINE__); \
            MessageBoxA(NULL, logBuffer, "Orvel debug message", MB_OK);             \
        }                                                                           \
        if (BREAK_ON_ERROR)                                                         \
            ORVEL_DEBUG_BREAK();                                                    \
    } while (0)

#define ORVEL_WARNING(text)                                                         \
    do {                                                                            \
        Logger::warning(text);                                                      \
        if (PROMPT_WARNINGS) {                                                      \
            snprintf(logBuffer, sizeof(logBuffer), "%s line %d:\t" text, __FILE__, __LINE__); \
            MessageBoxA(NULL, logBuffer, "Orvel debug message", MB_OK);             \
        }                                                                           \
        if (BREAK_ON_WARNING)                                                       \
            ORVEL_DEBUG_BREAK();                                                    \
    } while (0)

#define ORVEL_DEBUG_ERROR_AT(file, line, text)                                                \
    do {                                                                                     \
        Logger::error(text);                                                                 \
        if (PROMPT_ERRORS) {                                                                 \
            snprintf(logBuffer, sizeof(logBuffer), "%s line %d:\tORVEL_DEBUG_ERROR:\n\"%s\"", \
                     file, line, text);                                                      \
            MessageBoxA(NULL, logBuffer, "Orvel debug message", MB_OK);                      \
        }                                                                                    \
        if (BREAK_ON_ERROR)                                                                  \
            ORVEL_DEBUG_BREAK_AT(file, line);                                                \
    } while (0)
#define ORVEL_DEBUG_ERROR(text) ORVEL_DEBUG_ERROR_AT(__FILE__, __LINE__, text)

// Checks a Direct3D result; the call's source text labels the report. Logged only, never boxed.
#define ORVEL_DX_CHECK_AT(file, line, callText, call)                                         \
    do {                                                                                     \
        HRESULT orvelDxResult = (call);                                                      \
        if (FAILED(orvelDxResult)) {                                                         \
            const char* orvelDxName = DXGetErrorString(orvelDxResult);                       \
            const char* orvelDxDescription = DXGetErrorDescription(orvelDxResult);           \
            snprintf(logBuffer, sizeof(logBuffer),                                           \
                     "\nSAFE_DX_CALL: \n\"%s\"\n DXGetErrorString: \"%s\"\n DXGetErrorDescription: \"%s\"", \
                     callText, orvelDxName, orvelDxDescription);                             \
            Logger::error(logBuffer);                                                        \
            if (BREAK_ON_DX_ERROR)                                                           \
                ORVEL_DEBUG_BREAK_AT(file, line);                                            \
        }                                                                                    \
    } while (0)
// The call's text is taken before any macro in it is expanded. The report quotes #call, the
// call exactly as written (the preprocessor only folds runs of white space into one space), so
// the spacing, casts and argument spelling of every checked call are program output: do not
// reformat or tidy them. The folders that use the macro carry a .clang-format that turns
// automatic formatting off.
#define SAFE_DX_CALL(call) ORVEL_DX_CHECK_AT(__FILE__, __LINE__, #call, call)
#define SAFE_DX_CALL_AT(file, line, call) ORVEL_DX_CHECK_AT(file, line, #call, call)
