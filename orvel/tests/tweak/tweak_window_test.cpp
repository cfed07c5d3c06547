/*
 * Drives the tweak window through Win32 messages and checks how registered variables become rows,
 * each made of a trackbar and a label. Opening adds one row per registered variable after any rows
 * left by earlier windows, so each test looks up its row from the first index the opening made.
 * Ints map one to one onto trackbar positions, floats are scaled by a hundred, and values outside
 * the range are clamped and written back. Variables stay registered across tests, so each test
 * uses names of its own.
 */
#include "tweak_support.h"

#include <algorithm>

using namespace orvel;
using namespace tweaktest;

namespace {

// Variables stay registered for the rest of the run, so they are never freed.
template <typename T>
DData<T>* variable(const char* name, T value, T min, T max) {
    return new DData<T>(name, value, min, max);
}

TEST_F(TweakTest, IntVariableShowsItsValueOnTrackbarAndLabel) {
    DData<int>* speed = variable("speed", 5, 0, 10);
    // get registers the variable, so it has a row once the window opens.
    speed->get();

    // openWindow returns the row count from before opening, so rowOf searches only the rows this
    // opening made.
    const DDataRow row = rowOf(speed, openWindow());

    EXPECT_EQ(positionOf(row.trackbar), 5);
    EXPECT_EQ(textOf(row.trackbar), "5");
    EXPECT_EQ(textOf(row.label), "speed 5");
    EXPECT_EQ(speed->value, 5);
}

TEST_F(TweakTest, FloatVariableIsScaledByAHundredAndRoundedToHundredths) {
    DData<float>* gain = variable("gain", 0.123f, 0.0f, 1.0f);
    gain->get();

    const DDataRow row = rowOf(gain, openWindow());

    // 0.123 times 100 is 12.3, giving position 12; the variable is written back as 12 / 100 = 0.12
    // and shown with two decimals.
    EXPECT_EQ(positionOf(row.trackbar), 12);
    EXPECT_EQ(gain->value, 0.12f);
    EXPECT_EQ(textOf(row.trackbar), "0.12");
    EXPECT_EQ(textOf(row.label), "gain 0.12");
    // The range is 0 to 100.
    SendMessageA(row.trackbar, TBM_SETPOS, TRUE, 1000);
    EXPECT_EQ(positionOf(row.trackbar), 100);
    SendMessageA(row.trackbar, TBM_SETPOS, TRUE, -1000);
    EXPECT_EQ(positionOf(row.trackbar), 0);
}

TEST_F(TweakTest, ALabelLongerThanItsBufferIsCutTo99Characters) {
    const std::string name(120, 'n');
    DData<int>* longName = variable(name.c_str(), 42, 0, 100);
    longName->get();

    const DDataRow row = rowOf(longName, openWindow());

    // The label is cut to 99 characters of the name, so its value never shows.
    EXPECT_EQ(textOf(row.label), name.substr(0, 99));
    EXPECT_EQ(longName->value, 42);
}

TEST_F(TweakTest, OpeningClampsOutOfRangeValuesAndWritesTheEndBack) {
    DData<int>* above = variable("above", 15, 0, 10);
    DData<int>* below = variable("below", -3, 0, 10);
    DData<float>* over = variable("over", 2.5f, 0.0f, 1.0f);
    DData<float>* under = variable("under", -0.5f, -0.25f, 0.75f);
    above->get();
    below->get();
    over->get();
    under->get();

    const size_t first = openWindow();

    struct Expected {
        IDData* variable;
        int position;
        std::string label;
    };
    // 15 clamps to 10 and -3 to 0; 2.5 clamps to 1.0, position 100; -0.5 clamps to -0.25, position
    // -25. Float labels keep two decimals.
    for (const Expected& e : std::vector<Expected>{{above, 10, "above 10"},
                                                   {below, 0, "below 0"},
                                                   {over, 100, "over 1.00"},
                                                   {under, -25, "under -0.25"}}) {
        SCOPED_TRACE(e.label);
        const DDataRow row = rowOf(e.variable, first);
        EXPECT_EQ(positionOf(row.trackbar), e.position);
        EXPECT_EQ(textOf(row.label), e.label);
    }
    // The clamped ends are written back into the variables, not only shown.
    EXPECT_EQ(above->value, 10);
    EXPECT_EQ(below->value, 0);
    EXPECT_EQ(over->value, 1.0f);
    EXPECT_EQ(under->value, -0.25f);
}

// A variable of neither engine type, counting the refresh calls it gets.
class CountedData : public IDData {
public:
    using IDData::IDData;
    std::string getValueText() override { return "counted"; }
    // Counts update calls, so the test sees that refreshAll reaches this variable once.
    void update() override { updates++; }
    int updates = 0;
};

// A variable of unknown type is logged once on opening; its trackbar shows the variable's text,
// its label shows 0, and it gets no range of its own.
TEST_F(TweakTest, AVariableOfAnotherTypeGetsARowButNoRangeAndIsLogged) {
    auto* counted = new CountedData("counted");
    handler->registerData(counted);

    size_t first = 0;
    const std::vector<std::string> opened = outputOf([&] { first = openWindow(); }).log;
    const DDataRow row = rowOf(counted, first);
    EXPECT_EQ(opened, std::vector<std::string>{"Log:\t *** unknown data format in runtime variable counted"});
    EXPECT_EQ(textOf(row.trackbar), "counted");
    EXPECT_EQ(textOf(row.label), "0");

    std::vector<std::string> refreshed = outputOf([&] { handler->refreshAll(); }).log;
    EXPECT_EQ(counted->updates, 1);
    // The refresh logs exactly one line naming this variable.
    EXPECT_EQ(std::count(refreshed.begin(), refreshed.end(), "Log:\tpaska data counted"), 1);
    EXPECT_EQ(positionOf(row.trackbar), 100);  // 666, clamped by the default range
    EXPECT_EQ(textOf(row.label), "counted counted");
}

TEST_F(TweakTest, DraggingATrackbarWritesTheVariableAtOnce) {
    DData<int>* depth = variable("depth", 2, 0, 8);
    depth->get();
    const DDataRow row = rowOf(depth, openWindow());

    // The thumb follows the left button to the right end of the 340-pixel bar.
    SendMessageA(row.trackbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(339, 15));

    // The variable and label change during SendMessageA itself; no message pump or refresh is
    // needed.
    EXPECT_EQ(depth->value, 8);
    EXPECT_EQ(textOf(row.label), "depth 8");
}

// Calling get twice still makes one row; an int set registers nothing, while a float set registers
// its variable.
TEST_F(TweakTest, OnlyGetAndFloatSetRegisterAndEachVariableOnce) {
    DData<int>* twice = variable("twice", 1, 0, 4);
    DData<int>* intSet = variable("intSet", 1, 0, 4);
    DData<float>* floatSet = variable("floatSet", 0.5f, 0.0f, 1.0f);
    twice->get();
    twice->get();
    intSet->set(2);
    floatSet->set(0.25f);

    const size_t first = openWindow();

    EXPECT_EQ(rowCount(twice, first), 1);
    EXPECT_EQ(rowCount(intSet, first), 0);
    EXPECT_EQ(rowCount(floatSet, first), 1);
    delete intSet;  // never registered, so nothing else holds it
}

// A lookup must match both name and type; a miss gives 666 for either type.
TEST_F(TweakTest, ValuesAreReadByNameAndUnknownNamesGive666) {
    variable("lookupInt", 7, 0, 10)->get();
    variable("lookupFloat", 0.75f, 0.0f, 1.0f)->get();

    EXPECT_EQ(handler->getInt("lookupInt"), 7);
    EXPECT_EQ(handler->getFloat("lookupFloat"), 0.75f);
    EXPECT_EQ(handler->getInt("nobody"), 666);
    EXPECT_EQ(handler->getFloat("nobody"), 666.0f);
    // A name of the other type is not read as this one.
    EXPECT_EQ(handler->getInt("lookupFloat"), 666);
    EXPECT_EQ(handler->getFloat("lookupInt"), 666.0f);
}

TEST_F(TweakTest, F1OpensOneWindowAndAfterTheCloseBoxAFreshOne) {
    variable("f1var", 3, 0, 5)->get();
    const size_t rowsBefore = handler->getRows().size();

    // pressF1 sets the F1 key state and runs the loop's key handling once; opening the window
    // clears the key.
    pressF1();
    ASSERT_TRUE(handler->isOpen());
    EXPECT_FALSE(f1Held());
    const HWND first = handler->getWindow();
    const size_t rowsAfterFirst = handler->getRows().size();
    const size_t rowsPerWindow = rowsAfterFirst - rowsBefore;

    // While open, F1 is neither acted on nor cleared.
    pressF1();
    EXPECT_EQ(handler->getWindow(), first);
    EXPECT_EQ(handler->getRows().size(), rowsAfterFirst);
    EXPECT_TRUE(f1Held());

    // The close box destroys the window and marks the handler closed.
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(handler->isOpen());
    EXPECT_FALSE(IsWindow(first));

    // The F1 left set by the ignored press opens a fresh window on this pass and is then cleared.
    handleLoopKeys(loop, 0);  // F1 is still down
    EXPECT_TRUE(handler->isOpen());
    EXPECT_FALSE(f1Held());
    EXPECT_NE(handler->getWindow(), first);
    EXPECT_TRUE(IsWindow(handler->getWindow()));
    // The new rows come after the old ones, which keep their dead handles.
    EXPECT_EQ(handler->getRows().size(), rowsAfterFirst + rowsPerWindow);
    // rowsBefore indexes the first window's first row, and rowsAfterFirst the second window's.
    EXPECT_FALSE(IsWindow(handler->getRows()[rowsBefore].trackbar));
    EXPECT_TRUE(IsWindow(handler->getRows()[rowsAfterFirst].trackbar));
}

// Escape only minimises the window, so the next F1 finds it still open and makes no new one.
TEST_F(TweakTest, EscapeMinimisesTheWindowAndItStaysOpen) {
    pressF1();
    const HWND window = handler->getWindow();

    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);

    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(handler->isOpen());
    pressF1();
    EXPECT_EQ(handler->getWindow(), window);
}

// Rows of the closed first window stay in the list; the refresh must update the reopened row's
// live trackbar and label from the variable's new value.
TEST_F(TweakTest, RefreshAfterReopeningKeepsTheVariablesValue) {
    DData<int>* level = variable("level", 6, 0, 9);
    level->get();
    openWindow();
    SendMessageA(handler->getWindow(), WM_CLOSE, 0, 0);
    const DDataRow row = rowOf(level, openWindow());

    level->set(4);
    handler->refreshAll();

    EXPECT_EQ(level->value, 4);
    EXPECT_EQ(positionOf(row.trackbar), 4);
    EXPECT_EQ(textOf(row.label), "level 4");
}

}  // namespace
