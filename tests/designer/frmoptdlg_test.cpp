// The page opening commands ("pgInit"), the candidate record-name fields,
// the "File Option" sheet on a form in a page view, and the Display
// Manager, driven as a user would.
#include "tests/workspace/wstest_util.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include "designer/wspagecmd.h"
#include "designer/wsproc.h"
#include "editing/cmdwin.h"
#include "foundation/map.h"
#include "formlogic/fdo.h"
#include "formlogic/frmrtcdlg.h"
#include "graphics/bmpmake.h"
#include "model/pg.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/damage.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/dispmngr.h"
#include "workspace/fopsheet.h"
#include "workspace/frmdlgs.h"
#include "workspace/wszoom.h"

namespace {
const char* const kScaleRefused = "The scaling factor must be within 10 to 400 (percents).";

// Reads up to the first NUL or the end of the block, whichever comes first, and then frees the
// handle, so a handle may be passed here once and not used afterwards.
std::string take(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    gmFree(h);
    return s;
}

// Keeps the full stored length, including a closing NUL if there is one, so that tests can tell
// whether it was stored. The page stays locked while the pointer is in use, and is unlocked only
// if a resource was found.
std::string resOf(GmHandle page, uint32_t tag)
{
    std::string s;
    const int16_t n = pgGetResLen(page, tag);
    if (unsigned char* p = pgGetRes(page, tag)) {
        s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        gmUnlock(page);
    }
    return s;
}

std::string formRes(GmHandle form, uint32_t tag)
{
    std::string s;
    const int16_t n = frmGetResLen(form, tag);
    if (unsigned char* p = frmGetRes(form, tag)) {
        s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        gmUnlock(form);
    }
    return s;
}

// Copies the whole block, past any NUL, and leaves the handle with the caller; two such copies
// show whether a single byte has changed.
std::string bytesOf(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), gmSize(h));
    return s;
}

HWND cur(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
int curIndex(HWND sheet) { return PropSheet_HwndToIndex(sheet, cur(sheet)); }
// Pressing 0 leaves the sheet open, so the following step finds the same sheet on the new page.
DlgStep goPage(int index)
{
    return DlgStep().run([index](HWND s) { PropSheet_SetCurSel(s, nullptr, index); }).press(0);
}
// The page is looked up when the step runs, not when it is built, so fn gets whatever page an
// earlier goPage has brought up. Pass 0 as the button to go on with the same sheet.
DlgStep on(std::function<void(HWND page)> fn, int button = IDOK)
{
    return DlgStep().run([fn](HWND s) { fn(cur(s)); }).press(button);
}
// CheckDlgButton sends no notification, so the click is sent by hand; without it the page would
// not react to the change, for example by showing or hiding the scale field.
void checkBox(HWND page, int id, bool on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
bool isChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
std::string itemTextOf(HWND page, int id)
{
    char buf[512] = "";
    GetDlgItemTextA(page, id, buf, sizeof buf);
    return buf;
}
// The search starts at -1, which means from the top of the list. A text that is not there gives
// CB_ERR, and setting that as the selection clears the combo.
void pick(HWND page, int id, const char* text)
{
    HWND c = GetDlgItem(page, id);
    const LRESULT at = SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(c, CB_SETCURSEL, at, 0);
}
std::vector<std::string> comboItems(HWND page, int id)
{
    std::vector<std::string> out;
    HWND c = GetDlgItem(page, id);
    const LRESULT n = SendMessageA(c, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[128] = "";
        SendMessageA(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// The defaults make a one-line field that counts as a record-name candidate; each argument lets a
// test spoil or vary one property. The field data is written straight into the new object.
GmHandle textField(const char* name, int16_t dataType = 3, int32_t textFlags = 0, int16_t type = kObtEntry)
{
    GmHandle h = makeField(type, 1, 0, -200, PageRect{1440, 1440, 2880, 1800}, name);
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->dataType = dataType;
    d->textFlags = textFlags;
    return h;
}

// Each test gets a view of its own with a form attached. The form is fetched through form() at
// each use instead of being kept, because storing into a form can hand back another handle.
struct FormOptView : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(2), 0));
    }
    void TearDown() override { DestroyWindow(host); }
    GmHandle form() { return wsGetForm(view); }
    FormDataOptions options()
    {
        FormDataOptions d;
        fdoRead(form(), &d);
        return d;
    }
    // Runs the whole sheet with the given steps and returns whether it was accepted. The dialog
    // may replace the handle in f, and the view must then hold that same handle, or it would go on
    // using the old form.
    bool sheet(std::vector<DlgStep> steps)
    {
        GmHandle f = form();
        DialogDriver d(std::move(steps));
        const bool ok = frmFileOptionDlg(view, &f);
        EXPECT_EQ(f, form());
        EXPECT_FALSE(d.overran());
        return ok;
    }
    // Replaces the whole record with a new one, so values set earlier, such as the preset scale,
    // do not carry over into the next case. fdoSet leaves rec with the caller, who frees it.
    void setOptions(uint16_t flags, int16_t align, uint32_t word = 0)
    {
        FormDataOptions head;
        fdoNew(&head);
        head.flags = flags;
        head.viewAlign = align;
        head.options = word;
        GmHandle rec = gmFromBytes(&head, sizeof head);
        ASSERT_NE(fdoSet(form(), rec), nullptr);
        gmFree(rec);
    }
};
}  // namespace

