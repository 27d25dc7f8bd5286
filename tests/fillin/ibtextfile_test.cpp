// Text files in boxes: what is read (plain text, at most 64000 bytes), what
// a Text (File Name) box draws, damaged files, and spreading a file over the
// pages of a form by each separator kind.
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/ibtextfile.h"
#include "fillin/ibvalue.h"
#include "fillin/valobj.h"
#include "model/frm.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

using namespace ibtest;
using namespace fistest;

namespace {
std::string tempTextPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// Binary mode keeps "\r\n" and the 0x1A byte exactly as given. An empty string leaves a file of no
// bytes. A failed open ends this helper, not the calling test.
void writeText(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The text of a value read from the file; "<none>" when none.
std::string readValue(const std::string& path)
{
    // Without a rectangle, format and colours the reader gives a plain value instead of a text
    // object.
    GmHandle v = ibReadTextFile(nullptr, path.c_str(), nullptr, nullptr, nullptr);
    if (!v) return "<none>";
    std::string s;
    const int32_t n = valLength(v);
    // The buffer is zero-filled with a byte to spare, so the text is terminated even if the copy
    // uses the full length.
    std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1) + 1, 0);
    valCopyText(v, buf.data(), static_cast<int32_t>(buf.size()));
    s = buf.data();
    gmFree(v);
    return s;
}
}  // namespace

// Tab, form feed, return and line feed are plain text. Ctrl-Z passes as the last byte but refuses
// the file anywhere before it. An empty file reads as none, the same as a missing one.
TEST(IbTextFile, OnlyPlainTextIsRead)
{
    const std::string path = tempTextPath("ibtext_plain.txt");
    // The NUL case needs its length of 10 spelled out, or the string would end at the NUL. The
    // split literal "a\x1A" "b" keeps the b from being taken as a third hex digit.
    struct Case {
        std::string bytes;
        const char* read;
    } cases[] = {
        {"one\r\ntwo\tthree\f\r\n", "one\r\ntwo\tthree\f\r\n"},
        {"ends with ctrl-z\x1A", "ends with ctrl-z\x1A"},
        {std::string("a\x1A" "b"), "<none>"},
        {std::string("nul\0inside", 10), "<none>"},
        {"bell\x07", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases) {
        writeText(path, c.bytes);
        EXPECT_EQ(c.read, readValue(path)) << c.bytes;
    }
    EXPECT_EQ("<none>", readValue(tempTextPath("ibtext_no_such_file.txt")));
    DeleteFileA(path.c_str());
}

TEST(IbTextFile, OnlyTheFirst64000BytesAreRead)
{
    const std::string path = tempTextPath("ibtext_long.txt");
    std::string bytes(70000, 'a');
    bytes[64000] = 1;   // a control byte beyond the read part does not count
    writeText(path, bytes);
    EXPECT_EQ(std::string(64000, 'a'), readValue(path));
    // Index 63999 is the 64000th byte, the last one read. One control byte there refuses the whole
    // file rather than cutting the text short.
    bytes[63999] = 1;
    writeText(path, bytes);
    EXPECT_EQ("<none>", readValue(path));
    DeleteFileA(path.c_str());
}

TEST(IbTextFile, WithAFormatATextObject)
{
    const std::string path = tempTextPath("ibtext_obj.txt");
    writeText(path, "Hello\r\nworld\r\n");
    TxFormat f;
    memset(&f, 0, sizeof f);
    f.font.lfHeight = -240;
    strcpy(f.font.lfFaceName, "Arial");
    f.background = 1;
    const PageRect r = {0, 0, 2880, 1440};
    // Three distinct values, so the check below shows that it is the middle one, 0x445566, that
    // becomes the fill colour.
    const int32_t colours[3] = {0x112233, 0x445566, 0x778899};
    GmHandle obj = ibReadTextFile(nullptr, path.c_str(), &r, &f, colours);
    ASSERT_NE(nullptr, obj);
    EXPECT_EQ(kObtText, obGetType(obj));
    {
        GmLock<ObjRec> o(obj);
        EXPECT_EQ(0x445566, o->fillColor);
    }
    // With a format the result is an object, so it is released as an object tree and not with
    // gmFree as a plain value is.
    obFreeTree(obj);
    DeleteFileA(path.c_str());
}

// Damaged text files from a fixed sequence: each read gives none or a text
// of at most 64000 bytes, and leaves no block behind.
TEST(IbTextFile, DamagedFilesReadSafely)
{
    const std::string path = tempTextPath("ibtext_damaged.txt");
    std::string clean;
    for (int i = 0; i < 40; ++i) clean += "Line " + std::to_string(i) + "\tvalue\r\n";
    // A fixed seed makes the same 300 files on each run, so a failure can be repeated.
    Rng rng(97145);
    LeakCheck leaks;
    int read = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        std::string b = clean;
        const int n = 1 + static_cast<int>(rng.below(4));
        // One to four bytes are overwritten, perhaps the same one twice. A random byte may be
        // printable, so such a file can still read well. The string is not empty here, because
        // shortening comes after.
        for (int j = 0; j < n; ++j) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<char>(rng.below(256));
        // About one file in four is also cut short, possibly to nothing, which covers lines broken
        // off in the middle.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        writeText(path, b);
        GmHandle v = ibReadTextFile(nullptr, path.c_str(), nullptr, nullptr, nullptr);
        if (v) {
            ++read;
            EXPECT_LE(valLength(v), 6 + 64000 + 1);
            gmFree(v);
        } else {
            ++refused;
        }
    }
    // Both counts must be above zero; otherwise the loop would have exercised one outcome only and
    // proved little.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    // Refused reads count here too: the reader must free whatever it took before it gave up.
    EXPECT_EQ(0, leaks.delta());
    DeleteFileA(path.c_str());
}

