// Damaged outside bytes: form database definitions with fields overwritten
// at places drawn from a fixed pseudo-random sequence, damaged token files,
// and random equation texts. Each must end with a value, a code or a
// refusal, with no read past the bytes given and no block left behind.
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <string>
#include "formlogic/expr.h"
#include "formlogic/fdb.h"
#include "formlogic/tkn.h"
#include "tests/formlogic/exprtest_util.h"
#include "tests/formlogic/fdbtest_util.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Values on and next to the sizes the image is walked by, 40 for a block head and 70 for the first
// block's place, together with the limits of 16 and 32 bit fields. As a signed 16 bit count,
// 0x8000 and 0xFFFF read back as -32768 and -1.
const int32_t kInteresting[] = {0, 1, 6, 7, 38, 39, 40, 41, 69, 70, 71, 200, 307, 0x7FFF,
                                0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, INT32_MIN, -1, -40, 1000};

// Offsets a damage aims at: the total, the block count, each block's length
// and entry count, and each entry's type.
std::vector<size_t> fieldsOf(const Bytes& b)
{
    std::vector<size_t> at = {0, 40};
    // Holds only for a sound image: a block length of 0 would never advance the loop, and strlen
    // relies on every name having its NUL. So the test calls this on the undamaged bytes alone.
    for (size_t block = 70; block + 40 <= b.size();) {
        at.push_back(block);
        at.push_back(block + 38);
        int32_t length = get32(b, block);
        size_t entry = block + 40;
        // An entry needs at least 7 bytes, 6 fixed ones and the NUL of an empty name.
        while (entry + 7 <= block + static_cast<size_t>(length)) {
            at.push_back(entry);
            // An entry named QTY takes 6 + 3 + 1 = 10 bytes, so the next one starts 10 further on.
            entry += 6 + strlen(reinterpret_cast<const char*>(&b[entry + 6])) + 1;
        }
        block += static_cast<size_t>(length);
    }
    return at;
}

// Makes one change to an image that must not be empty, since a position is drawn from its size.
// The fixed seed ties each copy to the order of the draws: one more or one fewer here changes
// every copy after it.
void damage(Bytes& b, const std::vector<size_t>& fields, Rng& rng)
{
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(6)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); break;
    case 2:
        at = fields[rng.below(static_cast<uint32_t>(fields.size()))];
        // The offsets were taken from the whole image. An earlier cut in the same copy may have
        // left this one beyond the end, so the write is skipped then.
        if (at + 4 <= b.size()) put32(b, at, value);
        break;
    case 3:
        at = fields[rng.below(static_cast<uint32_t>(fields.size()))];
        if (at + 2 <= b.size()) put16(b, at, value);
        break;
    // The new size may be anything from 0 to the present size. An image cut to nothing ends the
    // caller's damage loop.
    case 4: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
    default:
        // A name's NUL overwritten, so that it runs into the next entry.
        for (size_t i = 70 + rng.below(static_cast<uint32_t>(b.size() - 70)); i < b.size(); ++i)
            if (b[i] == 0) {
                b[i] = 'Z';
                break;
            }
        break;
    }
}

// Sends one image through the raw byte readers first and then through the handle functions, ending
// with two renames. The answers are mostly ignored, because with damaged input it counts only that
// each call returns, stays within the bytes and gives back its locks and blocks.
void walkEverything(const unsigned char* p, size_t n)
{
    fdbIsSound(p, static_cast<uint32_t>(n));
    // The block count at 40 and the blocks from 70 on can be handed over only if the head is there
    // in full.
    if (n >= 70) {
        int16_t blocks;
        memcpy(&blocks, p + 40, 2);
        // The count goes in as read, so it may be negative or far larger than the blocks that
        // follow.
        fdbImageBlockCount(p + 70, blocks, static_cast<int32_t>(n - 70));
        FormDbTypeInfo t;
        fdbFindInBlock(p + 70, static_cast<int32_t>(n - 70), "QTY", &t);
    }
    GmHandle fid = gmFromBytes(p, static_cast<int32_t>(n));
    int16_t count = 0, error = 0;
    for (int16_t filter = 0; filter <= 4; ++filter) gmFree(fdbListFields(fid, '|', filter, &count));
    gmFree(fdbNamedFieldArray(fid, &count));
    gmFree(fdbValueFieldArray(fid, &count));
    gmFree(fdbParseFieldList(fid, "NAME,QTY TOTAL", &count, &error));
    gmFree(fdbMapFieldList(fid, "PRICE|PIC|", '|', &count));
    // Starts at -1 so that a negative index is tried on each lookup as well.
    for (int32_t i = -1; i < 11; ++i) {
        FormDbTypeInfo t;
        int16_t block, inBlock;
        int32_t offset;
        char name[32];
        fdbEntryOffset(fid, i);
        fdbGetEntryAt(fid, i, &t, &block, &inBlock, &offset);
        fdbGetFieldAt(fid, i, &t, name);
        fdbBlockFirstIndex(fid, static_cast<int16_t>(i));
    }
    FormDbFieldInfo info;
    FormDbShortField shortInfo;
    FormDbTypeInfo t;
    int16_t block;
    fdbLookupField(fid, "total", &info);
    fdbFindField(fid, "PRICE", &t, &block);
    fdbFieldInfo(fid, "PIC", &shortInfo);
    FormDbIter it;
    // The empty body is enough: stepping over damaged lengths and names is what is tried here.
    for (const uint8_t* e = fdbIterStart(&it, fid); e; e = fdbIterNext(&it)) {
    }
    fdbIterEnd(&it);
    if (fdbLockHead(fid)) gmUnlock(fid);
    int16_t changed;
    // The result replaces the handle, since a longer name may need a block at another place.
    fid = fdbRenameField(fid, 2, "A_LONGER_NAME", &changed);
    fid = fdbRenameField(fid, 7, "", &changed);
    // A rename that reports a change must leave a sound image. If the second one reports none, the
    // image may be as damaged as it came.
    EXPECT_TRUE(fdbIsSound(gmLock(fid), gmSize(fid)) || !changed);
    gmUnlock(fid);
    // With the lock above given back, a count other than 0 means that one of the calls kept its
    // own.
    EXPECT_EQ(gmLockCount(fid), 0);
    gmFree(fid);
}
}  // namespace

