// Pages of the page view's form: reaching them, making one current, writing
// the current one back, attaching and closing the form, the form's file
// name, and the page list drop-down.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

int16_t wsGetCurPageIndex(HWND view);
int16_t wsGetPageCount(HWND view);
// n = -1 the base page; none for n out of range. A page loaded here that is
// not the current one is unloaded by the caller (frmUnloadPage).
GmHandle wsGetPage(HWND view, int16_t n);
GmHandle wsGetCurPage(HWND view);
GmHandle wsGetBasePage(HWND view);
int wsOpenPage(HWND view, int16_t n);
int wsSwitchPage(HWND view, int16_t n);
GmHandle wsApplyPageSettings(HWND view, GmHandle page);
bool wsAttachForm(HWND view, GmHandle form, int16_t n);
void wsCloseForm(HWND view);
int wsUnloadCurPage(HWND view);

// Writing back.
GmHandle wsStampPage(HWND view, GmHandle page, int16_t n);
GmHandle wsStampCurPage(HWND view);
// The form record ready to be written; none without a form or current page.
GmHandle wsPackFormHeader(HWND view);
int32_t wsSavedSize(GmHandle form);
int wsStorePagePalette(HWND view);

// File name of the form; buffers hold kFlPathMax bytes.
bool wsHasFileName(HWND view);
bool wsGetFileName(HWND view, char* out);
GmHandle wsDupFileName(HWND view);            // new block, none without a name
bool wsGetFileTitle(HWND view, char* out);
GmHandle wsDupFolder(HWND view);              // new block
int wsGetFolder(HWND view, char* out);
bool wsSetFileName(HWND view, const char* name);

// Page list drop-down (control 960) at a screen point; the notice from it
// posts WM_COMMAND 619 with the chosen page index.
HWND wsPageDropDown(HWND view, POINT screen);
void wsPageDropDownNotify(HWND view, int code, HWND control);
// The page index a drop-down line names ("2. Details" → 1); -1 for none.
int wsPageIndexOfTitle(const char* line);
