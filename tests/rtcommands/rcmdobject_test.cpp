// The object commands: moving, sizing, scaling and rotating a drawn object
// of the page, the protection of data-entry boxes, focus, redraw, evalobj
// and eval.
#include <gtest/gtest.h>
#include "formlogic/btnobj.h"
#include <cmath>
#include <string>
#include "fillin/valnum.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdobject.h"
#include "rtcommands/rcmdstate.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "workspace/wsnames.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// Positions of the boxes in the first page's list, in the order SetUp installs them. They double
// as the box numbers the commands report, so both must change together.
enum { kObjF, kObjE, kObjX, kObjB };

// A page with three fields and a button as boxes, beside the drawn rectangle R0, plus a second
// page that carries only "Other". The boxes F and B are tied to real objects, so commands can find
// them by name and still see that they are data-entry boxes.
struct RcmdObjects : Commands {
    int16_t previousUnit = 0;
    GmHandle fieldObject = nullptr;
    GmHandle buttonObject = nullptr;

    void SetUp() override
    {
        Commands::SetUp();
        // Lengths in inches: one unit is 1440 page units.
        previousUnit = unSetUnit(view, kUnitInches);
        installPages({{fistest::boxes({{3, "F", textValue("x")},
                              {3, "E", textValue("2*3+1")},
                              {3, "X", textValue("2*")},
                              {0, "B", nullptr, kObtButton}}),
                       4},
                      {fistest::boxes({{3, "Other", nullptr}}), 1}});
        fieldObject = ibtest::field("F", 3, ibtest::at(720, 720));
        buttonObject = ibtest::control(kObtButton, "B", ibtest::at(720, 2880));
        pgAppendObj(wsGetCurPage(view), fieldObject);
        pgAppendObj(wsGetCurPage(view), buttonObject);
        // Appending an object to the page does not make it a box's object; the list entries are
        // linked by hand here, and the list is unlocked again before any command runs.
        InputBoxRec* b = ibLockList(view);
        ASSERT_NE(b, nullptr);
        b[kObjF].object = fieldObject;
        b[kObjB].object = buttonObject;
        ibUnlockList(view);
        // Message boxes raised during the set-up must not count in the tests.
        boxes.clear();
    }
    void TearDown() override
    {
        // The unit is put back through the view, so this comes before the base class tears down.
        unSetUnit(view, previousUnit);
        Commands::TearDown();
    }
    // Looked up by name on each call, so the checks read the object that carries the name after
    // the command.
    GmHandle rect() { return wsFindObjByName(view, "R0"); }
    // "cx cy width height rotation" of an object.
    static std::string geometry(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        if (!r) return "<none>";
        return std::to_string(r->cx) + " " + std::to_string(r->cy) + " " + std::to_string(r->width) + " " +
               std::to_string(r->height) + " " + std::to_string(r->rotation);
    }
    // Gives -1 both for an empty buffer and for one without a number, so a test cannot use -1 as a
    // real result.
    double bufferNumber()
    {
        double d = -1;
        GmHandle v = fisGetCmdBuffer(view, nullptr);
        if (!v || !valGetDouble(v, &d)) return -1;
        return d;
    }
};
}  // namespace

