// Fonts of a table: the whole table's font, size and alignment (codes the
// new value replaces leave the texts, which are laid out again; a failure
// leaves the object as it was), and the font commands on selected cells.
#include "tests/tables/tbcelltest.h"
#include <cstring>
#include "tables/tbcellfont.h"
#include "tables/tbfont.h"
#include "tables/tbops.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// "Big" bold, "Words" 20 pt, "!" in Courier New.
std::string coded()
{
    // Each writer returns the length of what it wrote and p moves on by it, so codes and letters
    // lie back to back with no gap.
    char buf[200];
    char* p = buf;
    p += txPutFlagCode(p, kTxBoldOn);
    memcpy(p, "Big", 3);
    p += 3;
    // Heights are negative and count twenty units to the point, so 20 pt is -400.
    p += txPutShortCode(p, kTxHeight, -400);
    memcpy(p, "Words", 5);
    p += 5;
    p += txPutFaceCode(p, "Courier New");
    *p++ = '!';
    // The length is taken from p, because no terminator is written here after the last letter.
    return std::string(buf, static_cast<size_t>(p - buf));
}

int codesOf(const std::string& s, int kind)
{
    int n = 0;
    // The search goes on behind the whole code just found; starting inside it would count it again
    // or read its data as text.
    for (const char* c = txFindKind(s.c_str(), kind); c; c = txFindKind(c + txCodeLen(c), kind)) ++n;
    return n;
}

std::string visible(std::string s)
{
    // The stripping works in place on a C string, so the copy gets its own terminator first. The
    // return then cuts the result at the new, earlier end.
    s.push_back('\0');
    txStripAllCodes(&s[0]);
    return std::string(s.c_str());
}

std::string storedCellText(GmHandle t, int c, int r)
{
    // The lock has to last until the text is copied out, since the areas point into the locked
    // record.
    GmLock<ObjRec> rec(t);
    TbAreas a;
    if (!tbAreasOf(rec.get(), &a)) return "<no table>";
    // Cells are stored row by row: with three columns, column 1 of row 1 is index 1 * 3 + 1 = 4.
    const int32_t at = a.cells[r * a.head->columns + c].textOffset;
    // A negative offset stands for a cell that has no text, so there is nothing to read at that
    // place.
    if (at < 0) return "";
    return std::string(a.texts + at, static_cast<size_t>(txstrlen(a.texts + at)));
}

int CALLBACK firstTrueType(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    // Returning 1 asks for the next font. Names that begin with @ are the variants for vertical
    // writing and are passed over.
    if (!(type & TRUETYPE_FONTTYPE) || lf->lfFaceName[0] == '@') return 1;
    *reinterpret_cast<std::string*>(arg) = lf->lfFaceName;
    // Returning 0 ends the enumeration, so the first match is the one kept.
    return 0;
}

// A TrueType face the screen has ("Arial" is only a substitute under Wine,
// which the chooser does not list).
std::string screenFace()
{
    std::string face;
    HDC dc = GetDC(nullptr);
    // Known faces are tried first; only if neither is installed does the null name below go
    // through the faces of the system.
    for (const char* f : {"Liberation Sans", "DejaVu Sans"}) {
        EnumFontsA(dc, f, firstTrueType, reinterpret_cast<LPARAM>(&face));
        if (!face.empty()) break;
    }
    if (face.empty()) EnumFontsA(dc, nullptr, firstTrueType, reinterpret_cast<LPARAM>(&face));
    ReleaseDC(nullptr, dc);
    return face;
}

LOGFONTA courier(int32_t height)
{
    // Zeroing the whole structure matters, because the tests compare fonts with memcmp and stray
    // bytes behind the face name would count as a difference.
    LOGFONTA f = {};
    f.lfHeight = height;
    f.lfWeight = 700;
    strcpy(f.lfFaceName, "Courier New");
    return f;
}

