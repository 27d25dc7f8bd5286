// Font descriptions, lists, searches, measuring and the font dialogs. Under
// Wine "Arial" is another font with other metrics: the tests compare
// behaviour and relations, not exact metrics.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Answers TRUE to WM_INITDIALOG, which lets the system set the focus, and FALSE to other messages,
// which leaves them to the default handling.
INT_PTR CALLBACK fontPlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Returns the list entries in box order. CB_GETLBTEXT takes no buffer size, so an entry must be
// shorter than 128 characters; face names and sizes are.
std::vector<std::string> comboItems(HWND c)
{
    std::vector<std::string> out;
    // On an error the count is CB_ERR, which is negative, so the loop does not run and the result
    // is empty.
    LRESULT n = SendMessageA(c, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char buf[128] = "";
        SendMessageA(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// Enumeration callback: returning 1 goes on to the next font, 0 stops. The pair behind arg carries
// the wanted type in and the first matching name out.
int CALLBACK pickFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    auto* want = reinterpret_cast<std::pair<DWORD, std::string>*>(arg);
    // The type is a set of bits, so it is tested with a mask. Names starting with "@" are the
    // vertical variants and are passed over.
    if (!(type & want->first) || lf->lfFaceName[0] == '@') return 1;
    want->second = lf->lfFaceName;
    return 0;
}

// A face of the screen of the given type: "Arial" is only a substitute
// under Wine and is not enumerated itself.
std::string screenFace(DWORD type)
{
    std::pair<DWORD, std::string> want(type, std::string());
    HDC dc = GetDC(nullptr);
    for (const char* f : {"Liberation Sans", "DejaVu Sans", "Arial"}) {
        EnumFontsA(dc, f, pickFace, reinterpret_cast<LPARAM>(&want));
        // The name is filled in only on a match, so a non-empty string means that a candidate was
        // found and the later ones need not be tried.
        if (!want.second.empty()) break;
    }
    // Without a name EnumFonts offers one font of each face, so any face of the type will do. The
    // result stays empty when there is none, which callers have to allow for.
    if (want.second.empty()) EnumFontsA(dc, nullptr, pickFace, reinterpret_cast<LPARAM>(&want));
    ReleaseDC(nullptr, dc);
    return want.second;
}
std::string ttFace() { return screenFace(TRUETYPE_FONTTYPE); }

// A dialog with a combo box to fill (the helpers' test dialog).
struct ComboDialog {
    // The "dlgtest" template comes from the resources of the test program itself, so they must be
    // linked in. The dialog lives exactly as long as this object.
    ComboDialog() { dlg = CreateDialogParamA(GetModuleHandleA(nullptr), "dlgtest", nullptr, fontPlainProc, 0); }
    ~ComboDialog() { DestroyWindow(dlg); }
    HWND combo() const { return GetDlgItem(dlg, 300); }   // unsorted
    HWND dlg;
};
}  // namespace

TEST(FontRecord, MakeLogFontTable)
{
    // The height is 20 page units to the point and negative whatever the sign of the size: -12 and
    // 12 both give -240. Flag 0x01 alone gives weight 700 and 0x02 alone gives italics, while 0x90
    // sets none of the styles.
    struct Case {
        int16_t size, flags;
        LONG height, weight;
        BYTE italic, underline, strike;
    } cases[] = {
        {-12, 0x0F, -240, 700, 1, 1, 1},
        {12, 0x90, -240, 400, 0, 0, 0},
        {10, 0x02, -200, 400, 1, 0, 0},
        {0, 0x01, 0, 700, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        LOGFONTA lf;
        // Fills the record with a non-zero pattern, so a field the function forgot to set, such as
        // the width or character set, would not pass as 0.
        memset(&lf, 0x33, sizeof lf);
        fntMakeLogFont(&lf, "Arial", c.size, c.flags);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strike);
        EXPECT_EQ(lf.lfCharSet, 0);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
}

TEST(FontRecord, StyleFlagsBoldOnlyAt700)
{
    LOGFONTA lf;
    fntMakeLogFont(&lf, "Arial", 10, 0x0F);
    EXPECT_EQ(fntStyleFlags(&lf), 0x0F);
    // Only a weight of exactly 700 counts as bold: 600 and 800 both lose bit 0x01, which turns
    // 0x0F into 0x0E.
    for (LONG w : {600L, 800L, 400L}) {
        lf.lfWeight = w;
        EXPECT_EQ(fntStyleFlags(&lf), 0x0E) << w;
    }
}

TEST(FontRecord, FacesAreBoundedTo31Characters)
{
    // Longer than lfFaceName, which holds 32 bytes with the NUL, so 31 of the 40 letters remain.
    std::string longFace(40, 'F');
    LOGFONTA lf;
    fntMakeLogFont(&lf, longFace.c_str(), 10, 0);
    EXPECT_EQ(strlen(lf.lfFaceName), 31u);
    // The answer is 1 when the face changes and 0 when it is the same without regard to case, so
    // "ARIAL" after "arial" is no change.
    EXPECT_EQ(fntSetFace(&lf, "arial"), 1);
    EXPECT_EQ(fntSetFace(&lf, "ARIAL"), 0);
    EXPECT_EQ(fntSetFace(&lf, longFace.c_str()), 1);
    EXPECT_EQ(strlen(lf.lfFaceName), 31u);

    // A set-up file's face without its NUL reads as its first 31 characters.
    FontSpec spec;
    memset(&spec, 'G', sizeof spec);
    // Set after the fill, which has overwritten the size as well.
    spec.size = 14;
    fntSpecToLogFont(&lf, &spec);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'G'));
    // 14 points x 20, negative.
    EXPECT_EQ(lf.lfHeight, -280);

    fntSpecMake(&spec, longFace.c_str(), 9);
    EXPECT_EQ(spec.size, 9);
    // The spec keeps 32 characters, one more than a LOGFONT can take over. Reading it as a C
    // string also proves the NUL at index 32.
    EXPECT_EQ(std::string(spec.face), std::string(32, 'F'));
    // The rest of the field is cleared too, so no stale bytes stay in the record.
    for (size_t i = 33; i < sizeof spec.face; ++i) EXPECT_EQ(spec.face[i], 0);
}

