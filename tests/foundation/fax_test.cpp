/*
 * Runs the fax set-up and the switching of ports against the fake printer. Setting up writes the
 * chosen device to a file, faxInit reads that file at the start and marks the fax ready, and
 * faxSwitchPort puts the device from the file in place of the user's printer and later takes it
 * back. The tests follow this path, then cancel it, leave the file out and damage it. Throughout,
 * the stored device name tells which printer is in force.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <fstream>
#include <iterator>
#include <string>
#include "foundation/fax.h"
#include "foundation/prn.h"
#include "foundation/prnstate.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
const char kText925[] =
    "To setup fax capability, you must have a fax card installed in your computer and a fax "
    "communication software installed in the Windows.";

// Makes a sound set-up file without going through the dialog. Writing leaves both blocks with the
// caller, so they are freed here. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void writeSetup(const std::string& path, const char* device)
{
    GmHandle dm = FakePrinter::makeDevMode(device);
    GmHandle dn = FakePrinter::makeDevNames("faxdrv", device, "COM1:");
    ASSERT_TRUE(prnWriteSetupFile(path.c_str(), dm, dn));
    gmFree(dm);
    gmFree(dn);
}

// Returns a copy, so the lock is released before the caller looks at it. With no stored mode the
// fields are all zero.
DEVMODEA storedMode()
{
    DEVMODEA dm = {};
    GmLock<DEVMODEA> p(prnState().devMode);
    if (p) dm = *p.get();
    return dm;
}
}  // namespace

TEST(Fax, FirstUseAsks925AndCancelEndsIt)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    faxInit(nullptr);
    EXPECT_FALSE(faxIsReady());
    // The answer has to be set before faxSetup runs, as the question comes up inside that call.
    rec.answer(IDCANCEL);
    EXPECT_FALSE(faxSetup(nullptr));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kText925);
    // The low four bits of a message box type hold its set of buttons.
    EXPECT_EQ(rec.last().type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    // No flags logged means that the print dialog never came up.
    EXPECT_TRUE(fake.dialogFlags.empty());
}

TEST(Fax, SetupSavesThePortThroughTheFaxTemplate)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    fake.setupChoice = "Other Printer";
    faxSetReady(false);
    EXPECT_TRUE(faxSetup(nullptr));
    EXPECT_EQ(rec.count(), 1u);
    ASSERT_EQ(fake.dialogFlags.size(), 1u);
    // PD_PRINTSETUP is among these flags, which is why the fake answers with setupChoice and not
    // with its default device.
    EXPECT_EQ(fake.dialogFlags[0], 0x8040u);
    EXPECT_EQ(fake.dialogTemplates[0], "faxsetup");
    GmHandle dm, dn;
    ASSERT_TRUE(prnReadSetupFile(nullptr, home.path("~qzfax.dat").c_str(), &dm, &dn));
    char device[64];
    prnGetDeviceName(dn, device, sizeof device);
    EXPECT_STREQ(device, "Other Printer");
    gmFree(dm);
    gmFree(dn);
    // Read at the next start.
    faxSetReady(false);
    faxInit(nullptr);
    EXPECT_TRUE(faxIsReady());
    // Once set up, no question comes first.
    rec.clear();
    EXPECT_TRUE(faxSetup(nullptr));
    EXPECT_EQ(rec.count(), 0u);
}

TEST(Fax, CancelInTheSetupLeavesFileAndFlag)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    std::string path = home.path("~qzfax.dat");
    writeSetup(path, "Other Printer");
    faxInit(nullptr);
    ASSERT_TRUE(faxIsReady());
    Bytes before = fileBytes(path);
    fake.setupCancels = true;
    // The cancelled dialog still gives true, because the port saved earlier remains usable.
    EXPECT_TRUE(faxSetup(nullptr));
    EXPECT_TRUE(faxIsReady());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(Fax, SwitchingBackRestoresTheUsersPrinterAsLetterPortraitOneCopy)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    {
        // All three values differ from what the switch back should set, so the checks below cannot
        // pass by chance. The braces release the lock before the port is switched.
        GmLock<DEVMODEA> p(prnState().devMode);
        p.get()->dmPaperSize = DMPAPER_LEGAL;
        p.get()->dmOrientation = DMORIENT_LANDSCAPE;
        p.get()->dmCopies = 3;
    }
    std::string path = home.path("~qzfax.dat");
    writeSetup(path, "Other Printer");
    // Starts after the printer and the file are in place, so it counts only what the switching
    // leaves behind.
    LeakCheck leaks;
    ASSERT_TRUE(faxSwitchPort(nullptr, path.c_str(), true));
    EXPECT_EQ(storedDevice(), "Other Printer");
    EXPECT_TRUE(faxPortSwitched());
    EXPECT_TRUE(faxSwitchPort(nullptr, path.c_str(), false));
    EXPECT_EQ(storedDevice(), "Fake Printer");
    DEVMODEA dm = storedMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmCopies, 1);
    // Nothing to switch back a second time.
    EXPECT_FALSE(faxSwitchPort(nullptr, path.c_str(), false));
    EXPECT_EQ(storedDevice(), "Fake Printer");
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_EQ(fake.live.size(), 1u);   // the printer IC only
}

TEST(Fax, AnUnreadableFileSwitchesNothing)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    // No set-up file was written in this test, so there is nothing to read.
    EXPECT_FALSE(faxSwitchPort(nullptr, home.path("~qzfax.dat").c_str(), true));
    EXPECT_FALSE(faxPortSwitched());
    EXPECT_EQ(storedDevice(), "Fake Printer");
}

TEST(Fax, DamagedSetupFilesGiveAPortOrNone)
{
    PrnHome home;
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    std::string path = home.path("~qzfax.dat");
    writeSetup(path, "Other Printer");
    // Every round damages a copy of these bytes, so the damage does not build up.
    const Bytes good = fileBytes(path);
    Rng rng(2602);
    for (int i = 0; i < 300; ++i) {
        Bytes b = good;
        int flips = 1 + static_cast<int>(rng.below(3));
        // The mask is 1 to 255 and never 0, so each step changes its byte. Two steps on the same
        // byte can still cancel out.
        for (int k = 0; k < flips; ++k)
            b[rng.below(static_cast<uint32_t>(b.size()))] ^= static_cast<uint8_t>(1 + rng.below(255));
        // One file in four is also cut, to anything from nothing to one byte short.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        {
            // The braces close the stream, so the bytes are in the file before it is read.
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        }
        // Counted per round, so a leak is reported together with the bytes that caused it.
        LeakCheck leaks;
        // Either result is fine for a damaged file. After a successful switch the way back must
        // work too, or the next round would start from the wrong printer.
        if (faxSwitchPort(nullptr, path.c_str(), true)) {
            EXPECT_TRUE(faxSwitchPort(nullptr, path.c_str(), false));
        }
        EXPECT_FALSE(faxPortSwitched());
        EXPECT_EQ(storedDevice(), "Fake Printer") << hexOf(b);
        EXPECT_EQ(leaks.delta(), 0) << hexOf(b);
    }
}
