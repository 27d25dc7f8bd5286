// Anchor records: creation, names and lengths, memory failure, the name
// dialog and the drawing in either program.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "store/ancobj.h"
#include "foundation/app.h"
#include "model/objgeom.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// The member initialiser reads the current program kind before the constructor body switches it,
// so the destructor can put it back. Because the restore sits in a destructor, it also happens
// when a test leaves its scope early.
class ProgramGuard {
public:
    explicit ProgramGuard(int runtime) : was_(appIsRuntime()) { appSetRuntime(runtime); }
    ~ProgramGuard() { appSetRuntime(was_); }
private:
    int was_;
};

// The caller owns the record and frees it with obFreeTree. The default position gives a square
// from 1000, 2000 to 1160, 2160.
GmHandle newAnchor(int32_t x = 1000, int32_t y = 2000)
{
    const PagePoint at = {x, y};
    return ancCreate(nullptr, 3, &at);
}

// This reads the length stored in the record. ancRecordLength, by contrast, works it out from the
// bytes, and the tests compare the two.
int32_t recLength(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r->length;
}

std::string anchorName(GmHandle h)
{
    GmHandle t = ancGetName(h);
    if (!t) return "<none>";
    std::string s;
    {
        GmLock<char> p(t);
        s = p.get();
    }
    gmFree(t);
    return s;
}
}  // namespace

