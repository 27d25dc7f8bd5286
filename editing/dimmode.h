// Dimension Span editing (edit mode 35): six handles, the two ends of the
// dimension line and the ends of the two extension lines, each dragged along
// the line through it and its partner.
//
// Module state, UI thread only: one edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "graphics/grratspandata.h"

enum : int16_t { kDimMode = 35 };
enum { kDimHandles = 6 };

// ---- Without a window ----

// The handles relative to the centre: h0 = P0, h1 = P0 + e1·n, h2 = P1 +
// e1·n, h3 = P1, h4 = P1 − e2·n, h5 = P0 − e2·n, with n the right-hand
// normal of P0→P1 on the page and each reach taken as e − ½ (rounded).
void dimHandlesFor(const DimSpanData& d, PagePoint out[kDimHandles]);
// The handle a handle is dragged along with: 0 and 3, 1 and 5, 2 and 4.
int dimPartner(int handle);
// Handle `handle` released at p (relative to the centre, on its line):
// h0 sets P0, h3 sets P1, h1 and h2 set e1, h4 and h5 set e2 (nearest
// whole distances from the end they start at).
void dimApply(DimSpanData* d, int handle, PagePoint p);

// ---- The edit ----

void dimLoadHandles(GmHandle obj);
GmHandle dimGetObject();
// The handles as page points.
void dimGetHandles(PagePoint out[kDimHandles]);

// Command 401 on a Dimension Span: enters mode 35. 1 when it started.
int dimEnterEdit(HWND ws, GmHandle obj);
LRESULT CALLBACK dimModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
void dimEndEdit(HWND ws, bool keepMode);
// A press on a handle records a step (kind 1) and drags it; without
// movement the step is dropped. True when the span changed.
bool dimLeftDown(HWND ws, LPARAM lp);
void dimPaint(HWND ws, HDC dc);
