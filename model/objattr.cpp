// Flags, attributes by code, fills and colours of one object record.
#include "model/obj.h"
#include "model/objtree.h"
#include "model/obkind.h"
#include "foundation/map.h"
#include <cstring>

namespace {
// An object that cannot be locked answers forNone, so each caller chooses which way a missing
// object counts.
bool testFlag(GmHandle h, uint32_t bit, bool forNone)
{
    GmLock<ObjRec> r(h);
    return r ? (r->flags & bit) != 0 : forNone;
}

// Offset of the fill record from the record's start, by the type's layout;
// -1 when the type has none or its place is not known.
int32_t fillRecOffset(ObjRec* r)
{
    int32_t data = kObHeaderSize + r->nameLen;
    switch (r->type) {
    case kObtSquare: case kObtRectangle: case kObtCircle: case kObtEllipse: case kObtDiamond:
    case kObtPlaceable802: case kObtPlaceable803:
        return data + 8;
    case kObtRoundRect:
        return data + 16;
    case kObtPie:
        return data + 20;
    // Point shapes store an int16 count and then 8 bytes per point, with the fill record after the
    // last one. With nameLen 5 and 3 points it starts at 86 + 5 + 2 + 24 = 117.
    case kObtPolygon: case kObtClosedCurve: case kObtCube: {
        // The count has to lie within the record before it is read. The copy through memcpy
        // matters because an odd name length leaves the count unaligned.
        if (data + 2 > r->length) return -1;
        int16_t count;
        memcpy(&count, reinterpret_cast<unsigned char*>(r) + data, 2);
        if (count < 0) return -1;
        return data + 2 + 8 * count;
    }
    case kObtArrow: case kObtGrid: case kObtGridPart1: case kObtGridPart2: {
        // These kinds find their fill record through their own hook. Its pointer is turned into an
        // offset, which stays usable after the block has moved.
        auto fillRec = obKindSlot(r->type, &ObKindOps::fillRec);
        unsigned char* p = fillRec ? fillRec(r) : nullptr;
        return p ? static_cast<int32_t>(p - reinterpret_cast<unsigned char*>(r)) : -1;
    }
    default:
        return -1;
    }
}
}  // namespace

// A missing object counts as not printing and as hidden, while the flag tests below answer false
// for it.
bool obIsNoPrint(GmHandle h) { return testFlag(h, kObfNoPrint, true); }
bool obIsHidden(GmHandle h) { return testFlag(h, kObfHide, true); }
bool obIsLocked(GmHandle h) { return testFlag(h, kObfLock, false); }
bool obIsEditOnClick(GmHandle h) { return testFlag(h, kObfEditOnClick, false); }
bool obIsUntouchedText(GmHandle h) { return testFlag(h, kObfUntouchedText, false); }
bool obIsTemporary(GmHandle h) { return testFlag(h, kObfTemporary, false); }

bool obIsResizable(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && (r->flags & kObfFixed) == 0;
}

void obSetFlags(GmHandle h, uint32_t bits, bool on)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    if (on)
        r->flags |= bits;
    else
        r->flags &= ~bits;
}

void obToggleFlags(GmHandle h, uint32_t bits)
{
    GmLock<ObjRec> r(h);
    if (r) r->flags ^= bits;
}

void obSetHidden(GmHandle h, bool on) { obSetFlags(h, kObfHide, on); }
// The stored bit means the opposite of the argument, hence the negation. Clearing it does not make
// a type rotatable that obCanRotate refuses.
void obSetRotatable(GmHandle h, bool on) { obSetFlags(h, kObfNoRotate, !on); }
void obSetTemporary(GmHandle h, bool on) { obSetFlags(h, kObfTemporary, on); }

// The type is decided first: the listed types and charts are refused whatever their flags, and
// only the others depend on kObfNoRotate.
bool obCanRotate(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return false;
    switch (r->type) {
    case kObtEntry: case kObtListField: case kObtButton: case kObtCheckbox: case kObtTable:
    case kObtSimpleField: case kObtCalendar: case kObtReport: case kObtRadioButton:
    case kObtGroupBox: case kObtMetaPict: case kObtImageFile: case kObtImage: case kObtCounter:
    case kObtEntryReference: case kObtEquationField: case kObtLabel: case kObtReportRows:
    case kObtKnown146: case kObtUserObject: case kObtEnhancedMF: case kObtNote:
        return false;
    default:
        break;
    }
    if (obIsChart(r->type)) return false;
    return (r->flags & kObfNoRotate) == 0;
}

unsigned char* obGetFillRec(ObjRec* r)
{
    if (!r) return nullptr;
    int32_t at = fillRecOffset(r);
    // The current fill kind sets how many bytes must be present: 24 for a pattern, 40 for a
    // gradient, otherwise 0. With 0 the pointer may stand right at the record's end, so callers
    // must not read through it without checking the kind.
    if (at < 0 || at + obFillExtraSize(r->fillKind) > r->length) return nullptr;
    return reinterpret_cast<unsigned char*>(r) + at;
}

unsigned char* obGetPatternFill(ObjRec* r)
{
    if (!r || r->fillKind != kFillPattern) return nullptr;
    return obGetFillRec(r);
}

