// Converting values between kinds.
#include "fillin/valconv.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "foundation/dt.h"
#include "foundation/valtext.h"
#include "graphics/bmpmake.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"

namespace {
// Turns a value block of one kind into a new block of another, mostly as the data type of the
// receiving box asks. ibConvertValue makes the choice: string types go through valAsText and are
// then cut, checked or wrapped, number types go through numberBlockOf, and types 10, 11 and 14 go
// to the builders for object lists, images and rich text. The block handed in is not freed on
// these paths; temporary blocks and object trees are freed here. The result belongs to the caller,
// and null means that there was no conversion.
const int16_t kDateKind = 97;
const int32_t kPageUnitsPerInch = 1440;
const int kScreenDpi = 96;
const int32_t kMaxPixels = 4096;

PageRect convBoxRect(const InputBoxRec* b) { return PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]}; }

// Relies on the number kinds forming one unbroken run from kValShort to kValDouble; another kind
// with a value in between would be taken for a number.
bool isNumberKind(int16_t k) { return k >= kValShort && k <= kValDouble; }

// An object record held in a value block: its own header is the value's.
bool holdsObject(GmHandle block)
{
    // Works by exclusion: kinds known to hold something else are ruled out first, and only then
    // does the check of the record's structure decide.
    const int16_t k = valKind(block);
    if (k <= 0 || isNumberKind(k) || k == kValState || k == kValText || k == kObTaggedKind || k == kValDecimal ||
        k == kValDecimal2 || k == kDateKind)
        return false;
    return obIsWellFormed(block);
}

GmHandle numberBlockOf(GmHandle block, int16_t kind)
{
    // A block already of the wanted kind is still duplicated, so the caller can store or free the
    // result without touching the source. Kinds other than numbers and text give null.
    const int16_t k = valKind(block);
    if (k == kind) return gmPrefixDup(block);
    if (isNumberKind(k)) return valConvert(block, kind);
    if (k == kValText) return valNumberFromText(block, kind);
    return nullptr;
}

// Packs the object (freed) as a tagged list.
GmHandle packed(GmHandle obj)
{
    // Null passes through, so callers can nest a duplication that may fail. The tree is freed even
    // when the packing fails.
    if (!obj) return nullptr;
    GmHandle p = obPackTagged(obj);
    obFreeTree(obj);
    return p;
}

// The packed list unpacked, fitted into the box and packed again.
GmHandle refitPacked(GmHandle block, const InputBoxRec* box)
{
    GmHandle obj = obUnpackTagged(block);
    if (!obj) return nullptr;
    const PageRect r = convBoxRect(box);
    // The box's format serves here as the fit option, narrowed to the 16 bits that ibFitObject
    // takes.
    ibFitObject(obj, &r, static_cast<uint16_t>(box->format), box->alignment);
    return packed(obj);
}

// The object tree drawn into a new bitmap object of its size at screen
// resolution, white behind it; none when it cannot be made.
GmHandle drawnBitmap(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    // From 1440 units to 96 pixels an inch is a fifteenth: a width of 2880 gives 192 pixels.
    // MulDiv rounds, so a height of 7 units gives 0 and is refused below.
    int32_t cx = MulDiv(r.right - r.left, kScreenDpi, kPageUnitsPerInch);
    int32_t cy = MulDiv(r.bottom - r.top, kScreenDpi, kPageUnitsPerInch);
    // The limit also keeps the sizes below within 32 bits: 4096 by 4096 pixels take 12288 * 4096 =
    // 50331648 bytes.
    if (cx <= 0 || cy <= 0 || cx > kMaxPixels || cy > kMaxPixels) return nullptr;
    // Rows of a DIB are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    const int32_t stride = ((cx * 3) + 3) & ~3;
    const int32_t bits = stride * cy;
    GmHandle dib = gmReAlloc(nullptr, static_cast<int32_t>(sizeof(BITMAPINFOHEADER)) + bits);
    if (!dib) return nullptr;
    bool drawn = false;
    {
        // The inner scope ends this lock before the handle is passed on and freed.
        GmLock<unsigned char> p(dib);
        BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p.get());
        h->biSize = sizeof *h;
        h->biWidth = cx;
        h->biHeight = cy;
        h->biPlanes = 1;
        h->biBitCount = 24;
        h->biCompression = BI_RGB;
        h->biSizeImage = static_cast<DWORD>(bits);
        void* pixels = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        // The section is only a drawing surface. It is made from the same header as the block, so
        // both have the same row order and padding and the pixels can be copied over in one piece.
        HBITMAP bmp = dc ? CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS, &pixels, nullptr, 0)
                         : nullptr;
        if (bmp && pixels) {
            HGDIOBJ old = SelectObject(dc, bmp);
            // Bytes of 0xFF make every pixel white, which remains wherever the objects do not
            // draw.
            memset(pixels, 0xFF, static_cast<size_t>(bits));
            const RECT device = {0, 0, cx, cy};
            obDrawInRect(dc, obj, &device, 0);
            // GDI may hold drawing calls back in a batch; without the flush the copy could miss
            // the last of them.
            GdiFlush();
            memcpy(p.get() + sizeof *h, pixels, static_cast<size_t>(bits));
            // A bitmap cannot be deleted while it is selected into a device context, so the old
            // one goes back first.
            SelectObject(dc, old);
            drawn = true;
        }
        if (bmp) DeleteObject(bmp);
        if (dc) DeleteDC(dc);
    }
    GmHandle out = drawn ? bmpNewFromDibH(dib, PagePoint{r.left, r.top}, 1) : nullptr;
    gmFree(dib);
    return out;
}
}  // namespace

