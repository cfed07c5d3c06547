// orvel_fxc input.fx output.fxo: checks an effect (its language and every pass's GLSL, in a
// headless GL 4.5 context when there is no display) and writes the compiled form.
// On any error it prints "file(line): message" lines and exits with status 1.
#include "../file_access.h"
#include "../fx/compiled_form.h"
#include "../fx/effect_compiler.h"

#include <layer/sdl_video.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class GlContext {
public:
    bool open() {
        if (!layer::initVideo()) return fail("no video");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("orvel_fxc", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) return fail(SDL_GetError());
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return fail(SDL_GetError());
        return true;
    }

    ~GlContext() {
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }

private:
    static bool fail(const char* reason) {
        std::fprintf(stderr, "orvel_fxc: no OpenGL 4.5 context: %s\n", reason);
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The bytes go to a short temporary name in the output's folder (the output's own name may
// already be as long as a name can be), which then replaces the output.
bool writeAtomically(const std::string& path, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string temporary = (folder.empty() ? std::filesystem::path(".") : folder) / ".orvel_fxc.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        if (written) done += size_t(n);
    }
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvel_fxc input.fx output.fxo\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::string source;
    if (!layer::readWholeFile(input.c_str(), d3dx::kEffectFile, &source)) {
        std::fprintf(stderr, "%s(0): error: cannot read the file\n", input.c_str());
        return 1;
    }

    GlContext context;
    if (!context.open()) return 1;
    fx::CompiledEffect compiled;
    std::string errors;
    if (!fx::compileEffect(source, input, &compiled, &errors)) {
        std::fputs(errors.c_str(), stderr);
        return 1;
    }
    fx::deleteEffectPrograms(&compiled.programs);
    const std::string name = std::filesystem::path(input).filename().string();
    if (!writeAtomically(output, fx::encodeCompiled(name, source))) {
        std::fprintf(stderr, "orvel_fxc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
