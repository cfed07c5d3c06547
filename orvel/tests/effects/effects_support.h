// Helpers of the effect-cache and shader tests: a headless device in the resource handler, a
// scratch folder layout with a data folder and the shader source folder, effect texts, and
// what a block writes to the log and the call trace.
#pragma once

#include "demo/d3dwindow.h"

#include <captured_output.h>
#include <d3d9.h>
#include <resource_device_fixture.h>
#include <scratch_directory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace effecttest {

// An effect with the techniques "Plain" (one pass) and "TwoPass", the parameters
// count (int), flag (bool), amount (float), offset (float3), tint (float4), transform
// (float4x4) and tex (texture), and the extra declarations given.
std::string effectSource(const std::string& extraDeclarations = "");

// Working directory <root>/work/run with its data folder; the reload reads <root>/orvel/shader,
// which is "../../orvel/shader/" from there. Each test gets a fresh device and effect cache.
class EffectTest : public enginetest::ResourceDeviceTest {
protected:
    EffectTest() : ResourceDeviceTest(64, 32) {}

    void SetUp() override;
    void TearDown() override;

    void writeDataFile(const std::string& name, const std::string& text);
    void writeShaderSource(const std::string& name, const std::string& text);

    static inline D3DWindow* window = nullptr;

private:
    std::optional<enginetest::ScratchDirectory> scratch;
    std::filesystem::path root;
};

// What a block writes.
using enginetest::Output;
using enginetest::outputOf;

// The device and effect calls of a block as the layer's trace records them, each cut after
// its first argument: "SetMatrix(\"projection\"", "Begin(ptr", "End()".
std::vector<std::string> callsOf(const std::function<void()>& block);

}  // namespace effecttest
