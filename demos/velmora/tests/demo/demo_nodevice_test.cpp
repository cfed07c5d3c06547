#include <gtest/gtest.h>
#include <layer/trace.h>
#include <layer/win32_testing.h>
#include <scratch_directory.h>

#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/client.h"

// The whole program with the demo's own client functions when no device can be made at all.
namespace {

using enginetest::readLines;

TEST(DemoWithoutDevice, ReportsTheFailedCreationAndShutsDownInOrder) {
    const enginetest::ScratchDirectory scratch;
    layer::captureMessageBoxes(true);
    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);  // hardware vertex processing
    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);  // software vertex processing

    EXPECT_EQ(WinMain(GetModuleHandleA(NULL), NULL, nullptr, SW_SHOW), 1);

    const std::vector<std::string> log = readLines("log.txt");
    const std::string reportedCall =
        "\"d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowHwnd, "
        "D3DCREATE_MULTITHREADED|D3DCREATE_SOFTWARE_VERTEXPROCESSING, &dx_params, "
        "ResourceHandler::instance()->getDevicePointer())\"";
    auto report = std::find(log.begin(), log.end(), reportedCall);
    ASSERT_NE(report, log.end());
    ASSERT_GE(log.end() - report, 3);
    // Neither the music nor the client starts; the engine shuts down as after a run.
    EXPECT_EQ(std::vector<std::string>(report + 3, log.end()),
              (std::vector<std::string>{"Log:\tDeleting EffectHandler.", "Log:\tAttempting to clean up resources.",
                                        "Log:\tResourceHandler::cleanup",
                                        "Log:\tCleaning up meshes. 0 meshes were allocated.",
                                        "Log:\tCleaning up textures. 0 textures were allocated.",
                                        "Log:\tCleaning up RenderTargets. 0 surfaces were allocated.",
                                        "Log:\tResourceHandler destroyed.", "Log:\tDeleting window instance.",
                                        "Log:\tReleasing logger.", "Closing the log..."}));
}

}  // namespace