TEST(FontRecord, DefaultFaceAndPointSize)
{
    // The default face and size are shared state that stays set after the test; the second call
    // below leaves Arial 12 behind.
    fntSetDefault("Times New Roman", 9);
    LOGFONTA lf;
    fntMakeDefaultLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfHeight, -180);
    fntSetDefault("Arial", 12);
    fntMakeDefaultLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -240);
    // The answer tells whether the height changed: 12 points are the -240 already there, while
    // 10.5 points give -210.
    EXPECT_EQ(fntSetPointSize(&lf, 12.0), 0);
    EXPECT_EQ(fntSetPointSize(&lf, 10.5), 1);
    EXPECT_EQ(lf.lfHeight, -210);
    // A positive height keeps its sign: 6 points become 120, not -120.
    lf.lfHeight = 100;
    EXPECT_EQ(fntSetPointSize(&lf, 6.0), 1);
    EXPECT_EQ(lf.lfHeight, 120);
}

TEST(FontUnits, ConversionsAndSizeTexts)
{
    EXPECT_EQ(unTwipsToPointsAbs(-210), 11);   // halves away from zero
    EXPECT_EQ(unTwipsToPointsAbs(209), 10);
    EXPECT_DOUBLE_EQ(unTwipsToPointsAbsD(-210), 10.5);
    EXPECT_EQ(unPointsToTwipsAbs(-12), 240);
    // 10.525 x 20 = 210.5, which rounds up to 211.
    EXPECT_EQ(unPointsToTwipsAbsD(10.525), 211);
    struct Case {
        int32_t n;
        // Whole sizes are plain digits, while sizes with a fraction get two leading spaces; the
        // sign of the height is dropped. For example 210 / 20 = 10.5 gives "  10.5".
        const char* text;
    } cases[] = {{240, "12"}, {210, "  10.5"}, {250, "  12.5"}, {-240, "12"}, {0, "0"}};
    for (const Case& c : cases) {
        char out[16];
        fntFormatSize(c.n, out);
        EXPECT_STREQ(out, c.text) << c.n;
    }
    // A height is whole when it divides by 20 without a rest; 210 leaves 10.
    EXPECT_TRUE(fntIsWholePoints(240));
    EXPECT_FALSE(fntIsWholePoints(210));
}

