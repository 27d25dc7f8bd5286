// The Repeat Line dialog "epmcopy": how copies of a line's shape are placed
// (appended, offset, flipped), how many, and how each is offset, scaled and
// turned; a preview of the result, "Update " to take the result as the new
// starting shape and "Undo" to drop it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "graphics/grgroup.h"

enum {
    kRlIdPreview = 94, kRlIdType = 98, kRlIdCopies = 100, kRlIdOffsetX = 101, kRlIdOffsetY = 102,
    kRlIdCopiesSpin = 105, kRlIdOffsetXSpin = 106, kRlIdOffsetYSpin = 107, kRlIdAngle = 108,
    kRlIdAngleSpin = 109, kRlIdScaleX = 150, kRlIdScaleXSpin = 151, kRlIdScaleY = 152, kRlIdScaleYSpin = 153,
    kRlIdUpdate = 160, kRlIdUndo = 161, kRlIdClose = 162, kRlIdOk = 999, kRlIdCancel = 998,
};

// Most points a repeated line may have.
enum : int32_t { kRlMaxPoints = 32000 };

// Recompute answers.
enum { kRlOk = 0, kRlNoMemory = 1, kRlOutOfRange = 2, kRlTooManyNodes = 3 };

// The line class the generator draws a kind in: 14 for Lines, H-Lines,
// V-Lines, Polylines and Poly-HV, 15 for Polygons, 18 for Beziers; 0 for
// any other kind.
int16_t rlLineClass(int16_t kind);
// The highest copies value allowed for n points (32000 / n), and the top of
// the copies spin (that or 64, the smaller).
int32_t rlMaxCopies(int32_t n);
int32_t rlSpinTop(int32_t n);
// A repeat record at its start values: 58 bytes, Repeat Append, one copy,
// no angle, no offset, scales 1.
CmpData rlStartRecord();

// Runs the dialog on *count points (page units) of *pts for an object of
// the kind. 1 on OK: *pts is freed and replaced by the result, *count set,
// *close from "Close end points after OK". 0 on Cancel, with no points,
// for a kind without a line class, when the line has too many points to
// repeat, or when OK finds no result (the generator ran out of memory):
// *pts and *count are left as they were.
int rlRunDialog(HWND ws, GmHandle* pts, int32_t* count, int16_t kind, bool* close);
