// orvel_fxc input.fx output.fxo: checks an effect (its language and every pass's GLSL, in a
// headless GL 4.5 context when there is no display) and writes the compiled form.
// On any error it prints "file(line): message" lines and exits with status 1.
#include "../fx/compiled_form.h"
#include "../fx/effect_compiler.h"

#include <layer/sdl_video.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool writeAtomically(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvel_fxc input.fx output.fxo\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s(0): error: cannot read the file\n", input.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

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
