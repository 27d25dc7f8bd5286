// The name dialog of libraries ("olbsave"): the names already used, the name
// rules, the replace question and a generated name when none is given.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 1 (OK; name holds the chosen name, 32 bytes) or 0. The caption replaces
// the template's when given.
int olbSaveNameDialog(HWND owner, const char* caption, GmHandle hdr, char* name);
// Reads the directory, asks for the name and on OK stores the record under
// it: 1 when stored, 0 on Cancel or when the store failed (it has said why).
int olbSaveObjAs(HWND owner, const char* caption, GmHandle lib, GmHandle record, char* name);
// The object library filter ("Quillvane Object Lib (*.olb)", "*.olb").
extern const char kOlbObjLibFilter[];
// Asks for an object library ("Select or Create An Object Library"; a
// missing one may be created), then the name ("Save Object To Library")
// and stores the record. The descriptor comes from the slot (or is made
// for an object library) and goes back to it with the chosen path; without
// a slot it is freed. 0 without a record, on Cancel or a failed store.
int olbSaveToLibrary(HWND owner, GmHandle* slot, GmHandle record, char* name);
