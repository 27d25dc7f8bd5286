// Presenting forms in the runtime: open targets and go-to records, opening
// and closing forms, the file watch, the document window's title, page
// turning, the field-order walks and the record commands.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// ---- Open targets (texts, no window) ----
// "path", "path<sep>n": the separator is the tab, else the last comma, else
// the last space; n is the 1-based page (0 the first). An existing file
// named by the whole text (without a tab) opens whole. path holds 261 bytes.
void rwsParseTargetText(const char* text, char* path, int16_t* page);
// The same on a text block, the path split into folder and file name (261
// bytes each); no block gives empty texts and page 0.
void rwsParseTarget(GmHandle target, char* folder, char* name, int16_t* page);
// Named-page targets: split at the first tab, else the first comma, else the
// first space, blanks trimmed; page empty when there is no separator.
void rwsSplitNamedTarget(const char* text, char* file, char* page);
// Grows the path block to "path,n" with the 1-based page number; the handle.
GmHandle rwsAppendPage(GmHandle path, int16_t index);

#pragma pack(push, 1)
struct GoToTarget {
    int16_t pageIndex;   // -1: by name or not given
    GmHandle file;       // text
    GmHandle pageName;   // text or none
    int32_t history;     // keep the current record in the page history first
};
#pragma pack(pop)
static_assert(sizeof(GoToTarget) == 14, "go-to record is 14 bytes");
static_assert(offsetof(GoToTarget, file) == 2, "go-to file");
static_assert(offsetof(GoToTarget, pageName) == 6, "go-to page name");
static_assert(offsetof(GoToTarget, history) == 10, "go-to history flag");

// A new go-to record (freed with rwsFreeGoTo); none for a text that names
// neither a page nor a page name.
GmHandle rwsNewGoTo(const char* text);
// An index with bit 15 set becomes 0; a page name wins over the index.
GmHandle rwsNewGoToEx(const char* file, const char* pageName, int16_t index);
void rwsFreeGoTo(GmHandle rec);
int16_t rwsGoToPageIndex(GmHandle rec);
// Texts into out (261 bytes); false when none.
bool rwsGoToFile(GmHandle rec, char* out);
bool rwsGoToPageName(GmHandle rec, char* out);
int32_t rwsGoToFlag(GmHandle rec);
void rwsSetGoToFlag(GmHandle rec, int32_t flag);

// ---- Title ----
// The caption text: "Report File: " for a display-only copy, the path or
// "Untitled", the page part (curPage < 0: none), " [Rec=name]", " *".
void rwsTitleText(char* out, size_t size, bool displayOnly, const char* path, int curPage,
                  int pageCount, const char* pageName, const char* recName, bool modified);
// Writes the document window's caption from its page window; the result of
// SetWindowText.
BOOL rwsSetTitle(HWND doc);
// The page window's record name (at most 31 characters), then the title.
void rcdSetRecordName(HWND page, const char* name);

// ---- Field-order walks (plain arrays) ----
struct RwsTabStop {
    bool button;    // a button of the tab order
    bool hidden;    // a hidden button (its layer hidden or object flag 0x20)
    bool tabStop;   // a field whose box has the tab-stop bit
    bool always;    // a check box, report table or radio button (taken backward anyway)
};
// The entry after (before) `from` that takes the focus; -1 past the end
// (before the start). from may be -1 (start) or n (end).
int rwsWalkNext(const RwsTabStop* e, int n, int from);
int rwsWalkPrev(const RwsTabStop* e, int n, int from);
enum RwsStep { kRwsStepFocus, kRwsStepNextPage, kRwsStepPrevPage, kRwsStepAskWrap, kRwsStepStay };
// What Tab (Shift+Tab) from entry `from` does on page cur of count pages;
// *to gets the entry for kRwsStepFocus.
RwsStep rwsStepNext(const RwsTabStop* e, int n, int from, int cur, int count, int* to);
RwsStep rwsStepPrev(const RwsTabStop* e, int n, int from, int cur, int count, int* to);
// Asks string 6081 at the first entry of the first page; true for Yes.
bool rwsAskFirstEntry(HWND page);

