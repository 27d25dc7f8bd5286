// "Define Button" ("btn_pro"): a button's name, label and font, picture
// file, print and default-button options, border style and the commands it
// runs. The dialog works on a copy of the button and copies it back on OK.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kBtnDlgLabel = 102, kBtnDlgPrint = 106, kBtnDlgBorder = 107, kBtnDlgHelp = 108, kBtnDlgUseImage = 115,
    kBtnDlgFile = 116, kBtnDlgBrowse = 117, kBtnDlgFileLabel = 118, kBtnDlgFont = 120, kBtnDlgName = 130,
    kBtnDlgCommands = 140, kBtnDlgDefault = 150, kBtnDlgHelper = 220,
};
const int kBtnDlgNameMax = 31, kBtnDlgLabelMax = 1023, kBtnDlgFileMax = 260;

// Runs the dialog on *button (every caller passes commandList set). On OK
// (1) the copy is written over the button's block; when that moved the
// block, *button is the new handle and the page list points at it. Cancel
// (0) leaves the button as it was.
int btnDefineDlg(HWND view, GmHandle* button, int commandList);

// What the dialog works on while it runs.
struct BtnDefineState {
    HWND view = nullptr;
    GmHandle original = nullptr;   // the button on the page
    GmHandle work = nullptr;       // the working copy
};

// Stores the dialog into the working copy: the name (checked whenever one
// is typed), action 22, border, options, print flag, label, picture and
// commands (trimmed; an empty text removes its property; no commands give
// action 0), then wraps the label. False when the name was refused (focus
// on it) or memory ran out.
bool btnDefineApply(HWND dlg, BtnDefineState* s);
// The picture chooser Browse runs (pictures only); the shell's when one is
// installed (imgSetLinkBrowser), else the plain open dialog.
bool btnBrowsePicture(HWND owner, char* path);