struct TbWholeFont : testing::Test {
    GmHandle t = nullptr;
    void SetUp() override
    {
        TbSpec s;
        // Texts fill the cells row by row, so the coded ones sit at column 0 of row 0 and column 1
        // of row 1, and "plain" at column 2 of row 0.
        s.texts = {coded(), "", "plain", "", coded()};
        t = tbMakeTable(s);
    }
    void TearDown() override
    {
        tbCloseEdit();
        gmFree(t);
    }
    TbHead head()
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        EXPECT_TRUE(tbAreasOf(r.get(), &a));
        // Returned by value, since the pointer is good only while the record is locked.
        return *a.head;
    }
    TbCell cell(int c, int r)
    {
        TbCell x = {};
        EXPECT_TRUE(tbGetCell(t, static_cast<int16_t>(c), static_cast<int16_t>(r), &x));
        return x;
    }
};

TEST_F(TbWholeFont, TheWholeFontReachesEveryCellAndStripsEveryFontCode)
{
    const LOGFONTA f = courier(-300);
    bool done = false;
    EXPECT_EQ(tbSetFont(nullptr, t, &f, &done), t);
    EXPECT_TRUE(done);
    const TbHead h = head();
    EXPECT_EQ(memcmp(&h.font, &f, sizeof f), 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const TbCell x = cell(c, r);
            EXPECT_EQ(memcmp(&x.font, &f, sizeof f), 0) << c << "," << r;
        }
    EXPECT_EQ(head().fontFlags, 3);
    // The two cells with coded text; index 4 becomes column 1, row 1.
    for (int at : {0, 4}) {
        const int c = at % 3, r = at / 3;
        const std::string s = storedCellText(t, c, r);
        EXPECT_FALSE(txHasFontCodes((s + '\0').c_str())) << at;
        EXPECT_GE(codesOf(s, kTxLineInfo), 1) << at;   // laid out again
        EXPECT_EQ(visible(s), "BigWords!") << at;
    }
    EXPECT_EQ(visible(storedCellText(t, 2, 0)), "plain");
    // The call must not leave an edit table open behind it.
    EXPECT_EQ(tbGetEditTable(), nullptr);
}

TEST_F(TbWholeFont, TheSizeAloneChangesOnlyHeightsAndSizeCodes)
{
    bool done = false;
    EXPECT_EQ(tbSetFontSize(nullptr, t, -300, &done), t);
    EXPECT_TRUE(done);
    EXPECT_EQ(head().font.lfHeight, -300);
    EXPECT_STREQ(head().font.lfFaceName, "Arial");
    EXPECT_EQ(head().font.lfWeight, 400);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(cell(c, r).font.lfHeight, -300) << c << "," << r;
            EXPECT_STREQ(cell(c, r).font.lfFaceName, "Arial") << c << "," << r;
        }
    const std::string s = storedCellText(t, 1, 1);
    // Only the height code clashes with the new size, so it goes, while the bold and face codes
    // stay and the visible text is the same.
    EXPECT_EQ(codesOf(s, kTxHeight), 0);
    EXPECT_EQ(codesOf(s, kTxBoldOn), 1);
    EXPECT_EQ(codesOf(s, kTxFace), 1);
    EXPECT_GE(codesOf(s, kTxLineInfo), 1);
    EXPECT_EQ(visible(s), "BigWords!");
}

TEST_F(TbWholeFont, TheAlignmentReachesTheDefaultAndEveryCellAndTheCodesStay)
{
    bool done = false;
    EXPECT_EQ(tbSetAlign(nullptr, t, 0x0A, &done), t);
    EXPECT_TRUE(done);
    EXPECT_EQ(head().defAlign, 0x0A);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(c, r).align, 0x0A) << c << "," << r;
    const std::string s = storedCellText(t, 0, 0);
    // Alignment replaces no font code, so these survive; the line info shows that the text was
    // laid out again all the same.
    EXPECT_EQ(codesOf(s, kTxHeight), 1);
    EXPECT_EQ(codesOf(s, kTxFace), 1);
    EXPECT_GE(codesOf(s, kTxLineInfo), 1);
}