TEST(FontLists, ListFlagsFromTheOptions)
{
    // Option bit 1 removes flag 1 and bit 2 removes flag 2, but with both set flag 1 stays, so the
    // flags do not end up as 0. Option bit 8 adds flag 4: 11 = 8 + 2 + 1 gives 1 + 4 = 5.
    struct Case {
        int16_t options, flags;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 1}, {8, 7}, {11, 5}};
    for (const Case& c : cases) {
        fntSetListOptions(c.options);
        EXPECT_EQ(fntGetListOptions(), c.options);
        EXPECT_EQ(fntGetListFlags(), c.flags) << c.options;
    }
    // The options are shared by the whole process, so the test puts 0 back for the list tests that
    // follow.
    fntSetListOptions(0);
}

TEST(FontLists, OptionsThreeStillListScreenFonts)
{
    ComboDialog d;
    fntSetListOptions(3);
    fntFillFaceList(d.combo());
    std::vector<std::string> faces = comboItems(d.combo());
    EXPECT_GT(faces.size(), 0u);
    // The count after the first fill; filling the same box again must not double the entries.
    size_t before = faces.size();
    fntFillFaceCombo(d.combo(), 0);   // each face only once
    EXPECT_EQ(comboItems(d.combo()).size(), before);
    fntSetListOptions(0);
}

TEST(FontLists, TrueTypeFaceListsTheStandardSizes)
{
    ComboDialog d;
    MsgRecorder rec;
    fntFillSizeCombo(d.combo(), ttFace().c_str(), 1);   // no printer: the screen, no message
    EXPECT_EQ(rec.count(), 0u);
    std::vector<std::string> sizes = comboItems(d.combo());
    // These sizes do not come from the font: a scalable face has none of its own, so a fixed list
    // is offered.
    ASSERT_EQ(sizes.size(), 27u);
    EXPECT_EQ(sizes.front(), "6");
    EXPECT_EQ(sizes[11], "18");
    EXPECT_EQ(sizes.back(), "140");
    // Both calls report on the most recent fill, kept in shared state rather than in the combo
    // box, until fntFreeSizes drops it.
    EXPECT_TRUE(fntSizesScalable());
    EXPECT_EQ(fntSizeCount(), 27);
    // A face that exists nowhere empties the box.
    fntFillSizeCombo(d.combo(), "No Such Face Anywhere", 0);
    EXPECT_EQ(comboItems(d.combo()).size(), 0u);
    fntFreeSizes();
    EXPECT_EQ(fntSizeCount(), 0);
}

TEST(FontLists, RasterFaceListsItsOwnHeightsAscending)
{
    ComboDialog d;
    std::string raster = screenFace(RASTER_FONTTYPE);
    // Raster faces depend on the fonts installed, so their absence skips the test instead of
    // failing it.
    if (raster.empty()) GTEST_SKIP() << "no raster face here";
    fntFillSizeCombo(d.combo(), raster.c_str(), 0);
    EXPECT_FALSE(fntSizesScalable());
    std::vector<std::string> sizes = comboItems(d.combo());
    ASSERT_GT(sizes.size(), 0u);
    // Compared as numbers, since as text "10" would come before "8". The strict comparison also
    // rules out a size listed twice.
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_LT(atoi(sizes[i - 1].c_str()), atoi(sizes[i].c_str()));
    fntFreeSizes();
}

TEST(FontFind, UnknownFaceGivesTheSystemFont)
{
    LOGFONTA lf;
    // Answers 0 for a face that is not found, yet still fills the record, here from the system
    // font.
    EXPECT_EQ(fntFindFace(nullptr, 1, 0, "No Such Face Anywhere", 12, &lf), 0);
    LOGFONTA sys;
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof sys, &sys);
    // With the arguments 1, 0 the pixel height and width come back times 20; the call with 0, 1
    // below returns the height as it is.
    EXPECT_EQ(lf.lfHeight, sys.lfHeight * 20);
    EXPECT_EQ(lf.lfWidth, sys.lfWidth * 20);
    EXPECT_STREQ(lf.lfFaceName, sys.lfFaceName);
    EXPECT_EQ(fntFindFace(nullptr, 0, 1, "No Such Face Anywhere", 12, &lf), 0);
    EXPECT_EQ(lf.lfHeight, sys.lfHeight);
}

