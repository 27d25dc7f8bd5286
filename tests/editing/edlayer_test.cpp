// The layer commands and their dialogs on a real page view.
#include "tests/editing/edtest_util.h"
#include <set>
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edlayer.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "model/layer.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsstate.h"

namespace {
// Drives the layer dialogs through scripted steps and checks the result in three places: the layer
// held by each object, the layer lists in memory and the lists stored in the page. A DialogDriver
// has to exist before the command is called, because the call returns only when the script has
// closed the dialog; the snapshots it took are examined afterwards. The helpers read the page's
// bytes directly, so a change that reaches the lists in memory but not the page is caught.
GmHandle onLayerOne(GmHandle h)
{
    obSetAttr(h, kAttrLayer, "\x01");
    return h;
}

struct Layers : ActiveView {
    MsgRecorder boxes;
    GmHandle box = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        // The base SetUp has to run first, since the rectangle is appended to its view. Each test
        // thus starts with one object on layer 1.
        box = onLayerOne(boxObj(kObtRectangle, 2000, 2000, 720, 720));
        wsAppendObj(view, box);
    }
    int layerOf(GmHandle h)
    {
        // A handle that cannot be locked gives -1, which matches no layer expected here, so the
        // comparison fails instead of reading through null.
        GmLock<ObjRec> r(h);
        return r ? r->layer : -1;
    }
    std::vector<int16_t> pageList(int which)
    {
        // The page's own stored state, as saved with the form.
        GmHandle page = wsGetCurPage(view);
        GmLock<unsigned char> p(page);
        const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
        PageData d;
        // The page data follows the object header and a name of variable length, so its offset
        // moves with nameLen. Copying it out avoids using a struct at an address that may not be
        // aligned for it.
        memcpy(&d, p.get() + kObHeaderSize + r->nameLen, sizeof d);
        GmHandle list = which == 0 ? d.layers.used : which == 1 ? d.layers.editable : d.layers.hidden;
        const int16_t count = which == 0 ? d.layers.usedCount : which == 1 ? d.layers.editableCount
                                                                            : d.layers.hiddenCount;
        // Entries of the used list lie 4 bytes apart, those of the other two lists 2 bytes. Entry
        // 1 is therefore read at offset 4 in the used list and at offset 2 in the hidden one.
        const int stride = which == 0 ? 4 : 2;
        std::vector<int16_t> out;
        GmLock<unsigned char> l(list);
        // A list that yields no pointer gives an empty vector, whatever its count says.
        for (int i = 0; l && i < count; ++i) {
            int16_t v;
            memcpy(&v, l.get() + i * stride, 2);
            out.push_back(v);
        }
        return out;
    }
    void addLayer(int16_t layer)
    {
        lyrAddUsed(layer);
        lyrAddEditable(layer);
        // The store comes last so that it covers both additions; pageList sees only what has been
        // stored.
        edLayerStorePage(view);
    }
};
}  // namespace

TEST_F(Layers, LayerNumbersFromOneTo255)
{
    // The pairs 0 and 1, 255 and 256 sit on either side of the limits. Blanks around the digits
    // are accepted, while a letter after them spoils the whole text.
    const struct {
        const char* text;
        bool ok;
        int layer;
    } cases[] = {{"1", true, 1}, {"255", true, 255}, {" 7 ", true, 7}, {"0", false, 0}, {"256", false, 0},
                 {"300", false, 0}, {"", false, 0}, {"abc", false, 0}, {"7x", false, 0}, {"-3", false, 0}};
    for (const auto& c : cases) {
        int layer = 0;
        EXPECT_EQ(edParseLayer(c.text, &layer), c.ok) << c.text;
        // The number is compared only on success, so nothing is demanded of it after a refused
        // text.
        if (c.ok) EXPECT_EQ(layer, c.layer) << c.text;
    }
}

TEST_F(Layers, ANumberOutOfRangeWarnsAndTheDialogStays)
{
    // The three steps play on one dialog: 300 is out of range and abc is no number, so both are
    // refused with a box, and only the valid 1 closes it.
    DialogDriver d({dlgSetPress(kLyrIdNumber, "300", kLyrIdOk), dlgSetPress(kLyrIdNumber, "abc", kLyrIdOk),
                    dlgSetPress(kLyrIdNumber, "1", kLyrIdOk)});
    EXPECT_EQ(edChangeLayer(view, nullptr), 1);
    ASSERT_EQ(d.stepsRun(), 3u);
    EXPECT_EQ(d.seen(0).before.caption, "Change Current Workspace Layer");
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    EXPECT_FALSE(d.seen(2).after.open);
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Layer must be a number between 1 and 255");
}