namespace {
struct IbTextBox : PageBoxesTest {};

// Counts non-white samples on a grid of every third pixel each way, which is enough to tell drawn
// from blank. The full 5000 x 1500 bitmap takes 1667 x 500 samples. GetPixel outside the bitmap
// answers a value that also counts as ink, so the area must lie within it.
int inkIn(HDC dc, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; y += 3)
        for (int x = left; x < right; x += 3) ink += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return ink;
}

int drawnInk(HWND view)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 5000;
    // A negative height makes the rows run from the top down.
    bi.bmiHeader.biHeight = -1500;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT all = {0, 0, 5000, 1500};
    // A new DIB section is all zero, which is black, so without this fill each sample would count
    // as ink.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The box stays locked for the whole drawing, since ibDrawTextFile works on the pointer.
    InputBoxRec* b = ibLockBox(view, 0);
    ibDrawTextFile(view, dc, b);
    ibUnlockList(view);
    const int ink = inkIn(dc, 0, 0, 5000, 1500);
    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a device context.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return ink;
}
}  // namespace

TEST_F(IbTextBox, ShowsPlainTextAndNothingForAControlByte)
{
    const std::string path = tempTextPath("ibtext_box.txt");
    writeText(path, "WWWW MMMM\r\n");
    GmHandle obj = field("Notes", 23, PageRect{720, 720, 4320, 1200});
    // The box's value is the path, not the text. Drawing has to open the file itself.
    GmHandle b = boxes({{23, "Notes", textValue(path.c_str())}});
    {
        GmLock<InputBoxRec> x(b);
        x.get()[0].object = obj;
    }
    installPages({{b, 1}});
    EXPECT_GT(drawnInk(view), 0);
    // The same path gets new contents, so the second drawing must read the file again. The one
    // control byte blanks the whole box, not just the part after it.
    writeText(path, "WWWW\x01MMMM\r\n");
    EXPECT_EQ(0, drawnInk(view));
    obFreeTree(obj);
    DeleteFileA(path.c_str());
}

// ---- spreading ----

namespace {
// Tool modes set while spreading, kept in a static because the hook takes no context.
std::vector<int>& toolModes()
{
    static std::vector<int> modes;
    return modes;
}
void recordToolMode(int mode) { toolModes().push_back(mode); }

// The separator text comes first and the line second; a match anywhere in the line separates.
// Since strstr needs a real string, the null-text case below relies on this not being called
// without a text.
bool containsLine(const char* text, const char* line) { return strstr(line, text) != nullptr; }

// Spreads a text file over a form that is open from disk. A test calls open() first, then
// spread(), then looks at the page count and pageTexts().
struct IbSpread : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    std::string formPath, dataPath;
    LOGFONTA font = {};

