// The Align Objects commands (420 to 426), the member arrangements sent as
// 781 to 786, Even Space (360, 361) and the undo of an arrangement (kind 3
// argument 122). In multiple-selection mode alignment is the listed objects'
// (msAlign); on a text, field, label or note it sets the alignment of the
// content in its box; on a group or chain it moves the members.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kEdCmdEvenSpaceX = 360, kEdCmdEvenSpaceY = 361, kEdCmdAlignFirst = 420, kEdCmdAlignLast = 426,
       kEdCmdStackV = 781, kEdCmdStackH = 782, kEdCmdArrangeNone = 785, kEdCmdCircle = 786,
       kEdCmdLayout = 787 };
enum { kEdTextNotGroup = 994 };

// 420 to 426 and 781 to 786. 1 when the command was taken (in mode 4, an
// open text edit, or a change made), else 0; a locked object gives warning
// 889.
LRESULT edAlignCmd(HWND ws, GmHandle sel, int cmd, LPARAM lp);
// The alignment word after an Align Objects command: 420 left, 421 right
// and 424 horizontal centre keep the vertical bits (justification dropped),
// 422 top, 423 bottom and 425 vertical centre keep the horizontal bits, 426
// centres both ways; any other command leaves the word.
uint16_t edAlignFlagsForCmd(uint16_t align, int cmd);
// The members of a group or chain against their bounding rectangle (420 to
// 426), stacked (781: gap in lp's high word, 782: in its low word, both
// signed) or on a circle round the group's centre (786: radius in the low
// word, start angle in tenths of a degree in the high word); 785 moves
// nothing. Records undo kind 3/122. 1 when applied; a beep for another type.
int edAlignMembers(HWND ws, GmHandle group, int cmd, LPARAM lp);
// Undo of kind 3/122: in multiple-selection mode the listed objects' offsets
// (msUndoAlign); otherwise each member of the group, in sibling order, gets
// its centre from the snapshot and the group is refitted.
void edRestoreMemberPos(HWND ws, GmHandle group, GmHandle snapshot);
// Installs edRestoreMemberPos as the undo restorer of kind 3/122.
void edInstallArrangeUndo();

// Even Space X (360) and Y (361): the members of a group or chain, left to
// right (top to bottom), with equal gaps between the first and the last.
int edEvenSpaceX(HWND ws, GmHandle sel);
int edEvenSpaceY(HWND ws, GmHandle sel);
