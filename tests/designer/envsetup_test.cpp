// The set-up file: bytes of a new file, round trips, older files, damaged
// files, and the accessors with and without records.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "designer/app.h"
#include "foundation/cfg.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "shell/mwtoolflags.h"
#include "foundation/map.h"
#include "graphics/jpgopt.h"
#include "richtext/txmeasure.h"
#include "workspace/tooltables.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/qzfhdr.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/designer/setupdir.h"

namespace {
// Runs each test in a set-up folder of its own. The records loaded by envLoadSetup are shared by
// the whole program, so the tests have to take care when they are freed.
struct Setup : SetupDirTest {
    Setup() : SetupDirTest("envtest") {}
    // A new set-up written and its bytes.
    Bytes freshFile()
    {
        // No file has this name, so the records are made from their defaults. They stay loaded
        // after the function returns: a test that loads another file first frees them by saving to
        // "discard", which leaves file "a" as it is.
        EXPECT_TRUE(envLoadSetup(file("none").c_str()));
        EXPECT_TRUE(envWriteSetup(nullptr, file("a").c_str()));
        return fileBytes(file("a"));
    }
};

// Copies the two bytes out, as the offset need not be aligned. The result is signed, so 0xFFFF
// reads as -1 and checks of flag words cast it back. The offset is not checked here; callers check
// the size first where it matters.
int16_t get16At(const Bytes& b, size_t at)
{
    int16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}

// Checks a new file at fixed offsets: a header of 40 bytes, a form header of 80 at 40, the page
// record at 120 and the environment record of 162 bytes at the end. A change to a record's layout
// shows here first.
TEST_F(Setup, NewFileBytes)
{
    for (int runtime = 0; runtime < 2; ++runtime) {
        // The default flags differ between the two modes, so both are written and compared.
        appSetRuntime(runtime);
        Bytes b = freshFile();
        ASSERT_GT(b.size(), 120u + 494 + 162);
        EXPECT_EQ(0, memcmp(&b[8], "4.0", 4));
        EXPECT_EQ(0, memcmp(&b[16], "QZSETUP", 8));
        EXPECT_EQ(0, get32(b, 32));
        EXPECT_EQ(80, get32(b, 40));
        EXPECT_EQ(1002, get16At(b, 44));
        EXPECT_EQ(0x2000, get16At(b, 40 + 14));
        EXPECT_EQ(22, get16At(b, 40 + 18));
        EXPECT_EQ(16, get16At(b, 40 + 22));
        EXPECT_EQ(runtime ? 0x4 : 0x2, get32(b, 40 + 26));
        // Each record starts with its own length. The page record's length varies, so it has to be
        // read to find where the environment record begins: 120 + n.
        const int32_t n = get32(b, 120);
        EXPECT_GT(n, 494);   // the margins resource
        EXPECT_EQ(1000, get16At(b, 124));
        const size_t env = 120 + static_cast<size_t>(n);
        // The environment record is the last thing in the file, so its start plus 162 must be the
        // whole size. The later reads rely on this, hence an assertion.
        ASSERT_EQ(env + 162, b.size());
        EXPECT_EQ(162, get32(b, env));
        EXPECT_EQ(1024, get16At(b, env + 4));
        EXPECT_EQ(runtime ? 0x1002 : 0x822, static_cast<uint16_t>(get16At(b, env + 8)));
        EXPECT_EQ(-1, get16At(b, env + 12));
        EXPECT_EQ(0xFFFF, static_cast<uint16_t>(get16At(b, env + 18)));
        EXPECT_EQ(-1, get16At(b, env + 50));
        EXPECT_EQ(2, get16At(b, env + 112));
        EXPECT_EQ(static_cast<int32_t>(RGB(212, 255, 255)), get32(b, env + 118));
        EXPECT_EQ(0x2, get32(b, env + 138));
        // The JPEG dialogs of a first run open at level 50 in format 10.
        EXPECT_EQ(0, get16At(b, env + 94));
        EXPECT_EQ(50, get16At(b, env + 96));
        int16_t format = 0, level = 0;
        jpgGetOptions(&format, &level);
        EXPECT_EQ(10, format);
        EXPECT_EQ(50, level);
        // Saving is also what frees the records. Without it the next round would start with those
        // of the other mode still loaded.
        envSaveSetup(nullptr, file("discard").c_str());
    }
}

TEST_F(Setup, ReadAndWrittenAgainIsTheSameButTheTime)
{
    Bytes first = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    ASSERT_TRUE(envLoadSetup(file("a").c_str()));
    ASSERT_TRUE(envWriteSetup(nullptr, file("b").c_str()));
    Bytes second = fileBytes(file("b"));
    ASSERT_EQ(first.size(), second.size());
    // These four bytes of the header hold the time of writing. They are zeroed in both copies, as
    // the two saves may fall in different seconds.
    put32(first, 28, 0);
    put32(second, 28, 0);
    EXPECT_EQ(first, second);
}

TEST_F(Setup, OlderFileIsUpgraded)
{
    Bytes b = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    const size_t env = 120 + static_cast<size_t>(get32(b, 120));
    // Only the three characters are replaced; the zero after them stays in place.
    memcpy(&b[8], "3.0", 3);
    // This clears the smooth text bit, which a new file has set. The 1 answered after loading
    // therefore comes from the upgrade and not from the file.
    put32(b, env + 138, 0);
    // This bit goes with the block appended below, which holds a start file name after the
    // environment record. Both must be gone when the file is written again.
    put32(b, env + 78, 0x1);
    // The block's length counts its own four bytes: 4 + 9 = 13, where 9 is "start.qz" with its
    // terminating zero.
    Bytes start(4 + 9, 0);
    put32(start, 0, 13);
    memcpy(&start[4], "start.qz", 9);
    b.insert(b.end(), start.begin(), start.end());
    putFile(file("a"), b);
    ASSERT_TRUE(envLoadSetup(file("a").c_str()));
    EXPECT_EQ(1, envGetSmoothText());
    char text[kCfgMaxText];
    // The name has moved from the set-up file to the settings. The answer 8 is its length without
    // the zero.
    EXPECT_EQ(8, cfgGetStr("StartFile", text));
    EXPECT_STREQ("start.qz", text);
    envSaveSetup(nullptr, file("b").c_str());
    Bytes out = fileBytes(file("b"));
    EXPECT_EQ(0, memcmp(&out[8], "4.0", 4));
    // The size is back to that of a new file: the start file block is not written again.
    EXPECT_EQ(env + 162, out.size());
    EXPECT_EQ(0, get32(out, env + 78));
}

TEST_F(Setup, FileEndingAfterThePageGetsANewEnvironment)
{
    Bytes b = freshFile();
    // Set after the bytes were taken, so the file does not hold it. If 150 came back below, it
    // would be left over from the freed records.
    envSetZoom(150);
    envSaveSetup(nullptr, file("discard").c_str());
    // Cuts the file exactly where the environment record would begin, so the records before it are
    // whole.
    b.resize(120 + static_cast<size_t>(get32(b, 120)));
    putFile(file("a"), b);
    ASSERT_TRUE(envLoadSetup(file("a").c_str()));
    EXPECT_EQ(-1, envGetZoom());
    EXPECT_EQ(0xFFFF, envGetToolFlags());
}

// Uses no fixture and loads nothing, so it sees the answers given without records. It needs every
// earlier test in the same process to have freed its own. The zoom is 100 here, while a new record
// holds -1.
TEST(SetupNoRecords, AnswersBeforeLoading)
{
    EXPECT_EQ(100, envGetZoom());
    EXPECT_EQ(0xFFFF, envGetToolFlags());
    EXPECT_EQ(1, envGetMoveCrossHair());
    EXPECT_EQ(0, envGetFlags());
    EXPECT_EQ(nullptr, envGetMasterAuthor());
    int x, y, w, h;
    envGetFramePlacement(&x, &y, &w, &h);
    EXPECT_EQ(0, x);
    EXPECT_EQ(CW_USEDEFAULT, w);
    envSetZoom(50);   // does nothing
    EXPECT_EQ(100, envGetZoom());
}

// Two commands have no way back: 180 and 179 answer 100, not -200 and -300. Unknown values give
// command 0 in one direction and zoom 100 in the other.
TEST(SetupZoom, TableBothWays)
{
    const struct { int code, command; bool back; } cases[] = {
        {-20, 181, true}, {-21, 182, true}, {150, 2251, true}, {125, 2250, true}, {-1, 185, true},
        {-2, 187, true}, {-3, 183, true}, {-4, 186, true}, {-5, 184, true}, {-6, 188, true},
        {-100, 189, true}, {-101, 176, true}, {-200, 180, false}, {-300, 179, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command, envZoomToCmd(c.code)) << c.code;
        EXPECT_EQ(c.back ? c.code : 100, envCmdToZoom(c.command)) << c.command;
    }
    EXPECT_EQ(0, envZoomToCmd(77));
    EXPECT_EQ(100, envCmdToZoom(1));
}

TEST_F(Setup, FramePlacementKeepsTheFrameOnTheWorkArea)
{
    freshFile();
    RECT work;
    wndGetWorkArea(&work);
    GmHandle env = envGetEnvRec();
    // Stores the four edges in the record and reads back position and size. The lock ends before
    // the call, which reads the same record for itself.
    auto place = [&](int l, int t, int r, int b, int* out) {
        {
            GmLock<EnvRec> e(env);
            e->frame[0] = l;
            e->frame[1] = t;
            e->frame[2] = r;
            e->frame[3] = b;
        }
        envGetFramePlacement(&out[0], &out[1], &out[2], &out[3]);
    };
    int p[4];
    // Inside the work area the frame is kept as it is: 900 - 100 gives the width 800 and 680 - 80
    // the height 600.
    place(100, 80, 900, 680, p);
    EXPECT_EQ(100, p[0]);
    EXPECT_EQ(80, p[1]);
    EXPECT_EQ(800, p[2]);
    EXPECT_EQ(600, p[3]);
    // A frame 400 wide that starts 100 beyond the right edge is moved left until it ends at that
    // edge. Its width is kept.
    place(work.right + 100, 10, work.right + 500, 310, p);
    EXPECT_EQ(work.right - 400, p[0]);
    EXPECT_EQ(work.right, p[0] + p[2]);
    place(-50, -20, 350, 280, p);
    EXPECT_EQ(0, p[0]);
    EXPECT_EQ(0, p[1]);
    // Left and right are equal, so the width is 0. Such a frame gets the system's default size.
    place(10, 10, 10, 300, p);
    EXPECT_EQ(CW_USEDEFAULT, p[2]);
}

TEST_F(Setup, TagsColoursAndBrushes)
{
    freshFile();
    envSetMasterAuthor("Ann");
    // The getter answers a block that belongs to the caller, so the test frees it once the text is
    // compared.
    GmHandle a = envGetMasterAuthor();
    ASSERT_NE(nullptr, a);
    {
        GmLock<char> t(a);
        EXPECT_STREQ("Ann", t.get());
    }
    gmFree(a);
    // An empty text removes the entry altogether: the getter answers null and its bit in the mask
    // is clear.
    envSetMasterAuthor("");
    EXPECT_EQ(nullptr, envGetMasterAuthor());
    // This lock is taken by hand, so it needs the matching unlock on the next line.
    EXPECT_EQ(0u, reinterpret_cast<EnvRec*>(gmLock(envGetEnvRec()))->tagMask & 16u);
    gmUnlock(envGetEnvRec());

    EXPECT_EQ(RGB(141, 170, 170), envGetWsFrameColor());
    // "own" marks the styles whose brush is made for the workspace and deleted by envFreeWsBrush.
    // The brushes of the other styles must outlive that call.
    const struct { int16_t style; bool own; } styles[] = {{-1, true}, {0, false}, {1, false}, {2, false},
                                                          {3, true}, {4, false}, {5, false}};
    for (const auto& s : styles) {
        envSetWsBkStyle(s.style);
        HBRUSH b = envGetWsBkBrush();
        ASSERT_NE(nullptr, b);
        envFreeWsBrush();
        // GetObjectType answers 0 for a handle that is no longer an object, which shows that the
        // brush was deleted.
        EXPECT_EQ(s.own, GetObjectType(b) == 0) << s.style;
    }
    envSetWsBkStyle(2);
    EXPECT_EQ(RGB(0, 0, 0), envGetWsFrameColor());
    envSetWsBkStyle(4);
    EXPECT_EQ(RGB(128, 128, 128), envGetWsFrameColor());
    envSetFieldHilite(0x400);
    EXPECT_EQ(0x400, envGetFieldHilite());
    EXPECT_EQ(0, envGetShowFieldNames());
    envSetMoveCrossHair(0);
    EXPECT_EQ(0, envGetMoveCrossHair());
    // The bit is set once the cross hair is turned off, so it means "off" and not "on".
    EXPECT_EQ(0x200, envGetFlags() & 0x200);
}

// Holds the last text number reported by the file reader. It is set to 0 before a load, so an old
// report cannot pass for a new one.
int g_lastReport = 0;
void recordReport(int id, int) { g_lastReport = id; }

// Every kind of bad file must still give a usable set of records. Damaged headers go to the
// reporter, a damaged record to a message box, and the two are watched separately.
TEST_F(Setup, BadFilesFallBackToDefaults)
{
    Bytes good = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    MsgRecorder rec;
    EXPECT_TRUE(envLoadSetup(file("missing").c_str()));
    EXPECT_EQ(0u, rec.count());
    envSaveSetup(nullptr, file("discard").c_str());

    // The reporter is shared by the process. It is put back before the record part below, which
    // expects a message box.
    QzfReportFn old = qzfSetReporter(recordReport);
    const struct { size_t at; const char* text; int id; } headers[] = {
        {0, "Other", kQzfTextNotOurs}, {16, "PALETTE", kQzfTextWrongType}};
    for (const auto& h : headers) {
        Bytes b = good;
        // The terminating zero is copied too, so the rest of the longer original text does not
        // count.
        memcpy(&b[h.at], h.text, strlen(h.text) + 1);
        putFile(file("a"), b);
        g_lastReport = 0;
        EXPECT_TRUE(envLoadSetup(file("a").c_str()));
        EXPECT_EQ(h.id, g_lastReport);
        EXPECT_EQ(-1, envGetZoom());
        envSaveSetup(nullptr, file("discard").c_str());
    }
    // 20 bytes end inside the header, which is 40 long, so reading the header itself fails.
    putFile(file("a"), Bytes(good.begin(), good.begin() + 20));
    g_lastReport = 0;
    envLoadSetup(file("a").c_str());
    EXPECT_EQ(kQzfTextReadHeader, g_lastReport);
    envSaveSetup(nullptr, file("discard").c_str());
    qzfSetReporter(old);

    // A version later than the current 4.0 is loaded without any message.
    Bytes v5 = good;
    memcpy(&v5[8], "5.0", 3);
    putFile(file("a"), v5);
    rec.clear();
    EXPECT_TRUE(envLoadSetup(file("a").c_str()));
    EXPECT_EQ(0u, rec.count());
    envSaveSetup(nullptr, file("discard").c_str());

    Bytes badPacket = good;
    const size_t env = 120 + static_cast<size_t>(get32(good, 120));
    envLoadSetup(file("none").c_str());
    // The damaged file is made with zoom 77. The -1 expected after loading can then only come from
    // a new record and not from the file.
    envSetZoom(77);
    envWriteSetup(nullptr, file("b").c_str());
    envSaveSetup(nullptr, file("discard").c_str());
    badPacket = fileBytes(file("b"));
    // Gives the environment record a length far beyond the end of the file, so its packet cannot
    // be read.
    put32(badPacket, env, 100000);
    putFile(file("a"), badPacket);
    rec.clear();
    EXPECT_TRUE(envLoadSetup(file("a").c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(0u, rec.last().text.find("Read packet error"));
    EXPECT_EQ(-1, envGetZoom());   // a new environment record
}

// Tries every possible length of a short file and then single failing allocations. Whatever
// happens, freeing the records must bring the block count back to where it was.
TEST_F(Setup, CutAtEveryOffsetAndMemoryFailures)
{
    Bytes good = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    MsgRecorder rec;
    // Many of the cuts are reported, and no one is there to answer a box, so the reports are
    // dropped.
    QzfReportFn old = qzfSetReporter([](int, int) {});
    // Records are freed through a save into a folder that does not exist:
    // nothing is written, so every cut stays quick.
    const std::string nowhere = dir + "\\missing\\discard";
    for (size_t n = 0; n < good.size(); ++n) {
        putFile(file("a"), Bytes(good.begin(), good.begin() + static_cast<long>(n)));
        // Counts from just before the load, so only blocks of this round are weighed.
        LeakCheck leaks;
        envLoadSetup(file("a").c_str());
        envSaveSetup(nullptr, nowhere.c_str());
        EXPECT_EQ(0, leaks.delta()) << n;
    }
    qzfSetReporter(old);
    putFile(file("a"), good);
    // A block the reading could not make is made from its defaults instead:
    // the load still answers true, with the zoom of the file (-1).
    for (int k = 1; k <= 3; ++k) {
        LeakCheck leaks;
        // Makes the k-th block from now on fail; 0 turns this off again. It is turned off before
        // the checks, so that only the load meets the failure.
        gmFailAfter(k);
        bool ok = envLoadSetup(file("a").c_str());
        gmFailAfter(0);
        EXPECT_TRUE(ok) << k;
        EXPECT_EQ(-1, envGetZoom()) << k;
        envSaveSetup(nullptr, file("discard").c_str());
        EXPECT_EQ(0, leaks.delta()) << k;
    }
    // Without a file every record is made from its defaults: the first
    // block made is the page record, the fifth the form header and the
    // sixth the environment record (a failure in those between, made for
    // the page record's contents, still leaves a page record). A record
    // that could not be made makes the load answer false; the zoom is the
    // new environment record's (-1), or the answer without one (100).
    const struct {
        int failing;
        bool ok;
        int zoom;
    } made[] = {{1, false, -1}, {2, true, -1}, {5, false, -1}, {6, false, 100}, {7, true, -1}};
    // Failures 1 and 5 leave the environment record in place, so the zoom is still -1 though the
    // load answers false. Failure 6 hits that record itself, so the zoom is the 100 answered
    // without one.
    for (const auto& m : made) {
        LeakCheck leaks;
        gmFailAfter(m.failing);
        bool ok = envLoadSetup(file("none").c_str());
        gmFailAfter(0);
        EXPECT_EQ(m.ok, ok) << m.failing;
        EXPECT_EQ(m.zoom, envGetZoom()) << m.failing;
        envSaveSetup(nullptr, nowhere.c_str());
        EXPECT_EQ(0, leaks.delta()) << m.failing;
    }
}
}  // namespace

// The page record's layer lists are handles: values stored with them in the
// file never come back as handles, so freeing the records frees nothing the
// file named (such a file once made the program fault when it closed).
TEST_F(Setup, LayerListsInThePageRecordAreNotTakenAsHandles)
{
    Bytes b = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    const size_t page = 120;
    // The name stored after the object's header has no fixed length, so the page data behind it
    // can only be found by reading that length from the file.
    const size_t nameLen = b[page + offsetof(ObjRec, nameLen)];
    const size_t layers = page + kObHeaderSize + nameLen + offsetof(PageData, layers);
    // Checked before the copy below, which would otherwise write past the end of the bytes.
    ASSERT_LE(layers + sizeof(LayerState), b.size());
    LayerState bogus = {};
    // Any value but null will do for these handles, as they stand for what a file may hold. They
    // must be dropped on loading and not followed.
    bogus.used = reinterpret_cast<GmHandle>(0x00D78DD8);
    bogus.editable = reinterpret_cast<GmHandle>(0x00D78DE8);
    bogus.hidden = reinterpret_cast<GmHandle>(0x00D78DF8);
    bogus.usedCount = bogus.editableCount = bogus.hiddenCount = 1;
    memcpy(&b[layers], &bogus, sizeof bogus);
    putFile(file("a"), b);
    ASSERT_TRUE(envLoadSetup(file("a").c_str()));
    PgLock p(envGetDefPageRec());
    ASSERT_TRUE(p);
    EXPECT_EQ(p.data()->layers.used, nullptr);
    EXPECT_EQ(p.data()->layers.editable, nullptr);
    EXPECT_EQ(p.data()->layers.hidden, nullptr);
    EXPECT_EQ(p.data()->layers.usedCount, 0);
}

namespace {
// The quality a font made now is given.
BYTE qualityOfNewFonts()
{
    // The request leaves the quality at 0, so any other quality read back was put in by fntCreate.
    LOGFONTA lf = {};
    lf.lfHeight = -12;
    strcpy(lf.lfFaceName, "Tahoma");
    HFONT f = fntCreate(&lf);
    LOGFONTA got = {};
    GetObjectA(f, sizeof got, &got);
    // The font can go now, as GetObjectA has copied its description.
    DeleteObject(f);
    return got.lfQuality;
}
}  // namespace

// Loading hands the flag colour, the JPEG options, the colour-window style
// and smooth text to their owners; a format of 0 reads as 10 and a level
// outside 1 ... 100 as 1.
TEST_F(Setup, LoadingHandsTheValuesToTheirOwners)
{
    Bytes b = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    const size_t env = 120 + static_cast<size_t>(get32(b, 120));
    // Bit 0x2 turns smooth text on, and bit 0x1 gives colour-window style 0 where its absence
    // gives 1. The four cases cover each combination: 0x3 gives style 0 with smooth fonts, 0x0
    // style 1 without them.
    const struct { int16_t format, level; int32_t bits; int16_t wantFormat, wantLevel; int style; BYTE quality; } cases[] = {
        {0, 0, 0x2, 10, 1, 1, ANTIALIASED_QUALITY},
        {23, 150, 0x1, 23, 1, 0, 0},
        {21, 77, 0x3, 21, 77, 0, ANTIALIASED_QUALITY},
        {10, -5, 0x0, 10, 1, 1, 0},
    };
    for (const auto& c : cases) {
        // Adding the level gives each case a colour of its own, so the colour of the case before
        // cannot pass for this one.
        put32(b, env + 66, static_cast<int32_t>(RGB(1, 2, 3)) + c.level);
        put16(b, env + 94, c.format);
        put16(b, env + 96, c.level);
        put32(b, env + 138, c.bits);
        putFile(file("a"), b);
        ASSERT_TRUE(envLoadSetup(file("a").c_str()));
        EXPECT_EQ(static_cast<COLORREF>(RGB(1, 2, 3) + c.level), txGetLinkColor());
        int16_t format = 0, level = 0;
        jpgGetOptions(&format, &level);
        EXPECT_EQ(c.wantFormat, format) << c.format;
        EXPECT_EQ(c.wantLevel, level) << c.level;
        EXPECT_EQ(c.style, clrGetStyle()) << c.bits;
        EXPECT_EQ(c.quality, qualityOfNewFonts()) << c.bits;
        envSaveSetup(nullptr, file("discard").c_str());
    }
    // Smooth text is shared by the process as well, and is turned off for the tests that follow.
    fntSetSmoothText(0);
    // The colour is the whole program's: later tests draw links in blue.
    txSetLinkColor(RGB(0, 0, 255));
}

// Saving stores the frame's tool-window flags, the JPEG options in use and,
// while no lexicon is in use, keeps the lexicon of the last run.
TEST_F(Setup, SavingTakesTheFrameFlagsJpegOptionsAndLexicon)
{
    Bytes b = freshFile();
    envSaveSetup(nullptr, file("discard").c_str());
    const size_t env = 120 + static_cast<size_t>(get32(b, 120));
    // Puts a lexicon number into the file. None is in use when the set-up is saved, so 5 has to
    // come through unchanged.
    put16(b, env + 46, 5);
    putFile(file("a"), b);
    ASSERT_TRUE(envLoadSetup(file("a").c_str()));
    // A plain window is enough here, as the save takes only its rectangle and its tool flags.
    HWND frame = CreateWindowA("STATIC", "frame", WS_OVERLAPPED, 100, 80, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    mwSetToolFlags(frame, 0x0123);
    jpgSetOptions(21, 64);
    envSaveSetup(frame, file("b").c_str());
    Bytes out = fileBytes(file("b"));
    ASSERT_EQ(b.size(), out.size());
    EXPECT_EQ(0x0123, get16At(out, env + 18));
    EXPECT_EQ(5, get16At(out, env + 46));
    EXPECT_EQ(21, get16At(out, env + 94));
    EXPECT_EQ(64, get16At(out, env + 96));
    EXPECT_EQ(100, get32(out, env + 20));
    EXPECT_EQ(80, get32(out, env + 24));
    // The record holds edges and not sizes: 100 + 800 = 900 for the right one and 80 + 600 = 680
    // for the bottom.
    EXPECT_EQ(900, get32(out, env + 28));
    EXPECT_EQ(680, get32(out, env + 32));
    // The flags are kept for the window, so they are released while it still exists.
    mwFreeToolFlags(frame);
    DestroyWindow(frame);
}

namespace {
// What the frame was sent: command and the text of the block, which it owns.
struct Sent { WPARAM cmd; std::string text; };
std::vector<Sent> g_sentCmds;
// The frame's own window procedure. recordingFrame hands on to it, and the test restores it at the
// end.
WNDPROC g_frameProc = nullptr;
// Stands before the frame's own procedure and takes out the two commands that open a file. It
// records and frees their block, as the frame would own it, and no file is really opened. All
// other messages go on unchanged.
LRESULT CALLBACK recordingFrame(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_COMMAND && (wp == 111 || wp == 133)) {
        GmHandle h = reinterpret_cast<GmHandle>(lp);
        {
            // The inner scope ends the lock before the block is freed.
            GmLock<char> p(h);
            g_sentCmds.push_back({wp, p ? std::string(p.get()) : std::string("(none)")});
        }
        gmFree(h);
        return 0;
    }
    return CallWindowProcA(g_frameProc, w, m, wp, lp);
}
}  // namespace

TEST_F(Setup, HomePageGoesToTheFrame)
{
    ASSERT_TRUE(envLoadSetup(file("none").c_str()));
    HINSTANCE inst = GetModuleHandleA(nullptr);
    mwRegisterFrameClass(inst, "QvHomeTestFrame");
    HWND frame = mwCreateFrame(inst, "QvHomeTestFrame", "frame", SW_HIDE);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame, mwGetFrame());
    // The frame takes the set-up's tool-window flags with the top and left strips on.
    EXPECT_EQ(0xFFFF, mwGetToolFlags(frame));
    // Replaced only after the frame has been made, so the frame's own procedure has handled its
    // creation.
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingFrame)));
    LeakCheck leaks;
    // Without a home file both calls report failure and send the frame nothing.
    EXPECT_FALSE(envGoHome());
    EXPECT_EQ(0, envOpenHomeFile("Part2"));
    EXPECT_TRUE(g_sentCmds.empty());
    envSetHomeFile("C:\\Forms\\home.qz");
    EXPECT_TRUE(envGoHome());
    // Without a part name the home file is sent alone as command 111. With one it goes as 133, the
    // two names parted by a line feed, and the answer is 0 although the command was sent.
    EXPECT_EQ(1, envOpenHomeFile(nullptr));
    EXPECT_EQ(0, envOpenHomeFile("Part2"));
    ASSERT_EQ(3u, g_sentCmds.size());
    EXPECT_EQ(111u, g_sentCmds[0].cmd);
    EXPECT_EQ("C:\\Forms\\home.qz", g_sentCmds[0].text);
    EXPECT_EQ(111u, g_sentCmds[1].cmd);
    EXPECT_EQ(133u, g_sentCmds[2].cmd);
    EXPECT_EQ("C:\\Forms\\home.qz\nPart2", g_sentCmds[2].text);
    // Setting an empty name frees the stored one, without which the count below would not be back
    // at 0.
    envSetHomeFile("");
    EXPECT_EQ(0, leaks.delta());
    SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    DestroyWindow(frame);
    MSG m;
    // Takes out messages the frame left in the queue, so that they do not reach a later test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