// ---- page opening commands ----

TEST_F(FormOptView, PageInitStoresTheCommandsWithoutNulAndEmptyingRemovesThem)
{
    GmHandle page = wsGetCurPage(view);
    ASSERT_EQ(pgGetResLen(page, kPgResEntryCmds), 0);
    {
        DialogDriver d({dlgSetPress(kPgInitText, "gopage 2", IDOK)});
        EXPECT_EQ(wsPageCommand(view, 597, 0), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Page Initialization Interface");
        EXPECT_EQ(d.seen(0).before.text(kPgInitHelper), "Command Helper...");
    }
    // Fetched again because the command may have put another page handle in the view; pgInitDlg
    // takes the page by address for the same reason.
    page = wsGetCurPage(view);
    // All stored bytes are compared, so this passes with exactly eight bytes and would fail if the
    // closing NUL were stored too.
    EXPECT_EQ(resOf(page, kPgResEntryCmds), "gopage 2");
    EXPECT_TRUE(wsIsModified(view));
    {
        // Shown again; Cancel leaves it.
        DialogDriver d({dlgPress(0), dlgSetPress(kPgInitText, "gopage 9", IDCANCEL)});
        EXPECT_EQ(pgInitDlg(view, &page), 0);
        EXPECT_EQ(d.seen(0).before.text(kPgInitText), "gopage 2");
    }
    EXPECT_EQ(resOf(page, kPgResEntryCmds), "gopage 2");
    {
        // Button 999 accepts the text just as IDOK does: the call returns 1, and the empty text
        // removes the resource instead of storing an empty one.
        DialogDriver d({dlgSetPress(kPgInitText, "", 999)});
        EXPECT_EQ(pgInitDlg(view, &page), 1);
    }
    EXPECT_EQ(pgGetResLen(page, kPgResEntryCmds), 0);
    EXPECT_EQ(pgGetRes(page, kPgResEntryCmds), nullptr);
}

// The help viewer is a plain function without a context argument, so the keywords it sees are
// gathered in this shared list, which HelpSeen empties at its start.
std::vector<std::string>& helpKeys()
{
    static std::vector<std::string> keys;
    return keys;
}
// Notes the keyword of each lookup that carries data and ignores other help commands; it opens
// nothing and returns no window.
HWND recordHelpKey(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup && data)
        helpKeys().push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}

// Help at fixed keywords, seen through the help viewer seam.
struct HelpSeen {
    HelpViewerFn previous;
    // The recorder goes in first, in the initialiser, so whatever the set-up below asks of the
    // viewer already lands there and not in a real help window.
    HelpSeen() : previous(hlpSetViewer(recordHelpKey))
    {
        helpKeys().clear();
        hlpUseHtmlHelp();
        hlpSetFile("x.chm");
    }
    ~HelpSeen()
    {
        // The file is let go while the recorder is still installed; the earlier viewer comes back
        // last.
        hlpFreeFile();
        hlpSetViewer(previous);
    }
};

TEST_F(FormOptView, PageInitHelpAndTheCommandHelper)
{
    HelpSeen help;
    GmHandle page = wsGetCurPage(view);
    std::string helperCaption;
    // Four steps for two dialogs: Help leaves the first one open, the helper button opens a second
    // inside it, the third step reads and cancels that, and the last cancels the first.
    DialogDriver d({dlgSetPress(kPgInitText, "gopage 1", kPgInitHelp), dlgPress(kPgInitHelper),
                    DlgStep().run([&](HWND dlg) { helperCaption = dlgDriverSnapshot(dlg).caption; }).press(IDCANCEL),
                    dlgPress(IDCANCEL)});
    EXPECT_EQ(pgInitDlg(view, &page), 0);
    EXPECT_FALSE(d.overran());
    EXPECT_EQ(helperCaption, "Edit Commands");
    EXPECT_EQ(helpKeys(), (std::vector<std::string>{"Page Initialization"}));
    // The text typed before Help was pressed must be dropped by the final Cancel.
    EXPECT_EQ(pgGetResLen(page, kPgResEntryCmds), 0);
}

TEST_F(FormOptView, EachSheetPageHelpsAtItsKeyword)
{
    HelpSeen help;
    // The sheet opens on its basic page, so the first Help needs no page change; the three
    // keywords must then come in the order the pages were visited.
    EXPECT_FALSE(sheet({dlgPress(IDHELP), goPage(kFopPageRuntime), dlgPress(IDHELP), goPage(kFopPageAuthor),
                        dlgPress(IDHELP), dlgPress(IDCANCEL)}));
    EXPECT_EQ(helpKeys(), (std::vector<std::string>{"File Option", "Runtime Option", "Author Information"}));
}

// ---- candidate record-name fields ----

