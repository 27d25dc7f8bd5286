// The report window: a frozen, print-ready copy of a filled form in a popup
// page window with the menu "kzreport". The copy lives in a temporary file
// beside the form ("<form>_<n>.TMP"), deleted when the window closes unless
// the report was saved as a report file (*.xrp).
#pragma once
#include <windows.h>
#include <cstdint>

enum { kRptCmdPrint = 9252, kRptCmdSaveAs = 9253, kRptCmdMake = 9254, kRptCmdClose = 9255 };
enum { kRptTempMost = 63999 };

// A report of the page window's form and current record; none when it
// could not be made (the reason was shown).
HWND rptMakeReport(HWND frame, HWND page, const RECT* rect, bool show);
HWND rptMakeReportShown(HWND frame, HWND page, const RECT* rect);
// The right half of the work area.
void rptReportRect(RECT* rect);
// A report window without a form: menu "kzreport", hidden.
HWND rptCreateWnd(HWND frame, const RECT* rect);
// "Zolt Report: %s - Page %d of %d".
void rptSetTitle(HWND report);
// Deletes "&Previous" and "&Next" when the count is 1.
void rptTrimMenu(HWND report, int count);
// Writes the report to the path (none: asks for one); 1 when saved.
int rptSaveAs(HWND report, const char* path);
// Whether the window is a report window.
bool rptIsReport(HWND w);

// The temporary name beside the form: its path without the extension,
// "_", the first number from 1 whose name does not exist, ".TMP"; false
// when the form has no path or no number is free.
bool rptTempName(const char* formPath, char* out, size_t size);
// Turns the input boxes of every page into objects holding their values
// and hides the No Print objects; false when an open edit would not end.
bool rptFreezeValues(HWND report);
// Fills the report tables of the pages, from the first page on, and
// continues them on inserted pages; a table moved onto a later page with
// the objects below its table is filled there. 1, or 0 when filling
// failed. *overflow: rows went onto new pages; *dropped: objects could not
// be placed (no page could be made for them).
int rptLayoutTables(HWND report, bool* overflow, bool* dropped = nullptr);
// Moves the objects of page `first` whose top lies below the cut after the
// objects of page *last, keeping their gap to the cut; what does not fit
// goes onto a new page after it (*last becomes that page). *dropped when
// no page could be made and the rest was freed. Answers the objects taken.
int rptMoveTrailing(HWND report, int16_t first, int32_t cut, int16_t* last, bool* dropped);
