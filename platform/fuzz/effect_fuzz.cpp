// Effect source through everything that runs before GL: the parser, the parameter layout and
// every pass's stage sources; the same bytes also as a GL compiler log.
#include <fx/effect_compiler.h>
#include <fx/compiler_log.h>
#include <fx/glsl_source.h>
#include <fx/parameter_layout.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    for (const fx::Diagnostic& d : fx::diagnosticsFromLog(bytes, 7))
        if (d.line < 0) std::abort();

    fx::EffectModel model;
    std::string errors;
    if (!fx::parseEffectText(bytes, "fuzz.fx", &model, &errors)) {
        if (errors.empty() || errors.size() >= 600) std::abort();
        return 0;
    }
    const fx::ParameterLayout layout(model);
    std::vector<fx::GlslItem> items;
    fx::Diagnostic error;
    if (!fx::splitGlsl(model, &items, &error)) std::abort();  // the parser checks the split
    // Each function once per stage, as the program builder does.
    std::set<std::pair<fx::Stage, std::string>> built;
    for (const fx::TechniqueDecl& technique : model.techniques) {
        for (const fx::PassDecl& pass : technique.passes) {
            for (const auto& [stage, entry] : {std::make_pair(fx::Stage::Vertex, pass.vertexShader),
                                               std::make_pair(fx::Stage::Pixel, pass.pixelShader)}) {
                if (!built.insert({stage, entry}).second || !fx::definesFunction(items, entry)) continue;
                if (fx::stageSource(model, items, stage, entry, pass.line).find("void main()") == std::string::npos)
                    std::abort();
            }
        }
    }
    return 0;
}