TEST_F(FormOptView, RecordNameCandidatesAreNamedOneLineTextFieldsOfThisPage)
{
    wsAppendObj(view, textField("Name"));
    wsAppendObj(view, textField("Notes", 3, kFtfMultiline));
    wsAppendObj(view, textField("Amount", 5));
    wsAppendObj(view, textField(nullptr));
    wsAppendObj(view, textField("City", 3, 0, kObtListField));
    wsAppendObj(view, textField("Wide", 3, kFtfMultiline2));
    // Notes falls out for its multiline flag, Amount for its data type 5, and the fourth field for
    // having no name. Wide stays, since kFtfMultiline2 does not disqualify. The separator follows
    // each name, the last one too.
    EXPECT_EQ(take(frmTextFieldNames(view, '\n')), "Name\nCity\nWide\n");
    EXPECT_EQ(take(frmTextFieldNames(view, '|')), "Name|City|Wide|");
    // Another page's fields are not offered.
    SendMessageA(view, WM_COMMAND, 618, 0);
    pump();
    // With no candidate the result is a null handle, not an empty text, so callers have to test
    // for it.
    EXPECT_EQ(frmTextFieldNames(view, '\n'), nullptr);
}

// ---- the File Option sheet ----

TEST_F(FormOptView, BasicPageFlagsWriteTheOptionWordAndPassOtherBits)
{
    // In the expected words 0x4000 stands for trace off, 0x1000 for safe save and 0x2000 for
    // print. Starting from 0x4040 with trace and safe checked, 0x4000 goes, 0x1000 comes and the
    // unrelated 0x0040 stays, which gives 0x1040.
    struct Case {
        uint16_t before;
        bool trace, safe, print;
        uint16_t after;
    } cases[] = {
        {0x0040, false, false, false, 0x4040},
        {0x4040, true, true, false, 0x1040},
        {0x1000, true, false, true, 0x2000},
        {0x7000, false, true, true, 0x7000},
    };
    for (const Case& c : cases) {
        frmSetOptions(form(), c.before);
        bool shownTrace = false;
        EXPECT_TRUE(sheet({on([&](HWND p) {
            shownTrace = isChecked(p, kFopTrace);
            checkBox(p, kFopTrace, c.trace);
            checkBox(p, kFopSafeSaveBox, c.safe);
            checkBox(p, kFopPrintBox, c.print);
        })}));
        // The trace bit is stored the other way round: the box shows a check when the bit is
        // clear.
        EXPECT_EQ(shownTrace, !(c.before & kFopTraceOff));
        EXPECT_EQ(frmGetOptions(form()), c.after) << std::hex << c.before;
    }
}

TEST_F(FormOptView, TextsAreShownAndWrittenBackAndEmptiedOnesRemoved)
{
    GmHandle f = form();
    f = frmSetAuthor(f, gmFromStr("Ann"));
    std::string shown;
    EXPECT_TRUE(sheet({on([&](HWND p) {
                           shown = itemTextOf(p, kFopId) + "|" + itemTextOf(p, kFopTitle);
                           SetDlgItemTextA(p, kFopId, "F-12");
                           SetDlgItemTextA(p, kFopTitle, "Order form");
                           SetDlgItemTextA(p, kFopDescription, "Line one\r\nLine two");
                       }, 0),
                       goPage(kFopPageAuthor),
                       on([&](HWND p) {
                           shown += "|" + itemTextOf(p, kFopAuthor);
                           SetDlgItemTextA(p, kFopAuthor, "Bob");
                       })}));
    // The first two bars are the separators round an empty id and an empty title, so only the
    // author set beforehand was shown.
    EXPECT_EQ(shown, "||Ann");
    // Unlike the page opening commands, form texts are stored with their NUL: four characters and
    // the NUL make 5 bytes here, and the title below takes 11.
    EXPECT_EQ(formRes(form(), kFrmResFormId), std::string("F-12", 5));
    EXPECT_EQ(formRes(form(), kFrmResTitle), std::string("Order form", 11));
    EXPECT_EQ(take(frmGetDescription(form())), "Line one\r\nLine two");
    EXPECT_EQ(take(frmGetAuthor(form())), "Bob");
    EXPECT_TRUE(sheet({on([&](HWND p) {
        shown = itemTextOf(p, kFopTitle);
        SetDlgItemTextA(p, kFopTitle, "");
    })}));
    EXPECT_EQ(shown, "Order form");
    EXPECT_EQ(frmGetResLen(form(), kFrmResTitle), 0);
    // The second pass emptied the title without visiting the author page; the author must survive
    // that.
    EXPECT_EQ(take(frmGetAuthor(form())), "Bob");
}

