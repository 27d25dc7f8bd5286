// The rich-text dump: codes as bracketed names, a caret mark.
#include "richtext/txdump.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txshared.h"
#include <cstdio>
#include <cstring>

namespace {

// Every label fits in this many bytes: a link or anchor of 251 characters
// plus its brackets, an image name of up to 220.
enum { kLabelRoom = 300, kDumpFirst = 4096, kDumpStep = 2048 };

} // namespace

// Writes the label with sprintf and returns the length sprintf reports. The kind byte sits at p +
// 2 and the values start at p + 3. When p does not start an attribute code, 0 comes back with buf
// untouched, whereas an unlabelled kind empties buf, so a caller should go by the length and not
// by the text.
int32_t txDumpCode(char* buf, const char* p)
{
    static const char* const onOff[] = {"[Bold on]", "[Bold off]", "[Italic on]", "[Italic off]",
                                        "[Udrline on]", "[Udrline off]", "[StkOut on]", "[StkOut off]",
                                        "[Sub on]", "[Sub off]", "[Sup on]", "[Sup off]"};
    if (at(p, 0) != kTxCodeOpen) return 0;
    int kind = at(p, 2);
    const char* q = p + 3;
    int n = -1;
    switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
        n = sprintf(buf, "%s", onOff[kind - 1]);
        break;
    // The stored value is negated and divided by 20, so -240 shows as [Size 12]; integer division
    // drops a remainder.
    case 13: n = sprintf(buf, "[Size %d]", -rd16(q) / 20); break;
    case 14: n = sprintf(buf, "[Fn %.31s]", q); break;
    case 15: n = sprintf(buf, "[Cs %d]", rd16(q)); break;
    case 16: n = sprintf(buf, "[Op %d]", rd16(q)); break;
    case 17: n = sprintf(buf, "[Cp %d]", rd16(q)); break;
    case 18: n = sprintf(buf, "[Qt %d]", rd16(q)); break;
    case 19: n = sprintf(buf, "[Pf %d]", rd16(q)); break;
    case 20: n = sprintf(buf, "[Esnt %d", rd16(q)); break;
    case 21: n = sprintf(buf, "[Orient %d]", rd16(q)); break;
    case 22: n = sprintf(buf, "[Inv On]"); break;
    case 23: n = sprintf(buf, "[Inv Off]"); break;
    case 24: n = sprintf(buf, "[Opak On]"); break;
    case 25: n = sprintf(buf, "[Opak Off]"); break;
    case 32: n = sprintf(buf, "[Weight %d]", rd16(q)); break;
    case 42: {
        uint32_t v = static_cast<uint32_t>(rd32(q));
        // The low word is printed first and the high word second: 0x00050003 shows as (3, 5).
        n = sprintf(buf, "[Offset (%ld, %ld)]", static_cast<long>(v & 0xFFFF), static_cast<long>(v >> 16));
        break;
    }
    case 45: {
        static const char* const names[] = {"[Align L]", "[Align HC]", "[Align R]"};
        // The mask keeps bits 0, 1 and 8. A result of 0 to 2 picks a name; anything else, such as
        // 0x102 with bit 8 set, would index past the table and is left without a label.
        int w = rd16(q) & 0x103;
        if (w <= 2) n = sprintf(buf, "%s", names[w]);
        break;
    }
    case 46: n = sprintf(buf, "[Space %d/4]", rd16(q)); break;
    case 47: n = sprintf(buf, "[Just On]"); break;
    case 48: n = sprintf(buf, "[Just Off]"); break;
    case 50: n = sprintf(buf, "[Fore %lx]", static_cast<unsigned long>(static_cast<uint32_t>(rd32(q)))); break;
    case 51: n = sprintf(buf, "[Back %lx]", static_cast<unsigned long>(static_cast<uint32_t>(rd32(q)))); break;
    case 60: n = sprintf(buf, "[Ovstk On"); break;
    case 61: n = sprintf(buf, "[Ovstk Off]"); break;
    case 62: n = sprintf(buf, "[Width %d]", rd16(q) / 20); break;
    case 63: n = sprintf(buf, "[New Col (%d)]", static_cast<int>(rd32(q))); break;
    case 70: n = sprintf(buf, "[AddTab %ld]", static_cast<long>(rd32(q))); break;
    case 71: n = sprintf(buf, "[DelTab %d]", static_cast<int>(rd32(q) & 0xFFFF)); break;
    case 72: n = sprintf(buf, "[RepTab %d]", static_cast<int>(rd32(q) & 0xFFFF)); break;
    case 73: n = sprintf(buf, "[TabArray]"); break;
    case 74: n = sprintf(buf, "[ApndTab]"); break;
    case 80: n = sprintf(buf, "[Left Offset (%d)]", rd16(q)); break;
    case 81: n = sprintf(buf, "[Right Offset (%d)]", rd16(q)); break;
    case 98: n = sprintf(buf, "[Temp On]"); break;
    case 99: n = sprintf(buf, "[Temp Off]"); break;
    case 100: {
        TxLineInfo li;
        // The copy starts at p and not at q, so the structure covers the opening bytes of the code
        // as well. memcpy is used because p may have any alignment.
        memcpy(&li, p, sizeof li);
        n = sprintf(buf, "[n %4d][W %5d][H %5d][nBLO %5d]", li.n, li.W, li.H, li.nBLO);
        break;
    }
    case 101: n = sprintf(buf, "[Page Break]"); break;
    case 102: n = sprintf(buf, "[Skip On]"); break;
    case 103: n = sprintf(buf, "[Skip Off]"); break;
    case 110: n = sprintf(buf, "[Hyper On]"); break;
    case 111: n = sprintf(buf, "[Hyper Off]"); break;
    // The precision bounds the link: 10 characters of prefix, 251 of link, the bracket and the NUL
    // make 263 bytes, within the 300 the buffer must hold.
    case 112: n = sprintf(buf, "[HyperOn: %.251s]", q); break;
    case 113: n = sprintf(buf, "[Select On]"); break;
    case 114: n = sprintf(buf, "[Select Off]"); break;
    case 116: n = sprintf(buf, "[Caret Pos]"); break;
    case 117: n = sprintf(buf, "[Anchor: %.251s]", q); break;
    case 180: n = sprintf(buf, "[H Spacing %d]", rd16(q)); break;
    default: break;
    }
    // n is still -1 when no case wrote a label. Emptying buf keeps an earlier label from being
    // taken for this one.
    if (n < 0) {
        buf[0] = 0;
        return 0;
    }
    return n;
}

