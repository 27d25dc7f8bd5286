// Text objects built for the layout, relayout and format tests: a fixed
// pitch of 100 page units per character, so widths do not depend on the
// fonts Wine substitutes, and laid-out text written with chosen line heights.
#pragma once
#include <cstring>
#include <string>
#include "model/objgeom.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"
#include "tests/richtext/rtbuild.h"

inline TxFormat pitchFormat(int32_t flags = 0, uint16_t align = 0)
{
    TxFormat f;
    TxFmtState st = plainState();
    strcpy(st.font.lfFaceName, "Courier New");
    txInitFormat(&f, &st.font, flags, align, 1, 4, 0);
    f.fixedPitch = 100;
    return f;
}

inline GmHandle makeText(const PageRect& rc, const TxFormat& f, const std::string& text)
{
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    return txCreateObj(&rc, colors, &f, text.c_str());
}

// Laid-out text of lines "a", "b", ... each `h` high and one character wide.
inline std::string linesOfHeight(int n, int h, int w = 100)
{
    Rt r;
    for (int i = 0; i < n; ++i) {
        char c[2] = {static_cast<char>('a' + i % 26), 0};
        r.lineInfo(1, w, h, h * 3 / 4).t(c);
    }
    return r.s();
}

inline void storeLaidOut(GmHandle h, const std::string& text)
{
    txStoreText(h, text.c_str(), static_cast<int32_t>(text.size()));
}

inline PageRect rectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

inline int32_t storedSize(GmHandle h, int which)
{
    GmLock<ObjRec> r(h);
    int32_t v;
    memcpy(&v, reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen + 4 * which, 4);
    return v;
}

// The characters of the object's text, codes left out.
inline std::string visibleText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = txTextOf(r.get());
    std::string out;
    for (const char* p = t; p && *p;) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (b == kTxCodeOpen) p += txCodeLen(p);
        else if (b == kTxObjOpen) p += txObjCodeLen(p);
        else out += *p++;
    }
    return out;
}

inline int countKind(GmHandle h, int kind)
{
    GmLock<ObjRec> r(h);
    const char* t = txTextOf(r.get());
    int n = 0;
    for (const char* p = t ? txFindKind(t, kind) : nullptr; p && *p; p = txFindKind(p + txCodeLen(p), kind)) ++n;
    return n;
}
