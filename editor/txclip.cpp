// Putting text on the clipboard: the private format's registration, Copy,
// a whole text object's text for the object clipboard, and the plain text
// of a range.
//
// The private block is one NUL-terminated rich-text string: the full code
// set of the format at the start of the copied text (so a reader needs no
// state of its own), then the copied text with its codes. CF_TEXT carries
// the same characters without codes: an object as '^', CR LF at a
// paragraph end, nothing at a soft wrap.
#include "editor/txclip.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "editor/txsel.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txnorm.h"
#include "richtext/txplain.h"
#include "richtext/txtext.h"

namespace {
const char kTxClipFormatName[] = "QZ32Text";
const char kTxClipRegFailed[] = "The clipboard format for formatted text could not be registered.";

UINT g_format = 0;
TxClipRegisterFn g_register = nullptr;

// A block's text up to and with its NUL in a global block for the
// clipboard; none when it does not end within the block or without memory.
// Rich text is measured by its codes (a face code's payload holds a NUL of
// its own). The block is freed.
HGLOBAL globalOfText(GmHandle text, bool rich)
{
    HGLOBAL g = nullptr;
    {
        GmLock<char> p(text);
        const uint32_t held = gmSize(text);
        int32_t len = -1;
        if (p && held > 0 && held < 0x7FFFFFFF) {
            len = rich ? txCheckText(p.get(), static_cast<int32_t>(held))
                       : static_cast<int32_t>(strnlen(p.get(), held));
        }
        const size_t n = static_cast<size_t>(len);
        if (len >= 0 && n < held) {
            g = GlobalAlloc(GMEM_MOVEABLE, n + 1);
            void* to = g ? GlobalLock(g) : nullptr;
            if (to) {
                memcpy(to, p.get(), n + 1);
                GlobalUnlock(g);
            } else if (g) {
                GlobalFree(g);
                g = nullptr;
            }
        }
    }
    gmFree(text);
    return g;
}

// The clipboard keeps the block it takes; one it refuses stays ours.
void putGlobal(UINT format, HGLOBAL data)
{
    if (data && (!format || !SetClipboardData(format, data))) GlobalFree(data);
}

std::string clipLineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return std::string();
    const int32_t n = std::max<int32_t>(0, std::min<int32_t>(l->info.n, txLineRoom(line) - kTxLineInfoLen - 1));
    return std::string(txLineBytes(l.get()), static_cast<size_t>(n));
}

// Soft line ends belong to the layout of the frame the text came from;
// line-info codes to its lines.
void dropLayout(std::string* s)
{
    std::string out;
    for (size_t i = 0; i < s->size();) {
        const unsigned char b = static_cast<unsigned char>((*s)[i]);
        size_t u = 1;
        if (b == kTxCodeOpen || b == kTxObjOpen) u = static_cast<unsigned char>((*s)[i + 1]) + 2u;
        const bool lineInfo = b == kTxCodeOpen && static_cast<unsigned char>((*s)[i + 2]) == kTxLineInfo;
        if (b != kTxSoftEol && !lineInfo) out.append(*s, i, u);
        i += u;
    }
    s->swap(out);
}
}  // namespace

TxClipRegisterFn txSetClipRegister(TxClipRegisterFn fn)
{
    TxClipRegisterFn old = g_register;
    g_register = fn;
    g_format = 0;
    return old;
}

int txRegClipFormat()
{
    if (g_format) return static_cast<int>(g_format);
    g_format = g_register ? g_register(kTxClipFormatName) : RegisterClipboardFormatA(kTxClipFormatName);
    if (!g_format) msgError(nullptr, kTxClipRegFailed);
    return static_cast<int>(g_format);
}

int txCanPaste()
{
    if (IsClipboardFormatAvailable(CF_TEXT)) return 1;
    return !txIsPlainEdit() && g_format && IsClipboardFormatAvailable(g_format) ? 1 : 0;
}

