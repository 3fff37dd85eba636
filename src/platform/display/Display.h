// Where windows appear. The window system owns each top-level window's
// framebuffer and draws into it; a display backend shows that framebuffer
// (gtk) or keeps nothing (headless), and turns the person's input into
// InputEvents for the window system. This layer knows nothing of windows,
// messages or GDI.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Accessibility.h"

namespace display {

// Key codes are the window system's virtual-key values (VK_xxx), letters and
// digits as their upper-case ASCII codes.
enum Modifier : unsigned { ModShift = 1, ModControl = 2, ModAlt = 4 };

struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        MouseLeave,  // the pointer left the surface
        KeyDown,
        KeyUp,
        Text,          // typed text, UTF-8, after KeyDown
        CloseRequest,  // the desktop's close button
        FocusIn,
        FocusOut,
        Moved,      // the desktop moved the surface; x, y are its new screen position
        Minimized,  // the desktop iconified the surface (its minimise button, a taskbar click)
        Restored,   // the desktop brought an iconified surface back
        DropFiles,  // files dropped on the surface at x, y (the file manager's drag)
        Preedit,    // the input method's text being composed (empty: none), caret at `cursor`
    };
    Kind kind = Kind::MouseMove;
    int x = 0;  // surface coordinates for mouse events
    int y = 0;
    int button = 1;  // 1 left, 2 middle, 3 right
    int clickCount = 1;
    int wheelDelta = 0;  // multiples of 120, positive away from the user
    unsigned key = 0;
    unsigned modifiers = 0;
    bool repeat = false;
    std::string text;
    int cursor = 0;                  // Preedit: the caret's byte offset in text
    std::vector<std::string> files;  // DropFiles: absolute local paths, UTF-8
};

// A cursor image for the surface: either a named shape of the desktop's theme
// ("default", "text", "pointer", "wait", "ew-resize", "not-allowed") or
// pixels (ARGB, top row first) with a hot spot.
struct CursorImage {
    std::string themeName;
    int width = 0;
    int height = 0;
    const std::uint32_t* argb = nullptr;
    int hotX = 0;
    int hotY = 0;
};

struct SurfaceOptions {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    std::string title;
    bool decorated = true;  // a desktop frame with title and close box
    bool popup = false;     // an undecorated override window (menus, lists)
    bool resizable = false;
    bool minimizable = true;
    bool taskbarEntry = true;
    void* transientFor = nullptr;  // the Surface this one stays above
};

class SurfaceSink {
public:
    virtual ~SurfaceSink() = default;
    virtual void OnInput(const InputEvent& event) = 0;
    // Whether files dropped at (x, y) would be taken, asked while a drag moves
    // over the surface so that the pointer can tell the person; the drop
    // itself still comes as DropFiles, where the window system decides again.
    virtual bool AcceptsDrop(int /*x*/, int /*y*/) { return true; }
};

// How far the desktop's frame (title bar and borders) reaches out of a
// surface's client area on each side, in screen pixels.
struct FrameExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetGeometry(int x, int y, int width, int height) = 0;
    // Show the given part of the framebuffer (0x00RRGGBB pixels, stride in
    // pixels). The pixels stay owned by the caller and stay valid until the
    // next present or until the surface is destroyed.
    virtual void Present(const std::uint32_t* pixels, int width, int height, int stride, int dirtyX, int dirtyY,
                         int dirtyWidth, int dirtyHeight) = 0;
    virtual void SetCursor(const CursorImage& cursor) = 0;
    virtual void SetIcon(const std::uint32_t* argb, int width, int height) = 0;
    virtual void SetModal(bool modal) = 0;
    virtual void Minimize() = 0;
    // Brings an iconified surface back; the desktop confirms with Restored.
    virtual void Restore() = 0;
    virtual void Raise() = 0;
    // Kept above every surface that is not kept above (the window manager's
    // "always on top").
    virtual void SetKeepAbove(bool above) = 0;
    // Position of the surface on the screen, as the desktop placed it.
    virtual void ScreenPosition(int* x, int* y) const = 0;
    // The frame the desktop puts around this surface, known before it is
    // shown; false when nothing frames it (no window manager, a popup, an
    // undecorated surface).
    virtual bool GetFrameExtents(FrameExtents* extents) = 0;
    // What the desktop's screen readers see of this surface; null where the
    // backend shows them nothing.
    virtual AccessibleTree* Accessibility() { return nullptr; }
    // Where the caret of the text being typed is, in surface coordinates,
    // so that the input method shows its candidates beside it.
    virtual void SetTextCaret(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

// A file chooser the backend shows for the common file dialogs. The window
// system has already resolved the folder (absolute, existing) and the name.
struct FileChooserFilter {
    std::string description;
    std::vector<std::string> patterns;  // globs; "*" or "*.*" is every file
};

struct FileChooserRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::vector<FileChooserFilter> filters;
    int selectedFilter = 0;     // index into filters
    std::string initialFolder;  // absolute
    std::string initialName;    // save: the name proposed; empty for none
    bool confirmOverwrite = false;
    Surface* transientFor = nullptr;  // the owner's surface, or null
};

struct FileChooserResult {
    enum class Outcome {
        Chosen,
        Cancelled,
        NoChooser,  // this backend has no chooser to show
    };
    Outcome outcome = Outcome::NoChooser;
    std::string path;         // absolute, when chosen
    int selectedFilter = -1;  // the filter in use when the person chose, -1 if unknown
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string Name() const = 0;  // "headless" or "gtk"
    virtual std::unique_ptr<Surface> CreateSurface(const SurfaceOptions& options, SurfaceSink* sink) = 0;
    virtual void Bell() = 0;
    virtual void SetClipboardText(const std::string& utf8) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void ScreenSize(int* width, int* height) const = 0;
    // The part of the screen that the desktop's panels leave to windows, in
    // screen coordinates; the whole screen unless the backend knows better.
    virtual void WorkArea(int* x, int* y, int* width, int* height) const;
    // Runs a modal file chooser until the person answers. Backends without
    // one answer NoChooser; the gtk backend shows GTK's chooser.
    virtual FileChooserResult RunFileChooser(const FileChooserRequest& request);
    // Answers Cancel for the chooser that is running now; false when none is.
    virtual bool CancelFileChooser();
};

// Opens the backend of this run as the environment asks for it (see
// BackendChoice.h), unless one is current already. False, with why and what
// to do in `failure`, when no display answers: a program that was not asked
// to run headless stops there rather than run where nobody sees it.
bool OpenCurrentBackend(std::string* failure);
// The backend of this run. When OpenCurrentBackend was not called, it is
// created on first use, on the GUI thread, and headless stands in for a
// display that does not answer.
Backend& CurrentBackend();
// For tests: force a backend before the first window is created.
void UseBackend(std::unique_ptr<Backend> backend);

}  // namespace display