TEST_F(FormOptView, PresetScaleFromTenToFourHundred)
{
    struct Case {
        const char* typed;
        bool accepted;
        int16_t stored;
    } cases[] = {
        {"150", true, 150}, {"10", true, 10}, {"400", true, 400}, {"9", false, 0},
        {"401", false, 0},  {"abc", false, 0}, {"10.5", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same flags and no preset scale, so an accepted case must add
        // just the preset bit and a refused one must leave 0x8000 as it was.
        setOptions(0x8000, 0);
        MsgRecorder boxes;
        int stayed = -1;
        bool open = false;
        // The box has to be checked before the number counts; with it off the text is not looked
        // at, as the next test shows.
        std::vector<DlgStep> steps = {goPage(kFopPageRuntime), on([&](HWND p) {
                                          checkBox(p, kFopPresetBox, true);
                                          SetDlgItemTextA(p, kFopScale, c.typed);
                                      })};
        if (!c.accepted)
            steps.push_back(DlgStep()
                                .run([&](HWND s) {
                                    // A refused OK leaves the sheet up, so refused cases need one
                                    // more step, which notes the page still shown and then
                                    // cancels. Without it nothing would close the sheet.
                                    stayed = curIndex(s);
                                    open = IsWindow(s) != 0;
                                })
                                .press(IDCANCEL));
        const bool ok = sheet(steps);
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(boxes.count(), 0u);
            EXPECT_EQ(options().presetScale, c.stored);
            EXPECT_EQ(options().flags, 0x8000 | kFopPresetScale);
        } else {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().text, kScaleRefused);
            EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONHAND));
            EXPECT_EQ(stayed, kFopPageRuntime);
            EXPECT_TRUE(open);
            EXPECT_EQ(options().flags, 0x8000);   // the form as it was
        }
    }
    // Leaving the page for another with a bad scale is refused too.
    setOptions(0x8000, 0);
    MsgRecorder boxes;
    int stayed = -1;
    EXPECT_FALSE(sheet({goPage(kFopPageRuntime), on([](HWND p) {
                            checkBox(p, kFopPresetBox, true);
                            SetDlgItemTextA(p, kFopScale, "9");
                        }, 0),
                        goPage(kFopPageAuthor), DlgStep().run([&](HWND s) { stayed = curIndex(s); }).press(IDCANCEL)}));
    EXPECT_EQ(stayed, kFopPageRuntime);
    // One message in all: the attempt to change pages raised it, and the Cancel that followed did
    // not check the scale again.
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(FormOptView, PresetScaleOffIgnoresTheTextAndStoresZero)
{
    setOptions(0x8000 | kFopPresetScale, 0);
    {
        // fdoGet hands out a record of the caller's own: it is changed under a short lock, set
        // back into the form and then freed. The lock must end before the record is passed on.
        GmHandle rec = fdoGet(form());
        { GmLock<FormDataOptions> d(rec); d->presetScale = 250; }
        fdoSet(form(), rec);
        gmFree(rec);
    }
    std::string shown;
    bool visibleBefore = false, visibleAfter = true;
    MsgRecorder boxes;
    EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([&](HWND p) {
                           shown = itemTextOf(p, kFopScale);
                           // IsWindowVisible also looks at the parent windows, so this is
                           // meaningful only while the runtime page is the current one.
                           visibleBefore = IsWindowVisible(GetDlgItem(p, kFopScale)) != 0;
                           checkBox(p, kFopPresetBox, false);
                           visibleAfter = IsWindowVisible(GetDlgItem(p, kFopScaleLabel)) != 0;
                           // This text would be refused if the box were checked; with the box off
                           // it must raise no message and the scale must become 0, not stay at
                           // 250.
                           SetDlgItemTextA(p, kFopScale, "abc");
                       })}));
    EXPECT_EQ(shown, "250");
    EXPECT_TRUE(visibleBefore);
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(options().presetScale, 0);
    EXPECT_EQ(options().flags & kFopPresetScale, 0);
}

TEST_F(FormOptView, RuntimeFlagsAlignmentAndDisplayStyle)
{
    // No vertical code shows "Top" and stores 4; 0x0004 is cleared though
    // nothing was changed.
    setOptions(0x8000 | kFopClearedByPage | kFopNoQuerySave, 1, 0x80000004u);
    std::string h, v, style;
    bool query = true, status = false;
    EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([&](HWND p) {
                           h = itemTextOf(p, kFopHAlign);
                           v = itemTextOf(p, kFopVAlign);
                           style = itemTextOf(p, kFopDisplayStyle);
                           // The flag means no query, so the box is unchecked when the bit is set.
                           // The status box works the same way and is checked here because its bit
                           // is clear.
                           query = isChecked(p, kFopQuerySave);
                           status = isChecked(p, kFopStatusCmds);
                       })}));
    EXPECT_EQ(h, "Center");
    EXPECT_EQ(v, "Top");
    EXPECT_EQ(style, "Dialog Style");
    EXPECT_FALSE(query);
    EXPECT_TRUE(status);
    // The horizontal code 1 is kept and the vertical default 4 is added, giving 5.
    EXPECT_EQ(options().viewAlign, 5);
    EXPECT_EQ(options().flags, 0x8000 | kFopNoQuerySave);
    // The word went in as 0x80000004: the 4 of the dialog style is kept and the top bit is
    // dropped.
    EXPECT_EQ(options().options, 4u);

    // Each row changes one box from a common state. Boxes whose flag means "off" add a bit when
    // unchecked: without the status commands 0x8000 becomes 0xC000. The default database box owns
    // 0x8000 itself, so unchecking it leaves 0.
    struct Box {
        int id;
        bool on;
        uint16_t flags;
    } boxes[] = {
        {kFopQuerySave, true, 0x8000},        {kFopAutoSaveBox, true, 0x8100},
        {kFopConfirmName, false, 0x8200},     {kFopHiddenFocusBox, true, 0x8020},
        {kFopStatusCmds, false, 0xC000},      {kFopDefaultDbBox, false, 0x0000},
    };
    for (const Box& b : boxes) {
        setOptions(0x8000, 16 | 2, 0);
        EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([&](HWND p) {
                               v = itemTextOf(p, kFopVAlign);
                               checkBox(p, kFopQuerySave, true);
                               checkBox(p, kFopConfirmName, true);
                               checkBox(p, kFopStatusCmds, true);
                               // This must come after the three lines above, which would otherwise
                               // check the box again and undo the change under test.
                               checkBox(p, b.id, b.on);
                               pick(p, kFopVAlign, "Center");
                               pick(p, kFopDisplayStyle, "Default");
                           })}));
        EXPECT_EQ(v, "Bottom");
        EXPECT_EQ(options().flags, b.flags) << b.id;
        // Only the vertical part changes, from 16 to 8; the horizontal 2 must come through.
        EXPECT_EQ(options().viewAlign, 8 | 2);
        EXPECT_EQ(options().options, 0u);
    }
}

