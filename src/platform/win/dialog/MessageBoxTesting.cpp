/*
 * Stores the given observer in the dialog part's slot, replacing the previous one.
 */
#include "platform/win/MessageBoxTesting.h"

#include "platform/win/dialog/Seams.h"

namespace win::testing {

void SetMessageBoxObserver(std::function<void(const MessageBoxInfo&)> observer) {
    dialog::MessageBoxObserver() = std::move(observer);
}

}  // namespace win::testing
