// The page window's smaller commands on real forms: Select Page turns to the
// chosen page, a named field of the tab order takes the focus, the author
// box or its refusal, the record name from the key field, packed objects in
// object fields and their full-size view, the noted list box, the command
// text under a point and the tool modes.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "shell/envfile.h"
#include "foundation/app.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "fillin/ibfind.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "formlogic/fdo.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdstore.h"
#include "model/frm.h"
#include "model/obpack.h"
#include "runtime/rwsauthor.h"
#include "runtime/rwsfieldobj.h"
#include "runtime/rwsforms.h"
#include "runtime/rwsgoto.h"
#include "tests/fillin/fistest_util.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/ovw.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "model/objgeom.h"
#include "workspace/wsnames.h"
#include "workspace/wsview.h"

using fistest::BoxSpec;

namespace {
// The tests change and save into the form, so they work on a copy in the temp directory. The
// process id in its name keeps two test processes running at once from sharing a file.
std::string gotoOrderCopy(const std::string& name)
{
    std::string src = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : src)
        if (c == '/') c = '\\';
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "rwsgoto_" + name + std::to_string(GetCurrentProcessId()) + ".qz";
    CopyFileA(src.c_str(), path.c_str(), FALSE);
    // CopyFile carries the attributes over. A read-only sample would otherwise give a copy that
    // can be neither written nor deleted.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return path;
}

// The order form (pages Order, Summary and Report) in a runtime document
// window of an MDI frame.
struct OrderForm : testing::Test {
    HWND host = nullptr, page = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        rulRegisterClasses(GetModuleHandleA(nullptr));
        dtInitNames(nullptr);
        ensureRtClasses();
        // The windows are built from the outside in: the frame, its MDI client, then the document
        // that rwsOpenNew puts into them. The runtime flag, the settings and the window classes
        // are set up before the first of these.
        host = newHost();
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440, host,
                        nullptr, GetModuleHandleA(nullptr), &ccs);
        path = gotoOrderCopy(testing::UnitTest::GetInstance()->current_test_info()->name());
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(nullptr, doc);
        page = docGetView(doc);
        ASSERT_TRUE(page);
        // The page indexes used in the tests are zero-based and rest on this count: 0 is Order, 1
        // Summary and 2 Report.
        ASSERT_EQ(3, wsGetPageCount(page));
    }
    void TearDown() override
    {
        // The edits of a test leave the page modified. Clearing the flag first lets the window be
        // destroyed with no unsaved changes noted. The checks on page and host matter because
        // TearDown also runs after a SetUp that failed halfway.
        if (page && IsWindow(page)) wsClearModified(page);
        if (IsWindow(host)) DestroyWindow(host);
        pump();
        DeleteFileA(path.c_str());
        // The extension after the last dot is replaced, so "name.qz" leads to "name.xlg". Both
        // files are deleted after the window is gone and its messages are handled.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
};

// The selection list's items as the dialog showed them, and the chosen row pressed.
DlgStep choosePage(int row, std::vector<std::string>* shown, int* selected)
{
    // The step runs later, inside the modal dialog, and holds copies of the two pointers. The
    // vector and the int must therefore outlive the DialogDriver. Items are appended to the
    // vector, so a caller that counts them clears it first.
    return DlgStep()
        .run([=](HWND dlg) {
            HWND list = GetDlgItem(dlg, 102);
            const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                char text[128] = "";
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                shown->push_back(text);
            }
            *selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
            // The old selection has to be read before this line replaces it. LB_SETCURSEL sends
            // the dialog no notification, so the dialog learns the row by asking the list when OK
            // is pressed.
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        })
        .press(IDOK);
}
}  // namespace

TEST(RwsGoTo, TabEntryNamedIgnoresCase)
{
    // "Qty" and "qty" differ only in case, so a search for "qty" must give the first of them,
    // entry 1 and not 4. The empty entry 2 must not be found by an empty name.
    const std::vector<std::string> names = {"Customer", "Qty", "", "Fill", "qty"};
    const struct {
        const char* name;
        int entry;
    } rows[] = {{"Customer", 0}, {"CUSTOMER", 0}, {"qty", 1}, {"fill", 3}, {"", -1}, {"Cust", -1}, {nullptr, -1}};
    for (const auto& r : rows) EXPECT_EQ(r.entry, rwsTabEntryNamed(names, r.name)) << (r.name ? r.name : "null");
    EXPECT_EQ(-1, rwsTabEntryNamed({}, "Qty"));
}

