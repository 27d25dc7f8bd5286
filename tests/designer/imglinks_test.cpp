// The Image Link Manager on a saved form opened in the design program: the
// list of links page by page, going to a link, converting all names to
// relative ones and moving links to another folder, with the pages loaded
// for it stored back and unloaded.
#include "tests/designer/dview_util.h"
#include <commctrl.h>
#include "designer/imglinkmgr.h"
#include "designer/imglinks.h"
#include "designer/pgnav.h"
#include "foundation/lv.h"
#include "model/frmpath.h"
#include "model/pg.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "graphics/imgfile.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pgs.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/prgstep.h"
#include "tests/support/testbmp.h"

namespace {
// frmSetFormOfView takes a plain function, which cannot carry the fixture along; the view it falls
// back on for a null argument is kept here.
HWND g_view = nullptr;
GmHandle formOfView(HWND v) { return wsGetForm(v ? v : g_view); }

const PageRect kSpot = {1000, 1000, 2440, 1720};

// The text comes back empty if the list has no such cell, as the buffer starts out empty. Longer
// texts are cut to 299 characters.
std::string cell(HWND list, int row, int col)
{
    char text[300] = "";
    LVITEMA it = {};
    it.iSubItem = col;
    it.pszText = text;
    it.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
    return text;
}

// Whole rows are compared, so a value that slips into a neighbouring column shows up.
std::vector<std::string> rowOf(HWND list, int row)
{
    std::vector<std::string> out;
    for (int c = 0; c < kImgLinkCols; ++c) out.push_back(cell(list, row, c));
    return out;
}

// The name as the object holds it, which may be relative. The list's File Name column differs: for
// the link stored as "lnkb.bmp" it shows the full path.
std::string storedName(GmHandle obj)
{
    char name[kFlPathMax] = "";
    imgGetFileName(obj, name);
    return name;
}

// A name may have up to 31 characters, the room in buf. The handle to go on with is the one
// obSetName returns.
GmHandle linkTo(const std::string& name, const char* objName = nullptr)
{
    GmHandle o = imgNewFileObj(&kSpot, name.c_str());
    if (!objName) return o;
    char buf[32];
    strcpy(buf, objName);
    return obSetName(o, buf);
}

// SetUp makes the files the links point to, but opens no form: a test calls open() or openUsual()
// first if it needs the view or the list. Tests of the folder dialog alone do without both.
struct Links : DocFrame {
    MsgRecorder rec;
    std::string folder, picA, picB, dwg, missing;
    HWND view = nullptr;
    HWND list = nullptr;
    void SetUp() override
    {
        DocFrame::SetUp();
        // A folder of this process's own: the suite's shards run side by side
        // in one temporary folder.
        const std::string sub = "lnkform" + std::to_string(GetCurrentProcessId()) + "\\";
        folder = dir + sub;
        CreateDirectoryA(folder.c_str(), nullptr);
        // The two pictures differ in size, so the Pixel Size column tells which file was read.
        picA = writeTestBmp((sub + "lnka.bmp").c_str(), 20, 10, 0x808080);
        picB = writeTestBmp((sub + "lnkb.bmp").c_str(), 8, 4, 0x808080);
        // The content is no real drawing. A link to it is still listed as "-Vector-" and "OK", so
        // the scan does not depend on a valid drawing.
        dwg = folder + "plan.dwg";
        FILE* f = fopen(dwg.c_str(), "wb");
        if (f) {
            fputs("drawing", f);
            fclose(f);
        }
        // Deleted in case something left a file of that name, since the tests count on this link
        // being broken.
        missing = folder + "gone.png";
        DeleteFileA(missing.c_str());
    }
    void TearDown() override
    {
        // The list is a child of the frame and goes before DocFrame::TearDown. The form lookup is
        // taken out before g_view is cleared, so it is not left set with nothing to fall back on.
        if (list) DestroyWindow(list);
        frmSetFormOfView(nullptr);
        g_view = nullptr;
        DocFrame::TearDown();
        for (const std::string& p : {picA, picB, dwg}) DeleteFileA(p.c_str());
    }
    // Saves the pages as a form in the folder and opens it.
    void open(const std::vector<std::vector<GmHandle>>& pages, const char* name = "links.qz")
    {
        // The pages go through a file so that the opened form starts with pages not yet in memory;
        // the scan and the conversion then have to load them. The form built here is freed once it
        // is saved.
        GmHandle form = frmNew();
        for (const auto& objs : pages) frmAddPage(form, pageWith(objs));
        const std::string path = folder + name;
        DeleteFileA(path.c_str());
        // A failing ASSERT leaves open() only; the test body that called it still goes on.
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
        HWND doc = docOpenPath(frame, path.c_str());
        ASSERT_NE(nullptr, doc);
        view = docGetView(doc);
        g_view = view;
        frmSetFormOfView(formOfView);
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 400, 200, frame, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // Titles and widths go together by position and must number kImgLinkCols. The dialog's own
        // list is expected to show the same ones.
        const int widths[kImgLinkCols] = {40, 88, 40, 80, 32, 32, 240, 64};
        lvAddColumns(list, "Page|Name|Type|Pixel Size|OK|Rel|File Name|Index", '|', widths);
    }
    // The usual form: a picture on page 1; a group holding a relative link
    // and a missing one on page 2; a drawing on page 3.
    void openUsual()
    {
        // The group sits behind a rectangle on its page, which shows that links inside groups are
        // found and that other objects are passed over.
        GmHandle group = obMakeGroup(kObtGroup, linkTo("lnkb.bmp", "B"), linkTo(missing, "Gone"), nullptr);
        open({{linkTo(picA, "A")}, {newRect("R", 1000), group}, {linkTo(dwg, "Plan")}});
    }
    // Looks the page up without loading it. wsGetPage would bring it in and spoil the answer.
    bool loaded(int i) { return pgdGetPage(frmGetPgd(wsGetForm(view)), i) != nullptr; }
};
}  // namespace

