// Typed commands that change one property of the selected object: a
// field's grid of letter cells, line count, line ruler and drop-down items,
// an arc's angles, a picture's transparent white and a text's font weight.
#include "editing/tccmds.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "editing/txfx.h"
#include "editing/udstep.h"
#include "formlogic/fldrec.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "graphics/bmpobj.h"
#include "graphics/fldframe.h"
#include "graphics/grshape.h"
#include "graphics/imgfile.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "richtext/txpaint.h"
#include "workspace/wsview.h"

namespace {
const char kGridNeedsLimit[] = "Must limit the number of letters allowed before you can set grid style.";
const char kItemSeparator[] = "::";

std::string tcObjTrimmed(const char* text)
{
    std::string s = text ? text : "";
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Degrees to tenths of a degree, halves away from zero, within 0 ... 3599.
int16_t tenthsOf(double degrees)
{
    const double t = std::round(degrees * 10.0);
    if (!std::isfinite(t) || t > 1e9 || t < -1e9) return 0;
    return obNormAngle(static_cast<int32_t>(t));
}

// Two numbers separated by blanks or commas; false when one is missing.
bool readTwo(const char* text, double out[2])
{
    const char* p = text ? text : "";
    for (int i = 0; i < 2; ++i) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        if (!*p) return false;
        char* end = nullptr;
        out[i] = strtod(p, &end);
        // Text that does not begin like a number reads as 0.
        if (end == p) {
            out[i] = 0;
            while (*p && *p != ' ' && *p != ',' && *p != '\t') ++p;
        } else {
            p = end;
        }
    }
    return true;
}
}  // namespace

int tcGridStyle(HWND ws, GmHandle sel, const char* args)
{
    if (obGetType(sel) != kObtEntry) return 0;
    int16_t limit = 0;
    {
        GmLock<ObjRec> r(sel);
        const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
        if (!d) return 0;
        limit = d->maxChars;
    }
    if (limit <= 0) {
        msgError(ws, kGridNeedsLimit);
        return 0;
    }
    int32_t cell = 0;
    const int32_t width = fldCombWidth(sel, &cell);
    if (width <= 0 || cell <= 0 || cell > 0xFFFF) return 0;
    // Run at once, outside the object commands' step: its own undo step.
    udRecordDelete(ws, sel);
    obInvalidate(ws, sel);
    PageRect rect;
    obGetRect(sel, &rect);
    rect.right = rect.left + width;
    obSetRect(sel, &rect);
    {
        GmLock<ObjRec> r(sel);
        EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
        if (d) {
            d->frameStyle = static_cast<int16_t>((d->frameStyle & 0xFF00) | kFrmCells);
            d->corner = static_cast<uint32_t>(cell) | (static_cast<uint32_t>(limit) << 16);
        }
    }
    fldLayoutText(ws, sel);
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

int tcLineCount(HWND ws, GmHandle sel, const char* args)
{
    const std::string text = tcObjTrimmed(args);
    if (obGetType(sel) != kObtEntry || !strIsInteger(text.c_str())) return 1;
    const long n = strtol(text.c_str(), nullptr, 10);
    fldSetLineCount(sel, n > 32767 ? 32767 : n < 0 ? 0 : static_cast<int32_t>(n));
    return 1;
}

int tcLineRuler(HWND ws, GmHandle sel, const char* args)
{
    const std::string text = tcObjTrimmed(args);
    const bool on = text.empty() || text[0] != '0';
    const int16_t type = obGetType(sel);
    if (type == kObtText) {
        txSetRuled(sel, on);
        return 1;
    }
    if (type == kObtEntry || type == kObtListField || type == kObtEquationField) {
        fldSetRuled(sel, on);
        return 1;
    }
    return 0;
}

int tcEntrySetItems(HWND ws, GmHandle sel, const char* args)
{
    if (obGetType(sel) != kObtListField) return 1;
    std::string items = tcObjTrimmed(args);
    for (size_t at = items.find(kItemSeparator); at != std::string::npos; at = items.find(kItemSeparator, at + 1))
        items.replace(at, sizeof kItemSeparator - 1, "\n");
    // Run at once, outside the object commands' step: its own undo step.
    udRecordDelete(ws, sel);
    // The item list the command keeps is the field's property 0x10000.
    const int32_t length = items.empty() ? 0 : static_cast<int32_t>(items.size()) + 1;
    fldSetProp(sel, kFpListSql, items.c_str(), length);
    wsSetModified(ws);
    return 1;
}

int tcArcAngles(HWND ws, GmHandle sel, const char* args)
{
    const int16_t type = obGetType(sel);
    if (type != kObtPie && type != kObtArc) return 0;
    double degrees[2];
    if (!readTwo(args, degrees)) return 0;
    {
        GmLock<ObjRec> r(sel);
        unsigned char* p = r ? obDataAt(r.get(), 0, sizeof(ArcData)) : nullptr;
        if (!p) return 0;
        ArcData a;
        memcpy(&a, p, sizeof a);
        a.start = tenthsOf(degrees[0]);
        a.end = tenthsOf(degrees[1]);
        memcpy(p, &a, sizeof a);
    }
    arcFitRect(nullptr, sel);
    return 1;
}

int tcTransparentWhite(HWND ws, GmHandle sel, const char* args)
{
    const COLORREF white = 0xFFFFFF;
    const int16_t type = obGetType(sel);
    if (type == kObtBitmap) bmpSetTransparent(sel, white, true);
    else if (type == kObtImageFile) imgFileSetTransparent(sel, white, true);
    return 1;
}

int tcFontWeight(HWND ws, GmHandle sel, const char* args)
{
    // The Font Weight command of the text effects: its dialog, its message
    // for anything but a text, and its own undo step.
    return txfxCommand(ws, sel, kTxfxWeight);
}