TEST(RwsGoTo, ToolModesAreTheRuntimesOwn)
{
    HWND host = newHost();
    HWND view = newRtView(host, formWith(1));
    ASSERT_TRUE(view);
    // The modes 1001 to 1003 count as tools. Their neighbours 1000 and 1004 are listed to pin both
    // ends of the range.
    const struct {
        int16_t mode;
        bool tool;
    } rows[] = {{0, false}, {20, false}, {55, false}, {1000, false}, {1001, true}, {1002, true}, {1003, true},
                {1004, false}};
    for (const auto& r : rows) {
        wsSetModeWord(view, r.mode);
        EXPECT_EQ(r.tool, rwsInToolMode(view)) << r.mode;
    }
    EXPECT_FALSE(rwsInToolMode(nullptr));
    DestroyWindow(host);
}

TEST_F(OrderForm, SelectPageTurnsToTheChosenPage)
{
    std::vector<std::string> shown;
    int selected = -1;
    {
        // rwsSelectPage does not return until its dialog closes, so the driver must exist before
        // the call. It returns 1 when the page turned, and 0 for Cancel or for choosing the page
        // already shown.
        DialogDriver d({choosePage(1, &shown, &selected)});
        EXPECT_EQ(1, rwsSelectPage(page));
        // Asserted before seen(0) is read, since there is no such entry if the dialog never came
        // up.
        ASSERT_EQ(1u, d.stepsRun());
        EXPECT_EQ("Select Page", d.seen(0).before.caption);
    }
    pump();
    ASSERT_EQ(3u, shown.size());
    EXPECT_NE(std::string::npos, shown[0].find("Order")) << shown[0];
    EXPECT_NE(std::string::npos, shown[1].find("Summary")) << shown[1];
    EXPECT_NE(std::string::npos, shown[2].find("Report")) << shown[2];
    EXPECT_EQ(0, selected);   // the current page chosen at start
    EXPECT_EQ(1, wsGetCurPageIndex(page));

    // From page 2 the list starts on it; Cancel stays, the same page turns nothing.
    shown.clear();
    {
        DialogDriver d({DlgStep().press(IDCANCEL)});
        EXPECT_EQ(0, rwsSelectPage(page));
        EXPECT_EQ(1, d.seen(0).before.at(102).selected.at(0));
    }
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    {
        DialogDriver d({choosePage(1, &shown, &selected)});
        // Row 1 is the current page here, so even OK counts as no change and gives 0.
        EXPECT_EQ(0, rwsSelectPage(page));
    }
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    // Through the dispatcher: command 626 to the last page.
    {
        DialogDriver d({choosePage(2, &shown, &selected)});
        SendMessageA(page, WM_COMMAND, 626, 0);
    }
    pump();
    EXPECT_EQ(2, wsGetCurPageIndex(page));
}

TEST_F(OrderForm, GoToFieldFocusesTheNamedEntry)
{
    int16_t count = 0;
    ASSERT_TRUE(fisGetButtonList(page, &count) && count > 0) << "the order form has a tab order";
    // The box numbers are looked up by name, so the test does not depend on the order of the boxes
    // in the sample.
    const int16_t notes = ibFindByName(page, "Notes"), qty = ibFindByName(page, "Qty");
    ASSERT_GE(notes, 0);
    ASSERT_GE(qty, 0);
    EXPECT_EQ(1, rwsGoToField(page, "Notes"));
    EXPECT_EQ(notes, fisCurBox(page));
    EXPECT_EQ(1, rwsGoToField(page, "qty"));
    EXPECT_EQ(qty, fisCurBox(page));
    EXPECT_EQ(0, rwsGoToField(page, "NoSuchField"));
    // A name that is not found must leave the focus alone, so Qty from the successful call before
    // is still current.
    EXPECT_EQ(qty, fisCurBox(page));
    EXPECT_EQ(0, rwsGoToField(page, ""));
    EXPECT_EQ(0, rwsGoToField(page, nullptr));
    // A button of the tab order takes the focus mark and no box is current.
    EXPECT_EQ(1, rwsGoToField(page, "Fill"));
    // Box focus and button focus exclude each other here: going to the button drops the current
    // box to -1, and fisGetButtonFocus then gives its entry in the tab order.
    EXPECT_EQ(-1, fisCurBox(page));
    EXPECT_GE(fisGetButtonFocus(page), 0);
    EXPECT_EQ(0, rwsGoToField(nullptr, "Notes"));
}