// Works in steps that each hold their own lock, because obReAlloc may move the block: switch the
// kind, take length and offset, grow, then write. The result compares the previous bytes at that
// place with the new pattern.
int16_t obSetPatternFill(GmHandle h, const void* pattern24)
{
    if (!pattern24 || !obIsWellFormed(h) || !obIsClosedShape(obGetType(h))) return 0;
    uint8_t oldKind;
    {
        GmLock<ObjRec> r(h);
        // Kept so that a failure further down can restore it; otherwise the record would claim a
        // pattern it has no bytes for.
        oldKind = r->fillKind;
        r->fillKind = kFillPattern;
    }
    int32_t length = obGetRecSize(h, 0);
    int32_t at;
    {
        // Only the offset leaves this scope. A pointer taken here could be stale once the record
        // has grown.
        GmLock<ObjRec> r(h);
        at = fillRecOffset(r.get());
    }
    // The fill record starts within the record or right at its end; a place
    // beyond that comes from a damaged point count and is not grown into.
    int32_t need = at + 24 > length ? at + 24 : length;
    // With at 117 and length 117, need is 141 and the block must hold that much; with length 150
    // the pattern already fits and need stays 150.
    if (at < 0 || at > length || !obReAlloc(h, need)) {
        GmLock<ObjRec> r(h);
        r->fillKind = oldKind;
        return 0;
    }
    GmLock<ObjRec> r(h);
    // Written only after the growth has succeeded, so the length does not claim bytes the block
    // lacks.
    r->length = need;
    unsigned char* place = reinterpret_cast<unsigned char*>(r.get()) + at;
    // The comparison has to come before the move, which overwrites the old pattern.
    int16_t cmp = bufCompare(place, pattern24, 24);
    bufMove(place, pattern24, 24);
    return cmp;
}

// Only the header byte changes and no room is made for a fill record. Until the record is long
// enough for the new kind, obGetFillRec answers null.
void obSetFillKind(GmHandle h, int kind)
{
    if (kind < kFillNone || kind > kFillHatch) return;
    GmLock<ObjRec> r(h);
    if (r && obCanFill(r->type)) r->fillKind = static_cast<uint8_t>(kind);
}

int obEnsureFilled(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return 0;
    // An existing pattern, gradient or hatch is kept; only an unfilled object becomes solid.
    if (r->fillKind == kFillNone) r->fillKind = kFillSolid;
    return 1;
}

// The code decides how many bytes value must supply: 1 for layer, fill kind and hatch, 2 for
// rotation, line style and line width, 12 for kAttrColors, and 4 for the rest. A code without a
// case changes nothing, but four bytes are still read.
void obSetAttr(GmHandle h, int code, const void* value)
{
    if (!value) return;
    GmLock<ObjRec> r(h);
    if (!r) return;
    int32_t v32 = 0;
    int16_t v16 = 0;
    uint8_t v8 = 0;
    memcpy(&v8, value, 1);
    switch (code) {
    case kAttrLayer: r->layer = v8; break;
    case kAttrFillKind:
        // Values of 5 and more are not fill kinds; the record stays sound.
        if (v8 <= kFillHatch) r->fillKind = v8;
        break;
    case kAttrHatch: r->hatch = v8; break;
    case kAttrRotation: memcpy(&v16, value, 2); r->rotation = v16; break;
    case kAttrLineStyle: memcpy(&v16, value, 2); r->lineStyle = static_cast<uint16_t>(v16); break;
    case kAttrLineWidth: memcpy(&v16, value, 2); r->lineWidth = v16; break;
    // The order in the caller's array is line, fill, back.
    case kAttrColors: {
        int32_t c[3];
        memcpy(c, value, sizeof c);
        r->lineColor = c[0];
        r->fillColor = c[1];
        r->backColor = c[2];
        break;
    }
    default:
        memcpy(&v32, value, 4);
        switch (code) {
        case kAttrCx: r->cx = v32; break;
        case kAttrCy: r->cy = v32; break;
        // A negative size is ignored, since obIsWellFormed would reject the record afterwards.
        case kAttrWidth: if (v32 >= 0) r->width = v32; break;
        case kAttrHeight: if (v32 >= 0) r->height = v32; break;
        case kAttrFillColor: r->fillColor = v32; break;
        case kAttrBackColor: r->backColor = v32; break;
        case kAttrLineColor: r->lineColor = v32; break;
        case kAttrXScale: r->xScale = v32; break;
        case kAttrYScale: r->yScale = v32; break;
        // Replaces the whole flag word; obSetFlags is the one that leaves the other bits alone.
        case kAttrFlags: r->flags = static_cast<uint32_t>(v32); break;
        default: break;
        }
    }
}

// Translates the role into an attribute code, hands the colour to obSetAttrTree, and then does
// what the type of h itself still needs. An unknown role changes nothing.
void obSetColorRole(GmHandle h, int role, int32_t color)
{
    int code;
    switch (role) {
    case kRoleFill: code = kAttrFillColor; break;
    case kRoleBack: code = kAttrBackColor; break;
    case kRoleLine: code = kAttrLineColor; break;
    default: return;
    }
    if (!h) return;
    obSetAttrTree(h, code, &color);
    switch (obGetType(h)) {
    case kObtText: case kObtLabel:
        if (role != kRoleLine) {
            auto reset = obKindSlot(obGetType(h), &ObKindOps::resetColor);
            if (reset) reset(h, color, role);
        }
        break;
    // For these types the back colour is the one that needs a fill to show, so setting the fill
    // role leaves their fill kind alone. The default case does the reverse.
    case kObtEntry: case kObtListField: case kObtEquationField:
        if (role == kRoleBack) obEnsureFilled(h);
        break;
    case kObtTable: case kObtReport:
        // Tables carry their colours in their own default colours and cells.
        break;
    default:
        if (role == kRoleFill) obEnsureFilled(h);
        break;
    }
}

int32_t obGetPenWidth(const ObjRec* r)
{
    if (!r) return 0;
    int32_t width = r->lineWidth;
    // With bit 0x8000 set and a pixel size of 4, a width of 1 becomes 4 and a width of 6 stays 6.
    // Width 0 stays 0.
    if ((r->lineStyle & 0x8000) && width != 0) {
        int32_t pixel = dcPixelSize();
        if (pixel > width) width = pixel;
    }
    return width;
}
