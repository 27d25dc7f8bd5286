// Damaged copies of a saved printer set-up: bytes flipped and overwritten,
// packet lengths and name offsets replaced, the file cut or lengthened, at
// places drawn from a fixed pseudo-random sequence. A copy is either read
// into two blocks that pass their checks or treated as absent; starting the
// printer layer from it ends with a printer, and nothing is left behind.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

const uint32_t kPrnInteresting[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x40, 0x7F, 0x80, 0xFF, 0x100,
                                 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u,
                                 0xFFFFFFFFu, 0xFFFFFFFCu};

// One damage. `names` is where the DEVNAMES packet's length word lies in
// the undamaged file.
void damagePrn(Bytes& b, size_t names, Rng& rng)
{
    if (b.empty()) return;
    const uint32_t value = kPrnInteresting[rng.below(std::size(kPrnInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const uint32_t kind = rng.below(8);
    if (damagePlain(b, at, static_cast<int32_t>(value), kind, rng)) return;
    switch (kind) {
    case 4: {
        // A packet length: replaced, or moved by a few bytes.
        at = rng.below(2) ? 0 : names;
        if (at + 4 > b.size()) break;
        uint32_t old;
        memcpy(&old, &b[at], 4);
        put32(b, at, rng.below(2) ? value : old + rng.below(17) - 8);
        break;
    }
    case 5: {
        // A DEVNAMES offset, or the DEVMODE's own size and driver bytes.
        static const size_t modeFields[] = {offsetof(DEVMODEA, dmSize),
                                            offsetof(DEVMODEA, dmDriverExtra)};
        at = rng.below(2) ? names + 4 + 2 * rng.below(4) : 4 + modeFields[rng.below(2)];
        if (at + 2 <= b.size()) put16(b, at, static_cast<uint16_t>(rng.below(2) ? value : rng.below(80)));
        break;
    }
    case 6: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    default: b.insert(b.end(), 1 + rng.below(12), static_cast<uint8_t>(rng.next())); break;
    }
}

// What the file layer says of a damaged packet; nothing else may be shown.
bool packetMessage(const std::string& text)
{
    return text == "Read error" || text == "Unexpected end of file" || text.rfind("Read packet error at position= ", 0) == 0;
}

class DamagedSetups : public testing::Test {
protected:
    void SetUp() override
    {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        file_ = std::string(tmp) + "prnfuzz" + std::to_string(GetCurrentProcessId()) + ".dat";
    }
    void TearDown() override { DeleteFileA(file_.c_str()); }

    // The saved set-up of a device as bytes.
    Bytes saved(const std::string& device)
    {
        GmHandle dm = FakePrinter::makeDevMode(device);
        GmHandle dn = FakePrinter::makeDevNames("fakedrv", device, "FILE:");
        EXPECT_TRUE(prnWriteSetupFile(file_.c_str(), dm, dn));
        gmFree(dm);
        gmFree(dn);
        return fileBytes(file_);
    }

    // Reads the copy, starts the printer layer from it and makes a DC of
    // the stored set-up. Empty when all went as it must.
    std::string readAndStart(const Bytes& b)
    {
        putFile(file_, b);
        std::string fault;
        FakePrinter fake;
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle dm = nullptr, dn = nullptr;
        const bool read = prnReadSetupFile(nullptr, file_.c_str(), &dm, &dn);
        std::string device;
        if (read) {
            GmLock<> m(dm), n(dn);
            if (!m || !n || !prnDevModeValid(m.get(), gmSize(dm)) ||
                !prnDevNamesValid(n.get(), gmSize(dn)))
                fault += " read blocks that fail their checks";
            char name[64];
            prnGetDeviceName(dn, name, sizeof name);
            device = name;
            if (!boxes.boxes().empty()) fault += " read with a message";
        } else if (dm || dn) {
            fault += " blocks left after a failed read";
        }
        for (const RecordedBox& box : boxes.boxes())
            if (!packetMessage(box.text)) fault += " message '" + box.text + "'";
        gmFree(dm);
        gmFree(dn);

        boxes.clear();
        if (!prnStart(nullptr, file_.c_str())) fault += " no printer";
        const bool known = device == "Fake Printer" || device == "Other Printer";
        if (storedDevice() != (read && known ? device : "Fake Printer"))
            fault += " stored " + storedDevice();
        PrinterDCRec rec;
        if (!prnCreateDCEx(nullptr, 1, 2, 3, &rec)) fault += " no DC";
        prnResetDC(nullptr, 4, 1, 1, &rec);
        prnDeleteDC(&rec);
        gmFree(prnCurDevNamesBlock());
        char caps[64];
        prnGetCaps(DC_PAPERS, caps);
        prnIsDefault();
        char path[MAX_PATH];
        lstrcpyA(path, file_.c_str());
        lstrcatA(path, ".out");
        if (!prnSaveInfo(nullptr, path)) fault += " not saved again";
        DeleteFileA(path);
        prnFree();
        for (const RecordedBox& box : boxes.boxes())
            if (!packetMessage(box.text)) fault += " message '" + box.text + "'";
        if (!fake.live.empty()) fault += " DCs left";
        if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
        return fault;
    }

    void runSeed(uint32_t seed, int copies)
    {
        const Bytes good[] = {saved("Fake Printer"), saved("Other Printer")};
        const size_t names = 4 + sizeof(DEVMODEA) + 16;
        Rng rng(seed);
        for (int k = 0; k < copies; ++k) {
            Bytes b = good[rng.below(2)];
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damagePrn(b, names, rng);
            const std::string fault = readAndStart(b);
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; file "
                              << hexOf(b);
                return;
            }
        }
    }

    std::string file_;
};
}  // namespace

TEST_F(DamagedSetups, SavedSetupsStartTheirPrinter)
{
    EXPECT_EQ(readAndStart(saved("Other Printer")), "");
}

TEST_F(DamagedSetups, FirstSequence) { runSeed(0x9E700001u, 200); }
TEST_F(DamagedSetups, SecondSequence) { runSeed(0x9E700002u, 200); }
