#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/msg.h"
#include "foundation/refdc.h"
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
Bytes setupBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? Bytes(p.get(), p.get() + gmSize(h)) : Bytes();
}

// Settings and the home folder of their own, removed afterwards.
struct SetupFiles : testing::Test {
    std::string title, home;
    void SetUp() override
    {
        // Tests run side by side in separate processes: each has its own
        // program title (so its own registry key) and home folder.
        title = "Prn" + std::to_string(GetCurrentProcessId());
        msgInit(nullptr, title.c_str());
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        home = std::string(tmp) + title;
        CreateDirectoryA(home.c_str(), nullptr);
        cfgSetStr("UserHomeDir", home.c_str());
    }
    void TearDown() override
    {
        DeleteFileA(logPath().c_str());
        DeleteFileA(path("other").c_str());
        RemoveDirectoryA(home.c_str());
        char key[MAX_PATH];
        cfgKeyPath(key, sizeof key);
        RegDeleteKeyA(HKEY_CURRENT_USER, key);
        msgInit(nullptr, nullptr);
    }
    std::string path(const char* name) const { return home + "\\" + name; }
    std::string logPath() const
    {
        char p[MAX_PATH];
        prnLogPath(p);
        return p;
    }
    std::string saved() const
    {
        char v[kCfgMaxText];
        return cfgGetStr("Saved", v) ? v : "<absent>";
    }
    // Writes a set-up file for a device and answers its bytes.
    Bytes writeFor(const std::string& file, const std::string& device)
    {
        GmHandle dm = FakePrinter::makeDevMode(device);
        GmHandle dn = FakePrinter::makeDevNames("fakedrv", device, "FILE:");
        EXPECT_TRUE(prnWriteSetupFile(file.c_str(), dm, dn));
        gmFree(dm);
        gmFree(dn);
        return fileBytes(file);
    }
};
}  // namespace

TEST_F(SetupFiles, LogPathIsInTheHomeFolder)
{
    EXPECT_EQ(logPath(), home + "\\~" + title + "_PrtLog");
}