    void open(int pages)
    {
        formPath = tempTextPath(("ibspread_" + std::to_string(pages) + ".qz").c_str());
        dataPath = tempTextPath("ibspread.txt");
        GmHandle made = formWith(pages);
        // The form is saved and opened again because added pages are copies of the first page as
        // saved, so a form that exists just in memory would not do.
        ASSERT_TRUE(qzfSaveForm(nullptr, formPath.c_str(), made, false, false));
        frmFree(made);
        GmHandle loaded = nullptr;
        form = qzfOpenForm(nullptr, formPath.c_str(), 0, &loaded);
        ASSERT_NE(nullptr, form);
        host = newHost();
        view = pageWindow(host, form);
        ASSERT_NE(nullptr, view);
        font.lfHeight = -200;
        strcpy(font.lfFaceName, "Arial");
        // All hooks but the tool mode one are left empty.
        FisHooks h = {};
        h.rmwSetToolMode = recordToolMode;
        fisSetHooks(&h);
        // Cleared last, so that a mode set while the window was opening is not taken for one set
        // by spreading.
        toolModes().clear();
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        // Also called by hand between the cases of SeparatorKinds. A second run is harmless, as
        // the window is tested first and deleting an absent file just fails.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(formPath.c_str());
        DeleteFileA(dataPath.c_str());
    }
    int spread(const std::string& bytes, int16_t kind, const char* text = nullptr,
               IbSeparatorTest test = nullptr)
    {
        // Each call replaces the data file. The rectangle and font stay the same, so the tests
        // differ by text and separator alone.
        writeText(dataPath, bytes);
        return ibSpreadTextFile(view, dataPath.c_str(), 1440, 1440, 4320, 2880, &font, kind, text, test);
    }
    // Per page: the texts of its text objects joined by "|", each with its
    // returns shown as "/".
    std::vector<std::string> pageTexts()
    {
        std::vector<std::string> out;
        GmHandle ws = wsGetState(view);
        const int16_t n = frmGetPageCount(form);
        for (int16_t i = 0; i < n; ++i) {
            // Noted before wsGetPageOf, which may bring the page in. Afterwards just the pages
            // this loop loaded are unloaded, and not the current one, which the window is showing.
            const bool loaded = pgdGetPage(frmGetPgd(form), i) != nullptr;
            GmHandle page = wsGetPageOf(ws, frmGetPgd(form), i);
            std::string texts;
            int count = 0;
            for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
                // The form's own objects, such as the rectangle R0, are passed over.
                if (obGetType(h) != kObtText) continue;
                GmHandle t = valFromTextObject(h);
                std::vector<char> buf(static_cast<size_t>(valLength(t)) + 8, 0);
                valCopyText(t, buf.data(), static_cast<int32_t>(buf.size()));
                gmFree(t);
                const std::string s = buf.data();
                std::string shown;
                // A return shows as "/" and other control characters are dropped, so a line
                // "first" with its line end reads "first/".
                for (char c : s) {
                    if (c == '\r') shown += '/';
                    else if (static_cast<unsigned char>(c) >= 32) shown += c;
                }
                texts += (count++ ? "|" : "") + shown;
            }
            out.push_back(texts);
            if (!loaded && i != wsGetCurPageIndex(view)) frmUnloadPage(ws, i);
        }
        return out;
    }
};
}  // namespace

// Three sections meet a form of one page, so two pages are added and each section lands on its own
// page.
TEST_F(IbSpread, OnePageFormGrowsByCopiesOfItsFirstPage)
{
    open(1);
    EXPECT_EQ(0, spread("first\r\n\fsecond\r\n\fthird\r\n", kIbSepFormFeed));
    EXPECT_EQ(3, frmGetPageCount(form));
    const std::vector<std::string> texts = pageTexts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("first"));
    EXPECT_NE(std::string::npos, texts[1].find("second"));
    EXPECT_NE(std::string::npos, texts[2].find("third"));
    // A "|" would mean two text objects on one page, as would happen if the first page were copied
    // after its text had been placed.
    for (const std::string& t : texts) EXPECT_EQ(std::string::npos, t.find('|')) << t;
    // Each added page is a copy of the first page as saved: its rectangle R0.
    GmHandle page = wsGetPageOf(wsGetState(view), frmGetPgd(form), 2);
    int16_t index = -1;
    char name[32] = "";
    obGetName(pgGetFirstObj(page), name);
    (void)index;
    EXPECT_STREQ("R0", name);
    // The tool mode is set once for the whole spread, not once per added page. The three-page form
    // below, which does not grow, sets none.
    EXPECT_EQ(std::vector<int>{1003}, toolModes());
}

TEST_F(IbSpread, ALongerFormTakesNoMoreSectionsThanItHasPages)
{
    open(3);
    // Five sections go to three pages. Sections 4 and 5 are left out, and the answer is still 0.
    EXPECT_EQ(0, spread("1\n\f2\n\f3\n\f4\n\f5\n", kIbSepFormFeed));
    EXPECT_EQ(3, frmGetPageCount(form));
    EXPECT_EQ((std::vector<std::string>{"1/", "2/", "3/"}), pageTexts());
    EXPECT_TRUE(toolModes().empty());
}

TEST_F(IbSpread, ATrailingSeparatorAddsOneEmptyPage)
{
    open(1);
    // The line "----" ends the first section and opens another with nothing in it, which still
    // gets a page. The separator line itself is not part of any text.
    EXPECT_EQ(0, spread("alpha\n----\n", kIbSepLineStarts, "----"));
    EXPECT_EQ(2, frmGetPageCount(form));
    EXPECT_EQ((std::vector<std::string>{"alpha/", ""}), pageTexts());
}

