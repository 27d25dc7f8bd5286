// Composite objects: the record made round an object, the composite dialog
// (kinds, limits, messages, previews, restoring, the clone form), editing a
// turned composite, Cancel, allocation failures, the centre mode and the
// rotation question of composites that scale unevenly.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include "editing/cmp.h"
#include "editing/cmpcenter.h"
#include "editing/cmpdlg.h"
#include "editing/cmpedit.h"
#include "editing/edcmds.h"
#include "editing/edrotate.h"
#include "model/obdata.h"
#include "tests/support/dlgdriver.h"

namespace {
// Copies the whole record, link slots included, so that a test can compare an object byte for byte
// before and after a command. A handle that gives no pointer yields an empty vector.
std::vector<unsigned char> cmpBytesOf(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? std::vector<unsigned char>(p.get(), p.get() + gmSize(h)) : std::vector<unsigned char>{};
}

// Copies through memcpy because the setup starts at offset 86, so its 32-bit fields need not lie
// on a multiple of four. An offset whose four bytes do not fit gives 0, which is why a test
// expecting zeros has to check the record's size first.
int32_t i32At(const std::vector<unsigned char>& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, &b[at], 4);
    return v;
}

int16_t i16At(const std::vector<unsigned char>& b, size_t at)
{
    int16_t v = 0;
    if (at + 2 <= b.size()) memcpy(&v, &b[at], 2);
    return v;
}

float f32At(const std::vector<unsigned char>& b, size_t at)
{
    float v = 0;
    if (at + 4 <= b.size()) memcpy(&v, &b[at], 4);
    return v;
}

// Reads the setup through cmpReadData while the record is locked and hands back a copy, so the
// result stays usable after the lock is gone.
CmpData setupOf(GmHandle h)
{
    CmpData d = {};
    GmLock<ObjRec> r(h);
    cmpReadData(r.get(), &d);
    return d;
}

// The help viewer is a plain function without a context argument, so the keyword travels through
// this global. The test that reads it clears it first.
std::string g_helpKeyword;

// Takes the help viewer's place and keeps the keyword of a lookup. The command is tested before
// the cast because data is a HelpKeywordLink just for keyword lookups. No window is opened, hence
// the null result.
HWND cmpRecordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_helpKeyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

// Compared character for character, so the spacing belongs to the expectation. The 45.0 comes from
// a rotation of 450, since the record holds tenths of a degree.
const char* const kTurnedQuestion =
    "This composite object has been rotated 45.0 degrees.  To edit,it will be reset to 0 degree.  "
    "You can re-rotate it afterward.  Continue?";
}  // namespace

struct CmpView : SelView {
    // The dialog keeps its previous setup and its instant flag from one run to the next. Each test
    // starts from an empty state and gives back what was there; otherwise Retrieve or Preview
    // could start enabled or disabled because of an earlier test.
    CmpDlgKept kept = {};

    void SetUp() override
    {
        SelView::SetUp();
        kept = cmpDlgGetKept();
        cmpDlgSetKept(CmpDlgKept{});
    }
    void TearDown() override
    {
        cmpDlgSetKept(kept);
        SelView::TearDown();
    }
    // A red rectangle with a blue line, 1440 x 720 at 2160, 2520.
    GmHandle rectangle()
    {
        GmHandle r = add(2160, 2520, 1440, 720);
        GmLock<ObjRec> p(r);
        p->layer = 3;
        // The top bit is set, so the 16-bit field reads back as a negative number; the record test
        // casts its expected value for that reason.
        p->lineStyle = 0x8100;
        p->lineColor = 0xFF0000;
        p->fillColor = 0x0000FF;
        p->backColor = 0x00FF00;
        return r;
    }
    // Wraps the object by a direct call instead of the dialog, then selects the composite, so that
    // a following edit command finds it as the current object.
    GmHandle composite(GmHandle obj, CmpData s)
    {
        GmHandle c = cmpMakeAround(view, obj, s);
        selSwitchTo(view, c);
        settle();
        return c;
    }
    // A single row of n copies, step page units apart. The other fields come from cmpSetupDefault,
    // so scales are 1 and nothing is turned.
    CmpData across(int16_t n, int32_t step)
    {
        CmpData s;
        cmpSetupDefault(&s);
        s.count = n;
        s.stepX = step;
        return s;
    }
};

