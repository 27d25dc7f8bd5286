// The font of any text-bearing object (the 60-byte LOGFONT every such kind
// carries, kept where each kind keeps it), its copy over a selection tree,
// the font size command, and the font attributes of controls and buttons.
// Setters take the page view the object is shown in (none: the measuring
// context alone), since text kinds lay themselves out again.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Text (40), 3-D text (39), entry, list, equation and type-51 fields,
// buttons, controls, counters, entry references, labels (138) and notes
// (297); false, out untouched, for other kinds.
bool propGetFont(GmHandle obj, LOGFONTA* out);
void propSetFont(HWND ws, GmHandle obj, const LOGFONTA* lf);
// The first object of the tree (the object, then its first member, next
// sibling and attached object, depth first) with a font.
bool propFindFont(GmHandle obj, LOGFONTA* out);
// propSetFont on the object, its members, next siblings and attached
// objects; groups and chains then take their members' rectangle again.
void propSetFontTree(HWND ws, GmHandle obj, const LOGFONTA* lf);
// Text, labels through their own size setters; any other kind gets its font
// with the height replaced.
void propSetFontSize(HWND ws, GmHandle obj, int32_t height);
void propSetFontSizeTree(HWND ws, GmHandle obj, int32_t height);
// True when the object or any member, sibling or attached object is of a
// kind that carries a font.
bool obTreeHasFont(GmHandle obj);

// Check box, radio button and group box label font; setting it enlarges
// the control to its natural size.
bool ctlGetLogFont(GmHandle ctl, LOGFONTA* out);
void ctlSetLogFont(GmHandle ctl, const LOGFONTA* lf);

// Font attributes: 1 bold (weight 700, off 400), 3 italic, 5 underline,
// 7 strike-out. Setters change the font only when its state differs.
enum { kPropAttrBold = 1, kPropAttrItalic = 3, kPropAttrUnderline = 5, kPropAttrStrike = 7 };
bool ctlGetFontAttr(GmHandle ctl, int attribute);
void ctlSetFontAttr(HWND ws, GmHandle ctl, int attribute, bool on);
void ctlSetFontAttrEx(HWND ws, GmHandle ctl, int attribute, bool on);
bool btnGetFontAttr(GmHandle button, int attribute);
void btnSetFontAttr(HWND ws, GmHandle button, int attribute, bool on);