TEST_F(OrderForm, AuthorBoxShowsTheFormsText)
{
    {
        // This recorder ends with the block, so the refusal it caught is not counted by the second
        // recorder, which must stay at 0 once the form has a text.
        MsgRecorder rec;
        EXPECT_EQ(1, authorShow(page));
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ("No information on the author", rec.last().text);
        EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), rec.last().type);
    }
    GmHandle form = wsGetForm(page);
    GmHandle text = gmFromStr("Jane Doe, Order Desk\r\nx 1234");
    ASSERT_TRUE(frmSetAuthor(form, text));
    // The test gives up its own block here and still expects the text from rwsAuthorText and the
    // dialog, so the form may not depend on this handle.
    gmFree(text);
    EXPECT_EQ("Jane Doe, Order Desk\r\nx 1234", rwsAuthorText(page));
    MsgRecorder rec;
    DialogDriver d({DlgStep().press(IDOK)});
    SendMessageA(page, WM_COMMAND, 810, 0);
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_EQ("About Form Author", d.seen(0).before.caption);
    EXPECT_EQ("Jane Doe, Order Desk\r\nx 1234", d.seen(0).before.text(100));
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(0u, rec.count());
}

TEST_F(OrderForm, RecordNameComesFromTheKeyField)
{
    GmHandle form = wsGetForm(page);
    const int16_t customer = ibFindByName(page, "Customer"), qty = ibFindByName(page, "Qty");
    ASSERT_GE(customer, 0);
    ASSERT_GE(qty, 0);
    char name[32];
    // The buffer is filled with 'x' so that the comparison below proves all 32 bytes are zeroed
    // even when no name is found, not just the first one.
    memset(name, 'x', sizeof name);
    EXPECT_FALSE(rcdNameFromKeyField(page, name));   // no key field named
    EXPECT_EQ(std::string(32, '\0'), std::string(name, 32));
    ibSetValueTextAt(page, customer, "ACME", 5);
    // The sizes passed with texts count the closing zero: "Customer" has 8 characters and goes in
    // as 9, "ACME" as 5.
    ASSERT_TRUE(frmSetRes(form, kFrmResRecordField, "Customer", 9));
    const struct {
        const char* field;
        const char* value;   // typed into the field; null: left empty
        bool found;
        const char* name;
    } rows[] = {
        {"Customer", "ACME", true, "ACME"},
        {"customer", "Smith & Sons", true, "Smith & Sons"},
        {"Customer", "An Exceedingly Long Customer Name Inc.", true, "An Exceedingly Long Customer Na"},
        {"Customer", nullptr, false, ""},
        {"Qty", "12", false, ""},   // a number, not a text value
        {"NoSuchField", "ACME", false, ""},
    };
    // The long name in the third row is cut to 31 characters, "An Exceedingly Long Customer Na",
    // which with the closing zero fills the 32 bytes of the buffer exactly.
    for (const auto& r : rows) {
        ASSERT_TRUE(frmSetRes(form, kFrmResRecordField, r.field, static_cast<int32_t>(strlen(r.field) + 1)));
        // For "NoSuchField" the value goes into Customer instead. The form then does hold a text,
        // and the refusal can come only from the unknown field name.
        const int16_t box = ibFindByName(page, r.field) >= 0 ? ibFindByName(page, r.field) : customer;
        // The rows share one form, so a null value has to clear the field actively; otherwise the
        // long name of the row before would still be found.
        if (r.value) ibSetValueTextAt(page, box, r.value, static_cast<int32_t>(strlen(r.value) + 1));
        else ibClearFieldValue(page, box);
        EXPECT_EQ(r.found, rcdNameFromKeyField(page, name)) << r.field << " " << (r.value ? r.value : "");
        EXPECT_STREQ(r.name, name) << r.field;
    }
    EXPECT_FALSE(rcdNameFromKeyField(nullptr, name));
}

