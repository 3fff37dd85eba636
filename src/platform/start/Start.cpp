#include "platform/start/Start.h"

#include "platform/audio/SoundCard.h"
#include "platform/display/Display.h"
#include "platform/media/MediaClasses.h"
#include "platform/system/MessagePoster.h"
#include "platform/win/Controls.h"
#include "platform/win/dialog/DialogState.h"
#include "platform/win/dialog/accessibility/AccessibleWindows.h"
#include "platform/win/menu/SystemMenuHook.h"
#include "platform/win/resources/ResourceHooks.h"
#include "platform/win/window/VideoWindow.h"

namespace platform {
namespace {

bool g_started = false;

}  // namespace

bool Start(std::string* failure, PreTranslateFilter frameworkFilter) {
    if (frameworkFilter) SetPreTranslateFilter(frameworkFilter);
    if (g_started) return true;

    // A program nobody can see is of no use: without a display nothing else
    // starts.
    if (!display::OpenCurrentBackend(failure)) return false;

    // The card before anything that plays or records; with TONECAST_AUDIO=pulse
    // and no server, the process ends here with its message.
    audio::SoundCard& card = audio::OpenSoundCard();
    media::RegisterMediaClasses(card);

    // The media graphs sit below the window system: their events reach the
    // program's windows through the poster, their pictures through the
    // video window host.
    sys::SetMessagePoster(PostMessageA);
    win::core::InstallVideoWindowHost();

    // What the window core calls on in the parts above it.
    win::dialog::InstallDialogKeyboard();
    win::menu::InstallSystemMenuHook();
    win::resources::InstallResourceHooks();
    win::dialog::InstallAccessibleWindows();

    // The window classes every dialog is made of.
    win::dialog::RegisterDialogClass();
    RegisterStandardControls();

    g_started = true;
    return true;
}

bool Started() { return g_started; }

}  // namespace platform
