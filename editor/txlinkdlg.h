// The file-link dialog "hyper_filelink": a link's command text read into a
// file name, a page name and two flags, edited, and written back as
// "open <file> [<page>]" (a new window) or "gofile <file> [<page>]".
#pragma once
#include <windows.h>
#include <string>
#include "foundation/gm.h"

enum {
    kTxLinkFileEdit = 101, kTxLinkPageCombo = 102, kTxLinkBrowse = 200, kTxLinkRemove = 208,
    kTxLinkSameWnd = 500, kTxLinkNewWnd = 501, kTxLinkRelText = 502, kTxLinkRelCheck = 503,
};
// Longest file name and page name a link carries.
enum { kTxLinkFileMax = 260, kTxLinkPageMax = 31 };

struct TxFileLink {
    char file[kTxLinkFileMax + 1];
    char page[kTxLinkPageMax + 1];
    int relative;    // the file name is kept relative to the form's folder
    int newWindow;   // "open" rather than "gofile"
};

// Reads a command text: "open", "openfile" and "gofile" (case ignored) give
// the file and page; any other text empty names, relative on, same window.
// The folder decides whether a bare text names an existing file.
void txParseFileLink(const char* command, const char* folder, TxFileLink* out);
// The file part of a link (after the command word) split into its names.
void txSplitLinkFile(const char* text, const char* folder, TxFileLink* out);
// The command text of the fields; empty when both names are empty.
std::string txBuildFileLink(const TxFileLink& link);

// Runs the dialog on the link block (none: no current link). 1 on OK with
// *link replaced (none when the link was removed), 0 on Cancel.
int txFileLinkDlg(HWND window, const char* folder, GmHandle* link);
