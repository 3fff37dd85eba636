// Icons 103, 141, 143 and 146, in the sizes the program uses them at.
#include "platform/win/Resources.h"
#include "res/IconPictures.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

// An empty `small` means that the icon has a 32 x 32 image only.
struct IconPixels {
    std::vector<DWORD> large;
    std::vector<DWORD> small;
};

void RegisterDrawn(int id, const IconPixels& pixels) {
    // An IconImage holds a bare pointer into the vectors of `pixels`, so these must outlive the
    // registered icon and must not be resized afterwards.
    std::vector<IconImage> images = {IconImage{32, 32, pixels.large.data()}};
    if (!pixels.small.empty()) {
        images.push_back(IconImage{16, 16, pixels.small.data()});
    }
    win::resources::RegisterIcon(id, std::move(images));
}

}  // namespace

void RegisterIcons() {
    // The pictures are static for that reason, and are drawn only on the first call.
    static const IconPixels mainIcon = {DrawMainIcon(32), DrawMainIcon(16)};
    static const IconPixels convertIcon = {DrawConvertIcon(32), {}};
    static const IconPixels stopIcon = {DrawStopIcon(32), DrawStopIcon(16)};
    static const IconPixels openIcon = {DrawOpenIcon(32), DrawOpenIcon(16)};
    RegisterDrawn(IDR_MAINFRAME, mainIcon);
    RegisterDrawn(IDI_CONVERT, convertIcon);
    RegisterDrawn(IDI_STOP, stopIcon);
    RegisterDrawn(IDI_OPEN, openIcon);
}

}  // namespace res
