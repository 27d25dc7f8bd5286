// The special-object dispatchers on a real page view: anchors placed,
// renamed and deleted by naming them "", type defaults of new objects, the
// special tools, fonts and colours by type.
#include "tests/editing/seltest_util.h"
#include "editing/spoobj.h"
#include "editing/udstep.h"
#include "graphics/imgfile.h"
#include "richtext/tx3d.h"
#include "store/ancobj.h"
#include "store/uoobj.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/testbmp.h"

namespace {
// The tests call the spo dispatchers on the fixture's page view and read the outcome back from the
// object records, the page list, the current object and the pending undo step. A DialogDriver has
// to exist before the call that opens the dialog it answers, so drivers are mostly kept in a block
// of their own around that call. The font choosers are hooks outside the view, replaced below by
// plain functions and cleared in TearDown before the view goes. Objects that are not appended to
// the page have to be freed by the test.
struct Spo : SelView {
    void TearDown() override
    {
        spoSetFontChoosers(nullptr, nullptr);
        SelView::TearDown();
    }
    // Relies on a new anchor being appended last in the page list. The return value tells a
    // caller's checks what was made, and an empty page gives null.
    GmHandle newAnchorAt(int32_t x, int32_t y)
    {
        const PagePoint at = {x, y};
        // No object and a point means "make a new one here"; an anchor instead of the null is
        // renamed, and another object lends its own corner.
        EXPECT_EQ(spoAnchor(view, nullptr, &at), 1);
        settle();
        return top().empty() ? nullptr : top().back();
    }
};

// Total bytes of the record. An anchor's name is stored inside it, so the length shows whether a
// name was added or left alone.
int32_t spoLengthOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r->length;
}

TEST_F(Spo, NewAnchorAtThePointSelected)
{
    // Counted first, so the test does not depend on what the page already holds.
    const size_t before = top().size();
    GmHandle a = newAnchorAt(1000, 800);
    ASSERT_EQ(top().size(), before + 1);
    EXPECT_EQ(obGetType(a), kObtAnchor);
    EXPECT_EQ(spoLengthOf(a), 86);
    EXPECT_EQ(current(), a);
    PageRect rc;
    obGetRect(a, &rc);
    EXPECT_EQ(rc.left, 1000);
    EXPECT_EQ(rc.top, 800);
    // The anchor is a square of 160 page units: 1000 + 160 across and 800 + 160 down.
    EXPECT_EQ(rc.right, 1160);
    EXPECT_EQ(rc.bottom, 960);
    EXPECT_FALSE(ancHasName(a));
}

TEST_F(Spo, AnotherObjectGivesItsTopLeftCorner)
{
    GmHandle box = add(600, 400, 900, 500);
    // With no point given, the corner has to come from the rectangle of the box.
    ASSERT_EQ(spoAnchor(view, box, nullptr), 1);
    settle();
    GmHandle a = top().back();
    ASSERT_EQ(obGetType(a), kObtAnchor);
    PageRect rc;
    obGetRect(a, &rc);
    EXPECT_EQ(rc.left, 600);
    EXPECT_EQ(rc.top, 400);
}