// Accepts the dialog unchanged and checks its opening state, the page's order and the raw record.
// The record is read by numeric offset, so a shifted field shows up even if the code that writes
// it and the code that reads it still agree.
TEST_F(CmpView, TheCompositeCommandMakesA144ByteRecordInTheObjectsPlace)
{
    // One neighbour before and one after the rectangle, so that a composite appended at the end or
    // put at the front would be noticed.
    GmHandle a = add(720, 720, 360, 360);
    GmHandle r = rectangle();
    GmHandle b = add(5040, 720, 360, 360);
    selSwitchTo(view, r);
    // The steps are handed over before the command is sent, because the command does not return
    // until the dialog has closed.
    DialogDriver d({dlgPress(kCmpIdOk)});
    command(kEdCmdComposite);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.caption, "Define Composite");
    EXPECT_EQ(seen.items(kCmpIdKind),
              (std::vector<std::string>{"Default", "2-Dimensional", "Radial", "Spiral", "Frame"}));
    EXPECT_EQ(seen.text(kCmpIdKind), "Default");
    EXPECT_EQ(seen.text(kCmpIdCopies), "1");
    EXPECT_EQ(seen.text(kCmpIdRows), "1");
    // Rows count for the 2-Dimensional kind alone, so the box is grey for Default.
    EXPECT_FALSE(seen.at(kCmpIdRows).enabled);
    EXPECT_EQ(seen.text(kCmpIdScaleX), "1.00");
    // There is no composite to restore yet, and the fixture has emptied the previous setup that
    // Retrieve would bring back.
    EXPECT_FALSE(seen.at(kCmpIdRestore).enabled);
    EXPECT_FALSE(seen.at(kCmpIdRetrieve).enabled);
    EXPECT_TRUE(seen.at(kCmpIdPreview).enabled);

    const std::vector<GmHandle> page = top();
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0], a);
    EXPECT_EQ(page[2], b);
    GmHandle c = page[1];
    EXPECT_EQ(current(), c);
    // The rectangle now hangs on the composite as its attached object, and both its sibling links
    // are cut. A link left over would still tie it into the page's list beside a or b.
    EXPECT_EQ(obGetAttached(c), r);
    EXPECT_EQ(obGetPrev(r), nullptr);
    EXPECT_EQ(obGetNext(r), nullptr);
    const std::vector<unsigned char> rec = cmpBytesOf(c);
    // 86 bytes of common record and 58 bytes of setup make 144. The assertion also guards the
    // reads below, which give 0 beyond the end.
    ASSERT_EQ(rec.size(), 144u);
    EXPECT_EQ(i32At(rec, 0), 144);
    EXPECT_EQ(i16At(rec, 4), 500);
    EXPECT_EQ(rec[6], 3);              // layer
    EXPECT_EQ(rec[7], 0);              // no name
    EXPECT_EQ(i16At(rec, 24), 0);      // not turned
    EXPECT_EQ(i16At(rec, 26), static_cast<int16_t>(0x8100));
    // The pen width. Half of it, 7.5, counts as 8 in the composite's frame: 2160 - 8 = 2152 and
    // 2520 - 8 = 2512 at the top left, 3600 + 8 = 3608 and 3240 + 8 = 3248 at the bottom right.
    EXPECT_EQ(i16At(rec, 28), 15);
    EXPECT_EQ(rec[30], 0);             // fill kind
    EXPECT_EQ(i32At(rec, 32), 0xFF0000);
    EXPECT_EQ(i32At(rec, 36), 0x0000FF);
    EXPECT_EQ(i32At(rec, 40), 0x00FF00);
    EXPECT_EQ(i32At(rec, 44), 0xFFFF);
    EXPECT_EQ(i32At(rec, 48), 0xFFFF);
    EXPECT_EQ(i32At(rec, 86), 58);     // the setup's size
    EXPECT_EQ(i16At(rec, 86 + 4), 0);  // kind
    EXPECT_EQ(i16At(rec, 86 + 6), 1);  // copies across
    EXPECT_EQ(f32At(rec, 86 + 26), 1.0f);
    EXPECT_EQ(f32At(rec, 86 + 30), 1.0f);
    EXPECT_EQ(i16At(rec, 86 + 46), 1);  // copies down
    // The last eight bytes of the setup, its offsets 50 to 57, have to be zero and not leftovers
    // of the allocation.
    for (size_t i = 136; i < 144; ++i) EXPECT_EQ(rec[i], 0) << i;
    // The rectangle with half its 15-unit pen round it.
    EXPECT_EQ(str(rect(c)), "2152,2512,3608,3248");
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(CmpView, RadialClearsBothOffsetsSpiralTheVerticalOneAndHelpHasItsTopic)
{
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    // A step's "before" snapshot is taken after its inputs and ahead of its press, and press(0)
    // leaves the dialog open for the next step. The offsets are set to 1 so that a cleared 0 can
    // be told from the starting value; X is set again because Radial has cleared it.
    DialogDriver d({DlgStep().set(kCmpIdStepX, "1").set(kCmpIdStepY, "1").selectText(kCmpIdKind, "Radial").press(0),
                    DlgStep().set(kCmpIdStepX, "1").selectText(kCmpIdKind, "Spiral").press(0),
                    DlgStep().selectText(kCmpIdKind, "2-Dimensional").press(kCmpIdHelp),
                    dlgPress(kCmpIdCancel)});
    HelpViewerFn previous = hlpSetViewer(cmpRecordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_helpKeyword.clear();
    command(kEdCmdComposite);
    // The help file and the viewer are put back ahead of the assertions, since a failing ASSERT
    // leaves the test at once.
    hlpFreeFile();
    hlpSetViewer(previous);
    ASSERT_EQ(d.stepsRun(), 4u);
    EXPECT_EQ(g_helpKeyword, "Composite Dialog");
    const DlgSnapshot& radial = d.seen(0).before;
    EXPECT_EQ(radial.text(kCmpIdStepX), "0");
    EXPECT_EQ(radial.text(kCmpIdStepY), "0");
    EXPECT_FALSE(radial.at(kCmpIdStepX).enabled);
    EXPECT_FALSE(radial.at(kCmpIdStepY).enabled);
    EXPECT_FALSE(radial.at(kCmpIdRows).enabled);
    const DlgSnapshot& spiral = d.seen(1).before;
    EXPECT_EQ(spiral.text(kCmpIdStepX), "1");
    EXPECT_TRUE(spiral.at(kCmpIdStepX).enabled);
    EXPECT_EQ(spiral.text(kCmpIdStepY), "0");
    EXPECT_FALSE(spiral.at(kCmpIdStepY).enabled);
    const DlgSnapshot& grid = d.seen(2).before;
    EXPECT_TRUE(grid.at(kCmpIdRows).enabled);
    EXPECT_TRUE(grid.at(kCmpIdStepY).enabled);
    EXPECT_EQ(top(), (std::vector<GmHandle>{r}));
}

// The same 10 by 10 entry goes through both forms of the dialog. The composite takes 100 copies,
// while the clone form refuses them because it would exceed its 64.
TEST_F(CmpView, TenByTenIsAcceptedHereAndRefusedInTheCloneDialog)
{
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    {
        DialogDriver d({DlgStep().selectText(kCmpIdKind, "2-Dimensional").set(kCmpIdCopies, "10").set(kCmpIdRows, "10")
                            .set(kCmpIdStepX, "0.5").set(kCmpIdStepY, "0.25").press(kCmpIdOk)});
        command(kEdCmdComposite);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(boxes.realBoxes(), 0u);
    GmHandle c = current();
    ASSERT_EQ(obGetType(c), kObtComposite);
    const CmpData s = setupOf(c);
    // The stored kind is not the position in the list: "2-Dimensional" is the second entry, yet it
    // is stored as 2, with Default as 0.
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.count, 10);
    EXPECT_EQ(s.rows, 10);
    // An entry of 1 stands for 1440 page units, so 0.5 gives 720. Nine steps then put the right
    // edge at 2160 + 9 * 720 + 1440 + 8 = 10088, and nine steps of 360 put the bottom at 2520 + 9
    // * 360 + 720 + 8 = 6488.
    EXPECT_EQ(s.stepX, 720);
    EXPECT_EQ(s.stepY, 360);
    // Ten across 720 apart and ten down 360 apart.
    EXPECT_EQ(str(rect(c)), "2152,2512,10088,6488");

    // Clone: at most 64 copies in all.
    DialogDriver d({DlgStep().selectText(kCmpIdKind, "2-Dimensional").set(kCmpIdCopies, "10").set(kCmpIdRows, "10")
                        .press(kCmpIdOk),
                    dlgPress(kCmpIdCancel)});
    command(kEdCmdClone);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Clone");
    // An empty class name tells that the clone form has no such control at all, which is more than
    // being grey.
    EXPECT_EQ(d.seen(0).before.at(kCmpIdEditCenter).className, "");
    EXPECT_EQ(d.seen(0).before.at(kCmpIdRetrieve).className, "");
    EXPECT_EQ(d.seen(0).before.at(kCmpIdRestore).className, "");
    EXPECT_EQ(d.seen(0).before.at(kCmpIdPreview).className, "");
    EXPECT_EQ(d.seen(0).before.at(kCmpIdInstant).className, "");
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The total number of copies can not exceed 64");
    EXPECT_EQ(top(), (std::vector<GmHandle>{c}));
}

TEST_F(CmpView, TheCloneDialogPlacesTheCopiesItReads)
{
    GmHandle r = add(1440, 1440, 720, 720);
    selSwitchTo(view, r);
    DialogDriver d({DlgStep().set(kCmpIdCopies, "3").set(kCmpIdStepX, "1").scroll(kCmpIdCopiesSpin, SB_LINEUP)
                        .press(kCmpIdOk)});
    command(kEdCmdClone);
    ASSERT_EQ(d.stepsRun(), 1u);
    // The spin arrow counts on from the typed 3. The number includes the original, so the page
    // ends with four objects, and the last one starts at 1440 + 3 * 1440 = 5760.
    EXPECT_EQ(d.seen(0).before.text(kCmpIdCopies), "4");
    const std::vector<GmHandle> page = top();
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(str(rect(page[3])), "5760,1440,6480,2160");
}

TEST_F(CmpView, BoxesThatCannotBeReadSayWhyAndKeepTheDialogOpen)
{
    struct Case {
        int16_t id;
        const char* text;
        const char* message;
        unsigned icon;
    };
    // A count of 0 is a readable number out of range and gets the exclamation icon; text that
    // cannot be read gets the information icon. "2.5" and "1x" show that a text is refused as a
    // whole instead of being read up to the first unfit character.
    const Case cases[] = {
        {kCmpIdCopies, "0", "The number of copies must not be 0", MB_ICONEXCLAMATION},
        {kCmpIdCopies, "2.5", "Must enter an integer", MB_ICONINFORMATION},
        {kCmpIdRotate, "x", "Must enter an integer", MB_ICONINFORMATION},
        {kCmpIdScaleY, "big", "Must enter a number", MB_ICONINFORMATION},
        {kCmpIdStepX, "1x", "Must enter a number", MB_ICONINFORMATION},
        {kCmpIdBackRed + 2, "red", "Must enter an integer between 0 and 255.", MB_ICONINFORMATION},
    };
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder outlives a round, so it is emptied to let every case expect exactly one
        // box.
        boxes.clear();
        HWND focus = nullptr;
        DialogDriver d({DlgStep().set(c.id, c.text).press(kCmpIdOk),
                        DlgStep().run([&](HWND dlg) { focus = GetFocus() == GetDlgItem(dlg, c.id) ? GetFocus() : nullptr; })
                            .press(kCmpIdCancel)});
        command(kEdCmdComposite);
        ASSERT_EQ(d.stepsRun(), 2u);
        EXPECT_TRUE(d.seen(0).after.open);
        ASSERT_EQ(boxes.realBoxes(), 1u);
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(boxes.last().type & MB_ICONMASK, c.icon);
        EXPECT_NE(focus, nullptr);
        EXPECT_EQ(top(), (std::vector<GmHandle>{r}));
    }
}

