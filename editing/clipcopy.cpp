// Putting objects on the clipboard: Copy (every form) and Copy Special (one
// chosen form).
#include "editing/clipfmt.h"
#include "editing/clipint.h"
#include "editing/pictconv.h"
#include <cstring>
#include <string>
#include "foundation/dib.h"
#include "foundation/sel.h"
#include "formlogic/btnobj.h"
#include "formlogic/ctlobj.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "editor/txclip.h"
#include "richtext/txtext.h"

namespace {
// Types whose copy carries the pictures only (fields and pictures that a
// bitmap of would only mislead).
bool picturesOnly(int16_t type)
{
    static const int16_t kTypes[] = {41, 42, 45, 51, 54, 61, 96, 116, 124, 210, 297};
    for (int16_t t : kTypes)
        if (t == type) return true;
    return false;
}

// Types whose text Copy Special offers as "Text".
bool hasText(int16_t type)
{
    return type == kObtText || type == kObtButton || type == kObtCheckbox || type == kObtRadioButton ||
           type == kObtGroupBox || type == kObtLabel;
}

// A text block's bytes up to and with its NUL as a global block; none when
// the block holds no NUL.
HGLOBAL textGlobal(GmHandle text)
{
    GmLock<char> p(text);
    const uint32_t held = gmSize(text);
    if (!p || held == 0) return nullptr;
    const size_t n = strnlen(p.get(), held);
    return n < held ? clipGlobalFromBytes(p.get(), static_cast<uint32_t>(n + 1)) : nullptr;
}

HGLOBAL freeingText(GmHandle text)
{
    HGLOBAL g = textGlobal(text);
    gmFree(text);
    return g;
}

// The texts of a text object: the editor's private rich text and CF_TEXT.
void putTexts(HWND ws, GmHandle text40) { txPutObjText(ws, text40); }

void putBitmap(HWND ws, GmHandle obj)
{
    HBITMAP b = objToBitmapWhite(ws, obj, 0, 0);
    if (b && !SetClipboardData(CF_BITMAP, b)) DeleteObject(b);
}

void putPictures(GmHandle obj)
{
    GmHandle mfp = objToMetafilePict(obj);
    if (GmLock<METAFILEPICT> p{mfp}) {
        HGLOBAL g = clipGlobalFromBytes(p.get(), sizeof(METAFILEPICT));
        if (!g || !SetClipboardData(CF_METAFILEPICT, g)) {
            if (g) GlobalFree(g);
            DeleteMetaFile(p->hMF);
        }
    }
    gmFree(mfp);
    HENHMETAFILE emf = objToEnhMetafile(obj);
    if (emf && !SetClipboardData(CF_ENHMETAFILE, emf)) DeleteEnhMetaFile(emf);
}

// The plain text Copy Special gives for the object as "Text"; none without.
GmHandle plainText(GmHandle obj)
{
    switch (obGetType(obj)) {
    case kObtText: return txGetPlainText(obj);
    case kObtButton: return btnGetLabelDup(obj);
    case kObtCheckbox:
    case kObtRadioButton:
    case kObtGroupBox: return ctlGetLabelDup(obj);
    case kObtLabel: return txGetSimpleText(obj);
    default: return nullptr;
    }
}

// The packed tree as a global block for the clipboard; the object's
// page-list links are put aside while it is packed.
HGLOBAL packedGlobal(GmHandle obj)
{
    GmHandle prev = obGetPrev(obj), next = obGetNext(obj);
    obSetPrev(obj, nullptr);
    obSetNext(obj, nullptr);
    GmHandle packed = obPackTree(obj);
    obSetPrev(obj, prev);
    obSetNext(obj, next);
    HGLOBAL g = clipGlobalFromBlock(packed, static_cast<uint32_t>(gmPrefixSize(packed)));
    gmFree(packed);
    return g;
}

// Data made ready for one format before the clipboard is touched.
struct Ready {
    UINT format = 0;
    HANDLE data = nullptr;
    enum Kind { kGlobal, kBitmap, kEnh } kind = kGlobal;
    void drop()
    {
        if (!data) return;
        if (kind == kGlobal) GlobalFree(data);
        else if (kind == kBitmap) DeleteObject(data);
        else DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
        data = nullptr;
    }
};

Ready prepare(HWND ws, GmHandle obj, UINT format)
{
    Ready r;
    r.format = format;
    if (!obj || !format) return r;
    if (format == clipObjFormat()) {
        r.data = packedGlobal(obj);
    } else if (format == clipTextFormat()) {
        if (obGetType(obj) == kObtText) r.data = freeingText(txObjClipText(obj));
    } else if (format == CF_TEXT) {
        r.data = freeingText(plainText(obj));
    } else if (format == CF_BITMAP) {
        r.kind = Ready::kBitmap;
        r.data = objToBitmapWhite(ws, obj, 0, 0);
    } else if (format == CF_DIB) {
        GmHandle dib = objToDibWhite(ws, obj, 0, 0);
        const int32_t n = dibTotalSizeOf(dib);
        r.data = n > 0 ? clipGlobalFromBlock(dib, static_cast<uint32_t>(n)) : nullptr;
        gmFree(dib);
    } else if (format == CF_ENHMETAFILE) {
        r.kind = Ready::kEnh;
        r.data = objToEnhMetafile(obj);
    }
    return r;
}
}  // namespace

