// Text values and text objects.
#include "fillin/valobj.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/fnt.h"
#include "foundation/valtext.h"
#include "richtext/txmeasure.h"
#include "richtext/txplain.h"
#include "richtext/txtext.h"

namespace {
// Turns text objects into text values and back, and wraps or measures a value's text. Making
// objects, wrapping and measuring start from valueTextOf, whose empty string stands for both no
// text and a failed copy. valueOfPlain and valWrapText take over the block they are given, so
// callers must go on with the returned handle.
const int32_t kInchUnits = 1440;

// Frees plain whether or not a value is made. The inner braces end the lock before that.
GmHandle valueOfPlain(GmHandle plain)
{
    GmHandle out = nullptr;
    {
        GmLock<char> t(plain);
        if (t && t.get()[0]) out = valNewText(t.get(), static_cast<int32_t>(strnlen(t.get(), gmSize(plain))) + 1);
    }
    gmFree(plain);
    return out;
}

std::string valueTextOf(GmHandle value)
{
    const int32_t n = valLength(value);
    std::string s(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    if (!valCopyText(value, &s[0], static_cast<int32_t>(s.size()))) return std::string();
    // The copied length may count the NUL, so the string is cut at the first one; otherwise size()
    // would be too large for the callers.
    s.resize(strlen(s.c_str()));
    return s;
}
}  // namespace

GmHandle valFromTextObject(GmHandle textObj) { return textObj ? valueOfPlain(txGetPlainText(textObj)) : nullptr; }

GmHandle valFromTextObjectLocked(ObjRec* r) { return r ? valueOfPlain(txGetPlainTextLocked(r)) : nullptr; }

GmHandle valToTextObject(GmHandle value, const PageRect* rect, const int32_t colors[3], const LOGFONTA* font)
{
    const std::string text = valueTextOf(value);
    if (text.empty()) return nullptr;
    TxFormat fmt;
    memset(&fmt, 0, sizeof fmt);
    if (font) fmt.font = *font;
    else fntMakeDefaultLogFont(&fmt.font);
    fmt.background = 1;
    fmt.textLen = static_cast<int32_t>(text.size()) + 1;
    const PageRect whole = {0, 0, 6 * kInchUnits, 3 * kInchUnits};
    const int32_t plain[3] = {0, 0, 0xFFFFFF};
    GmHandle obj = txCreateObj(rect ? rect : &whole, colors ? colors : plain, &fmt, nullptr);
    if (!obj) return nullptr;
    // Setting the text as plain text lays the object out.
    GmHandle set = txSetText(nullptr, obj, text.c_str(), kTxKindPlain);
    // After a failure obj still has to be freed here; after success the handle to use is set.
    if (!set) {
        gmFree(obj);
        return nullptr;
    }
    return set;
}

GmHandle valWrapText(GmHandle value, const PageRect* rect, const LOGFONTA* font)
{
    if (!value || !rect || !font) return value;
    const int32_t width = rect->right - rect->left;
    // lfHeight is negative when it gives a character height, hence abs. A column no wider than the
    // font is tall is left unwrapped.
    if (abs(font->lfHeight) >= width) return value;
    std::string plain;
    // Line feeds are dropped before wrapping, so "\r\n" becomes "\r".
    for (char c : valueTextOf(value))
        if (c != '\n') plain += c;
    TxFormat fmt;
    memset(&fmt, 0, sizeof fmt);
    fmt.font = *font;
    HWND desk = GetDesktopWindow();
    HDC dc = txGetMeasureDC(desk, false);
    GmHandle wrapped = dc ? txWrapText(dc, width, plain.c_str(), &fmt) : nullptr;
    if (dc) txReleaseMeasureDC(desk, dc, false);
    GmHandle out = nullptr;
    if (wrapped) {
        GmLock<char> t(wrapped);
        out = valSetText(value, t.get());
    }
    gmFree(wrapped);
    // When no new text could be stored the value is freed, so a null answer leaves the caller
    // nothing to free.
    if (!out) gmFree(value);
    return out;
}

bool valMeasureText(HWND w, HDC dc, GmHandle value, const LOGFONTA* font, bool vertical, PageRect* rect)
{
    const std::string text = valueTextOf(value);
    if (text.empty() || !rect) return false;
    HDC use = dc ? dc : txGetMeasureDC(w, false);
    if (!use) return false;
    HFONT f = font ? CreateFontIndirectA(font) : nullptr;
    HGDIOBJ old = f ? SelectObject(use, f) : nullptr;
    RECT r = {0, 0, 0, 0};
    DrawTextA(use, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_LEFT);
    // GDI does not delete a font that is still selected, so the old one goes back first.
    if (old) SelectObject(use, old);
    if (f) DeleteObject(f);
    if (!dc) txReleaseMeasureDC(w, use, false);
    // The height can be negative in a mapping mode whose y axis runs upwards. A text 300 wide and
    // 40 high, measured as vertical, gives right = left + 40 and bottom = top + 300.
    const int32_t cx = r.right - r.left, cy = abs(r.bottom - r.top);
    rect->right = rect->left + (vertical ? cy : cx);
    rect->bottom = rect->top + (vertical ? cx : cy);
    return true;
}