TEST_F(CmpView, CancelOnANewCompositeLeavesTheObjectAsItWas)
{
    GmHandle a = add(720, 720, 360, 360);
    GmHandle r = rectangle();
    GmHandle b = add(5040, 720, 360, 360);
    selSwitchTo(view, r);
    const std::vector<unsigned char> before = cmpBytesOf(r);
    // Preview changes the page while the dialog is still open, so Cancel has real work to undo:
    // the order, the selection and the rectangle's bytes with its sibling links.
    DialogDriver d({DlgStep().set(kCmpIdCopies, "3").set(kCmpIdStepX, "1").press(kCmpIdPreview),
                    dlgPress(kCmpIdCancel)});
    command(kEdCmdComposite);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(top(), (std::vector<GmHandle>{a, r, b}));
    EXPECT_EQ(current(), r);
    EXPECT_EQ(cmpBytesOf(r), before);
}

TEST_F(CmpView, CancelOnAnEditedCompositeGivesItsRecordBack)
{
    GmHandle c = composite(rectangle(), across(2, 1440));
    const std::vector<unsigned char> before = cmpBytesOf(c);
    // Preview has already given the composite five copies when Cancel comes. The handle stays the
    // same and the record has to return to its old bytes, not just to its old count.
    DialogDriver d({DlgStep().set(kCmpIdCopies, "5").press(kCmpIdPreview), dlgPress(kCmpIdCancel)});
    command(kEdCmdEditObj);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(setupOf(c).count, 2);
    EXPECT_EQ(cmpBytesOf(c), before);
    EXPECT_EQ(top(), (std::vector<GmHandle>{c}));
}