TEST_F(FormOptView, RecordNameComboListsTheCandidatesAndStoresTheChoice)
{
    wsAppendObj(view, textField("Name"));
    wsAppendObj(view, textField("Notes", 3, kFtfMultiline));
    wsAppendObj(view, textField("City", 3, 0, kObtListField));
    GmHandle f = frmSetRes(form(), kFrmResRecordField, "Name", 5);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> items;
    std::string shown;
    EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([&](HWND p) {
                           items = comboItems(p, kFopRecordName);
                           shown = itemTextOf(p, kFopRecordName);
                           pick(p, kFopRecordName, "City");
                       })}));
    // The multiline field is missing from the list, so the combo offers the same candidates as
    // frmTextFieldNames.
    EXPECT_EQ(items, (std::vector<std::string>{"Name", "City"}));
    EXPECT_EQ(shown, "Name");
    EXPECT_EQ(formRes(form(), kFrmResRecordField), std::string("City", 5));
    EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([](HWND p) { SetDlgItemTextA(p, kFopRecordName, ""); })}));
    EXPECT_EQ(frmGetResLen(form(), kFrmResRecordField), 0);
}

TEST_F(FormOptView, LinkTextAndKindGoThroughUnchanged)
{
    setOptions(0x8000, 0);
    GmHandle rec = fdoGet(form());
    { GmLock<FormDataOptions> d(rec); d->dsMode = 2; }
    // Adding a tag can return another handle, so rec takes the result. The length 11 is ten
    // characters and the NUL.
    rec = fdoSetTag(rec, kFdoTagDsLink, "orders.qzd", 11);
    ASSERT_NE(rec, nullptr);
    fdoSet(form(), rec);
    gmFree(rec);
    EXPECT_TRUE(sheet({goPage(kFopPageRuntime), on([](HWND p) { checkBox(p, kFopAutoSaveBox, true); })}));
    // The sheet only had its auto-save box touched, so the link and its kind must come back
    // unchanged while the flags gain 0x0100.
    EXPECT_EQ(take(fdoGetDsLink(form())), "orders.qzd");
    EXPECT_EQ(fdoGetDsMode(form()), 2);
    EXPECT_EQ(options().flags, 0x8100);
}

TEST_F(FormOptView, CancelLeavesTheFormByteForByte)
{
    // This flag is cleared by any accepted sheet, even one with no changes, so a write that
    // slipped through on Cancel would show in the byte comparison.
    setOptions(0x8000 | kFopClearedByPage, 1);
    frmSetOptions(form(), 0x0040);
    const std::string before = bytesOf(form());
    EXPECT_FALSE(sheet({on([](HWND p) {
                            checkBox(p, kFopTrace, false);
                            SetDlgItemTextA(p, kFopTitle, "Changed");
                        }, 0),
                        goPage(kFopPageRuntime), on([](HWND p) {
                            checkBox(p, kFopPresetBox, true);
                            SetDlgItemTextA(p, kFopScale, "150");
                        }, 0),
                        goPage(kFopPageAuthor), on([](HWND p) { SetDlgItemTextA(p, kFopAuthor, "X"); }, IDCANCEL)}));
    EXPECT_EQ(bytesOf(form()), before);
    // The menu command's Cancel leaves the form unmarked.
    wsClearModified(view);
    DialogDriver d({DlgStep().press(IDCANCEL)});
    SendMessageA(view, WM_COMMAND, 880, 0);
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(bytesOf(form()), before);
}

TEST_F(FormOptView, TheMenuCommandStoresScale150)
{
    DialogDriver d({DlgStep().run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kFopPageRuntime); }).press(0),
                    DlgStep()
                        .run([](HWND s) {
                            checkBox(cur(s), kFopPresetBox, true);
                            SetDlgItemTextA(cur(s), kFopScale, "150");
                        })
                        .press(IDOK)});
    SendMessageA(view, WM_COMMAND, 880, 0);
    EXPECT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(options().presetScale, 150);
    // The menu command does more than the dialog alone: after an accepted sheet the view must also
    // be marked as modified.
    EXPECT_TRUE(wsIsModified(view));
}