TEST_F(Spo, RenamingThroughTheDialogAndEmptyDeletes)
{
    GmHandle a = newAnchorAt(1000, 800);
    {
        DialogDriver d({dlgSetPress(kAncIdName, "top", IDOK)});
        EXPECT_EQ(spoAnchor(view, a, nullptr), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    // Four bytes more than the 86 of the unnamed anchor, which fits "top" and its terminating
    // zero.
    EXPECT_EQ(spoLengthOf(a), 90);
    EXPECT_TRUE(ancHasName(a));
    EXPECT_EQ(undoKind(), kUdChange);
    // Cancel: nothing changes and the step is dropped.
    udClear(view);
    {
        DialogDriver d({dlgSetPress(kAncIdName, "other", IDCANCEL)});
        EXPECT_EQ(spoAnchor(view, a, nullptr), 0);
    }
    EXPECT_EQ(spoLengthOf(a), 90);
    // The step of the rename was cleared before this call, so 0 shows that the cancelled dialog
    // left none of its own.
    EXPECT_EQ(undoKind(), 0);
    // The edit command on an anchor opens the same dialog.
    selSelectObj(view, a);
    {
        // Filled inside the dialog and compared after it has closed.
        std::string shown;
        DialogDriver d({DlgStep()
                            .run([&](HWND dlg) {
                                char t[64] = {};
                                GetDlgItemTextA(dlg, kAncIdName, t, sizeof t);
                                shown = t;
                                // OK with an empty name is the request to delete: the anchor
                                // leaves the page under a delete step instead of a change step.
                                SetDlgItemTextA(dlg, kAncIdName, "");
                            })
                            .press(IDOK)});
        command(401);
        ASSERT_EQ(d.stepsRun(), 1u);
        // Still the first name, because "other" was cancelled.
        EXPECT_EQ(shown, "top");
    }
    EXPECT_FALSE(wsHasObj(view, a));
    EXPECT_EQ(undoKind(), kUdDelete);
    GmHandle back = undo();
    // When undo() names no object, the old handle is looked for instead.
    EXPECT_TRUE(wsHasObj(view, back ? back : a));
}

// Three kinds of answer: an image file has its flags set, a user object gets its data block, and a
// rectangle comes back as it was.
TEST_F(Spo, NewObjectDefaultsByType)
{
    LOGFONTA lf = {};
    lf.lfHeight = -200;
    strcpy(lf.lfFaceName, "Arial");
    GmHandle img = boxObj(kObtImageFile, 500, 500, 200, 200, 0, kFillNone);
    {
        GmLock<ObjRec> r(img);
        // A pattern in the high word shows what is replaced: 0x1234 becomes 0x0001 while the low
        // word 0x0010 stays, giving 0x00010010.
        r->flags = 0x12340010;
    }
    EXPECT_EQ(spoNewObjDefaults(view, img, &lf), img);
    {
        GmLock<ObjRec> r(img);
        EXPECT_EQ(r->flags, 0x10010u);
    }
    GmHandle uo = boxObj(kObtRectangle, 500, 500, 400, 200, 0, kFillNone);
    {
        GmLock<ObjRec> r(uo);
        // A rectangle record relabelled as a user object, so that it starts without user-object
        // data.
        r->type = kObtUserObject;
    }
    // Called with the record unlocked, and the result replaces the old handle because the record
    // is rebuilt to a new length.
    uo = spoNewObjDefaults(view, uo, &lf);
    ASSERT_NE(uo, nullptr);
    {
        GmLock<ObjRec> r(uo);
        EXPECT_EQ(r->length, 220);
        EXPECT_EQ(r->fillKind, 1);
        EXPECT_EQ(obDataI16(r.get(), 10), 8);   // alignment
        EXPECT_EQ(obDataI16(r.get(), 16), 1);   // border style
        // The height of lf turns up in the object's data, so the font passed in was stored.
        EXPECT_EQ(obDataI32(r.get(), 26), -200);
    }
    GmHandle box = boxObj(kObtRectangle, 500, 500, 400, 200, 0, kFillNone);
    const int32_t before = spoLengthOf(box);
    EXPECT_EQ(spoNewObjDefaults(view, box, &lf), box);
    EXPECT_EQ(spoLengthOf(box), before);
    // None of the three was appended to the page, so the test still owns them.
    obFreeTree(img);
    obFreeTree(uo);
    obFreeTree(box);
}

TEST_F(Spo, SpecialTools)
{
    struct Row {
        int16_t kind;
        // The return value: 1 when the dispatcher dealt with the tool itself, 0 when it leaves the
        // kind to others.
        int taken;
        bool cancelled;
    } rows[] = {{414, 1, true}, {kObtRectangle, 0, false}, {kObtEllipse, 0, false}};
    for (const Row& c : rows) {
        // Starts as the opposite of the expected value, which proves that the call writes the
        // flag. For 414 it goes in false and must come out true; for a rectangle it goes in true
        // and must come out false.
        bool cancelled = !c.cancelled;
        EXPECT_EQ(spoStartTool(view, c.kind, 0, &cancelled), c.taken) << c.kind;
        EXPECT_EQ(cancelled, c.cancelled) << c.kind;
    }
    // The image frame: its file dialog, cancelled.
    const size_t before = top().size();
    {
        DialogDriver frame({dlgPress(IDCANCEL)});
        bool cancelled = false;
        EXPECT_EQ(spoStartTool(view, kObtImageFile, 0, &cancelled), 1);
        EXPECT_EQ(frame.stepsRun(), 1u);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(top().size(), before);
    }
    // 3-D text: a new object "text" in its dialog; Cancel deletes it again.
    DialogDriver d({dlgPress(IDCANCEL)});
    bool cancelled = false;
    EXPECT_EQ(spoStartTool(view, kObt3DText, 0, &cancelled), 1);
    settle();
    // Must hold before seen(0) is read, since without a step there is nothing recorded.
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.text(kTx3dIdText), "text");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(top().size(), before);
}

// The buffer starts empty, so a call that writes nothing gives "" and not stray bytes.
std::string fileOf(GmHandle h)
{
    char name[kFlPathMax] = "";
    imgGetFileName(h, name);
    return name;
}

// Edit on an image-file object (as its command 401 does, and a double click):
// the link dialog starts on its file; another file is stored under an undo
// step that brings the old one back; Cancel leaves no step.
TEST_F(Spo, EditingAnImageFileChoosesItsPictureAgain)
{
    // The process id keeps test runs going on at the same time from sharing picture files.
    const std::string pid = std::to_string(GetCurrentProcessId());
    const std::string first = writeTestBmp(("spofirst" + pid + ".bmp").c_str(), 20, 10, 0x808080);
    const std::string second = writeTestBmp(("sposecond" + pid + ".bmp").c_str(), 40, 10, 0x404040);
    const PageRect at = {1000, 1000, 1300, 1150};
    GmHandle img = imgNewFileObj(&at, first.c_str());
    ASSERT_NE(img, nullptr);
    wsAppendObj(view, img);
    selSelectObj(view, img);
    // The form has no file name yet: the hint about relative names is declined.
    boxes.answer(IDNO);
    boxes.answer(IDNO);
    std::string shown;
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND dlg) {
                                char t[kFlPathMax] = {};
                                GetDlgItemTextA(dlg, 101, t, sizeof t);
                                shown = t;
                                SetDlgItemTextA(dlg, 101, second.c_str());
                            })
                            .press(IDOK)});
        command(401);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(shown, first);
    ASSERT_NE(current(), nullptr);
    // Asked for through current(), as storing another file may put a different handle in place of
    // img.
    EXPECT_EQ(fileOf(current()), second);
    EXPECT_EQ(undoKind(), kUdChange);
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(fileOf(back), first);

    selSelectObj(view, back);
    {
        DialogDriver d({dlgSetPress(101, second, IDCANCEL)});
        command(401);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    // The second file was typed into the dialog, but Cancel must not store it.
    EXPECT_EQ(fileOf(current()), first);
    EXPECT_EQ(undoKind(), 0);
    DeleteFileA(first.c_str());
    DeleteFileA(second.c_str());
}

