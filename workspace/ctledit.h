// The editors of check boxes ("ckbedit"), radio buttons ("radedit") and
// group boxes ("gbxedit"): name, label, flags, check style, the check box's
// two command texts, the group box's border and background, and the label
// font. They open where the entry dialog was last placed ("entrydlg").
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kCtlEdLabel = 100, kCtlEdLeftText = 101, kCtlEdChecked = 102, kCtlEdName = 104, kCtlEdStyle = 105,
    kCtlEdHelp = 110, kCtl3DLook = 120, kCtlEdBorder = 200, kCtlEdSolid = 201, kCtlEdFont = 220,
    kCtlEdOnChecked = 300, kCtlEdOnUnchecked = 301, kCtlEdHelperChecked = 400, kCtlEdHelperUnchecked = 401,
};
const int kCtlEdNameMax = 31;

// What the dialog works on: the control, a working copy of its label font
// and the two command texts read from its command block.
struct CtlEditState {
    HWND view = nullptr;
    GmHandle obj = nullptr;
    int16_t type = 0;
    bool editCommands = false;
    LOGFONTA font = {};
    GmHandle onChecked = nullptr;     // string blocks, none when empty
    GmHandle onUnchecked = nullptr;
};

// Runs the editor of the control's kind on *control (other kinds: nothing,
// 0). With editCommands a check box's command block is shown and stored
// back from the two texts. Answers 1 for OK; the record size is recomputed.
int ctlEditDlg(HWND view, GmHandle* control, int editCommands);

INT_PTR CALLBACK ctlEditDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void ctlEditInit(HWND dlg, CtlEditState* s);
// Checks the name and stores the dialog into the control; false (focus on
// the name) when the name is refused, or when memory ran out (the control
// then as it was).
bool ctlEditApply(HWND dlg, CtlEditState* s);
