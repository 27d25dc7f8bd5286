// Services of the frame that documents and page views call: captions, the
// save question, the kept open password, the active page view, finding,
// activating and closing documents.
#pragma once
#include <windows.h>
#include <cstddef>

// Titles the document window from its page view: "<name> - Page n of m
// <page name> *" (the mark only while modified) or "<name> - Base page".
void docSetTitle(HWND doc);
// The caption text for those parts; name null or empty reads "Untitled".
// curIndex -1 is the base page.
void docFormatTitle(char* out, size_t size, const char* name, int curIndex, int count, const char* pageName,
                    bool modified);
// Asks to save a modified document: 1 to go on closing, 0 to keep it.
int docAskSave(HWND doc);
// The earlier name of docAskSave.
bool docQueryClose(HWND doc);
// The password text the frame keeps for the next opens (at most
// kMwOpenPasswordMax characters, cut there; the one before is wiped); tried
// first on opening a protected form. Kept in memory only. Empty for none.
enum { kMwOpenPasswordMax = 64 };
void mwSetOpenPassword(const char* text);
// false when none is kept or out cannot hold it.
bool mwGetOpenPassword(char* out, int size);
// The page view of the active document window; none without one.
HWND mwGetActiveWs();
// The frame a page view belongs to (the program's frame when it has none).
HWND mwGetFrameOf(HWND view);
HWND mwGetActiveDoc(HWND frame);
bool mwIsActiveDoc(HWND window);
bool mwIsActiveWs(HWND view);
// 1 after showing "Too many document opened..." when the MDI client holds
// more than 32 documents; else 0.
int mwTooManyDocs(HWND client);
// The document of that form file (case-blind), among MDI children without
// an owner; its page view; or that document restored and activated.
HWND mwFindDoc(HWND frame, const char* path);
HWND mwFindDocWs(HWND frame, const char* path);
HWND mwActivateDoc(HWND frame, const char* path);
void mwRedrawAllDocs(HWND frame);
HWND mwGetHiddenDoc();
// 1 when every document agreed to close; 0 at the first refusal.
int mwCloseAllDocs(HWND frame);
