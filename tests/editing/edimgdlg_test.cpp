// The picture effect dialogs of the Bitmap menu, driven as a user drives
// them on a real page view: their start values, sliders held to their
// limits, the error boxes of bad fields, the preview button, Cancel and
// OK; and the soften-edges pixel work on pictures of one grey.
#include "tests/editing/seltest_util.h"
#include <commctrl.h>
#include <cstring>
#include <vector>
#include "editing/edimgdlg.h"
#include "editing/edimgdlgs.h"
#include "foundation/dib.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "graphics/imgeffect.h"
#include "model/obdata.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"

namespace {
const uint32_t kGrey = 0x282828;   // 40, 40, 40

// A w x h 24-bit picture of one colour (0xRRGGBB) as a new bitmap object.
GmHandle greyPicture(int w, int h, uint32_t rgb = kGrey)
{
    // Rows are padded to a multiple of four bytes: 40 pixels take exactly 120 bytes, while a
    // single pixel takes 4 instead of 3.
    const int32_t row = ((w * 24 + 31) / 32) * 4;
    // A 24-bit picture has no palette, so the pixels start right after the 40 bytes of the header.
    GmHandle dib = gmReAlloc(nullptr, 40 + row * h);
    {
        GmLock<unsigned char> p(dib);
        BITMAPINFOHEADER bi = {};
        bi.biSize = 40;
        bi.biWidth = w;
        bi.biHeight = h;
        bi.biPlanes = 1;
        bi.biBitCount = 24;
        bi.biSizeImage = row * h;
        memcpy(p.get(), &bi, 40);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* px = p.get() + 40 + y * row + 3 * x;
                // A DIB stores blue first, then green, then red.
                px[0] = rgb & 0xFF;
                px[1] = (rgb >> 8) & 0xFF;
                px[2] = (rgb >> 16) & 0xFF;
            }
    }
    GmHandle o = bmpNewFromDibH(dib, PagePoint{1440, 1440}, 1);
    // The tests go on reading the object after this, so it must not depend on the DIB it was made
    // from.
    gmFree(dib);
    return o;
}

// The stored pixel (x from the left, y from the top) as 0xRRGGBB.
uint32_t pixelAt(GmHandle h, int x, int y)
{
    GmLock<ObjRec> r(h);
    BmpView v;
    // The value for failure has its top byte set. A real pixel is built from three bytes and
    // leaves that byte 0, so a failed read cannot match an expected colour.
    if (!r || !bmpCheck(r.get(), &v) || v.mode != kBmpModeDib) return 0xFF000000;
    const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(v.header);
    const int bytes = bh->biBitCount / 8;
    // Pictures with fewer than 24 bits are refused and not looked up in their palette.
    // APalettePictureIsWidenedToTrueColour relies on this.
    if (bytes < 3 || x < 0 || y < 0 || x >= v.width || y >= v.height) return 0xFF000000;
    const int32_t stride = dibRowStride(v.width, bh->biBitCount);
    // A positive height means that the bottom row is stored first: in a picture 30 high, y = 0 is
    // found in stored row 29. A negative height means top row first.
    const int row = bh->biHeight < 0 ? y : v.height - 1 - y;
    const unsigned char* px = v.bits + row * stride + x * bytes;
    return (px[2] << 16) | (px[1] << 8) | px[0];
}

// The handle must name an existing object. The links to the neighbours belong to the header, so
// equal bytes also mean that the object kept its place in the list.
std::vector<unsigned char> imgDlgBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// Joins the texts of the recorded boxes for the failure message, so a wrong count shows which
// boxes came up.
std::string textsOf(const MsgRecorder& r)
{
    std::string all;
    for (const RecordedBox& b : r.boxes()) all += "[" + b.text + "]";
    return all;
}

struct Probe {
    int x, y;
    uint32_t rgb;
};

void expectProbes(GmHandle h, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_EQ(pixelAt(h, p.x, p.y), p.rgb) << what << " at " << p.x << "," << p.y;
}

// Repeats one value in all three channels without clamping, so v has to lie between 0 and 255.
// grey(40) equals kGrey.
uint32_t grey(int v) { return (v << 16) | (v << 8) | v; }

// Draws the dialog's preview button into a memory picture of its size, as
// the dialog draws it on the screen.
void capturePreview(HWND dlg, Dib32** out)
{
    // The caller owns the picture returned in out and has to delete it.
    HWND button = GetDlgItem(dlg, 150);
    RECT rc;
    GetClientRect(button, &rc);
    *out = new Dib32(rc.right, rc.bottom);
    DRAWITEMSTRUCT di = {};
    di.CtlType = ODT_BUTTON;
    di.CtlID = 150;
    di.itemAction = ODA_DRAWENTIRE;
    di.hwndItem = button;
    di.hDC = (*out)->dc;
    di.rcItem = rc;
    // The message is sent and not posted: the dialog has finished drawing when the call returns,
    // so the local structure stays valid for as long as it is needed.
    SendMessageA(dlg, WM_DRAWITEM, 150, reinterpret_cast<LPARAM>(&di));
}
}  // namespace

// --- the soften-edges pixel work ------------------------------------------

