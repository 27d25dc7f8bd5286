// The form in which an equation text typed by the author is stored.
#pragma once
#include "foundation/gm.h"

// Trims blanks, tabs, CR and LF at both ends and writes a "0" before every
// "." that starts the text or follows a non-digit and is followed by a
// digit (".5*A1" gives "0.5*A1"). A new block; none when nothing is left.
GmHandle eqNormalize(const char* text);
