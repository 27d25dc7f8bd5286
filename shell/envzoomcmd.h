// Zoom choices made without a document: they become the zoom of new windows.
#pragma once

// The environment record's zoom code and percent from a Scale command
// (176, 181-189, 2250, 2251); false for other commands (180 among them).
bool envCmdZoom(int command);