TEST(ImgSoftenPixels, ChannelShiftsTowardWhiteOrBlack)
{
    // The change counts in thousandths of 255, is rounded to the nearest step and the result held
    // to 0..255. 334 gives 85.17, so 100 becomes 185; 100 gives 25.5, so 40 becomes 66; 668 gives
    // 170, and 100 + 170 stops at 255.
    const struct {
        int v, change, want;
    } cases[] = {{100, 334, 185}, {40, 334, 125}, {40, 668, 210}, {100, 668, 255}, {40, 1000, 255},
                 {100, 2000, 255}, {100, 0, 100},  {40, 100, 66},   {100, -334, 15}, {200, -334, 115},
                 {200, -668, 30},  {100, -1000, 0}, {255, 500, 255}, {0, 500, 128},  {0, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(imgShiftChannel(static_cast<uint8_t>(c.v), c.change), c.want) << c.v << " by " << c.change;
}

TEST(ImgSoftenPixels, RectangularTenInThreeStepsMakesRingsOfThreePixels)
{
    GmHandle o = greyPicture(40, 30);
    // Size 10 in 3 steps gives rings 10 / 3 = 3 pixels wide. Three rings use up 9 pixels, and the
    // one left over is the outermost, which is why x = 0 and x = 39 stay grey.
    ASSERT_EQ(imgSoftenEdges(o, kImgSoftRect, 0, 10, 3, false, nullptr), 1);
    // Inner rectangle 10..30 x 10..20; rings 7-9 at 334 (+85), 4-6 at 668
    // (+170), 1-3 at 1000; the outermost row and column keep their grey.
    expectProbes(o,
                 {{0, 15, kGrey}, {1, 15, grey(255)}, {3, 15, grey(255)}, {4, 15, grey(210)}, {6, 15, grey(210)},
                  {7, 15, grey(125)}, {9, 15, grey(125)}, {10, 15, kGrey}, {20, 15, kGrey}, {29, 15, kGrey},
                  {30, 15, grey(125)}, {36, 15, grey(255)}, {38, 15, grey(255)}, {39, 15, kGrey},
                  {20, 0, kGrey}, {20, 2, grey(255)}, {20, 5, grey(210)}, {20, 8, grey(125)}, {20, 29, kGrey},
                  {0, 0, kGrey}, {1, 1, grey(255)}, {8, 8, grey(125)}},
                 "white");
    gmFree(o);
}

TEST(ImgSoftenPixels, BlackDarkensTheSameRings)
{
    GmHandle o = greyPicture(40, 30, grey(200));
    ASSERT_EQ(imgSoftenEdges(o, kImgSoftRect, 0, 10, 3, true, nullptr), 1);
    // The same rings as in the white test, subtracted: 200 - 85 = 115 in the inner ring, 200 - 170
    // = 30 in the middle one, and 0 in the outer one, where the full 255 is taken off.
    expectProbes(o, {{0, 15, grey(200)}, {2, 15, 0}, {5, 15, grey(30)}, {8, 15, grey(115)}, {15, 15, grey(200)}},
                 "black");
    gmFree(o);
}

TEST(ImgSoftenPixels, IndividualEdgesLeftAndTopLightenTheCornerTwice)
{
    GmHandle o = greyPicture(40, 30);
    // A step count of 0 gives one strip for each pixel of the size. Where the strips of two edges
    // cross, both are applied: at (9, 9) grey 40 becomes 66 from the left edge and 92 from the
    // top. The right and bottom edges are not in the mask, so (39, 20) and (20, 29) keep their
    // grey.
    ASSERT_EQ(imgSoftenEdges(o, kImgSoftEach, kImgEdgeLeft | kImgEdgeTop, 10, 0, false, nullptr), 1);
    // Ten strips of one pixel, 100 more each toward the edge (+26 a step).
    expectProbes(o,
                 {{9, 20, grey(66)}, {20, 9, grey(66)}, {9, 9, grey(92)}, {8, 20, grey(91)}, {0, 20, grey(255)},
                  {0, 0, grey(255)}, {20, 20, kGrey}, {10, 20, kGrey}, {39, 20, kGrey}, {20, 29, kGrey}},
                 "left and top");
    gmFree(o);
}

TEST(ImgSoftenPixels, AnEllipseReachesTheCornersOnItsLastRing)
{
    GmHandle o = greyPicture(40, 30);
    ASSERT_EQ(imgSoftenEdges(o, kImgSoftEllipse, 0, 10, 0, false, nullptr), 1);
    // The corners lie outside any ellipse that fits into the picture, so white there shows that
    // the last ring is carried out to the picture's own corners.
    expectProbes(o, {{0, 0, grey(255)}, {39, 29, grey(255)}, {20, 15, kGrey}}, "ellipse");
    gmFree(o);
}

TEST(ImgSoftenPixels, SizeZeroLeavesThePictureAlone)
{
    GmHandle o = greyPicture(40, 30);
    // Size 0 counts as success for each of the three shapes, although not a byte of the record may
    // change.
    const std::vector<unsigned char> before = imgDlgBytesOf(o);
    for (int16_t shape : {kImgSoftRect, kImgSoftEllipse, kImgSoftEach})
        EXPECT_EQ(imgSoftenEdges(o, shape, 15, 0, 3, false, nullptr), 1);
    EXPECT_EQ(imgDlgBytesOf(o), before);
    gmFree(o);
}

TEST(ImgSoftenPixels, AOnePixelPictureAndAnEdgeAsWideAsThePicture)
{
    GmHandle one = greyPicture(1, 1);
    EXPECT_EQ(imgSoftenEdges(one, kImgSoftRect, 0, 1, 0, false, nullptr), 1);
    EXPECT_EQ(pixelAt(one, 0, 0), kGrey);   // the inner shape is empty: nothing to ring
    // Separate edges have no inner shape. Size 1 gives one strip at the full shift, and the single
    // pixel lies in it, so 40 goes to 255.
    EXPECT_EQ(imgSoftenEdges(one, kImgSoftEach, 15, 1, 0, false, nullptr), 1);
    EXPECT_EQ(pixelAt(one, 0, 0), grey(255));
    gmFree(one);
}

// --- restoring a saved record ------------------------------------------------

TEST(ImgRestoreCopy, TheTargetGrowsToTheSourceAndKeepsItsPlace)
{
    GmHandle big = greyPicture(40, 30);
    GmHandle small = greyPicture(2, 2, 0xFF0000);
    // Two small blocks stand in for neighbours. Their handles differ from anything the source
    // record holds, so the test can tell kept links from copied ones.
    GmHandle prev = gmReAlloc(nullptr, 4), next = gmReAlloc(nullptr, 4);
    {
        GmLock<ObjRec> r(small);
        r->prev = prev;
        r->next = next;
    }
    ASSERT_LT(gmSize(small), gmSize(big));
    EXPECT_EQ(imgRestoreCopy(nullptr, small, big), small);
    // The grown block may be up to 4 bytes smaller than the source's block; the record length
    // below has to match exactly.
    EXPECT_GE(gmSize(small), gmSize(big) - 4);
    // This pixel did not exist in the 2 x 2 picture, so reading the source's grey here proves that
    // size and pixels both came across.
    EXPECT_EQ(pixelAt(small, 39, 29), kGrey);
    {
        GmLock<ObjRec> r(small);
        EXPECT_EQ(r->length, GmLock<ObjRec>(big)->length);
        EXPECT_EQ(r->prev, prev);
        EXPECT_EQ(r->next, next);
        // The links are cleared before the blocks they name are freed.
        r->prev = r->next = nullptr;
    }
    gmFree(prev);
    gmFree(next);
    gmFree(small);
    gmFree(big);
}

TEST(ImgRestoreCopy, ALengthWordPastItsBlockCopiesNothing)
{
    GmHandle a = greyPicture(4, 4);
    GmHandle b = greyPicture(4, 4, 0xFF0000);
    const std::vector<unsigned char> before = imgDlgBytesOf(a);
    {
        GmLock<ObjRec> r(b);
        // The record now claims 100 bytes more than its block holds. The copy has to be refused as
        // a whole, not cut down to what fits.
        r->length = static_cast<int32_t>(gmSize(b)) + 100;
    }
    EXPECT_EQ(imgRestoreCopy(nullptr, a, b), nullptr);
    EXPECT_EQ(imgRestoreCopy(nullptr, a, nullptr), nullptr);
    // Copying a record onto itself is refused as well, in the same way as a missing source.
    EXPECT_EQ(imgRestoreCopy(nullptr, a, a), nullptr);
    EXPECT_EQ(imgDlgBytesOf(a), before);
    gmFree(a);
    gmFree(b);
}

// --- the dialogs on a page view ---------------------------------------------

struct ImgDlgView : SelView {
    GmHandle pic = nullptr;
    void SetUp() override
    {
        SelView::SetUp();
        pic = greyPicture(40, 30);
        wsAppendObj(view, pic);
        selSwitchTo(view, pic);
        // Appending and selecting may mark the page as modified. Clearing the mark last means that
        // a later wsIsModified speaks for the command under test alone.
        wsClearModified(view);
    }
};

TEST_F(ImgDlgView, AdjustColorStartsAtZeroWithInstantPreviewAndOkKeepsThePicture)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(imgColorCommand(view, pic), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    // A snapshot named before is taken when the step's own actions have run but its button has not
    // been pressed yet; after is taken once the button has been handled.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Adjust Color");
    for (int id : {1008, 1010, 1012, 1014}) EXPECT_EQ(s.text(id), "0") << id;
    EXPECT_EQ(s.at(200).checked, BST_CHECKED);
    EXPECT_EQ(s.text(200), "&Instant Preview");
    EXPECT_EQ(s.text(300), "&Reset");
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(imgDlgBytesOf(pic), before);
    // OK with all values at 0 still counts as a change: the step is kept and the page marked, even
    // though the record has the same bytes.
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(boxes.realBoxes(), 0u);
}

TEST_F(ImgDlgView, AdjustColorRefusesOutOfRangeAndLettersAndKeepsTheFocus)
{
    bool focusAfterRange = false, focusAfterLetters = false;
    DWORD selAfterRange = 0;
    auto focusOn = [](HWND d, int id) { return GetFocus() == GetDlgItem(d, id); };
    // The second step looks at the focus only after the box of the first has been answered. It
    // then puts 0 back into 1008, so that the letters in 1012 are the one bad entry left.
    DialogDriver d({dlgSetPress(1008, "150", IDOK),
                    DlgStep()
                        .run([&](HWND dlg) {
                            focusAfterRange = focusOn(dlg, 1008);
                            // EM_GETSEL packs the start of the selection into the low word and its
                            // end into the high word.
                            selAfterRange = static_cast<DWORD>(SendDlgItemMessageA(dlg, 1008, EM_GETSEL, 0, 0));
                        })
                        .set(1008, "0")
                        .set(1012, "abc")
                        .press(IDOK),
                    DlgStep().run([&](HWND dlg) { focusAfterLetters = focusOn(dlg, 1012); }).press(IDCANCEL)});
    EXPECT_EQ(imgColorCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 3u);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(boxes.realBoxes(), 2u) << textsOf(boxes);
    EXPECT_EQ(boxes.boxes()[0].text, "Value must be between -100 and 100");
    EXPECT_EQ(boxes.boxes()[1].text, "Must be an integer");
    EXPECT_TRUE(focusAfterRange);
    // A selection from 0 to 3 is the whole rejected text "150", so the next keystroke replaces it.
    EXPECT_EQ(LOWORD(selAfterRange), 0);
    EXPECT_EQ(HIWORD(selAfterRange), 3);
    EXPECT_TRUE(focusAfterLetters);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(ImgDlgView, AdjustColorWithoutAnObjectSaysSo)
{
    DialogDriver d({dlgPress(IDCANCEL)});
    GmHandle none = nullptr;
    EXPECT_EQ(imgColorDlg(view, &none, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(d.stepsRun(), 0u);
    ASSERT_EQ(boxes.realBoxes(), 1u) << textsOf(boxes);
    EXPECT_EQ(boxes.last().text, "You must select an object first.");
    // The low four bits of a box type hold its set of buttons; masking drops the icon bits.
    EXPECT_EQ(boxes.last().type & 0xF, static_cast<unsigned>(MB_OK));
}

TEST_F(ImgDlgView, TheCommandsRefuseAnythingButABitmap)
{
    GmHandle box = add(2880, 2880, 720, 720);
    int (*const commands[])(HWND, GmHandle) = {imgColorCommand, imgEffectsCommand, imgSoftenCommand,
                                                imgNoiseCommand, imgOilCommand};
    for (auto cmd : commands) {
        // An older step is planted before each command. That undoKind is 0 afterwards shows that a
        // refusal drops this step too, not merely that it adds none.
        udRecord(view, pic, nullptr, kUdChange, 0);
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(cmd(view, box), 0);
        EXPECT_EQ(cmd(view, nullptr), 0);
        EXPECT_EQ(d.stepsRun(), 0u);
        EXPECT_EQ(undoKind(), 0);
    }
    EXPECT_EQ(boxes.realBoxes(), 0u);
}

TEST_F(ImgDlgView, InstantPreviewOffLeavesThePageAloneAndCancelRestoresIt)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    std::vector<unsigned char> duringOff, afterPreviews;
    // A step that ends in press(0) leaves the dialog open, so both steps work on the same dialog
    // and the values carry over.
    DialogDriver d({DlgStep()
                        .check(200, false)
                        .scroll(1009, SB_PAGERIGHT, false)
                        .scroll(1011, SB_PAGELEFT, false)
                        .run([&](HWND) { duringOff = imgDlgBytesOf(pic); })
                        .press(0),
                    DlgStep()
                        .check(200, true)
                        .scroll(1009, SB_PAGERIGHT, false)
                        .scroll(1013, SB_LINERIGHT, false)
                        .scroll(1015, SB_PAGELEFT, false)
                        .press(IDCANCEL)});
    EXPECT_EQ(imgColorCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.text(1008), "10");
    EXPECT_EQ(d.seen(0).before.text(1010), "-10");
    EXPECT_EQ(duringOff, before);
    // The second scroll continues from the 10 of the first step. On these sliders a page is 10 and
    // a line is 1, and each edit has the id just below its slider's.
    EXPECT_EQ(d.seen(1).before.text(1008), "20");
    EXPECT_EQ(d.seen(1).before.text(1012), "1");
    EXPECT_EQ(d.seen(1).before.text(1014), "-10");
    // Instant preview was on in the second step, so Cancel has page changes to take back here,
    // unlike in the first.
    EXPECT_EQ(imgDlgBytesOf(pic), before);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(ImgDlgView, ResetPutsTheStartValuesBack)
{
    DialogDriver d({DlgStep().scroll(1009, SB_PAGERIGHT, false).scroll(1015, SB_LINELEFT, false).press(300),
                    dlgPress(IDCANCEL)});
    imgColorCommand(view, pic);
    ASSERT_EQ(d.stepsRun(), 2u);
    // Reset leaves the dialog open, so its edits can still be read after the button was pressed.
    for (int id : {1008, 1010, 1012, 1014}) EXPECT_EQ(d.seen(0).after.text(id), "0") << id;
}

TEST_F(ImgDlgView, SpecialEffectsStartValuesChangeNothing)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(imgEffectsCommand(view, pic), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Special Effects");
    // These are the values at which each effect has nothing to do, so OK may leave the pixels
    // alone and still keep an undo step.
    const struct {
        int id;
        const char* text;
    } starts[] = {{1001, "0"}, {1011, "1"}, {1021, "64"}, {1031, "0"}, {1041, "100"}};
    for (const auto& c : starts) EXPECT_EQ(s.text(c.id), c.text) << c.id;
    EXPECT_EQ(imgDlgBytesOf(pic), before);
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(ImgDlgView, SlidersStopAtTheirLimits)
{
    // Each row: one scroll notification on a fresh dialog and the edit's text.
    const struct {
        // The size of a page differs by slider: it is 10 for 1032 (0 to 10) and 1002 (0 to -10),
        // but 8 for 1042 (100 to 92) and 1022 (64 to 56).
        int bar, edit, code;
        const char* text;
    } cases[] = {
        {1032, 1031, SB_LINELEFT, "1"},    // mosaic starts at 0 but never goes below 1
        {1032, 1031, SB_PAGERIGHT, "10"},
        {1042, 1041, SB_PAGERIGHT, "100"}, // solarize at its top: still counts, stays
        {1042, 1041, SB_PAGELEFT, "92"},
        {1022, 1021, SB_PAGELEFT, "56"},
        {1012, 1011, SB_LINELEFT, "1"},
        {1002, 1001, SB_PAGELEFT, "-10"},
        {1002, 1001, SB_THUMBTRACK, "0"},  // tracking does not act
    };
    for (const auto& c : cases) {
        // Each row opens its own dialog and cancels it, so the scroll starts from the start values
        // and not from the previous row's result.
        DialogDriver d({DlgStep().scroll(c.bar, c.code, false).press(IDCANCEL)});
        EXPECT_EQ(imgEffectsCommand(view, pic), 0);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.text(c.edit), c.text) << c.bar << " " << c.code;
    }
}

TEST_F(ImgDlgView, TheThumbSetsTheValueDirectly)
{
    DialogDriver d({DlgStep()
                        .run([](HWND dlg) {
                            // The position travels in the high word as 16 bits. -37 goes out as
                            // 65499 and has to be read back as a signed number to show as -37.
                            SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-37)),
                                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, 1002)));
                            // 70 lies above this slider's top of 64, so the edit may not follow
                            // it.
                            SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70),
                                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, 1022)));
                        })
                        .press(IDCANCEL)});
    imgEffectsCommand(view, pic);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.text(1001), "-37");
    EXPECT_EQ(d.seen(0).before.text(1021), "64");
}

