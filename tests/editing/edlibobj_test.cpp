// Objects arriving from a library view: 150 inserts a packed record centred
// in the window on the current layer (the block stays the sender's), 156
// adds an object where it was dropped; a name the page uses is taken away;
// packing for the library refuses an empty selection with string 995.
#include <gtest/gtest.h>
#include "editing/edcmd.h"
#include "editing/edlibobj.h"
#include "model/obpack.h"
#include "tests/editing/edclip_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

namespace {
// Sends objects to a view through the two insert commands and packs one for the way back, then
// checks the page, the selection and the recorded beeps and boxes. The two inserts differ in
// ownership. A packed block still belongs to the caller, who frees it afterwards, whereas a
// dropped object becomes part of the page under its own handle and must not be freed by the
// caller.
struct LibInsert : EdClipView {
    int count()
    {
        int n = 0;
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) ++n;
        return n;
    }
    GmHandle last()
    {
        // An inserted object goes to the end of the page's chain, so the last link is the newest
        // one. An empty page gives null.
        GmHandle l = nullptr;
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) l = h;
        return l;
    }
    static std::string name(GmHandle h)
    {
        char n[32];
        obGetName(h, n);
        return n;
    }
    // A packed named rectangle of 1440 x 720 centred at (500, 400).
    static GmHandle packedRect(const char* nm)
    {
        GmHandle o = boxObj(kObtRectangle, 500, 400, 1440, 720, 0, kFillSolid);
        char buf[32];
        // strncpy writes no terminator when the name fills the space, so the last byte is set
        // separately. A name longer than 31 characters is cut.
        strncpy(buf, nm, sizeof buf - 1);
        buf[sizeof buf - 1] = 0;
        // Work goes on with the handle that obSetName returns, not with the one passed in.
        o = obSetName(o, buf);
        // The packed block stands apart from the tree, so the tree can be freed at once. The
        // caller has to release the block with gmFree.
        GmHandle packed = obPackTree(o);
        obFreeTree(o);
        return packed;
    }
};

TEST_F(LibInsert, PackedRecordIsCentredInTheWindowOnTheCurrentLayer)
{
    MsgRecorder rec;
    lyrSetCurrent(3);
    GmHandle packed = packedRect("Star");
    ASSERT_NE(packed, nullptr);
    const uint32_t size = gmSize(packed);
    edCommand(view, nullptr, kEdCmdInsertPacked, reinterpret_cast<LPARAM>(packed));
    ASSERT_EQ(1, count());
    GmHandle o = last();
    PageRect client;
    wndGetClientPage(view, &client);
    GmLock<ObjRec> r(o);
    // The rectangle was packed with its centre at (500, 400), so finding it in the middle of the
    // window proves that the insert moved it, while its size stays 1440 by 720.
    EXPECT_EQ((client.left + client.right) / 2, r->cx);
    EXPECT_EQ((client.top + client.bottom) / 2, r->cy);
    EXPECT_EQ(1440, r->width);
    EXPECT_EQ(720, r->height);
    EXPECT_EQ(3, r->layer);
    EXPECT_EQ(o, wsGetSelObj(view));
    EXPECT_TRUE(wsIsModified(view));
    // The sender's block is still whole: the view frees it.
    EXPECT_EQ(size, gmSize(packed));
    gmFree(packed);
    EXPECT_EQ(0u, rec.count());
}

TEST_F(LibInsert, DroppedObjectStaysWhereItWasDroppedAndLosesAUsedName)
{
    MsgRecorder rec;
    addRect("Box", 3000, 3000);
    GmHandle o = boxObj(kObtEllipse, 4321, 2345, 600, 300, 0, kFillSolid);
    char boxName[] = "Box";
    // The page already holds a rectangle called Box, so the ellipse arrives with a name in use.
    o = obSetName(o, boxName);
    edCommand(view, nullptr, kEdCmdInsertObject, reinterpret_cast<LPARAM>(o));
    ASSERT_EQ(2, count());
    EXPECT_EQ(o, last());
    {
        GmLock<ObjRec> r(o);
        EXPECT_EQ(4321, r->cx);
        EXPECT_EQ(2345, r->cy);
    }
    EXPECT_EQ("", name(o));
    EXPECT_EQ(o, wsGetSelObj(view));
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("The object's name \r\n'Box'\r\n has been used.  Rename if desired", rec.last().text);
}

TEST_F(LibInsert, NothingToInsertOnlyBeeps)
{
    MsgRecorder rec;
    // Both functions are called directly with null: each returns false and adds one beep, with no
    // box and no change to the page.
    EXPECT_FALSE(edInsertObject(view, nullptr));
    EXPECT_FALSE(edInsertPacked(view, nullptr));
    EXPECT_EQ(2u, rec.beeps());
    EXPECT_EQ(0u, rec.realBoxes());
    EXPECT_EQ(0, count());
}

TEST_F(LibInsert, PackingForTheLibraryNeedsASelection)
{
    MsgRecorder rec;
    // The buffer is filled by a successful call: the x gives way to the name of the packed object.
    char nm[32] = "x";
    EXPECT_EQ(nullptr, edPackForLibrary(view, nullptr, nm));
    EXPECT_EQ(1u, rec.beeps());
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("To add an object to the library, you must select the object in the workspace", rec.last().text);
    GmHandle sel = addRect("Logo", 2000, 2000);
    GmHandle packed = edPackForLibrary(view, sel, nm);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ("Logo", std::string(nm));
    // Unpacking builds a tree of its own, so the tree and the packed block are freed separately.
    GmHandle back = obUnpackTree(packed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ("Logo", name(back));
    obFreeTree(back);
    gmFree(packed);
}
}  // namespace
