// The program's own resources: its dialogs, pictures, menu and strings.
#pragma once

// Registers every resource of the program with the window layer, so that
// LoadIconA, FindDialogTemplate and the other loaders find them by id. Call it
// once at start-up; calling it again does nothing.
void RegisterProgramResources();
