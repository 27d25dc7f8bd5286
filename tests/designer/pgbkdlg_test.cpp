// The page background record and the "pagebkgnd" dialog.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "foundation/fldlg.h"
#include "model/pg.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/pgdlgs.h"
#include "workspace/wspage.h"

namespace {
// Works on a duplicate that is freed here, so the page's own resource is not touched. An empty
// result means there was nothing to lock.
Bytes resBytes(GmHandle page)
{
    // The resource may be padded; the record is what its length word says.
    Bytes out;
    GmHandle dup = pgGetResDup(page, kPgResBkImage);
    // The lock lives only for this statement, so the memory is unlocked again before gmFree below.
    if (GmLock<unsigned char> p{dup}) out.assign(p.get(), p.get() + gmSize(dup));
    gmFree(dup);
    // Four bytes must exist before the length can be read. A negative length, or one beyond the
    // copy, trims nothing, and the caller gets the raw bytes.
    if (out.size() >= 4 && get32(out, 0) >= 0 && static_cast<size_t>(get32(out, 0)) <= out.size())
        out.resize(static_cast<size_t>(get32(out, 0)));
    return out;
}

std::vector<std::string> g_askedTexts;
// Takes the place of the file dialog: notes the title it was opened with and hands back a fixed
// path. The path needs 16 bytes in the caller's buffer, 15 characters and the terminator.
BOOL answerSky(bool, OPENFILENAMEA* ofn)
{
    g_askedTexts.push_back(ofn->lpstrTitle ? ofn->lpstrTitle : "");
    strcpy(ofn->lpstrFile, "C:\\pics\\sky.bmp");
    return TRUE;
}
BOOL answerNone(bool, OPENFILENAMEA*) { return FALSE; }

struct BkView : testing::Test {
    HWND host = nullptr, view = nullptr;
    FlDialogRunFn previous = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(2), 0));
        g_askedTexts.clear();
        // The runner outlives the test, so the previous one is kept for TearDown to put back;
        // otherwise later tests would get this answer.
        previous = flSetDialogRunner(answerSky);
    }
    void TearDown() override
    {
        flSetDialogRunner(previous);
        DestroyWindow(host);
    }
};
}  // namespace

