// Field values on the clipboard: numbers and texts as CF_TEXT, packed
// objects in the object format without their kind word, stored blocks whole
// as "KZLumo", kind 140 nowhere; what a picture field may take from the
// clipboard (only the object format, bitmaps and DIBs, each through its
// checks); the text of a stored value read only inside its block.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "runtime/rwsclip.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/cliplock.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
GmHandle clipBlockOf(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

Bytes head(int32_t length, int16_t kind)
{
    Bytes b(6);
    put32(b, 0, length);
    put16(b, 4, kind);
    return b;
}

struct RwsClip : testing::Test {
    ClipboardTestLock lock;
    HWND host = nullptr;
    void SetUp() override
    {
        rwsRegClipFormats("QZ32OBJFormat");
        host = newHost();
        ASSERT_NE(host, nullptr);
        put(CF_TEXT, "before", 7);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Puts the bytes alone on the clipboard under the format.
    bool put(UINT format, const void* p, size_t n)
    {
        if (!testOpenClipboard(host)) return false;
        EmptyClipboard();
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(GlobalLock(g), p, n);
        GlobalUnlock(g);
        const bool ok = SetClipboardData(format, g) != nullptr;
        CloseClipboard();
        return ok;
    }
    // The bytes of the format on the clipboard (none when absent).
    Bytes bytesOf(UINT format)
    {
        Bytes out;
        if (!testOpenClipboard(host)) return out;
        if (HANDLE h = GetClipboardData(format)) {
            const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(h));
            if (p) out.assign(p, p + GlobalSize(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    std::string textOnClipboard()
    {
        const Bytes b = bytesOf(CF_TEXT);
        return std::string(reinterpret_cast<const char*>(b.data()), strnlen(reinterpret_cast<const char*>(b.data()), b.size()));
    }
};
}  // namespace

TEST_F(RwsClip, NumbersAndTextsGoAsCfText)
{
    struct Case {
        GmHandle value;
        int32_t format;
        const char* text;
    };
    const Case cases[] = {
        {valNewShort(nullptr, -5), 0, "-5"},
        {valNewLong(nullptr, -70000), 0, "-70000"},
        {valNewLong(nullptr, 2147483647), 0, "2147483647"},
        {valNewDouble(nullptr, 2.5), 3 | (2 << 8), "2.50"},
        {valNewDouble(nullptr, 1234.5), 5 | (2 << 8), "1,234.50"},
        {valNewFloat(nullptr, -7.75f), 3 | (1 << 8), "-7.8"},
        {valSetText(nullptr, "Hello there"), 0, "Hello there"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.value, nullptr);
        ASSERT_TRUE(put(CF_TEXT, "x", 2));
        EXPECT_EQ(1, rwsCopyFieldValue(host, c.value, c.format)) << c.text;
        EXPECT_EQ(c.text, textOnClipboard());
        gmFree(c.value);
    }
    // A state value (95) reads like a short.
    Bytes state = head(8, 95);
    state.push_back(1);
    state.push_back(0);
    GmHandle s = clipBlockOf(state);
    EXPECT_EQ(1, rwsCopyFieldValue(host, s, 0));
    EXPECT_EQ("1", textOnClipboard());
    gmFree(s);
}

TEST_F(RwsClip, PackedObjectsGoInTheObjectFormatWithoutTheirKindWord)
{
    GmHandle field = makeField(kObtEntry, 1, 0, -240, PageRect{0, 0, 1440, 480}, "Name");
    GmHandle tagged = obPackTagged(field);
    ASSERT_NE(tagged, nullptr);
    const int32_t total = valLength(tagged);
    ASSERT_GT(total, 6);
    EXPECT_EQ(88, valKind(tagged));
    EXPECT_EQ(1, rwsCopyFieldValue(host, tagged, 0));
    const Bytes got = bytesOf(rwsClipObjFormat());
    ASSERT_GE(got.size(), static_cast<size_t>(total - 2));
    EXPECT_EQ(total - 2, get32(got, 0));
    {
        GmLock<uint8_t> p(tagged);
        EXPECT_EQ(0, memcmp(got.data() + 4, p.get() + 6, static_cast<size_t>(total - 6)));
    }
    EXPECT_TRUE(IsClipboardFormatAvailable(rwsClipObjFormat()));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // A picture field takes it back as the object.
    EXPECT_EQ(1, rwsCanPasteFieldValue(host));
    GmHandle back = rwsPasteFieldValue(host);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(kObtEntry, obGetType(back));
    obFreeTree(back);
    // Any other kind is a whole object record and goes as an object.
    EXPECT_EQ(1, rwsCopyFieldValue(host, field, 0));
    EXPECT_TRUE(IsClipboardFormatAvailable(rwsClipObjFormat()));
    gmFree(tagged);
    obFreeTree(field);
}

TEST_F(RwsClip, StoredBlocksGoWholeAsKZLumoAndPictureFieldsLeaveThem)
{
    Bytes b = head(12, 1025);
    for (uint8_t c : {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}) b.push_back(c);
    GmHandle v = clipBlockOf(b);
    EXPECT_EQ(1, rwsCopyFieldValue(host, v, 0));
    Bytes got = bytesOf(rwsClipValueFormat());
    ASSERT_GE(got.size(), 12u);
    got.resize(12);
    EXPECT_EQ("0C0000000104112233445566", hexOf(got));
    EXPECT_EQ(1, rwsClipHasData(host));
    EXPECT_EQ(0, rwsCanPasteFieldValue(host));
    EXPECT_EQ(nullptr, rwsPasteFieldValue(host));
    // Shutdown empties only the object and rich-text formats.
    rwsClipCleanup(host);
    EXPECT_TRUE(IsClipboardFormatAvailable(rwsClipValueFormat()));
    gmFree(v);
}

TEST_F(RwsClip, Kind140AndNoValuePutNothing)
{
    GmHandle v = clipBlockOf(head(6, 140));
    EXPECT_EQ(0, rwsCopyFieldValue(host, v, 0));
    EXPECT_EQ(0, rwsCopyFieldValue(host, nullptr, 0));
    EXPECT_EQ("before", textOnClipboard());
    gmFree(v);
}

TEST_F(RwsClip, ClipHasDataFollowsThePasteList)
{
    ASSERT_TRUE(testOpenClipboard(host));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(0, rwsClipHasData(host));
    EXPECT_EQ(0u, rwsFirstPasteFormat());
    ASSERT_TRUE(put(CF_TEXT, "t", 2));
    EXPECT_EQ(1, rwsClipHasData(host));
    EXPECT_EQ(static_cast<UINT>(CF_TEXT), rwsFirstPasteFormat());
    EXPECT_EQ(0, rwsCanPasteFieldValue(host));
    EXPECT_EQ(nullptr, rwsPasteFieldValue(host));
    UINT list[kRwsPasteFormatCount];
    rwsPasteFormats(list);
    const UINT expected[kRwsPasteFormatCount] = {rwsClipObjFormat(), rwsClipTextFormat(), CF_TEXT, CF_ENHMETAFILE,
                                                 CF_METAFILEPICT,     CF_BITMAP,           CF_DIB,  rwsClipValueFormat()};
    for (int i = 0; i < kRwsPasteFormatCount; ++i) EXPECT_EQ(expected[i], list[i]) << i;
}

TEST_F(RwsClip, TextOfValueReadsOnlyInsideItsBlock)
{
    struct Case {
        Bytes bytes;
        const char* text;   // null: no block
    };
    auto text = [](int32_t length, const char* s, size_t extra) {
        Bytes b = head(length, 300);
        b.insert(b.end(), s, s + strlen(s));
        b.resize(b.size() + extra, 0);
        return b;
    };
    const std::vector<Case> cases = {
        {text(10, "abc", 1), "abc"},
        {text(7, "", 1), ""},
        {text(5, "abc", 1), nullptr},          // shorter than its head
        {text(200, "abc", 1), nullptr},        // past its block
        {text(-3, "abc", 1), nullptr},         // negative
        {text(9, "abc", 0), nullptr},          // no NUL within the length
    };
    std::vector<Case> all = cases;
    // A NUL inside the text: the text up to it.
    Bytes inner = head(12, 300);
    for (int c : {97, 98, 0, 99, 100, 0}) inner.push_back(static_cast<uint8_t>(c));
    all.push_back({inner, "ab"});
    for (size_t i = 0; i < all.size(); ++i) {
        GmHandle v = clipBlockOf(all[i].bytes);
        GmHandle t = rwsTextOfValue(v);
        if (!all[i].text) {
            EXPECT_EQ(nullptr, t) << i;
        } else {
            ASSERT_NE(nullptr, t) << i;
            GmLock<char> p(t);
            EXPECT_STREQ(all[i].text, p.get()) << i;
        }
        gmFree(t);
        gmFree(v);
    }
    EXPECT_EQ(nullptr, rwsTextOfValue(nullptr));
}

TEST_F(RwsClip, DamagedStoredTextsNeverGiveMoreThanTheirBlock)
{
    Rng rng(7602);
    for (int round = 0; round < 1500; ++round) {
        Bytes b(6 + rng.below(40));
        for (uint8_t& c : b) c = static_cast<uint8_t>(rng.below(4) ? 'a' + rng.below(26) : 0);
        put16(b, 4, 300);
        put32(b, 0, static_cast<int32_t>(rng.below(60)) - 6);
        GmHandle v = clipBlockOf(b);
        GmHandle t = rwsTextOfValue(v);
        if (t) {
            const int32_t length = get32(b, 0);
            ASSERT_GE(length, 7) << round;
            ASSERT_LE(static_cast<size_t>(length), gmSize(v)) << round;
            ASSERT_GE(gmSize(t), static_cast<uint32_t>(length - 6)) << round;
            GmLock<char> p(t);
            ASSERT_NE(nullptr, memchr(p.get(), 0, static_cast<size_t>(length - 6))) << round;
        }
        // Copying the damaged value, as any of the kinds copied by their
        // bytes, answers without reading past it.
        const int16_t kinds[] = {91, 92, 93, 94, 95, 88, 1025, 140, 300};
        GmLock<uint8_t>(v).get()[4] = static_cast<uint8_t>(kinds[round % 9] & 0xFF);
        GmLock<uint8_t>(v).get()[5] = static_cast<uint8_t>(kinds[round % 9] >> 8);
        rwsCopyFieldValue(host, v, 0);
        gmFree(t);
        gmFree(v);
    }
}

TEST_F(RwsClip, PictureFieldsTakeDamagedDataFromNoOne)
{
    MsgRecorder boxes;
    Rng rng(9124);
    // Object-format blocks of random bytes with lengths that lie: unpacked
    // only through the object clipboard's checks, they give no object.
    for (int round = 0; round < 200; ++round) {
        Bytes b(8 + rng.below(64));
        for (uint8_t& c : b) c = static_cast<uint8_t>(rng.next());
        put32(b, 0, static_cast<int32_t>(rng.below(4096)));
        ASSERT_TRUE(put(rwsClipObjFormat(), b.data(), b.size()));
        GmHandle got = rwsPasteFieldValue(host);
        if (got) obFreeTree(got);
    }
    // A DIB whose header asks for more than its block holds.
    Bytes dib(40 + 16, 0);
    put32(dib, 0, 40);
    put32(dib, 4, 4000);    // width
    put32(dib, 8, 4000);    // height
    put16(dib, 12, 1);
    put16(dib, 14, 24);
    ASSERT_TRUE(put(CF_DIB, dib.data(), dib.size()));
    EXPECT_EQ(1, rwsCanPasteFieldValue(host));
    EXPECT_EQ(nullptr, rwsPasteFieldValue(host));
    // A sound 2 x 2 DIB becomes a picture.
    Bytes good(40 + 16, 0);
    put32(good, 0, 40);
    put32(good, 4, 2);
    put32(good, 8, 2);
    put16(good, 12, 1);
    put16(good, 14, 24);
    ASSERT_TRUE(put(CF_DIB, good.data(), good.size()));
    GmHandle pic = rwsPasteFieldValue(host);
    ASSERT_NE(nullptr, pic);
    EXPECT_EQ(kObtBitmap, obGetType(pic));
    obFreeTree(pic);
}