// The rows build on each other: each command starts from the geometry the row before it left, so a
// row cannot be moved or taken out without working out the following ones again.
TEST_F(RcmdObjects, GeometryOfADrawnObject)
{
    struct Case {
        const char* line;
        int result;
        const char* geometry;   // of R0 afterwards: cx cy width height rotation
    };
    // R0 starts at 1000, 2000. Moving it by 1 and 0.5 inch adds 1440 and 720, giving 2440 and
    // 2720. "sizex R0 0.5" answers 1 although 720 is already the width. Refused are a missing,
    // zero or non-finite value, a scale of 100 and a turn of 0 or 360, but "xyscale" accepts 100
    // for one side and "moverot" accepts an angle of 0. After a quarter turn the sides are swapped
    // and the stored rotation stays 0.
    const Case cases[] = {
        {"move R0 1 0.5", 1, "2440 2720 720 360 0"},
        {"move R0 1", 0, "2440 2720 720 360 0"},
        {"move R0", 0, "2440 2720 720 360 0"},
        {"move R0 nan 1", 0, "2440 2720 720 360 0"},
        {"move R0 1 inf", 0, "2440 2720 720 360 0"},
        {"move R0 1e300 0", 0, "2440 2720 720 360 0"},
        // Past the page coordinates: refused, unchanged.
        {"move R0 800000 0", 0, "2440 2720 720 360 0"},
        {"move R0,-1,-1", 1, "1000 1280 720 360 0"},
        {"moveto R0 0.5 1", 1, "720 1440 720 360 0"},
        {"moveto R0 0.5", 0, "720 1440 720 360 0"},
        {"moveto R0 -900000 0", 0, "720 1440 720 360 0"},
        {"sizex R0 0.5", 1, "720 1440 720 360 0"},
        {"sizex R0 1", 1, "720 1440 1440 360 0"},
        {"sizex R0 0", 0, "720 1440 1440 360 0"},
        {"sizex R0", 0, "720 1440 1440 360 0"},
        {"sizex R0 900000", 0, "720 1440 1440 360 0"},
        {"sizey R0 0.5", 1, "720 1440 1440 720 0"},
        {"sizey R0 0", 0, "720 1440 1440 720 0"},
        // One length as it is: nothing changes.
        {"size R0 1 0.25", 1, "720 1440 1440 720 0"},
        {"size R0 0.5 0.5", 1, "720 1440 1440 720 0"},
        {"size R0 0.5 0.25", 1, "720 1440 720 360 0"},
        {"size R0 0.5", 0, "720 1440 720 360 0"},
        {"scale R0 100", 0, "720 1440 720 360 0"},
        {"scale R0 0", 0, "720 1440 720 360 0"},
        {"scale R0 99.5", 0, "720 1440 720 360 0"},
        {"scale R0 inf", 0, "720 1440 720 360 0"},
        {"scale R0 200", 1, "720 1440 1440 720 0"},
        {"scale R0 50", 1, "720 1440 720 360 0"},
        {"xyscale R0 100 100", 0, "720 1440 720 360 0"},
        {"xyscale R0 0 50", 0, "720 1440 720 360 0"},
        {"xyscale R0 200", 0, "720 1440 720 360 0"},
        {"xyscale R0 200 100", 1, "720 1440 1440 360 0"},
        {"rotate R0 0", 0, "720 1440 1440 360 0"},
        {"rotate R0 0.04", 0, "720 1440 1440 360 0"},
        {"rotate R0 360", 0, "720 1440 1440 360 0"},
        {"rotate R0 nan", 0, "720 1440 1440 360 0"},
        // A quarter turn of a rectangle swaps its sides.
        {"rot R0 90", 1, "720 1440 360 1440 0"},
        {"moverot R0 0.5 0 0", 1, "1440 1440 360 1440 0"},
        {"moverot R0 0.5 0", 0, "1440 1440 360 1440 0"},
        {"moverot R0 -0.5 0 -90", 1, "720 1440 1440 360 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        // Checked after refusals as well: a command that answers 0 must leave the object exactly
        // as it was.
        EXPECT_EQ(geometry(rect()), c.geometry) << c.line;
    }
    // A refused value on a drawn object is answered by the result alone, without a message.
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RcmdObjects, DataEntryBoxesAreProtected)
{
    const std::string before = geometry(fieldObject);
    // Every geometry command is tried on a field or the button; the arguments are usable, so the
    // refusal comes from the kind of object.
    const char* const lines[] = {"move F 1 1", "moveto F 1 1", "sizex F 2", "sizey F 2", "size F 2 2",
                                 "scale F 50", "xyscale F 50 50", "rotate F 45", "rot B 45", "moverot F 1 1 45",
                                 "move B 1 1"};
    for (const char* l : lines) {
        // Cleared for each line, so the count of one below belongs to this command.
        boxes.clear();
        EXPECT_EQ(line(l), 0) << l;
        ASSERT_EQ(boxes.realBoxes(), 1u) << l;
        EXPECT_EQ(boxes.last().text, "Can not modify field/table/button object") << l;
        EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION)) << l;
    }
    // One comparison after all the lines is enough, since any change along the way would have to
    // be undone exactly to escape it.
    EXPECT_EQ(geometry(fieldObject), before);
    // A name nothing carries, and one only another page carries: 0, no box.
    boxes.clear();
    EXPECT_EQ(line("move nosuch 1 1"), 0);
    EXPECT_EQ(line("move Other 1 1"), 0);
    EXPECT_EQ(line("move"), 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RcmdObjects, ResolveTarget)
{
    struct Case {
        const char* arg;
        const char* object;   // name of the object found, "" none
        int box;
        int page;
        const char* rest;     // null: none
    };
    // A drawn object has no box number but does have page 0. "r0" finds R0, so case does not
    // matter. "Other" sits on page 1: the page is reported, but neither object nor box is. The
    // name of 33 characters finds nothing, and its rest "1" is still returned, so a caller must
    // look at the object and not at the rest to know whether the name was found.
    const Case cases[] = {
        {"F 1 2", "F", kObjF, 0, "1 2"},
        {"  B,3", "B", kObjB, 0, "3"},
        {"R0", "R0", -1, 0, nullptr},
        {"r0 5", "R0", -1, 0, "5"},
        {"Other x", "", -1, 1, "x"},
        {"nosuch 1", "", -1, -1, "1"},
        {"", "", -1, -1, nullptr},
        {"abcdefghijklmnopqrstuvwxyz0123456 1", "", -1, -1, "1"},
    };
    for (const Case& c : cases) {
        // The outputs start with values no row expects, so one that is left unwritten shows up.
        GmHandle object = reinterpret_cast<GmHandle>(1);
        int16_t box = 7, page = 7;
        const char* rest = rcmdResolveTarget(view, c.arg, &object, &box, &page);
        char name[32] = "";
        // Without an object the name stays empty, which is how the table writes "none".
        if (object) obGetName(object, name);
        EXPECT_STREQ(name, c.object) << c.arg;
        EXPECT_EQ(box, c.box) << c.arg;
        EXPECT_EQ(page, c.page) << c.arg;
        EXPECT_STREQ(rest ? rest : "<null>", c.rest ? c.rest : "<null>") << c.arg;
    }
    GmHandle object = nullptr;
    int16_t box = 0, page = 0;
    // A null argument still has to set all the outputs, with -1 for box and page.
    EXPECT_EQ(rcmdResolveTarget(view, nullptr, &object, &box, &page), nullptr);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(box, -1);
    EXPECT_EQ(page, -1);
}

