// Damaged copies of a saved form: bytes flipped and overwritten at places
// drawn from a fixed pseudo-random sequence. Every copy is opened and every
// page loaded; each must end with a form, or with a message and no form, and
// leave no block behind.
#include <gtest/gtest.h>
#include <cstdint>
#include <iterator>
#include <string>
#include "model/pwform.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
class DamagedCopies : public WarmTest {};

// The bytes of a saved form of three pages with a base page, a group whose
// member has an attached object, a check box (stored scrambled) and a
// password.
const Bytes& savedForm()
{
    static Bytes bytes;
    if (!bytes.empty()) return bytes;
    ScratchDir dir;
    GmHandle form = richForm();
    pgAppendObj(pgdGetPage(frmGetPgd(form), 1), newCheck("Agree"));
    form = frmSetPassword(form, "Fuzzing");
    if (qzfSaveForm(nullptr, dir.file("whole.qz").c_str(), form, false, false))
        bytes = readBytes(dir.file("whole.qz"));
    frmFree(form);
    return bytes;
}

const int32_t kInteresting[] = {0, 1, 2, 4, 6, 20, 66, 72, 86, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000,
                                0xFFFF, 0x10000, 0x7FFFFFFF, INT32_MIN, -1, -2, -72, 1000};

// Types a damaged head may take: every way a record is converted, and the
// ones that hold members or are replaced on reading.
const int16_t kTypes[] = {0, 7, 14, 39, 40, 41, 42, 43, 44, 45, 51, 52, 54, 57, 80, 84, 85, 88,
                          90, 96, 116, 124, 140, 211, 500, 1000, 1002, int16_t(0x8000 | 90),
                          int16_t(0x8000 | 44), int16_t(0x8000 | 7), -1};

// Where the object records of the saved form begin: a plausible length, a
// type the form holds and a name that fits.
std::vector<size_t> recordHeads(const Bytes& b)
{
    std::vector<size_t> out;
    for (size_t at = 0; at + 72 <= b.size(); ++at) {
        const int32_t length = get32(b, at);
        const int16_t type = static_cast<int16_t>(get16(b, at + 4) & 0x7FFF);
        if (length >= 72 && length < 600 && b[at + 7] <= 32 &&
            (type == kObtRectangle || type == kObtGroup || type == kObtPage || type == kObtCheckbox))
            out.push_back(at);
    }
    return out;
}

// One damage at a place drawn from the generator: a bit flipped, a byte or a
// word overwritten anywhere, or a field of an object record's head.
void damage(Bytes& b, const std::vector<size_t>& heads, Rng& rng)
{
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    if (damagePlain(b, at, value, rng.below(5), rng)) return;
    at = heads[rng.below(static_cast<uint32_t>(heads.size()))];
    switch (rng.below(4)) {
    case 0: put32(b, at, rng.below(2) ? value : get32(b, at) + static_cast<int32_t>(rng.below(17)) - 8); break;
    case 1: put16(b, at + 4, kTypes[rng.below(std::size(kTypes))]); break;
    case 2: b[at + 7] = static_cast<uint8_t>(rng.below(40)); break;
    default: put16(b, at + 58 + 2 * rng.below(7), static_cast<int>(rng.below(2))); break;
    }
}

// Opens the bytes as a page file and loads every page. Empty when all went
// as it must; else what went wrong.
std::string openAndLoadAll(const Bytes& b, const std::string& path)
{
    writeBytes(path, b);
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    std::string fault;
    if (!form) {
        if (boxes.boxes().empty()) fault = "no form and no message";
    } else {
        GmHandle ws = wsNew(form);
        for (int16_t i = 0; i < wsGetPageCount(ws); ++i) wsGetPage(ws, i);
        wsFree(ws);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    DeleteFileA(path.c_str());
    return fault;
}

// Runs the damaged copies of one seed; each copy carries one to three
// damages.
void runSeed(uint32_t seed, int copies)
{
    const Bytes& whole = savedForm();
    ASSERT_GT(whole.size(), 1000u);
    OwnTempFolder temp;
    ScratchDir dir;
    const std::string path = dir.file("damaged.qz");
    const std::vector<size_t> heads = recordHeads(whole);
    ASSERT_GE(heads.size(), 14u);
    Rng rng(seed);
    for (int k = 0; k < copies; ++k) {
        Bytes b = whole;
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damage(b, heads, rng);
        const std::string fault = openAndLoadAll(b, path);
        if (fault.empty()) continue;
        // The damages as offset:old>new, enough to rebuild the copy.
        std::string diff;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] != whole[i])
                diff += " " + std::to_string(i) + ":" + hexOf(Bytes{whole[i]}) + ">" + hexOf(Bytes{b[i]});
        ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; damages" << diff;
        return;
    }
}
}  // namespace

TEST_F(DamagedCopies, FirstSequence) { runSeed(0x51A7E001u, 800); }
TEST_F(DamagedCopies, SecondSequence) { runSeed(0x51A7E002u, 800); }
TEST_F(DamagedCopies, ThirdSequence) { runSeed(0x51A7E003u, 800); }