TEST(Anchor, NewAnchorIs86BytesOf160Square)
{
    LeakCheck leaks;
    GmHandle h = newAnchor();
    ASSERT_NE(h, nullptr);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->length, 86);
        EXPECT_EQ(r->type, 199);
        EXPECT_EQ(r->layer, 3);
        EXPECT_EQ(r->nameLen, 0);
        EXPECT_EQ(r->next, nullptr);
    }
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.left, 1000);
    EXPECT_EQ(rc.top, 2000);
    EXPECT_EQ(rc.right, 1160);
    EXPECT_EQ(rc.bottom, 2160);
    EXPECT_FALSE(ancHasName(h));
    EXPECT_EQ(anchorName(h), "<none>");
    // Without a position no record is made, so there is nothing to free for this call.
    EXPECT_EQ(ancCreate(nullptr, 1, nullptr), nullptr);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Anchor, NamesSetTheLength)
{
    // A name adds its characters and a terminator to the 86 bytes: "ab" gives 86 + 2 + 1 = 89 and
    // "chapter-12" gives 86 + 10 + 1 = 97. Empty and null both remove the name together with its
    // terminator. The rows run in order on one record, so it grows, shrinks and grows again.
    struct Row {
        const char* name;
        int32_t length;
        const char* read;
    } rows[] = {
        {"ab", 89, "ab"}, {"", 86, "<none>"}, {"top", 90, "top"}, {nullptr, 86, "<none>"},
        {"chapter-12", 97, "chapter-12"},
    };
    LeakCheck leaks;
    GmHandle h = newAnchor();
    for (const Row& c : rows) {
        h = ancSetName(h, c.name);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(recLength(h), c.length) << (c.name ? c.name : "null");
        EXPECT_EQ(anchorName(h), c.read);
        EXPECT_EQ(ancHasName(h), std::string(c.read) != "<none>");
        // This lock lasts to the end of the loop body and is released before the next ancSetName
        // changes the record.
        GmLock<ObjRec> r(h);
        EXPECT_EQ(ancRecordLength(r.get()), c.length);
    }
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// The object name sits between header and anchor name.
TEST(Anchor, ObjectNameComesFirst)
{
    LeakCheck leaks;
    GmHandle h = newAnchor();
    char name[] = "mark";
    h = obSetName(h, name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(recLength(h), 91);
    h = ancSetName(h, "ab");
    // The object name takes 86 + 5 = 91 bytes, so the anchor name starts at offset 91 and its 3
    // bytes end the record at 94.
    EXPECT_EQ(recLength(h), 94);
    EXPECT_EQ(anchorName(h), "ab");
    {
        GmLock<ObjRec> r(h);
        EXPECT_STREQ(reinterpret_cast<const char*>(r.get()) + 86, "mark");
        EXPECT_STREQ(reinterpret_cast<const char*>(r.get()) + 91, "ab");
        r->length = 200;   // a stored length the bytes do not bear out
        EXPECT_EQ(ancRecordLength(r.get()), 94);
    }
    // The record still holds the false length 200 here. A result of 91 shows that the new length
    // is counted from the names, since subtracting 3 would have left 197.
    h = ancSetName(h, "");
    EXPECT_EQ(recLength(h), 91);
    EXPECT_FALSE(ancHasName(h));
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Anchor, OutOfMemoryKeepsTheRecord)
{
    MsgRecorder boxes;
    GmHandle h = newAnchor();
    h = ancSetName(h, "a");
    ASSERT_EQ(recLength(h), 88);
    gmFailAfter(1);
    // The result is not assigned to h: on failure it is null, while the old record stays valid and
    // still has to be freed through h.
    EXPECT_EQ(ancSetName(h, "a much longer name that needs more room"), nullptr);
    // Allocation must work again before the checks, because anchorName needs a block for the name
    // it reads.
    gmFailAfter(0);
    EXPECT_EQ(recLength(h), 88);
    EXPECT_EQ(anchorName(h), "a");
    gmFailAfter(1);
    const PagePoint at = {0, 0};
    EXPECT_EQ(ancCreate(nullptr, 1, &at), nullptr);
    gmFailAfter(0);
    obFreeTree(h);
}

// Three scripted dialogs work on the same record. The handle goes in by address, so that
// ancEditName can replace it when the record changes size.
TEST(Anchor, NameDialog)
{
    GmHandle h = newAnchor();
    h = ancSetName(h, "old");
    {
        DialogDriver drv({dlgSetPress(kAncIdName, "top", IDOK)});
        EXPECT_TRUE(ancEditName(nullptr, &h));
        ASSERT_EQ(drv.stepsRun(), 1u);
        EXPECT_EQ(drv.seen(0).before.caption, "Anchor");
        EXPECT_EQ(drv.seen(0).before.text(-1), "Enter Anchor (Target) Name:");
    }
    EXPECT_EQ(anchorName(h), "top");
    EXPECT_EQ(recLength(h), 90);
    {
        // The step first checks that the field opens with the present name, then types another one
        // before Cancel. That "top" survives shows that Cancel throws away typed text, not merely
        // that nothing was typed.
        DialogDriver drv({DlgStep().run([](HWND dlg) {
                              char t[64] = {};
                              GetDlgItemTextA(dlg, kAncIdName, t, sizeof t);
                              EXPECT_STREQ(t, "top");
                              SetDlgItemTextA(dlg, kAncIdName, "gone");
                          }).press(IDCANCEL)});
        EXPECT_FALSE(ancEditName(nullptr, &h));
    }
    EXPECT_EQ(anchorName(h), "top");
    {
        // An empty field with OK counts as an accepted edit: the call returns true and the record
        // drops from 90 to 86 bytes.
        DialogDriver drv({dlgSetPress(kAncIdName, "", IDOK)});
        EXPECT_TRUE(ancEditName(nullptr, &h));
    }
    EXPECT_FALSE(ancHasName(h));
    EXPECT_EQ(recLength(h), 86);
    obFreeTree(h);
}

// The design program draws the 16 x 16 mark at the top-left corner, pixels
// as drawing units; the runtime draws nothing.
TEST(Anchor, DrawsTheMarkInTheDesignProgramOnly)
{
    GmHandle h = newAnchor(20, 30);
    for (int runtime = 0; runtime < 2; ++runtime) {
        ProgramGuard program(runtime);
        // Each pass gets a fresh white bitmap, so the pixel counts belong to one program alone.
        Dib32 c(80, 80, 0xFFFFFF);
        {
            GmLock<ObjRec> r(h);
            ancDraw(c.dc, r.get());
        }
        const int blue = c.count(0x000080);
        if (runtime) {
            EXPECT_EQ(c.count(0xFFFFFF), 80 * 80);
        } else {
            // The count over the whole bitmap equals the count within 20..36 by 30..46, so no blue
            // pixel falls outside the 16 x 16 square.
            EXPECT_EQ(blue, 54);
            EXPECT_EQ(c.countIn(0x000080, 20, 30, 36, 46), 54);
            EXPECT_EQ(c.at(27, 31), 0x000080u);   // the ring's top
            EXPECT_EQ(c.at(20, 30), 0xFFFFFFu);
        }
    }
    obFreeTree(h);
}

// Anchors travel through the file layout (undo steps, clipboard, page
// files) with their names.
TEST(Anchor, PackedRoundTripKeepsTheName)
{
    LeakCheck leaks;
    GmHandle h = newAnchor(300, 400);
    h = ancSetName(h, "top");
    GmHandle packed = obPackTree(h);
    ASSERT_NE(packed, nullptr);
    GmHandle back = obUnpackTree(packed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(recLength(back), 90);
    EXPECT_EQ(anchorName(back), "top");
    PageRect rc;
    obGetRect(back, &rc);
    EXPECT_EQ(rc.left, 300);
    // The bottom is the top plus the fixed height: 400 + 160 = 560.
    EXPECT_EQ(rc.bottom, 560);
    gmFree(packed);
    obFreeTree(back);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}
