// The folder that stands where a Windows program would fall back to "c:\":
// the user's home folder, with a trailing '/'.
#pragma once

#include <string>

namespace sys {

std::string HomeFolderWithSlash();

}  // namespace sys
