/*
 * Drives a headless surface through the general display interface and reads back what it recorded.
 * The fixture's Create makes a surface that reports to a recording sink, StateOf gives the record
 * behind it, and DeliverInput plays the part of the user. The bell count is read through free
 * functions rather than the backend, so it has to be reset before it is counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/HeadlessState.h"

namespace {

using display::InputEvent;
using display::headless::StateOf;

struct RecordingSink : display::SurfaceSink {
    std::vector<InputEvent> events;
    void OnInput(const InputEvent& event) override { events.push_back(event); }
};

class HeadlessSurfaceTest : public ::testing::Test {
protected:
    display::headless::HeadlessBackend backend;
    // Surfaces get this sink's address. Each test holds its surface in a local variable, which is
    // gone before the fixture and the sink are destroyed.
    RecordingSink sink;

    std::unique_ptr<display::Surface> Create() {
        display::SurfaceOptions options;
        // The four numbers all differ, so a mixed-up position or size shows in the checks.
        options.x = 30;
        options.y = 40;
        options.width = 320;
        options.height = 200;
        options.title = "SONOVELD";
        options.minimizable = false;
        return backend.CreateSurface(options, &sink);
    }
};

TEST_F(HeadlessSurfaceTest, StartsAsCreatedAndHidden) {
    auto surface = Create();
    const auto* state = StateOf(surface.get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->title, "SONOVELD");
    EXPECT_FALSE(state->visible);
    EXPECT_EQ(state->x, 30);
    EXPECT_EQ(state->y, 40);
    EXPECT_EQ(state->width, 320);
    EXPECT_EQ(state->height, 200);
    EXPECT_FALSE(state->options.minimizable);
    EXPECT_EQ(state->presentCount, 0);
    int x = 0, y = 0;
    surface->ScreenPosition(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(HeadlessSurfaceTest, RecordsWhatItWasTold) {
    auto surface = Create();
    // Fetched once and read after every later call, so StateOf has to return the live record and
    // not a snapshot.
    const auto* state = StateOf(surface.get());
    surface->SetTitle("Converting");
    surface->SetVisible(true);
    surface->SetGeometry(5, 6, 100, 50);
    surface->SetModal(true);
    EXPECT_EQ(state->title, "Converting");
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->width, 100);
    EXPECT_TRUE(state->modal);
    int x = 0, y = 0;
    surface->ScreenPosition(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    std::vector<std::uint32_t> pixels(100 * 50, 0x00FF0000);
    surface->Present(pixels.data(), 100, 50, 100, 1, 2, 3, 4);
    surface->Present(pixels.data(), 100, 50, 100, 0, 0, 100, 50);
    EXPECT_EQ(state->presentCount, 2);
    // An address comparison: the state keeps the caller's pointer, not a copy of the pixels, so it
    // may be followed only while the vector lives.
    EXPECT_EQ(state->pixels, pixels.data());
    // The first Present gave a dirty width of 3, which must not stick after the second gave 100.
    EXPECT_EQ(state->dirtyWidth, 100);

    const std::uint32_t arrow[4] = {};
    surface->SetCursor({"", 2, 2, arrow, 1, 1});
    EXPECT_EQ(state->cursorThemeName, "");
    EXPECT_EQ(state->cursorWidth, 2);
    EXPECT_EQ(state->cursorHotX, 1);
    surface->SetCursor({"pointer"});
    EXPECT_EQ(state->cursorThemeName, "pointer");
    // The picture cursor set before left a width of 2, so SetCursor must clear the old picture as
    // well as store the name.
    EXPECT_EQ(state->cursorWidth, 0) << "a theme cursor has no picture";

    surface->SetIcon(arrow, 2, 2);
    EXPECT_EQ(state->iconWidth, 2);

    surface->Minimize();
    EXPECT_TRUE(state->minimized);
    surface->Raise();
    EXPECT_FALSE(state->minimized) << "raising restores a minimized window";
    EXPECT_EQ(state->raiseCount, 1);
}

TEST_F(HeadlessSurfaceTest, InputReachesTheSinkAndOnlyHeadlessSurfacesHaveState) {
    auto surface = Create();
    InputEvent down;
    down.kind = InputEvent::Kind::MouseDown;
    down.x = 7;
    down.y = 8;
    EXPECT_TRUE(display::headless::DeliverInput(surface.get(), down));
    // Fatal on a wrong count, because the next lines index the first event.
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, InputEvent::Kind::MouseDown);
    EXPECT_EQ(sink.events[0].x, 7);

    EXPECT_EQ(StateOf(nullptr), nullptr);
    EXPECT_FALSE(display::headless::DeliverInput(nullptr, down));
}

TEST_F(HeadlessSurfaceTest, BellClipboardAndScreen) {
    display::headless::ResetBellCount();
    backend.Bell();
    backend.Bell();
    EXPECT_EQ(display::headless::BellCount(), 2);
    display::headless::ResetBellCount();
    EXPECT_EQ(display::headless::BellCount(), 0);

    EXPECT_EQ(backend.ClipboardText(), "");
    // The backslash and the note, three bytes in UTF-8, must come back unchanged.
    backend.SetClipboardText("C:\\tonecast.wav ♪");
    EXPECT_EQ(backend.ClipboardText(), "C:\\tonecast.wav ♪");

    int width = 0, height = 0;
    backend.ScreenSize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
}

}  // namespace