TEST(FontFind, ScalableFaceScalesToTheWantedSize)
{
    std::string face = ttFace();
    ASSERT_FALSE(face.empty());
    LOGFONTA small, large;
    ASSERT_EQ(fntFindFace(nullptr, 0, 0, face.c_str(), 10, &small), 1);
    ASSERT_EQ(fntFindFace(nullptr, 0, 0, face.c_str(), 20, &large), 1);
    EXPECT_STRCASEEQ(small.lfFaceName, face.c_str());
    EXPECT_EQ(small.lfWeight, 0);
    EXPECT_EQ(small.lfWidth, 0);
    // Compared as a ratio because the height itself depends on the screen; the margin allows for
    // rounding to whole units.
    EXPECT_NEAR(static_cast<double>(large.lfHeight) / small.lfHeight, 2.0, 0.05);
    ASSERT_EQ(fntFindFace(nullptr, 0, 1, face.c_str(), 10, &small), 1);
    EXPECT_EQ(small.lfHeight, 16);   // device units: 1.6 x the wanted size
    // Starts at neither 0 nor 1, so the checks below prove that the call stores an answer both for
    // a known and for an unknown face.
    int16_t tt = -1;
    std::string lower = face;
    // The cast keeps characters above 127 from reaching tolower as negative values, for which it
    // is not defined.
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(fntFaceExists(nullptr, 0, lower.c_str(), &tt), 1);
    EXPECT_EQ(tt, 1);
    EXPECT_EQ(fntFaceExists(nullptr, 0, "No Such Face Anywhere", &tt), 0);
    EXPECT_EQ(tt, 0);
    EXPECT_EQ(fntFaceIsTrueType(2, face.c_str(), &tt), 1);
    HDC dc = GetDC(nullptr);
    EXPECT_TRUE(fntIsScalable(dc, face.c_str()));
    EXPECT_FALSE(fntIsScalable(dc, "No Such Face Anywhere"));
    ReleaseDC(nullptr, dc);
}

TEST(FontFamilies, EachFamilyOnce)
{
    GmHandle list = fntListFamilies(nullptr, 0);
    ASSERT_NE(list, nullptr);
    std::string text;
    {
        // The inner block ends the lock before the memory is freed; the text has been copied out
        // by then.
        GmLock<char> p(list);
        text = p.get();
    }
    gmFree(list);
    // The line feed belongs to the search, so a longer name that merely begins with this face does
    // not match.
    std::string line = ttFace() + "\n";
    EXPECT_NE(text.find(line), std::string::npos);
    // The first and the last match are at the same place, so the face is listed once.
    EXPECT_EQ(text.find(line), text.rfind(line));
    EXPECT_EQ(text.back(), '\n');
}

TEST(FontMeasure, CrLfEndsTwoLines)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf;
    fntMakeLogFont(&lf, "Arial", 12, 0);
    // Replaces the page height -240 by pixels, since a new memory context measures in pixels.
    lf.lfHeight = -16;
    RECT r;
    // CR and LF each end a line, so the text counts as "a", an empty line and "b".
    EXPECT_EQ(fntMeasureLines(dc, "a\r\nb", 4, &lf, &r), 3);
    int32_t line = 0;
    // Outputs that are not wanted may be null; only the line height is asked for.
    fntGetLogFontMetrics(dc, &lf, nullptr, nullptr, nullptr, &line, nullptr);
    EXPECT_EQ(r.bottom, 3 * line);
    EXPECT_GT(r.right, 0);
    RECT one;
    EXPECT_EQ(fntMeasureLines(dc, "a", 1, &lf, &one), 1);
    // The width is that of the widest line, not a sum: the line with "b" adds nothing to a lone
    // "a".
    EXPECT_EQ(one.right, r.right);
    // The length decides, not the text: with 0 the two letters are ignored and the rectangle has
    // no height.
    EXPECT_EQ(fntMeasureLines(dc, "ab", 0, &lf, &one), 0);
    EXPECT_EQ(one.bottom, 0);
    DeleteDC(dc);
}