TEST_F(CmpView, ATurnedCompositeIsEditedUnturnedWhenTheAuthorAgrees)
{
    GmHandle c = composite(rectangle(), across(2, 1440));
    // 450 tenths of a degree, turned about a point of the page. This is the angle the question
    // reports as 45.0.
    cmpRotate(c, PagePoint{2880, 2880}, 450);
    const std::vector<unsigned char> turned = cmpBytesOf(c);
    // Refuses the first question. The driver holds a step ready, so zero steps run proves that the
    // dialog did not open.
    boxes.answer(IDCANCEL);
    {
        DialogDriver d({dlgPress(kCmpIdOk)});
        command(kEdCmdEditObj);
        EXPECT_EQ(d.stepsRun(), 0u);
    }
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, kTurnedQuestion);
    // The low four bits of a message box type hold its set of buttons; the icon and the other
    // options lie above them.
    EXPECT_EQ(boxes.last().type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(cmpBytesOf(c), turned);

    // Starts at -1, so that a step that did not run cannot pass for a rotation of 0. Reading it
    // inside the dialog shows that the object is unturned before the author edits it, not on OK.
    int16_t seenRotation = -1;
    DialogDriver d({DlgStep().run([&](HWND) { seenRotation = obGetType(c) ? GmLock<ObjRec>(c)->rotation : -1; })
                        .set(kCmpIdCopies, "3").press(kCmpIdOk)});
    command(kEdCmdEditObj);
    ASSERT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.last().text, kTurnedQuestion);
    EXPECT_EQ(seenRotation, 0);
    // OK does not turn the object back; the question leaves that to the author.
    EXPECT_EQ(GmLock<ObjRec>(c)->rotation, 0);
    EXPECT_EQ(setupOf(c).count, 3);
    EXPECT_EQ(current(), c);
}

