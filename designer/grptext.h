// Editing the text inside a group or chain from selection mode (240,
// Shift+Enter) and ending that edit (704, sent by the text editor with its
// end record).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kGrpCmdEditText = 240, kGrpCmdEndEditText = 704 };

// 1 when an edit started (group) or was asked for (chain).
int grpEditText(HWND view, GmHandle sel);
// Puts the rebuilt text into the group and selects the group (or the one
// member left); frees the end record. 1 when a group was updated.
int grpEndEditText(HWND view, LPARAM endRecord);
// The group's member chain with obj in the place of old (the link that
// held old, or before next when old is no longer linked); none for obj
// takes old out. Answers the number of members after.
int grpPutMember(GmHandle group, GmHandle old, GmHandle next, GmHandle obj);