// ---- Field order of a page window ----
// The first box of the current page that is a tab stop (low 16 bits); -1.
int rwsFirstTabBox(HWND page);
// Past the last entry of the last page: the question "What's next?" when the
// form asks to save records and the option allows; 1 when it moved on.
int rwsAfterLastEntry(HWND page, int16_t box);
// Makes entry n of the button list the current tab entry: no box is current
// then, and the button is repainted with its focus mark.
int rwsTabFocus(HWND page, int16_t entry);
// Clears the current box and enters the first tab stop; always 1.
int rwsFocusFirstField(HWND page, LPARAM arg = 0);
// 9135 (sent after a page opened): rwsFocusFirstField when the first tab
// stop's box lies in the shown part of the page; 1 when it did.
int rwsFocusFirstVisible(HWND page, LPARAM arg = 0);
// Sets or clears the page changed flag of a page record: a page changed at
// run time (a calendar turned to another month) is written to the page store
// when the page is left.
void rwsMarkPageChanged(GmHandle pageRecord, bool changed);
// Tab and Shift+Tab from box arg of the current page, through the button
// list when the form has one, else through the boxes in order; 1 when the
// focus moved.
int rwsNextField(HWND page, LPARAM box);
int rwsPrevField(HWND page, LPARAM box);
// Tab and Shift+Tab while a button of the list has the focus.
int rwsTabNext(HWND page, LPARAM arg = 0);
int rwsTabPrev(HWND page, LPARAM arg = 0);
// Takes the focus mark from the focused button; 1.
int rwsTabClearButton(HWND page, LPARAM arg = 0);

// ---- Required fields (plain arrays) ----
struct RcdReqBox {
    bool required;   // flags bit 0x4
    bool filled;     // has a value block of a kind other than 0
};
// Scans the pages in order and stops after the first page with an unfilled
// required box: its page and first box go out, and when that page is cur
// the indexes of its unfilled boxes go into list (room for max). Answers the
// count on that page (0: none unfilled).
int rcdFindUnfilledIn(const RcdReqBox* const* pages, const int* counts, int pageCount, int cur,
                      int* firstPage, int* firstBox, int16_t* list, int max, int* listCount);
// The question for count unfilled fields into out.
void rcdRequiredQuestion(int count, char* out, size_t size);
// Asks it (OK, Cancel); true for OK.
bool rcdAskRequired(HWND page, int count);
// The required-field check of a page window over the given boxes of its
// pages: 1 when all are filled; else marks the form's missing data, asks,
// and on OK makes the first unfilled field current (turning to its page
// when it lies on another), F4 walking the rest; 0. The unfilled boxes of
// the current page are the error list either way.
int rcdCheckRequiredIn(HWND page, const RcdReqBox* const* pages, const int* counts, int pageCount);
// The error list of the page window becomes the count boxes of list, each
// "Data required" (an empty list when count is 0).
void rcdListUnfilled(HWND page, const int16_t* list, int count);

// The required-field scan over the boxes of the form's pages: 1 when every
// required box is filled; else the first unfilled one's page and box and
// the unfilled boxes of the current page (room for max) with their count.
int rcdFindUnfilled(HWND page, int* firstPage, int* firstBox, int16_t* list, int max, int* count);
// The required-field check with its question; 1 when all are filled.
int rcdCheckRequired(HWND page);

// ---- Pages ----
int rwsTurnPageTo(HWND page, int16_t n, bool entry, bool view);
int rwsPrevPageAsk(HWND page, bool wrap);
int rwsNextPageAsk(HWND page, bool wrap);
int rwsOpenPageEx(HWND page, int16_t n, bool entry, int history, bool view);

// ---- Opening and closing ----
int rwsOpenFileAt(HWND page, const char* path, int16_t index);
bool rwsLoadForm(HWND page, const char* path, int16_t index);
HWND rwsActivateOpen(HWND w, const char* path, int16_t index);
HWND rwsOpenNewWindow(HWND frame, const char* path, const char* pageText, int16_t index, bool entry,
                      bool build);
