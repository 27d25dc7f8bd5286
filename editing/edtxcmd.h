// The Text and Paragraph menu commands on the selected object as a whole,
// or with nothing selected on the page's defaults for new objects: styles,
// font and size (also from the status window's boxes), alignment,
// background, wrap, letter case and orientation.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kEdTxStyleBold = 1, kEdTxStyleItalic = 3, kEdTxStyleUnderline = 5, kEdTxStyleStrike = 7,
    kEdTxStyleNormal = 30,
};
enum {
    kEdCmdTxNormal = 459, kEdCmdTxItalic = 461, kEdCmdTxUnderline = 462, kEdCmdTxBold = 463,
    kEdCmdTxStrike = 468, kEdCmdTxSize = 455, kEdCmdTxFont = 460, kEdCmdTxBackground = 475,
    kEdCmdTxWrap = 491, kEdCmdTxUpper = 487, kEdCmdTxLower = 488, kEdCmdTxTitle = 497,
    kEdCmdTxLeft = 464, kEdCmdTxCentre = 465, kEdCmdTxRight = 466, kEdCmdTxJustify = 483,
    kEdCmdTxVertical = 2224, kEdCmdTxHorizontal = 2225, kEdCmdTxOrientation = 2226,
    kEdCmdStatusSize = 961, kEdCmdStatusFace = 962, kEdCmdTxSpacing = 481, kEdCmdTxFrame = 474,
};

// The style kind of commands 459, 461-463 and 468; 0 for others.
// The font chooser, or with size only the size box, on lf; false on Cancel.
bool edAskFont(HWND ws, LOGFONTA* lf, bool size);
int edTextStyleOf(int id);
// Text, button, check box, radio button, group box and label only (others
// do nothing): the kind's state toggles, Normal clears all four. A curved
// text asks first and is straightened. 1 when changed.
int edTextStyleCmd(HWND ws, GmHandle sel, int kind);
// 2 becomes 1, anything else 2: of a selected text, or with nothing
// selected of the page's default text format.
int edTextBackground(HWND ws, GmHandle sel);
// A text object's alignment, else the default text format's.
int edParagraphAlign(HWND ws, GmHandle sel, uint16_t align);
int edTextWrap(HWND ws, GmHandle sel);
// Commands 487, 488, 497 on a text object.
int edTextCase(HWND ws, GmHandle sel, int id);
int edToVertical(HWND ws, GmHandle sel);
int edToHorizontal(HWND ws, GmHandle sel);
int edToggleOrientation(HWND ws, GmHandle sel);
// The status window's boxes: a face name; a size in points as typed. An
// empty or unreadable size is ignored.
int edSetFontFace(HWND ws, GmHandle sel, const char* face);
int edSetFontSize(HWND ws, GmHandle sel, const char* size);
// Font... (size false) and Size... (size true) on text, fields, buttons,
// controls, labels, notes and groups; with no font-bearing selection the
// page's default text font and default field font.
int edTextFontCmd(HWND ws, GmHandle sel, bool size);
// "txspacing" on a selected text's line spacing (quarter lines), or with
// nothing selected on the default text format's; other types: nothing.
int edLineSpacing(HWND ws, GmHandle sel);
// "Text Frame Style" on a selected text's frame style and corner, else on
// the default text format's. Cancel changes nothing, no undo step kept.
int edTextFrameStyle(HWND ws, GmHandle sel);