TEST(FileOptionSheet, ARecordThatCannotBeMadeShowsNoSheet)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    FileOptionRec rec;
    memset(&rec, 0, sizeof rec);
    DialogDriver d({DlgStep().press(IDOK)});
    // Allocation failure is switched on just round the call and off again at once, so that the
    // checks and the clean-up run with normal memory.
    gmFailAfter(1);
    const INT_PTR r = fopSheet(nullptr, &rec, 1);
    gmFailAfter(0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rec.dataOptions, nullptr);
    // Nothing was shown: the driver found no sheet and overran nothing.
    MSG m;
    // The driver's step would run from the message loop, so a few rounds of messages give a sheet,
    // had one been made, the chance to be noticed.
    for (int i = 0; i < 5; ++i)
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_EQ(d.stepsRun(), 0u);
    // The record is freed after the failure as it would be after a success, and before the leak
    // count is read.
    fopFreeRec(&rec);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(FileOptionSheet, ChecksApartFromTheWindow)
{
    struct Case {
        const char* text;
        bool ok;
        int16_t scale;
    } cases[] = {
        {"10", true, 10}, {"400", true, 400}, {" 150 ", true, 150}, {"9", false, 0}, {"401", false, 0},
        {"-10", false, 0}, {"1e2", false, 0}, {"", false, 0}, {nullptr, false, 0}, {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the function writes its result even when it refuses: each
        // refused text, and the null pointer too, must leave 0 here.
        int16_t s = -1;
        EXPECT_EQ(fopScaleValid(c.text, &s), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(s, c.scale);
    }
    // The vertical codes are 4, 8 and 16; a value with none of them falls back to 4. So 0x103
    // gives 4, and 16 | 2 loses its horizontal part and gives 16.
    struct Align {
        int16_t in, out;
    } aligns[] = {{0, 4}, {1, 4}, {0x103, 4}, {8, 8}, {16 | 2, 16}, {4, 4}};
    for (const Align& a : aligns) EXPECT_EQ(fopVAlignOf(a.in), a.out) << a.in;
}

// ---- Display Manager ----

TEST_F(FormOptView, DisplayManagerOnAnEmptyPageSaysSo)
{
    while (GmHandle obj = wsGetFirstObj(view)) wsDeleteObj(view, obj);
    MsgRecorder boxes;
    DialogDriver d({DlgStep().press(IDOK)});
    EXPECT_EQ(dmShowDialog(view), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "There are no objects in the current page.");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    // Lets any waiting driver step run, so that a count of 0 really means no dialog came up behind
    // the message.
    pump();
    EXPECT_EQ(d.stepsRun(), 0u);
}

TEST_F(FormOptView, DisplayManagerHidesAndShowsThePictureKindsAtOnce)
{
    // A 40 x 40 red bitmap object on the page.
    const int w = 40, h = 40;
    // A 40-byte header and 40 * 40 pixels of 4 bytes, 6440 bytes in all; at 32 bits a pixel no
    // colour table lies between them.
    std::vector<unsigned char> dib(40 + w * h * 4, 0);
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    memcpy(dib.data(), &bi, sizeof bi);
    // The bytes of a DIB pixel run blue, green, red, so 00 00 FF reads back as 0xFF0000.
    for (int i = 0; i < w * h; ++i) memcpy(dib.data() + 40 + i * 4, "\x00\x00\xFF\x00", 4);
    GmHandle bmp = bmpNewFromDib(dib.data(), static_cast<uint32_t>(dib.size()), PagePoint{2880, 2880}, 0);
    ASSERT_NE(bmp, nullptr);
    wsAppendObj(view, bmp);
    PageRect r;
    obGetRect(bmp, &r);
    // Paints the view afresh into a bitmap of its own and returns the pixel at the middle of the
    // red object, so the answer does not depend on what is on the screen.
    auto centre = [&]() {
        Dib32 d(400, 300);
        wsEraseBkgnd(view, d.dc);
        wsPaintOn(view, d.dc, nullptr);
        // The page-to-device conversion uses the mapping now selected, so the view's must be
        // chosen first. The push and pop protect the mapping of the caller, since this also runs
        // while the dialog is open.
        dcPushMapping();
        wsSelectMapping(view);
        const int x = dcPageToDevX((r.left + r.right) / 2), y = dcPageToDevY((r.top + r.bottom) / 2);
        dcPopMapping();
        return d.at(x, y);
    };
    ASSERT_EQ(centre(), 0xFF0000u);

    struct Seen {
        int checkedBefore = -1;
        uint32_t pixel = 0;
    } hide, show;
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND dlg) {
                                hide.checkedBefore = IsDlgButtonChecked(dlg, kDmHideBox);
                                CheckDlgButton(dlg, kDmHideBox, BST_CHECKED);
                                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kDmHideBox, BN_CLICKED), 0);
                                // Read while the dialog is still up: the picture must vanish on
                                // the click, not when OK is pressed.
                                hide.pixel = centre();
                            })
                            .press(IDOK)});
        EXPECT_EQ(dmShowDialog(view), IDOK);
        EXPECT_EQ(d.seen(0).before.caption, "Display Manager");
    }
    EXPECT_EQ(hide.checkedBefore, 0);
    EXPECT_EQ(hide.pixel, 0xFFFFFFu);
    EXPECT_TRUE(dmPicturesHidden(view));
    int32_t n = 0;
    const int16_t* types = wsLockHiddenTypes(view, &n);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(std::vector<int16_t>(types, types + n), (std::vector<int16_t>{501, 79, 60}));
    // The list must be unlocked before the dialog runs again, because that run takes the list
    // away.
    wsUnlockHiddenTypes(view);
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND dlg) {
                                show.checkedBefore = IsDlgButtonChecked(dlg, kDmHideBox);
                                CheckDlgButton(dlg, kDmHideBox, BST_UNCHECKED);
                                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kDmHideBox, BN_CLICKED), 0);
                                show.pixel = centre();
                            })
                            .press(IDCANCEL)});
        // Cancel does not bring the earlier state back: the pictures were shown again at the click
        // and stay shown, as the checks below confirm.
        EXPECT_EQ(dmShowDialog(view), IDCANCEL);
    }
    EXPECT_EQ(show.checkedBefore, 1);
    EXPECT_EQ(show.pixel, 0xFF0000u);
    // Once nothing is hidden there is no list at all, so the lock gives null and needs no unlock.
    EXPECT_EQ(wsLockHiddenTypes(view, &n), nullptr);
    // The list lives in the view only: the form knows nothing of it.
    EXPECT_FALSE(wsIsModified(view));
}