// Same contract as txDumpCode: 0 with buf untouched when p starts something else, 0 with buf
// emptied for a kind not listed.
int32_t txDumpObjCode(char* buf, const char* p)
{
    if (at(p, 0) != kTxObjOpen) return 0;
    int n = 0;
    switch (at(p, 2)) {
    case kTxObjSymbol: n = sprintf(buf, "[Sym %d]", rd16(p + 3)); break;
    case kTxObjObject: n = sprintf(buf, "[Obj]"); break;
    // The name starts 28 bytes into the payload.
    case kTxObjImage: n = sprintf(buf, "[Img %.251s]", p + 3 + 28); break;
    default: buf[0] = 0; break;
    }
    return n;
}

// Walks the source by units, a unit being a whole code or a single byte. offset counts source
// bytes, not dump bytes, and is compared with caret after each unit, so a caret lying inside a
// code gets no mark. If room cannot be made, the dump ends at a unit boundary and is still
// returned.
GmHandle txDumpText(const char* s, const TxFmtState* st, int32_t caret)
{
    GmHandle h = gmReAlloc(nullptr, kDumpFirst);
    if (!h) return nullptr;
    int32_t used = 0;
    int32_t offset = 0;
    bool caretShown = false;
    int remembered = -1;
    // Room is made before each unit for the longest label, so a long link
    // or image name is never cut or written past the block.
    auto ensure = [&](int32_t need) {
        // One step of growth is enough: the largest request is 308 bytes and a step adds 2048.
        if (static_cast<int32_t>(gmSize(h)) - used >= need) return true;
        return gmReAlloc(h, static_cast<int32_t>(gmSize(h)) + kDumpStep) != nullptr;
    };
    auto put = [&](const char* text, int32_t n) {
        GmLock<char> o(h);
        memcpy(o.get() + used, text, n);
        used += n;
    };
    // A caret at 0 has to be marked here, because the loop compares offsets only after a unit has
    // been consumed.
    if (caret == 0) {
        put("^", 1);
        caretShown = true;
    }
    const char* p = s;
    while (at(p, 0)) {
        if (!ensure(kLabelRoom + 8)) break;
        char label[kLabelRoom + 8];
        unsigned char b = at(p, 0);
        int32_t unit = 1;
        int32_t n = 0;
        if (b == kTxCodeOpen) {
            // The length byte counts neither itself nor the opening byte: a length of 3 makes a
            // unit of 5 bytes. Stepping over the whole unit also keeps a zero byte in a payload
            // from ending the loop.
            unit = at(p, 1) + 2;
            n = txDumpCode(label, p);
        } else if (b == kTxObjOpen) {
            unit = at(p, 1) + 2;
            n = txDumpObjCode(label, p);
        } else if (b == kTxIndent) {
            n = sprintf(label, "[Indent]");
        } else if (b == kTxTab) {
            n = sprintf(label, "[Tab]");
        } else if (b == kTxSoftEol) {
            n = sprintf(label, "[SEol]");
        } else if (b == kTxReturn) {
            n = sprintf(label, "[Rtn]");
        } else if (b < 32) {
            n = sprintf(label, "[%d]", b);
        } else {
            label[0] = static_cast<char>(b);
            n = 1;
            // Keeps the first plain byte after the caret for the trailing line; codes and control
            // bytes in between are passed over.
            if (caretShown && remembered < 0) remembered = b;
        }
        // A code without a label gives n = 0 and adds nothing, yet p and offset still move past
        // it, so the caret stays in step with the source.
        put(label, n);
        p += unit;
        offset += unit;
        if (offset == caret) {
            put("^", 1);
            caretShown = true;
        }
    }
    if (remembered >= 0 && ensure(96)) {
        char ch[2] = {static_cast<char>(remembered), 0};
        char one[2] = {static_cast<char>(remembered), 'x'};
        bool lead = txDbcsEnabled() && txIsLeadByte(st ? st->codePage : 0, one);
        char line[96];
        int n = sprintf(line, "\r\n%s, %3d  ( 0x%2x ) %s\r\n", ch, remembered, remembered,
                        lead ? "Lead Byte" : "Non Lead Byte");
        put(line, n);
    }
    // The one byte copied from the empty string is its NUL. With no room left, the last byte of
    // the dump gives way to the terminator.
    if (ensure(1)) put("", 1);
    else {
        GmLock<char> o(h);
        o.get()[used > 0 ? used - 1 : 0] = 0;
    }
    return h;
}