TEST_F(CmpView, RestoreToBaseConfirmedLeavesTheObjectAlone)
{
    GmHandle a = add(720, 720, 360, 360);
    GmHandle r = rectangle();
    GmHandle c = composite(r, across(3, 1440));
    const char* const confirm =
        "Restore to base will restore the object to its non-composite form and end dialog, please confirm.";
    // Applies to the first press of Restore, which has to leave the dialog open. The second press
    // meets the recorder's default answer, and the dialog ends.
    boxes.answer(IDCANCEL);
    DialogDriver d({DlgStep().press(kCmpIdRestore), dlgPress(kCmpIdRestore)});
    command(kEdCmdEditObj);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_TRUE(d.seen(0).before.at(kCmpIdRestore).enabled);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_FALSE(d.seen(1).after.open);
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, confirm);
    EXPECT_EQ(boxes.boxes()[1].text, confirm);
    EXPECT_EQ(top(), (std::vector<GmHandle>{a, r}));
    EXPECT_EQ(current(), r);
    EXPECT_EQ(obGetAttached(r), nullptr);
    // The rectangle's own frame, without the pen's 8 units that the composite's frame had round
    // it.
    EXPECT_EQ(str(rect(r)), "2160,2520,3600,3240");
    (void)c;
}

TEST_F(CmpView, InstantPreviewShowsEachChangeAtOnce)
{
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    std::vector<std::string> shapes;
    std::vector<int> pending;
    // Runs inside the dialog. Besides the shape it notes whether the view still has an area to
    // repaint; 0 means that the change has already been painted and is not waiting for the dialog
    // to close.
    auto look = [&](HWND) {
        GmHandle c = current();
        shapes.push_back(str(rect(c)));
        pending.push_back(GetUpdateRect(view, nullptr, FALSE) ? 1 : 0);
    };
    DialogDriver d({DlgStep().check(kCmpIdInstant).command(kCmpIdInstant, BN_CLICKED).press(0),
                    DlgStep().set(kCmpIdStepX, "1").run(look).set(kCmpIdCopies, "3").run(look)
                        .scroll(kCmpIdCopiesSpin, SB_LINEUP).run(look).press(0),
                    dlgPress(kCmpIdCancel)});
    command(kEdCmdComposite);
    ASSERT_EQ(d.stepsRun(), 3u);
    // With instant preview on, the button has nothing left to do and goes grey.
    EXPECT_FALSE(d.seen(0).before.at(kCmpIdPreview).enabled);
    // One copy ignores the step, so the first frame is the bare rectangle's. Three copies reach
    // 2160 + 2 * 1440 + 1440 + 8 = 6488, and the arrow's fourth adds another 1440.
    EXPECT_EQ(shapes, (std::vector<std::string>{"2152,2512,3608,3248", "2152,2512,6488,3248", "2152,2512,7928,3248"}));
    EXPECT_EQ(pending, (std::vector<int>{0, 0, 0}));
    // The instant flag outlasts Cancel, unlike the composite itself, which is gone again.
    EXPECT_TRUE(cmpDlgGetKept().instant);
    EXPECT_EQ(top(), (std::vector<GmHandle>{r}));
}