TEST(FontMeasure, FitToBoxLeavesScalableFacesAlone)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf;
    fntMakeLogFont(&lf, ttFace().c_str(), 12, 0);
    LOGFONTA before = lf;
    RECT box = {0, 0, 100, 50};
    fntFitToBox(dc, "abc", 3, &lf, &box, 0);
    // Compares the whole record, so no field may change, not even one that has no effect on a
    // scalable face.
    EXPECT_EQ(memcmp(&lf, &before, sizeof lf), 0);
    fntScalableOrArial(dc, &lf);
    EXPECT_STREQ(lf.lfFaceName, before.lfFaceName);
    fntMakeLogFont(&lf, "No Such Face Anywhere", 12, 0);
    // A face that is not known to be scalable is replaced by Arial; the scalable one above kept
    // its name.
    fntScalableOrArial(dc, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    fntMakeLogFont(&lf, "No Such Face Anywhere", 12, 0);
    lf.lfHeight = -20;
    fntFitToBox(dc, "abc", 3, &lf, &box, 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfCharSet, 255);
    EXPECT_EQ(lf.lfPitchAndFamily, 18);
    // Unlike the scalable case above, the replacement also gets a width of its own to fit the box.
    EXPECT_GT(lf.lfWidth, 0);
    DeleteDC(dc);
}

TEST(FontChooser, FlagWords)
{
    // In these cases printer fonts are asked for only with a printer present and option bit 2
    // clear. Bit 1 with a printer still keeps the screen fonts. Option 9 without a printer names
    // neither source and leaves just the TrueType limit.
    struct Case {
        int16_t options;
        bool printer;
        DWORD flags;
    } cases[] = {
        {0, false, 0x15C | CF_SCREENFONTS | CF_SCRIPTSONLY},
        {0, true, 0x15C | CF_SCREENFONTS | CF_PRINTERFONTS | CF_SCRIPTSONLY},
        {2, true, 0x15C | CF_SCREENFONTS | CF_SCRIPTSONLY},
        {1, true, 0x15C | CF_PRINTERFONTS | CF_SCREENFONTS | CF_SCRIPTSONLY},
        {9, false, 0x15C | CF_TTONLY | CF_SCRIPTSONLY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fntChooseFontFlags(c.options, c.printer), c.flags) << c.options << " " << c.printer;
    // The vertical chooser asks for printer fonts even with option 2, which drops them above, and
    // takes TrueType only. The mask leaves the other flags out of the comparison.
    EXPECT_EQ(fntChooseVerticalFlags(2, true) & (CF_PRINTERFONTS | CF_TTONLY),
              static_cast<DWORD>(CF_PRINTERFONTS | CF_TTONLY));
    EXPECT_EQ(fntChooseFontPlainFlags(false), 0x116u);
    EXPECT_EQ(fntChooseFontPlainFlags(true), 0x116u | CF_INITTOLOGFONTSTRUCT);
    // A chosen 10.5 pt loses its fraction.
    EXPECT_EQ(fntChosenHeight(105), -200);
    // The argument is in tenths of a point: 120 is 12 points, so -240.
    EXPECT_EQ(fntChosenHeight(120), -240);
}

TEST(FontChooser, OpensOnTheProgramTemplateAndCancels)
{
    LOGFONTA lf;
    fntMakeLogFont(&lf, "Arial", 12, kFontBold);
    LOGFONTA before = lf;
    // A value the function would not store itself, to show that cancelling leaves the output
    // alone.
    int32_t changed = 7;
    // The steps must be in place before the call, because it does not return until the dialog is
    // closed.
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_FALSE(fntChooseFont(nullptr, &lf, &changed));
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.caption, "Font");
    EXPECT_FALSE(seen.at(1136).className.empty());   // the face box
    EXPECT_TRUE(seen.at(1139).className.empty());    // no colour box
    EXPECT_EQ(memcmp(&lf, &before, sizeof lf), 0);
    EXPECT_EQ(changed, 7);
    DialogDriver plain({dlgPress(IDCANCEL)});
    EXPECT_FALSE(fntChooseFontPlain(nullptr, &lf));
    EXPECT_EQ(plain.stepsRun(), 1u);
}

