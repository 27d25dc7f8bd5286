// "Entry Reference" ("entf"): which field an entry reference shows, its
// alignment, border style and font.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "formlogic/cntobj.h"

enum {
    kErfDlgName = 100, kErfDlgAlignH = 101, kErfDlgAlignV = 102, kErfDlgBorder = 103, kErfDlgFont = 104,
    kErfDlgHelp = 200,
};
const int kErfDlgNameMax = 31;

#pragma pack(push, 1)
// The type data the dialog edits: the fixed part and the 32-byte name.
struct ErfEditData {
    EntryRefData fixed;
    char refName[32];
};
#pragma pack(pop)
static_assert(sizeof(ErfEditData) == 110, "entry reference type data of the dialog");

// The combo lists the names of the entry, list and equation fields of the
// pages up to the current one; a stored name not among them is warned
// about and left out of the box. On OK (true) a typed or chosen name
// replaces the stored one (an empty box keeps it) and the alignment is
// read back. objName is the reference's own name (unchanged).
bool erfDlg(HWND view, char* objName, ErfEditData* data);
// The dialog on the object's type data, stored back on OK; the object's
// own name is set again unchanged. 1 on OK.
int erfEdit(HWND view, GmHandle obj);
