// The dialogs of the form log: "File Option" (the default database and the
// print option of a form, template "fileoptnlog") and the quick ports offered
// when a remembered database no longer matches the form (templates "dfmqp"
// and "dfmqpa").
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Controls of "fileoptnlog".
enum : int {
    kFodBrowse = 100, kFodName = 101, kFodPrintAll = 111, kFodPrintData = 112, kFodHelp = 120,
    kFodCounterGroup = 200, kFodCounterText1 = 201, kFodCounterText2 = 202, kFodStep = 204, kFodCount = 205,
};
// Controls of "dfmqp" and "dfmqpa".
enum : int { kQpHeading = 100, kQpPath = 101, kQpList = 200 };

// Runs "File Option" on the block (a new one when *block is none); on OK the
// block is written to the form log and handed back in *block. True on OK.
bool fisFileOptionDlg(HWND w, GmHandle* block);
// Attaches an existing database to the form, or creates a missing one;
// false after its message.
bool fisUseDatabase(HWND w, const char* path);
// "Quick Port" for one database; true when it was ported.
bool fisQuickPortDlg(HWND w, const char* path, const char* heading);
// "Quick Port Databases" for the databases of a list text (separated by the
// separator); true when all were ported.
bool fisQuickPortAllDlg(HWND w, HWND owner, const char* list, char separator);
// The list-editing command of list fields: true for a list field whose
// list may be edited (flag 0x1) and that carries no items of its own.
bool ibCanEditList(HWND w, int16_t n);
// Edits the list its source names ("Edit List"), after the list password
// when the field has one; that dialog's result, 0 when nothing was shown.
int ibEditList(HWND w, int16_t n);
