// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal, `kill`) as a
// person's request to end the program rather than its sudden death: the
// program's top-level modal dialog is cancelled as Escape cancels it, so
// that its own teardown runs, and whatever runs above it first (a message
// box, a file chooser, a menu) is closed as cancelled. A program without a
// modal dialog gets a quit request (PostQuitMessage(0)). A program that has
// not ended 10 seconds after the signal (its loop held up by a sound server
// that hangs) ends then, with status 1 (platform/system/ExitDeadline.h).
#pragma once

// Installs the handling on the window system's loop; once per process.
void EndProgramOnQuitSignals();

// The first quit signal the process received, or 0: a program run from a
// script exits with 128 + its number, as the shell reports a signal.
int QuitSignalReceived();
