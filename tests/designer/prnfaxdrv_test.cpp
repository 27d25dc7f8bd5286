// Fax jobs and the custom output command on a real page view.
#include "tests/workspace/prnrun_util.h"
#include <commdlg.h>
#include "foundation/drvfile.h"
#include "foundation/fax.h"
#include "foundation/prnstate.h"
#include "tests/support/dlgdriver.h"
#include "workspace/drvcmd.h"
#include "workspace/faxsend.h"

namespace {
// Compared whole with the box text, so the wording and the space that ends the first literal,
// where the two join, both matter.
const char kText926[] =
    "To use fax, you must have a fax card installed in your computer and a fax communication "
    "software installed in the Windows, then use 'Fax Setup' to set up the fax capability.";
// A DEVMODE device name has 32 bytes with its terminator, so this name is cut to 31 characters,
// "Departmental Colour Laser Print". A shorter name could not show where the cut falls.
const char kLongName[] = "Departmental Colour Laser Printer Two";   // 37 characters

// ASSERT_TRUE leaves just this helper, not the test that called it: after a failed write the
// caller carries on with the failure already recorded.
void writeSetup(const std::string& path, const char* device)
{
    GmHandle dm = FakePrinter::makeDevMode(device);
    GmHandle dn = FakePrinter::makeDevNames("faxdrv", device, "COM1:");
    ASSERT_TRUE(prnWriteSetupFile(path.c_str(), dm, dn));
    gmFree(dm);
    gmFree(dn);
}

// An empty result means no DC mode has been recorded since the list was last cleared, so a
// comparison with a real name then fails.
std::string lastDcDevice(const FakePrinter& f)
{
    return f.dcModes.empty() ? "" : reinterpret_cast<const char*>(f.dcModes.back().dmDeviceName);
}

// Without a stored mode the result stays zeroed, so checks such as dmCopies == 1 fail instead of
// reading through a null pointer.
DEVMODEA storedMode()
{
    DEVMODEA dm = {};
    GmLock<DEVMODEA> p(prnState().devMode);
    if (p) dm = *p.get();
    return dm;
}

std::string menuText(HMENU menu, UINT id)
{
    char text[64] = "";
    if (!GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND)) return "<none>";
    return text;
}
}  // namespace

TEST_F(PrintRun, FaxBeforeSetupShows926AndFaxesNothing)
{
    attach(formWith(2));
    faxSetReady(false);
    EXPECT_FALSE(faxSendPages(view, true));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, kText926);
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(PrintRun, FaxJobRunsOnThePortAndGivesThePrinterBack)
{
    attach(formWith(2));
    // The setup file is written before faxInit and readiness is asserted after it, because an
    // unready fax would end in the notice of the test above.
    writeSetup(home->path("~qzfax.dat"), "Other Printer");
    faxInit(nullptr);
    ASSERT_TRUE(faxIsReady());
    EXPECT_TRUE(faxSendPages(view, true));
    EXPECT_EQ(draws(), (Calls{"Draw 0 75 50", "Draw 1 75 50"}));
    // The job's DC was made on the fax port, the refresh after it on the printer.
    ASSERT_GE(fake->dcModes.size(), 3u);
    // The newest entry belongs to the refresh, so the job's own mode is the one before it. The
    // size check above also keeps the unsigned size() - 2 from wrapping.
    EXPECT_EQ(reinterpret_cast<const char*>(fake->dcModes[fake->dcModes.size() - 2].dmDeviceName),
              std::string("Other Printer"));
    EXPECT_EQ(storedDevice(), "Fake Printer");
    // The name alone would not prove the restore: paper, orientation and copies must be back as
    // well.
    DEVMODEA dm = storedMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_FALSE(faxPortSwitched());
}

TEST_F(PrintRun, FaxWithAnUnreadableFileSetsUpOnceOrStops)
{
    attach(formWith(1));
    faxSetReady(true);   // ready at start, but the file is gone now
    // A cancelled set-up has to stop the send before any document starts, with one box and the
    // stored printer unchanged.
    fake->setupCancels = true;
    EXPECT_FALSE(faxSendPages(view, true));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Failed to setup fax port");
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(storedDevice(), "Fake Printer");

    // A set-up that succeeds: the job goes through the port just saved.
    boxes->clear();
    fake->setupCancels = false;
    fake->setupChoice = "Other Printer";
    EXPECT_TRUE(faxSendPages(view, true));
    // The boxes were cleared after the first attempt and that attempt made no printer calls, so
    // both counts belong to the second send.
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(fake->count("EndDoc"), 1);
    EXPECT_EQ(storedDevice(), "Fake Printer");
}

