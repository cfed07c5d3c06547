#include "glsl_program.h"

#include "glsl_source.h"

#include <gl/gl_program.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

namespace fx {

namespace {

void addUnique(std::vector<Diagnostic>* errors, const std::vector<Diagnostic>& more) {
    for (const Diagnostic& d : more) {
        const bool seen = std::any_of(errors->begin(), errors->end(), [&](const Diagnostic& e) {
            return e.line == d.line && e.message == d.message;
        });
        if (!seen) errors->push_back(d);
    }
}

class ProgramBuilder {
public:
    ProgramBuilder(const EffectModel& model, std::vector<Diagnostic>* errors)
        : model_(model), items_(splitGlsl(model.glsl)), errors_(*errors) {}

    ~ProgramBuilder() {
        for (auto& [key, shader] : shaders_) glDeleteShader(shader);
    }

    // 0 when the pass does not build (errors recorded).
    GLuint program(const PassDecl& pass) {
        const auto key = std::make_pair(pass.vertexShader, pass.pixelShader);
        auto found = programs_.find(key);
        if (found != programs_.end()) return found->second;
        const GLuint vertex = shader(Stage::Vertex, pass.vertexShader, pass.line);
        const GLuint pixel = shader(Stage::Pixel, pass.pixelShader, pass.line);
        GLuint program = 0;
        if (vertex != 0 && pixel != 0) {
            std::string log;
            program = gl::linkShaders(vertex, pixel, &log);
            if (program == 0) {
                std::vector<Diagnostic> link = diagnosticsFromLog(log, pass.line);
                for (Diagnostic& d : link) d.message = "link: " + d.message;
                addUnique(&errors_, link);
            }
        }
        programs_[key] = program;
        return program;
    }

private:
    GLuint shader(Stage stage, const std::string& entry, int passLine) {
        const auto key = std::make_pair(entry, stage);
        auto found = shaders_.find(key);
        if (found != shaders_.end()) return found->second;
        GLuint shader = 0;
        if (!definesFunction(items_, entry)) {
            addUnique(&errors_, {{passLine, "error: no GLSL function '" + entry + "' in a glsl block"}});
        } else {
            const std::string source = stageSource(model_, items_, stage, entry, passLine);
            std::string log;
            shader = gl::compileShader(stage == Stage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source.c_str(),
                                       &log);
            if (shader == 0) addUnique(&errors_, diagnosticsFromLog(log, passLine));
        }
        shaders_[key] = shader;
        return shader;
    }

    const EffectModel& model_;
    const std::vector<GlslItem> items_;
    std::vector<Diagnostic>& errors_;
    std::map<std::pair<std::string, Stage>, GLuint> shaders_;
    std::map<std::pair<std::string, std::string>, GLuint> programs_;
};

}  // namespace

bool buildEffectPrograms(const EffectModel& model, EffectPrograms* programs, std::vector<Diagnostic>* errors) {
    *programs = EffectPrograms{};
    {
        ProgramBuilder builder(model, errors);
        for (const TechniqueDecl& technique : model.techniques) {
            std::vector<unsigned> passes;
            for (const PassDecl& pass : technique.passes) {
                const GLuint program = builder.program(pass);
                passes.push_back(program);
                if (program != 0 && std::find(programs->programs.begin(), programs->programs.end(), program) ==
                                        programs->programs.end())
                    programs->programs.push_back(program);
            }
            programs->passProgram.push_back(std::move(passes));
        }
    }
    if (errors->empty()) return true;
    deleteEffectPrograms(programs);
    return false;
}

void deleteEffectPrograms(EffectPrograms* programs) {
    for (unsigned program : programs->programs) glDeleteProgram(program);
    *programs = EffectPrograms{};
}

std::vector<Diagnostic> diagnosticsFromLog(const std::string& log, int fallbackLine) {
    // "0:12(5): error: ..." (Mesa) and "0(12) : error ..." (other drivers).
    static const std::regex kWithColumn(R"(^\s*\d+:(\d+)\(\d+\):\s*(.*)$)");
    static const std::regex kWithoutColumn(R"(^\s*\d+\((\d+)\)\s*:\s*(.*)$)");
    std::vector<Diagnostic> all;
    std::istringstream lines(log);
    std::string text;
    while (std::getline(lines, text)) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::smatch match;
        if (std::regex_match(text, match, kWithColumn) || std::regex_match(text, match, kWithoutColumn)) {
            all.push_back({std::stoi(match[1]), match[2]});
        } else {
            const size_t first = text.find_first_not_of(" \t");
            all.push_back({fallbackLine, text.substr(first)});
        }
    }
    std::vector<Diagnostic> errors;
    for (const Diagnostic& d : all)
        if (d.message.find("error") != std::string::npos) errors.push_back(d);
    if (errors.empty()) errors = all;
    if (errors.empty()) errors.push_back({fallbackLine, "error: the GLSL compiler gave no reason"});
    return errors;
}

}  // namespace fx
