// Reading text off the clipboard. Any program may put a block under the
// private format's name, so its bytes are copied out and checked before a
// single code in them is trusted; CF_TEXT is made into rich text of plain
// characters.
#include "editor/txclip.h"
#include <cstring>
#include "foundation/wnd.h"
#include <string>
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txplain.h"

namespace {
inline unsigned char at(const char* p, int32_t i) { return static_cast<unsigned char>(p[i]); }

// Codes the editor puts in its lines while it works (line information,
// composition and overwrite markers, the marked stretch, the caret): text
// from outside holding one would confuse the lines it is built into.
bool isWorkCode(int kind)
{
    switch (kind) {
    case kTxLineInfo: case kTxTempOn: case kTxTempOff: case kTxSkipOn: case kTxSkipOff:
    case kTxSpanStart: case kTxSpanEnd: case kTxCaret:
        return true;
    default:
        return false;
    }
}

// CF_TEXT as rich text: cut at its NUL (or at the block's end), control
// bytes made blanks so that no byte of it can open a code, and CR LF, a
// lone CR and a lone LF each one hard return.
GmHandle plainAsRich(GmHandle copy)
{
    std::string s;
    {
        GmLock<char> p(copy);
        if (!p) return nullptr;
        s.assign(p.get(), strnlen(p.get(), gmSize(copy)));
    }
    txSanitizePlain(&s[0]);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            out += '\r';
        } else {
            out += s[i];
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        }
    }
    if (out.empty()) return nullptr;
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size()) + 1);
}

// The face named by a face code (its payload up to its NUL).
std::string faceOf(const char* code)
{
    const int32_t payload = at(code, 1) - 3;
    return std::string(code + 3, strnlen(code + 3, static_cast<size_t>(payload > 0 ? payload : 0)));
}

bool needsVertical(const char* code)
{
    const int kind = at(code, 2);
    if (kind == kTxFace) return !txIsVerticalFace(faceOf(code).c_str());
    if (kind == kTxEscapement || kind == kTxOrientation) {
        int16_t v = 0;
        if (at(code, 1) >= 5) memcpy(&v, code + 3, 2);
        return v != 2700;
    }
    return false;
}
}  // namespace

bool txClipTextUsable(GmHandle block)
{
    GmLock<char> p(block);
    const uint32_t held = gmSize(block);
    if (!p || held == 0 || held > 0x7FFFFFFF) return false;
    if (strnlen(p.get(), held) >= held) return false;
    if (txCheckText(p.get(), static_cast<int32_t>(held)) < 0) return false;
    for (const char* c = txFindCode(p.get()); c; c = txFindCode(c + txCodeLen(c)))
        if (isWorkCode(at(c, 2))) return false;
    return true;
}

GmHandle txClipDataOut(UINT format)
{
    if (!format || !IsClipboardFormatAvailable(format)) return nullptr;
    GmHandle copy = wndClipboardCopy(format);
    if (format == CF_TEXT) {
        GmHandle rich = plainAsRich(copy);
        gmFree(copy);
        return rich;
    }
    // Any program may put a block under the private format's name: it is
    // taken only when it holds a NUL within its size and is well-formed rich
    // text without the editor's working codes, so no scan reads past it.
    if (!txClipTextUsable(copy)) {
        gmFree(copy);
        return nullptr;
    }
    return copy;
}

GmHandle txVerticalClipText(const char* rich)
{
    if (!rich || txCheckText(rich) < 0) return nullptr;
    bool change = false;
    for (const char* c = txFindCode(rich); c && !change; c = txFindCode(c + txCodeLen(c))) change = needsVertical(c);
    if (!change) return nullptr;
    std::string out;
    for (const char* p = rich; at(p, 0);) {
        const unsigned char b = at(p, 0);
        const int32_t u = (b == kTxCodeOpen || b == kTxObjOpen) ? at(p, 1) + 2 : 1;
        const int kind = b == kTxCodeOpen ? at(p, 2) : -1;
        if (kind == kTxFace && needsVertical(p)) {
            // a face that cannot stand upright in a column is left out
        } else if (kind == kTxEscapement || kind == kTxOrientation) {
            char code[16];
            out.append(code, static_cast<size_t>(txPutShortCode(code, kind, 2700)));
        } else {
            out.append(p, static_cast<size_t>(u));
        }
        p += u;
    }
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size()) + 1);
}