TEST(FontChooser, OkStoresThePageHeight)
{
    LOGFONTA lf;
    fntMakeLogFont(&lf, "Arial", 12, 0);
    int32_t changed = 7;
    DialogDriver d({dlgPress(IDOK)});
    ASSERT_TRUE(fntChooseFont(nullptr, &lf, &changed));
    // The height is in page units, 20 to the point, so the remainder is 0 for a whole size.
    EXPECT_EQ(lf.lfHeight % 20, 0);   // whole points
    EXPECT_LT(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWidth, 0);
}

TEST(FontChooser, NoVerticalFaceClosesTheDialog)
{
    MsgRecorder rec;
    LOGFONTA lf;
    fntMakeLogFont(&lf, "Arial", 12, 0);
    LOGFONTA before = lf;
    int32_t changed = 7;
    DialogDriver d({dlgPress(IDCANCEL)});   // only used when a vertical face exists
    EXPECT_FALSE(fntChooseVerticalFont(nullptr, &lf, &changed));
    // No step run means the dialog closed by itself before the driver could press anything. Which
    // branch applies depends on the fonts installed, and both must leave the record and the flag
    // untouched.
    if (d.stepsRun() == 0) {
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text, "Can not find any vertical font.  Dialog will be closed.");
        EXPECT_EQ(rec.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    } else {
        EXPECT_EQ(d.seen(0).before.caption, "Select Vertical Font");
    }
    EXPECT_EQ(memcmp(&lf, &before, sizeof lf), 0);
    EXPECT_EQ(changed, 7);
}

TEST(FontChooser, KeepVerticalFacesOnAFilledCombo)
{
    ComboDialog d;
    // Wanted and unwanted names alternate, so a loop that skips an entry after deleting one would
    // be noticed.
    for (const char* t : {"Arial", "@Gothic", "Courier", "@Mincho"}) cbAddString(d.combo(), t);
    EXPECT_EQ(fntKeepVerticalFaces(d.combo()), 2);
    EXPECT_EQ(comboItems(d.combo()), (std::vector<std::string>{"@Gothic", "@Mincho"}));
    cbReset(d.combo());
    cbAddString(d.combo(), "Arial");
    // The answer is the number of faces left, and 0 is what tells a caller that there is no
    // vertical face.
    EXPECT_EQ(fntKeepVerticalFaces(d.combo()), 0);
}

TEST(FontSizeDialog, DecimalsAndLetters)
{
    MsgRecorder rec;
    int32_t height = -240;
    // The first step is refused and the dialog stays open, so the second step acts on the same
    // dialog.
    DialogDriver d({dlgSetPress(1102, "abc", IDOK), dlgSetPress(1102, "10.5", IDOK)});
    EXPECT_EQ(fntSelectSize(nullptr, ttFace().c_str(), &height), 1);
    // 10.5 x 20 = 210, and the height stays negative as it was passed in.
    EXPECT_EQ(height, -210);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Font size must be a number");
    EXPECT_TRUE(d.seen(0).after.open);                     // letters keep it open
    EXPECT_EQ(d.seen(0).before.caption, "Font Size");
    // The same 27 sizes as the size combo lists for a scalable face.
    EXPECT_EQ(d.seen(0).before.items(1102).size(), 27u);  // a scalable face
    EXPECT_EQ(d.seen(0).before.text(1303), "[Scalable]");
}

