// The abort window of print and fax jobs ("Abort" for one job, "Abort_M"
// for a run of several), its texts, the abort flag and the abort procedure
// installed on the printer DC.
#pragma once
#include <windows.h>

// Open: installs the abort procedure on the DC, makes the window (owner
// given), clears the abort flag; text 652 "Abort window failed" when it
// cannot be made. Close: destroys it. Answers the window.
HWND prnAbortDialogEx(HWND owner, HDC dc, bool open, bool severalJobs);
HWND prnAbortDialog(HWND owner, HDC dc, bool open);
bool prnIsAborted();
void prnSetAborted(bool on);
void prnSetAbortProc(HDC dc);
// False to abort: a spooler error or the flag set; otherwise pumps the
// queue (the abort window's messages first) until empty or aborted.
BOOL CALLBACK prnAbortProc(HDC dc, int code);
// "Processing " or "Faxing " and the document name ("Untitled" for none).
void prnSetJobCaption(HWND abortWnd, const char* docName, int kind);
// The same caption ("Untitled:  " for none) and "Job %d of %d" in 201.
void prnSetBatchCaption(HWND abortWnd, const char* docName, int kind, int index, int count);
void prnSetJobStatus(HWND abortWnd, const char* text);
void prnShowSpooling(HWND abortWnd, int pageIndex);   // "Spooling page %d..."
bool prnIsPrinting();
// True while a print or fax job of a document runs (the same state).
bool prnIsBusy();
void prnSetPrinting(bool on);