TEST_F(OrderForm, SaveWithoutConfirmingStoresUnderTheKeyFieldsValue)
{
    MsgRecorder rec;
    GmHandle form = wsGetForm(page);
    // The order form has no data-options record: one is made first.
    ASSERT_TRUE(fdoSetMissingData(form, true));
    // Turns the option back off. The first call was needed only to bring the record into being, so
    // that the save option below has a place to be stored.
    ASSERT_TRUE(fdoSetMissingData(form, false));
    ASSERT_TRUE(fdoSetSaveOption(form, false));
    ASSERT_FALSE(fdoSaveOption(form)) << "the form confirms record names";
    ASSERT_TRUE(frmSetRes(form, kFrmResRecordField, "Customer", 9));
    // The suffix is added to the whole path, giving a name that ends in ".qz.xdb". TearDown does
    // not know this file, so the test deletes it itself at the end.
    const std::string db = path + ".xdb";
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    ASSERT_EQ(1, ibSetValueTextAt(page, ibFindByName(page, "Customer"), "Ann Smith", 10));
    ASSERT_EQ(1, ibSetValueTextAt(page, ibFindByName(page, "Qty"), "3", 2));
    EXPECT_EQ(1, rcdSaveRecord(page, 0)) << rec.count();
    // The record is looked up under the value of Customer, which shows where its name came from:
    // the test passes no name to rcdSaveRecord. The block returned is the test's to free.
    GmHandle stored = rcdGetByName(page, "Ann Smith");
    EXPECT_NE(nullptr, stored);
    gmFree(stored);
    char current[32] = "";
    fisGetRecordName(page, current);
    EXPECT_STREQ("", current);   // this path keeps the record name as it was
    DeleteFileA(db.c_str());
}

namespace {
// A hidden runtime page window whose page holds an object field (0), a
// text field (1) and an object field holding a rectangle (2).
struct ObjectFields {
    HWND host = nullptr, view = nullptr;
    ObjectFields()
    {
        appSetRuntime(1);
        host = newHost();
        view = newRtView(host, formWith(1));
        GmHandle rect = newRect("Shape", 2000);
        GmHandle packed = obPackTagged(rect);
        // The packed block stands on its own, so the tree can go as soon as it is made. The block
        // then passes into the page table as the value of box 2.
        obFreeTree(rect);
        // fisSwapPageTable hands back the table the view had before, which would leak if it were
        // not freed here.
        gmFree(fisSwapPageTable(view, fistest::pageTable({{fistest::boxes({{kRwsDtObject, "Pic", nullptr},
                                                                             {3, "Text", fistest::textValue("a")},
                                                                             {kRwsDtObject, "Full", packed}}),
                                                             3}})));
    }
    ~ObjectFields()
    {
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
    }
};

// Makes the untagged form that rwsSetFieldObject takes as its message argument. The block belongs
// to that call from then on, whether it is accepted or refused, so callers do not free it.
GmHandle packedRect(const char* name)
{
    GmHandle r = newRect(name, 3000);
    GmHandle block = obPackTree(r);
    obFreeTree(r);
    return block;
}
}  // namespace

