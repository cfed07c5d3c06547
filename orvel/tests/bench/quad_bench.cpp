// One textured full-screen quad at 1366 x 768, side by side: a minimal GL program in a context of
// its own, and drawFullscreenTexture on the engine's headless device. Every iteration draws one
// quad and waits for it (glFinish), so the time is what one quad costs the renderer end to end.
//
// MinimalGlQuad's argument picks what the minimal program does besides sampling the texture:
// 0 nothing, 1 blending with a constant alpha as drawFullscreenTexture does, 3 that and a depth
// test with depth writes into a D24S8 attachment (the engine's back buffer has one), 7 all that
// into a GL_RGB8 colour target (the engine's X8R8G8B8 back buffer). The run ends with the ratios
// of drawFullscreenTexture's time to each minimal quad's.
#include "bench_picture.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <gl/gl_program.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace orvel;

namespace {

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;
constexpr float kAlpha = 0.75f;

enum MinimalQuadWork { kPlain = 0, kBlended = 1, kDepth = 2, kRgbTarget = 4 };

const char* kQuadVertexShader = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texcoord;
out vec2 uv;
void main() {
    gl_Position = vec4(position, 1.0);
    uv = texcoord;
}
)";

const char* kQuadFragmentShader = R"(#version 450 core
in vec2 uv;
layout(location = 0) out vec4 color;
layout(binding = 0) uniform sampler2D picture;
uniform float alpha;
void main() {
    vec4 texel = texture(picture, uv);
    color = vec4(texel.rgb, texel.a * alpha);
}
)";

// A hidden window with a GL 4.5 core context of its own, off-screen targets of the bench size
// (RGBA8 or RGB8 colour, each with a depth-stencil), a picture texture and the quad's program.
class MinimalQuad {
public:
    bool create() {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return false;
        makeCurrent();

        std::string log;
        program_ = gl::linkProgram(kQuadVertexShader, kQuadFragmentShader, &log);
        if (program_ == 0) {
            std::fprintf(stderr, "minimal quad: %s\n", log.c_str());
            return false;
        }
        glProgramUniform1f(program_, glGetUniformLocation(program_, "alpha"), kAlpha);

        glCreateTextures(GL_TEXTURE_2D, 1, &picture_);
        glTextureStorage2D(picture_, 1, GL_RGBA8, kWidth, kHeight);
        const std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFFA05A28u);
        glTextureSubImage2D(picture_, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTextureParameteri(picture_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTextureParameteri(picture_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTextureParameteri(picture_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTextureParameteri(picture_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        const GLenum colorFormats[2] = {GL_RGBA8, GL_RGB8};
        glCreateTextures(GL_TEXTURE_2D, 2, color_);
        glCreateRenderbuffers(1, &depth_);
        glNamedRenderbufferStorage(depth_, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glCreateFramebuffers(2, framebuffers_);
        for (int i = 0; i < 2; ++i) {
            glTextureStorage2D(color_[i], 1, colorFormats[i], kWidth, kHeight);
            glNamedFramebufferTexture(framebuffers_[i], GL_COLOR_ATTACHMENT0, color_[i], 0);
            glNamedFramebufferRenderbuffer(framebuffers_[i], GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }

        const float quad[6][5] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                                  {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
        glCreateBuffers(1, &vertices_);
        glNamedBufferStorage(vertices_, sizeof quad, quad, 0);
        glCreateVertexArrays(1, &vertexArray_);
        glVertexArrayVertexBuffer(vertexArray_, 0, vertices_, 0, sizeof quad[0]);
        glEnableVertexArrayAttrib(vertexArray_, 0);
        glEnableVertexArrayAttrib(vertexArray_, 1);
        glVertexArrayAttribFormat(vertexArray_, 0, 3, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribFormat(vertexArray_, 1, 2, GL_FLOAT, GL_FALSE, 3 * sizeof(float));
        glVertexArrayAttribBinding(vertexArray_, 0, 0);
        glVertexArrayAttribBinding(vertexArray_, 1, 0);

        glViewport(0, 0, kWidth, kHeight);
        glUseProgram(program_);
        glBindTextureUnit(0, picture_);
        glBindVertexArray(vertexArray_);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0.6f, 0.35f, 0.15f, 1.0f);
        for (GLuint framebuffer : framebuffers_) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glFinish();
        return true;
    }

    ~MinimalQuad() {
        if (context_ != nullptr) {
            makeCurrent();
            glDeleteVertexArrays(1, &vertexArray_);
            glDeleteBuffers(1, &vertices_);
            glDeleteFramebuffers(2, framebuffers_);
            glDeleteRenderbuffers(1, &depth_);
            glDeleteTextures(2, color_);
            glDeleteTextures(1, &picture_);
            glDeleteProgram(program_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }

    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    void setWork(int work) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[(work & kRgbTarget) ? 1 : 0]);
        if (work & kBlended)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        if (work & kDepth)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask((work & kDepth) ? GL_TRUE : GL_FALSE);
    }

    void draw() { glDrawArrays(GL_TRIANGLES, 0, 6); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint program_ = 0;
    GLuint picture_ = 0;
    GLuint color_[2] = {};
    GLuint depth_ = 0;
    GLuint framebuffers_[2] = {};
    GLuint vertices_ = 0;
    GLuint vertexArray_ = 0;
};

MinimalQuad* minimalQuad = nullptr;

void BM_MinimalGlQuad(benchmark::State& state) {
    minimalQuad->makeCurrent();
    minimalQuad->setWork(int(state.range(0)));
    for (auto _ : state) {
        minimalQuad->draw();
        glFinish();
    }
}
BENCHMARK(BM_MinimalGlQuad)->Arg(kPlain)->Arg(kBlended)->Arg(kBlended | kDepth)->Arg(kBlended | kDepth | kRgbTarget)->Unit(benchmark::kMillisecond)->UseRealTime();

// The device makes its context current in the draw call, so glFinish waits for the device's work.
void BM_DrawFullscreenTexture(benchmark::State& state) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    RenderTarget* target = benchPicture();
    device->BeginScene();
    for (auto _ : state) {
        drawFullscreenTexture(target, kAlpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, false);
        glFinish();
    }
    device->EndScene();
}
BENCHMARK(BM_DrawFullscreenTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints as the console does and keeps each benchmark's real time per iteration (the median
// when the run is repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration && !times_.count(run.run_name.str()))
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const {
        const auto engine = times_.find("BM_DrawFullscreenTexture/real_time");
        if (engine == times_.end()) return;
        for (const auto& [name, time] : times_)
            if (name.rfind("BM_MinimalGlQuad/", 0) == 0 && time > 0.0)
                std::printf("drawFullscreenTexture / %s: %.2f\n", name.c_str(), engine->second / time);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    D3DWindow window;
    window.create(InitOptions{kWidth, kHeight, 32, false, "quad bench", kWidth / float(kHeight)});
    if (!ResourceHandler::instance()->getDevice()) return 1;
    benchPicture();
    {
        MinimalQuad quad;
        if (!quad.create()) return 1;
        minimalQuad = &quad;
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatios();
        benchmark::Shutdown();
        minimalQuad = nullptr;
    }
    ResourceHandler::instance()->destroy();
    return 0;
}
