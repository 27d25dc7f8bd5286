// Import onto the active page view: kinds by extension, the Import dialog,
// text files, pages of other page files, pictures and their placement,
// dropped files and the scanner.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edimport.h"
#include "editing/edpiccmd.h"
#include "foundation/fldlg.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "model/envsetup.h"
#include "model/frmpath.h"
#include "model/pg.h"
#include "model/pwform.h"
#include "richtext/txtext.h"
#include "tests/editing/edclip_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wslasterr.h"
#include "workspace/wsobj.h"

namespace {
// Text of the general box that follows a failed import. The tests compare against it both to
// require the box and to prove that it stayed away.
const char kWrongType[] = "Incorrect file type";

// Shared ground for the page import tests: the helpers write a bitmap, text or page file into the
// scratch folder and return its full path, add() imports that path onto the view, and objs() or
// names() read back what arrived. A test that changes a global hook or setting puts it back
// itself.
struct Import : EdClipView {
    ScratchDir dir;
    void SetUp() override
    {
        // The base set-up goes first. Image frame drops are then switched off, so dropped files
        // are imported as objects unless a test turns the setting on.
        EdClipView::SetUp();
        // The page is the default letter page: 12240 x 15840 units.
        envSetImageFrameDrop(0);
    }
    std::vector<GmHandle> objs()
    {
        std::vector<GmHandle> out;
        // Walks the view's own object list from its first object, so the result keeps the list
        // order that the name comparisons rely on.
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) out.push_back(h);
        return out;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (GmHandle h : objs()) {
            char name[40] = "";
            obGetName(h, name);
            out.push_back(name);
        }
        return out;
    }
    // A 24-bit BMP file of the size.
    std::string picture(const std::string& name, int w, int h)
    {
        // The pattern fills only the low byte and wraps at 256: x = 40, y = 0 gives 280, stored as
        // 24.
        GmHandle dib = makeDib24(w, h, [](int x, int y) { return static_cast<uint32_t>((x * 7 + y) & 0xFF); });
        ImgBitmapDesc d;
        EXPECT_EQ(imgDibToDesc(&d, dib), kImgOk);
        GmHandle out = nullptr;
        EXPECT_EQ(imgEncode(&d, kImgFmtBmp, 255, &out), kImgOk);
        // The descriptor is released once the picture is encoded. The encoded block is separate,
        // and is freed only after its bytes are on disk.
        imgDescFree(&d);
        const std::string path = dir.file(name);
        writeBytes(path, blockBytes(out));
        gmFree(out);
        return path;
    }
    std::string textFile(const std::string& name, size_t size)
    {
        Bytes b(size);
        // Each 64th byte is a space and the others follow the alphabet by position, so the byte at
        // any offset can be worked out: offset 27 is 'b', offset 63 is a space. There are no line
        // breaks.
        for (size_t i = 0; i < size; ++i) b[i] = (i % 64 == 63) ? ' ' : static_cast<uint8_t>('a' + i % 26);
        const std::string path = dir.file(name);
        writeBytes(path, b);
        return path;
    }
    std::string pageFile(const std::string& name, GmHandle form)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        // The helper takes over the form and frees it even when the save expectation fails, so a
        // caller must not use its handle afterwards.
        frmFree(form);
        return path;
    }
    // Kind 0 names no kind and leaves the importer to find it out. Mapping 1 is screen mapping,
    // the one that can ask about very large pictures. Without a point the importer chooses the
    // place itself.
    GmHandle add(const std::string& path, int16_t kind = 0, int16_t mapping = 1, const PagePoint* at = nullptr)
    {
        return impAddFileToPage(view, path.c_str(), kind, mapping, at);
    }
    // The selection is read at the moment of the call, so the command gets whatever the last
    // import left selected.
    void undo() { edCommand(view, wsGetSelObj(view), kUdCmdUndo, 0); }
};

std::string textOf(GmHandle obj)
{
    GmHandle t = txGetPlainText(obj);
    if (!t) return "";
    GmLock<char> p(t);
    // The length is capped at the block size, so a text without a terminating zero is not read
    // past its end.
    std::string s(p.get(), strnlen(p.get(), gmSize(t)));
    gmFree(t);
    return s;
}
}  // namespace