TEST(RwsFieldObject, PackedObjectGoesOnlyIntoTheCurrentObjectField)
{
    ObjectFields f;
    // Counted before any block is packed. After the two refusals the count must be the same again,
    // which fails if either call kept or leaked its block.
    const int32_t before = gmLiveBlocks();
    // No current box, then a text field: refused, the block freed.
    EXPECT_EQ(0, rwsSetFieldObject(f.view, reinterpret_cast<LPARAM>(packedRect("A"))));
    ibSetCurrent(f.view, 1);
    EXPECT_EQ(0, rwsSetFieldObject(f.view, reinterpret_cast<LPARAM>(packedRect("B"))));
    EXPECT_EQ(before, gmLiveBlocks());
    EXPECT_EQ("a", fistest::textOf(ibGetValue(f.view, 1)));
    // The object field takes it: a tagged block of kind 88 holding the rectangle.
    ibSetCurrent(f.view, 0);
    EXPECT_EQ(1, rwsSetFieldObject(f.view, reinterpret_cast<LPARAM>(packedRect("C"))));
    GmHandle value = ibGetValue(f.view, 0);
    ASSERT_TRUE(value);
    EXPECT_EQ(kObTaggedKind, valKind(value));
    // Unpacking builds a new tree, which the test frees. The value itself stays with the box and
    // must not be freed here.
    GmHandle back = obUnpackTagged(value);
    ASSERT_TRUE(back);
    char name[32];
    obGetName(back, name);
    EXPECT_STREQ("C", name);
    obFreeTree(back);
    // A damaged block is refused and freed.
    GmHandle bad = gmFromStr("not a packed object at all");
    MsgRecorder rec;
    EXPECT_EQ(0, rwsSetFieldObject(f.view, reinterpret_cast<LPARAM>(bad)));
}

TEST(RwsFieldObject, DroppedLibraryObjectGoesIntoTheFieldUnderItsCentre)
{
    ObjectFields f;
    // A rectangle 720 x 360 centred on the point.
    auto dropped = [](int32_t cx, int32_t cy) {
        // The tree passes to rwsDropLibraryObject, which frees it when no field takes it. The lock
        // on the record ends when the lambda returns, before the drop uses the handle.
        GmHandle r = newRect("Drop", 1000);
        GmLock<ObjRec> o(r);
        o->cx = cx;
        o->cy = cy;
        return r;
    };
    const int32_t before = gmLiveBlocks();
    // Beside the fields, on the text field, and no tree: nothing, the tree freed.
    EXPECT_EQ(0, rwsDropLibraryObject(f.view, reinterpret_cast<LPARAM>(dropped(6000, 960))));
    EXPECT_EQ(0, rwsDropLibraryObject(f.view, reinterpret_cast<LPARAM>(dropped(2000, 1680))));
    EXPECT_EQ(0, rwsDropLibraryObject(f.view, 0));
    EXPECT_EQ(before, gmLiveBlocks());
    EXPECT_EQ(nullptr, ibGetValue(f.view, 0));
    // On the empty object field (720..4320 x 720..1200): its value, and it is current.
    EXPECT_EQ(1, rwsDropLibraryObject(f.view, reinterpret_cast<LPARAM>(dropped(4320, 720))));
    EXPECT_EQ(kObTaggedKind, valKind(ibGetValue(f.view, 0)));
    EXPECT_EQ(0, fisCurBox(f.view));
    // The second object field (2160..2640) replaces its rectangle.
    EXPECT_EQ(1, rwsDropLibraryObject(f.view, reinterpret_cast<LPARAM>(dropped(2500, 2400))));
    GmHandle back = obUnpackTagged(ibGetValue(f.view, 2));
    ASSERT_TRUE(back);
    char name[32];
    obGetName(back, name);
    EXPECT_STREQ("Drop", name);
    obFreeTree(back);
    EXPECT_EQ(2, fisCurBox(f.view));
}

