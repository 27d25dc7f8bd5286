// The undo restorers of the shape handle modes: 3/120 arc angles, 3/121
// corners, 18 cube depth.
#pragma once

// Puts them into the undo restorer table (the design program's start-up,
// with the selection hooks).
void shpInstallUndo();