TEST_F(TbWholeFont, WithoutMemoryAtAnyStepTheTableStaysAsItWas)
{
    const LOGFONTA f = courier(-300);
    struct Op {
        const char* what;
        GmHandle (*run)(GmHandle, bool*);
    };
    // The operations are plain function pointers, so their lambdas can capture nothing and the
    // font has to reach them through a static.
    static LOGFONTA s_font;
    s_font = f;
    const Op ops[] = {
        {"font", [](GmHandle h, bool* d) { return tbSetFont(nullptr, h, &s_font, d); }},
        {"size", [](GmHandle h, bool* d) { return tbSetFontSize(nullptr, h, -300, d); }},
        {"align", [](GmHandle h, bool* d) { return tbSetAlign(nullptr, h, 2, d); }},
    };
    for (const Op& op : ops) {
        TbSpec s;
        s.texts = {coded(), "", "plain", "", coded()};
        // Each operation starts from a fresh table, since the one before it ended by changing this
        // one.
        gmFree(t);
        t = tbMakeTable(s);
        const std::vector<unsigned char> before = bytesOf(t);
        int failed = 0;
        bool done = false;
        // The failure moves one step further each turn and the loop stops at the first success;
        // the bound of 200 keeps an operation that never succeeds from looping for ever.
        for (int n = 1; n < 200 && !done; ++n) {
            gmFailAfter(n);
            EXPECT_EQ(op.run(t, &done), t) << op.what << " " << n;
            gmFailAfter(0);
            // Holds after a failure as well as after a success: the edit table must not stay open
            // on either way out.
            EXPECT_EQ(tbGetEditTable(), nullptr) << op.what << " " << n;
            if (!done) {
                ++failed;
                // The whole object is compared byte by byte, so a half-finished change in any of
                // its areas shows up.
                EXPECT_EQ(bytesOf(t), before) << op.what << " " << n;
            }
        }
        EXPECT_TRUE(done) << op.what;
        EXPECT_GE(failed, 3) << op.what;
        // Guards against an operation that reports success without having changed anything.
        EXPECT_NE(bytesOf(t), before) << op.what;
    }
}

TEST_F(TbWholeFont, AnotherTableBeingEditedOrNoFontLeavesTheTableAlone)
{
    GmHandle other = tbMakeTable(TbSpec{});
    // Makes the other table the edit table, which blocks a change to t.
    ASSERT_TRUE(tbOpenEdit(other));
    const std::vector<unsigned char> before = bytesOf(t);
    const LOGFONTA f = courier(-300);
    // Starts as true, so the check below proves that the call itself cleared it.
    bool done = true;
    EXPECT_EQ(tbSetFont(nullptr, t, &f, &done), t);
    EXPECT_FALSE(done);
    done = true;
    EXPECT_EQ(tbSetAlign(nullptr, t, 2, &done), t);
    EXPECT_FALSE(done);
    // The refused calls must leave the edit that was already open in place.
    EXPECT_EQ(tbGetEditTable(), other);
    tbCloseEdit();
    gmFree(other);
    // With the other table gone, the missing font is the only reason left for a refusal.
    done = true;
    EXPECT_EQ(tbSetFont(nullptr, t, nullptr, &done), t);
    EXPECT_FALSE(done);
    EXPECT_EQ(bytesOf(t), before);
    EXPECT_EQ(tbSetFont(nullptr, nullptr, &f), nullptr);
}

// ---- the font commands on the selected cells ----