// The buffer is emptied first, so an unsupported kind leaves an empty string and answers 0. The
// length answered is that of the text in the buffer, after any cut to its size.
int32_t valToText(char* out, size_t size, GmHandle block, int32_t format)
{
    if (!out || !size) return 0;
    out[0] = 0;
    const int16_t k = valKind(block);
    // Numbers are formatted here even with a format of 0, whereas valAsText gives none for them in
    // that case.
    if (isNumberKind(k)) {
        char text[kFmtTextMax];
        ibFormatNumber(block, format, text);
        snprintf(out, size, "%s", text);
    } else if (k == kObtText) {
        GmHandle t = valFromTextObject(block);
        if (t) valCopyText(t, out, static_cast<int32_t>(size));
        gmFree(t);
    } else if (k == kValText) {
        valCopyText(block, out, static_cast<int32_t>(size));
    } else {
        return 0;
    }
    return static_cast<int32_t>(strlen(out));
}

// Works on the bytes of a value that is already locked, of which held can be read. The length word
// must lie between the head size and held: a block claiming 20 bytes with 16 held gives null.
GmHandle valAsTextLocked(const void* p, uint32_t held, int32_t format)
{
    if (!p || held < static_cast<uint32_t>(kValHeadSize)) return nullptr;
    int32_t length = 0;
    int16_t k = 0;
    memcpy(&length, p, 4);
    memcpy(&k, static_cast<const unsigned char*>(p) + 4, 2);
    if (length < kValHeadSize || static_cast<uint32_t>(length) > held) return nullptr;
    if (isNumberKind(k)) return format ? valFormatToTextLocked(p, held, format) : nullptr;
    if (k == kObtText || k == kValText) {
        // valAsText needs a handle, so the locked bytes go through a temporary block that is freed
        // again.
        GmHandle copy = gmFromBytes(p, length);
        GmHandle out = valAsText(copy, format);
        gmFree(copy);
        return out;
    }
    return nullptr;
}

GmHandle valAsText(GmHandle block, int32_t format)
{
    const int16_t k = valKind(block);
    if (k == kObtText) return obIsWellFormed(block) ? valFromTextObject(block) : nullptr;
    // A number has a text only with a format; 0 gives null, which the callers pass on as no
    // conversion.
    if (isNumberKind(k)) return format ? valFormatToText(block, format) : nullptr;
    if (k == kDateKind) return dtValueBlockText(block, static_cast<int16_t>(format));
    if (k == kValText) return gmPrefixDup(block);
    return nullptr;
}

GmHandle valAsShort(GmHandle block) { return numberBlockOf(block, kValShort); }
GmHandle valAsLong(GmHandle block) { return numberBlockOf(block, kValLong); }
GmHandle valAsFloat(GmHandle block) { return numberBlockOf(block, kValFloat); }
GmHandle valAsDouble(GmHandle block) { return numberBlockOf(block, kValDouble); }

GmHandle ibValueAsRichText(const InputBoxRec* box, GmHandle block, int32_t format)
{
    if (!box || !block) return nullptr;
    const int16_t k = valKind(block);
    GmHandle obj = nullptr;
    if (k == kObtText) {
        if (!obIsWellFormed(block)) return nullptr;
        // A text object keeps its own formatting. Numbers and plain text take the box's font and
        // colours when ibBoxFormat knows them, else nulls are passed for both.
        obj = obDupRecord(block);
    } else {
        GmHandle text = isNumberKind(k) ? (format ? valFormatToText(block, format) : nullptr)
                                        : (k == kValText ? gmPrefixDup(block) : nullptr);
        if (!text) return nullptr;
        TxFormat fmt;
        int32_t colours[3];
        const bool own = ibBoxFormat(box, &fmt, colours);
        const PageRect r = convBoxRect(box);
        obj = valToTextObject(text, &r, own ? colours : nullptr, own ? &fmt.font : nullptr);
        gmFree(text);
    }
    if (!obj) return nullptr;
    // Fitted on a copy of the box whose value is the new object.
    InputBoxRec copy = *box;
    // Type 14 has the value laid out as rich text whatever the box's own type is. The fitting may
    // answer a different handle, so its result is returned and not obj.
    copy.dataType = 14;
    copy.value = obj;
    return ibFitValue(&copy);
}

