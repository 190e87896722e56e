// The two front ends of the console (internal to the kit).
#pragma once
#include <memory>

#include "console.h"

namespace kit {

int pendingSignal();

// Keys from a byte stream (UTF-8 decoded to code page 866, malformed UTF-8
// giving no key; a line end is Enter, 27 Esc, 127 and 8 Backspace; no
// escape sequences are decoded, so byte 27 is always Esc); the
// screen is written as plain text to
// `outFd` at every wait for a key where it changed since the last time.
std::unique_ptr<Frontend> makeScriptFrontend(int inFd, int outFd);
// The terminal through wide-character curses.
std::unique_ptr<Frontend> makeCursesFrontend();
// Whether the terminal on the standard output (its TERM) can put the cursor
// anywhere on the screen, which the interactive front end needs.
bool terminalCanPositionCursor();

}  // namespace kit