TEST_F(CmpView, PreviewKeepsThePreviousSetupForRetrieve)
{
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    DialogDriver d({DlgStep().set(kCmpIdCopies, "2").press(kCmpIdPreview),
                    DlgStep().set(kCmpIdCopies, "5").press(kCmpIdPreview),
                    DlgStep().press(kCmpIdRetrieve),
                    dlgPress(kCmpIdOk)});
    command(kEdCmdComposite);
    ASSERT_EQ(d.stepsRun(), 4u);
    EXPECT_FALSE(d.seen(0).before.at(kCmpIdRetrieve).enabled);
    EXPECT_TRUE(d.seen(0).after.at(kCmpIdRetrieve).enabled);
    // Retrieve goes back past the latest Preview, from 5 copies to the 2 of the one before, and OK
    // then stores what the boxes show.
    EXPECT_EQ(d.seen(2).after.text(kCmpIdCopies), "2");
    GmHandle c = current();
    EXPECT_EQ(setupOf(c).count, 2);
    // OK keeps its setup for the next dialog.
    EXPECT_EQ(cmpDlgGetKept().previous.count, 2);
}

TEST_F(CmpView, EditCenterOnExitEndsInTheCentreMode)
{
    GmHandle c = composite(rectangle(), across(2, 1440));
    DialogDriver d({dlgPress(kCmpIdEditCenter)});
    command(kEdCmdEditObj);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(wsGetMode(view), kCmpModeCenter);
    EXPECT_EQ(cmpGetCenterState().composite, c);
    // The centre is that of the base rectangle, 2160 + 720 and 2520 + 360, not the middle of the
    // two copies together.
    EXPECT_EQ(cmpGetCenterState().centre.x, 2880);
    EXPECT_EQ(cmpGetCenterState().centre.y, 2880);
    EXPECT_EQ(cmpGetCenterState().handleSize, 200);
    // The mode starts with no step: Undo before a drag changes nothing.
    EXPECT_EQ(undoKind(), 0);
    const std::vector<unsigned char> before = cmpBytesOf(c);
    SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
    settle();
    EXPECT_EQ(wsGetMode(view), kCmpModeCenter);
    EXPECT_EQ(top(), (std::vector<GmHandle>{c}));
    EXPECT_EQ(cmpBytesOf(c), before);
    // Ends the mode explicitly; Undo above has left it running.
    SendMessageA(view, kWsMsgEndMode, 0, 0);
    settle();
    EXPECT_EQ(wsGetMode(view), kSelMode);
}

