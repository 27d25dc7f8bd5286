// Drawing a page on any device context prepared for page units: the page's
// own drawing state, its colour, the base page under it, its attached
// object and objects, and its page number.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/pgbk.h"

// What the fill-in engine adds to page drawing, installed by it: whether the
// form's own base page is printed under the values of the window (null:
// always), and the drawing of a page's values over it (null: none).
typedef bool (*PgPrintsFormFn)(HWND window, GmHandle form);
typedef void (*PgDrawValuesFn)(HWND window, HDC dc, GmHandle page, int index);
void pgSetFillInHooks(PgPrintsFormFn printsForm, PgDrawValuesFn drawValues);

// Answers 1. The fill-in hook lets the runtime draw the values on top.
int pgDrawPage(HWND window, HDC dc, GmHandle form, GmHandle page, int index,
               const PageRect* update, bool drawFrame, bool drawNumber, bool fillHook,
               bool printing);
int pgDrawPageSimple(HWND window, HDC dc, GmHandle form, GmHandle page, int index,
                     const PageRect* update, bool drawFrame, bool printing);
// 0 when the form has no base page or the fill-in engine declines printing.
// Flagged objects are mirrored when the form makes page `index` (the page
// being drawn) an alternate page.
int pgDrawBasePage(HWND window, HDC dc, GmHandle form, const PageRect* update, GmHandle page,
                   int index, bool fillHook, bool printing);
void pgDrawNumber(HDC dc, GmHandle form, GmHandle page, int index);
// The rectangle the number takes, measured on the DC (none: the page DC of
// the window); false when numbering is off for this page.
bool pgNumberRect(HWND window, HDC dc, GmHandle form, GmHandle page, int index, PageRect* out);
// The number's box for the text size; false when numbering is off.
bool pgPlaceNumber(GmHandle page, const PageNumbering& numbering, int index, int32_t w,
                   int32_t h, PageRect* out);
// "1", "a" ... "z", "aa" (4), "A" (5); formats 2 and 3 give an empty text.
void pgFormatNumber(char* out, int number, int format);   // out holds 16 bytes
void pgDrawFrame(HDC dc, GmHandle page);
void obDrawAttached(HDC dc, GmHandle obj);
// The page rectangle: (0, 0) to the page size.
void pgGetPageRect(GmHandle page, PageRect* out);
// What lies on the page over its background: the base page (when the page
// uses another one), the attached object and the objects, then the page
// number, with the page's shadow, layers and palette current.
int pgDrawContent(HWND window, HDC dc, GmHandle form, GmHandle page, int index, const PageRect* update,
                  bool drawNumber);