TEST(RwsFieldObject, FullSizeOpensACentredViewer)
{
    const struct {
        int16_t type;
        bool shows;
    } rows[] = {{3, false}, {9, false}, {10, true}, {11, true}, {12, true}, {14, false}, {23, true}};
    for (const auto& r : rows) EXPECT_EQ(r.shows, rwsShowsFullSize(r.type)) << r.type;

    ObjectFields f;
    ibSetCurrent(f.view, 0);   // empty
    EXPECT_EQ(nullptr, rwsViewFullSizeWnd(f.view));
    ibSetCurrent(f.view, 1);   // text
    EXPECT_EQ(nullptr, rwsViewFullSizeWnd(f.view));
    ibSetCurrent(f.view, 2);
    // Box 2 holds the packed rectangle named "Shape", and the viewer's caption is expected to end
    // in that name.
    HWND viewer = rwsViewFullSizeWnd(f.view);
    ASSERT_TRUE(viewer);
    char cls[32] = "";
    GetClassNameA(viewer, cls, sizeof cls);
    EXPECT_STREQ(kOvwClass, cls);
    EXPECT_TRUE(IsWindowVisible(viewer));
    char caption[80] = "";
    GetWindowTextA(viewer, caption, sizeof caption);
    EXPECT_STREQ("Object Viewer : Shape", caption);
    RECT work, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(viewer, &r);
    // One pixel of play is needed because the halves are whole numbers. A window 301 wide in a
    // work area from 0 to 800 may run from 249 to 550, whose middle comes out as 399 and not 400.
    EXPECT_NEAR((work.left + work.right) / 2, (r.left + r.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (r.top + r.bottom) / 2, 1);
    // The box keeps its value.
    EXPECT_EQ(kObTaggedKind, valKind(ibGetValue(f.view, 2)));
    // The first viewer must be gone before the command is sent, or FindWindow below could find it
    // and pass without a second one having opened.
    DestroyWindow(viewer);
    // Command 9400 through the dispatcher opens one too.
    SendMessageA(f.view, WM_COMMAND, 9400, 0);
    HWND again = FindWindowA(kOvwClass, "Object Viewer : Shape");
    EXPECT_TRUE(again);
    if (again) DestroyWindow(again);
}

TEST(RwsFieldObject, EditSelectionListUsesTheNotedBoxOnce)
{
    ObjectFields f;
    EXPECT_EQ(-1, rwsNotedListBox(f.view));
    rwsNoteListBox(f.view, 1);
    EXPECT_EQ(1, rwsNotedListBox(f.view));
    // The note belongs to the window it was made for, so asking with the frame gives -1 although
    // the view has one.
    EXPECT_EQ(-1, rwsNotedListBox(f.host));   // another window has none
    // The text field has no list to edit: nothing shown, the note forgotten.
    EXPECT_EQ(0, rwsEditSelectionList(f.view));
    // The note is used up even though the call refused, so the next call finds nothing noted and
    // gives 0 as well.
    EXPECT_EQ(-1, rwsNotedListBox(f.view));
    EXPECT_EQ(0, rwsEditSelectionList(f.view));
    // The page has boxes 0 to 2. Noting 7 is accepted, and the range is left for
    // rwsEditSelectionList to refuse.
    rwsNoteListBox(f.view, 7);   // outside the page
    EXPECT_EQ(0, rwsEditSelectionList(f.view));
}

TEST_F(OrderForm, ObjectCommandAtAButtonIsItsScript)
{
    GmHandle fill = wsFindObjByName(page, "Fill");
    ASSERT_TRUE(fill);
    PageRect r;
    obGetRect(fill, &r);
    // The page-to-device conversions depend on the mapping selected at the time. Both points must
    // be worked out between wsSelectMapping and the pop, which puts the previous mapping back.
    dcPushMapping();
    wsSelectMapping(page);
    POINT at = {dcPageToDevX((r.left + r.right) / 2), dcPageToDevY((r.top + r.bottom) / 2)};
    // Far enough to the right of the button and below it that no object's command is expected
    // there.
    POINT off = {dcPageToDevX(r.right + 3000), dcPageToDevY(r.bottom + 30000)};
    dcPopMapping();
    GmHandle text = rwsObjectCommandAt(page, at);
    ASSERT_TRUE(text);
    std::string got;
    {
        GmLock<char> t(text);
        // The length is limited by the size of the block, so the copy stays inside it even if the
        // text has no closing zero. The inner scope releases the lock before the block is freed.
        got.assign(t.get(), strnlen(t.get(), gmSize(text)));
    }
    EXPECT_EQ("put Notes Filled by button\r\nmsg -OC Add one to Qty?\r\nifok add Qty 1", got);
    gmFree(text);
    EXPECT_EQ(nullptr, rwsObjectCommandAt(page, off));
}