TEST_F(CmpView, TheCentreHandleDragsUndoesInTheModeAndADoubleClickLeavesNoStep)
{
    CmpData s = across(2, 1440);
    s.rotateStep = 900;
    GmHandle c = composite(rectangle(), s);
    const std::vector<unsigned char> before = cmpBytesOf(c);
    ASSERT_TRUE(cmpCenterMode(view, c));
    settle();
    ASSERT_EQ(wsGetMode(view), kCmpModeCenter);
    // The handle from the centre 2880, 2880 to 3600, 3240.
    drag(px(2880, 2880), px(3600, 3240));
    // The pivot is stored as an offset from the base object's centre: 3600 - 2880 = 720 and 3240 -
    // 2880 = 360.
    EXPECT_EQ(setupOf(c).pivotX, 720);
    EXPECT_EQ(setupOf(c).pivotY, 360);
    EXPECT_EQ(cmpGetCenterState().handle.x, 3600);
    EXPECT_EQ(cmpGetCenterState().handle.y, 3240);
    UndoStep step = {};
    ASSERT_TRUE(wsGetUndoStep(view, &step));
    // The step covers a part of the record, and its argument says which one. Undo can therefore
    // put the pivot back while the composite and the mode stay in place.
    EXPECT_EQ(step.kind, kUdPart);
    EXPECT_EQ(step.arg, kUdPartCmpCenter);

    SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
    settle();
    EXPECT_EQ(wsGetMode(view), kCmpModeCenter);
    EXPECT_EQ(setupOf(c).pivotX, 0);
    EXPECT_EQ(cmpGetCenterState().handle.x, 2880);
    EXPECT_EQ(cmpBytesOf(c), before);
    EXPECT_EQ(undoKind(), 0);

    // A press away from the handle moves nothing.
    drag(px(5400, 5400), px(5760, 5760));
    EXPECT_EQ(setupOf(c).pivotX, 0);

    drag(px(2880, 2880), px(2880, 2160));
    EXPECT_EQ(setupOf(c).pivotY, -720);
    // The double click ends the mode. The pivot of -720, from 2160 - 2880, is kept, but the step
    // that could undo it goes with the mode.
    doubleClick(px(7200, 7200));
    EXPECT_EQ(wsGetMode(view), kSelMode);
    EXPECT_EQ(setupOf(c).pivotY, -720);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(current(), c);
}

