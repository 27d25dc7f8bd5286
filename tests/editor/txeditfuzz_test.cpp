// Damaged text records in file layout, at places drawn from a fixed
// pseudo-random sequence: every record the page-file reader accepts is also
// opened for editing, rebuilt from its lines and closed, with no message, no
// leak and a sound record at the end.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "richtext/txtext.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// A text record in file layout: type 90 (the 110-byte format block) or the
// older type 40 (68 bytes), with tab stops and rich text.
Bytes textRecord(int16_t type, const std::string& text, int tabs)
{
    const size_t block = type == 90 ? 110 : 68;
    Bytes b(kQzfHeadSize + 4 + 8 + block);
    put16(b, 4, type);
    b[6] = 1;
    b[7] = 4;
    put32(b, 16, 2880);
    put32(b, 20, 1440);
    memcpy(&b[kQzfHeadSize], "Txt", 4);
    const size_t f = kQzfHeadSize + 4 + 8;
    put16(b, f, -240);
    put16(b, f + 8, 400);
    memcpy(&b[f + 18], "Arial", 6);
    b[f + 56] = 1;
    if (type == 90) {
        b[f + 57] = 4;
        put32(b, f + 66, tabs);
        put32(b, f + 74, static_cast<int32_t>(text.size() + 1));
    } else {
        b[f + 57] = static_cast<uint8_t>(tabs);
        put16(b, f + 62, static_cast<int>(text.size() + 1));
        b[f + 64] = 4;
    }
    for (int i = 0; i < tabs; ++i) {
        b.resize(b.size() + 4);
        put32(b, b.size() - 4, 720 * (i + 1));
    }
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

const std::vector<Bytes>& samples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    const std::string laid = Rt().lineInfo(6, 600, 240, 180).t("Hello ").lineInfo(30000, 500, 240, 180).t("world\r").lineInfo(0).s();
    const std::string rich = Rt().t("a ").code(kTxBoldOn).t("bold\tx\r\n").i32(50, 0xFF0000).t("blue\rend").s();
    for (int16_t t : {int16_t(90), int16_t(40)}) {
        all.push_back(textRecord(t, laid, 0));
        all.push_back(textRecord(t, rich, 2));
        all.push_back(textRecord(t, "plain", 0));
        all.push_back(textRecord(t, "", 1));
    }
    return all;
}

const int32_t kInteresting[] = {0, 1, 2, 5, 13, 31, 32, 33, 100, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                                0x10000, 0x7FFFFFFF, INT32_MIN, -1, -2, 1000};

void damage(Bytes& b, Rng& rng)
{
    if (b.size() < 8) return;
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const uint32_t kind = rng.below(6);
    if (damagePlain(b, at, value, kind, rng)) return;
    if (kind == 4) {
        // The format block's counts, or the text's own bytes near its start.
        at = kQzfHeadSize + b[7] + 8 + rng.below(150);
        if (at + 4 <= b.size()) {
            if (rng.below(2)) put32(b, at, value);
            else put16(b, at, value);
        }
        return;
    }
    b.resize(rng.below(static_cast<uint32_t>(b.size())));
}

// Empty when the record was refused properly or read, edited and rebuilt as
// it must be.
std::string readAndEdit(const Bytes& b, GuardedBytes& guard, bool* edited)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    *edited = false;
    GmHandle m = qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size()));
    if (m && obGetType(m) == kObtText) {
        {
            GmLock<ObjRec> r(m);
            obClearLinks(r.get());
        }
        boxes.clear();
        if (txStartEdit(nullptr, m, 0, 0) != 1) fault += " did not open";
        if (!txGetFirstLine()) fault += " opened without lines";
        if (!txGetCaretLine()) fault += " opened without a caret line";
        txMarkModified(nullptr);
        if (txBuildEditObj(nullptr) != m) fault += " not rebuilt";
        txCloseEdit(nullptr);
        if (txGetEditObj()) fault += " still open";
        if (!obIsWellFormed(m)) fault += " rebuilt record not well formed";
        if (txGetTextLen(m) > 0) {
            char* t = txLockText(m);
            if (!t) fault += " rebuilt text unsound";
            else {
                if (txCheckText(t, txGetTextLen(m)) < 0) fault += " rebuilt text fails the check";
                gmUnlock(m);
            }
        }
        // A text read as fitted to a curve is straightened, with its word.
        for (const RecordedBox& box : boxes.boxes())
            if (box.text != "The curved text will be straightened for editing.") fault += " showed '" + box.text + "'";
        *edited = true;
    }
    obFreeTree(m);
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

void runSeed(uint32_t seed, int copies)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    Rng rng(seed);
    int edited = 0;
    for (int k = 0; k < copies; ++k) {
        Bytes b = samples()[rng.below(static_cast<uint32_t>(samples().size()))];
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damage(b, rng);
        // Records turned into other types are the object reader's own tests'.
        int16_t type = 0;
        if (b.size() >= 6) memcpy(&type, &b[4], 2);
        if (type != 40 && type != 90) continue;
        bool was = false;
        const std::string fault = readAndEdit(b, guard, &was);
        edited += was;
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
            return;
        }
    }
    EXPECT_GT(edited, copies / 4);
}

}  // namespace

TEST(TxEditDamagedTexts, UndamagedSamplesAreEditedAndRebuilt)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const Bytes& b : samples()) {
        bool edited = false;
        EXPECT_EQ("", readAndEdit(b, guard, &edited)) << hexOf(b);
        EXPECT_TRUE(edited) << hexOf(b);
    }
}

TEST(TxEditDamagedTexts, FirstSequence) { runSeed(0x7E010001u, 1500); }
TEST(TxEditDamagedTexts, SecondSequence) { runSeed(0x7E010002u, 1500); }
