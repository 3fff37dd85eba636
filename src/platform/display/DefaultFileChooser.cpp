// A display without a file chooser of its own (headless, a test's) answers
// that it has none; the window system then cancels the dialog.
#include "platform/display/Display.h"

namespace display {

FileChooserResult Backend::RunFileChooser(const FileChooserRequest&) { return {}; }

bool Backend::CancelFileChooser() { return false; }

}  // namespace display