TEST(ImportKinds, ByExtensionWithoutRegardToCase)
{
    // Kind 0 means that the extension decides nothing. This holds for .gif, .dib and .jff too,
    // although the dialog filter lists them. In "C:\\a.b\\noext" the dot belongs to the folder and
    // must not be taken for the start of an extension.
    const struct { const char* path; int16_t kind; } kCases[] = {
        {"C:\\pics\\photo.JPG", 8}, {"a.png", 17}, {"x.bmp", 3}, {"x.emf", 4}, {"x.fpx", 5},
        {"x.img", 6}, {"x.ico", 7}, {"x.qz", 9}, {"x.pcx", 10}, {"x.pcd", 11}, {"x.eps", 12},
        {"x.tga", 13}, {"x.TIF", 14}, {"notes.txt", 15}, {"x.wmf", 16}, {"page.bin", 0},
        {"x.gif", 0}, {"x.dib", 0}, {"x.jff", 0}, {"noext", 0}, {"C:\\a.b\\noext", 0}, {"", 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(impKindOfFile(c.path), c.kind) << c.path;
    EXPECT_EQ(impKindOfExt(".jpg"), 8);
    EXPECT_EQ(impKindOfExt("jpg"), 8);
    // One leading dot is optional, but only one: a second dot stays part of the extension, which
    // then matches no kind.
    EXPECT_EQ(impKindOfExt("..jpg"), 0);
    EXPECT_EQ(impKindOfExt(nullptr), 0);
}

TEST(ImportKinds, SixteenFilterEntriesInOrder)
{
    std::vector<std::string> parts;
    std::string cur;
    // Each '|' closes a part, so labels and patterns alternate in the list. Text left over in cur
    // would mean that the filter does not end with a '|'.
    for (const char* p = kImpFilter; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    EXPECT_TRUE(cur.empty());
    // Sixteen entries of a label and a pattern make 32 parts. This must stop the test on failure,
    // because the loop below indexes up to part 31.
    ASSERT_EQ(parts.size(), 32u);
    // The order matters as much as the wording, since the dialog reports the chosen entry by its
    // position: counted from 1, JPEG is 8 and Text is 15.
    const std::vector<std::pair<std::string, std::string>> kWant = {
        {"All Image File", "*.bmp;*.cal;*.dcx;*.dib;*.emf;*.eps;*.fpx;*.gif;*.ico;*.img;*.jpg;*.jff;*.jtf;*.pcd;*.pcx;*.qz;*.tga;*.tif;*.txt;*.wmf;"},
        {"All (*.*)", "*.*"}, {"Bitmap (*.bmp)", "*.bmp;*.dib"}, {"Enhanced Metafile (*.emf)", "*.emf"},
        {"FlashPix (*fpx)", "*.fpx"}, {"GEM Image (*.img)", "*.img"}, {"Icon (*.ico)", "*.ico"},
        {"JPEG (*.jpg)", "*.jpg;*.jff;*.jtf"}, {"Quillvane Page(*.qz)", "*.qz"}, {"PCX (*.pcx)", "*.pcx"},
        {"Photo CD (*.pcd)", "*.pcd"}, {"PostScript Raster (*.eps)", "*.eps"}, {"TGA (*.tga)", "*.tga"},
        {"TIFF (*.tif)", "*.tif"}, {"Text (*.txt)", "*.txt"}, {"Win Metafile(*.wmf)", "*.wmf"},
    };
    for (size_t i = 0; i < kWant.size(); ++i) {
        EXPECT_EQ(parts[2 * i], kWant[i].first) << i;
        EXPECT_EQ(parts[2 * i + 1], kWant[i].second) << i;
    }
}

namespace {
// Carries both directions of one faked dialog: the first fields record what the importer asked
// for, while answer, answerIndex and ok script what the user does.
struct DialogSeen {
    DWORD filterIndex = 0;
    DWORD flags = 0;
    std::string file, title;
    bool initialDir = false;
    std::string answer;
    DWORD answerIndex = 1;
    bool ok = true;
};
// Global because the runner is a plain function with no state of its own. Tests assign a fresh
// DialogSeen so that no value from an earlier run is mistaken for a new one.
DialogSeen g_importSeen;
// Stands in for the system's file dialog: it first notes the request, then either cancels or
// writes the scripted name and filter entry back into the structure, as the real dialog would.
BOOL fakeRun(bool save, OPENFILENAMEA* ofn)
{
    EXPECT_FALSE(save);
    g_importSeen.filterIndex = ofn->nFilterIndex;
    g_importSeen.flags = ofn->Flags;
    g_importSeen.file = ofn->lpstrFile;
    g_importSeen.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_importSeen.initialDir = ofn->lpstrInitialDir != nullptr;
    // Cancel returns before the name and the filter entry are touched, so any change seen after a
    // cancel comes from the importer.
    if (!g_importSeen.ok) return FALSE;
    strcpy(ofn->lpstrFile, g_importSeen.answer.c_str());
    ofn->nFilterIndex = g_importSeen.answerIndex;
    return TRUE;
}
}  // namespace

TEST(ImportDialog, KindFromTheCatchAllEntriesOnlyAndTheEntryRemembered)
{
    FlDialogRunFn old = flSetDialogRunner(fakeRun);
    impSetFilterIndex(0);
    // Entries 1 and 2 are the catch-all ones, and only there does the extension give the kind. The
    // same kind of .jpg name yields 8 under entry 1 but 0 under entry 8, the JPEG entry. The last
    // column is the entry the following dialog must open on.
    const struct { DWORD chosen; const char* file; int16_t kind; DWORD next; } kCases[] = {
        {1, "C:\\p\\photo.JPG", 8, 1}, {2, "C:\\p\\a.png", 17, 2}, {2, "C:\\p\\page.bin", 0, 2},
        {8, "C:\\p\\photo.jpg", 0, 8}, {15, "C:\\p\\notes.txt", 0, 15},
    };
    // The stored index counts from 0 and the dialog's from 1, so the 0 set above makes the first
    // dialog open on entry 1.
    DWORD expectStart = 1;
    for (const auto& c : kCases) {
        g_importSeen = DialogSeen();
        g_importSeen.answer = c.file;
        g_importSeen.answerIndex = c.chosen;
        // An old name is put in on purpose, to show that it does not reach the dialog's file
        // field.
        char path[kFlPathMax] = "C:\\old\\last.bmp";
        // Starts at -1 so that a kind of 0 written by the call can be told from a kind never
        // written.
        int16_t kind = -1;
        ASSERT_TRUE(impAskFile(nullptr, "Import", path, &kind));
        EXPECT_EQ(g_importSeen.filterIndex, expectStart) << c.file;
        EXPECT_EQ(g_importSeen.file, "");            // the name starts empty
        EXPECT_FALSE(g_importSeen.initialDir);       // and no folder is given
        EXPECT_EQ(g_importSeen.title, "Import");
        EXPECT_EQ(g_importSeen.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
        EXPECT_STREQ(path, c.file);
        EXPECT_EQ(kind, c.kind) << c.file;
        expectStart = c.next;
    }
    g_importSeen = DialogSeen();
    g_importSeen.ok = false;
    char path[kFlPathMax] = "";
    int16_t kind = -1;
    EXPECT_FALSE(impAskFile(nullptr, "Import", path, &kind));
    // The last accepted choice was entry 15, which is stored as 14.
    EXPECT_EQ(impGetFilterIndex(), 14);   // Cancel keeps the entry
    // The index outlives the test, so it goes back to the first entry for whatever runs next.
    impSetFilterIndex(0);
    flSetDialogRunner(old);
}

// Command 104 asks for a file through the dialog and reports 1 only when something came in. The
// missing file is tried first, so a path stored too early would show up as a changed last path.
TEST_F(Import, CommandRemembersThePathOnlyWhenSomethingCameIn)
{
    MsgRecorder boxes;
    FlDialogRunFn old = flSetDialogRunner(fakeRun);
    impSetLastPath("C:\\before.bmp");
    g_importSeen = DialogSeen();
    g_importSeen.answer = dir.file("missing.bmp");
    EXPECT_EQ(imgCommand(view, nullptr, 104, 0), 0);
    char last[kFlPathMax];
    impGetLastPath(last);
    EXPECT_STREQ(last, "C:\\before.bmp");
    // Only the answer changes here; ok and the entry index keep their values, so entry 1 again
    // takes the kind from the extension.
    g_importSeen.answer = picture("small.bmp", 20, 10);
    EXPECT_EQ(imgCommand(view, nullptr, 104, 0), 1);
    impGetLastPath(last);
    EXPECT_EQ(std::string(last), g_importSeen.answer);
    ASSERT_EQ(objs().size(), 1u);
    EXPECT_EQ(obGetType(objs()[0]), kObtBitmap);
    EXPECT_EQ(wsGetSelObj(view), objs()[0]);
    flSetDialogRunner(old);
    impSetLastPath(nullptr);
}

TEST_F(Import, TextOverTheLimitAsksThenKeepsTheFirstFourMillionBytes)
{
    // One byte over the limit is the smallest file that must raise the question.
    const std::string path = textFile("big.txt", kImpTextMax + 1);
    MsgRecorder boxes;
    boxes.answer(IDOK);
    // The text runs past the bottom margin: the choice offered is kept.
    DialogDriver choice({DlgStep().press(IDOK)}, 200);
    GmHandle obj = add(path);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(choice.stepsRun(), 1u);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Text file too long to import. If continued, text will be truncated");
    // In a message box type the low four bits hold the buttons and the next four the icon, so the
    // two are masked and compared separately.
    EXPECT_EQ(boxes.boxes()[0].type & 0xF0, static_cast<unsigned>(MB_ICONQUESTION));
    EXPECT_EQ(boxes.boxes()[0].type & 0x0F, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(obGetType(obj), kObtText);
    // The text itself, read from an object not yet placed (reading the
    // text of so tall an object once it has been moved faults in the text
    // layer).
    boxes.answer(IDOK);
    GmHandle alone = impImportText(view, path.c_str());
    ASSERT_NE(alone, nullptr);
    // Read in place: a second copy of four million bytes may not fit the
    // test's address space.
    GmHandle plain = txGetPlainText(alone);
    ASSERT_NE(plain, nullptr);
    {
        GmLock<char> p(plain);
        const size_t n = strnlen(p.get(), gmSize(plain));
        EXPECT_EQ(n, 4000000u);
        // The last ten bytes kept start at offset 3999990, which leaves 20 when divided by 26, the
        // letter 'u'. The letters run on to 'c', and offset 3999999 is the last of a group of 64,
        // hence the space. A cut in the wrong place would shift this pattern.
        if (n >= 10) EXPECT_EQ(std::string(p.get() + n - 10, 10), "uvwxyzabc ");
    }
    gmFree(plain);
    // This object was never put on the page, so the test has to free it itself.
    obFreeTree(alone);
}

TEST_F(Import, CancelAtTheLengthQuestionSaysNothingMore)
{
    const std::string path = textFile("big.txt", kImpTextMax + 1);
    MsgRecorder boxes;
    boxes.answer(IDCANCEL);
    EXPECT_EQ(add(path), nullptr);
    // Exactly one box: the user's own cancel must not be followed by the wrong type message that
    // other failures bring.
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(objs().empty());
}

TEST_F(Import, SmallTextBecomesAPlainTextObjectInTheMargins)
{
    const std::string path = dir.file("note.txt");
    writeBytes(path, Bytes{'H', 'e', 'l', 'l', 'o', '\r', '\n', 'w', 'o', 'r', 'l', 'd'});
    MsgRecorder boxes;
    GmHandle obj = add(path, kImpText);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obGetType(obj), kObtText);
    // The two words are looked for separately, so the test does not depend on how the line break
    // between them is stored.
    EXPECT_NE(textOf(obj).find("Hello"), std::string::npos);
    EXPECT_NE(textOf(obj).find("world"), std::string::npos);
    ASSERT_EQ(objs().size(), 1u);
    undo();
    EXPECT_TRUE(objs().empty());
}

// An imported text takes the page's colours, but never a text colour equal
// to its background: on a page whose fill and background are both white it
// is drawn in the line colour, or black when that is white too.
TEST_F(Import, ImportedTextNeverTakesItsBackgroundAsTextColour)
{
    const std::string path = dir.file("plain.txt");
    writeBytes(path, Bytes{'S', 'e', 'e', 'n'});
    int32_t kept[3] = {};
    ASSERT_TRUE(wsGetPageProp(view, kPgaColors, kept));
    // The page colours are line, fill and background, in that order. The fill is used when it
    // differs from the background, as in the third row. In the first and fourth rows it is equal,
    // so the line colour steps in; in the second the line is white as well, which leaves black.
    const struct { int32_t page[3]; int32_t text; } cases[] = {
        {{0x000080, 0xFFFFFF, 0xFFFFFF}, 0x000080},
        {{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 0x000000},
        {{0x000000, 0x0000FF, 0xFFFFFF}, 0x0000FF},
        {{0x00FF00, 0x000000, 0x000000}, 0x00FF00},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(wsSetPageProp(view, kPgaColors, c.page));
        GmHandle obj = add(path, kImpText);
        ASSERT_NE(obj, nullptr);
        GmLock<ObjRec> r(obj);
        // A text object keeps its text colour in fillColor, so that is the field to compare.
        EXPECT_EQ(r->fillColor, c.text) << std::hex << c.page[1];
        EXPECT_EQ(r->backColor, c.page[2]);
    }
    wsSetPageProp(view, kPgaColors, kept);
}

TEST_F(Import, UnreadableTextIsToldThenIncorrectFileType)
{
    const std::string empty = dir.file("empty.txt");
    writeBytes(empty, Bytes());
    // Both failures give two boxes, first the reader's own reason with the path and then the
    // general message, and both leave 606 as the last error.
    const struct { std::string path; std::string first; } kCases[] = {
        {empty, "Unexpected end of file encountered in reading\r\n  " + empty},
        {dir.file("none.txt"), dir.file("none.txt") + "\r\n  does not exist"},
    };
    for (const auto& c : kCases) {
        MsgRecorder boxes;
        EXPECT_EQ(add(c.path), nullptr);
        ASSERT_EQ(boxes.count(), 2u) << c.path;
        EXPECT_EQ(boxes.boxes()[0].text, c.first);
        EXPECT_EQ(boxes.boxes()[1].text, kWrongType);
        EXPECT_EQ(wsLastError(), 606) << c.path;
    }
    EXPECT_TRUE(objs().empty());
}

TEST_F(Import, OnePageFileUnderAnyNameMergesWithoutAsking)
{
    // The name gives kind 0, so the page file can only be recognised by its content.
    const std::string path = pageFile("page.bin", [] {
        GmHandle form = frmNew();
        frmAddPage(form, pageWith({newRect("One", 1000), newRect("Two", 2000)}));
        return form;
    }());
    MsgRecorder boxes;
    LeakCheck leaks;
    // A null result is no failure here. Pages are merged straight into the view, so success has to
    // be judged by the object list.
    EXPECT_EQ(add(path), nullptr);   // merged directly: nothing to add
    EXPECT_EQ(names(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(boxes.count(), 0u);
    undo();
    EXPECT_TRUE(objs().empty());
    // Measured after the undo, since the merged objects rightly hold memory while they are on the
    // page.
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Import, ThreePagesAskByNameAndCancelBringsNothing)
{
    GmHandle form = richForm();
    // Without this flag the form brings no base page along, and the names below are those of the
    // chosen page alone.
    GmLock<FormRec>(form)->formFlags &= ~kFrmHasBasePage;
    const std::string path = pageFile("three.qz", form);
    wsAppendObj(view, newRect("Mine", 100));
    {
        MsgRecorder boxes;
        DialogDriver d({DlgStep().press(IDCANCEL)});
        EXPECT_EQ(add(path), nullptr);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Select Page");
        // Each row is the page number followed by the page's name, which may be empty.
        EXPECT_EQ(d.seen(0).before.items(102), (std::vector<std::string>{"1. ", "2. Details", "3. "}));
        EXPECT_EQ(boxes.count(), 0u);
        EXPECT_EQ(names(), (std::vector<std::string>{"Mine"}));
    }
    // Rows count from 0, so row 2 is "3. ", the third page. Its objects are added after the one
    // already there.
    DialogDriver d({DlgStep().select(102, 2).press(IDOK)});
    EXPECT_EQ(add(path), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine", "Third", "Fourth"}));
}

TEST_F(Import, PageWithItsBasePageComesInBelowItAndLeavesInOneUndo)
{
    GmHandle form = frmNew();
    frmSetBasePage(form, pageWith({newRect("BaseBox", 500)}));
    // The base page takes part when the form has this flag and the page itself is set to use it,
    // so the test sets both.
    GmLock<FormRec>(form)->formFlags |= kFrmHasBasePage;
    GmHandle page = pageWith({newRect("Own1", 1000), newRect("Own2", 1100)});
    pgSetUseBasePage(page, true);
    frmAddPage(form, page);
    const std::string path = pageFile("based.qz", form);
    wsAppendObj(view, newRect("Mine", 100));
    MsgRecorder boxes;
    EXPECT_EQ(add(path, kImpPage), nullptr);
    // Later in the list means higher on the page: the base page's object goes above what was there
    // and below the page's own objects. One undo then has to take all three away.
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine", "BaseBox", "Own1", "Own2"}));
    undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine"}));
}

TEST_F(Import, RefusedPasswordBringsNothingAndSaysNothing)
{
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("Secret", 1000)}));
    // The call returns the form to go on with, so the old handle is replaced by the result.
    form = frmSetPassword(form, "opensesame");
    const std::string path = pageFile("locked.qz", form);
    // An asker that returns 0 acts as a user who gives no password. It is a global hook and is put
    // back at the end.
    FrmPwAskFn old = frmSetPasswordAsker([](HWND, const void*, int32_t, int) { return 0; });
    MsgRecorder boxes;
    LeakCheck leaks;
    EXPECT_EQ(add(path), nullptr);
    EXPECT_TRUE(objs().empty());
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
    frmSetPasswordAsker(old);
}

// The .qz extension alone sends the file to the page reader. The reader reports the problem in its
// own words, and the general wrong type box must not follow.
TEST_F(Import, QzNamedFileThatIsNoPageFileFailsInTheReader)
{
    const std::string path = dir.file("fake.qz");
    writeBytes(path, Bytes(100, 'x'));
    MsgRecorder boxes;
    EXPECT_EQ(add(path), nullptr);
    EXPECT_GE(boxes.count(), 1u);
    for (const RecordedBox& b : boxes.boxes()) EXPECT_NE(b.text, kWrongType);
    EXPECT_TRUE(objs().empty());
}

TEST_F(Import, PicturesSmallerThanTheWindowAreCentred)
{
    MsgRecorder boxes;
    PageRect client;
    wndGetClientPage(view, &client);
    // An old error is planted first; otherwise the check for 0 below would pass even if the import
    // never cleared it.
    wsSetLastError(606);
    GmHandle obj = add(picture("small.bmp", 20, 10));
    ASSERT_NE(obj, nullptr);
    // A picture that came in leaves no last error.
    EXPECT_EQ(wsLastError(), 0);
    const PageRect r = rectOf(obj);
    // With screen mapping a pixel is 15 units, so 20 x 10 pixels become 300 x 150.
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 150);
    // One unit of slack allows for the halves lost in the integer divisions.
    EXPECT_NEAR((r.left + r.right) / 2, (client.left + client.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (client.top + client.bottom) / 2, 1);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Import, PicturesLargerThanTheWindowStartAtTheInnerTopLeft)
{
    MsgRecorder boxes;
    PageRect client, inner;
    wndGetClientPage(view, &client);
    pgGetInnerRect(wsGetCurPage(view), &inner);
    // The expected corner holds only while the page's inner corner is not scrolled off to the left
    // or above the window, so this is checked before the import.
    ASSERT_TRUE(inner.left >= client.left && inner.top >= client.top);
    // Being too wide is enough: the height is only 20 pixels, or 300 units, yet both edges must
    // start at the inner corner.
    GmHandle obj = add(picture("wide.bmp", 1200, 20));   // 18000 units wide
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(rectOf(obj).left, inner.left);
    EXPECT_EQ(rectOf(obj).top, inner.top);
}

TEST_F(Import, PicturesOverTwiceThePageAskOnlyWithScreenMapping)
{
    // The limit is twice the page width, 24480 units. 1633 pixels at 15 units each give 24495 and
    // ask; 1632 pixels give exactly 24480 and do not.
    const std::string path = picture("huge.bmp", 1633, 4);   // 24495 > 2 x 12240
    {
        MsgRecorder boxes;
        boxes.answer(IDNO);
        GmHandle obj = add(path, 0, 1);
        ASSERT_NE(obj, nullptr);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text,
                  "The imported image is quite large.  Want to use printer-mapping mode to reduce it's size?");
        EXPECT_EQ(boxes.last().type & 0xF0, static_cast<unsigned>(MB_ICONQUESTION));
        EXPECT_EQ(boxes.last().type & 0x0F, static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(rectOf(obj).right - rectOf(obj).left, 24495);
    }
    {
        MsgRecorder boxes;
        EXPECT_NE(add(picture("edge.bmp", 1632, 4), 0, 1), nullptr);   // 24480: not over
        EXPECT_EQ(boxes.count(), 0u);
    }
    {
        MsgRecorder boxes;
        GmHandle obj = add(path, 0, 2);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(boxes.count(), 0u);
    }
    {
        MsgRecorder boxes;
        boxes.answer(IDYES);
        GmHandle obj = add(path, 0, 1);
        ASSERT_NE(obj, nullptr);
        // Yes switches the picture to size mode 2, and the smaller width below shows that it was
        // really laid out anew.
        EXPECT_EQ(bmpGetSizeMode(obj), 2);
        EXPECT_LT(rectOf(obj).right - rectOf(obj).left, 24495);
    }
}

TEST_F(Import, GarbagePictureIsAnImportErrorThenIncorrectFileType)
{
    wsAppendObj(view, newRect("Mine", 100));
    const std::string path = dir.file("junk.png");
    // The bytes are no picture at all, so the failure comes from decoding, after the extension has
    // already settled the kind.
    writeBytes(path, Bytes(300, 0x5A));
    MsgRecorder boxes;
    LeakCheck leaks;
    EXPECT_EQ(add(path), nullptr);
    ASSERT_EQ(boxes.count(), 2u);
    // Only the start is compared, because the rest of the message depends on the particular
    // failure.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Import Error\n", 0), 0u) << boxes.boxes()[0].text;
    EXPECT_EQ(boxes.boxes()[1].text, kWrongType);
    EXPECT_EQ(boxes.boxes()[1].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONSTOP));
    // The page view keeps the failure as its last error; it tells it again.
    EXPECT_EQ(wsLastError(), 606);
    // Showing the last error raises the same box again, which makes it the third.
    EXPECT_EQ(wsShowLastError(view), 1);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[2].text, kWrongType);
    EXPECT_EQ(names(), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(leaks.delta(), 0);
}

// Runs each import again and again while a later allocation fails each time, which exercises the
// clean-up at each step for a picture, a text and a page file.
TEST_F(Import, OutOfMemoryAnywhereAddsNothingAndLeaksNothing)
{
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("One", 1000)}));
    const struct { std::string path; } kCases[] = {
        {picture("small.bmp", 20, 10)}, {textFile("note.txt", 300)}, {pageFile("one.qz", form)},
    };
    for (const auto& c : kCases) {
        // Each allocation in turn fails, until the import runs past the last
        // one: a run that adds nothing leaves no block behind.
        bool done = false;
        int refused = 0;
        for (int n = 1; n < 2000 && !done; ++n) {
            // Every round starts from an empty page. The list head is cleared because its objects
            // are gone, and the undo records are dropped before the leak count begins, so that
            // freeing them later cannot hide a leak.
            wsFreeObjList(view, wsGetFirstObj(view));
            wsSetFirstObj(view, nullptr);
            udClear(view);
            MsgRecorder boxes;
            const size_t before = objs().size();
            LeakCheck leaks;
            gmFailAfter(n);
            add(c.path);
            // Failing is switched off before anything is checked, so the checks themselves can
            // allocate.
            gmFailAfter(0);
            // The object count decides, not the result of add(), which is null for a page file
            // even when it was merged.
            const bool added = objs().size() > before;
            // An import can still add its object after a failed allocation and report a problem.
            // Only a round that adds something without any box counts as having run past the last
            // allocation.
            done = added && boxes.count() == 0;
            if (!added) {
                ++refused;
                // Leaks are checked only when nothing was added, since a new object rightly keeps
                // its memory.
                EXPECT_EQ(leaks.delta(), 0) << c.path << " failing allocation " << n;
            }
        }
        EXPECT_TRUE(done) << c.path;
        // At least one round must have been refused, or the failing allocations never reached the
        // import.
        EXPECT_GT(refused, 0) << c.path;
    }
}

TEST_F(Import, ThreeDroppedFilesShareTheDropPoint)
{
    MsgRecorder boxes;
    const std::string files[] = {picture("a.bmp", 20, 10), picture("b.bmp", 30, 30), textFile("c.txt", 40)};
    for (const std::string& f : files) {
        // The drop holds only a pointer to the name. The string lives in the files array and
        // outlasts the command.
        ImpDrop drop = {f.c_str(), PagePoint{2000, 3000}};
        EXPECT_EQ(imgCommand(view, nullptr, kCmdImportDropped, reinterpret_cast<LPARAM>(&drop)), 1) << f;
    }
    ASSERT_EQ(objs().size(), 3u);
    for (GmHandle h : objs()) {
        EXPECT_EQ(rectOf(h).left, 2000);
        EXPECT_EQ(rectOf(h).top, 3000);
    }
    // Each drop is an undo step of its own, so two objects remain.
    undo();   // only the last one
    EXPECT_EQ(objs().size(), 2u);
}

TEST_F(Import, DroppedNamesOfFileNameLengthOrMoreAreRefused)
{
    // 3 + 253 + 4 characters make 260, the first length that no longer fits a Windows path buffer
    // of 260 with its terminating zero. The 600 character name shows that a far longer one is
    // refused in the same way.
    const std::string long260 = "C:\\" + std::string(253, 'n') + ".bmp";
    ASSERT_EQ(long260.size(), 260u);
    const std::string long600 = "C:\\" + std::string(593, 'n') + ".bmp";
    for (const std::string& name : {long260, long600}) {
        MsgRecorder boxes;
        ImpDrop drop = {name.c_str(), PagePoint{0, 0}};
        EXPECT_EQ(imgCommand(view, nullptr, kCmdImportDropped, reinterpret_cast<LPARAM>(&drop)), 0);
        // One box only: the refusal already names the file, and no wrong type message follows.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text.rfind("Import Error\nImaging error (-8)\n" + name, 0), 0u);
    }
    EXPECT_TRUE(objs().empty());
}

TEST_F(Import, ImageFrameDropsStoreNamesInTheFormsFolderBare)
{
    CreateDirectoryA(dir.file("forms").c_str(), nullptr);
    CreateDirectoryA(dir.file("pics").c_str(), nullptr);
    const std::string inside = picture("forms\\logo.bmp", 20, 10);
    const std::string sibling = picture("pics\\logo2.bmp", 20, 10);
    {
        // The form needs a file name, because its folder decides how a dropped picture's name is
        // stored.
        GmLock<FormRec> f(wsGetForm(view));
        f->fileName = gmFromStr(dir.file("forms\\form.qz").c_str());
    }
    // The drop setting lives in the settings record.
    const bool ownSettings = envGetEnvRec() == nullptr;
    if (ownSettings) ASSERT_TRUE(envLoadRecords(dir.file("nosetup").c_str()));
    envSetImageFrameDrop(1);
    // Confirms that the setting took hold; otherwise the drops below would make ordinary bitmaps.
    ASSERT_EQ(envGetImageFrameDrop(), 1);
    frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
    MsgRecorder boxes;
    // A picture beside the form file is stored by its bare name, one from another folder by its
    // full path.
    const struct { std::string path, stored; } kCases[] = {{inside, "logo.bmp"}, {sibling, sibling}};
    for (const auto& c : kCases) {
        ImpDrop drop = {c.path.c_str(), PagePoint{1440, 720}};
        GmHandle obj = impDropFile(view, &drop);
        ASSERT_NE(obj, nullptr) << c.path;
        EXPECT_EQ(obGetType(obj), kObtImageFile);
        char name[kFlPathMax] = "";
        imgGetFileName(obj, name);
        EXPECT_EQ(std::string(name), c.stored);
        EXPECT_EQ(rectOf(obj).left, 1440);
        EXPECT_EQ(rectOf(obj).top, 720);
        EXPECT_EQ(rectOf(obj).right - rectOf(obj).left, 300);
        EXPECT_EQ(wsGetSelObj(view), obj);
    }
    EXPECT_EQ(boxes.count(), 0u);
    undo();
    // Two drops, one undo: only the second frame goes.
    EXPECT_EQ(objs().size(), 1u);
    envSetImageFrameDrop(0);
    frmSetFormOfView(nullptr);
    if (ownSettings) envFreeRecords();
    // The files go first, because a folder can be removed only when it is empty.
    for (const std::string& f : {inside, sibling}) DeleteFileA(f.c_str());
    DeleteFileA(dir.file("forms\\form.qz").c_str());
    RemoveDirectoryA(dir.file("forms").c_str());
    RemoveDirectoryA(dir.file("pics").c_str());
}

TEST_F(Import, ScanNowInsertsThePictureWithThePagesMapping)
{
    MsgRecorder boxes;
    // A scanner made of three callbacks: the first two just report success with 1, and the third
    // hands over a 40 x 20 picture in the descriptor.
    ImgScanner fake = {[](HWND) { return 1; }, [](HWND) { return 1; },
                       [](HWND, ImgBitmapDesc* d) -> int {
                           imgDibToDesc(d, makeDib24(40, 20, [](int, int) { return 0x336699u; }));
                           return kImgOk;
                       }};
    imgSetScanner(&fake);
    EXPECT_EQ(imgCommand(view, nullptr, 141, 0), 1);
    // The hook points at a local variable, so it must be cleared before the test returns.
    imgSetScanner(nullptr);
    ASSERT_EQ(objs().size(), 1u);
    GmHandle obj = objs()[0];
    EXPECT_EQ(obGetType(obj), kObtBitmap);
    // 40 pixels at 15 units each give 600, the same scale as for a picture read from a file.
    EXPECT_EQ(rectOf(obj).right - rectOf(obj).left, 600);
    EXPECT_EQ(wsGetSelObj(view), obj);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Import, CommandWithANameImportsIt)
{
    MsgRecorder boxes;
    const std::string path = picture("named.bmp", 20, 10);
    // Command 132 takes the path as its argument, so no dialog runner has to be installed.
    EXPECT_EQ(imgCommand(view, nullptr, 132, reinterpret_cast<LPARAM>(path.c_str())), 1);
    ASSERT_EQ(objs().size(), 1u);
}