TEST(DamagedInput, FormDatabaseDefinitions)
{
    LeakCheck leaks;
    const Bytes good = fdbBytes(samplePages());
    const std::vector<size_t> fields = fieldsOf(good);
    GuardedBytes guard(8192);
    Rng rng(20261212);
    int refused = 0;
    for (int copy = 0; copy < 500; ++copy) {
        // Each copy starts from the sound image, so damage adds up only within a copy, one to
        // three times.
        Bytes b = good;
        const int damages = 1 + static_cast<int>(rng.below(3));
        for (int k = 0; k < damages && !b.empty(); ++k) damage(b, fields, rng);
        // A failure prints the whole image in hex, which is enough to repeat that copy alone.
        SCOPED_TRACE(hexOf(b));
        walkEverything(guard.place(b), b.size());
        if (!fdbIsSound(b.data(), static_cast<uint32_t>(b.size()))) ++refused;
    }
    EXPECT_GT(refused, 100);   // the damage does reach the checks
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DamagedInput, TokenFiles)
{
    FlTestDir dir;
    MsgRecorder rec;
    LeakCheck leaks;
    const std::string good = "[file type = dbtoken]\r\norders.xdb";
    const std::string path = dir.path("t.tkn");
    Rng rng(7);
    for (int copy = 0; copy < 150; ++copy) {
        std::string b = good;
        // One byte replaced, the text cut short, up to 699 letters put in, or one to three line
        // feeds put in.
        switch (rng.below(4)) {
        case 0: b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<char>(rng.next()); break;
        case 1: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
        case 2: b.insert(rng.below(static_cast<uint32_t>(b.size())), std::string(rng.below(700), 'x')); break;
        default: b.insert(rng.below(static_cast<uint32_t>(b.size())), std::string(1 + rng.below(3), '\n')); break;
        }
        dir.write("t.tkn", b);
        char name[kTknNameMax + 1];
        // The filler is not zero, so a refusal passes only if the call itself wrote the empty
        // name.
        memset(name, 0x55, sizeof name);
        // The last argument alternates, so both of its settings meet damaged files.
        const bool ok = tknReadDbName(nullptr, path.c_str(), name, sizeof name, copy % 2 == 0);
        if (ok) {
            EXPECT_LE(strlen(name), static_cast<size_t>(kTknNameMax));
        } else {
            EXPECT_EQ(name[0], 0);
        }
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DamagedInput, EquationTexts)
{
    ExprTable table;
    table.fields["X"] = {kIbExprEmpty, 0};
    table.fields["Y"] = {0, 2};
    ExprTableGuard lookups(&table);
    MsgRecorder rec;
    LeakCheck leaks;
    // Digits, operators, quotes and letters that can form SUM, cell references and the table's X
    // and Y, so that some texts get past the first character.
    static const char kAlphabet[] = "0123456789.eE+-*/%()!<>=&|,:# \t\"ABCSUMXYZaqvIW";
    GuardedBytes guard;
    Rng rng(314159);
    for (int copy = 0; copy < 1500; ++copy) {
        std::string text;
        const uint32_t n = rng.below(301);
        for (uint32_t i = 0; i < n; ++i) {
            // About one character in ten is any byte from 1 to 255. Zero is left out because it
            // would end the text early.
            const uint32_t pick = rng.below(10);
            text += pick == 0 ? static_cast<char>(1 + rng.below(255))
                              : kAlphabet[rng.below(sizeof kAlphabet - 1)];
        }
        SCOPED_TRACE(text);
        // The NUL is placed with the text, so it is the last byte the evaluator may read.
        const char* placed = reinterpret_cast<const char*>(guard.place(text.c_str(), text.size() + 1));
        double v = 0;
        const int rc = exprEval(placed, &v);
        EXPECT_TRUE(rc == 0 || rc == 1 || rc == -1 || (rc <= -10 && rc >= -34)) << rc;
        // Result code 1 goes with a truth value, so nothing but 0 and 1 is accepted for it.
        if (rc == 1) {
            EXPECT_TRUE(v == 0.0 || v == 1.0);
        }
        // The error text is a block the caller must free, or the leak count at the end would grow.
        gmFree(exprLastErrText());
        if (exprRelocRefs(placed, 3, 3, 255, 255)) {
            GmHandle out = nullptr;
            exprRelocWrite(&out, 4, 5);
            gmFree(out);
        }
        // Called whether or not references were found, so that nothing kept from this text reaches
        // the next one.
        exprRelocFree();
    }
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
