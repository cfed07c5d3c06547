// The device's GL side: the record of bindings, GLSL building and GL error reports.
#include "d3d9_test_support.h"

#include <d3d9/gl_bindings.h>
#include <d3d9/gl_bridge.h>
#include <gl/gl_program.h>
#include <headless_device.h>

#include <cstdlib>
#include <string>

namespace d3d9test {
namespace {

using GlTest = DeviceTest;

// Drives GlBindings directly. Binding the name already recorded for a unit must issue no GL call,
// and binding a different name must issue exactly one. forgetTexture must clear the record so that
// the same name is issued again.
TEST_F(GlTest, BindingsSkipWhatGlHasAndRebindForgottenNames) {
    d3d9gl::makeCurrent(device);
    d3d9gl::GlBindings& gl = d3d9gl::glBindings(device);
    GLuint textures[2] = {};
    glCreateTextures(GL_TEXTURE_2D, 2, textures);
    const GLuint unit = 20;
    // The issued counter counts calls that reached GL; each check compares it with a snapshot
    // taken just before the bind.
    const auto issued = [&] { return gl.counts().issued; };

    gl.bindTexture(unit, textures[0]);
    uint64_t before = issued();
    gl.bindTexture(unit, textures[0]);
    EXPECT_EQ(issued(), before);  // already bound
    gl.bindTexture(unit, textures[1]);
    EXPECT_EQ(issued(), before + 1);

    // A deleted name is unbound by GL; the next bind of that name must reach GL.
    gl.forgetTexture(textures[1]);
    // The snapshot is taken after forgetting, so that only the rebind below is counted.
    before = issued();
    gl.bindTexture(unit, textures[1]);
    EXPECT_EQ(issued(), before + 1);
    GLint bound = 0;
    // Reading GL's own indexed binding for the unit shows that the rebind really took effect, not
    // just that the counter moved.
    glGetIntegeri_v(GL_TEXTURE_BINDING_2D, unit, &bound);
    EXPECT_EQ(GLuint(bound), textures[1]);

    // Unbinding through the record before deletion leaves the record holding 0 for the unit rather
    // than a deleted name.
    gl.bindTexture(unit, 0);
    glDeleteTextures(2, textures);
}

TEST_F(GlTest, LinkLogsAreReadWhole) {
    d3d9gl::makeCurrent(device);
    // Two hundred undeclared names: a compiler log far longer than 1024 bytes.
    std::string fragment = "#version 450 core\nout vec4 color;\nvoid main() {\n";
    for (int i = 0; i < 200; ++i) fragment += "  color = undeclared_name_" + std::to_string(i) + ";\n";
    fragment += "}\n";
    const char* vertex = "#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    std::string log;
    // A failed compile must make linkProgram return 0 and still fill the log.
    EXPECT_EQ(gl::linkProgram(vertex, fragment.c_str(), &log), 0u);
    EXPECT_GT(log.size(), 1024u);
    // The last error names undeclared_name_199, so finding it shows that the tail of the long log
    // was read.
    EXPECT_NE(log.find("undeclared_name_199"), std::string::npos);
    // A log copied together with its terminating NUL would leave a '\0' inside the std::string.
    EXPECT_EQ(log.find('\0'), std::string::npos);

    log.clear();
    // A program that links cleanly must leave the log empty; the log is streamed on failure to
    // show what the driver reported.
    const GLuint program = gl::linkProgram(vertex, "#version 450 core\nvoid main() {}\n", &log);
    EXPECT_NE(program, 0u);
    EXPECT_TRUE(log.empty()) << log;
    glDeleteProgram(program);
}

// The debug reporting is picked up when the device is created. The variable is therefore set only
// around creation and unset before the result is asserted, so it never stays set, even when
// creation fails.
TEST(GlDebugOutputTest, GlErrorsAreReportedOnRequest) {
    ASSERT_EQ(setenv("ORVEL_GL_DEBUG", "1", 1), 0);
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    const HRESULT created = layertest::createHeadlessDevice(kWidth, kHeight, &d3d, &device);
    unsetenv("ORVEL_GL_DEBUG");
    ASSERT_EQ(created, D3D_OK);
    d3d9gl::makeCurrent(device);
    // Stderr is captured only around the one failing GL call, so that its report can be searched.
    testing::internal::CaptureStderr();
    glBindTextureUnit(0, 0xBAD);  // no such texture: GL_INVALID_OPERATION
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("GL error"), std::string::npos) << reported;
    layertest::releaseHeadlessDevice(&d3d, &device);
}

}  // namespace
}  // namespace d3d9test