TEST_F(CmpView, RotatingACompositeThatScalesUnevenlyAsks)
{
    CmpData s = across(2, 1440);
    // The horizontal scale stays 1, so the two differ and a turned copy could not keep its shape.
    // That is what makes the command ask.
    s.scaleY = 1.5f;
    GmHandle c = composite(rectangle(), s);
    EXPECT_FALSE(cmpIsIsotropic(c));
    boxes.answer(IDCANCEL);
    command(kEdCmdRotate90);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The selected composite object may change shape after rotation. OK to continue?");
    EXPECT_EQ(GmLock<ObjRec>(c)->rotation, 0);

    CmpData even = s;
    even.scaleY = 1.0f;
    cmpApplySetup(c, even);
    EXPECT_TRUE(cmpIsIsotropic(c));
    command(kEdCmdRotate90);
    // Still the one box from before: with equal scales the command turns the object by 900 tenths
    // without a question.
    EXPECT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(GmLock<ObjRec>(c)->rotation, 900);
}

TEST_F(CmpView, AFailedAllocationMakesNothing)
{
    GmHandle r = rectangle();
    selSwitchTo(view, r);
    const std::vector<unsigned char> before = cmpBytesOf(r);
    CmpData s;
    cmpSetupDefault(&s);
    // Lets the first allocation fail; 0 switches the failures off again. That is done before the
    // checks, so that they do not run with a failure still pending.
    gmFailAfter(1);
    EXPECT_EQ(cmpMakeAround(view, r, s), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(top(), (std::vector<GmHandle>{r}));
    EXPECT_EQ(cmpBytesOf(r), before);
    // Through the command: whichever allocation fails, OK or not, the
    // object is either untouched or inside a composite made whole.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The number of steps run is not asserted, because a failed allocation may keep the dialog
        // from opening. If it does open, Cancel has to give the same result.
        DialogDriver d({dlgPress(kCmpIdCancel)});
        gmFailAfter(n);
        command(kEdCmdComposite);
        gmFailAfter(0);
        EXPECT_EQ(top(), (std::vector<GmHandle>{r}));
        EXPECT_EQ(cmpBytesOf(r), before);
        selSwitchTo(view, r);
    }
}

TEST(CmpSetup, TheDefaultAndTheCopiesItAsksFor)
{
    CmpData s;
    // Fills the struct with a non-zero pattern, so that a field cmpSetupDefault forgot to set
    // would not pass as 0.
    memset(&s, 0x5A, sizeof s);
    cmpSetupDefault(&s);
    EXPECT_EQ(s.size, 58);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(s.rotateStep, 0);
    EXPECT_EQ(s.pivotX, 0);
    EXPECT_EQ(s.stepY, 0);
    EXPECT_EQ(s.scaleX, 1.0f);
    EXPECT_EQ(s.scaleY, 1.0f);
    EXPECT_EQ(s.lineInc, 0);
    EXPECT_EQ(s.flags, 0);
    struct Case {
        int16_t kind, count, rows;
        int32_t total;
    };
    // Kind 2 multiplies, 10 * 10 = 100. The other kinds ignore rows: 7 with 3 rows stays 7, and 4
    // with 5 rows stays 4.
    const Case cases[] = {{0, 7, 3, 7}, {2, 10, 10, 100}, {3, 4, 5, 4}, {4, 12, 1, 12}};
    for (const Case& c : cases) {
        s.kind = c.kind;
        s.count = c.count;
        s.rows = c.rows;
        EXPECT_EQ(cmpTotalCopies(s), c.total) << c.kind;
    }
}