TEST_F(RcmdObjects, Focus)
{
    struct Case {
        const char* line;
        int result;
        int focusBox;
    };
    // The focus carries over from row to row: after "focus E" it stays on E through every later
    // row, whether the command answers 1 or 0.
    const Case cases[] = {
        {"focus F", 1, kObjF},
        {"focus E", 1, kObjE},
        // A button is only brought into view.
        {"focus B", 1, kObjE},
        {"focus R0", 0, kObjE},
        {"focus Other", 0, kObjE},
        {"focus nosuch", 0, kObjE},
        {"focus", 0, kObjE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(rcmdGetFocusBox(view), c.focusBox) << c.line;
    }
    // While a box is being left its exit commands cannot move the focus.
    rcmdSetFocusBox(view, -1);
    rcmdAllowFocus(view, 0);
    EXPECT_EQ(line("focus F"), 1);
    EXPECT_EQ(line("focus E"), 1);
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    // Allowed again, so that the block does not outlast this check.
    rcmdAllowFocus(view, 1);
}

TEST_F(RcmdObjects, FocusInAScriptMovesAtTheEnd)
{
    // The command after "focus" still runs: the move adds 1440 to 1000 and leaves 2000 alone, and
    // the current box is E once the script is over.
    EXPECT_EQ(script("focus E\r\nmove R0 1 0"), 3);
    EXPECT_EQ(fisCurBox(view), kObjE);
    EXPECT_EQ(geometry(rect()), "2440 2000 720 360 0");
}

TEST_F(RcmdObjects, Redraw)
{
    // The answer is 1 for every kind of name, even one that is not found.
    const char* const lines[] = {"redraw nosuch", "redraw", "redraw R0", "redraw F", "redraw Other"};
    for (const char* l : lines) {
        ValidateRect(view, nullptr);
        EXPECT_EQ(line(l), 1) << l;
    }
    // A name nothing carries repaints the whole page (of a shown window:
    // a hidden one keeps no update region).
    ShowWindow(host, SW_SHOWNA);
    ShowWindow(view, SW_SHOWNA);
    // Showing the windows leaves painting to do. It is finished here and the view validated, so
    // the update region found below can come only from the command.
    UpdateWindow(host);
    UpdateWindow(view);
    ValidateRect(view, nullptr);
    line("redraw nosuch");
    RECT r = {};
    // FALSE asks for the region without erasing the background.
    ASSERT_TRUE(GetUpdateRect(view, &r, FALSE));
    RECT client = {};
    GetClientRect(view, &client);
    EXPECT_TRUE(EqualRect(&r, &client));
}

TEST_F(RcmdObjects, EvalObject)
{
    // E holds the text "2*3+1", which is evaluated to 7. X holds the unfinished "2*" and fails
    // with a beep.
    EXPECT_EQ(line("evalobj E"), 1);
    EXPECT_EQ(bufferNumber(), 7.0);
    EXPECT_EQ(boxes.beeps(), 0u);
    EXPECT_EQ(line("evalobj X"), 0);
    EXPECT_EQ(boxes.beeps(), 1u);
    EXPECT_EQ(line("evalobj R0"), 0);
    EXPECT_EQ(line("evalobj Other"), 0);
    EXPECT_EQ(line("evalobj"), 0);
    // Without a name, the script's own box.
    std::string own = "evalobj";
    // The buffer still holds 7 from the first command. Emptying it makes sure the next 7 is a new
    // result.
    rcmdSetBufferText(view, nullptr);
    // The second argument is the box the command runs for, and "evalobj" falls back on it when no
    // name is given.
    EXPECT_EQ(rcmdDispatch(view, kObjE, &own[0], "C:\\forms\\"), 1);
    EXPECT_EQ(bufferNumber(), 7.0);
}

TEST_F(RcmdObjects, Eval)
{
    struct Case {
        const char* line;
        int result;
        double buffer;   // -1: empty buffer
    };
    // 7/2 gives 3.5, so numbers are not cut to integers. Without an expression the command
    // succeeds and leaves the buffer empty; an unfinished one answers 0.
    const Case cases[] = {
        {"eval 1+2", 1, 3.0},
        {"eval 7/2", 1, 3.5},
        {"eval", 1, -1},
        {"eval   ", 1, -1},
        {"eval 1+", 0, -1},
    };
    for (const Case& c : cases) {
        // Buffer and last error are reset for each row, so no row sees what an earlier one left.
        rcmdSetBufferText(view, nullptr);
        fisClearLastError(view);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(bufferNumber(), c.buffer) << c.line;
    }
}

TEST_F(RcmdObjects, PushRunsButtonsOnly)
{
    // A button of the page that is no box; its action turns to the next page.
    LOGFONTA font = {};
    font.lfHeight = -240;
    strcpy(font.lfFaceName, "Arial");
    const PageRect at = ibtest::at(4320, 4320);
    GmHandle next = btnNew("Next", &font, &at, 0x00C0C0C0);
    {
        GmLock<ObjRec> r(next);
        ButtonData* d = btnDataOf(r.get());
        ASSERT_NE(d, nullptr);
        d->action = 63;
    }
    pgAppendObj(wsGetCurPage(view), next);
    // Empties the log of whatever came before, so the next take shows this command alone.
    log.take();
    EXPECT_EQ(line("push Next"), 1);
    EXPECT_EQ(log.take(), "send page 618 0");
    EXPECT_EQ(line("fastpush Next"), 1);
    EXPECT_EQ(log.take(), "send page 618 0");
    EXPECT_EQ(line("push B"), 1);   // the box's button, which has no action
    EXPECT_EQ(line("fastpush B"), 1);
    EXPECT_EQ(line("push R0"), 0);
    EXPECT_EQ(line("fastpush F"), 0);
    EXPECT_EQ(line("push nosuch"), 0);
    // None of the five commands since the last take sent anything, although the two on B answered
    // 1: a button without an action still counts as pushed.
    EXPECT_EQ(log.take(), "");
}
