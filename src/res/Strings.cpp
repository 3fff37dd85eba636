// The program's string table.
#include "platform/win/Resources.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {

void RegisterStrings() { win::resources::RegisterString(IDS_ABOUTBOX, "&About SONOVELD"); }

}  // namespace res
