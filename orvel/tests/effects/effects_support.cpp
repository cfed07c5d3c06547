/*
 * Gives the effect tests a fixture that adds a scratch folder layout and a shared window object to
 * the device set up by ResourceDeviceTest. SetUp makes a new scratch folder for each test, builds
 * the data and shader folders in it and moves the working directory into it. TearDown destroys the
 * effect cache before the base fixture tears down the device. callsOf shortens each line of the
 * layer's trace to the call and its first argument.
 */
#include "effects_support.h"

#include "gfx/effecthandler.h"

#include <headless_device.h>
#include <trace_capture.h>

#include <algorithm>
#include <fstream>

namespace effecttest {

std::string effectSource(const std::string& extraDeclarations) {
    return "int count;\n"
           "bool flag;\n"
           "float amount;\n"
           "float3 offset;\n"
           "float4 tint;\n"
           "float4x4 transform;\n"
           "texture tex;\n" +
           extraDeclarations +
           "\n"
           "technique Plain { pass p0 { VertexShader = vs; PixelShader = ps; } }\n"
           "technique TwoPass {\n"
           "    pass p0 { VertexShader = vs; PixelShader = ps; }\n"
           "    pass p1 { VertexShader = vs; PixelShader = ps; }\n"
           "}\n"
           "glsl {\n"
           "    void vs() { gl_Position = transform * POSITION0; }\n"
           "    void ps() { COLOR0 = tint; }\n"
           "}\n";
}

void EffectTest::SetUp() {
    ResourceDeviceTest::SetUp();

    // emplace makes a new scratch folder for each test, so files written by one test never reach
    // the next.
    root = scratch.emplace().path;
    std::filesystem::create_directories(root / "work" / "run" / "data");
    std::filesystem::create_directories(root / "orvel" / "shader");
    // Relative names such as "data/x" resolve from here, and the shader folder is two levels up.
    std::filesystem::current_path(root / "work" / "run");

    // The window object only: the cameras take their aspect from its default viewport.
    if (!window) {
        // window is static, so it is created once and shared by every later test in the process.
        window = new D3DWindow();
        // The first two values equal the 64 by 32 that the constructor passes to
        // ResourceDeviceTest.
        window->getImpl()->options = InitOptions{64, 32, 32, false, "effects", 2.0f};
    }
}

// The effects let go of the device before it goes.
void EffectTest::TearDown() {
    layertest::resetLayer();
    outputOf([] { orvel::EffectHandler::destroy(); });
    ResourceDeviceTest::TearDown();
    scratch.reset();
}

void EffectTest::writeDataFile(const std::string& name, const std::string& text) {
    // The temporary stream creates or truncates the file and closes it at the end of the
    // statement, so the text is on disk before the next line runs.
    std::ofstream(root / "work" / "run" / "data" / name) << text;
}

void EffectTest::writeShaderSource(const std::string& name, const std::string& text) {
    std::ofstream(root / "orvel" / "shader" / name) << text;
}

std::vector<std::string> callsOf(const std::function<void()>& block) {
    std::vector<std::string> calls;
    for (const std::string& line : layertest::traceOf(block)) {
        const size_t cut = line.find_first_of(",)");
        // For "Begin(ptr, 0)" the cut is at the comma, giving "Begin(ptr". For "End()" the cut is
        // at index 4, the ')', and the +1 keeps it, giving "End()". A line with neither character
        // is kept whole.
        calls.push_back(cut == std::string::npos ? line : line.substr(0, cut + (line[cut] == ')' ? 1 : 0)));
    }
    return calls;
}

}  // namespace effecttest