GmHandle ibValueAsObjects(HWND, const InputBoxRec* box, GmHandle block, int32_t format)
{
    if (!box || !block) return nullptr;
    GmHandle text = nullptr;
    if (isNumberKind(valKind(block))) {
        text = valAsText(block, format);
        if (!text) return nullptr;
        // A number goes on as its text. The variable text remembers the temporary block to free at
        // the end and stays null when block is still the caller's.
        block = text;
    }
    const int16_t k = valKind(block);
    const PageRect r = convBoxRect(box);
    GmHandle out = nullptr;
    if (k == kValText) {
        out = packed(valToTextObject(block, &r, nullptr, nullptr));
    } else if (k == kObTaggedKind) {
        out = refitPacked(block, box);
    } else if (k == kObtText && obIsWellFormed(block)) {
        GmHandle obj = obDupRecord(block);
        if (obj) ibFitObject(obj, &r, static_cast<uint16_t>(box->format), box->alignment);
        out = packed(obj);
    } else if (k == kObtBitmap && obIsWellFormed(block)) {
        // The first packed list is only a step on the way: refitPacked builds another one from it,
        // so p is freed here.
        GmHandle p = packed(obDupRecord(block));
        out = p ? refitPacked(p, box) : nullptr;
        gmFree(p);
    } else if (holdsObject(block)) {
        // Other objects are packed as they are, without being fitted to the box.
        out = packed(obDupRecord(block));
    }
    gmFree(text);
    return out;
}

GmHandle ibValueAsImage(HWND, const InputBoxRec* box, GmHandle block)
{
    if (!box || !block) return nullptr;
    const int16_t k = valKind(block);
    const PageRect r = convBoxRect(box);
    GmHandle bmp = nullptr;
    if (k == kObtBitmap && obIsWellFormed(block)) {
        bmp = obDupRecord(block);
    } else if (k == kObTaggedKind) {
        GmHandle obj = obUnpackTagged(block);
        if (obj) {
            // Fitted before drawing, because drawnBitmap takes its pixel size from the object's
            // rectangle. An object held directly, as in the next branch, is drawn at its own size
            // and only the finished bitmap is fitted.
            ibFitObject(obj, &r, static_cast<uint16_t>(box->format), box->alignment);
            bmp = drawnBitmap(obj);
            obFreeTree(obj);
        }
    } else if (holdsObject(block)) {
        GmHandle obj = obDupRecord(block);
        if (obj) bmp = drawnBitmap(obj);
        obFreeTree(obj);
    }
    if (bmp) ibFitObject(bmp, &r, static_cast<uint16_t>(box->format), box->alignment);
    return bmp;
}

// A null result has two meanings: with *error at 0 this block could not be converted or an
// argument was missing, while kValNoConversion says that the box's data type takes no conversion
// at all.
GmHandle ibConvertValue(HWND w, const InputBoxRec* box, GmHandle block, int32_t format, int* error)
{
    if (error) *error = 0;
    if (!box || !block) return nullptr;
    const int16_t type = box->dataType;
    if (fldIsStringType(type)) {
        GmHandle text = valAsText(block, format);
        if (!text) return nullptr;
        // The cut comes before the type is looked at, so a file name is checked in the form left
        // after the cut.
        ibCutText(box, text);
        switch (type) {
        case 12: case 13: case 20: case 21: case 23: {
            char name[MAX_PATH] = "";
            valCopyText(text, name, sizeof name);
            // These types accept only a text that is not empty and that frmResolvedExists finds;
            // otherwise the text is freed and nothing is returned.
            if (name[0] && frmResolvedExists(w, name)) return text;
            gmFree(text);
            return nullptr;
        }
        case 22: return text;
        default: {
            // A single-line box, or one without a field object, takes the text without wrapping.
            if ((box->flags & kIbfSingleLine) || !box->object) return text;
            InputBoxRec copy = *box;
            // The copy poses as a type 3 box of several lines so that ibFitValue wraps the text;
            // the caller's box stays unchanged.
            copy.dataType = 3;
            copy.flags = static_cast<uint16_t>(copy.flags & ~kIbfSingleLine);
            copy.value = text;
            return ibFitValue(&copy);
        }
        }
    }
    switch (type) {
    case 1: case 2: return nullptr;
    // Type 101 gets a short here, one of the two kinds that valFitsType admits for it.
    case 4: case 101: case 110: return valAsShort(block);
    case 5: return valAsLong(block);
    case 6: return valAsFloat(block);
    case 7: return valAsDouble(block);
    case 10: return ibValueAsObjects(w, box, block, format);
    case 11: return ibValueAsImage(w, box, block);
    case 14: return ibValueAsRichText(box, block, format);
    default:
        if (error) *error = kValNoConversion;
        return nullptr;
    }
}