TEST_F(ImgDlgView, OilPaintRefusesBlockSizeZeroAndItsSliderStaysInOneToSixtyFour)
{
    // The slider holds its value silently: a line left cannot go below 1, and 60 plus a page stops
    // at 64. A typed 0 is not corrected but refused at OK, with a message and the dialog left open
    // for the last step.
    DialogDriver d({DlgStep().scroll(217, SB_LINELEFT, false).press(0),
                    DlgStep().set(216, "60").scroll(217, SB_PAGERIGHT, false).press(0),
                    dlgSetPress(216, "0", IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(imgOilCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 4u);
    EXPECT_EQ(d.seen(0).before.caption, "Oil Paint Effect");
    EXPECT_EQ(d.seen(0).before.text(216), "1");
    EXPECT_EQ(d.seen(1).before.text(216), "64");
    EXPECT_TRUE(d.seen(2).after.open);
    ASSERT_EQ(boxes.realBoxes(), 1u) << textsOf(boxes);
    EXPECT_EQ(boxes.last().text, "Block size must be between 1 and 64.");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(ImgDlgView, AddNoiseRefusesALevelAboveOneHundred)
{
    DialogDriver d({dlgSetPress(210, "101", IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(imgNoiseCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Add Noise");
    // The order of the list is part of the check, as is the entry shown at the start.
    EXPECT_EQ(s.items(214), (std::vector<std::string>{"All Colors", "Red", "Green", "Blue"}));
    EXPECT_EQ(s.text(214), "All Colors");
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.realBoxes(), 1u) << textsOf(boxes);
    EXPECT_EQ(boxes.last().text, "Noise level must be between 0 and 100.");
}

TEST_F(ImgDlgView, AddNoiseOkPutsTheWorkingCopyInPlace)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    // OK is pressed with the level still at 0. The working copy replaces the picture all the same,
    // so the undo step and the modified mark are expected while the bytes stay equal, links
    // included.
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(imgNoiseCommand(view, pic), 1);
    EXPECT_EQ(imgDlgBytesOf(pic), before);   // level 0 adds nothing
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(ImgDlgView, SoftenEdgesStartsAsDescribedAndEnablesByChoice)
{
    // The two clicks together enable 100 to 103, 122 and 123, which
    // SoftenEdgesStartStateHasTheEdgesAndStepsDisabled finds disabled. press(0) keeps the dialog
    // open, so the next step sees the result.
    DialogDriver d({DlgStep().command(182, BN_CLICKED).command(121, BN_CLICKED).press(0), dlgPress(IDCANCEL)});
    EXPECT_EQ(imgSoftenCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    const DlgSnapshot& start = d.seen(0).before;
    EXPECT_EQ(start.caption, "Soften Edges");
    const DlgSnapshot& after = d.seen(1).before;
    EXPECT_EQ(after.at(182).checked, BST_CHECKED);
    EXPECT_EQ(after.at(180).checked, BST_UNCHECKED);
    for (int id : {100, 101, 102, 103, 122, 123}) EXPECT_TRUE(after.at(id).enabled) << id;
    // 160 and 161 show the size of the picture on the page, 40 by 30.
    EXPECT_EQ(after.text(160), "40");
    EXPECT_EQ(after.text(161), "30");
    EXPECT_EQ(after.text(170), "0");
    EXPECT_EQ(after.text(122), "0");
    EXPECT_FALSE(after.at(190).enabled);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(ImgDlgView, SoftenEdgesStartStateHasTheEdgesAndStepsDisabled)
{
    DialogDriver d({dlgPress(IDCANCEL)});
    // The edge colour outlives a dialog, so it is set first; black left over from elsewhere would
    // check 131 instead of 130.
    imgSetSoftenBlack(false);
    imgSoftenCommand(view, pic);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.at(180).checked, BST_CHECKED);
    EXPECT_EQ(s.at(130).checked, BST_CHECKED);
    EXPECT_EQ(s.at(120).checked, BST_CHECKED);
    for (int id : {100, 101, 102, 103, 122, 123}) EXPECT_FALSE(s.at(id).enabled) << id;
}

TEST_F(ImgDlgView, SoftenEdgesRefusesASizeOverBothSides)
{
    // 41 is larger than both sides of the 40 x 30 picture. -1 is refused too, and as it is the
    // second of the two boxes, it is the one whose text is checked below.
    DialogDriver d({dlgSetPress(170, "41", IDOK), dlgSetPress(170, "-1", IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(imgSoftenCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 3u);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(boxes.realBoxes(), 2u) << textsOf(boxes);
    EXPECT_EQ(boxes.last().text, "Edge size must not be greater than the bitmap size");
}

TEST_F(ImgDlgView, SoftenEdgesPreviewShowsTheWorkAndOkPutsItOnThePage)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    int greyAtZero = -1, greyAfterRings = -1;
    std::vector<unsigned char> pageDuring;
    DialogDriver d({DlgStep()
                        .command(170, EN_KILLFOCUS)
                        .run([&](HWND dlg) {
                            Dib32* shot = nullptr;
                            capturePreview(dlg, &shot);
                            // Taken at size 0, this count shows that the preview draws the picture
                            // unscaled and unchanged, which the count after the rings needs as its
                            // base.
                            greyAtZero = shot->count(kGrey);
                            delete shot;
                        })
                        .press(0),
                    DlgStep()
                        .set(122, "3")
                        .set(170, "10")
                        .command(121, BN_CLICKED)
                        .run([&](HWND dlg) {
                            Dib32* shot = nullptr;
                            capturePreview(dlg, &shot);
                            greyAfterRings = shot->count(kGrey);
                            delete shot;
                            // Read while the dialog is still open: the preview already shows the
                            // rings, but the picture on the page must not have them before OK.
                            pageDuring = imgDlgBytesOf(pic);
                        })
                        .press(IDOK)});
    EXPECT_EQ(imgSoftenCommand(view, pic), 1);
    ASSERT_EQ(d.stepsRun(), 2u);
    // The preview shows the 40 x 30 picture unscaled: all grey at size 0;
    // after the rings only the 20 x 10 inside and the outermost frame of
    // 136 pixels keep it.
    EXPECT_EQ(greyAtZero, 1200);
    // The inside gives 20 * 10 = 200 pixels and the frame 40 + 40 + 28 + 28 = 136, together 336.
    EXPECT_EQ(greyAfterRings, 336);
    EXPECT_EQ(pageDuring, before);
    expectProbes(pic, {{0, 15, kGrey}, {2, 15, grey(255)}, {5, 15, grey(210)}, {8, 15, grey(125)}, {15, 15, kGrey}},
                 "after OK");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    // Undo brings the grey back.
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    // (2, 15) lies in the outer ring and was white after OK, so grey here can only come from the
    // saved record.
    EXPECT_EQ(pixelAt(back, 2, 15), kGrey);
}

TEST_F(ImgDlgView, TheEdgeColourIsRememberedBetweenDialogs)
{
    imgSetSoftenBlack(false);
    DialogDriver d({DlgStep().command(131, BN_CLICKED).press(IDCANCEL)});
    imgSoftenCommand(view, pic);
    // Cancel drops the work on the picture but not the choice of colour, which is kept from the
    // moment of the click or the closing of the dialog.
    EXPECT_TRUE(imgSoftenBlack());
    DialogDriver d2({dlgPress(IDCANCEL)});
    imgSoftenCommand(view, pic);
    ASSERT_EQ(d2.stepsRun(), 1u);
    EXPECT_EQ(d2.seen(0).before.at(131).checked, BST_CHECKED);
    // Puts the remembered colour back to white, so that tests run later do not start from this
    // one's choice.
    imgSetSoftenBlack(false);
}

// --- bad input ----------------------------------------------------------------

TEST(ImgSoftenPixels, APalettePictureIsWidenedToTrueColour)
{
    // 4 x 2 pixels of 8 bits, all palette entry 1 (grey 40).
    GmHandle dib = gmReAlloc(nullptr, 40 + 2 * 4 + 2 * 4);
    {
        GmLock<unsigned char> p(dib);
        BITMAPINFOHEADER bi = {};
        bi.biSize = 40;
        bi.biWidth = 4;
        bi.biHeight = 2;
        bi.biPlanes = 1;
        bi.biBitCount = 8;
        // Only two palette entries follow the header, so the pixels begin at 40 + 2 * 4 = 48. Four
        // pixels of one byte fill a row of 4 bytes without padding.
        bi.biClrUsed = 2;
        bi.biSizeImage = 8;
        memcpy(p.get(), &bi, 40);
        // Each entry holds blue, green, red and an unused byte; entry 1 is the grey used by the
        // other tests.
        const unsigned char palette[8] = {0, 0, 0, 0, 40, 40, 40, 0};
        memcpy(p.get() + 40, palette, 8);
        memset(p.get() + 48, 1, 8);
    }
    GmHandle o = bmpNewFromDibH(dib, PagePoint{0, 0}, 1);
    gmFree(dib);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(imgSoftenEdges(o, kImgSoftEach, kImgEdgeLeft, 1, 0, false, nullptr), 1);
    // pixelAt fails on anything below 24 bits, so a match here also proves that the stored picture
    // was widened.
    EXPECT_EQ(pixelAt(o, 0, 0), grey(255));
    EXPECT_EQ(pixelAt(o, 0, 1), grey(255));
    EXPECT_EQ(pixelAt(o, 1, 0), kGrey);
    gmFree(o);
}

TEST(ImgSoftenPixels, ADeviceDependentPictureIsLeftAlone)
{
    GmHandle o = greyPicture(8, 8);
    {
        GmLock<ObjRec> r(o);
        // Only the mode word is changed and the data behind it stays a DIB, so the refusal has to
        // rest on the mode.
        ASSERT_TRUE(obDataSetI16(r.get(), 0, kBmpModeBitmap));
    }
    const std::vector<unsigned char> before = imgDlgBytesOf(o);
    EXPECT_EQ(imgSoftenEdges(o, kImgSoftRect, 0, 2, 0, false, nullptr), 0);
    EXPECT_EQ(imgDlgBytesOf(o), before);
    gmFree(o);
}

TEST(ImgSoftenPixels, AFailedAllocationLeavesThePictureAndLeaksNothing)
{
    MsgRecorder quiet;
    // Each round makes a later allocation fail, to reach the cleanup after every one of the first
    // six.
    for (int n = 1; n <= 6; ++n) {
        GmHandle o = greyPicture(12, 10);
        const std::vector<unsigned char> before = imgDlgBytesOf(o);
        int rc = -1;
        {
            // The count starts after the picture was made and is read before it is freed, so it
            // covers the call alone.
            LeakCheck leaks;
            gmFailAfter(n);
            rc = imgSoftenEdges(o, kImgSoftRect, 0, 3, 0, false, nullptr);
            gmFailAfter(0);
            EXPECT_EQ(leaks.delta(), 0) << n;
        }
        // A failure that comes after the last allocation does not stop the work. The picture is
        // then softened as usual, and only the leak check applies.
        if (rc == 0) {
            EXPECT_EQ(imgDlgBytesOf(o), before) << n;
        }
        gmFree(o);
    }
}

TEST_F(ImgDlgView, NoCopyForTheDialogMeansNoDialog)
{
    // These three take the handle itself. The two dialogs that take its address are run in the
    // second loop.
    int (*const dialogs[])(HWND, GmHandle) = {imgSoftenDlg, imgNoiseDlg, imgOilDlg};
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    for (auto dlg : dialogs) {
        DialogDriver d({dlgPress(IDOK)});
        LeakCheck leaks;
        // Armed after the driver and the leak count are set up, so that the first allocation to
        // fail is one made by the dialog function.
        gmFailAfter(1);
        EXPECT_EQ(dlg(view, pic), 0);
        gmFailAfter(0);
        EXPECT_EQ(d.stepsRun(), 0u);
        EXPECT_EQ(leaks.delta(), 0);
    }
    for (int live = 0; live < 2; ++live) {
        DialogDriver d({dlgPress(IDOK)});
        LeakCheck leaks;
        // The dialog gets the address of a handle and could replace it, so a local copy is passed
        // and must still equal pic afterwards.
        GmHandle h = pic;
        gmFailAfter(1);
        EXPECT_EQ(live ? imgSefDlg(view, &h) : imgColorDlg(view, &h, nullptr, nullptr, nullptr, nullptr), 0);
        gmFailAfter(0);
        EXPECT_EQ(d.stepsRun(), 0u);
        EXPECT_EQ(leaks.delta(), 0);
        EXPECT_EQ(h, pic);
    }
    EXPECT_EQ(imgDlgBytesOf(pic), before);
}

TEST_F(ImgDlgView, ADialogLeavesNoBlockBehind)
{
    // Warm up the module's own lasting blocks (the undo step) first.
    udRecord(view, pic, nullptr, kUdChange, 0);
    int (*const commands[])(HWND, GmHandle) = {imgColorCommand, imgEffectsCommand, imgSoftenCommand,
                                                imgNoiseCommand, imgOilCommand};
    for (auto cmd : commands) {
        // Clears the step before the count is taken; a step dropped during the command would lower
        // the count and could hide a leak.
        udClear(view);
        LeakCheck leaks;
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(cmd(view, pic), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(leaks.delta(), 0);
    }
}

// --- with the effects' pixels -------------------------------------------------

TEST_F(ImgDlgView, InstantPreviewChangesThePageAndCancelPutsItBackBitForBit)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    uint32_t afterOne = 0, afterTwo = 0;
    // Four scrolls change the page one after another. Cancel therefore has to return to the record
    // as it was when the dialog opened, not just one preview back.
    DialogDriver d({DlgStep()
                        .scroll(1009, SB_PAGERIGHT, false)
                        .run([&](HWND) { afterOne = pixelAt(pic, 5, 5); })
                        .scroll(1011, SB_PAGERIGHT, false)
                        .scroll(1013, SB_PAGERIGHT, false)
                        .scroll(1009, SB_PAGERIGHT, false)
                        .run([&](HWND) { afterTwo = pixelAt(pic, 5, 5); })
                        .press(IDCANCEL)});
    EXPECT_EQ(imgColorCommand(view, pic), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(afterOne, grey(66));   // brightness 10: +26 on every channel
    EXPECT_NE(afterTwo, kGrey);
    EXPECT_EQ(imgDlgBytesOf(pic), before);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(ImgDlgView, WithoutInstantPreviewOnlyOkChangesThePage)
{
    std::vector<unsigned char> during;
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    // Leaving the edit is the other way to start a preview besides scrolling, so the notice is
    // sent as well: with 200 unchecked, neither may touch the page.
    DialogDriver d({DlgStep()
                        .check(200, false)
                        .scroll(1009, SB_PAGERIGHT, false)
                        .command(1008, EN_KILLFOCUS)
                        .run([&](HWND) { during = imgDlgBytesOf(pic); })
                        .press(IDOK)});
    EXPECT_EQ(imgColorCommand(view, pic), 1);
    EXPECT_EQ(during, before);
    EXPECT_EQ(pixelAt(pic, 5, 5), grey(66));
    EXPECT_EQ(undoKind(), kUdChange);
    // The old picture is read through the handle that undo returns.
    GmHandle back = undo();
    EXPECT_EQ(pixelAt(back, 5, 5), kGrey);
}

TEST_F(ImgDlgView, BrightnessFiftyTypedAndOkBrightensThePicture)
{
    // The test sends neither a scroll nor a focus notice, so OK itself has to read the typed value
    // and apply it.
    DialogDriver d({dlgSetPress(1008, "50", IDOK)});
    EXPECT_EQ(imgColorCommand(view, pic), 1);
    EXPECT_EQ(pixelAt(pic, 20, 15), grey(168));   // +127.5, rounded up
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(ImgDlgView, SpecialEffectsPreviewAndCancel)
{
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    uint32_t solarized = 0;
    DialogDriver d({DlgStep()
                        .set(1041, "10")
                        .command(1041, EN_KILLFOCUS)
                        .run([&](HWND) { solarized = pixelAt(pic, 5, 5); })
                        .press(IDCANCEL)});
    EXPECT_EQ(imgEffectsCommand(view, pic), 0);
    // Threshold 26 (10 % of 255): grey 40 lies above it and is inverted.
    EXPECT_EQ(solarized, grey(215));
    EXPECT_EQ(imgDlgBytesOf(pic), before);
}

TEST_F(ImgDlgView, AddNoiseWorksOnTheCopyUntilOk)
{
    // A fixed seed gives the same noise on each run, so the checks for changed pixels do not
    // depend on chance.
    imgFxSetNoiseSeed(7);
    const std::vector<unsigned char> before = imgDlgBytesOf(pic);
    std::vector<unsigned char> during;
    int greyInPreview = -1;
    DialogDriver d({DlgStep()
                        .set(210, "60")
                        .command(210, EN_KILLFOCUS)
                        .run([&](HWND dlg) {
                            during = imgDlgBytesOf(pic);
                            Dib32* shot = nullptr;
                            capturePreview(dlg, &shot);
                            greyInPreview = shot->count(kGrey);
                            delete shot;
                        })
                        .press(IDOK)});
    EXPECT_EQ(imgNoiseCommand(view, pic), 1);
    EXPECT_EQ(during, before);
    // All 40 * 30 = 1200 pixels were grey before, so a lower count means that the noise has
    // reached the preview while the page still has its old bytes.
    EXPECT_LT(greyInPreview, 1200);
    EXPECT_NE(imgDlgBytesOf(pic), before);
    EXPECT_EQ(undoKind(), kUdChange);
}
