// Gradient fill points (nested edit mode 33): the gradient's centre, its two
// axis pairs (A/B across, C/D along) and nine preset points of the object's
// extents. Handles set the radii (or, for "Linear", the direction vector),
// the lines between them turn the axes, a preset point or a drag of the
// centre circle moves the centre. Every change is stored at once.
//
// The rotation kept for the axes is the record's angle word (+4), which the
// gradient's painters and transforms read.
//
// Module state, UI thread only: one edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obfill.h"

enum : int16_t { kGptMode = 33 };
// The centre circle's radius (page units) and the status prompt.
enum { kGptCentreRadius = 160, kGptPrompt = 918, kGptPresets = 9 };
// Handle indexes: A, B (across), C, D (along).
enum { kGptA = 0, kGptB = 1, kGptC = 2, kGptD = 3 };

// ---- Without a window ----

struct GptAxes {
    PagePoint g;          // the gradient centre (page)
    int32_t a, b;         // along (C/D) and across (A/B) half-lengths
    int16_t rotation;     // tenths of a degree, counter-clockwise on the page
    PagePoint h[4];       // A, B, C, D (page)
};
// The axes of the record on an object centred at centre: kind 1 has a = b =
// the vector's length and the rotation that puts D at centre + vector; the
// other kinds b = x radius, a = y radius and the record's rotation.
GptAxes gptAxesFor(const FillGradient& rec, PagePoint g);
// The gradient centre: the object's centre plus the record's offset.
PagePoint gptCentreOf(const FillGradient& rec, PagePoint objectCentre);
// Corners, side midpoints and centre of the extents.
void gptPresetPoints(const PageRect& extents, PagePoint out[kGptPresets]);
// Whether the kind draws and takes handle i (kinds 11 and 12 take theirs
// without drawing them).
bool gptHandleActive(int16_t kind, int i);
bool gptHandleDrawn(int16_t kind, int i);
bool gptHasAxes(int16_t kind);
// The foot of p on the axis through handle i and its partner.
PagePoint gptFootOnAxis(const GptAxes& ax, int i, PagePoint p);
// Handle i dragged to p: kind 1 takes foot − G as its vector; the other
// kinds take |foot − G| (at least 1) as the x radius (A/B) or y radius (C/D).
void gptApplyHandle(FillGradient* rec, const GptAxes& ax, int i, PagePoint p);
// The axes turned by tenths (counter-clockwise on the page): kind 1 turns
// its vector, the others add to their rotation.
void gptApplyTurn(FillGradient* rec, int32_t tenths);
// The storing rules: kinds 2 and 3 become 2 with rotation 0 when both radii
// are equal, else 3; 4 and 5 likewise 4 or 5; kinds 1, 6 and 7 get rotation
// 0; the centre offset becomes g − the object's centre.
void gptNormalise(FillGradient* rec, PagePoint g, PagePoint objectCentre);

// ---- The edit ----

// Starts mode 33 on a closed shape (not a composite) with a gradient fill,
// nested on the present mode, after recording an undo step (kind 1). 1 when
// it started.
int gptEnterEdit(HWND ws, GmHandle obj);
LRESULT CALLBACK gptModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Stores the record once more and leaves the nested mode.
void gptEndEdit(HWND ws);
GmHandle gptGetObject();
// The working copy of the record and the gradient centre.
const FillGradient& gptGetRecord();
PagePoint gptGetCentre();
// A press: handle, preset point, centre circle, then the axis lines. True
// when the record changed.
bool gptPress(HWND ws, LPARAM lp);
// Copies the working record into the object, after the storing rules.
void gptStoreRecord(HWND ws);
void gptPaint(HWND ws, HDC dc);