// The file name starts at byte 42 without a terminator and its length stands at byte 12, so
// "sky.bmp" gives 42 + 7 = 49 bytes, the total also written at byte 0.
TEST_F(BkView, RecordLayoutAndRemoval)
{
    GmHandle page = wsGetCurPage(view);
    page = pgBkStore(page, "sky.bmp", 3, 0x123456);
    Bytes b = resBytes(page);
    ASSERT_EQ(b.size(), 49u);
    EXPECT_EQ(get32(b, 0), 49);
    EXPECT_EQ(get16(b, 4), 208);
    EXPECT_EQ(get16(b, 6), 12);
    EXPECT_EQ(get16(b, 8), 3);
    EXPECT_EQ(get16(b, 10), 0);
    EXPECT_EQ(get32(b, 12), 7);
    for (size_t i = 16; i < 42; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(std::string(b.begin() + 42, b.end()), "sky.bmp");
    EXPECT_EQ(pgGetBkColor(page), 0x123456);

    // An emptied name removes the record and keeps the colour.
    page = pgBkStore(page, "", 0, 0x123456);
    EXPECT_EQ(pgGetResLen(page, kPgResBkImage), 0);
    EXPECT_EQ(pgGetBkColor(page), 0x123456);
}

TEST(PageBackground, ReadsRecordsAndRefusesDamage)
{
    // Little-endian fields: 31000000 is the length 49, 0500 at byte 8 the fill 5, 07000000 at byte
    // 12 the name length 7.
    const Bytes good = fromHex("31000000d0000c0005000000070000000000000000000000000000000000000000000000000000000000"
                               "736b792e626d70");
    ASSERT_EQ(good.size(), 49u);
    std::string name;
    int16_t fill = -1;
    ASSERT_TRUE(pgBkReadRecord(good.data(), 49, &name, &fill));
    EXPECT_EQ(name, "sky.bmp");
    EXPECT_EQ(fill, 5);
    // A named-object record shows no file name; a short one is refused.
    Bytes other = good;
    put16(other, 6, 22);
    ASSERT_TRUE(pgBkReadRecord(other.data(), 49, &name, &fill));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(pgBkReadRecord(good.data(), 48, &name, &fill));
    EXPECT_EQ(fill, 0);
    GuardedBytes room;
    // Each seed overwrites up to four bytes of the 16-byte head, then cuts or lengthens the record
    // to fewer than 60 bytes. The seed is printed so that a failing case can be replayed.
    for (uint32_t seed = 1; seed <= 800; ++seed) {
        Rng r(seed);
        Bytes b = good;
        for (int k = 0, n = 1 + static_cast<int>(r.below(4)); k < n; ++k) b[r.below(16)] = static_cast<uint8_t>(r.next());
        b.resize(r.below(60));
        const unsigned char* p = room.place(b);
        if (pgBkReadRecord(p, static_cast<int32_t>(b.size()), &name, &fill)) {
            // The name begins at byte 42, so a longer one would have been read from beyond the
            // record.
            EXPECT_LE(name.size() + 42, b.size()) << seed;
        } else {
            EXPECT_EQ(name, "") << seed;
            EXPECT_EQ(fill, 0) << seed;
        }
    }
}

TEST_F(BkView, BrowseColourAndOkStoreTheRecord)
{
    GmHandle page = wsGetCurPage(view);
    page = pgBkStore(page, "", 0, 0x0000FF);
    // seen(i).before is the dialog as it stood before step i: seen(1) shows the effect of pressing
    // 412, and seen(2) is already the colour dialog that 410 opened.
    DialogDriver d({dlgPress(412), dlgPress(410), dlgPress(IDOK), dlgPress(417), dlgPress(999)});
    EXPECT_EQ(pgBkgndDlg(view, &page), 1);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(d.stepsRun(), 5u);
    EXPECT_EQ(d.seen(0).before.caption, "Page Background");
    EXPECT_EQ(d.seen(0).before.text(415), "");
    EXPECT_FALSE(d.seen(0).before.at(417).enabled);
    ASSERT_EQ(g_askedTexts.size(), 1u);
    EXPECT_EQ(g_askedTexts[0], "Use Image File");
    EXPECT_EQ(d.seen(1).before.text(415), "C:\\pics\\sky.bmp");
    EXPECT_TRUE(d.seen(1).before.at(417).enabled);
    EXPECT_EQ(d.seen(2).before.caption, "Page Background Color");
    const Bytes b = resBytes(page);
    ASSERT_EQ(b.size(), 42u + 15u);
    EXPECT_EQ(get32(b, 0), 57);
    EXPECT_EQ(get16(b, 8), 0);   // the fill option dialog was cancelled
    EXPECT_EQ(std::string(b.begin() + 42, b.end()), "C:\\pics\\sky.bmp");
    EXPECT_EQ(pgGetBkColor(page), 0x0000FF);
}

TEST_F(BkView, EmptiedNameRemovesRecordKeepsColour)
{
    GmHandle page = wsGetCurPage(view);
    page = pgBkStore(page, "old.bmp", 2, 0x00FF00);
    flSetDialogRunner(answerNone);
    // One script serves both calls: 998 ends the first, while 412 and 999 run in the second, so
    // seen(1) and seen(2) belong to the second.
    DialogDriver d({dlgPress(998), dlgPress(412), dlgPress(999)});
    EXPECT_EQ(pgBkgndDlg(view, &page), 0);   // Cancel changes nothing
    EXPECT_EQ(resBytes(page).size(), 49u);
    EXPECT_EQ(pgBkgndDlg(view, &page), 1);
    EXPECT_EQ(d.seen(1).before.text(415), "old.bmp");
    EXPECT_TRUE(d.seen(1).before.at(417).enabled);
    // No file chosen empties the name and disables the fill option.
    EXPECT_EQ(d.seen(2).before.text(415), "");
    EXPECT_FALSE(d.seen(2).before.at(417).enabled);
    EXPECT_EQ(pgGetResLen(page, kPgResBkImage), 0);
    EXPECT_EQ(pgGetBkColor(page), 0x00FF00);
}