TEST_F(Layers, ANewLayerSevenTakesTheObjectAndItsMembers)
{
    GmHandle m1 = onLayerOne(boxObj(kObtRectangle, 4000, 2000, 720, 720)),
             m2 = onLayerOne(boxObj(kObtEllipse, 5000, 2000, 720, 720));
    GmHandle group = onLayerOne(obMakeGroup(kObtGroup, m1, m2, nullptr));
    wsAppendObj(view, group);
    selSelectObj(view, group);
    DialogDriver d({dlgSetPress(kLyrIdNumber, "7", kLyrIdOk)});
    EXPECT_EQ(edCommand(view, group, kEdCmdLayerChange, 0), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Change Object Layer");
    // The number box lists the layers in use, here only layer 1. The typed 7 is not among them, so
    // OK has to add it as well as assign it.
    EXPECT_EQ(d.seen(0).before.items(kLyrIdNumber), (std::vector<std::string>{"1"}));
    EXPECT_EQ(layerOf(group), 7);
    EXPECT_EQ(layerOf(m1), 7);
    EXPECT_EQ(layerOf(m2), 7);
    EXPECT_EQ(lyrGetCurrent(), 7);
    EXPECT_TRUE(lyrIsEditable(7));
    EXPECT_EQ(pageList(0), (std::vector<int16_t>{1, 7}));
    EXPECT_EQ(pageList(1), (std::vector<int16_t>{1, 7}));
    EXPECT_EQ(wsGetSelObj(view), group);
    EXPECT_TRUE(wsIsModified(view));
    UndoStep step = {};
    ASSERT_TRUE(wsGetUndoStep(view, &step));
    EXPECT_EQ(step.kind, kUdLayer);

    // Undo puts the group back on layer 1, selected.
    edCommand(view, group, 200, 0);
    // The object is taken from the selection and not from group, so the check does not depend on
    // undo keeping the old handle.
    GmHandle back = wsGetSelObj(view);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(layerOf(back), 1);
    EXPECT_EQ(layerOf(obGetFirstChild(back)), 1);
}

TEST_F(Layers, CancelLeavesEverything)
{
    selSelectObj(view, box);
    DialogDriver d({dlgSetPress(kLyrIdNumber, "9", kLyrIdCancel)});
    EXPECT_EQ(edChangeLayer(view, box), 0);
    EXPECT_EQ(layerOf(box), 1);
    EXPECT_EQ(pageList(0), (std::vector<int16_t>{1}));
    EXPECT_FALSE(wsIsModified(view));
    UndoStep step = {};
    // This passes when there is no undo step or when the step has kind 0.
    EXPECT_FALSE(wsGetUndoStep(view, &step) && step.kind != 0);
}

TEST_F(Layers, HidingTheSelectedObjectsLayerDropsTheSelection)
{
    addLayer(2);
    obSetAttr(box, kAttrLayer, "\x02");
    selSelectObj(view, box);
    // The choices are positions counted from zero, not layer numbers: the list shows 1 and 2, so
    // position 1 is layer 2, the one the selected box lies on.
    DialogDriver d({DlgStep().multiSelect(kLyrIdList, {1}).press(kLyrIdOk)});
    EXPECT_EQ(edCommand(view, box, kEdCmdLayerHide, 0), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Select Hide Layer(s)");
    EXPECT_EQ(d.seen(0).before.items(kLyrIdList), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(lyrIsHidden(2));
    EXPECT_FALSE(lyrIsHidden(1));
    EXPECT_EQ(pageList(2), (std::vector<int16_t>{2}));
    EXPECT_EQ(wsGetSelObj(view), nullptr);
    UndoStep step = {};
    ASSERT_TRUE(wsGetUndoStep(view, &step));
    EXPECT_EQ(step.kind, kUdHidden);
}

TEST_F(Layers, TheAllBoxFollowsTheListSelection)
{
    addLayer(2);
    addLayer(3);
    // Windows sends no LBN_SELCHANGE when a program sets the selection, so each step sends it by
    // hand. The first step ends with press(0), which leaves the dialog open for the second.
    DialogDriver d({DlgStep().multiSelect(kLyrIdList, {0, 1, 2}).command(kLyrIdList, LBN_SELCHANGE).press(0),
                    DlgStep().multiSelect(kLyrIdList, {0, 2}).command(kLyrIdList, LBN_SELCHANGE).press(kLyrIdOk)});
    EXPECT_EQ(edSelectEditLayers(view, nullptr), 1);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Select Edit Layer(s)");
    // The before snapshot is taken after the step's edits but ahead of its button, so it already
    // shows the All box brought up to date.
    EXPECT_EQ(d.seen(0).before.at(kLyrIdAll).checked, BST_CHECKED);
    EXPECT_EQ(d.seen(1).before.at(kLyrIdAll).checked, BST_UNCHECKED);
    EXPECT_TRUE(lyrIsEditable(1));
    EXPECT_FALSE(lyrIsEditable(2));
    EXPECT_TRUE(lyrIsEditable(3));
    EXPECT_EQ(pageList(1), (std::vector<int16_t>{1, 3}));
}

TEST_F(Layers, SelectingTwoLayersMakesOneChainOfTheirTopLevelObjects)
{
    addLayer(2);
    addLayer(3);
    GmHandle b2 = boxObj(kObtRectangle, 3000, 2000, 720, 720), b3 = boxObj(kObtEllipse, 4000, 2000, 720, 720),
             b3b = boxObj(kObtRectangle, 5000, 2000, 720, 720);
    obSetAttr(b2, kAttrLayer, "\x02");
    obSetAttr(b3, kAttrLayer, "\x03");
    obSetAttr(b3b, kAttrLayer, "\x03");
    for (GmHandle h : {b2, b3, b3b}) wsAppendObj(view, h);
    // Positions 1 and 2 stand for layers 2 and 3, so the fixture's box on layer 1 must stay out of
    // the chain.
    DialogDriver d({DlgStep().multiSelect(kLyrIdList, {1, 2}).press(kLyrIdOk)});
    EXPECT_EQ(edCommand(view, nullptr, kEdCmdLayerSelect, 0), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Select Objects in Layer(s)");
    EXPECT_EQ(d.seen(0).before.at(kLyrIdAll).checked, BST_UNCHECKED);
    GmHandle chain = wsGetSelObj(view);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(obGetType(chain), kObtChain);
    // A set is used so that the order of the members in the chain does not matter.
    std::set<GmHandle> members;
    for (GmHandle m = obGetFirstChild(chain); m; m = obGetNextSibling(m)) members.insert(m);
    EXPECT_EQ(members, (std::set<GmHandle>{b2, b3, b3b}));
}
