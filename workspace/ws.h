// The workspace: the open document of a page view. It owns the form record,
// knows which page is current, the object types the view hides and whether
// the form was changed since it was saved. The document's file is the form's
// own file name, the one the page store reads unloaded pages from.
//
// WsRec lives in a block; a null workspace answers 0 or none everywhere.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct WsRec {
    GmHandle form;          // owned; freed with the workspace
    int16_t curPage;        // -1 while the base page is shown
    GmHandle hiddenTypes;   // int16 type codes the view does not show
    int16_t hiddenCount;
    int16_t modified;       // 1 after a change not yet saved
};
#pragma pack(pop)
static_assert(sizeof(WsRec) == 14, "workspace record is 14 bytes");

enum { kWsNoForm = -2, kWsBasePage = -1 };

// A new workspace holding the form (owned from now on); none when memory
// runs out (the form then still belongs to the caller).
GmHandle wsNew(GmHandle form);
// Frees the workspace with its form (frmFree: loaded pages, temporary page
// files and directory) and its blocks.
void wsFree(GmHandle ws);

GmHandle wsGetForm(GmHandle ws);
// Attaches a form record; the previous one is not freed.
void wsSetForm(GmHandle ws, GmHandle form);
int16_t wsGetPageCount(GmHandle ws);

// -1 while the base page is shown, -2 without a form.
int16_t wsGetCurPageIndex(GmHandle ws);
void wsSetCurPageIndex(GmHandle ws, int16_t index);
// The page record of the index (-1: the current page), loaded through the
// page store when needed; none when the index is out of range.
GmHandle wsGetPage(GmHandle ws, int16_t index);
// The current page, or the base page while it is shown; none without one.
GmHandle wsGetCurPage(GmHandle ws);
GmHandle wsGetFirstObj(GmHandle ws);

// Copies the path of the form's file into out (kFlPathMax bytes); false
// without one.
bool wsGetFileName(GmHandle ws, char* out);
// Names the form's file; an empty or null path leaves it without one. False
// without a form.
bool wsSetFileName(GmHandle ws, const char* path);
// Copies the folder part of the document's path; 0 when there is none.
int wsGetFolder(GmHandle ws, char* out);

// The hidden types, locked until wsReleaseHiddenTypes; null and a count of 0
// when the view hides none.
const int16_t* wsGetHiddenTypes(GmHandle ws, int16_t* count);
void wsReleaseHiddenTypes(GmHandle ws);
// Replaces the hidden types by a copy of the n codes (n = 0 clears them).
bool wsSetHiddenTypes(GmHandle ws, const int16_t* types, int16_t n);

void wsSetModified(GmHandle ws);
void wsClearModified(GmHandle ws);
bool wsIsModified(GmHandle ws);
