// The About box, from the About button and from the window's own menu.
#include "dialog/AboutDialog.h"
#include "dialog/ConverterDialog.h"

void ConverterDialog::OnAbout() {
    AboutDialog about;
    about.DoModal();
}
