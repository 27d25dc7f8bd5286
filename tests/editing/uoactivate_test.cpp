// User objects on a real page view: the properties dialog after drawing
// (Cancel discards the new object), filling by a click with a library
// drawing, a picture (the link object's cancel keeps its content) and text
// typed in place (ended by command 1130), and the command-window words.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include <string>
#include "editing/cmdwin.h"
#include "editing/eddraw.h"
#include "editing/edcmds.h"
#include "editing/edpropsdlg.h"
#include "editing/spoobj.h"
#include "editing/uoactivate.h"
#include "editor/txmode.h"
#include "foundation/cfg.h"
#include "graphics/imgfile.h"
#include "model/obdata.h"
#include "richtext/tx3d.h"
#include "richtext/txtext.h"
#include "store/ancobj.h"
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wstxhooks.h"

namespace {
// pickLib hands this out once and then clears it, so a test that wants a drawing sets it before
// each activation; a further pick would answer null, the same as Cancel.
GmHandle g_picked = nullptr;
std::string g_pickFolder;
GmHandle pickLib(HWND, const char* folder, char* lastFile)
{
    // The folder may be null, and a std::string must not be built from null.
    g_pickFolder = folder ? folder : "";
    strcpy(lastFile, "C:\\lib\\shapes.olb");
    GmHandle out = g_picked;
    g_picked = nullptr;
    return out;
}

// chooseFile returns this as it stands: 1 stands for OK, 0 for Cancel.
int g_fileAnswer = 0;
std::string g_fileName, g_fileStart;
int chooseFile(HWND, int32_t, char* name, const char*)
{
    // The name buffer goes both ways. The caller's proposal is recorded first, because the next
    // line overwrites it.
    g_fileStart = name;
    // The name is written even when the answer is Cancel, so a caller that used the buffer after a
    // 0 would show up as a changed picture.
    strcpy(name, g_fileName.c_str());
    return g_fileAnswer;
}

bool g_fitOk = true;
// Stands in for measuring a real picture, so the tests can name files that do not exist. The top
// left corner is kept and the size becomes 600 by 300; on failure the rectangle is left untouched.
bool fitFixed(const char*, PageRect* rect, uint16_t)
{
    if (!g_fitOk) return false;
    *rect = PageRect{rect->left, rect->top, rect->left + 600, rect->top + 300};
    return true;
}

// The fixture swaps the library tree, the file dialog and the picture measuring for the stubs
// above, so uoActivate runs to its end without a user. Tests steer it through the globals, then
// check the page, the content and the selection.
struct UoView : SelView {
    void SetUp() override
    {
        // The page view hosts text edits as the design program's does.
        wsRegisterEditorHooks();
        SelView::SetUp();
        uoSetLibPicker(pickLib);
        uoSetFileChooser(chooseFile);
        uoSetFitRectFn(fitFixed);
        // The globals outlive each test, and some tests leave a failing fit or a file name behind,
        // so these are put back here before every test.
        g_fitOk = true;
        g_fileAnswer = 0;
        g_fileName.clear();
    }
    void TearDown() override
    {
        // The stubs are set outside the view object, so they are taken out again before the base
        // fixture ends; otherwise later tests in the same program would still run into them.
        uoSetLibPicker(nullptr);
        uoSetFileChooser(nullptr);
        uoSetFitRectFn(nullptr);
        SelView::TearDown();
    }
    // A user object of the kind over (1000, 1000)-(3000, 2000), its options
    // and size option given, activated, no frame (so the target is its own
    // rectangle).
    GmHandle addUo(int32_t kind, int16_t options, int16_t sizeOption)
    {
        GmHandle h = add(1000, 1000, 2000, 1000);
        {
            // The lock lives in its own block, so it is released before uoCreate is given the same
            // handle.
            GmLock<ObjRec> r(h);
            r->type = kObtUserObject;
        }
        LOGFONTA lf = {};
        // A negative height asks for the character height rather than the cell height, as LOGFONT
        // defines it.
        lf.lfHeight = -200;
        strcpy(lf.lfFaceName, "Arial");
        EXPECT_EQ(uoCreate(h, &lf, 8, 0, 0), h);
        UoFields f;
        // The fields are read, altered in part and written back whole, so whatever uoCreate set
        // for the others, such as the alignment, is kept.
        EXPECT_TRUE(uoReadFields(h, &f));
        f.kind = kind;
        f.options = options;
        f.sizeOption = sizeOption;
        f.activated = 1;
        strcpy(f.message, uoPlaceholder(kind));
        EXPECT_EQ(uoWriteFields(h, &f), h);
        return h;
    }
    // Half the size is added to (300, 200) for the position: a 600 by 300 box is passed 600 and
    // 350, a 3000 by 300 one 1800 and 350.
    GmHandle box(int32_t w, int32_t h) { return boxObj(kObtRectangle, 300 + w / 2, 200 + h / 2, w, h, 0, kFillSolid); }
    // The rectangle is relative to the centre of the user object, not to the page. The tree from
    // uoGetContent is the caller's to free, which is done after reading; an object without content
    // gives an all-zero rectangle.
    PageRect contentRect(GmHandle uo)
    {
        GmHandle c = uoGetContent(uo);
        PageRect r = {};
        if (c) obGetRect(c, &r);
        obFreeTree(c);
        return r;
    }
    // Gives 0 for an object without content, which the table of typed texts relies on. The fetched
    // tree is freed here too, after its type is read.
    int16_t contentType(GmHandle uo)
    {
        GmHandle c = uoGetContent(uo);
        const int16_t t = c ? obGetType(c) : 0;
        obFreeTree(c);
        return t;
    }
};

bool activateSame(const PageRect& a, const PageRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Without kUoOptReusable the object is only a placeholder: the picked shape itself, under the same
// handle, goes on the page and the user object leaves it. Stretching takes the shape from 600 by
// 300 to the object's 2000 by 1000.
TEST_F(UoView, ADrawingTakesThePlaceOfAPlainUserObject)
{
    GmHandle uo = addUo(kUoDrawing, kUoOptNoBorder, kUoSizeStretch);
    GmHandle shape = box(600, 300);
    g_picked = shape;
    // Emptied first, so the value read at the end can only come from this activation passing on
    // the file name the picker reported.
    cfgSetStr("OLBTree_LastAddedFFN", "");
    EXPECT_EQ(uoActivate(view, uo, "C:\\home"), 0);
    settle();
    EXPECT_EQ(g_pickFolder, "C:\\home");
    EXPECT_FALSE(wsHasObj(view, uo));
    ASSERT_TRUE(wsHasObj(view, shape));
    EXPECT_EQ(current(), shape);
    EXPECT_TRUE(activateSame(rect(shape), PageRect{1000, 1000, 3000, 2000}));
    char last[kCfgMaxText] = "";
    cfgGetStr("OLBTree_LastAddedFFN", last);
    EXPECT_STREQ(last, "C:\\lib\\shapes.olb");
}

// The object's centre is (2000, 1500), so a content left of -1000 is the page position 1000, its
// old left edge. In the second row the content is 3000 wide against 2000, so the object grows by
// 1000 to the left, from 1000 to 0, while the content stays measured from the old centre.
TEST_F(UoView, AReusableObjectKeepsTheDrawingInsideAndWidensForWiderContent)
{
    struct Row {
        int32_t w, h;
        PageRect content;   // relative to the centre the object had
        PageRect object;
    } rows[] = {
        // Original size, left and vertically centred.
        {600, 300, {-1000, -150, -400, 150}, {1000, 1000, 3000, 2000}},
        // Wider than the object: it widens to the left, its right edge kept.
        {3000, 300, {-1000, -150, 2000, 150}, {0, 1000, 3000, 2000}},
    };
    for (const Row& c : rows) {
        // Each row fills a fresh object, so the widening in one cannot carry over into the next.
        GmHandle uo = addUo(kUoDrawing, kUoOptNoBorder | kUoOptReusable, kUoSizeOriginal);
        g_picked = box(c.w, c.h);
        EXPECT_EQ(uoActivate(view, uo, ""), 0);
        settle();
        ASSERT_TRUE(wsHasObj(view, uo)) << c.w;
        EXPECT_EQ(current(), uo);
        EXPECT_EQ(contentType(uo), kObtRectangle);
        EXPECT_TRUE(activateSame(contentRect(uo), c.content)) << c.w;
        EXPECT_TRUE(activateSame(rect(uo), c.object)) << c.w;
    }
}

TEST_F(UoView, CancellingTheLibraryTreeChangesNothing)
{
    GmHandle uo = addUo(kUoDrawing, kUoOptNoBorder, kUoSizeStretch);
    g_picked = nullptr;
    // The return value is 0 here just as after a successful fill, so the outcome has to be read
    // from the content and the selection.
    EXPECT_EQ(uoActivate(view, uo, ""), 0);
    settle();
    EXPECT_TRUE(wsHasObj(view, uo));
    EXPECT_FALSE(uoHasContent(uo));
    EXPECT_EQ(current(), uo);
}

TEST_F(UoView, ALinkObjectKeepsItsPictureWhenTheChoiceIsCancelledAndEmptiesOnAnEmptyName)
{
    GmHandle uo = addUo(kUoImageLink, kUoOptNoBorder | kUoOptReusable, kUoSizeStretch);
    g_fileAnswer = 1;
    g_fileName = "C:\\pics\\logo.bmp";
    EXPECT_EQ(uoActivate(view, uo, ""), 0);
    settle();
    ASSERT_EQ(contentType(uo), kObtImageFile);
    // The stub fits the picture to 600 by 300, but the stretch option then fills the whole object:
    // 2000 by 1000 around the centre.
    EXPECT_TRUE(activateSame(contentRect(uo), PageRect{-1000, -500, 1000, 500}));
    // The choice starts from the held picture's file; Cancel keeps it.
    g_fileAnswer = 0;
    g_fileName = "C:\\pics\\other.bmp";
    EXPECT_EQ(uoActivate(view, uo, ""), 0);
    EXPECT_EQ(g_fileStart, "C:\\pics\\logo.bmp");
    EXPECT_EQ(contentType(uo), kObtImageFile);
    // OK with no file empties it.
    g_fileAnswer = 1;
    // An accepted empty name is a different answer from Cancel: it removes the picture, but the
    // reusable object stays on the page.
    g_fileName = "";
    EXPECT_EQ(uoActivate(view, uo, ""), 0);
    EXPECT_FALSE(uoHasContent(uo));
    EXPECT_TRUE(wsHasObj(view, uo));
}

TEST_F(UoView, APictureWithoutAFittedRectangleInsertsNothing)
{
    for (int32_t kind : {kUoImageLink, kUoImageBuiltIn}) {
        GmHandle uo = addUo(kind, kUoOptNoBorder, kUoSizeStretch);
        // The file choice is answered with OK, so the refused fit is the only reason left for
        // nothing being inserted.
        g_fitOk = false;
        g_fileAnswer = 1;
        g_fileName = "C:\\pics\\broken.bmp";
        // Counted after the user object was added, so an equal count later means that no stray
        // picture frame was left beside it.
        const size_t before = top().size();
        EXPECT_EQ(uoActivate(view, uo, ""), 0);
        settle();
        EXPECT_TRUE(wsHasObj(view, uo)) << kind;
        EXPECT_FALSE(uoHasContent(uo)) << kind;
        EXPECT_EQ(top().size(), before) << kind;
    }
}

// Types the text into the running in-place edit and ends it as a double
// click does; command 1130 follows.
void typeAndEnd(HWND view, const char* text)
{
    for (const char* p = text; *p; ++p) SendMessageA(view, WM_CHAR, static_cast<WPARAM>(*p), 1);
    // The end of the edit is completed by the command that follows, so callers settle before they
    // look at the result.
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
}

// The stored bytes of the simple text (codes and all).
std::string simpleText(GmHandle h)
{
    // The handle is the caller's to free. The bytes are copied by the stored length and not up to
    // a NUL, as the codes are part of the text; the lock ends with its block, before gmFree.
    GmHandle t = txGetSimpleText(h);
    const int32_t n = txGetSimpleTextLen(h);
    std::string s;
    if (t) {
        GmLock<char> p(t);
        if (p) s.assign(p.get(), static_cast<size_t>(n));
    }
    gmFree(t);
    return s;
}

TEST_F(UoView, TextTypedInPlaceFillsTheObject)
{
    struct Row {
        int16_t options;
        const char* typed;
        bool stays;      // the user object is still on the page
        int16_t content; // its content's type (0 none)
    } rows[] = {
        {0, "", true, 0},                     // an empty text leaves it as it was
        {kUoOptReusable, "Hi", true, kObtLabel},
        {0, "Hi", false, 0},                  // the text takes its place
    };
    for (const Row& c : rows) {
        GmHandle uo = addUo(kUoText, c.options, kUoSizeOriginalFit);
        const size_t before = top().size();
        // Text answers 1, where the drawing and picture kinds answer 0: the call returns with the
        // edit still running, and the object is filled only when that edit ends.
        ASSERT_EQ(uoActivate(view, uo, ""), 1) << c.typed;
        settle();
        EXPECT_EQ(wsGetMode(view), kTxLabelMode);
        EXPECT_EQ(uoFillingObj(), uo);
        // While typing, a temporary label of the object's size lies on the page beside it, hence
        // one object more. uoFillingObj names the object it belongs to until the edit is over.
        ASSERT_EQ(top().size(), before + 1);
        GmHandle label = top().back();
        EXPECT_EQ(obGetType(label), kObtLabel);
        EXPECT_TRUE(activateSame(rect(label), PageRect{1000, 1000, 3000, 2000}));
        typeAndEnd(view, c.typed);
        settle();
        EXPECT_EQ(uoFillingObj(), nullptr);
        EXPECT_EQ(wsHasObj(view, uo), c.stays) << c.typed;
        if (c.stays) {
            // The label has left the page again, either dropped because it was empty or moved
            // inside the object.
            EXPECT_EQ(top().size(), before) << c.typed;
            EXPECT_EQ(contentType(uo), c.content) << c.typed;
            EXPECT_EQ(current(), uo);
        } else {
            GmHandle now = current();
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(obGetType(now), kObtLabel);
            // The stored bytes hold codes around the typed letters, so the text is searched for
            // rather than compared.
            EXPECT_NE(simpleText(now).find("Hi"), std::string::npos);
            // The user object went and the label stayed, so the count is the same as before the
            // edit.
            EXPECT_EQ(top().size(), before);
        }
        // Whatever the row left is deleted, so the next row's object does not lie on top of it.
        if (c.stays) wsDeleteObj(view, uo);
        else wsDeleteObj(view, current());
    }
}

TEST_F(UoView, CancelRightAfterDrawingDiscardsTheNewObject)
{
    ASSERT_EQ(edChooseTool(view, 1210, kObtUserObject), 1);
    settle();
    const size_t before = top().size();
    {
        // The driver has to exist before the drag, because the dialog opens while the drag is
        // being finished and waits for an answer.
        DialogDriver d({dlgPress(IDCANCEL)});
        drag(px(1000, 1000), px(3000, 2000));
        // Without this check an unchanged object count could also mean that nothing had been drawn
        // and no dialog had come up.
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "User Object");
        EXPECT_EQ(d.seen(0).before.text(kUoIdMessage), "Click to enter text");
    }
    EXPECT_EQ(top().size(), before);
    ASSERT_EQ(edChooseTool(view, 1210, kObtUserObject), 1);
    settle();
    {
        // The click notification is sent explicitly after the check marks are changed, so the
        // dialog reacts to the new kind. The message then reads as the drawing text instead of the
        // one seen in the first dialog.
        DialogDriver d({DlgStep()
                            .check(kUoIdText, false)
                            .check(kUoIdDrawing)
                            .command(kUoIdDrawing, BN_CLICKED)
                            .check(kUoIdActivate)
                            .press(IDOK)});
        drag(px(1000, 1000), px(3000, 2000));
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    ASSERT_EQ(top().size(), before + 1);
    GmHandle uo = top().back();
    EXPECT_EQ(obGetType(uo), kObtUserObject);
    EXPECT_TRUE(uoIsActivated(uo));
    UoFields f;
    ASSERT_TRUE(uoReadFields(uo, &f));
    EXPECT_EQ(f.kind, kUoDrawing);
    EXPECT_STREQ(f.message, "Click to insert drawing");
    // The script touches neither alignment nor border, so these are the values a newly drawn
    // object starts with.
    EXPECT_EQ(f.align, 8);
    EXPECT_EQ(f.borderStyle, 1);
}

TEST_F(UoView, PropsAfterDrawByType)
{
    GmHandle plain = add(100, 100, 300, 300);
    EXPECT_EQ(spoPropsAfterDraw(view, kObtRectangle, &plain), 0);
    EXPECT_FALSE(spoHasPropsAfterDraw(kObtRectangle));
    EXPECT_TRUE(spoHasPropsAfterDraw(kObtUserObject));
    EXPECT_TRUE(spoHasPropsAfterDraw(kObtEntryReference));
    EXPECT_TRUE(spoHasPropsAfterDraw(kObtCounter));
    EXPECT_TRUE(spoHasPropsAfterDraw(135));
    // The user object's dialog under an undo step: Cancel drops the step.
    GmHandle uo = addUo(kUoText, 0, kUoSizeOriginalFit);
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(spoPropsAfterDraw(view, kObtUserObject, &uo), 0);
    }
    // The cancelled dialog must leave no undo step behind, or the user would get an undo that
    // changes nothing.
    EXPECT_EQ(undoKind(), 0);
    {
        DialogDriver d({dlgSetPress(kUoIdMessage, "Sign here", IDOK)});
        EXPECT_EQ(spoPropsAfterDraw(view, kObtUserObject, &uo), 1);
    }
    EXPECT_EQ(undoKind(), kUdChange);
    UoFields f;
    ASSERT_TRUE(uoReadFields(uo, &f));
    EXPECT_STREQ(f.message, "Sign here");
    // Only type 210 has the user object's dialog.
    EXPECT_FALSE(edUserObjPropsDlg(view, &plain));
}

bool g_dwgAnswer = false;
std::string g_dwgStart, g_dwgPath;
bool chooseDwg(HWND, char* path)
{
    g_dwgStart = path;
    // On refusal the path buffer stays as it came, unlike in chooseFile.
    if (!g_dwgAnswer) return false;
    strcpy(path, g_dwgPath.c_str());
    return true;
}

TEST_F(UoView, InsertDwgMakesAnImageFrameAtLeastTwoInchesAndKeepsThePath)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "uoplan.dwg";
    {
        // An empty file is enough, since only its existence matters here: the path that is not on
        // disk is refused further down. The share mode 0 keeps others from opening it, so the
        // handle is closed at once.
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    spoSetDwgChooser(chooseDwg);
    // Clears the remembered path, so the first choice must start from an empty name and the next
    // one from the file just inserted.
    cfgSetStr("LastDWGFN", "");
    g_dwgAnswer = true;
    g_dwgPath = path;
    const size_t before = top().size();
    EXPECT_EQ(spoInsertDwg(view), 1);
    settle();
    EXPECT_EQ(g_dwgStart, "");
    ASSERT_EQ(top().size(), before + 1);
    GmHandle frame = top().back();
    EXPECT_EQ(obGetType(frame), kObtImageFile);
    EXPECT_EQ(current(), frame);
    const PageRect r = rect(frame);
    // 2880 page units are the two inches, at 1440 to the inch.
    EXPECT_GE(r.right - r.left, 2880);
    EXPECT_GE(r.bottom - r.top, 2880);
    char stored[kCfgMaxText] = "";
    cfgGetStr("LastDWGFN", stored);
    EXPECT_EQ(std::string(stored), path);
    char name[260] = "";
    imgGetFileName(frame, name);
    EXPECT_EQ(std::string(name), path);
    // The next choice starts there; a file that does not exist is refused,
    // and so is Cancel.
    g_dwgPath = std::string(dir) + "uomissing.dwg";
    EXPECT_EQ(spoInsertDwg(view), 0);
    EXPECT_EQ(g_dwgStart, path);
    g_dwgAnswer = false;
    EXPECT_EQ(spoInsertDwg(view), 0);
    EXPECT_EQ(top().size(), before + 1);
    // TearDown resets only the hooks that SetUp installs, so this one is taken out here.
    spoSetDwgChooser(nullptr);
    DeleteFileA(path.c_str());
}

TEST_F(UoView, CommandWindowWordsDrawUserObjectsAndPlaceAnchors)
{
    GmHandle target = add(600, 400, 900, 500);
    selSelectObj(view, target);
    settle();
    // The same word does two things: with an ordinary object it places an anchor at that object's
    // top left corner, (600, 400) here; with an anchor it opens the dialog for its name.
    EXPECT_EQ(cmdWinRun(view, target, "anchor"), 1);
    settle();
    GmHandle a = top().back();
    ASSERT_EQ(obGetType(a), kObtAnchor);
    const PageRect r = rect(a);
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.top, 400);
    // On the anchor: its name.
    {
        DialogDriver d({dlgSetPress(kAncIdName, "top", IDOK)});
        EXPECT_EQ(cmdWinRun(view, a, "anchor"), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    // The name comes as a handle that the caller frees, after the lock in the block below has
    // ended.
    GmHandle name = ancGetName(a);
    ASSERT_NE(name, nullptr);
    {
        GmLock<char> p(name);
        EXPECT_STREQ(p.get(), "top");
    }
    gmFree(name);
    selSelectObj(view, nullptr);
    settle();
    EXPECT_EQ(cmdWinRun(view, nullptr, "usrobj"), 1);
    settle();
    // The word draws nothing by itself; it selects the user object tool, and the drag is left to
    // the user.
    EXPECT_EQ(wsGetSelType(view), kObtUserObject);
}

TEST_F(UoView, BrushLinesTakeTheForegroundColourOnlyAndChartsTheirColours)
{
    const int32_t colours[3] = {0x112233, 0x445566, 0x778899};
    GmHandle b = add(100, 100, 300, 200);
    {
        GmLock<ObjRec> r(b);
        r->type = kObtBrushLine;
        // All three start at 0, so a colour written to the wrong field would show.
        r->lineColor = r->fillColor = r->backColor = 0;
    }
    EXPECT_EQ(spoSetColors(view, b, kRoleLine, colours), 0);
    // The fill role takes the second entry of the array, 0x445566. The line role is refused with 0
    // and must leave the record alone.
    EXPECT_EQ(spoSetColors(view, b, kRoleFill, colours), 1);
    GmLock<ObjRec> r(b);
    EXPECT_EQ(r->fillColor, 0x445566);
    EXPECT_EQ(r->lineColor, 0);
    EXPECT_EQ(r->backColor, 0);
}
}  // namespace

namespace {
TEST_F(UoView, TheEditCommandOpensTheDialogAndRemoveEmptiesTheContent)
{
    GmHandle uo = addUo(kUoDrawing, kUoOptNoBorder | kUoOptReusable, kUoSizeStretch);
    g_picked = box(600, 300);
    uoActivate(view, uo, "");
    settle();
    ASSERT_TRUE(uoHasContent(uo));
    selSelectObj(view, uo);
    settle();
    {
        DialogDriver d({DlgStep().check(kUoIdActivate, false).press(IDOK)});
        command(kEdCmdEditObj);
        ASSERT_EQ(d.stepsRun(), 1u);
        // The state seen is the one from before the script acted, so it shows what the dialog
        // loaded from the object.
        EXPECT_EQ(d.seen(0).before.at(kUoIdDrawing).checked, BST_CHECKED);
        EXPECT_EQ(d.seen(0).before.at(kUoIdReusable).checked, BST_CHECKED);
        EXPECT_EQ(d.seen(0).before.at(kUoIdRetainFrame).checked, BST_UNCHECKED);
    }
    EXPECT_FALSE(uoIsActivated(uo));
    EXPECT_EQ(undoKind(), kUdChange);
    // Works on the selected object: the drawing inside is removed, while the user object stays and
    // can be filled again.
    command(kEdCmdUserObjRemove);
    EXPECT_FALSE(uoHasContent(uo));
    EXPECT_TRUE(wsHasObj(view, uo));
}
}  // namespace

namespace {
TEST_F(UoView, TheThreeDTextDialogRunsUnderAnUndoStep)
{
    bool cancelled = true;
    {
        DialogDriver d({dlgPress(IDOK)});
        ASSERT_EQ(spoStartTool(view, kObt3DText, 0, &cancelled), 1);
        settle();
    }
    ASSERT_FALSE(cancelled);
    GmHandle t = current();
    ASSERT_EQ(obGetType(t), kObt3DText);
    // Creating the object may have left an undo step; with the list cleared, a 0 after Cancel
    // speaks for the edit alone.
    udClear(view);
    {
        DialogDriver d({dlgSetPress(kTx3dIdText, "other", IDCANCEL)});
        EXPECT_EQ(spoEdit3dText(view, &t), 0);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(undoKind(), 0);
    {
        DialogDriver d({dlgSetPress(kTx3dIdText, "Sale", IDOK)});
        EXPECT_EQ(spoEdit3dText(view, &t), 1);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(current(), t);
    // A null handle behind a valid pointer is answered with 0. No dialog is scripted here, so none
    // may open.
    GmHandle none = nullptr;
    EXPECT_EQ(spoEdit3dText(view, &none), 0);
}
}  // namespace