TEST(FontSizeDialog, ShowsTheSizeAndCancelKeepsIt)
{
    int32_t height = -210;
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(fntSelectSize(nullptr, ttFace().c_str(), &height), 0);
    EXPECT_EQ(height, -210);
    EXPECT_EQ(d.seen(0).before.text(1102), "10.5");
    height = -240;
    POINT at = {30, 40};
    DialogDriver d2({dlgPress(IDOK)});
    EXPECT_EQ(fntSelectSizeAt(nullptr, ttFace().c_str(), &height, &at), 1);
    // Confirming without a change answers 1 all the same; the result tells OK from Cancel, not
    // whether the size differs.
    EXPECT_EQ(height, -240);
    EXPECT_EQ(d2.seen(0).before.text(1102), "12");
    // The list starts at 6 points, and index 6 is the entry for 12.
    EXPECT_EQ(d2.seen(0).before.at(1102).selected, std::vector<int>{6});
    height = -240;
    DialogDriver d3({dlgSetPress(1102, "14", IDOK)});
    EXPECT_EQ(fntSelectSize(nullptr, ttFace().c_str(), &height), 1);
    EXPECT_EQ(height, -280);
}

TEST(FontWeightDialog, NineWeightsAndTheChosenOne)
{
    int32_t weight = 400;
    // Index 6 of the list stands for (6 + 1) x 100 = 700.
    DialogDriver d({DlgStep().select(100, 6).press(IDOK)});
    EXPECT_EQ(fntSelectWeight(nullptr, &weight), 1);
    EXPECT_EQ(weight, 700);
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.caption, "Font Weight");
    EXPECT_EQ(seen.items(100), (std::vector<std::string>{"100", "200", "300", "400", "500", "600",
                                                         "700", "800", "900"}));
    weight = 300;
    DialogDriver d2({dlgPress(IDCANCEL)});
    EXPECT_EQ(fntSelectWeight(nullptr, &weight), 0);
    EXPECT_EQ(weight, 300);
    // Weight 300 is preselected at 300 / 100 - 1 = 2.
    EXPECT_EQ(d2.seen(0).before.at(100).selected, std::vector<int>{2});
}

TEST(FontLists, ListFacesIsWhatTheComboShowsEachOnce)
{
    ComboDialog d;
    // The list depends on the shared options, so they are set here and not taken from an earlier
    // test.
    fntSetListOptions(0);
    const std::vector<std::string> faces = fntListFaces(d.combo(), false);
    ASSERT_GT(faces.size(), 0u);
    // Compares each pair without regard to case, so two spellings of one face count as a repeat.
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(_stricmp(faces[i].c_str(), faces[j].c_str()), 0) << faces[i];
    fntFillFaceCombo(d.combo(), 0);
    EXPECT_EQ(comboItems(d.combo()).size(), faces.size());
    // Without a printer the reference device is the window's screen.
    EXPECT_EQ(fntListFaces(d.combo(), true).size(), faces.size());
}

