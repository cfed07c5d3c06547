// Effect language front end: parse cost against the number of declarations, the refusal of
// an effect whose arrays multiply out, and compiler-log reading against the line length.
#include "../fx/effect_parser.h"
#include "../fx/compiler_log.h"
#include "../fx/parameter_layout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kPassAndCode =
    "technique T { pass { VertexShader = vs; PixelShader = ps; } }\n"
    "glsl { void vs() { gl_Position = vec4(0); } void ps() { COLOR0 = vec4(1); } }\n";

// A struct of n members and n parameters, every name distinct.
std::string manyDeclarations(int n) {
    std::string text = "struct S {";
    for (int i = 0; i < n; ++i) text += " float m" + std::to_string(i) + ";";
    text += " };\nS s;\n";
    for (int i = 0; i < n; ++i) text += "float p" + std::to_string(i) + ";\n";
    return text + kPassAndCode;
}

void ParseDeclarations(benchmark::State& state) {
    const std::string text = manyDeclarations(int(state.range(0)));
    for (auto _ : state) {
        fx::EffectModel model;
        fx::Diagnostic error;
        if (!fx::parseEffect(text, &model, &error)) state.SkipWithError(error.message.c_str());
        const fx::ParameterLayout layout(model);
        benchmark::DoNotOptimize(layout.nodes().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseDeclarations)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

// Arrays of arrays that would expand to 2^28 scalars and 2^24 names.
void RefuseMultipliedArrays(benchmark::State& state) {
    const std::string text =
        std::string("struct A { float4x4 m[4096]; };\nstruct B { A a[4096]; };\nB b;\n") + kPassAndCode;
    for (auto _ : state) {
        fx::EffectModel model;
        fx::Diagnostic error;
        if (fx::parseEffect(text, &model, &error)) state.SkipWithError("accepted");
        benchmark::DoNotOptimize(error.line);
    }
}
BENCHMARK(RefuseMultipliedArrays);

void ReadCompilerLog(benchmark::State& state) {
    const std::string log = "0:12(5): error: `" + std::string(size_t(state.range(0)), 'a') + "' undeclared\n";
    for (auto _ : state) benchmark::DoNotOptimize(fx::diagnosticsFromLog(log, 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(log.size()));
}
BENCHMARK(ReadCompilerLog)->Arg(1024)->Arg(50 * 1024);

}  // namespace

BENCHMARK_MAIN();
