// The test interface: input goes through each top-level's sink, exactly as
// the display delivers it, and pixels come from the framebuffers.
#include "platform/win/Testing.h"

#include <glib.h>

#include "platform/win/gdi/PngWriter.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/Seams.h"
#include "platform/win/window/WindowTable.h"

namespace win::testing {
namespace {

using core::Find;
using Kind = display::InputEvent::Kind;

// An unknown window, or one without a frame or sink, swallows the event silently. The sink queues
// input, so a test has to run the loop before it sees the effect.
void Deliver(HWND top, display::InputEvent event) {
    core::WindowRecord* t = Find(top);
    if (!t || !t->frame || !t->frame->sink) {
        return;
    }
    t->frame->sink->OnInput(event);
}

display::InputEvent Mouse(Kind kind, int x, int y, int button) {
    display::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// The text a desktop delivers after a key: printable keys only, and none
// while Control or Alt is held.
std::string TextOfKey(unsigned vk, unsigned modifiers) {
    // Shortcuts such as Control+C must not type a letter as well.
    if (modifiers & (display::ModControl | display::ModAlt)) {
        return {};
    }
    if (vk >= 'A' && vk <= 'Z') {
        // Virtual-key codes of letters equal their capitals in ASCII. Without Shift, 'C' becomes
        // 67 - 65 + 97 = 99, which is 'c'.
        char c = static_cast<char>((modifiers & display::ModShift) ? vk : vk - 'A' + 'a');
        return std::string(1, c);
    }
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) {
        return std::string(1, static_cast<char>(vk));
    }
    return {};
}

// Dispatches paints only and leaves posted messages, input and timers queued. The bound stops a
// window that invalidates itself in every WM_PAINT from keeping the caller here.
void PaintPending(HWND top) {
    for (int guard = 0; guard < 1000; ++guard) {
        HWND hwnd = core::FirstWindowNeedingPaint(top);
        if (!hwnd) {
            return;
        }
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = WM_PAINT;
        core::DispatchFromLoop(msg);
    }
}

}  // namespace

void MouseMove(HWND top, int x, int y) { Deliver(top, Mouse(Kind::MouseMove, x, y, 1)); }

void MouseDown(HWND top, int x, int y, int button) { Deliver(top, Mouse(Kind::MouseDown, x, y, button)); }

void MouseUp(HWND top, int x, int y, int button) { Deliver(top, Mouse(Kind::MouseUp, x, y, button)); }

void MouseWheel(HWND top, int x, int y, int delta) {
    display::InputEvent e = Mouse(Kind::MouseWheel, x, y, 1);
    e.wheelDelta = delta;
    Deliver(top, e);
}

void DoubleClick(HWND top, int x, int y) {
    MouseDown(top, x, y);
    MouseUp(top, x, y);
    display::InputEvent second = Mouse(Kind::MouseDown, x, y, 1);
    // Only the second press carries the count of 2. The first press and release go out as an
    // ordinary click, so a window sees that click before the double click.
    second.clickCount = 2;
    Deliver(top, second);
    MouseUp(top, x, y);
}

// Events use the top-level's coordinates, so the window's origin is added: an 80 by 24 button at
// (10, 40) is clicked at (50, 52). The move comes first, so that the pointer is there before the
// press.
void ClickCenter(HWND hwnd) {
    core::WindowRecord* w = Find(hwnd);
    if (!w) {
        return;
    }
    HWND top = core::RootOf(hwnd);
    POINT origin = core::OriginInTopLevel(hwnd);
    int x = origin.x + w->Width() / 2;
    int y = origin.y + w->Height() / 2;
    MouseMove(top, x, y);
    MouseDown(top, x, y);
    MouseUp(top, x, y);
}

// Sends the key alone, without text; PressKey adds the text event.
void KeyDown(HWND top, unsigned vk, unsigned modifiers) {
    display::InputEvent e;
    e.kind = Kind::KeyDown;
    e.key = vk;
    e.modifiers = modifiers;
    Deliver(top, e);
}

void KeyUp(HWND top, unsigned vk, unsigned modifiers) {
    display::InputEvent e;
    e.kind = Kind::KeyUp;
    e.key = vk;
    e.modifiers = modifiers;
    Deliver(top, e);
}

// Text goes between the press and the release, so a handler sees the key down before its
// character. Keys for which TextOfKey gives nothing send just the two key events.
void PressKey(HWND top, unsigned vk, unsigned modifiers) {
    KeyDown(top, vk, modifiers);
    std::string text = TextOfKey(vk, modifiers);
    if (!text.empty()) {
        display::InputEvent e;
        e.kind = Kind::Text;
        e.text = text;
        e.modifiers = modifiers;
        Deliver(top, e);
    }
    KeyUp(top, vk, modifiers);
}

// Sends one text event for each UTF-8 character and no key events, so handlers of WM_KEYDOWN are
// not exercised.
void TypeText(HWND top, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // The first byte of a UTF-8 sequence tells its length: 0xC3 is at least 0xC0 but below
        // 0xE0, so two bytes are taken. The unsigned cast matters because plain char may be
        // signed, and such bytes would then compare as negative.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        display::InputEvent e;
        e.kind = Kind::Text;
        // substr stops at the end of the string, so a sequence that is cut short there is sent as
        // it is.
        e.text = text.substr(i, length);
        Deliver(top, e);
        i += length;
    }
}