struct TbCellFont : TbCellTest {
    MsgRecorder boxes;
    void SetUp() override
    {
        TbCellTest::SetUp();
        TbSpec s;
        // Six texts fill rows 0 and 1 of the three columns; the rows below get none.
        s.texts = {coded(), coded(), coded(), coded(), coded(), coded()};
        open(s);
        // C2 is set in Courier New.
        TbCell* c = tbCellAt(2, 1);
        ASSERT_NE(c, nullptr);
        c->font = courier(-240);
        // Pairs with the tbCellAt above, and the cell pointer is not used after it. The other
        // tests that write to a cell directly keep the same pairing.
        tbUnlockCells();
    }
    LOGFONTA font(int c, int r)
    {
        LOGFONTA f;
        tbCellGetFont(static_cast<int16_t>(c), static_cast<int16_t>(r), &f);
        return f;
    }
    bool hasCodes(int c, int r) { return txHasFontCodes(cellText(c, r).c_str()); }
};

TEST_F(TbCellFont, WithoutASelectionEachTellsAndChangesNothing)
{
    tbSelReset();
    EXPECT_FALSE(tbCellsFontDlg(view));
    EXPECT_FALSE(tbCellsSizeDlg(view));
    EXPECT_FALSE(tbCellsSetFace(view, "Courier New"));
    EXPECT_FALSE(tbCellsSetSize(view, "12"));
    // One box for each of the four calls, so none of them is silent and none tells twice.
    ASSERT_EQ(boxes.count(), 4u);
    for (const RecordedBox& b : boxes.boxes()) {
        EXPECT_EQ(b.text, "You must select a cell or cells in order to change font");
        EXPECT_EQ(b.type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    }
    EXPECT_TRUE(hasCodes(0, 0));
    EXPECT_EQ(font(0, 0).lfHeight, -200);
}

TEST_F(TbCellFont, TheSizeBoxSetsTheHeightOfTheRangeOnly)
{
    struct Case {
        const char* text;
        bool answer;
        int32_t height;   // of A1:B2 afterwards
    };
    // Points times twenty, negated: "12" gives -240 and "10.5" gives -210. Zero, empty,
    // non-numeric and null texts are refused and leave the -200 set at the start of the turn.
    const Case cases[] = {
        {"12", true, -240}, {"10.5", true, -210}, {"0", false, -200}, {"", false, -200},
        {"abc", false, -200}, {nullptr, false, -200},
    };
    for (const Case& k : cases) {
        // The heights are put back by hand each turn, or a refused text would be checked against
        // the size set by an earlier case. The font codes are not put back, which the checks after
        // the loop rely on.
        TbCell* c = tbCellAt(0, 0);
        c->font.lfHeight = -200;
        tbUnlockCells();
        c = tbCellAt(1, 1);
        c->font.lfHeight = -200;
        tbUnlockCells();
        select(0, 0, 1, 1);
        EXPECT_EQ(tbCellsSetSize(view, k.text), k.answer) << (k.text ? k.text : "null");
        EXPECT_EQ(font(0, 0).lfHeight, k.height) << (k.text ? k.text : "null");
        EXPECT_EQ(font(1, 1).lfHeight, k.height) << (k.text ? k.text : "null");
        // C1 and A3 lie just outside the range, one to the right and one below.
        EXPECT_EQ(font(2, 0).lfHeight, -200) << (k.text ? k.text : "null");
        EXPECT_EQ(font(0, 2).lfHeight, -200) << (k.text ? k.text : "null");
    }
    // The cells that changed lost their font codes; the others kept them.
    EXPECT_FALSE(hasCodes(0, 0));
    EXPECT_FALSE(hasCodes(1, 1));
    EXPECT_TRUE(hasCodes(2, 0));
    EXPECT_TRUE(hasCodes(0, 2) || cellText(0, 2) == "<none>");
    EXPECT_EQ(visible(cellText(0, 0)), "BigWords!");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbCellFont, TheFaceBoxChangesTheCellsWhoseFaceDiffers)
{
    select(1, 1, 2, 1);
    // C2 already has the face (in any case): only B2 changes.
    EXPECT_TRUE(tbCellsSetFace(view, "courier NEW"));
    // The name is stored as it was typed, while C2 keeps its own spelling because it was skipped.
    EXPECT_STREQ(font(1, 1).lfFaceName, "courier NEW");
    EXPECT_STREQ(font(2, 1).lfFaceName, "Courier New");
    EXPECT_FALSE(hasCodes(1, 1));
    EXPECT_TRUE(hasCodes(2, 1));
    EXPECT_STREQ(font(0, 1).lfFaceName, "Arial");
    // Nothing differs any more; a null face does nothing.
    EXPECT_FALSE(tbCellsSetFace(view, "Courier New"));
    EXPECT_FALSE(tbCellsSetFace(view, nullptr));
    // A cell that is skipped keeps its codes too, even though it was in the selection.
    EXPECT_TRUE(hasCodes(2, 1));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbCellFont, TheChooserGivesEveryCellTheAnchorsFont)
{
    const std::string face = screenFace();
    ASSERT_FALSE(face.empty());
    // B2 is the first cell of the selection below and so the anchor. It gets a face the chooser
    // can list, or the dialog could not offer it back on OK.
    TbCell* b2 = tbCellAt(1, 1);
    strcpy(b2->font.lfFaceName, face.c_str());
    b2->font.lfHeight = -240;
    tbUnlockCells();
    select(1, 1, 2, 1);
    {
        // Cancel comes first, to show that opening the chooser does not change a cell.
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsFontDlg(view));
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_STREQ(font(2, 1).lfFaceName, "Courier New");
    EXPECT_TRUE(hasCodes(1, 1));
    {
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_TRUE(tbCellsFontDlg(view));
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Font");
    }
    EXPECT_EQ(font(1, 1).lfFaceName, face);
    EXPECT_EQ(font(2, 1).lfFaceName, face);
    EXPECT_EQ(font(2, 1).lfHeight, -240);
    // C2 had weight 700 before, so 400 shows that the weight came from B2. The height says less,
    // as both cells were at -240 already.
    EXPECT_EQ(font(2, 1).lfWeight, 400);
    EXPECT_FALSE(hasCodes(1, 1));
    EXPECT_FALSE(hasCodes(2, 1));
    EXPECT_TRUE(hasCodes(0, 1));
}

TEST_F(TbCellFont, TheSizeDialogSetsTheTypedSize)
{
    select(0, 0, 1, 0);
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsSizeDlg(view));
        EXPECT_EQ(d.seen(0).before.caption, "Font Size");
    }
    EXPECT_EQ(font(0, 0).lfHeight, -200);
    {
        // 14 points give -280 in both selected cells.
        DialogDriver d({dlgSetPress(1102, "14", IDOK)});
        EXPECT_TRUE(tbCellsSizeDlg(view));
    }
    EXPECT_EQ(font(0, 0).lfHeight, -280);
    EXPECT_EQ(font(1, 0).lfHeight, -280);
    EXPECT_EQ(font(2, 0).lfHeight, -200);
    // The size dialog changes the height and leaves the face alone.
    EXPECT_STREQ(font(1, 0).lfFaceName, "Arial");
    EXPECT_FALSE(hasCodes(0, 0));
    EXPECT_TRUE(hasCodes(2, 0));
}

TEST_F(TbCellFont, WithoutMemoryNoCellChanges)
{
    select(0, 0, 2, 1);
    const std::string before = cellText(1, 0);
    int failed = 0;
    bool done = false;
    for (int n = 1; n < 20 && !done; ++n) {
        gmFailAfter(n);
        // The new face differs from Arial and from Courier New, so each cell in the range needs
        // the change and a false answer here means the memory ran out.
        done = tbCellsSetFace(view, "Times New Roman");
        gmFailAfter(0);
        if (!done) {
            ++failed;
            // A1 and B1 come early in the range, so a command that changed cells one by one before
            // failing would be caught here.
            for (int c = 0; c < 2; ++c) EXPECT_STREQ(font(c, 0).lfFaceName, "Arial") << n;
            EXPECT_EQ(cellText(1, 0), before) << n;
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failed, 1);
    EXPECT_STREQ(font(1, 0).lfFaceName, "Times New Roman");
}
}  // namespace
