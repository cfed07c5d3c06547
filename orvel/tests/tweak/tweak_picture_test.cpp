// What the tweak window shows, read back from its window surface: two int variables and one
// float variable, each a drawn trackbar with its thumb at the value and a label with its text.
// A failing test leaves its picture as tweak_<test>.png in the working folder.
#include "tweak_support.h"
#include "window_picture.h"

#include <layer/sdl_video.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>

using namespace orvel;
using namespace tweaktest;
using picturetest::Picture;
using picturetest::Rgb;

namespace {

constexpr Rgb kFace{240, 240, 240};
// The controls as the window places them: trackbar i at (4, 32 i), 340 x 30, its label beside it.
constexpr int kTrackbarX = 4;
constexpr int kTrackbarWidth = 340;
constexpr int kRowHeight = 32;
constexpr int kControlHeight = 30;
constexpr int kLabelX = kTrackbarX + kTrackbarWidth;
constexpr int kLabelWidth = 100;

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// One control's area of the picture, cut at the window's lower edge.
struct Area {
    const Picture& picture;
    int left, top, width, height;

    Area(const Picture& picture, int left, int top, int width, int height)
        : picture(picture), left(left), top(top), width(width),
          height(std::max(0, std::min(height, picture.height - top))) {}
    bool marked(int x, int y) const { return !(picture.at(left + x, top + y) == kFace); }
    int markedIn(int y) const {
        int count = 0;
        for (int x = 0; x < width; x++) count += marked(x, y);
        return count;
    }
};

// What a trackbar shows: its channel, its tick marks and its thumb, in the trackbar's own x.
struct TrackbarLook {
    int channelRow = -1, channelLeft = -1, channelRight = -1;
    std::vector<int> ticks;
    double thumbCentre = -1;
};

// The channel is the row marked across most of the width; the ticks are the lowest marked row;
// the thumb is what stands above the channel, inside the focus frame's columns.
TrackbarLook lookOf(const Area& bar) {
    TrackbarLook look;
    int widest = 0;
    for (int y = 0; y < bar.height; y++) {
        if (bar.markedIn(y) > widest) {
            widest = bar.markedIn(y);
            look.channelRow = y;
        }
    }
    if (widest < bar.width * 3 / 4) return look;
    for (int x = 0; x < bar.width; x++) {
        if (!bar.marked(x, look.channelRow)) continue;
        if (look.channelLeft < 0) look.channelLeft = x;
        look.channelRight = x;
    }
    for (int y = bar.height - 1; y > look.channelRow && look.ticks.empty(); y--)
        for (int x = 0; x < bar.width; x++)
            if (bar.marked(x, y)) look.ticks.push_back(x);
    int thumbLeft = -1, thumbRight = -1;
    for (int x = 1; x < bar.width - 1; x++) {
        for (int y = 1; y < look.channelRow - 1; y++) {
            if (!bar.marked(x, y)) continue;
            if (thumbLeft < 0) thumbLeft = x;
            thumbRight = x;
        }
    }
    if (thumbLeft >= 0) look.thumbCentre = (thumbLeft + thumbRight) / 2.0;
    return look;
}

// Pixels darker than mid-grey: the text of a label.
int darkPixels(const Area& area) {
    int count = 0;
    for (int y = 0; y < area.height; y++) {
        for (int x = 0; x < area.width; x++) {
            const Rgb p = area.picture.at(area.left + x, area.top + y);
            count += p.r + p.g + p.b < 3 * 128;
        }
    }
    return count;
}

std::vector<Rgb> pixelsOf(const Area& area) {
    std::vector<Rgb> pixels;
    for (int y = 0; y < area.height; y++)
        for (int x = 0; x < area.width; x++) pixels.push_back(area.picture.at(area.left + x, area.top + y));
    return pixels;
}

class TweakPicture : public TweakTest {
protected:
    void SetUp() override {
        TweakTest::SetUp();
        static DData<int>* const speedVariable = new DData<int>("speed", 5, 0, 10);
        static DData<int>* const countVariable = new DData<int>("count", 70, 0, 100);
        static DData<float>* const gainVariable = new DData<float>("gain", 0.25f, 0.0f, 1.0f);
        speed = speedVariable;
        count = countVariable;
        gain = gainVariable;
        speed->value = 5;
        count->value = 70;
        gain->value = 0.25f;
        speed->get();
        count->get();
        gain->get();
        const size_t first = handler->getRows().size();
        pressF1();
        ASSERT_TRUE(handler->isOpen());
        ASSERT_EQ(handler->getRows().size(), first + 3);
        rows.assign(handler->getRows().begin() + static_cast<long>(first), handler->getRows().end());
    }