bool clipPutPacked(GmHandle obj, UINT format)
{
    return obj && format && clipPutGlobal(format, packedGlobal(obj));
}

bool clipCopyObj(HWND ws, GmHandle obj)
{
    if (!obj || !clipObjFormat()) return false;
    // Packed first: a copy that cannot be made leaves the clipboard alone.
    HGLOBAL tree = packedGlobal(obj);
    if (!tree) return false;
    ClipOpen open(clipOwner(ws));
    if (!open) {
        GlobalFree(tree);
        return false;
    }
    EmptyClipboard();
    if (!clipPutGlobal(clipObjFormat(), tree)) return false;
    bool bitmap = true;
    const int16_t type = obGetType(obj);
    if (type == kObtText) {
        putTexts(ws, obj);
        bitmap = !txIsFixedFrame(obj);
    } else if (type == kObtButton) {
        clipPutGlobal(CF_TEXT, freeingText(btnGetLabelDup(obj)));
    } else if (type == kObtLabel) {
        GmHandle text40 = txFromSimple(obj);
        if (text40) putTexts(ws, text40);
        obFreeTree(text40);
    } else if (picturesOnly(type)) {
        bitmap = false;
    }
    if (bitmap) putBitmap(ws, obj);
    if (!obTreeHasBitmap(obj)) putPictures(obj);
    return true;
}

bool clipCopyAs(HWND ws, GmHandle obj, UINT format)
{
    Ready r = prepare(ws, obj, format);
    if (!r.data) return false;
    ClipOpen open(clipOwner(ws));
    if (!open) {
        r.drop();
        return false;
    }
    EmptyClipboard();
    if (SetClipboardData(r.format, r.data)) return true;
    r.drop();
    return false;
}

bool clipCopySpecial(HWND ws, GmHandle obj)
{
    if (!obj) return false;
    // Rows of the format list, in the chooser's order.
    static const int kShown[] = {0, 1, 3, 4, 5, 2};
    ClipFormatRow rows[kClipFormatCount];
    clipFormatList(rows);
    std::string list;
    for (int i : kShown) {
        if (!rows[i].format || (rows[i].format == CF_TEXT && !hasText(obGetType(obj)))) continue;
        list += std::string(rows[i].name) + "\n";
    }
    GmHandle chosen = lbxSelectNoSortText(clipOwner(ws), "Select a Clip Board format", list.c_str(), '\n');
    UINT format = 0;
    if (GmLock<char> c{chosen}) {
        for (const ClipFormatRow& row : rows)
            if (_stricmp(row.name, c.get()) == 0) format = row.format;
    }
    gmFree(chosen);
    return format && clipCopyAs(ws, obj, format);
}
