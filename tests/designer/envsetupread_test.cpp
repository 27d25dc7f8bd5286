// Set-up files put together byte by byte: an older file read, upgraded and
// written back, form headers with a resource list, page records whose list
// does not fit, a runtime file cut where an announced block should start,
// and seeded damage to a whole file.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "foundation/cfg.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "model/envdefaults.h"
#include "model/envsetup.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "model/qzfhdr.h"
#include "shell/envfile.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/designer/setupdir.h"

namespace {
void putText(Bytes& b, size_t at, const char* text) { memcpy(&b[at], text, strlen(text)); }

// A length-prefixed block holding a text and its NUL.
Bytes nameBlock(const char* text)
{
    const size_t n = 4 + strlen(text) + 1;
    Bytes b(n, 0);
    put32(b, 0, static_cast<int32_t>(n));
    putText(b, 4, text);
    return b;
}

// The parts of a set-up file, each as it lies on disk.
struct SetupBytes {
    const char* version = "4.0";
    Bytes form, page, env;
    std::vector<Bytes> blocks;   // start-file and home-page blocks
    Bytes all() const
    {
        Bytes b(40, 0);
        putText(b, 0, "Quvane");
        putText(b, 8, version);
        putText(b, 16, "QZSETUP");
        put32(b, 28, 0x12345678);
        for (const Bytes* part : {&form, &page, &env}) b.insert(b.end(), part->begin(), part->end());
        for (const Bytes& block : blocks) b.insert(b.end(), block.begin(), block.end());
        return b;
    }
};

// A form header with options 0x2400; with an author the 12-byte list of one
// entry (tag 2, "Alice" and its NUL) follows.
Bytes formHeader(bool author)
{
    Bytes b(author ? 92 : 80, 0);
    put32(b, 0, author ? 92 : 80);
    put16(b, 4, 1002);
    put16(b, 14, 0x2400);
    put16(b, 18, 22);
    b[20] = 1;
    put16(b, 22, 16);
    put16(b, 24, 3);
    put32(b, 26, 0x2);
    if (author) {
        put32(b, 42, 2);     // mask
        put16(b, 46, 1);     // count
        put16(b, 48, 12);    // bytes
        put32(b, 80, 2);
        put16(b, 84, 6);
        putText(b, 86, "Alice");
    }
    return b;
}

// A 516-byte page, 11906 by 16838 twips, paper A4, image mapping byte 0,
// with one resource: margins of 720 twips each.
Bytes pageRecord()
{
    Bytes b(516, 0);
    put32(b, 0, 516);
    put16(b, 4, 1000);
    b[6] = 1;
    put32(b, 8, 5953);
    put32(b, 12, 8419);
    put32(b, 16, 11906);
    put32(b, 20, 16838);
    put16(b, 28, 20);        // line width
    put32(b, 44, 0xFFFF);    // scale 1.0 both ways
    put32(b, 48, 0xFFFF);
    b[86 + 2] = 9;           // paper
    b[86 + 3] = 1;           // portrait
    put16(b, 86 + 4, 3);     // inches
    b[86 + 45] = 0;          // image mapping: the user's preference
    put32(b, 86 + 376, static_cast<int32_t>(0x80000000u));
    put16(b, 86 + 380, 1);
    put16(b, 86 + 382, 22);
    put32(b, 494, static_cast<int32_t>(0x80000000u));
    put16(b, 498, 16);
    for (int i = 0; i < 4; ++i) put32(b, 500 + 4 * i, 720);
    return b;
}

// An environment record of 171 bytes: zoom 75, JPEG 10 at level 50, the
// given block flags and display bits, and the master author "Ann".
Bytes envRecord(int32_t blockFlags, int32_t prefBits)
{
    Bytes b(171, 0);
    put32(b, 0, 171);
    put16(b, 4, 1024);
    put16(b, 8, 0x822);
    put16(b, 10, -1);
    put16(b, 12, 75);
    put16(b, 18, 0xFFFF);
    put16(b, 50, -1);
    put32(b, 66, 0xFF0000);
    put32(b, 70, 0xFFFFFF);
    put32(b, 78, blockFlags);
    put16(b, 94, 10);
    put16(b, 96, 50);
    put16(b, 112, 2);
    put32(b, 118, 0xFFFFD4);
    put32(b, 138, prefBits);
    put32(b, 154, 16);
    put16(b, 158, 1);
    put16(b, 160, 9);
    put32(b, 162, 16);
    put16(b, 166, 3);
    putText(b, 168, "Ann");
    return b;
}

struct SetupRead : SetupDirTest {
    SetupRead() : SetupDirTest("envread") {}
    void TearDown() override
    {
        SetupDirTest::TearDown();
        fntSetSmoothText(0);
    }
    // Puts the bytes in "a" and loads them.
    bool load(const Bytes& b)
    {
        putFile(file("a"), b);
        return envLoadSetup(file("a").c_str());
    }
    // The records written to "b" (without freeing them), the time cleared.
    Bytes written()
    {
        EXPECT_TRUE(envWriteSetup(nullptr, file("b").c_str()));
        Bytes b = fileBytes(file("b"));
        if (b.size() >= 32) put32(b, 28, 0);
        return b;
    }
};

uint8_t mappingOf(GmHandle page)
{
    uint8_t v = 0xEE;
    pgGetAttr(page, kPgaImportOption, &v);
    return v;
}

// An older file whose default page leaves the image mapping to the user's
// preference (byte 0): reading it, asking the page and the preference,
// making new pages from it and writing it back ends; the file comes back
// as "4.0" with smooth text on, without its start-file block, and otherwise
// byte for byte as it was.
TEST_F(SetupRead, OlderFileWithPreferredMappingIsReadUpgradedAndWrittenBack)
{
    SetupBytes in;
    in.version = "3.0";
    in.form = formHeader(false);
    in.page = pageRecord();
    in.env = envRecord(0x3, 0);
    in.blocks = {nameBlock("start.qz"), nameBlock("home.qz")};
    const Bytes file30 = in.all();
    ASSERT_EQ(832u, file30.size());

    MsgRecorder boxes;
    LeakCheck leaks;
    ASSERT_TRUE(load(file30));
    EXPECT_EQ(1, envGetImageMapTarget());
    EXPECT_EQ(1, mappingOf(envGetDefPageRec()));
    GmHandle made = gmReAlloc(nullptr, kPgFixedSize);
    ASSERT_EQ(1, pgInitDefault(made));
    EXPECT_EQ(1, mappingOf(made));
    pgFree(made);
    GmHandle copied = pgNewRecord(nullptr);
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(1, mappingOf(copied));
    pgFree(copied);
    EXPECT_EQ(1, envGetSmoothText());
    EXPECT_EQ(75, envGetZoom());
    char text[kCfgMaxText];
    EXPECT_EQ(8, cfgGetStr("StartFile", text));
    EXPECT_STREQ("start.qz", text);
    envSaveSetup(nullptr, file("b").c_str());
    EXPECT_EQ(0, leaks.delta());
    EXPECT_EQ(0u, boxes.count());

    Bytes out = fileBytes(file("b"));
    ASSERT_EQ(819u, out.size());
    put32(out, 28, 0);
    Bytes want = file30;
    want.resize(807);
    const Bytes home = nameBlock("home.qz");
    want.insert(want.end(), home.begin(), home.end());
    memcpy(&want[8], "4.0", 3);
    put32(want, 28, 0);
    put32(want, 636 + 78, 0x2);    // only the home-page block follows
    put32(want, 636 + 138, 0x2);   // smooth text
    EXPECT_EQ(hexOf(want), hexOf(out));

    // Read again, the upgraded file stays as it is.
    ASSERT_TRUE(load(fileBytes(file("b"))));
    Bytes again = written();
    EXPECT_EQ(hexOf(want), hexOf(again));
}

// A form header is taken when its length is 80 plus the list it names and
// the list is sound; a taken list is written back with the header, also
// after the header's settings have been replaced.
TEST_F(SetupRead, FormHeaderMayCarryAResourceList)
{
    // A 16-bit field at `at` set to `value` (none when at is 0).
    const struct { const char* name; bool author; size_t at; int value; bool taken; } cases[] = {
        {"no list", false, 0, 0, true},
        {"12-byte list", true, 0, 0, true},
        {"list longer than the packet", true, 48, 20, false},
        {"list shorter than the packet", true, 48, 8, false},
        {"list named but missing", false, 48, 12, false},
        {"more entries than the list holds", true, 46, 2, false},
        {"no entries in a list of bytes", true, 46, 0, false},
        {"mask of another tag", true, 42, 4, false},
        {"entry longer than the list", true, 84, 7, false},
        {"other record type", false, 4, 1000, false},
    };
    for (const auto& c : cases) {
        SetupBytes in;
        in.form = formHeader(c.author);
        if (c.at) put16(in.form, c.at, c.value);
        in.page = pageRecord();
        in.env = envRecord(0, 0x2);
        MsgRecorder boxes;
        ASSERT_TRUE(load(in.all())) << c.name;
        EXPECT_EQ(0u, boxes.count()) << c.name;
        FormRec hdr;
        envGetDefFormHdr(&hdr);
        EXPECT_EQ(c.taken ? 0x2400 : 0x2000, hdr.options) << c.name;
        // The page after it is read either way.
        EXPECT_EQ(11906, obGetWidth(envGetDefPageRec())) << c.name;
        Bytes out = written();
        const Bytes form(out.begin() + 40, out.begin() + 40 + get32(out, 40));
        if (c.taken)
            EXPECT_EQ(hexOf(in.form), hexOf(form)) << c.name;
        else
            EXPECT_EQ(80u, form.size()) << c.name;
        envSaveSetup(nullptr, file("discard").c_str());
    }

    SetupBytes in;
    in.form = formHeader(true);
    in.page = pageRecord();
    in.env = envRecord(0, 0x2);
    ASSERT_TRUE(load(in.all()));
    FormRec hdr;
    envGetDefFormHdr(&hdr);
    hdr.options = 0x2040;
    envSetDefFormHdr(&hdr);
    Bytes out = written();
    Bytes want = formHeader(true);
    put16(want, 14, 0x2040);
    EXPECT_EQ(hexOf(want), hexOf(Bytes(out.begin() + 40, out.begin() + 132)));
    envSaveSetup(nullptr, file("discard").c_str());
    ASSERT_TRUE(load(out));
    envGetDefFormHdr(&hdr);
    EXPECT_EQ(0x2040, hdr.options);
}

// A page record whose resource list does not agree with the entries inside
// it is dropped: the default page stays, with the default margins.
TEST_F(SetupRead, PageWhoseListDoesNotFitIsRefused)
{
    const struct { const char* name; size_t at; int value; bool taken; } cases[] = {
        {"sound", 0, 0, true},
        {"count beyond the entries", 86 + 380, 2, false},
        {"count far beyond the entries", 86 + 380, 0x7FFF, false},
        {"no count for the bytes", 86 + 380, 0, false},
        {"mask of another tag", 86 + 376 + 2, 0x4000, false},
        {"entry longer than the list", 498, 17, false},
        {"entry of no bytes", 498, 0, false},
    };
    for (const auto& c : cases) {
        SetupBytes in;
        in.form = formHeader(false);
        in.page = pageRecord();
        if (c.at) put16(in.page, c.at, c.value);
        in.env = envRecord(0, 0x2);
        MsgRecorder boxes;
        LeakCheck leaks;
        ASSERT_TRUE(load(in.all())) << c.name;
        EXPECT_EQ(0u, boxes.count()) << c.name;
        GmHandle page = envGetDefPageRec();
        EXPECT_EQ(c.taken ? 11906 : 12240, obGetWidth(page)) << c.name;
        PageRect m = {};
        EXPECT_EQ(1, pgGetMargins(page, &m)) << c.name;
        const int32_t inset = c.taken ? 720 : 1440;
        EXPECT_EQ(inset, m.left) << c.name;
        EXPECT_EQ(inset, m.top) << c.name;
        EXPECT_EQ(inset, m.right) << c.name;
        EXPECT_EQ(inset, m.bottom) << c.name;
        // The records read so far and after it stay.
        EXPECT_EQ(75, envGetZoom()) << c.name;
        envSaveSetup(nullptr, file("discard").c_str());
        EXPECT_EQ(0, leaks.delta()) << c.name;
    }
}

// The runtime's file cut where a block announced by the block flags would
// start is told like any other cut; what was read before it stays.
TEST_F(SetupRead, RuntimeFileCutWhereAnAnnouncedBlockStarts)
{
    appSetRuntime(1);
    const struct { const char* name; int32_t flags; size_t keep; const char* box; const char* home; } cases[] = {
        {"home block whole", 0x2, 12, nullptr, "home.qz"},
        {"cut where the home block starts", 0x2, 0, "Unexpected end of file", nullptr},
        {"cut in the home block's length", 0x2, 2, "Unexpected end of file", nullptr},
        {"cut in the home block's name", 0x2, 9, "Read packet error at position= 819, lLeft= 9, packet len read= 12, iType read= 28520", nullptr},
        {"cut where the start block starts", 0x3, 0, "Unexpected end of file", nullptr},
    };
    for (const auto& c : cases) {
        SetupBytes in;
        in.form = formHeader(true);
        in.page = pageRecord();
        in.env = envRecord(c.flags, 0x2);
        Bytes b = in.all();
        const Bytes home = nameBlock("home.qz");
        b.insert(b.end(), home.begin(), home.begin() + static_cast<long>(c.keep));
        MsgRecorder boxes;
        LeakCheck leaks;
        ASSERT_TRUE(load(b)) << c.name;
        if (c.box) {
            ASSERT_EQ(1u, boxes.count()) << c.name;
            EXPECT_EQ(c.box, boxes.last().text) << c.name;
        } else {
            EXPECT_EQ(0u, boxes.count()) << c.name;
        }
        FormRec hdr;
        envGetDefFormHdr(&hdr);
        EXPECT_EQ(0x2400, hdr.options) << c.name;
        EXPECT_EQ(11906, obGetWidth(envGetDefPageRec())) << c.name;
        EXPECT_EQ(75, envGetZoom()) << c.name;
        GmHandle h = envGetHomeFile();
        if (c.home) {
            ASSERT_NE(nullptr, h) << c.name;
            GmLock<char> t(h);
            EXPECT_STREQ(c.home, t.get()) << c.name;
        } else {
            EXPECT_EQ(nullptr, h) << c.name;
        }
        gmFree(h);
        envSaveSetup(nullptr, file("discard").c_str());
        EXPECT_EQ(0, leaks.delta()) << c.name;
    }
}

const uint32_t kInteresting[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 22, 80, 92, 0x7F, 0x80, 0xFF,
                                 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u,
                                 0xFFFFFFFFu, 0xFFFFFFFCu};

// Where the whole file below keeps its packet lengths, list headers, entry
// lengths, the page's name length and the block flags.
const size_t kFields[] = {40, 82, 86, 88, 124, 132, 139, 594, 598, 600, 630,
                          648, 726, 802, 806, 808, 814, 819, 832};

// A file with every part: form header with its list, page with margins,
// environment record with a tagged entry, start-file and home-page blocks.
Bytes wholeFile(const char* version)
{
    SetupBytes in;
    in.version = version;
    in.form = formHeader(true);
    in.page = pageRecord();
    in.env = envRecord(0x3, 0x2);
    in.blocks = {nameBlock("start.qz"), nameBlock("home.qz")};
    return in.all();
}

void damage(Bytes& b, Rng& rng)
{
    if (b.empty()) return;
    const uint32_t value = kInteresting[rng.below(std::size(kInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(8)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); break;
    case 2:
        if (at + 2 <= b.size()) put16(b, at, static_cast<int>(value));
        break;
    case 3:
        if (at + 4 <= b.size()) put32(b, at, static_cast<int32_t>(value));
        break;
    case 4:
    case 5: {
        // A length, count or mask: replaced, or moved by a few.
        at = kFields[rng.below(std::size(kFields))];
        if (at + 4 > b.size()) break;
        const int32_t old = get32(b, at);
        if (rng.below(2))
            put32(b, at, static_cast<int32_t>(value));
        else
            put16(b, at, old + static_cast<int>(rng.below(9)) - 4);
        break;
    }
    case 6: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    default: b.insert(b.end(), 1 + rng.below(12), static_cast<uint8_t>(rng.next())); break;
    }
}

bool packetMessage(const std::string& text)
{
    return text == "Read error" || text == "Unexpected end of file" ||
           text.rfind("Read packet error at position= ", 0) == 0;
}

int g_headerReports = 0;
void countHeaderReport(int, int) { ++g_headerReports; }

// Every damaged copy loads with at most one message, of the file layer or
// the header check; nothing is left behind; what it wrote back reads again
// without a word and is written back the same.
TEST_F(SetupRead, DamagedCopiesLoadAndComeBackSound)
{
    QzfReportFn old = qzfSetReporter(countHeaderReport);
    int taken = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Rng rng(seed * 2654435761u);
        Bytes b = wholeFile(seed % 2 ? "4.0" : "3.0");
        const uint32_t times = 1 + rng.below(3);
        for (uint32_t k = 0; k < times; ++k) damage(b, rng);
        MsgRecorder boxes;
        LeakCheck leaks;
        g_headerReports = 0;
        putFile(file("a"), b);
        ASSERT_TRUE(envLoadSetup(file("a").c_str())) << seed;
        EXPECT_LE(boxes.count() + static_cast<size_t>(g_headerReports), 1u) << seed;
        for (const RecordedBox& box : boxes.boxes()) EXPECT_TRUE(packetMessage(box.text)) << seed << " " << box.text;
        if (obGetWidth(envGetDefPageRec()) == 11906) ++taken;
        envSaveSetup(nullptr, file("b").c_str());
        boxes.clear();
        g_headerReports = 0;
        ASSERT_TRUE(envLoadSetup(file("b").c_str())) << seed;
        EXPECT_EQ(0u, boxes.count()) << seed;
        EXPECT_EQ(0, g_headerReports) << seed;
        envSaveSetup(nullptr, file("c").c_str());
        EXPECT_EQ(0, leaks.delta()) << seed;
        Bytes once = fileBytes(file("b")), twice = fileBytes(file("c"));
        ASSERT_GE(once.size(), 40u) << seed;
        ASSERT_GE(twice.size(), 40u) << seed;
        put32(once, 28, 0);
        put32(twice, 28, 0);
        EXPECT_EQ(hexOf(once), hexOf(twice)) << seed;
    }
    qzfSetReporter(old);
    // Most copies keep their page: the damage lands elsewhere.
    EXPECT_GT(taken, 100);
}
}  // namespace
