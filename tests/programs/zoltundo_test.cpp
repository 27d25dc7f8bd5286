// Undo of data entry as a new user meets it in zolt: on the sample form's
// "Fields" page a click into the ruled "Notes" field and typing on the
// keyboard fill it; Reset Page empties it, and Ctrl+Z brings the text back
// (the Edit menu offers Undo only while there is something to undo); Clear
// Field empties it, and Ctrl+Z brings it back again. Notes is found on the
// screen by its red rules, the only solid red lines of the page; what it
// shows is read from the pixels between them that are none of its own
// colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const uint32_t kRule = 0xFF0000;

// Where Notes lies on the screen: the extent of its rules, the rows they
// lie on, and the text area from one line above the first rule down to the
// last.
struct Notes {
    int left = 0, right = 0;
    std::vector<int> rules;
    bool found() const { return rules.size() >= 2 && right - left > 40; }
    int pitch() const { return rules[1] - rules[0]; }
    RECT textArea() const
    {
        return RECT{left + 3, std::max(0, rules[0] - pitch()) + 1, right - 3, rules.back() - 1};
    }
    // Between the first two rules: inside the field however its lines sit.
    POINT inside() const { return POINT{(left + right) / 2, (rules[0] + rules[1]) / 2}; }
};

// Rows whose longest run of rule red is at least 40 pixels; neighbouring
// rows of one thick rule count once.
Notes notesOf(const std::vector<uint32_t>& px, int w, int h)
{
    Notes n;
    n.left = w;
    for (int y = 0; y < h; ++y) {
        int best = 0, bestFrom = 0, run = 0;
        for (int x = 0; x < w; ++x) {
            run = px[y * w + x] == kRule ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestFrom = x - run + 1;
            }
        }
        if (best < 40) continue;
        n.left = std::min(n.left, bestFrom);
        n.right = std::max(n.right, bestFrom + best);
        if (n.rules.empty() || y > n.rules.back() + 1) n.rules.push_back(y);
    }
    return n;
}

Notes notesNow(const Zolt& z)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    return notesOf(px, w, h);
}

// Ink: a pixel of none of the field's own colours (its grey background,
// its red or navy rules, white). The text is black while typed and shown in
// the field's green afterwards.
bool undoInk(uint32_t v) { return v != 0xE0E0E0 && v != kRule && v != 0x000080 && v != 0xFFFFFF; }

// Ink pixels in Notes' text area now.
int undoInkIn(const Zolt& z, const Notes& n)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    const RECT a = n.textArea();
    int count = 0;
    for (int y = a.top; y < a.bottom && y < h; ++y)
        for (int x = a.left; x < a.right && x < w; ++x) count += undoInk(px[y * w + x]);
    return count;
}

// The typed text shows: well over what a caret covers. Empty: at most a
// caret's worth (it blinks, so the look is repeated until it is off).
const int kTextInk = 100, kCaretInk = 40;

bool undoShowsText(const Zolt& z, const Notes& n) { return poll([&] { return undoInkIn(z, n) >= kTextInk; }); }
bool showsEmpty(const Zolt& z, const Notes& n) { return poll([&] { return undoInkIn(z, n) <= kCaretInk; }); }

// Whether the Edit menu's "&Undo" is offered, as the menu shows it when opened.
bool undoOffered(progtest::Probe& probe)
{
    for (const progtest::MenuItem& m : probe.menu())
        if (m.id == 200) return !m.grey;
    return false;
}
}  // namespace

TEST(ZoltUndo, ResetPageAndClearFieldAreUndoneByCtrlZ)
{
    Install in("undo");
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
    mouseAside(z);
    // The fourth page, "Fields".
    z.post(619, 3);
    Notes notes;
    ASSERT_TRUE(poll([&] {
        Sleep(200);
        const Notes now = notesNow(z);
        const bool steady = now.found() && notes.found() && now.rules == notes.rules && now.left == notes.left;
        notes = now;
        return steady;
    })) << "no ruled field on the page" << z.openDialogs();
    EXPECT_TRUE(showsEmpty(z, notes)) << undoInkIn(z, notes);

    // A click into Notes, and typing.
    progtest::postClick(z.view, notes.inside());
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Notes"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "shift+u n d o space m e space p l e a s e"));
    ASSERT_TRUE(undoShowsText(z, notes)) << undoInkIn(z, notes);

    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(z.frame));
    // The open edit's typing is its own step to undo.
    EXPECT_TRUE(undoOffered(probe));

    // Reset Page empties it; Ctrl+Z brings the text back, once.
    z.post(9153);
    EXPECT_TRUE(showsEmpty(z, notes)) << undoInkIn(z, notes) << z.openDialogs();
    EXPECT_TRUE(undoOffered(probe));
    ASSERT_TRUE(z.pressCtrl('Z'));
    EXPECT_TRUE(undoShowsText(z, notes)) << undoInkIn(z, notes) << z.openDialogs();
    EXPECT_FALSE(undoOffered(probe));

    // Clear Field in Notes empties it; Ctrl+Z brings it back.
    progtest::postClick(z.view, notes.inside());
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Notes"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    z.post(9150);
    EXPECT_TRUE(showsEmpty(z, notes)) << undoInkIn(z, notes) << z.openDialogs();
    EXPECT_TRUE(undoOffered(probe));
    ASSERT_TRUE(z.pressCtrl('Z'));
    EXPECT_TRUE(undoShowsText(z, notes)) << undoInkIn(z, notes) << z.openDialogs();
    EXPECT_FALSE(undoOffered(probe));
    probe.detach();
    z.end();
}
