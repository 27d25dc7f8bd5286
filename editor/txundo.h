// The one undo step of the open edit.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum { kTxUndoRulerH = 14, kTxUndoRulerV = 15 };

// Records a step of the kind (the block is taken over only for kind 13);
// answers 1.
int txUndoRecord(int16_t kind, GmHandle block);
// The selection and caret as offsets into the step, and back.
void txSaveUndoPos();
void txRestoreUndoPos();
