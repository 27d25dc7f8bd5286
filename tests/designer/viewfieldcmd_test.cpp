// Two commands of the design page view that reach small number and field
// dialogs: All Properties (527) with nothing selected opens the defaults of
// new entry fields, and the border offset command (714) asks for a selected
// text's offset with the spin dialog.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "editing/selcur.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/fldrec.h"
#include "formlogic/numdlg.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Sends commands 527 and 714 to a real page view in selection mode and checks what their dialogs
// leave behind. The fixture attaches a one-page form to the view, and what is selected decides
// what a command works on. SendMessageA returns after the dialog has closed, so the driver needs
// its steps beforehand, and the stored values and the modified mark can be read straight after.
struct ViewFieldCommands : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(1), 0));
        wsSetModeWord(view, kSelMode);
    }
    void TearDown() override { DestroyWindow(host); }
    EntryFieldData defaults()
    {
        EntryFieldData d = {};
        wsGetPageProp(view, kPgaFieldProps, &d);
        return d;
    }
    GmHandle addText()
    {
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Arial");
        TxFormat f;
        txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
        // Both offsets start equal at 3, the number the dialog is expected to show first.
        f.hBorder = f.vBorder = 3;
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        const PageRect rc = {1440, 1440, 4320, 2160};
        GmHandle h = txCreateObj(&rc, colors, &f, "offset");
        wsAppendObj(view, h);
        return h;
    }
};
}  // namespace

TEST_F(ViewFieldCommands, AllPropertiesWithNothingSelectedOpensTheEntryDefaults)
{
    // Clearing the selection is what leads 527 to the page's entry defaults.
    selSelectObj(view, nullptr);
    DialogDriver d({DlgStep().set(kFdMaxChars, "48").check(kFdRequired, true).press(IDOK)});
    SendMessageA(view, WM_COMMAND, 527, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Default Entry Properties");
    EXPECT_EQ(defaults().maxChars, 48);
    // Masking with 4 tests the bit of the required box alone, whatever other options the defaults
    // carry.
    EXPECT_EQ(defaults().entryOptions & 4, 4);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(ViewFieldCommands, BorderOffsetOpensTheSpinDialogOnTheSelectedText)
{
    GmHandle text = addText();
    selSelectObj(view, text);
    // The first step presses nothing and leaves the dialog open, which records the starting 3. The
    // second scrolls one line up, 3 + 1 = 4, and accepts.
    DialogDriver d({DlgStep().press(0), DlgStep().scroll(kNumBar, SB_LINEUP, true).press(IDOK)});
    SendMessageA(view, WM_COMMAND, 714, 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Text border offset");
    EXPECT_EQ(d.seen(0).before.text(kNumPrompt), "Offset in points");
    EXPECT_EQ(d.seen(0).before.text(kNumValue), "3");
    EXPECT_EQ(d.seen(1).before.text(kNumValue), "4");
    {
        // The block ends the lock on the object before the view is used again. The one number
        // typed is expected in both border fields.
        GmLock<ObjRec> r(text);
        const TxFormat* f = txFormatOf(r.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->hBorder, 4);
        EXPECT_EQ(f->vBorder, 4);
    }
    EXPECT_TRUE(wsIsModified(view));
}
