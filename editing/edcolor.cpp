// The colour commands of the colour bar on objects and page defaults.
#include "editing/edcolor.h"
#include "editing/edattr.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/spoobj.h"
#include "editing/tbobjattr.h"
#include "editing/udstep.h"
#include "model/envsetup.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txcolor.h"
#include "workspace/clr.h"
#include "workspace/tooltables.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Maps a swatch to the attribute that obSetAttrTree writes. A swatch other than back or frame
// counts as the fill, which agrees with edSetColor folding unknown swatches into the foreground.
int attrCodeOf(int swatch)
{
    switch (swatch) {
    case kClrSwatchBack: return kAttrBackColor;
    case kClrSwatchFrame: return kAttrLineColor;
    default: return kAttrFillColor;
    }
}

// Index in the page's default colours (line, fill, background).
int defaultIndexOf(int swatch)
{
    switch (swatch) {
    case kClrSwatchBack: return 2;
    case kClrSwatchFrame: return 0;
    default: return 1;
    }
}

// Reads the three page defaults, replaces one slot and writes all three back, so the other two
// keep their values. An unchanged colour returns false before the write, and the page is not
// marked modified for nothing.
bool setDefaultColor(HWND ws, int32_t colour, int swatch)
{
    int32_t colours[3] = {0, 0, 0};
    if (!wsGetPageProp(ws, kPgaColors, colours)) return false;
    int32_t& c = colours[defaultIndexOf(swatch)];
    if (c == colour) return false;
    c = colour;
    wsSetPageProp(ws, kPgaColors, colours);
    wsSetModified(ws);
    return true;
}

// Only kFillNone is changed to solid; a gradient or another fill kind stays as it is.
void solidWhenHollow(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (r && r->fillKind == kFillNone) r->fillKind = kFillSolid;
}

void solidWhenHollowTree(GmHandle obj)
{
    obWalkTree(obj, true, [](GmHandle s) {
        if (obCanFill(obGetType(s))) solidWhenHollow(s);
        return false;
    });
}

// edSetColor uses this twice: to keep these kinds away from offerSpecial, and to tie their solid
// fill to the background swatch instead of the foreground.
bool isFieldKind(int16_t t)
{
    return t == kObtEntry || t == kObtListField || t == kObtEquationField || t == kObtCalendar;
}

// The user-object colour handler: 3-D text, group boxes, user objects,
// charts and brush lines take the colour through their own setter.
bool offerSpecial(HWND ws, GmHandle obj, int32_t colour, int swatch)
{
    int32_t colours[3];
    {
        // The lock lasts only for this block, so it is released before spoSetColors works on the
        // same object.
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    // The slots run line, fill, background as in defaultIndexOf; the two swatches not chosen go
    // along with the object's present colours.
    colours[swatch == kClrSwatchFrame ? 0 : swatch == kClrSwatchBack ? 2 : 1] = colour;
    return spoSetColors(ws, obj, swatch, colours) != 0;
}
}  // namespace

// Tries the targets in order: page defaults, tables, the special handler, then the plain attribute
// with its follow-up by type. True means a colour was changed.
bool edSetColor(HWND ws, GmHandle sel, int32_t colour, int swatch)
{
    udClear(ws);
    if (swatch != kClrSwatchBack && swatch != kClrSwatchFrame) swatch = kClrSwatchFore;
    GmHandle obj = edAttrTarget(sel);
    if (!obj) return setDefaultColor(ws, colour, swatch);
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "change the color of");
        return false;
    }
    const int code = attrCodeOf(swatch);
    const int16_t type = obGetType(obj);
    // Tables and reports leave here with their own colouring; the redraw and the modified mark
    // follow only when tbColorAttr reports a change.
    if (type == kObtTable || type == kObtReport) {
        if (!tbColorAttr(ws, obj, colour, swatch)) return false;
        selRedrawObj(ws, sel);
        wsSetModified(ws);
        return true;
    }
    const bool plain = type != kObtText && type != kObtLabel && !isFieldKind(type);
    if (plain && offerSpecial(ws, obj, colour, swatch)) return true;
    // The undo step has to be recorded before the first change below; if that fails, the object
    // still has its old colour.
    if (!udRecordDelete(ws, sel)) return false;
    selRedrawObj(ws, sel);
    obSetAttrTree(obj, code, &colour);
    if (type == kObtText) {
        // Text has no codes for a frame colour, so only the foreground and background reset the
        // codes inside it.
        if (swatch != kClrSwatchFrame) txResetColor(nullptr, obj, colour, swatch);
    } else if (isFieldKind(type) || type == kObtLabel) {
        if (swatch == kClrSwatchBack) solidWhenHollow(obj);
        if (type == kObtLabel && swatch != kClrSwatchFrame) txResetSimpleColor(nullptr, obj, colour, swatch);
    } else if (swatch == kClrSwatchFore) {
        solidWhenHollowTree(obj);
    }
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edColorFromBar(HWND ws, GmHandle sel, int32_t colour)
{
    return edSetColor(ws, sel, colour, clrGetSwatchKind());
}

// A closed shape without a gradient shows its fill colour, so command 23 on a solid one ends up
// writing kAttrFillColor. Gradients, other objects and the page defaults (no target) keep the
// background swatch.
int edBackSwatchOf(GmHandle sel)
{
    GmHandle obj = edAttrTarget(sel);
    if (obj && obIsClosedShape(obGetType(obj)) && obGetFillKind(obj) != kFillGradient) return kClrSwatchFore;
    return kClrSwatchBack;
}

bool edColorCmd(HWND ws, GmHandle sel, int id, int32_t colour)
{
    switch (id) {
    case kEdCmdColorFore: return edSetColor(ws, sel, colour, kClrSwatchFore);
    case kEdCmdColorBack: return edSetColor(ws, sel, colour, edBackSwatchOf(sel));
    case kEdCmdColorFrame: return edSetColor(ws, sel, colour, kClrSwatchFrame);
    default: return false;
    }
}

void edSwitchColorStyle()
{
    // The style is switched first because the next line stores the inverse of the new style: style
    // 0 is kept as 1, any other style as 0.
    clrSwitchStyle();
    envSetOldColorUi(clrGetStyle() ? 0 : 1);
}
