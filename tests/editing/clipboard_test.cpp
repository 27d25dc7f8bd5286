// The object clipboard on the real clipboard: what Copy offers by type, what
// Paste makes from each format and in which priority, names and layers of
// pasted objects, pictures sized by the page's picture mode, the margin
// check of pasted texts, and clipboard data that is damaged, missing or held
// by another program.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "editing/edmake.h"
#include "editing/pictconv.h"
#include "model/obgeo.h"
#include "model/obpack.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/editing/edclip_util.h"
#include "tests/support/cliplock.h"
#include "tests/support/dlgdriver.h"

namespace {
// Format 0 is no clipboard format and counts as absent.
bool onClipboard(UINT f) { return f && IsClipboardFormatAvailable(f) != 0; }

// The bytes of a global clipboard format; empty when absent.
std::string clipBytes(UINT f)
{
    std::string out;
    // A clipboard that can't be opened also gives an empty string.
    if (!testOpenClipboard(nullptr)) return out;
    HANDLE h = GetClipboardData(f);
    const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    if (p) {
        // GlobalSize may report more than was asked for at allocation, so extra bytes can follow
        // the data. Callers compare the leading part or stop at the first zero.
        out.assign(p, GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

// Cuts the block at its first zero; strnlen keeps the search inside the block when there is none.
std::string clipText(UINT f)
{
    const std::string b = clipBytes(f);
    return b.substr(0, strnlen(b.data(), b.size()));
}

// Puts global blocks of the given bytes on the emptied clipboard.
void putOnClipboard(const std::vector<std::pair<UINT, std::string>>& items)
{
    ASSERT_TRUE(testOpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& it : items) {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, it.second.size());
        memcpy(GlobalLock(g), it.second.data(), it.second.size());
        GlobalUnlock(g);
        // Once SetClipboardData succeeds the system owns the block, so it isn't freed here.
        SetClipboardData(it.first, g);
    }
    CloseClipboard();
}

// A packed DIB of one colour, w x h pixels at 24 bits, 300 pixels an inch.
std::string solidDib(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b)
{
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const int32_t row = (w * 3 + 3) & ~3;
    std::string d(40 + static_cast<size_t>(row) * h, '\0');
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = static_cast<DWORD>(row * h);
    // The header counts pixels a metre: 300 / 0.0254 is about 11811.
    bi.biXPelsPerMeter = bi.biYPelsPerMeter = 11811;
    memcpy(&d[0], &bi, 40);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            char* px = &d[40 + static_cast<size_t>(y) * row + 3 * x];
            // 24-bit DIB pixels are stored blue first, then green, then red.
            px[0] = static_cast<char>(b);
            px[1] = static_cast<char>(g);
            px[2] = static_cast<char>(r);
        }
    return d;
}

// The packed tree of an object as a string. The length comes from gmPrefixSize, and the lock ends
// with the if statement, before the block is freed.
std::string packedOf(GmHandle obj)
{
    GmHandle block = obPackTree(obj);
    std::string s;
    if (GmLock<char> p{block}) s.assign(p.get(), static_cast<size_t>(gmPrefixSize(block)));
    gmFree(block);
    return s;
}

// The lock is a member, so it is taken before SetUp and released after TearDown; the clipboard is
// covered for the whole test, including the emptying at its end.
struct Clipboard : EdClipView {
    ClipboardTestLock clipboardLock;
    void TearDown() override
    {
        // Has to come before the base TearDown, since it still needs the view.
        clipEmpty(view);
        EdClipView::TearDown();
    }
    // Makes an object that is not on the page, so the test that calls it frees it.
    GmHandle make(int16_t kind, PagePoint a, PagePoint b)
    {
        const PagePoint pts[2] = {a, b};
        return edMakeObj(nullptr, kind, pts, 2);
    }
    // The text block stays this function's and is freed once the object is made; the object goes
    // to the caller.
    GmHandle textObj(const char* text)
    {
        GmHandle t = gmFromStr(text);
        GmHandle obj = clipMakeTextObj(view, t, kClipTextPlain);
        gmFree(t);
        return obj;
    }
    PageRect rect(GmHandle h)
    {
        PageRect r = {};
        obGetRect(h, &r);
        return r;
    }
};
}  // namespace

TEST_F(Clipboard, CopyOffersTheFormatsOfEachType)
{
    GmHandle rect = addRect("Box", 2880, 2880);
    GmHandle patterned = boxObj(kObtRectangle, 2880, 4320, 1440, 720, 0, kFillPattern);
    const std::string dib = solidDib(8, 4, 0, 0, 255);
    GmHandle bitmap = bmpObjFromDib(dib.data(), static_cast<uint32_t>(dib.size()), PagePoint{0, 0}, 1);
    GmHandle text = textObj("Line one\r\nLine two");
    GmHandle freeText = textObj("Free frame");
    GmHandle entry = make(kObtEntry, {720, 720}, {2880, 1080});
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(txIsFixedFrame(text));   // the page's text format re-wraps into its frame
    {
        // Clearing the fixed flag is the one difference in kind between the two texts, and in the
        // table below it is what makes a bitmap available.
        GmLock<ObjRec> r(freeText);
        txFormatOf(r.get())->flags &= ~kTxfFixed;
    }
    const UINT obj = clipObjFormat(), rich = clipTextFormat();
    // text stands for both the rich and the plain format, pictures for both kinds of metafile. A
    // pattern fill turns the metafiles off but keeps the bitmap.
    const struct {
        const char* what;
        GmHandle h;
        bool text, bitmap, pictures;
        const char* plain;
    } cases[] = {
        {"rectangle", rect, false, true, true, nullptr},
        {"pattern-filled rectangle", patterned, false, true, false, nullptr},
        {"bitmap", bitmap, false, true, false, nullptr},
        {"fixed-frame text", text, true, false, true, "Line one\r\nLine two"},
        {"text", freeText, true, true, true, "Free frame"},
        {"entry field", entry, false, false, true, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(clipCopyObj(view, c.h)) << c.what;
        EXPECT_TRUE(onClipboard(obj)) << c.what;
        EXPECT_EQ(onClipboard(rich), c.text) << c.what;
        EXPECT_EQ(onClipboard(CF_TEXT), c.text) << c.what;
        EXPECT_EQ(onClipboard(CF_BITMAP), c.bitmap) << c.what;
        EXPECT_EQ(onClipboard(CF_METAFILEPICT), c.pictures) << c.what;
        EXPECT_EQ(onClipboard(CF_ENHMETAFILE), c.pictures) << c.what;
        // The packed form is the object's packed tree.
        const std::string packed = clipBytes(obj), own = packedOf(c.h);
        // Only the leading part is compared, because the clipboard's block may be longer than the
        // packed tree.
        EXPECT_EQ(packed.substr(0, own.size()), own) << c.what;
        if (c.plain) EXPECT_EQ(clipText(CF_TEXT), c.plain) << c.what;
    }
    // rect is left out because addRect put it on the page; these five belong to the test.
    for (GmHandle h : {patterned, bitmap, text, freeText, entry}) obFreeTree(h);
}

TEST_F(Clipboard, AGroupPastedTwiceGivesTwoIndependentGroupsOnTheCurrentLayer)
{
    GmHandle m1 = boxObj(kObtRectangle, 2000, 2000, 720, 720), m2 = boxObj(kObtEllipse, 3000, 2000, 720, 720),
             m3 = boxObj(kObtRectangle, 4000, 2000, 720, 720);
    // The layer attribute is passed as a byte in a string, so "\x02" means layer 2. The members
    // get layers that differ from the current one set below.
    obSetAttr(m1, kAttrLayer, "\x02");
    obSetAttr(m2, kAttrLayer, "\x03");
    GmHandle group = obMakeGroup(kObtGroup, m1, m2, m3, nullptr);
    ASSERT_TRUE(clipCopyObj(view, group));
    // Freed before pasting, so what is pasted must come from the clipboard alone.
    obFreeTree(group);
    // Just the group itself moves to the current layer 5; its members keep 2 and 3.
    lyrSetCurrent(5);
    GmHandle a = clipPaste(view, PagePoint{1440, 1440}), b = clipPaste(view, PagePoint{5760, 2880});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (GmHandle g : {a, b}) {
        EXPECT_EQ(obGetType(g), kObtGroup);
        EXPECT_EQ(header(g).layer, 5);
        EXPECT_EQ(obCountChildren(g), 3);
        GmHandle first = obGetFirstChild(g);
        EXPECT_EQ(header(first).layer, 2);
        EXPECT_EQ(header(obGetNextSibling(first)).layer, 3);
        EXPECT_EQ(obGetParent(first), g);
    }
    // Each paste builds members of its own, so the two trees share no object.
    EXPECT_NE(obGetFirstChild(a), obGetFirstChild(b));
    EXPECT_EQ(rect(a).left, 1440);
    EXPECT_EQ(rect(a).top, 1440);
    EXPECT_EQ(rect(b).left, 5760);
    EXPECT_EQ(rect(b).top, 2880);
    // Moving one leaves the other.
    obOffset(a, 100, 0);
    EXPECT_EQ(rect(b).left, 5760);
    obFreeTree(a);
    obFreeTree(b);
}

TEST_F(Clipboard, ANameThePageUsesIsTakenAwayAfterSayingSo)
{
    GmHandle total = addRect("Total", 2880, 2880);
    ASSERT_TRUE(clipCopyObj(view, total));
    MsgRecorder boxes;
    // The pasted object comes back without being on the page, so the test frees it.
    GmHandle pasted = clipPaste(view, PagePoint{720, 720});
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The object's name \r\n'Total'\r\n has been used.  Rename if desired");
    EXPECT_NE(boxes.last().type & MB_ICONINFORMATION, 0u);
    char name[32];
    obGetName(pasted, name);
    EXPECT_STREQ(name, "");
    obFreeTree(pasted);
    // On a page without "Total" the name stays.
    wsDeleteObj(view, total);
    // The clipboard still holds the copy with its name, though the original is gone. With no clash
    // left, the name is kept and the box count stays at 1.
    pasted = clipPaste(view, PagePoint{720, 720});
    ASSERT_NE(pasted, nullptr);
    obGetName(pasted, name);
    EXPECT_STREQ(name, "Total");
    EXPECT_EQ(boxes.count(), 1u);
    obFreeTree(pasted);
}

TEST_F(Clipboard, APastedPictureIsSizedByThePagesPictureMode)
{
    putOnClipboard({{CF_DIB, solidDib(300, 150, 255, 0, 0)}});
    // With mode 2 the picture's own resolution decides: 300 pixels at 300 an inch are one inch, or
    // 1440 units, and 150 pixels are 720.
    setProp<uint8_t>(kPgaImportOption, 2);
    GmHandle p = clipPaste(view, PagePoint{1440, 2880});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(obGetType(p), kObtBitmap);
    EXPECT_EQ(rect(p), (PageRect{1440, 2880, 1440 + 1440, 2880 + 720}));
    obFreeTree(p);
    // At the screen's resolution: 300 pixels of 15 page units.
    setProp<uint8_t>(kPgaImportOption, 1);
    p = clipPaste(view, PagePoint{0, 0});
    ASSERT_NE(p, nullptr);
    // 300 * 15 = 4500 and 150 * 15 = 2250; the resolution stored in the DIB no longer matters.
    EXPECT_EQ(rect(p), (PageRect{0, 0, 4500, 2250}));
    obFreeTree(p);
}

TEST_F(Clipboard, PasteTakesTheRichestFormat)
{
    GmHandle box = boxObj(kObtRectangle, 2880, 2880, 1440, 720);
    const std::string packed = packedOf(box);
    obFreeTree(box);
    const std::string dib = solidDib(4, 4, 0, 255, 0);
    // Drawn in memory, with no file name. It serves all rows of the table and is deleted after the
    // loop.
    HENHMETAFILE emf = nullptr;
    {
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        Rectangle(dc, 0, 0, 40, 20);
        emf = CloseEnhMetaFile(dc);
    }
    const UINT obj = clipObjFormat(), rich = clipTextFormat();
    // Each row leaves out the richest format of the row before, so the type of the pasted object
    // shows which one comes next in the order.
    const struct {
        const char* what;
        bool packed, richText, text, enh, dib;
        int16_t type;
        const char* content;
    } cases[] = {
        {"all", true, true, true, true, true, kObtRectangle, nullptr},
        {"no packed object", false, true, true, true, true, kObtText, "Rich"},
        {"plain text first", false, false, true, true, true, kObtText, "Plain"},
        {"metafile before pictures", false, false, false, true, true, kObtEnhancedMF, nullptr},
        {"a picture", false, false, false, false, true, kObtBitmap, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testOpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        std::vector<std::pair<UINT, std::string>> items;
        if (c.packed) items.push_back({obj, packed});
        // The lengths 5 and 6 include the closing zero, which the text formats need as their end
        // mark.
        if (c.richText) items.push_back({rich, std::string("Rich", 5)});
        if (c.text) items.push_back({CF_TEXT, std::string("Plain", 6)});
        if (c.dib) items.push_back({CF_DIB, dib});
        putOnClipboard(items);
        // Added after putOnClipboard, which empties the clipboard first. The clipboard takes over
        // the handle it is given, so it gets a copy and emf stays usable for the later rows.
        if (c.enh) {
            ASSERT_TRUE(testOpenClipboard(nullptr));
            SetClipboardData(CF_ENHMETAFILE, CopyEnhMetaFileA(emf, nullptr));
            CloseClipboard();
        }
        MsgRecorder boxes;
        GmHandle p = clipPaste(view, PagePoint{720, 1440});
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(obGetType(p), c.type) << c.what;
        EXPECT_EQ(rect(p).left, 720) << c.what;
        EXPECT_EQ(rect(p).top, 1440) << c.what;
        // Both text formats give a text object, so the words are what tells which was used.
        if (c.content) {
            char buf[64] = "";
            GmLock<ObjRec> r(p);
            txGetPlainTextBuf(r.get(), buf, sizeof buf);
            EXPECT_STREQ(buf, c.content) << c.what;
        }
        obFreeTree(p);
    }
    DeleteEnhMetaFile(emf);
}

TEST_F(Clipboard, DamagedClipboardDataMakesNothing)
{
    const UINT obj = clipObjFormat();
    GmHandle box = boxObj(kObtRectangle, 2880, 2880, 1440, 720);
    std::string packed = packedOf(box);
    obFreeTree(box);
    const int32_t three = 3;
    // Overwrites bytes 4 to 7 of the packed form, the length of its first record, with 3.
    memcpy(&packed[4], &three, 4);
    std::string wide = solidDib(4, 4, 0, 255, 0);
    const int32_t huge = 100000;
    // Offset 4 is biWidth. A row would need 300000 bytes, while the block holds 40 + 4 * 12 = 88.
    memcpy(&wide[4], &huge, 4);   // far more pixels than the block holds
    std::string colours = solidDib(4, 4, 0, 255, 0);
    const uint16_t eight = 8;
    const uint32_t many = 200;
    // Offset 14 is biBitCount and offset 32 is biClrUsed. At 4 bytes an entry, 200 colours would
    // need 800 bytes, again past the 88 there are.
    memcpy(&colours[14], &eight, 2);
    memcpy(&colours[32], &many, 4);   // a colour table past the block
    // A null box means that the row makes no claim about messages.
    const struct {
        const char* what;
        UINT format;
        std::string bytes;
        const char* box;
    } cases[] = {
        {"packed, first record length 3", obj, packed, "Input file data error"},
        {"a DIB wider than its block", CF_DIB, wide, "Can not copy bitmap from clipboard"},
        {"a colour table past the block", CF_DIB, colours, "Can not copy bitmap from clipboard"},
        {"a rich text without its end", clipTextFormat(), std::string("\x1b" "L", 2), nullptr},
    };
    for (const auto& c : cases) {
        putOnClipboard({{c.format, c.bytes}});
        MsgRecorder boxes;
        // Started after the clipboard has been filled, so it measures the paste alone.
        LeakCheck leaks;
        // The format itself: the system may offer a bitmap of its own made
        // from a DIB, which is not what is tried here.
        EXPECT_EQ(clipPasteFormat(view, c.format, PagePoint{0, 0}), nullptr) << c.what;
        if (c.box) {
            ASSERT_EQ(boxes.count(), 1u) << c.what;
            EXPECT_EQ(boxes.last().text, c.box) << c.what;
            EXPECT_EQ(boxes.last().caption, "Press OK button to continue") << c.what;
        }
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}

TEST_F(Clipboard, AClipboardHeldElsewhereIsSaidOnlyByThePasteCheck)
{
    putOnClipboard({{CF_TEXT, std::string("text", 5)}});
    MsgRecorder boxes;
    {
        // Holds the clipboard until the end of this block; the checks after it need it free again.
        ClipboardHeld other;
        ASSERT_TRUE(other.held);
        // The quiet check, the paste and the copy all fail without a message, so the count is
        // still 0 when clipCanPaste adds the first one.
        EXPECT_FALSE(clipCanPasteQuiet(view));
        EXPECT_EQ(clipPaste(view, PagePoint{0, 0}), nullptr);
        EXPECT_FALSE(clipCopyObj(view, addRect("A", 1440, 1440)));
        EXPECT_EQ(boxes.count(), 0u);
        EXPECT_FALSE(clipCanPaste(view));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Can not open clipboard ");
        EXPECT_EQ(boxes.last().caption, "Press OK button to continue");
    }
    EXPECT_TRUE(clipCanPaste(view));
    EXPECT_TRUE(clipCanPasteQuiet(view));
    EXPECT_EQ(clipText(CF_TEXT), "text");   // the failed copy left it as it was
}

TEST_F(Clipboard, AFailedCopyLeavesTheClipboardAsItWas)
{
    GmHandle a = addRect("A", 1440, 1440);
    putOnClipboard({{CF_TEXT, std::string("keep me", 8)}});
    MsgRecorder boxes;
    LeakCheck leaks;
    // Makes the first allocation of the copy fail. The old text survives, so the object's data has
    // to be ready before the clipboard is emptied.
    gmFailAfter(1);
    const bool copied = clipCopyObj(view, a);
    gmFailAfter(0);
    EXPECT_FALSE(copied);
    EXPECT_EQ(clipText(CF_TEXT), "keep me");
    EXPECT_FALSE(onClipboard(clipObjFormat()));
    // A format the object has nothing for.
    EXPECT_FALSE(clipCopyAs(view, a, clipTextFormat()));
    EXPECT_EQ(clipText(CF_TEXT), "keep me");
    EXPECT_EQ(leaks.delta(), 0);
    // A copy in one format replaces the whole content: the old text is gone and the packed object
    // isn't added.
    EXPECT_TRUE(clipCopyAs(view, a, CF_ENHMETAFILE));
    EXPECT_TRUE(onClipboard(CF_ENHMETAFILE));
    EXPECT_FALSE(onClipboard(CF_TEXT));
    EXPECT_FALSE(onClipboard(clipObjFormat()));
}

TEST_F(Clipboard, CopySpecialOffersTextOnlyForTexts)
{
    typedef std::vector<std::string> Items;
    GmHandle a = addRect("A", 1440, 1440);
    DialogDriver d({DlgStep().selectText(1000, "Bitmap").press(IDOK)});
    EXPECT_TRUE(clipCopySpecial(view, a));
    ASSERT_EQ(d.seen().size(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Select a Clip Board format");
    // The full list for a rectangle, without the plain "Text" entry that the text object below
    // gets as its last one.
    EXPECT_EQ(d.seen(0).before.items(1000), (Items{"Quillvane Object", "Quillvane Text", "Enhanced Meta File",
                                                   "Bitmap", "Device Independent Bitmap"}));
    EXPECT_TRUE(onClipboard(CF_BITMAP));
    EXPECT_FALSE(onClipboard(clipObjFormat()));
    GmHandle t = textObj("Words");
    DialogDriver d2({DlgStep().selectText(1000, "Text").press(IDOK)});
    EXPECT_TRUE(clipCopySpecial(view, t));
    EXPECT_EQ(d2.seen(0).before.items(1000).back(), "Text");
    EXPECT_EQ(clipText(CF_TEXT), "Words");
    EXPECT_FALSE(onClipboard(CF_BITMAP));
    // Paste Special lists what is there, in the chooser's order.
    ASSERT_TRUE(clipCopyObj(view, t));
    DialogDriver d3({DlgStep().selectText(1000, "quillvane text").press(IDOK)});
    EXPECT_EQ(clipChooseFormat(view), clipTextFormat());
    const Items listed = d3.seen(0).before.items(1000);
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(listed[0], "Quillvane Object");
    EXPECT_EQ(listed[1], "Quillvane Text");
    EXPECT_EQ(listed.back(), "Text");
    DialogDriver d4({dlgPress(IDCANCEL)});
    // Cancel gives 0, which is no format.
    EXPECT_EQ(clipChooseFormat(view), 0u);
    obFreeTree(t);
}

TEST_F(Clipboard, APastedTextIsCheckedAgainstTheMargins)
{
    PageRect frame;
    // The frame that the margin check measures against; the three positions below are taken from
    // it.
    edDefaultTextRect(view, &frame);
    // Wholly outside the frame.
    GmHandle t = textObj("Far away");
    // The left edge lies 720 units beyond the frame's right edge, so the two don't overlap.
    obPlaceCorner(t, PagePoint{frame.right + 720, frame.top}, kObCornerTopLeft);
    {
        MsgRecorder boxes;
        clipCheckTextFit(view, t);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text,
                  "The text object is outside your page margin.  You may want to move it afterward.");
        EXPECT_NE(boxes.last().type & MB_ICONINFORMATION, 0u);
    }
    // Reaching below the frame's bottom: the four answers.
    obPlaceCorner(t, PagePoint{frame.left, frame.bottom - 60}, kObCornerTopLeft);
    // Pairs each radio button with the command that its answer posts; 0 marks the answer that
    // keeps the text and posts nothing.
    const struct {
        int radio;
        WPARAM posted;
    } answers[] = {{100, 0}, {101, 2202}, {102, 2203}, {103, 455}};
    for (const auto& a : answers) {
        // Removes messages left from earlier, so the commands found afterwards come from this
        // answer.
        drainPosted(view);
        // CheckRadioButton also clears the other buttons from 100 to 103, so the dialog's own
        // preselection doesn't matter.
        DialogDriver d({DlgStep().run([&](HWND dlg) { CheckRadioButton(dlg, 100, 103, a.radio); }).press(IDOK)});
        clipCheckTextFit(view, t);
        ASSERT_EQ(d.seen().size(), 1u);
        EXPECT_EQ(d.seen(0).before.text(99), "Text exceeds the bottom of the page (margin).  You can:");
        EXPECT_EQ(d.seen(0).before.text(100), "Keep the text as is.");
        EXPECT_EQ(d.seen(0).before.text(101), "Flow to the next page.");
        EXPECT_EQ(d.seen(0).before.text(102), "Cutoff at the bottom of the page.");
        EXPECT_EQ(d.seen(0).before.text(103), "Reduce to a smaller font and see if it fits.");
        const std::vector<Posted> posted = drainPosted(view);
        // Checks the three commands both ways: the one that belongs to the answer is posted and
        // the other two are not. For answer 100 none may be there.
        for (WPARAM id : {2202u, 2203u, 455u}) EXPECT_EQ(hasCommand(posted, id), id == a.posted) << a.radio;
    }
    // Inside the frame: nothing.
    obPlaceCorner(t, PagePoint{frame.left, frame.top}, kObCornerTopLeft);
    MsgRecorder boxes;
    clipCheckTextFit(view, t);
    EXPECT_EQ(boxes.count(), 0u);
    obFreeTree(t);
}

TEST_F(Clipboard, PutPackedLeavesThePageListOutAndPutsItBack)
{
    GmHandle a = addRect("A", 1440, 1440), b = addRect("B", 2880, 1440), c = addRect("C", 4320, 1440);
    // Packed while b still stands between its neighbours, as the measure for what reaches the
    // clipboard.
    const std::string own = packedOf(b);
    {
        // clipPutPacked neither opens nor empties the clipboard here; the caller does both and
        // closes it afterwards.
        ASSERT_TRUE(testOpenClipboard(view));
        EmptyClipboard();
        EXPECT_TRUE(clipPutPacked(b, clipObjFormat()));
        // A null object is refused, and the data put just before stays on the clipboard.
        EXPECT_FALSE(clipPutPacked(nullptr, clipObjFormat()));
        CloseClipboard();
    }
    EXPECT_EQ(clipBytes(clipObjFormat()).substr(0, own.size()), own);
    // Both links of b are checked, since it has to be back between a and c once the call returns.
    EXPECT_EQ(obGetPrev(b), a);
    EXPECT_EQ(obGetNext(b), c);
}