// ---- typed commands ----

TEST_F(FormOptView, TypedCommandsOpenTheDisplayManagerAndTheRuntimeCommands)
{
    SendMessageA(view, WM_COMMAND, 400, 0);
    pump();
    ASSERT_EQ(wsGetMode(view), 2);
    {
        DialogDriver d({DlgStep().press(IDCANCEL)});
        // The blanks round the word show that a typed command is trimmed before it is looked up.
        EXPECT_EQ(cmdWinRun(view, nullptr, " dispmngr "), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Display Manager");
    }
    {
        DialogDriver d({dlgSetPress(kRtcAfterNew, "gopage 2", IDOK)});
        EXPECT_EQ(cmdWinRun(view, nullptr, "form_rtc"), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(take(fdoGetAfterNewRcdCmds(form())), "gopage 2");
    EXPECT_TRUE(wsIsModified(view));
}

// ---- the exchange without the sheet ----

namespace {
// The tags of the form's resource list in stored order.
std::vector<uint32_t> resourceOrder(GmHandle form)
{
    std::vector<uint32_t> tags;
    GmLock<unsigned char> p(form);
    if (!p) return tags;
    TagListHead head;
    memcpy(&head, p.get() + offsetof(FormRec, res), sizeof head);
    const unsigned char* at = p.get() + kFrmRecSize;
    const unsigned char* end = p.get() + gmSize(form);
    // The count in the head is not enough by itself: an entry head must also fit before the end of
    // the block.
    for (int i = 0; i < head.count && at + 6 <= end; ++i) {
        uint32_t tag;
        int16_t n;
        memcpy(&tag, at, 4);
        memcpy(&n, at + 4, 2);
        tags.push_back(tag);
        at += 6 + n;
    }
    return tags;
}
// The order matters: it is the one in which the exchange writes the texts, and the tests below
// compare with it or run backwards through it.
const uint32_t kTextTags[] = {kFrmResRecordField, kFrmResFormId, kFrmResTitle, kFrmResDescription, kFrmResAuthor};
}  // namespace

TEST(FileOptionExchange, TextsAreWrittenBackInOrder)
{
    GmHandle form = frmNew();
    // Stored first in the reverse order.
    for (int i = 4; i >= 0; --i) form = frmSetRes(form, kTextTags[i], "x", 2);
    FileOptionRec rec;
    frmFileOptionFill(nullptr, form, &rec);
    EXPECT_EQ(rec.dataOptions, nullptr);
    EXPECT_EQ(take(rec.recordField), "x");
    // take() has just freed the old text, so the field can be given a new handle without losing
    // the first.
    rec.recordField = gmFromStr("Name");
    FormDataOptions head;
    fdoNew(&head);
    rec.dataOptions = gmFromBytes(&head, sizeof head);
    form = frmFileOptionStore(form, &rec);
    // The store leaves the handles with the record, so they are freed here, after the form has its
    // copies.
    fopFreeRec(&rec);
    std::vector<uint32_t> order;
    // Other resources the new form may carry are passed over; the test is about the relative order
    // of these six.
    for (uint32_t t : resourceOrder(form))
        if (t == kFdoResTag || std::find(std::begin(kTextTags), std::end(kTextTags), t) != std::end(kTextTags))
            order.push_back(t);
    EXPECT_EQ(order, (std::vector<uint32_t>{kFdoResTag, kFrmResRecordField, kFrmResFormId, kFrmResTitle,
                                            kFrmResDescription, kFrmResAuthor}));
    EXPECT_EQ(formRes(form, kFrmResRecordField), std::string("Name", 5));
    frmFree(form);
}

TEST(FileOptionExchange, DamagedResourcesCountAsNoneSeeded)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    int refused = 0, kept = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Rng rng(seed);
        GmHandle form = frmNew();
        // A sound data-options record with one text entry, then damaged.
        FormDataOptions head;
        fdoNew(&head);
        GmHandle good = gmFromBytes(&head, sizeof head);
        good = fdoSetTag(good, kFdoTagDsLink, "db.qzd", 7);
        // The sound record is a 72-byte head, a 6-byte tag head and "db.qzd" with its NUL, 85
        // bytes in all.
        Bytes b(static_cast<size_t>(72 + 6 + 7));
        { GmLock<unsigned char> p(good); memcpy(b.data(), p.get(), b.size()); }
        gmFree(good);
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        // When the chosen damage does not apply, the record is cut to a random length instead,
        // keeping at least one byte.
        if (!damagePlain(b, at, static_cast<int32_t>(rng.next()), rng.below(5), rng))
            b.resize(rng.below(static_cast<uint32_t>(b.size())) + 1);
        form = frmSetRes(form, kFdoResTag, b.data(), static_cast<int32_t>(b.size()));
        // Texts of random bytes, with or without a NUL.
        for (uint32_t tag : kTextTags) {
            Bytes t(rng.below(40) + 1);
            // About a third of the bytes are drawn from the full range, so a text may hold a NUL
            // early, at its end or not at all.
            for (auto& c : t) c = static_cast<uint8_t>(rng.below(3) ? 'a' + rng.below(26) : rng.below(256));
            form = frmSetRes(form, tag, t.data(), static_cast<int32_t>(t.size()));
        }
        ASSERT_NE(form, nullptr);
        FileOptionRec rec;
        frmFileOptionFill(nullptr, form, &rec);
        // Counts how often the damaged record was turned down and how often it was accepted, for
        // the check after the loop.
        ++(rec.dataOptions ? kept : refused);
        if (rec.dataOptions) {
            GmLock<unsigned char> p(rec.dataOptions);
            int32_t n = 0;
            // The record begins with its own length; validity is tested against that value, so an
            // accepted record must agree with itself.
            memcpy(&n, p.get(), 4);
            EXPECT_TRUE(fdoValid(p.get(), n));
        }
        std::vector<std::string> texts;
        for (GmHandle h : {rec.recordField, rec.id, rec.title, rec.description, rec.author}) {
            // A missing text counts as an empty one, because storing an empty text removes the
            // resource and it then reads back as missing.
            if (!h) {
                texts.push_back("");
                continue;
            }
            GmLock<char> p(h);
            const size_t len = strnlen(p.get(), gmSize(h));
            EXPECT_LT(len, gmSize(h));   // ends with its NUL inside the block
            texts.push_back(std::string(p.get(), len));
        }
        form = frmFileOptionStore(form, &rec);
        fopFreeRec(&rec);
        ASSERT_NE(form, nullptr);
        // What was written reads back the same, and the data options are
        // sound or absent.
        FileOptionRec back;
        frmFileOptionFill(nullptr, form, &back);
        std::vector<std::string> again;
        for (GmHandle h : {back.recordField, back.id, back.title, back.description, back.author}) {
            GmLock<char> p(h);
            again.push_back(p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string());
        }
        EXPECT_EQ(again, texts);
        // The resource and the handle must go together: a record left in the form that the fill
        // then refused would show up here.
        EXPECT_EQ(frmGetResLen(form, kFdoResTag) != 0, back.dataOptions != nullptr);
        fopFreeRec(&back);
        frmFree(form);
    }
    // Both outcomes were met: the damage was not always harmless.
    EXPECT_GT(refused, 50);
    EXPECT_GT(kept, 10);
    EXPECT_EQ(leaks.delta(), 0);
}

namespace {
WNDPROC g_viewProc = nullptr;
int g_printsSeen = 0;
// Stands in front of the page view's own procedure: a print command is counted and swallowed, so
// nothing is printed, and all other messages go on to the view.
LRESULT CALLBACK printWatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == kDmPrintCommand) {
        ++g_printsSeen;
        return 0;
    }
    return CallWindowProcA(g_viewProc, w, msg, wp, lp);
}
}  // namespace

TEST_F(FormOptView, DisplayManagerPrintAsksThePageViewToPrint)
{
    g_printsSeen = 0;
    // SetWindowLongPtrA returns the procedure it replaces; it is kept both for passing messages on
    // and for putting back at the end.
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(printWatch)));
    int seenWhileOpen = -1;
    // Print leaves the dialog open, so a second step can read the counter before OK closes it.
    DialogDriver d({DlgStep().press(kDmPrint), DlgStep().run([&](HWND) { seenWhileOpen = g_printsSeen; }).press(IDOK)});
    EXPECT_EQ(dmShowDialog(view), IDOK);
    // The view gets its own procedure back before TearDown destroys the window.
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    EXPECT_EQ(seenWhileOpen, 1);
    // Still one after closing: OK must not send the print command a second time.
    EXPECT_EQ(g_printsSeen, 1);
}
