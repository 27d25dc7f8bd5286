// "Form Runtime Commands": the commands the runtime runs after the New
// Record command and before the Save Record command, kept in the form's
// data-options record.
#pragma once
#include <windows.h>
#include <string>
#include "foundation/gm.h"

enum { kRtcAfterNew = 100, kRtcBeforeSave = 101 };

// The text without blanks, CR and LF at either end.
std::string frmRtcTrim(const char* text);
// Stores both command texts (trimmed; an empty one leaves no entry) in one
// step, making the default data-options record when the form has none.
// Answers the form, or none with the form unchanged when the record cannot
// be made or stored.
GmHandle frmRtcStore(GmHandle form, const char* afterNew, const char* beforeSave);
// Runs "form_rtc" on the form; true on OK, with *form the form handle.
// Cancel, and a record that cannot be made, leave the form unchanged.
bool frmRtcDlg(HWND owner, GmHandle* form);
