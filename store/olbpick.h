// The list dialogs with which a user picks, deletes or undeletes entries of
// any library container, and the drop-down list of entry names. Templates:
// "olb" (list 100, OK, Cancel; the runtime's adds 399 "Reload", edit 400
// and 401 "Search...") and "olbmultisel" (multiple-selection list 100).
// The dialogs are modal and keep their state for the one run.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kOlbDlgList = 100, kOlbDlgReload = 399, kOlbDlgSearchText = 400, kOlbDlgSearch = 401 };
// The drop-down's error when the box cannot be made.
enum { kOlbDropNoBox = -5 };

// The "olb" dialog over the valid entries of a directory block, the name
// preselected; the chosen slot, -1 on Cancel or for no selection.
int32_t olbPickIndex(HWND owner, const char* caption, GmHandle hdr, const char* preselect);
// Picks an entry of the descriptor's file: the chosen entry's record (new
// block) with its name copied into name (32 bytes); none on Cancel, for an
// empty container ("Nothing to select") or a directory that does not read.
GmHandle olbPickObj(HWND owner, const char* caption, GmHandle lib, char* name);
// The same over the file at the path, read by its own directory.
GmHandle olbPickByPath(HWND owner, const char* caption, const char* path, char* name);
// "olbmultisel" over the valid names; on OK (after "Are you sure you want
// to delete the selected object(s)?") the chosen entries are marked deleted
// and the directory rewritten in place. True on OK.
bool olbDeleteDialog(HWND owner, const char* caption, GmHandle lib);
// "olbmultisel" over the deleted entries that still have a name; on OK each
// chosen one (the first deleted entry of that name) becomes valid again.
bool olbUndeleteDialog(HWND owner, const char* caption, GmHandle lib);
// Either dialog, telling the outcomes apart: 1 marked and written, 0 the
// directory could not be written (the file keeps its old one), -1 nothing
// to offer, Cancel, or a directory that does not read.
int olbMarkDialog(HWND owner, const char* caption, GmHandle lib, bool deleting);
// The same over a directory block in memory (a view's working copy): the
// chosen deleted entries become valid in the block; the count undeleted, 0
// for none or Cancel ("Nothing to undelete" when the block has none).
int32_t olbUndeleteDlg(HWND owner, GmHandle hdr, const char* caption);
// A drop-down list combo box of the valid names of the container at the
// path, the first name beginning with the preselected text selected, its
// closed part ending at the anchor's height, focused and dropped down; the
// owner handles the choice. True when shown; *error the directory's read
// code, or kOlbDropNoBox.
bool olbNameDropDown(HWND owner, const char* path, const char* preselect, POINT anchor, int lines, int id,
                     int* error);

// The pure parts, for the dialogs and their tests.
// Marks the valid entries of these names (case-blind) deleted; the count.
int32_t olbMarkNamesDeleted(GmHandle hdr, const char* const* names, int32_t n);
// Makes the first deleted entry of each name valid again; the count.
int32_t olbUnmarkNamesDeleted(GmHandle hdr, const char* const* names, int32_t n);
// Slots of the valid entries whose names contain the text (case-blind), in
// slot order; every valid slot for an empty text.
int32_t olbFilterSlots(GmHandle hdr, const char* text, int32_t* slots, int32_t room);