namespace {
// Writes that fail after the first few: the header goes out, a record does not.
int g_writesLeft = 0;
// Passes on writes while the count lasts and then fails like a full disk, with nothing written. A
// count of 1 lets the first write through and fails the second; after that the count is below zero
// and every write fails.
BOOL WINAPI writesThenFails(HANDLE h, LPCVOID data, DWORD n, LPDWORD written, LPOVERLAPPED ov)
{
    if (g_writesLeft-- > 0) return WriteFile(h, data, n, written, ov);
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
}  // namespace

// A save that fails part way keeps the previous file whole, leaves no
// temporary file beside it and is reported once.
TEST_F(Setup, FailedSaveKeepsTheOldFile)
{
    Bytes old = freshFile();
    // Makes the new contents differ from file "a", so that a save that got through by mistake
    // would show in the comparison.
    envSetZoom(150);
    for (int allowed : {0, 1, 2}) {
        MsgRecorder rec;
        // Only the write hook is exchanged; the others stay as they were, so creating and deleting
        // files works as usual.
        FlOsHooks hooks = flGetOsHooks();
        hooks.writeFile = writesThenFails;
        g_writesLeft = allowed;
        FlOsHooks saved = flSetOsHooks(&hooks);
        EXPECT_FALSE(envWriteSetup(nullptr, file("a").c_str())) << allowed;
        // Put back before the checks, so that nothing after the save meets the failing writes.
        flSetOsHooks(&saved);
        std::string texts;
        for (const auto& b : rec.boxes()) texts += b.text + " | ";
        EXPECT_EQ(1u, rec.count()) << allowed << ": " << texts;
        EXPECT_EQ(old, fileBytes(file("a"))) << allowed;
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
        int files = 0;
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
            } while (FindNextFileA(find, &fd));
            FindClose(find);
        }
        EXPECT_EQ(1, files) << allowed;   // only "a"
    }
    // The failed saves have left the records loaded, so the same change can now be written. The
    // zoom of 150 is found at offset 12 of the environment record.
    EXPECT_TRUE(envWriteSetup(nullptr, file("a").c_str()));
    EXPECT_EQ(150, get16At(fileBytes(file("a")), 120 + static_cast<size_t>(get32(old, 120)) + 12));
}