void RequestClose(HWND top) {
    display::InputEvent e;
    e.kind = Kind::CloseRequest;
    Deliver(top, e);
}

void Compose(HWND top, const std::string& text, int caret) {
    display::InputEvent e;
    e.kind = Kind::Preedit;
    e.text = text;
    e.cursor = caret;
    Deliver(top, e);
}

void DropFiles(HWND top, int x, int y, const std::vector<std::string>& paths) {
    display::InputEvent e;
    e.kind = Kind::DropFiles;
    e.x = x;
    e.y = y;
    e.files = paths;
    Deliver(top, e);
}

HWND ActiveTopLevel() { return GetActiveWindow(); }

// Runs the loop until `done` holds or the time is up. `done` is called before each iteration and
// once more for the result, so it should have no side effects, and success in the last iteration
// still counts. A pending quit request does not end this loop.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    core::NoteGuiThread();
    core::EnsureMessageSource();
    struct Watchdog {
        bool fired = false;
    } watchdog;
    // The timeout also guarantees that a blocking iteration returns when nothing else happens. A
    // negative time counts as 0.
    guint id = g_timeout_add(
        static_cast<guint>(std::max(0, timeoutMs)),
        [](gpointer data) -> gboolean {
            static_cast<Watchdog*>(data)->fired = true;
            return G_SOURCE_REMOVE;
        },
        &watchdog);
    while (!done() && !watchdog.fired) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // The callback holds a pointer to a local variable, so a timeout that has not fired must be
    // removed before returning. One that has fired removed itself, and its id is no longer valid.
    if (!watchdog.fired) {
        g_source_remove(id);
    }
    return done();
}

void PumpIdle() { PumpPendingMessages(); }

// Brings the window's painting up to date through Framebuffer before reading. Points outside give
// 0, which a pixel may also hold.
DWORD PixelAt(HWND top, int x, int y) {
    int width = 0;
    int height = 0;
    int stride = 0;
    const DWORD* pixels = Framebuffer(top, &width, &height, &stride);
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    // Row first: (3, 2) with a stride of 100 is element 203.
    return pixels[static_cast<std::size_t>(y) * stride + x];
}

const DWORD* Framebuffer(HWND top, int* width, int* height, int* stride) {
    core::WindowRecord* t = Find(top);
    if (!t || !t->frame) {
        return nullptr;
    }
    PaintPending(top);
    // A window proc may have destroyed or resized the window while painting, so the record is
    // looked up again before its size and pixels are read.
    t = Find(top);
    if (!t || !t->frame) {
        return nullptr;
    }
    if (width) *width = t->frame->width;
    if (height) *height = t->frame->height;
    if (stride) *stride = t->frame->width;
    // The pointer refers to the live framebuffer; use it before the window is resized or
    // destroyed.
    return t->frame->pixels.data();
}

// False means either that the window has no framebuffer or that writing the file failed.
bool SaveScreenshotPng(HWND top, const std::string& path) {
    int width = 0;
    int height = 0;
    int stride = 0;
    const DWORD* pixels = Framebuffer(top, &width, &height, &stride);
    return pixels && win::gdi::WritePng(path, pixels, width, height, stride);
}

int BellCount() { return core::BellsRung(); }

}  // namespace win::testing
