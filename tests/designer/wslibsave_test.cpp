// The library view's "Add...": the page view's selected object stored into
// the view's working copy under the name from "olbsave" (captioned "Save
// Object To Library As"), the grid showing it as its last, selected object;
// nothing selected beeps and says string 995.
#include "tests/designer/dview_util.h"
#include <string>
#include "designer/wslibsave.h"
#include "foundation/appenv.h"
#include "model/obmake.h"
#include "model/obdata.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "shell/olbprog.h"
#include "store/olb.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/docframe.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Builds an empty library file, opens a library view on it and adds a page view's selected object
// through the name dialog. The object travels from the page view into the grid's working copy,
// while the file on disk stays as it was. The base SetUp has to run first because it supplies the
// folder and frame used here. TearDown goes the other way: views, then the manager, then the file,
// then the frame.
struct LibAdd : DocFrame {
    std::string lib;
    void SetUp() override
    {
        DocFrame::SetUp();
        lib = dir + "libadd.olb";
        DeleteFileA(lib.c_str());
        GmHandle d = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", lib.c_str());
        ASSERT_EQ(1, olbCreateFile(nullptr, d, lib.c_str()));
        olbFreeLib(d);
        olbMgrInit(frame, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", "", lib.c_str());
    }
    void TearDown() override
    {
        while (olbMgrViewCount() > 0) DestroyWindow(olbMgrViewAt(0));
        olbMgrEnd(frame);
        DeleteFileA(lib.c_str());
        DocFrame::TearDown();
    }
};
}  // namespace

TEST_F(LibAdd, TheSelectedObjectGoesIntoTheViewsLibrary)
{
    MsgRecorder rec;
    HWND view = docGetView(docNewBlank(frame));
    ASSERT_NE(view, nullptr);
    HWND libView = olbMgrNewView(frame, "Library", olbMgrViewStyle(), 50, 50,
                                 static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ASSERT_NE(libView, nullptr);
    HWND grid = olbMgrGridOf(libView);
    // The empty grid is the starting point for the later checks of count 1 and selection 0.
    EXPECT_EQ(0, ogwGetCount(grid));
    // Nothing selected: a beep and string 995.
    EXPECT_FALSE(edSaveToLibrary(view, nullptr, libView));
    // The recorder counts the beep and the box separately, so each must occur once.
    EXPECT_EQ(1u, rec.beeps());
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("To add an object to the library, you must select the object in the workspace", rec.last().text);
    const PagePoint pts[2] = {{0, 0}, {1440, 720}};
    GmHandle obj = obMakeObj(nullptr, kObtRectangle, pts, 2);
    ASSERT_NE(obj, nullptr);
    char name[] = "Badge";
    // The handle that obSetName returns replaces the old one, and later steps use that.
    obj = obSetName(obj, name);
    wsAppendObj(view, obj);
    std::string caption, proposed;
    // The driver must be in place before the call, since the dialog runs inside edSaveToLibrary.
    // It reads the caption and the proposed name before pressing OK, so "Badge" is what the
    // object's own name supplied.
    DialogDriver d({DlgStep()
                        .run([&](HWND dlg) {
                            char t[64] = "";
                            GetWindowTextA(dlg, t, sizeof t);
                            caption = t;
                            GetDlgItemTextA(dlg, 105, t, sizeof t);
                            proposed = t;
                        })
                        .press(IDOK)});
    EXPECT_TRUE(edSaveToLibrary(view, obj, libView));
    EXPECT_EQ("Save Object To Library As", caption);
    EXPECT_EQ("Badge", proposed);
    EXPECT_EQ(1, ogwGetCount(grid));
    EXPECT_EQ(0, ogwGetSel(grid));
    EXPECT_TRUE(ogwIsModified(grid));
    // Stored in the working copy; the opened file waits for Save.
    char work[260] = "";
    ASSERT_TRUE(ogwGetWorkPath(grid, work));
    EXPECT_EQ(1, olbGetObjCountByPath(nullptr, work));
    EXPECT_EQ(0, olbGetObjCountByPath(nullptr, lib.c_str()));
    GmHandle back = ogwReadSelected(grid);
    ASSERT_NE(back, nullptr);
    // The packed block and the unpacked tree are released separately, each with its own call.
    GmHandle tree = obUnpackTree(back);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(kObtRectangle, obGetType(tree));
    obFreeTree(tree);
    gmFree(back);
    // The added object was never saved, so the modified mark is taken off before TearDown destroys
    // the view.
    ogwSetModified(grid, false);
}