TEST_F(PrintRun, CustomCommandDefinedRunAndRemoved)
{
    attach(formWith(2));
    fake->devices.push_back(kLongName);
    fake->setupChoice = kLongName;
    {
        // The block ends the driver before the command runs further down, since a live driver
        // could take an abort window for a dialog of its own. The snapshot reference is used
        // inside the block for the same lifetime reason.
        DialogDriver driver({dlgPress(IDOK)});
        EXPECT_TRUE(prnDriverCommand(host, nullptr, kDrvCmdSetup, 0));
        ASSERT_EQ(driver.seen().size(), 1u);
        const DlgSnapshot& s = driver.seen(0).before;
        EXPECT_EQ(s.caption, "Menu Command Text");
        EXPECT_EQ(s.text(100), std::string(kLongName, 31));
    }
    ASSERT_FALSE(fake->dialogCaptions.empty());
    EXPECT_EQ(fake->dialogCaptions.back(), "Custom Print/Output Setup");
    // Masked, so other flags in the dialog call do not affect the check.
    EXPECT_EQ(fake->dialogFlags.back() & PD_PRINTSETUP, static_cast<DWORD>(PD_PRINTSETUP));

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 106, "&Print...");
    AppendMenuA(menu, MF_STRING, 114, "&Fax...");
    // The last argument is the id the custom item goes in front of: 106, 114 becomes 106, 1951,
    // 114, which the position checks below confirm.
    EXPECT_TRUE(prnDriverCommand(host, menu, kDrvCmdBuildMenu, 114));
    EXPECT_EQ(menuText(menu, 1951), std::string(kLongName, 31));
    EXPECT_EQ(GetMenuItemID(menu, 1), 1951u);
    EXPECT_EQ(GetMenuItemID(menu, 2), 114u);

    // The range test, and every id of the family runs the one command.
    for (int id = 1949; id <= 1961; ++id)
        EXPECT_EQ(prnDriverCommand(host, nullptr, kDrvCmdInRange, id), id >= 1950 && id <= 1959) << id;
    // One parameter block serves all six runs, so a run must not free it. It is released after the
    // loop, and drvFreeParams also clears the handle.
    GmHandle params = drvNewParams(nullptr, -1, -1, nullptr, 0);
    for (int id = 1952; id <= 1957; ++id) {
        // Cleared for each id, so a run that made no DC yields an empty name and cannot pass on
        // the mode left by the previous one.
        fake->dcModes.clear();
        EXPECT_TRUE(prnDriverCommand(host, view, id, reinterpret_cast<LPARAM>(params))) << id;
        // A DEVMODE holds 31 characters of the device name.
        EXPECT_EQ(lastDcDevice(*fake), std::string(kLongName, 31)) << id;
        EXPECT_EQ(storedDevice(), "Fake Printer") << id;
    }
    drvFreeParams(&params);
    EXPECT_EQ(params, nullptr);
    // Ids 1952 to 1957 make six runs with one finished document apiece.
    EXPECT_EQ(fake->count("EndDoc"), 6);
    EXPECT_TRUE(boxes->boxes().empty());

    // "No" removes it; the next menu build drops the item.
    boxes->answer(IDNO);
    // Removal also returns false, so the result alone does not tell it from a cancel; the menu
    // checks below do.
    EXPECT_FALSE(drvSetupCommand(host));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text,
              "Click Yes to add or edit the custom menu command, click No to remove it, or "
              "Cancel to ignore.");
    // The low four bits of a message box type hold the button set; icon and default-button flags
    // lie above them.
    EXPECT_EQ(boxes->last().type & 0xF, static_cast<unsigned>(MB_YESNOCANCEL));
    drvBuildMenu(host, menu, 114);
    EXPECT_EQ(menuText(menu, 1951), "<none>");
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    DestroyMenu(menu);

    // Without a command a run says so.
    boxes->clear();
    // 1951 lies inside the family, so the missing command is reported in a box. 1960, tried last,
    // is outside 1950 to 1959 and is simply refused.
    EXPECT_FALSE(prnDriverCommand(host, view, 1951, 0));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Did not complete the custom-driver command.");
    EXPECT_FALSE(prnDriverCommand(host, view, 1960, 0));
}

TEST_F(PrintRun, CustomCommandCancelledNameSavesNothing)
{
    attach(formWith(1));
    // A name is typed before Cancel, so the test would notice a save that ignored how the dialog
    // was closed.
    DialogDriver driver({DlgStep().set(100, "Mine").press(IDCANCEL)});
    EXPECT_FALSE(drvSetupCommand(host));
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_FALSE(drvExists(nullptr));
}

TEST_F(PrintRun, CustomCommandNameTypedIsStored)
{
    attach(formWith(1));
    DialogDriver driver({DlgStep().set(100, "Proof copy").press(IDOK)});
    EXPECT_TRUE(drvSetupCommand(host));
    char path[MAX_PATH], name[32];
    GmHandle dm, dn;
    ASSERT_TRUE(drvFilePath(path));
    // The name buffer takes 31 characters and a terminator. The two handles read back belong to
    // the caller, hence the gmFree calls below.
    ASSERT_TRUE(drvRead(nullptr, path, name, &dm, &dn));
    EXPECT_STREQ(name, "Proof copy");
    gmFree(dm);
    gmFree(dn);
}

TEST_F(PrintRun, FaxDialogFromToIsThatRange)
{
    attach(formWith(3));
    PrintJobRec job;
    {
        DialogDriver driver({DlgStep()
                                 .check(110, false)
                                 .check(113)
                                 .command(113, BN_CLICKED)
                                 .set(114, "2")
                                 .set(116, "2")
                                 .press(IDOK)});
        ASSERT_TRUE(prnJobFromDialog(view, &job, kPrnJobFax));
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen(0).before.caption, "Fax");
    }
    EXPECT_EQ(job.range, kPrnRangeFromTo);
    // The dialog counts pages from 1 and the job from 0, so "2" to "2" becomes first = last = 1
    // and one page of the three is drawn.
    EXPECT_EQ(job.first, 1);
    EXPECT_EQ(job.last, 1);
    EXPECT_EQ(job.copies, 1);
    EXPECT_TRUE(prnRunDocJob(view, &job));
    EXPECT_EQ(draws(), (Calls{"Draw 1 75 50"}));
}
