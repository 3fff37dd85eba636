// The registered window classes, looked up by name (case-insensitive, as
// Windows does) or by atom.
#pragma once

#include <memory>

#include "platform/win/window/WindowRecord.h"

namespace win::core {

std::shared_ptr<const WindowClassRecord> FindClass(LPCSTR nameOrAtom);

}  // namespace win::core
