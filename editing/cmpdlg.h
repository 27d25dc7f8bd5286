// The composite dialog ("composite"): the setup of a composite, with
// previews on the composite being edited; the same dialog in clone mode
// (title "Clone") places the copies of the Clone command.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "graphics/grgroup.h"

// Control ids.
enum : int16_t {
    kCmpIdKind = 98, kCmpIdCopies = 100, kCmpIdCopiesSpin = 105, kCmpIdRows = 97, kCmpIdRowsSpin = 96,
    kCmpIdScaleX = 150, kCmpIdScaleXSpin = 151, kCmpIdScaleY = 152, kCmpIdScaleYSpin = 153,
    kCmpIdStepX = 101, kCmpIdStepY = 102, kCmpIdStepXSpin = 106, kCmpIdStepYSpin = 107,
    kCmpIdScaleSteps = 161, kCmpIdRotate = 108, kCmpIdRotateSpin = 109,
    kCmpIdFillRed = 120, kCmpIdBackRed = 130, kCmpIdLineRed = 140,   // green +2, blue +4, spins +1
    kCmpIdInstant = 180, kCmpIdPreview = 162, kCmpIdRestore = 119, kCmpIdRetrieve = 118,
    kCmpIdEditCenter = 112, kCmpIdOk = 999, kCmpIdCancel = 998, kCmpIdHelp = 170,
};
// What the dialog ends with.
enum { kCmpCancel = 0, kCmpOk = 1, kCmpOkCenter = 2, kCmpRestore = 4 };

// The dialog on *setup for the composite (none in clone mode, where
// nothing is previewed). canRestore offers "Restore to Base...". Answers
// the result code; on 1 and 2 *setup holds what was read.
int cmpSetupDialog(HWND ws, GmHandle composite, CmpData* setup, bool clone, bool canRestore);
// The dialog in clone mode: 1 on OK with the placement setup in *setup.
int cmpCloneDialog(HWND ws, CmpData* setup);

// What the dialog keeps from one showing to the next: the previous setup
// (all zero until the first preview or OK) and the Instant Preview switch.
struct CmpDlgKept {
    CmpData previous;
    bool instant;
};
CmpDlgKept cmpDlgGetKept();
void cmpDlgSetKept(const CmpDlgKept& kept);
