// A static control: text, an icon or a frame.
#pragma once

#include "platform/afx/CWnd.h"

class CStatic : public CWnd {};
