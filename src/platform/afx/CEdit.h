// A single-line edit control.
#pragma once

#include "platform/afx/CWnd.h"

class CEdit : public CWnd {};
