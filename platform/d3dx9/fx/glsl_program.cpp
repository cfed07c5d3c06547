/*
 * Compiles and links the GL programs of an effect's passes and derived-texture reduce stages,
 * turning compiler and linker logs into diagnostics at effect-file lines. ProgramBuilder caches
 * compiled shaders by entry function and stage, and linked programs by vertex/pixel entry pair.
 * Passes that repeat a function or pair therefore compile or link it once and report its errors
 * once. buildEffectPrograms walks techniques, then parameters, and fills EffectPrograms. If any
 * diagnostic was recorded, it deletes every program it made. Shader objects are deleted when the
 * builder leaves scope.
 */
#include "glsl_program.h"

#include "compiler_log.h"
#include "glsl_source.h"

#include <gl/gl_program.h>

#include <map>
#include <unordered_set>

namespace fx {

namespace {

class ProgramBuilder {
public:
    // Keeps references to the model, its glsl items and the error list, so all three must outlive
    // the builder.
    ProgramBuilder(const EffectModel& model, std::vector<Diagnostic>* errors)
        : model_(model), items_(model.glslItems), errors_(*errors) {}

    // Deletes each cached shader, including failures stored as 0, which GL ignores; linked
    // programs are left to the caller.
    ~ProgramBuilder() {
        for (auto& [key, shader] : shaders_) glDeleteShader(shader);
    }

    // 0 when the pass does not build (errors recorded).
    GLuint program(const PassDecl& pass) {
        // The key is the pair of entry names, not shader objects, so two passes naming the same
        // functions share one program.
        const auto key = std::make_pair(pass.vertexShader, pass.pixelShader);
        auto found = programs_.find(key);
        if (found != programs_.end()) return found->second;
        // Both stages are compiled even when the first fails, so one build reports the errors of
        // both.
        const GLuint vertex = shader(Stage::Vertex, pass.vertexShader, pass.line);
        const GLuint pixel = shader(Stage::Pixel, pass.pixelShader, pass.line);
        GLuint program = 0;
        if (vertex != 0 && pixel != 0) {
            std::string log;
            program = gl::linkShaders(vertex, pixel, &log);
            if (program == 0) addLinkErrors(log, pass.line);
        }
        // A failed link is cached as 0 too, so later passes with the same pair neither relink nor
        // report again.
        programs_[key] = program;
        return program;
    }

    // The compute program of a derived texture; 0 when it does not build (errors recorded).
    GLuint reduceProgram(const DerivedTexture& derived) {
        // The compute shader is cached with the other stages, but linking happens on every call,
        // so two parameters with the same reduce function each get their own program.
        const GLuint compute = shader(Stage::Reduce, derived.reduce, derived.line);
        if (compute == 0) return 0;
        std::string log;
        const GLuint program = gl::linkShaders({compute}, &log);
        if (program == 0) addLinkErrors(log, derived.line);
        return program;
    }

private:
    void addLinkErrors(const std::string& log, int line) {
        std::vector<Diagnostic> link = diagnosticsFromLog(log, line);
        for (Diagnostic& d : link) d.message = "link: " + d.message;
        addUnique(link);
    }

    // Passes that share a function report its errors once.
    void addUnique(const std::vector<Diagnostic>& more) {
        // The key joins line and message, e.g. "12:error: ...", so the same message at another
        // line is still reported.
        for (const Diagnostic& d : more)
            if (reported_.insert(std::to_string(d.line) + ":" + d.message).second) errors_.push_back(d);
    }

    GLuint shader(Stage stage, const std::string& entry, int passLine) {
        const auto key = std::make_pair(entry, stage);
        auto found = shaders_.find(key);
        if (found != shaders_.end()) return found->second;
        GLuint shader = 0;
        // Only a definition with a body counts, so a bare prototype still reports the function as
        // missing, at the pass line.
        if (!definesFunction(items_, entry)) {
            addUnique({{passLine, "error: no GLSL function '" + entry + "' in a glsl block"}});
        } else {
            const std::string source = stageSource(model_, items_, stage, entry, passLine);
            std::string log;
            // Reduce stages compile as compute shaders.
            const GLenum kind = stage == Stage::Vertex  ? GL_VERTEX_SHADER
                                : stage == Stage::Pixel ? GL_FRAGMENT_SHADER
                                                        : GL_COMPUTE_SHADER;
            shader = gl::compileShader(kind, source.c_str(), &log);
            if (shader == 0) addUnique(diagnosticsFromLog(log, passLine));
        }
        // Failures are cached as 0, so missing-function and compile errors appear once per entry
        // and stage.
        shaders_[key] = shader;
        return shader;
    }

    const EffectModel& model_;
    const std::vector<GlslItem>& items_;
    std::vector<Diagnostic>& errors_;
    std::unordered_set<std::string> reported_;
    std::map<std::pair<std::string, Stage>, GLuint> shaders_;
    std::map<std::pair<std::string, std::string>, GLuint> programs_;
};

}  // namespace

bool buildEffectPrograms(const EffectModel& model, EffectPrograms* programs, std::vector<Diagnostic>* errors) {
    *programs = EffectPrograms{};
    {
        ProgramBuilder builder(model, errors);
        // A program shared by several passes is listed once in programs, so deleteEffectPrograms
        // deletes it once.
        std::unordered_set<GLuint> listed;
        for (const TechniqueDecl& technique : model.techniques) {
            std::vector<unsigned> passes;
            for (const PassDecl& pass : technique.passes) {
                const GLuint program = builder.program(pass);
                // A failed pass still takes its slot, as 0, so passProgram stays indexed by
                // technique and pass.
                passes.push_back(program);
                if (program != 0 && listed.insert(program).second) programs->programs.push_back(program);
            }
            programs->passProgram.push_back(std::move(passes));
        }
        for (const ParameterDecl& parameter : model.parameters) {
            // reduceProgram gets one entry per parameter, 0 for parameters without a reduce
            // function.
            const bool derived = !parameter.derived.reduce.empty();
            const GLuint program = derived ? builder.reduceProgram(parameter.derived) : 0;
            programs->reduceProgram.push_back(program);
            if (program != 0) programs->programs.push_back(program);
        }
    }
    // Any diagnostic fails the build, including one already in *errors on entry; the builder's
    // shaders are deleted by now because its scope has closed.
    if (errors->empty()) return true;
    deleteEffectPrograms(programs);
    return false;
}

void deleteEffectPrograms(EffectPrograms* programs) {
    // Only listed programs are deleted; passProgram and reduceProgram hold the same handles and
    // are cleared with the rest.
    for (unsigned program : programs->programs) glDeleteProgram(program);
    *programs = EffectPrograms{};
}

}  // namespace fx
