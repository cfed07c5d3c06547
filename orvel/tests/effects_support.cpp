/*
 * Gives the effect tests a fixture that makes its own temporary folder and creates a real Direct3D
 * device, stored straight into the resource handler's device slot. SetUp clears the layer's faults
 * and trace, builds the data and shader folders, moves the working directory into them, creates
 * the window object once and then the device. TearDown undoes these steps in reverse: effects
 * first, then the device, then the working directory and the folder. outputOf runs a block with
 * stdout, stderr and message boxes captured, and returns the log lines, the calls named in failure
 * reports and the assertion count. callsOf records the trace of a block alone.
 */
#include "effects_support.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/effecthandler.h"

#include <layer/trace.h>
#include <layer/win32_testing.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    setenv("ORVEL_NO_VSYNC", "1", 1);
    // Faults, trace lines or tracing left over from an earlier test would otherwise show up in
    // this test's calls and results.
    layer::clearFaults();
    layer::clearTrace();
    layer::setTraceEnabled(false);

    // Saved so TearDown can leave the temporary folder before deleting it.
    previousDirectory = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-effects-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, which is why the
    // pattern is a writable string.
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "work" / "run" / "data");
    std::filesystem::create_directories(root / "orvel" / "shader");
    std::filesystem::current_path(root / "work" / "run");

    // The window object only: the cameras take their aspect from its default viewport.
    if (!window) {
        window = new D3DWindow();
        window->getImpl()->options = InitOptions{64, 32, 32, false, "effects", 2.0f};
    }

    IDirect3D9* d3d = window->getImpl()->d3d;
    // A failed ASSERT returns from SetUp with device still null, and TearDown checks for that
    // before calling Release.
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 32;
    // In windowed mode, D3DFMT_UNKNOWN makes Direct3D use the current display format.
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9** slot = ResourceHandler::instance()->getDevicePointer();
    // The new device is written into the handler's own slot, so engine code that reads the device
    // through ResourceHandler uses this one.
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                slot),
              D3D_OK);
    device = *slot;
}

void EffectTest::TearDown() {
    layer::setTraceEnabled(false);
    layer::clearFaults();
    outputOf([] { orvel::EffectHandler::destroy(); });
    // The slot is cleared after Release so no later code finds a pointer to a released device.
    if (device) device->Release();
    *ResourceHandler::instance()->getDevicePointer() = nullptr;
    std::filesystem::current_path(previousDirectory);
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from TearDown.
    std::filesystem::remove_all(root, ignored);
}

void EffectTest::writeDataFile(const std::string& name, const std::string& text) {
    std::ofstream(root / "work" / "run" / "data" / name) << text;
}

void EffectTest::writeShaderSource(const std::string& name, const std::string& text) {
    std::ofstream(root / "orvel" / "shader" / name) << text;
}

bool Output::logged(const std::string& line) const {
    return countOf(line) > 0;
}

int Output::countOf(const std::string& line) const {
    // Only whole lines count. countOf("x") matches lines that are exactly "Log:\tx", so "ERROR:\t"
    // lines and longer lines never match.
    return static_cast<int>(std::count(log.begin(), log.end(), "Log:\t" + line));
}

Output outputOf(const std::function<void()>& block) {
    Logger::log("effects test");  // the log is open before any line is counted
    layer::captureMessageBoxes(true);
    // Reset here, so that assertions counts only those raised inside the block.
    layer::resetAssertionCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    // stderr is captured only to keep it off the test output, and the text is dropped.
    testing::internal::GetCapturedStderr();
    Output output;
    std::istringstream log(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(log, line);) {
        // A Direct3D failure report names the call on the line after "SAFE_DX_CALL: ", in quotes.
        if (!output.log.empty() && output.log.back() == "SAFE_DX_CALL: " && line.size() >= 2) {
            // A line "\"Reset\"" after the marker gives "Reset", with the first and last
            // characters dropped. The size check keeps substr in range for shorter lines. The
            // quoted line is still added to the log below.
            output.failedCalls.push_back(line.substr(1, line.size() - 2));
        }
        output.log.push_back(line);
    }
    output.assertions = layer::assertionCount();
    layer::captureMessageBoxes(false);
    // Cleared so the next capture starts with no boxes.
    layer::clearCapturedMessageBoxes();
    return output;
}

std::vector<std::string> callsOf(const std::function<void()>& block) {
    // Clearing before enabling leaves only the block's own calls in the trace.
    layer::clearTrace();
    layer::setTraceEnabled(true);
    block();
    layer::setTraceEnabled(false);
    std::vector<std::string> calls;
    for (const std::string& line : layer::traceLines()) {
        const size_t cut = line.find_first_of(",)");
        // "SetMatrix(\"projection\", m)" is cut at the comma and becomes
        // "SetMatrix(\"projection\"". "End()" keeps its ')'.
        calls.push_back(cut == std::string::npos ? line : line.substr(0, cut + (line[cut] == ')' ? 1 : 0)));
    }
    // The next callsOf or check of the trace starts empty.
    layer::clearTrace();
    return calls;
}

}  // namespace effecttest
