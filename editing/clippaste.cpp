// Making objects from the clipboard: Paste, Paste Special and their chooser.
#include "editing/clipfmt.h"
#include "editing/clipint.h"
#include "editing/edmake.h"
#include "editing/edtxcolour.h"
#include "editing/pictconv.h"
#include "editing/udstep.h"
#include <cstring>
#include <string>
#include "foundation/sel.h"
#include "foundation/wnd.h"
#include "graphics/wmfobj.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "richtext/txplain.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"

namespace {
// Text from the clipboard: rich text must be well formed within its block;
// plain text is cut at its NUL (or at the block's end) and cleaned of
// control bytes. None when neither holds.
GmHandle textOut(UINT format, bool rich)
{
    // Works on a private copy, so cleaning the text does not alter the clipboard's own data; a
    // block returned is the caller's to free.
    GmHandle copy = wndClipboardCopy(format);
    const uint32_t held = gmSize(copy);
    if (!copy || held == 0) {
        gmFree(copy);
        return nullptr;
    }
    bool ok;
    {
        // The lock ends with this scope so that it is not held while gmReAlloc below resizes the
        // block.
        GmLock<char> p(copy);
        if (rich) {
            ok = txCheckText(p.get(), static_cast<int32_t>(held)) >= 0;
        } else {
            // strnlen gives held when there is no NUL: the five bytes of hello alone give n 5, ok
            // is false, and the block grows to 6 with byte 5 set to 0.
            const size_t n = strnlen(p.get(), held);
            ok = n < held;
            if (ok) txSanitizePlain(p.get());
        }
    }
    if (!ok && !rich && gmReAlloc(copy, static_cast<int32_t>(held) + 1)) {
        // A text that fills its block without a NUL gets one.
        GmLock<char> p(copy);
        p.get()[held] = 0;
        txSanitizePlain(p.get());
        ok = true;
    }
    if (!ok) {
        gmFree(copy);
        return nullptr;
    }
    return copy;
}

int16_t pictureMode(HWND ws)
{
    // Mode 1 stands when the page property leaves the variable unset, and any value other than 2
    // also gives 1.
    uint8_t mode = 1;
    wsGetPageProp(ws, kPgaImportOption, &mode);
    return mode == 2 ? 2 : 1;
}

// The object of one format, read from the open clipboard, before it is
// placed.
GmHandle objectOf(HWND ws, UINT format, PagePoint pt)
{
    // The clipboard must already be open, since GetClipboardData needs it. The handles remain the
    // clipboard's, so the object data is locked and unlocked but not freed.
    if (!IsClipboardFormatAvailable(format)) return nullptr;
    if (format == clipObjFormat()) {
        HANDLE data = GetClipboardData(format);
        const void* p = data ? GlobalLock(data) : nullptr;
        if (!p) return nullptr;
        // GlobalSize can exceed the size asked for at allocation, so this is an upper limit and
        // not the exact length of the packed tree.
        GmHandle obj = clipUnpackObjBytes(ws, p, static_cast<uint32_t>(GlobalSize(data)));
        GlobalUnlock(data);
        return obj;
    }
    if (format == clipTextFormat() || format == CF_TEXT) {
        const bool rich = format == clipTextFormat();
        GmHandle text = textOut(format, rich);
        GmHandle obj = text ? clipMakeTextObj(ws, text, rich ? kClipTextRich : kClipTextPlain) : nullptr;
        // clipMakeTextObj leaves the block with its caller, so it is freed whether or not an
        // object came out.
        gmFree(text);
        // A text made from the clipboard's text takes its natural width.
        if (obj && !txIsCurved(obj)) obj = txFitWidth(obj, 0);
        return obj;
    }
    if (format == CF_BITMAP || format == CF_DIB) return bmpFromClipboard(ws, pt, format, pictureMode(ws));
    if (format == CF_ENHMETAFILE) return emfNewObj(static_cast<HENHMETAFILE>(GetClipboardData(format)));
    return nullptr;
}
}  // namespace

