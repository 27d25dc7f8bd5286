// What the field property dialog's files share: its one state record and
// the small helpers every control handler uses.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"
#include "formlogic/fldrec.h"

struct FieldPropSheet {
    HWND dlg = nullptr;
    HWND view = nullptr;      // the page view, the dialog's owner
    GmHandle obj = nullptr;   // the record shown; none while switching
    int16_t type = 0;         // 41, 42, 96 or 124
    GmHandle saved = nullptr; // length-prefixed copy of the record when shown
    bool filling = false;     // controls being filled: their notifications store nothing
};
FieldPropSheet& fpsState();

// Copies of the shown field's fixed part; false when none is shown.
bool fpsGetField(EntryFieldData* out);
// Writes the fixed part back (the property list is left alone).
void fpsPutField(const EntryFieldData& d);
// The form marked modified; with look the object repainted as well.
void fpsChanged(bool look);
// A text property as text (empty when absent).
std::string fpsPropText(uint32_t tag);
// Stores a text property (with its NUL), removes it for an empty text.
// caseBlind compares without case. True when the record changed.
bool fpsSetPropText(uint32_t tag, const std::string& text, bool caseBlind);
// A dialog item's text, trimmed of blanks at both ends when trim is set.
std::string fpsItemText(HWND dlg, int id, bool trim);
bool fpsChecked(HWND dlg, int id);
void fpsCheck(HWND dlg, int id, bool on);
// A whole signed integer (blanks around allowed); false otherwise.
bool fpsParseInt(const std::string& text, int32_t* out);
// Keeps the main frame disabled while a nested modal dialog or box runs.
class FpsModal {
public:
    FpsModal();
    ~FpsModal();
    FpsModal(const FpsModal&) = delete;
    FpsModal& operator=(const FpsModal&) = delete;
private:
    HWND frame_ = nullptr;
};

// Per-file handlers (fldsheetset.cpp, fldsheetbtn.cpp, cntsheet.cpp).
void fpsOnAlign(HWND dlg);
// "Border Style...": the frame chosen in the style dialog of that caption.
void fpsOnBorder(HWND dlg, const char* caption);
void fpsOnCheck(HWND dlg, int id);
void fpsOnEditChange(HWND dlg, int id);
void fpsOnSpacing(HWND dlg);
void fpsOnVertical(HWND dlg);
void fpsOnButton(HWND dlg, int id);
void fpsConvert(HWND dlg, bool toList);
void fpsApplyField(HWND dlg);
void fpsLoadField(HWND dlg, GmHandle obj);
void cpsLoad(HWND dlg, GmHandle obj);
bool cpsApply(HWND dlg, bool quiet);
void cpsCommand(HWND dlg, int id, int code);
void cpsStoreAlign(HWND dlg);
// Help keyword of the shown type.
const char* fpsHelpKeyword(int16_t type);
// Rename through the page view, then the names combo again.
void fpsRename(HWND dlg);
// The chosen name: the object of that name on the current page is scrolled
// to and selected, which retargets the dialog.
void fpsChooseName(HWND dlg);