    void TearDown() override {
        if (HasFailure()) {
            const std::string name = std::string("tweak_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
            if (picturetest::savePng(picturetest::windowPicture(handler->getWindow()), name))
                std::printf("picture of the failure: %s\n", name.c_str());
        }
        TweakTest::TearDown();
    }

    Picture picture() { return picturetest::windowPicture(handler->getWindow()); }
    static Area trackbarArea(const Picture& p, int row) {
        return Area(p, kTrackbarX, kRowHeight * row, kTrackbarWidth, kControlHeight);
    }
    static Area labelArea(const Picture& p, int row) {
        return Area(p, kLabelX, kRowHeight * row, kLabelWidth, kControlHeight);
    }
    Uint32 windowId() { return SDL_GetWindowID(layer::sdlWindowOf(handler->getWindow())); }

    // Where the thumb of a value should stand: between the end ticks, as the value between the ends.
    static double expectedCentre(const TrackbarLook& look, double fraction) {
        return look.ticks.front() + fraction * (look.ticks.back() - look.ticks.front());
    }

    DData<int>* speed = nullptr;
    DData<int>* count = nullptr;
    DData<float>* gain = nullptr;
    std::vector<DDataRow> rows;
};

TEST_F(TweakPicture, F1ShowsEveryRowsTrackbarWithItsThumbAtTheValueAndItsLabel) {
    // F1 only marks the window: it is painted when the loop pumps its messages.
    const Picture unpainted = picture();
    EXPECT_EQ(std::count(unpainted.pixels.begin(), unpainted.pixels.end(), kFace), 0);
    pumpMessages();
    const Picture shown = picture();
    ASSERT_EQ(shown.width, 494);
    ASSERT_EQ(shown.height, 40 * 3 - 29);
    EXPECT_EQ(shown.at(shown.width - 1, 0), kFace);
    EXPECT_EQ(shown.at(kLabelX + kLabelWidth + 10, shown.height - 1), kFace);

    // A tick per value: eleven for 0 to 10; for 0 to 100 one every three or four pixels, some of
    // which may touch.
    const struct {
        size_t fewestTicks, mostTicks;
        double fraction;
    } expected[] = {{11, 11, 0.5}, {90, 101, 0.7}, {90, 101, 0.25}};
    for (int row = 0; row < 3; row++) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const TrackbarLook look = lookOf(trackbarArea(shown, row));
        ASSERT_GE(look.channelRow, 0) << "no channel";
        // The channel stops short of both ends of the control.
        EXPECT_GT(look.channelLeft, 2);
        EXPECT_LT(look.channelRight, kTrackbarWidth - 3);
        ASSERT_GE(look.ticks.size(), 2u);
        EXPECT_GE(look.ticks.front(), look.channelLeft);
        EXPECT_LE(look.ticks.back(), look.channelRight);
        EXPECT_GE(look.ticks.size(), expected[row].fewestTicks);
        EXPECT_LE(look.ticks.size(), expected[row].mostTicks);
        EXPECT_NEAR(look.thumbCentre, expectedCentre(look, expected[row].fraction), 1.5);
        EXPECT_GT(darkPixels(labelArea(shown, row)), 30) << "no label text";
    }
    // Each label shows its own text.
    EXPECT_NE(pixelsOf(labelArea(shown, 0)), pixelsOf(labelArea(shown, 1)));
}

TEST_F(TweakPicture, KeysMoveTheFocusedThumbOnScreenAndChangeItsLabel) {
    pumpMessages();
    const Picture before = picture();
    const TrackbarLook lookBefore = lookOf(trackbarArea(before, 0));
    ASSERT_EQ(lookBefore.ticks.size(), 11u);

    SetFocus(rows[0].trackbar);
    for (int press = 0; press < 2; press++) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = windowId();
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_RIGHT;
            SDL_PushEvent(&event);
        }
    }
    pumpMessages();

    EXPECT_EQ(speed->value, 7);
    const Picture after = picture();
    const TrackbarLook lookAfter = lookOf(trackbarArea(after, 0));
    EXPECT_NEAR(lookAfter.thumbCentre, expectedCentre(lookBefore, 0.7), 1.5);
    EXPECT_NE(pixelsOf(labelArea(before, 0)), pixelsOf(labelArea(after, 0)));
    EXPECT_GT(darkPixels(labelArea(after, 0)), 30);
    // The other rows stay as they were.
    EXPECT_EQ(pixelsOf(trackbarArea(before, 1)), pixelsOf(trackbarArea(after, 1)));
    EXPECT_EQ(pixelsOf(labelArea(before, 2)), pixelsOf(labelArea(after, 2)));
}

// A press on the thumb gives the trackbar the focus (a dotted frame round it) and shows the thumb
// pressed until the button is let go.
TEST_F(TweakPicture, ADraggedThumbLooksPressedAndTheFocusedTrackbarIsFramed) {
    pumpMessages();
    const Picture idle = picture();
    const TrackbarLook look = lookOf(trackbarArea(idle, 1));
    const int thumbX = kTrackbarX + static_cast<int>(look.thumbCentre);
    auto button = [&](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = thumbX;
        event.button.y = kRowHeight + kControlHeight / 2;
        SDL_PushEvent(&event);
    };
    const Area idleBar = trackbarArea(idle, 1);
    EXPECT_EQ(idleBar.markedIn(0), 0) << "framed before it has the focus";

    button(SDL_MOUSEBUTTONDOWN);
    pumpMessages();
    EXPECT_EQ(count->value, 70);
    const Picture pressed = picture();
    const Area pressedBar = trackbarArea(pressed, 1);
    EXPECT_GT(pressedBar.markedIn(0), kTrackbarWidth / 3) << "no focus frame";
    // The thumb's face, inside its edges, changes while it is held.
    const Area idleThumb(idle, thumbX - 3, kRowHeight + look.channelRow - 4, 6, 3);
    const Area pressedThumb(pressed, thumbX - 3, kRowHeight + look.channelRow - 4, 6, 3);
    EXPECT_NE(pixelsOf(idleThumb), pixelsOf(pressedThumb));

    button(SDL_MOUSEBUTTONUP);
    pumpMessages();
    const Picture released = picture();
    EXPECT_EQ(pixelsOf(Area(released, thumbX - 3, kRowHeight + look.channelRow - 4, 6, 3)), pixelsOf(idleThumb));
    EXPECT_GT(trackbarArea(released, 1).markedIn(0), kTrackbarWidth / 3);
}

TEST_F(TweakPicture, AnExposedWindowIsPaintedAgain) {
    pumpMessages();
    const Picture shown = picture();
    picturetest::blankWindow(handler->getWindow());
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId();
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
    pumpMessages();
    EXPECT_EQ(picture().pixels, shown.pixels);
}

}  // namespace