LOGFONTA g_spoChosen;
// Plays the font dialog closed with OK: it changes face and height in place and leaves the other
// members as they came in.
bool chooseCourier(HWND, LOGFONTA* lf)
{
    strcpy(lf->lfFaceName, "Courier New");
    lf->lfHeight = -300;
    g_spoChosen = *lf;
    return true;
}
// Plays a cancelled dialog: the font is untouched and false ends the command.
bool refuse(HWND, LOGFONTA*) { return false; }
// The size-only chooser hands back a height and has no way to change the face.
bool size480(HWND, const char*, int32_t* h)
{
    *h = -480;
    return true;
}

TEST_F(Spo, FontsByType)
{
    GmHandle uo = add(500, 500, 800, 300);
    {
        GmLock<ObjRec> r(uo);
        r->type = kObtUserObject;
    }
    LOGFONTA lf = {};
    lf.lfHeight = -200;
    strcpy(lf.lfFaceName, "Arial");
    ASSERT_EQ(uoCreate(uo, &lf, 8, 1, 0), uo);
    spoSetFontChoosers(chooseCourier, size480);
    // Passed by address, so the dispatcher can exchange the handle; here the object must remain
    // uo.
    GmHandle obj = uo;
    EXPECT_EQ(spoEditFont(view, &obj, false), 1);
    UoPropValue v = {};
    uoProperty(uo, kUoPropGetFont, &v);
    EXPECT_STREQ(v.font.lfFaceName, "Courier New");
    EXPECT_EQ(v.font.lfHeight, -300);
    EXPECT_EQ(current(), uo);
    EXPECT_EQ(undoKind(), kUdChange);
    // True picks the size chooser: the height goes from -300 to -480 and the face stays Courier
    // New.
    EXPECT_EQ(spoEditFont(view, &obj, true), 1);
    uoProperty(uo, kUoPropGetFont, &v);
    EXPECT_STREQ(v.font.lfFaceName, "Courier New");
    EXPECT_EQ(v.font.lfHeight, -480);
    // Cancel: unchanged, the step dropped.
    udClear(view);
    spoSetFontChoosers(refuse, size480);
    EXPECT_EQ(spoEditFont(view, &obj, false), 0);
    EXPECT_EQ(undoKind(), 0);
    uoProperty(uo, kUoPropGetFont, &v);
    EXPECT_EQ(v.font.lfHeight, -480);
    // A rectangle has no font here.
    GmHandle box = add(100, 100, 200, 200);
    EXPECT_EQ(spoEditFont(view, &box, false), 0);
}

TEST_F(Spo, ColoursByType)
{
    struct Row {
        int16_t type;
        int taken;
    } rows[] = {{kObtUserObject, 1}, {kObtGroupBox, 1}, {kObtRectangle, 0}};
    // In the order line, fill, back, as the checks below read them.
    const int32_t colours[3] = {0x112233, 0x445566, 0x778899};
    for (const Row& c : rows) {
        GmHandle o = add(100, 100, 300, 200);
        {
            GmLock<ObjRec> r(o);
            r->type = c.type;
            // Zeroed first, so a type that is not taken must still show 0 in all three.
            r->lineColor = r->fillColor = r->backColor = 0;
        }
        // The role is kRoleFill, yet a taken type is expected to receive all three colours.
        EXPECT_EQ(spoSetColors(view, o, kRoleFill, colours), c.taken) << c.type;
        GmLock<ObjRec> r(o);
        EXPECT_EQ(r->lineColor, c.taken ? 0x112233 : 0) << c.type;
        EXPECT_EQ(r->fillColor, c.taken ? 0x445566 : 0) << c.type;
        EXPECT_EQ(r->backColor, c.taken ? 0x778899 : 0) << c.type;
    }
}
}  // namespace
