// The loading tick: idle without an image; with one, a redraw and a present on the first log
// line and on every 50th after it.
#include "clientstate.h"
#include "demo_support.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/texture.h"

#include <layer/trace.h>
#include <trace_capture.h>

#include <algorithm>

namespace {

using demotest::DemoTest;

class LoadingTickTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        loadingImage = nullptr;
        loadingProgress = 0.0f;
        loadingTickCount = 50;
    }
    void TearDown() override {
        loadingScreenActive = false;
        loadingImage = nullptr;
        DemoTest::TearDown();
    }

    // Presents made while `lines` log lines are written during loading.
    long presentsDuringLogLines(int lines) {
        layer::setTraceEnabled(true);
        loadingScreenActive = true;
        for (int i = 0; i < lines; ++i) ORVEL_LOG("loading line %d", i);
        loadingScreenActive = false;
        layer::setTraceEnabled(false);
        return static_cast<long>(layertest::callsOf(layer::traceLines(), "Present").size());
    }
};

TEST_F(LoadingTickTest, WithoutAnImageTheTickChangesNothing) {
    EXPECT_EQ(presentsDuringLogLines(3), 0);
    EXPECT_EQ(loadingTickCount, 50);
    EXPECT_EQ(loadingProgress, 0.0f);
}

TEST_F(LoadingTickTest, HundredTwentyLinesRedrawThreeTimes) {
    loadingImage = ResourceHandler::get()->loadTexture(orvel::FileName("data//f.png"));
    layer::clearTrace();
    EXPECT_EQ(presentsDuringLogLines(120), 3);
    EXPECT_NEAR(loadingProgress, 0.15f, 1e-6f);
    EXPECT_EQ(loadingTickCount, 20);  // the 100th line redrew; 20 ticks since
}

}  // namespace