GmHandle clipPasteFormat(HWND ws, UINT format, PagePoint pt)
{
    if (!format || !clipFormatName(format)) return nullptr;
    GmHandle obj;
    {
        // This scope closes the clipboard before the object is placed.
        ClipOpen open(clipOwner(ws));
        if (!open) return nullptr;
        obj = objectOf(ws, format, pt);
    }
    if (obj) obPlaceCorner(obj, pt, kObCornerTopLeft);
    return obj;
}

GmHandle clipPaste(HWND ws, PagePoint pt)
{
    ClipFormatRow rows[kClipFormatCount];
    clipFormatList(rows);
    // The first available row decides alone: if its conversion fails, no lower format is tried.
    // objectOf asks about availability again, since the content can change before the clipboard is
    // opened.
    for (const ClipFormatRow& r : rows)
        if (r.format && IsClipboardFormatAvailable(r.format)) return clipPasteFormat(ws, r.format, pt);
    return nullptr;
}

UINT clipChooseFormat(HWND ws)
{
    static const int kShown[] = {0, 1, 3, 4, 5, 2};   // rows of the list, in the chooser's order
    ClipFormatRow rows[kClipFormatCount];
    clipFormatList(rows);
    std::string list;
    for (int i : kShown)
        if (rows[i].format && IsClipboardFormatAvailable(rows[i].format)) list += std::string(rows[i].name) + "\n";
    // With nothing to offer, no chooser is shown and the answer is the same 0 as after Cancel.
    if (list.empty()) return 0;
    GmHandle chosen = lbxSelectNoSortText(clipOwner(ws), "Select a format from the Clip Board", list.c_str(), '\n');
    UINT format = 0;
    // The chosen text is matched back to its format by name, so the row names must stay distinct.
    if (GmLock<char> c{chosen}) {
        for (const ClipFormatRow& r : rows)
            if (_stricmp(r.name, c.get()) == 0) format = r.format;
    }
    gmFree(chosen);
    return format;
}

GmHandle clipUnpackObjBytes(HWND ws, const void* p, uint32_t held)
{
    GmHandle obj = obUnpackTreeBytes(p, held);
    if (!obj) return nullptr;
    const int16_t type = obGetType(obj);
    // The table step may give another handle or none, so its result replaces obj and is checked
    // again.
    if (type == kObtTable || type == kObtReport) obj = udTbPasteFixup(ws, obj);
    if (!obj) return nullptr;
    int16_t layer = lyrGetCurrent();
    // The layer is stored in one byte, where 300 would become 44, so a layer outside 1 to 255 is
    // replaced by 1.
    if (layer < 1 || layer > 255) layer = 1;
    if (GmLock<ObjRec> r{obj}) r->layer = static_cast<uint8_t>(layer);
    clipCheckName(ws, obj, true);
    return obj;
}

GmHandle clipUnpackObj(HWND ws, GmHandle block)
{
    // The lock is held until unpacking is done, because the bytes are read directly from the
    // block.
    GmLock<uint8_t> p(block);
    return clipUnpackObjBytes(ws, p.get(), gmSize(block));
}

GmHandle clipMakeTextObj(HWND ws, GmHandle text, int kind)
{
    GmLock<char> t(text);
    const uint32_t held = gmSize(text);
    // A result equal to held means no NUL, which is refused here; textOut has already ended plain
    // text with one.
    if (!t || held == 0 || strnlen(t.get(), held) >= held) return nullptr;
    const bool rich = kind == kClipTextRich;
    if (rich && txCheckText(t.get(), static_cast<int32_t>(held)) < 0) return nullptr;
    PageRect frame;
    edDefaultTextRect(ws, &frame);
    // Two opposite corners make the new object span the default frame.
    const PagePoint pts[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
    GmHandle obj = edMakeObj(nullptr, kObtText, pts, 2);
    if (!obj) return nullptr;
    edReadableTextColour(obj);
    // The handle txSetText returns, not obj, is the answer.
    return txSetText(ws, obj, t.get(), rich ? kTxKindRich : kTxKindPlain);
}
