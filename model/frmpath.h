// File names that a form names relative to its own folder: making a path
// relative to the form's folder and resolving a stored name against it.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Where a page view's form comes from: the workspace installs the lookup
// (a null view means the active one), so this layer never reaches a window.
typedef GmHandle (*FrmFormOfViewFn)(HWND view);
void frmSetFormOfView(FrmFormOfViewFn fn);
GmHandle frmFormOfView(HWND view);   // none without a lookup or a form

// Form-based forms. The folder is that of the form's file; a form never
// saved has none.
// The absolute path of `name`: trailing blanks removed; an absolute name, or
// any name when the form has no folder, is copied. A new block the caller
// frees; none for a null or empty name.
GmHandle frmResolvePathOf(GmHandle form, const char* name);
// The path relative to the form's folder ("..\" steps on the same drive).
// A new block; none for an empty path, a form without a file name, or a path
// on another drive or share.
GmHandle frmRelPathOf(GmHandle form, const char* path);

// The same for the form of a page view (view null: the active view).
GmHandle frmResolvePath(HWND view, const char* name);
GmHandle frmRelPath(HWND view, const char* path);
// In place in a buffer of kFlPathMax bytes; 1 when the buffer was changed.
int frmRelPathIn(HWND view, char* buf);
int frmResolvePathIn(HWND view, char* buf);
bool frmResolvedExists(HWND view, const char* name);