GmHandle txMakeClipBlock(const TxFmtState* st, const char* rich)
{
    if (!st) return nullptr;
    const int32_t len = rich ? txCheckText(rich) : 0;
    if (len < 0) return nullptr;
    const int32_t codes = txStateCodesSize(st);
    GmHandle out = gmReAlloc(nullptr, codes + len + 1);
    if (!out) return nullptr;
    GmLock<char> o(out);
    const int16_t n = txPutStateCodes(o.get(), st);
    memcpy(o.get() + n, rich ? rich : "", len + 1);
    // The code set stays whole; the text after it loses the codes that
    // repeat what the set already says.
    TxFmtState from = *st;
    txNormalizeCodes(o.get() + n, &from);
    return out;
}

GmHandle txObjClipText(GmHandle obj)
{
    GmHandle text = txGetText(obj);
    std::string s;
    {
        GmLock<char> p(text);
        const int32_t len = p ? txCheckText(p.get(), static_cast<int32_t>(gmSize(text))) : -1;
        if (len > 0) s.assign(p.get(), static_cast<size_t>(len));
    }
    gmFree(text);
    dropLayout(&s);
    if (s.empty()) return nullptr;
    TxFmtState st;
    txObjFmtState(obj, &st);
    const int32_t codes = txStateCodesSize(&st);
    GmHandle out = gmReAlloc(nullptr, codes + static_cast<int32_t>(s.size()) + 1);
    if (!out) return gmFromBytes(s.c_str(), static_cast<int32_t>(s.size()) + 1);
    GmLock<char> o(out);
    const int16_t n = txPutStateCodes(o.get(), &st);
    memcpy(o.get() + n, s.c_str(), s.size() + 1);
    return out;
}

int txPutObjText(HWND, GmHandle obj)
{
    const UINT format = static_cast<UINT>(txRegClipFormat());
    if (format) putGlobal(format, globalOfText(txObjClipText(obj), true));
    putGlobal(CF_TEXT, globalOfText(txGetPlainText(obj), false));
    return 1;
}

GmHandle txGetPlainRange(TxPos start, TxPos end)
{
    if (!start.line || !end.line) return nullptr;
    if (txComparePos(start, end) > 0) std::swap(start, end);
    std::string out;
    for (GmHandle h = start.line; h; h = txNextLineRec(h)) {
        const std::string s = clipLineBytes(h);
        const int32_t len = static_cast<int32_t>(s.size());
        const int32_t from = h == start.line ? std::max(0, std::min(start.offset, len)) : 0;
        const int32_t to = h == end.line ? std::max(from, std::min(end.offset, len)) : len;
        const std::string part = s.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        std::string plain(static_cast<size_t>(txCountVisible(part.c_str(), true)) + 1, '\0');
        txToVisible(&plain[0], static_cast<int32_t>(plain.size()), part.c_str(), true);
        out.append(plain.c_str());
        if (h == end.line) break;
    }
    if (out.empty()) return nullptr;
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size()) + 1);
}

int txCopy(HWND window)
{
    TxPos a, b;
    if (!txGetEditObj() || !txGetSelRange(&a, &b)) return 0;
    // Both blocks are made before the clipboard is touched: a format without
    // memory is left out, and the clipboard is held no longer than needed.
    const UINT format = static_cast<UINT>(txRegClipFormat());
    HGLOBAL rich = nullptr;
    if (format) {
        TxFmtState st;
        txFmtStateAt(a.line, a.offset, &st);
        GmHandle sel = txGetSelText();
        if (GmLock<char> t{sel}) rich = globalOfText(txMakeClipBlock(&st, t.get()), true);
        gmFree(sel);
    }
    HGLOBAL plain = globalOfText(txGetPlainRange(a, b), false);
    if (!wndOpenClipboard(window)) {
        // Another program holds the clipboard: nothing is copied, so Cut
        // must not delete.
        if (rich) GlobalFree(rich);
        if (plain) GlobalFree(plain);
        return 0;
    }
    EmptyClipboard();
    putGlobal(format, rich);
    putGlobal(CF_TEXT, plain);
    CloseClipboard();
    return 1;
}
