// The workspace state block (workspace/wsstate.h) as the record of an open
// document: the form it shows, the current page (kept in the form record,
// where the page store reads it), the hidden object types and the modified
// flags. These take the state block itself, so the page store and views
// without a window share them; workspace/wsview.h has the page-view window.
//
// A null or foreign block answers 0 or none everywhere.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "workspace/wsstate.h"

// A new state block holding the form (owned from now on); none when memory
// runs out (the form then still belongs to the caller).
GmHandle wsNew(GmHandle form);
// Frees the state with its form (frmFree: loaded pages, temporary page files
// and directory) and every block it owns.
void wsFree(GmHandle ws);
// Frees the blocks the state owns (not the form) and clears their slots.
void wsFreeOwned(GmHandle ws);

GmHandle wsGetForm(GmHandle ws);
// Attaches a form record; the previous one is not freed.
void wsSetForm(GmHandle ws, GmHandle form);
int16_t wsGetPageCount(GmHandle ws);

// The form's current page index: -1 the base page, -2 none or no form.
int16_t wsGetCurPageIndex(GmHandle ws);
void wsSetCurPageIndex(GmHandle ws, int16_t index);
// Page n loaded through the page store; n = -1 the base page; none when the
// form has no such page.
GmHandle wsGetPage(GmHandle ws, int16_t index);
// The current page (or the base page while it is current); none without one.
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

// Both modified flags; the page-view forms in wsview.h also retitle.
void wsSetModified(GmHandle ws);
void wsClearModified(GmHandle ws);
bool wsIsModified(GmHandle ws);