HWND rwsOpenNew(HWND frame, const char* path, int16_t index, int entry);
// Where the "Open Form" dialog starts (kFlPathMax bytes): the form of the
// page view (its folder), else the file opened last; empty: the home folder.
void rwsOpenDialogStart(HWND view, char* path);
// Frame command 9100; the target block (none: the "Open Form" dialog) is freed.
HWND rwsOpenCmd(HWND frame, GmHandle target);
// Frame command 130; the block is freed.
HWND rwsOpenNamedPageNew(HWND frame, GmHandle target);
// Frame command 9310; the record is freed.
HWND rwsGoToNew(HWND frame, GmHandle rec, int entry);
// Page command 9310; the record is freed.
int rwsGoToHere(HWND page, GmHandle rec);
// Closes the window's form (shopping cart, log, fill-in state, wipe).
void rwsCloseForm(HWND page);
// 0 same, 1 changed (the stamp copied when update), 2 missing or unreadable.
int rwsFormFileChanged(HWND page, bool update);
// Run on WM_SETFOCUS of the page window; always 1.
int rwsCheckFormWatch(HWND page);
// Wipes exactly the file the form was read from: zero bytes in 512-byte
// blocks (the sizes of the blocks written go to the observer when one is
// set), then deletes it.
typedef void (*RwsWipeObserver)(uint32_t blockSize);
void rwsSetWipeObserver(RwsWipeObserver observer);
bool rwsWipeFile(const char* path);

// ---- Records ----
// 1: the caller may leave the record; 0: stay.
int rwsQuerySaveDoc(HWND doc);
int rcdCheckData(HWND page);
int rcdSaveNamed(HWND page, GmHandle name, bool confirm);
// The default record name: the text value of the field that the form's
// resource 0x20000 names, at most 31 characters, into out (32 bytes,
// zeroed first); true when not empty.
bool rcdNameFromKeyField(HWND page, char* out);
int rcdRetrieveEx(HWND page, GmHandle name, bool focus);
int rcdRetrieveNeighbor(HWND page, int dir);
int rcdShowRecord(HWND page, GmHandle image, bool focus);
int rcdShowRecordFocus(HWND page, GmHandle image);
// The record names of the database in a drop-down list at the mouse, the
// current name preselected; the choice comes back as command 9413.
int rcdRetrieveDropDown(HWND page, LPARAM arg = 0);
// 9410: the drop-down when the runtime option asks for it, else the
// "Select Record" dialog.
int rcdRetrieveCmd(HWND page, LPARAM arg = 0);
// 9413: a name block (freed) retrieves that record; a notification of the
// drop-down list retrieves the name chosen in it and closes the list.
int rcdRetrieveNamed(HWND page, WPARAM wp, LPARAM lp);

// ---- Entries of the page window's dispatcher (page, command argument) ----
int rwsOpenTarget(HWND page, LPARAM target);          // 111; frees the block
int rwsOpenNamedPage(HWND page, LPARAM target);       // 130; frees the block
int rwsReloadFile(HWND page, LPARAM arg = 0);         // 143
int rwsGoTo(HWND page, LPARAM rec);                   // 9310; frees the record
int rwsCloseFile(HWND page, LPARAM arg = 0);          // closes the form; 1
int rwsCheckFormFile(HWND page, LPARAM arg = 0);      // WM_SETFOCUS
int rwsAskReloadChanged(HWND page, LPARAM arg = 0);   // 9119
int rwsCloseDeleted(HWND page, LPARAM arg = 0);       // 9117
int rcdQuerySave(HWND page, LPARAM arg = 0);
int rcdSaveRecord(HWND page, LPARAM nameBlock = 0);   // 9105; frees the block
int rcdUpdateRecord(HWND page, LPARAM arg = 0);       // 9094
int rcdRetrieve(HWND page, LPARAM nameBlock = 0);     // 9104; frees the block
int rcdNewRecord(HWND page, LPARAM arg = 0);          // 9118
int rcdDeleteRecord(HWND page, LPARAM nameText = 0);  // 9122; the text is the caller's
int rcdSelectDatabase(HWND page, LPARAM arg = 0);     // 9180
int rcdCheckDataCmd(HWND page, LPARAM block = 0);     // 9710; frees the block
int rcdAttachDbCmd(HWND page, LPARAM pathBlock);      // the block is the caller's
// Page turning: 617 and 618 ask at the form's ends with wrap set.
int rwsTurnPage(HWND page, int16_t n, bool showBottom);
int rwsPrevPage(HWND page, bool wrap = false);
int rwsNextPage(HWND page, bool wrap = false);
int rwsFirstPage(HWND page);
int rwsLastPage(HWND page);
// Turns to the page whose name the block (freed) holds; 0 when none has it.
int rwsGoToPageNamed(HWND page, LPARAM name);