TEST_F(IbSpread, AFormFeedSeparatesOnlyAtTheStartOfALine)
{
    open(1);
    // The feed after "two" is within a line and does not split, so "three" stays on the first
    // page. The one before "four" begins a line and is dropped from the text.
    EXPECT_EQ(0, spread("one\ntwo\fthree\n\ffour\n", kIbSepFormFeed));
    EXPECT_EQ(2, frmGetPageCount(form));
    const std::vector<std::string> texts = pageTexts();
    EXPECT_NE(std::string::npos, texts[0].find("three"));
    EXPECT_EQ("four/", texts[1]);
}

TEST_F(IbSpread, SeparatorKinds)
{
    // Line-equals compares the whole line with its line end and ignores case: "page\n" matches
    // "PAGE\n", while "page" without the line end does not. An empty text does not match a blank
    // line. Explicit lengths keep the NUL bytes in the data.
    struct Case {
        std::string bytes;
        int16_t kind;
        const char* text;
        IbSeparatorTest test;
        std::vector<std::string> pages;
    } cases[] = {
        {"a\nPAGE\nb\n", kIbSepLineEquals, "page\n", nullptr, {"a/", "b/"}},
        {"a\nPAGE\nb\n", kIbSepLineEquals, "page", nullptr, {"a/PAGE/b/"}},
        // Without a text only a line whose first byte is NUL separates.
        {std::string("a\n\0x\nb\n", 7), kIbSepLineEquals, nullptr, nullptr, {"a/", "b/"}},
        {"a\n\nb\n", kIbSepLineEquals, "", nullptr, {"a//b/"}},
        {"a\n--- x\nb\n", kIbSepLineStarts, "---", nullptr, {"a/", "b/"}},
        {std::string("a\n\0\nb\n", 6), kIbSepLineStarts, nullptr, nullptr, {"a/", "b/"}},
        {"a\nthe END here\nb\n", kIbSepTest, "END", containsLine, {"a/", "b/"}},
        {std::string("a\n\0\nb\n", 6), kIbSepTest, nullptr, containsLine, {"a/", "b/"}},
        // Other kinds never separate (the form feed becomes a line break).
        {"a\n\fb\n", 7, nullptr, nullptr, {"a//b/"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case needs a fresh form, because a spread adds pages to it. TearDown at the end of
        // the round closes the window and removes the files before the same paths are used again.
        open(1);
        EXPECT_EQ(0, spread(c.bytes, c.kind, c.text, c.test)) << i;
        EXPECT_EQ(c.pages, pageTexts()) << i;
        TearDown();
        ++i;
    }
}

TEST_F(IbSpread, AMissingFileGivesMinusTwo)
{
    open(1);
    // The missing file is noticed before the form is touched, so the page count stays 1.
    EXPECT_EQ(-2, ibSpreadTextFile(view, tempTextPath("ibspread_missing.txt").c_str(), 0, 0, 100, 100, &font,
                                   kIbSepFormFeed, nullptr, nullptr));
    EXPECT_EQ(1, frmGetPageCount(form));
}

TEST_F(IbSpread, AStepThatAnswersFalseStopsAfterThatSection)
{
    open(1);
    writeText(dataPath, "a\r\n\fb\r\n\fc\r\n\fd\r\n");
    // Three separators make four sections. A text without a match is still one section, and a
    // missing file answers -2, as spreading does.
    EXPECT_EQ(4, ibCountTextSections(dataPath.c_str(), kIbSepFormFeed, nullptr, nullptr));
    EXPECT_EQ(1, ibCountTextSections(dataPath.c_str(), kIbSepLineEquals, "none", nullptr));
    EXPECT_EQ(-2, ibCountTextSections(tempTextPath("ibspread_missing.txt").c_str(), kIbSepFormFeed, nullptr, nullptr));
    std::vector<int> told;
    struct Ctx {
        std::vector<int>* told;
    } ctx{&told};
    // The lambda captures nothing, so it converts to a plain function pointer and gets the list
    // through the context argument.
    auto step = [](void* c, int section) {
        static_cast<Ctx*>(c)->told->push_back(section);
        // True for section 0 and false for section 1. Section 1 is already placed when the step is
        // told of it, so two of the four sections arrive and the form ends with two pages.
        return section < 1;
    };
    EXPECT_EQ(0, ibSpreadTextFile(view, dataPath.c_str(), 1440, 1440, 4320, 2880, &font, kIbSepFormFeed, nullptr,
                                  nullptr, step, &ctx));
    EXPECT_EQ((std::vector<int>{0, 1}), told);
    EXPECT_EQ(2, frmGetPageCount(form));
    const std::vector<std::string> texts = pageTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find('a'));
    EXPECT_NE(std::string::npos, texts[1].find('b'));
}
