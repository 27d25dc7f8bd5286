// Page services of the design shell that the page view calls: going to a
// page, the page template chooser and the menu language.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Makes the page current (-1: the base page) and repaints the view; 0 when
// it is already current or missing.
int pgGoTo(HWND view, int index);
// The "page_tmpl_sel" chooser: the chosen template page (the caller's) or none, and its kind.
GmHandle pageTemplateDlg(HWND owner, int* kind);
// The menu language (2: traditional Chinese).
int mwGetMenuLangId();