TEST_F(SetupFiles, TwoPacketsWrittenAndReadBackByteForByte)
{
    LeakCheck leaks;
    GmHandle dm = FakePrinter::makeDevMode("Fake Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Fake Printer", "FILE:");
    const std::string file = path("other");
    ASSERT_TRUE(prnWriteSetupFile(file.c_str(), dm, dn));
    Bytes bytes = fileBytes(file);
    const uint32_t s1 = gmSize(dm), s2 = gmSize(dn);
    ASSERT_EQ(bytes.size(), 8 + s1 + s2);
    int32_t l1, l2;
    memcpy(&l1, bytes.data(), 4);
    memcpy(&l2, bytes.data() + 4 + s1, 4);
    EXPECT_EQ(l1, static_cast<int32_t>(s1 + 4));
    EXPECT_EQ(l2, static_cast<int32_t>(s2 + 4));
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 4 + s1), setupBytes(dm));
    EXPECT_EQ(Bytes(bytes.begin() + 8 + s1, bytes.end()), setupBytes(dn));

    GmHandle rm, rn;
    ASSERT_TRUE(prnReadSetupFile(nullptr, file.c_str(), &rm, &rn));
    EXPECT_EQ(setupBytes(rm), setupBytes(dm));
    EXPECT_EQ(setupBytes(rn), setupBytes(dn));
    ASSERT_TRUE(prnWriteSetupFile(file.c_str(), rm, rn));
    EXPECT_EQ(fileBytes(file), bytes);
    for (GmHandle h : {dm, dn, rm, rn}) gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(SetupFiles, DamagedFilesAreTreatedAsAbsent)
{
    const std::string file = path("other");
    const Bytes good = writeFor(file, "Fake Printer");
    const size_t s1 = sizeof(DEVMODEA) + 16;
    const size_t names = 8 + s1;   // start of the DEVNAMES block
    // A damaged packet is reported by the file layer; blocks that fail
    // their own checks are dropped without a word.
    struct Case {
        const char* name;
        bool reported;
        void (*spoil)(Bytes&, size_t s1, size_t names);
    } cases[] = {
        {"empty file", true, [](Bytes& b, size_t, size_t) { b.clear(); }},
        {"one packet", true, [](Bytes& b, size_t s1, size_t) { b.resize(4 + s1); }},
        {"cut short", true, [](Bytes& b, size_t, size_t) { b.pop_back(); }},
        {"length beyond the file", true, [](Bytes& b, size_t s1, size_t) { put32(b, 4 + s1, 4000); }},
        {"negative length", true, [](Bytes& b, size_t, size_t) { put32(b, 0, -8); }},
        {"trailing bytes", false, [](Bytes& b, size_t, size_t) { b.push_back(0); }},
        {"empty packet", false, [](Bytes& b, size_t, size_t) { put32(b, 0, 4); }},
        {"name offset outside", false, [](Bytes& b, size_t, size_t n) { b[n + 2] = 0xF0; }},
        {"name offset into the head", false, [](Bytes& b, size_t, size_t n) { b[n] = 2; }},
        {"name without NUL", false,
         [](Bytes& b, size_t, size_t n) { memset(b.data() + n + 8, 'x', b.size() - n - 8); }},
        {"driver bytes beyond the block", false,
         [](Bytes& b, size_t, size_t) { b[4 + offsetof(DEVMODEA, dmDriverExtra)] = 200; }},
        {"DEVMODE size too small", false, [](Bytes& b, size_t, size_t) {
             b[4 + offsetof(DEVMODEA, dmSize)] = 8;
             b[4 + offsetof(DEVMODEA, dmSize) + 1] = 0;
         }},
    };
    LeakCheck leaks;
    for (const Case& c : cases) {
        Bytes b = good;
        c.spoil(b, s1, names);
        putFile(file, b);
        MsgRecorder rec;
        GmHandle dm = reinterpret_cast<GmHandle>(1), dn = reinterpret_cast<GmHandle>(1);
        EXPECT_FALSE(prnReadSetupFile(nullptr, file.c_str(), &dm, &dn)) << c.name;
        EXPECT_EQ(dm, nullptr) << c.name;
        EXPECT_EQ(dn, nullptr) << c.name;
        EXPECT_EQ(rec.count() > 0, c.reported) << c.name;
    }
    MsgRecorder rec;
    GmHandle dm, dn;
    EXPECT_FALSE(prnReadSetupFile(nullptr, path("missing").c_str(), &dm, &dn));
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(SetupFiles, SavedSettingChoosesTheFile)
{
    FakePrinter fake;
    MsgRecorder rec;
    writeFor(logPath(), "Other Printer");

    ASSERT_TRUE(prnStartSaved(nullptr));   // setting absent: the default
    EXPECT_EQ(storedDevice(), "Fake Printer");
    cfgSetStr("Saved", "DEFAULT");
    ASSERT_TRUE(prnStartSaved(nullptr));
    EXPECT_EQ(storedDevice(), "Fake Printer");
    cfgSetStr("Saved", "local");
    ASSERT_TRUE(prnStartSaved(nullptr));
    EXPECT_EQ(storedDevice(), "Other Printer");
    EXPECT_FALSE(prnIsDefault());

    writeFor(logPath(), "Gone Printer");   // no longer installed: quietly the default
    ASSERT_TRUE(prnStartSaved(nullptr));
    EXPECT_EQ(storedDevice(), "Fake Printer");
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(fake.live.size(), 1u);       // one IC; the old ones were deleted
}

TEST_F(SetupFiles, SetupCommandSavesANonDefaultChoice)
{
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));

    // Same printer and set-up: no question, nothing written.
    EXPECT_TRUE(prnSetupCommand(nullptr));
    EXPECT_EQ(fake.dialogFlags.back(), static_cast<DWORD>(PD_PRINTSETUP | PD_RETURNIC));
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(saved(), "<absent>");

    fake.setupChoice = "Other Printer";
    rec.answer(IDNO);
    EXPECT_TRUE(prnSetupCommand(nullptr));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Use the new selection the next time the program is started?");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(saved(), "DEFAULT");
    EXPECT_EQ(GetFileAttributesA(logPath().c_str()), INVALID_FILE_ATTRIBUTES);

    fake.setupChoice = "Fake Printer";   // back to the default: no question
    cfgSetStr("Saved", "LOCAL");
    EXPECT_TRUE(prnSetupCommand(nullptr));
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(saved(), "DEFAULT");

    fake.setupChoice = "Other Printer";
    rec.answer(IDYES);
    EXPECT_TRUE(prnSetupCommand(nullptr));
    EXPECT_EQ(saved(), "LOCAL");
    GmHandle dm, dn;
    ASSERT_TRUE(prnReadSetupFile(nullptr, logPath().c_str(), &dm, &dn));
    char name[64];
    prnGetDeviceName(dn, name, sizeof name);
    EXPECT_STREQ(name, "Other Printer");
    gmFree(dm);
    gmFree(dn);
}

TEST_F(SetupFiles, LocalIsWrittenOnlyAfterTheFileWas)
{
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    cfgSetStr("UserHomeDir", (home + "\\no such folder").c_str());
    fake.setupChoice = "Other Printer";
    rec.answer(IDYES);
    EXPECT_TRUE(prnSetupCommand(nullptr));
    ASSERT_EQ(rec.count(), 3u);   // the question, the file layer's report, ours
    EXPECT_EQ(rec.last().text, "Error saving printer info.");
    EXPECT_EQ(saved(), "DEFAULT");
}

TEST_F(SetupFiles, CancelledSetupShowsNothing)
{
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    fake.setupCancels = true;
    bool names = true, mode = true;
    EXPECT_FALSE(prnSetup(nullptr, &names, &mode));
    EXPECT_FALSE(names);
    EXPECT_FALSE(mode);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(storedDevice(), "Fake Printer");
}

TEST_F(SetupFiles, FreeingThePrinterLetsTextMeasureOnTheScreenAgain)
{
    FakePrinter fake;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    ASSERT_NE(nullptr, prnGetIC());
    EXPECT_EQ(prnGetIC(), txGetRefDC());
    prnFree();
    EXPECT_EQ(nullptr, prnGetIC());
    EXPECT_EQ(nullptr, txGetRefDC());
}
