// A run that registers no variable, as the demo does: its own program, so that nothing else
// has registered one first.
#include "tweak_support.h"

using namespace tweaktest;

namespace {

TEST_F(TweakTest, WithoutVariablesF1OpensAnEmptyWindowOfHeightZeroAndLogsNothing) {
    const std::vector<std::string> lines = outputOf([&] { pressF1(); }).log;

    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_TRUE(handler->isOpen());
    EXPECT_TRUE(IsWindow(handler->getWindow()));
    EXPECT_EQ(clientHeightOf(handler->getWindow()), 0);
    EXPECT_TRUE(handler->getRows().empty());
}

}  // namespace
