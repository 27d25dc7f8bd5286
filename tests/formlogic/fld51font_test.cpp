// The font of a kind-51 field: stored at type data +16, the font codes gone
// from its display text, laid out again; other kinds left alone.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formlogic/fld51font.h"
#include "formlogic/fldrec.h"
#include "formlogic/propfont.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "tests/formlogic/fldmake.h"

namespace {
// Returns the text with its codes still in it. The property comes as a duplicate that has to be
// freed here, and the lock's block ends first so that the handle is no longer locked. A missing
// property or a text that fails the check (negative length) gives an empty string.
std::string displayOf(GmHandle h)
{
    GmHandle p = fldGetPropDup(h, kFpDisplayText);
    std::string s;
    if (p) {
        // Codes may hold NUL bytes: the checked length, not strlen.
        GmLock<char> t(p);
        const int32_t n = txCheckText(t.get(), static_cast<int32_t>(gmSize(p)));
        if (n >= 0) s.assign(t.get(), static_cast<size_t>(n));
    }
    gmFree(p);
    return s;
}

// "Ab", a face code, a bold code, "cd", an alignment code, "e".
std::string codedText()
{
    // Each txPut call returns the number of bytes it wrote, which moves n to the next free place.
    // The alignment code is the one code here that isn't a font code, so the tests can see that it
    // survives. The string is built with its length because a code may contain NUL bytes.
    char buf[128];
    int32_t n = 0;
    buf[n++] = 'A';
    buf[n++] = 'b';
    n += txPutFaceCode(buf + n, "Courier New");
    n += txPutFlagCode(buf + n, kTxBoldOn);
    buf[n++] = 'c';
    buf[n++] = 'd';
    n += txPutShortCode(buf + n, kTxAlign, 2);
    buf[n++] = 'e';
    return std::string(buf, static_cast<size_t>(n));
}

// The length passed includes the terminating NUL. The handle that fldSetProp returns is the one
// handed on, and the test must free it.
GmHandle field51(const std::string& text)
{
    GmHandle h = makeField(kObtSimpleField, 0, 0, -200, {1000, 1000, 5000, 1600}, "Block");
    return fldSetProp(h, kFpDisplayText, text.c_str(), static_cast<int32_t>(text.size()) + 1);
}
}  // namespace

TEST(Field51Font, StoresTheFontAndDropsTheFontCodes)
{
    GmHandle h = field51(codedText());
    // Without font codes at the start, the later check that they are gone would prove nothing.
    ASSERT_TRUE(txHasFontCodes(displayOf(h).c_str()));
    LOGFONTA lf = {};
    lf.lfHeight = -320;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Times New Roman");
    h = fld51SetFont(nullptr, h, &lf);
    ASSERT_NE(h, nullptr);
    {
        GmLock<ObjRec> r(h);
        // The type data follows the fixed header and the name, whose length varies, so the font is
        // copied out with memcpy instead of being read through a possibly misaligned pointer.
        const unsigned char* data = reinterpret_cast<const unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
        LOGFONTA stored;
        memcpy(&stored, data + 16, sizeof stored);
        EXPECT_EQ(stored.lfHeight, -320);
        EXPECT_STREQ(stored.lfFaceName, "Times New Roman");
    }
    const std::string shown = displayOf(h);
    EXPECT_FALSE(txHasFontCodes(shown.c_str()));
    // The alignment code stays; every plain character is kept.
    EXPECT_NE(txFindKind(shown.c_str(), kTxAlign), nullptr);
    std::string plain;
    // Codes are skipped by their full length, so that parameter bytes such as the letters of a
    // face name aren't mistaken for text. The cast keeps characters above 127 from counting as
    // negative and being dropped.
    for (size_t i = 0; i < shown.size();) {
        const char* p = shown.c_str() + i;
        if (*p == kTxCodeOpen) {
            i += static_cast<size_t>(txCodeLen(p));
        } else {
            if (static_cast<unsigned char>(*p) >= 32) plain += *p;
            ++i;
        }
    }
    EXPECT_EQ(plain, "Abcde");
    gmFree(h);
}

TEST(Field51Font, TheFontCommandsReachItAndOtherKindsAreLeftAlone)
{
    GmHandle h = field51(codedText());
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    // The general font command must take the same path as fld51SetFont: codes removed and font
    // stored where propGetFont finds it.
    propSetFont(nullptr, h, &lf);
    EXPECT_FALSE(txHasFontCodes(displayOf(h).c_str()));
    LOGFONTA back = {};
    ASSERT_TRUE(propGetFont(h, &back));
    EXPECT_EQ(back.lfHeight, -240);
    gmFree(h);

    GmHandle entry = makeField(kObtEntry, 0, 0, -200, {1000, 1000, 5000, 1600}, "E");
    const int32_t before = gmSize(entry);
    // Getting the same handle back, with the size and the old height -200 unchanged, shows that an
    // entry field is passed through untouched; lf asks for -240.
    EXPECT_EQ(fld51SetFont(nullptr, entry, &lf), entry);
    {
        GmLock<ObjRec> r(entry);
        EXPECT_EQ(fldDataOf(r.get())->font.lfHeight, -200);
    }
    EXPECT_EQ(static_cast<int32_t>(gmSize(entry)), before);
    gmFree(entry);
}
