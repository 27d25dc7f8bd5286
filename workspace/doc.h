// The document window (class "xqzdoc"): an MDI child of the frame's MDI
// client that owns the page view showing one form, its rulers and its bars.
//
// Window extra data (30 bytes): +2 the page view, +18 the bottom bar,
// +22 the right bar.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kDocExtraBytes = 30, kDocLongView = 2, kDocLongBottomBar = 18, kDocLongRightBar = 22 };
enum { kDocRulerSize = 16, kDocCascadeStep = 16, kDocCascadeMin = 160 };
// Areas of docAreaRect.
enum { kDocAreaRulers = 1, kDocAreaView = 2, kDocAreaPanoramic = 4 };
// The first-document word the shell keeps: no document yet, the first
// untitled one is the only document, later.
enum { kDocFirstNone = 0, kDocFirstUntitled = 1, kDocFirstDone = 2 };

ATOM docRegisterClass(HINSTANCE inst);
LRESULT CALLBACK docWndProcMdi(HWND doc, UINT msg, WPARAM wp, LPARAM lp);

// Opens the file (an empty or null name makes a new form) in a document
// window; none when nothing was opened (the reason was reported). The
// first-document word is read and updated.
HWND docOpen(HWND frame, const char* viewClass, const char* fileName, const char* password,
             int flags, int* firstDoc, bool display, int newKind);
HWND docOpenByName(HWND frame, const char* viewClass, const char* fileName, int flags,
                   int* firstDoc, bool display, int newKind);
HWND docCreateWindow(HWND frame, HWND client, const char* viewClass, const char* title,
                     const RECT* rect);
int docCascadeRect(HWND client, RECT* out);
int mwCountDocs(HWND client);
void docSetForm(HWND doc, GmHandle form);
void docCreateBars(HWND doc);
int docLayout(HWND doc);
void docMoveAndLayout(HWND doc, const RECT* rect);
void docLayoutWsRulers(HWND doc);
void docAreaRect(HWND doc, int area, RECT* out);
int docClose(HWND doc);
HWND docGetView(HWND doc);
bool wsIsDocIconic(HWND view);
void wsActivateDoc(HWND view);
void docSetFirstUntitled(HWND doc);
HWND docGetFirstUntitled();
LRESULT docOnCommand(HWND doc, WPARAM wp, LPARAM lp);

// Shows (on) or hides the bottom bar (which 0), the right bar (1) or both
// (3) of the page view's document window and lays it out again; answers 1.
int docShowBars(HWND view, int which, bool on);

// Window metrics a sized display window is computed with.
struct DocFitMetrics {
    int caption, frameX, frameY, menu, toolStrips, hScroll, vScroll;
};
enum { kDocFitDefaultScale = 100 };
// The window size for a page area of w x h pixels within the available
// width and height; sets whether each scroll bar is needed. The height never
// passes the available height.
SIZE docFitWindowSize(int w, int h, int availW, int availH, const DocFitMetrics& m, int* hBar, int* vBar);
// For forms whose data options ask for a window sized to the page: the
// window rectangle in the parent's client area (the frame's MDI client
// without a parent) at the scale in percent. 0 without such options (both
// bar flags stay 1) or without the page's margin rectangle.
int docCalcFitRect(HWND parent, GmHandle form, GmHandle page, RECT* out, int* hBar, int* vBar, int scale);
int docCalcFitRectDef(HWND parent, GmHandle form, GmHandle page, RECT* out, int* hBar, int* vBar);

// The bars of the document window with their first range (0 ... 100,
// page 20); workspace/dbar.h has the rest.
HWND btoolCreate(HWND doc);
HWND rtoolCreate(HWND doc);