namespace {
// Character height (cell less internal leading) in pixels of a font made
// from a record in page units, drawn on a screen context in plain pixels.
int drawnCharPixels(const LOGFONTA& pageFont)
{
    LOGFONTA lf = pageFont;
    // Page units are 1440 to the inch: at 96 pixels an inch -240 becomes -240 x 96 / 1440 = -16.
    lf.lfHeight = unPageToScreenY(lf.lfHeight);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HFONT f = fntCreate(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE ext = {};
    GetTextExtentPoint32A(dc, "Hg", 2, &ext);
    // The font has to leave the context first, as GDI does not delete an object that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // The measured text height must agree with the metrics, which shows that both speak of the
    // same selected font.
    EXPECT_EQ(ext.cy, tm.tmHeight);
    // A negative lfHeight asks for the character height without the internal leading, so this is
    // the number to compare with the point size.
    return tm.tmHeight - tm.tmInternalLeading;
}

// Types a size into the font dialog and confirms it. It has to return void because ASSERT_TRUE
// leaves the function with a plain return, and such a failure ends only this helper, not the
// calling test.
void choosePoints(LOGFONTA* lf, const char* size)
{
    // Starts at 10 points, which differs from the sizes the callers type, so the changed flag must
    // come back as 1.
    fntMakeLogFont(lf, "Arial", 10, 0);
    int32_t changed = 0;
    DialogDriver d({dlgSetPress(1138, size, IDOK)});
    ASSERT_TRUE(fntChooseFont(nullptr, lf, &changed));

    EXPECT_EQ(changed, 1);
}
}  // namespace

TEST(FontChooser, TwelvePointsWithoutAPrinterDrawTwelvePoints)
{
    // A precondition: a printer context left over from another test would make this the printer
    // case.
    ASSERT_EQ(prnGetIC(), nullptr);
    // Fixes the resolution, so the expected pixels do not depend on the screen of the machine.
    unSetScreenRes(96, 96);
    struct Case {
        const char* typed;
        int32_t height, pixels;   // page units; character pixels at 96 an inch
    } cases[] = {{"12", -240, 16}, {"24", -480, 32}, {"13", -260, 17}, {"9", -180, 12}};
    for (const Case& c : cases) {
        LOGFONTA lf;
        choosePoints(&lf, c.typed);
        EXPECT_EQ(lf.lfHeight, c.height) << c.typed;
        EXPECT_EQ(drawnCharPixels(lf), c.pixels) << c.typed;
    }
    // Opened on 12 points and confirmed as it stands.
    LOGFONTA lf;
    // Opening and confirming must give the same height back, so repeated use does not let the size
    // drift.
    fntMakeLogFont(&lf, "Arial", 12, 0);
    int32_t changed = 7;
    DialogDriver d({dlgPress(IDOK)});
    ASSERT_TRUE(fntChooseFont(nullptr, &lf, &changed));
    EXPECT_EQ(lf.lfHeight, -240);
}

TEST(FontChooser, TwelvePointsOnAPrinterDrawTwelvePoints)
{
    // Must be in place before prnStart, which then finds this printer.
    FakePrinter fake;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    ASSERT_NE(prnGetIC(), nullptr);
    unSetScreenRes(96, 96);
    LOGFONTA lf;
    choosePoints(&lf, "12");
    // Releases the printer context that the test without a printer requires to be null. The height
    // below is already in page units and no longer needs it.
    prnFree();
    EXPECT_EQ(lf.lfHeight, -240);
    EXPECT_EQ(drawnCharPixels(lf), 16);
}

TEST(FontChooser, SizeLineFollowsTheBoxText)
{
    // A size box as the chooser has it: a list always shown under an edit line.
    struct SizeBox {
        HWND w = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_SIMPLE | CBS_HASSTRINGS, 0, 0, 60, 120,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ~SizeBox() { DestroyWindow(w); }
        HWND combo() const { return w; }
    } d;
    ASSERT_NE(d.combo(), nullptr);
    for (const char* t : {"6", "8", "12", "24"}) cbAddString(d.combo(), t);
    // Begins with the first entry selected, so a call that did nothing would fail in the first
    // case.
    SendMessageA(d.combo(), CB_SETCURSEL, 0, 0);
    struct Case {
        const char* text;
        int32_t index;
        LRESULT selected;
    } cases[] = {{"12", 2, 2}, {"24", 3, 3}, {"6", 0, 0}, {"13", -1, CB_ERR}, {"", -1, CB_ERR}};
    for (const Case& c : cases) {
        // Setting the text does not move the list selection; bringing the two together is the work
        // of fntSelectShownSize.
        SetWindowTextA(d.combo(), c.text);
        EXPECT_EQ(fntSelectShownSize(d.combo()), c.index) << c.text;
        EXPECT_EQ(SendMessageA(d.combo(), CB_GETCURSEL, 0, 0), c.selected) << c.text;
        // The typed text must survive: removing a selection in a combo box also clears its edit
        // line, so for "13" the text has to be kept or put back.
        char now[16] = "";
        GetWindowTextA(d.combo(), now, sizeof now);
        EXPECT_STREQ(now, c.text);
    }
    EXPECT_EQ(fntSelectShownSize(nullptr), -1);
    fntShowSize(d.combo(), 8);
    EXPECT_EQ(SendMessageA(d.combo(), CB_GETCURSEL, 0, 0), 1);
    fntShowSize(d.combo(), 0);   // no size: the box stays as it was
    EXPECT_EQ(SendMessageA(d.combo(), CB_GETCURSEL, 0, 0), 1);
    // A size that is not in the list takes the selection away but still shows as text.
    fntShowSize(d.combo(), 11);
    EXPECT_EQ(SendMessageA(d.combo(), CB_GETCURSEL, 0, 0), CB_ERR);
    char now[16] = "";
    GetWindowTextA(d.combo(), now, sizeof now);
    EXPECT_STREQ(now, "11");
}