TEST_F(Links, EveryLinkIsListedWithItsPageSizeStateAndIndex)
{
    openUsual();
    // Four links on three pages. The rectangle on page 2 gets no row and does not count for Index,
    // which starts again at 1 on the next page.
    ASSERT_EQ(4, imgLinkScanInto(view, list, frame));
    using Row = std::vector<std::string>;
    EXPECT_EQ((Row{"1", "A", "BMP", "(20, 10)", "OK", "N", picA, "1"}), rowOf(list, 0));
    // Members of a group first, in their order, each with its Index.
    EXPECT_EQ((Row{"2", "B", "BMP", "(8, 4)", "OK", "Y", picB, "1"}), rowOf(list, 1));
    // A file that is not there gives the size (0, 0) and "?", but still a row. Its type comes out
    // as PNG with no file to read.
    EXPECT_EQ((Row{"2", "Gone", "PNG", "(0, 0)", "?", "N", missing, "2"}), rowOf(list, 2));
    EXPECT_EQ((Row{"3", "Plan", "DWG", "-Vector-", "OK", "N", dwg, "1"}), rowOf(list, 3));
    // Pages loaded for the scan only are unloaded again.
    EXPECT_TRUE(loaded(0));
    // Page 1 was in memory before the scan and stays; the other two were brought in for it.
    EXPECT_FALSE(loaded(1));
    EXPECT_FALSE(loaded(2));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(Links, GoingToALinkSelectsItsTopGroupOnItsPage)
{
    openUsual();
    // Page and link count from 0 here, so 1, 1 is the row with Page 2 and Index 2, the broken
    // link. Being a member, it cannot be selected alone: the group around it is.
    ASSERT_EQ(1, imgLinkSelect(view, frame, 1, 1));
    EXPECT_EQ(1, wsGetCurPageIndex(view));
    GmHandle sel = wsGetSelObj(view);
    ASSERT_NE(nullptr, sel);
    EXPECT_EQ(kObtGroup, obGetType(sel));
    EXPECT_EQ(missing, storedName(imgLinkNth(pgGetFirstObj(wsGetCurPage(view)), 1)));
    // An object gone since the scan, and a page that cannot be reached.
    EXPECT_EQ(0, imgLinkSelect(view, frame, 1, 5));
    EXPECT_EQ(0, imgLinkSelect(view, frame, 9, 0));
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("Could not find the object.", rec.boxes()[0].text);
    EXPECT_EQ("Failed to go to the selected object.", rec.boxes()[1].text);
}

TEST_F(Links, ConvertingStoresEveryChangedPageAndUnloadsOnlyThoseItLoaded)
{
    openUsual();
    GmHandle kept = wsGetPage(view, 1);   // loaded before the command: stays
    ASSERT_NE(nullptr, kept);
    auto relative = [](HWND v, GmHandle o, void*) { return imgMakeRelative(v, o); };
    // Three of the four links change: "lnkb.bmp" is relative already and is not counted. The
    // broken link is converted too, so the file need not exist.
    EXPECT_EQ(3, imgLinkChangeAll(view, relative, nullptr));
    EXPECT_TRUE(loaded(1));
    EXPECT_FALSE(loaded(2));
    EXPECT_EQ("lnka.bmp", storedName(imgLinkNth(pgGetFirstObj(wsGetCurPage(view)), 0)));
    EXPECT_EQ("gone.png", storedName(imgLinkNth(pgGetFirstObj(wsGetPage(view, 1)), 1)));
    // The page unloaded was stored first: read again it holds the change.
    EXPECT_EQ("plan.dwg", storedName(imgLinkNth(pgGetFirstObj(wsGetPage(view, 2)), 0)));
    // Unloaded once more, so the second run has to read the page from store. It returns 0 because
    // the names found there are relative already.
    frmUnloadPage(wsGetState(view), 2);
    EXPECT_EQ(0, imgLinkChangeAll(view, relative, nullptr));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(Links, TheDialogListsConvertsAndSaysHowMany)
{
    openUsual();
    // One answer for the first question. The driver's steps are the first conversion with button
    // 200, a second one, and OK to close.
    rec.answer(IDOK);
    DlgStep look = DlgStep().run([&](HWND dlg) {
        HWND lv = GetDlgItem(dlg, kImgLinkListId);
        char title[32] = "";
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        std::string titles;
        for (int i = 0; i < kImgLinkCols; ++i) {
            SendMessageA(lv, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
            titles += std::string(title) + ":" + std::to_string(col.cx) + " ";
        }
        EXPECT_EQ("Page:40 Name:88 Type:40 Pixel Size:80 OK:32 Rel:32 File Name:240 Index:64 ", titles);
        EXPECT_EQ(4, SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                  SendMessageA(lv, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    });
    std::string afterRel;
    // Read at the start of the second step, before its own press: column 5 (Rel) of the first row
    // has gone from "N" to "Y", so the open dialog refreshed its list.
    DlgStep second = DlgStep().run([&](HWND dlg) { afterRel = cell(GetDlgItem(dlg, kImgLinkListId), 0, 5); });
    DialogDriver d({look.press(200), second.press(200), dlgPress(IDOK)});
    imgLinkMgrDlg(view);
    EXPECT_EQ(3u, d.stepsRun());
    EXPECT_EQ("Y", afterRel);
    // Ask, count; the second run asks again and says nothing more.
    ASSERT_EQ(3u, rec.count());
    // find() returning 0 means the message starts with these words; the rest of it is left open.
    EXPECT_EQ(0u, rec.boxes()[0].text.find("This command converts all the objects with absolute file name reference"));
    EXPECT_EQ("3 objects changed to use relative file name.", rec.boxes()[1].text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), rec.boxes()[1].type & MB_ICONMASK);
    EXPECT_EQ(rec.boxes()[0].text, rec.boxes()[2].text);
}

TEST_F(Links, AFormWithoutLinksSaysSoAndCloses)
{
    open({{newRect("R", 1000)}, {newRect("S", 2000)}}, "nolinks.qz");
    // This step is there for a dialog that should not appear. stepsRun() being 0 shows that the
    // message came instead of it.
    DialogDriver d({dlgPress(IDOK)});
    imgLinkMgrDlg(view);
    EXPECT_EQ(0u, d.stepsRun());
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("There are no image links in this file.", rec.last().text);
}

TEST_F(Links, MovingTheLinksOfAFolderAsksWithBothFolders)
{
    openUsual();
    const std::string to = dir + "lnkcopy";
    // An empty field is refused and the dialog stays; the backslashes are
    // added; Cancel on the question keeps the dialog; OK maps.
    rec.answer(IDOK);      // both paths needed
    rec.answer(IDCANCEL);  // "Change all": not yet
    rec.answer(IDOK);      // "Change all"
    rec.answer(IDOK);      // how many
    // Button 201 of the manager opens the folder dialog, which the next three steps drive; the
    // last OK closes the manager. Id 200 is a button in the manager but a check box in the folder
    // dialog.
    DialogDriver d({dlgPress(201),
                    DlgStep().run([&](HWND dlg) {
                        EXPECT_EQ(folder, dlgDriverSnapshot(dlg).text(299));
                        // The links of the form lie in one folder, and it is offered once, not
                        // once a link.
                        EXPECT_EQ(std::vector<std::string>{folder}, dlgDriverSnapshot(dlg).items(300));
                        EXPECT_EQ(1, dlgDriverSnapshot(dlg).at(200).checked);
                    }).set(302, "").press(IDOK),
                    DlgStep().set(300, folder.substr(0, folder.size() - 1)).set(302, to).check(200, false).press(IDOK),
                    dlgPress(IDOK), dlgPress(IDOK)});
    imgLinkMgrDlg(view);
    ASSERT_EQ(4u, rec.count());
    EXPECT_EQ("Both the source and the target path must be specified.", rec.boxes()[0].text);
    // Both paths were typed without a closing backslash, yet the question shows them with one. It
    // is the same text both times, so Cancel kept what had been entered.
    const std::string ask = "Change all\r\n  " + folder + "\r\nto\r\n  " + to + "\\\r\n?";
    EXPECT_EQ(ask, rec.boxes()[1].text);
    EXPECT_EQ(ask, rec.boxes()[2].text);
    // The count takes in the relative link and the broken one. The test does not create the target
    // folder, so the mapping does not ask for the files to be there.
    EXPECT_EQ("4 objects mapped to the new directory.", rec.boxes()[3].text);
    // The check box was cleared before OK, and the new name is stored with its full path.
    EXPECT_EQ(to + "\\lnka.bmp", storedName(imgLinkNth(pgGetFirstObj(wsGetCurPage(view)), 0)));
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(Links, TheSameFolderTwiceAsksAndChangesNothing)
{
    rec.answer(IDOK);
    int relative = 0;
    // Filled with other text beforehand, so the checks below prove that the dialog wrote both
    // buffers.
    char from[kFlPathMax] = "x", to[kFlPathMax] = "y";
    // The paths differ in case and in the closing backslash, and still count as the same. What
    // comes back has the backslash added and the case as typed.
    DialogDriver d({DlgStep().set(300, "C:\\pics").set(302, "c:\\PICS\\").press(IDOK)});
    EXPECT_EQ(1, imgMapDirsDlg(nullptr, nullptr, from, to, &relative));
    EXPECT_STREQ("C:\\pics\\", from);
    EXPECT_STREQ("c:\\PICS\\", to);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("The two paths are the same. OK to continue?", rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONQUESTION | MB_OKCANCEL), rec.last().type & (MB_ICONMASK | MB_TYPEMASK));
}

TEST_F(Links, FolderNamesTooLongAreRefusedNeverCut)
{
    int relative = 1;
    char from[kFlPathMax] = "", to[kFlPathMax] = "";
    const std::string longName = "C:\\" + std::string(256, 'f');   // 259 characters, no room for the backslash
    // The refusal leaves the dialog open, which the second step relies on. Cancel then returns 0
    // with both buffers still empty.
    DialogDriver d({DlgStep().set(300, longName).set(302, "D:\\art").press(IDOK),
                    DlgStep().run([](HWND dlg) {
                        // Typing stops at 259 characters.
                        SetDlgItemTextA(dlg, 302, "");
                        // EM_REPLACESEL obeys the edit control's text limit, as typing does;
                        // setting the text outright would go past it.
                        SendDlgItemMessageA(dlg, 302, EM_REPLACESEL, FALSE,
                                            reinterpret_cast<LPARAM>(std::string(300, 'a').c_str()));
                        EXPECT_EQ(259, GetWindowTextLengthA(GetDlgItem(dlg, 302)));
                    }).press(IDCANCEL)});
    EXPECT_EQ(0, imgMapDirsDlg(nullptr, nullptr, from, to, &relative));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("The folder name is too long.", rec.last().text);
    EXPECT_STREQ("", from);
    EXPECT_STREQ("", to);
}

namespace {
// A hook procedure gets no data of the caller's, so the texts it notes are collected in a global,
// cleared before each scan.
std::vector<std::string> g_texts;
LRESULT CALLBACK noteTexts(int code, WPARAM wp, LPARAM lp)
{
    // A WH_CALLWNDPROC hook sees messages on their way to the window procedure, so a window's text
    // is noted even if the window is gone by the end of the scan.
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_SETTEXT && m->lParam)
        g_texts.push_back(reinterpret_cast<const char*>(m->lParam));
    return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

TEST_F(Links, TwoPagesScanWithoutAProgressWindowThreeWithOne)
{
    struct Case { int pages; size_t shown; };
    const Case cases[] = {{2, 0}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        std::vector<std::vector<GmHandle>> pages;
        for (int i = 0; i < c.pages; ++i) pages.push_back({linkTo(picA)});
        open(pages, c.pages == 2 ? "two.qz" : "three.qz");
        g_texts.clear();
        StepClock clock;   // each page a long step: a window offered shows
        // Limited to this thread and taken off right after the scan, so texts set elsewhere or
        // later are not collected.
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, noteTexts, nullptr, GetCurrentThreadId());
        EXPECT_EQ(c.pages, imgLinkScanInto(view, list, frame));
        UnhookWindowsHookEx(hook);
        size_t shown = 0;
        for (const std::string& t : g_texts) shown += t == "Scanning all the links...";
        EXPECT_EQ(c.shown, shown);
        // open() makes a new list in the next round. With the pointer cleared, TearDown does not
        // destroy this one a second time.
        DestroyWindow(list);
        list = nullptr;
    }
}

TEST_F(Links, MemoryRunningOutDuringAScanKeepsTheRowsBuiltAndLeaksNothing)
{
    openUsual();
    int full = imgLinkScanInto(view, list, frame);
    ASSERT_EQ(4, full);
    bool sawShort = false;
    // Each allocation of the scan's first ones fails in turn until a scan
    // runs past them whole.
    for (int n = 1; n <= 24; ++n) {
        // Emptied before the blocks are counted, so that rows of the round before weigh on neither
        // count.
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        const int32_t live = gmLiveBlocks();
        gmFailAfter(n);
        const int rows = imgLinkScanInto(view, list, frame);
        // Failing is switched off before the checks, whose own calls must not run into it.
        gmFailAfter(0);
        // The number returned is the number of rows really in the list, also when the scan was cut
        // short.
        EXPECT_EQ(rows, SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) << n;
        EXPECT_LE(rows, full) << n;
        sawShort = sawShort || rows < full;
        // Pages the scan loaded are gone again; nothing else stays.
        EXPECT_EQ(live, gmLiveBlocks()) << n;
        // A full scan ends the loop only after a short one was seen: a full one before that may
        // just mean that the scan got by without that one allocation.
        if (rows == full && sawShort) break;
    }
    // Without one short scan the loop would have proved nothing about running out of memory.
    EXPECT_TRUE(sawShort);
    rec.clear();
}
