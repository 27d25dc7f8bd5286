// Damaged page blocks read both ways: from the file record by record and
// from memory after one read of the block. Both must give the same page (or
// none) with the same messages, and leave no block behind.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
class DamagedBlocks : public WarmTest {};

// A page block of a rich page: records, a group with an attached member,
// extra data, layer lists and a palette.
Bytes pageBlock()
{
    GmHandle form = richForm();
    GmHandle page = pgdGetPage(frmGetPgd(form), 0);
    ScratchDir dir;
    const std::string path = dir.file("page.bin");
    HANDLE h = flCreate(path.c_str(), false);
    // The page belongs to the form, so it has to be written before the form is freed.
    qzfWritePage(h, page);
    flClose(h);
    frmFree(form);
    return readBytes(path);
}

// All that one read lets a caller see: whether a page came out, what remains of the byte counter,
// the messages in order and the records. The two readers agree only if all four are equal.
struct Outcome {
    bool page = false;
    int32_t left = 0;
    std::vector<std::string> texts;
    std::vector<Bytes> records;
    bool operator==(const Outcome& o) const
    {
        return page == o.page && left == o.left && texts == o.texts && records == o.records;
    }
};

// The size is passed apart from the file, since the counter given to the reader may claim more
// than the file holds.
Outcome fromFile(const std::string& path, int32_t size)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    Outcome o;
    HANDLE h = flOpenReadQuiet(path.c_str());
    o.left = size;
    GmHandle page = qzfReadPage(h, &o.left);
    flClose(h);
    for (const RecordedBox& r : boxes.boxes()) o.texts.push_back(r.text);
    o.page = page != nullptr;
    // Copied out before the page is freed; the leak check after that then covers pages that were
    // read as well as refused ones.
    if (page) o.records = recordsOf(page);
    pgFree(page);
    EXPECT_EQ(leaks.delta(), 0);
    return o;
}

Outcome fromMemory(Bytes b, int32_t size)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    Outcome o;
    // The source is given the address of the vector's own bytes, so b must stay unchanged and
    // alive until the read is done.
    FlSource src = flMemSource(b.data(), static_cast<uint32_t>(b.size()), 0);
    o.left = size;
    GmHandle page = qzfReadPageFrom(&src, &o.left);
    for (const RecordedBox& r : boxes.boxes()) o.texts.push_back(r.text);
    o.page = page != nullptr;
    if (page) o.records = recordsOf(page);
    pgFree(page);
    EXPECT_EQ(leaks.delta(), 0);
    return o;
}

void runPageSeed(uint32_t seed, int copies)
{
    const Bytes whole = pageBlock();
    ASSERT_GT(whole.size(), 600u);
    ScratchDir dir;
    const std::string path = dir.file("damaged.bin");
    // A fixed seed gives the same damage on each run, so the seed and copy number in a failure are
    // enough to repeat it.
    Rng rng(seed);
    const int32_t values[] = {0, 1, 3, 4, 6, 72, 0x7F, 0xFFFF, 0x7FFFFFFF, -1, 1000};
    for (int k = 0; k < copies; ++k) {
        Bytes b = whole;
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            switch (rng.below(3)) {
            case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
            // A value is written only where all four bytes fit: in a block of 700 bytes, position
            // 696 is the last one that does, and 697 is skipped.
            case 1: if (at + 4 <= b.size()) put32(b, at, values[rng.below(11)]); break;
            default: b.resize(at); break;   // cut short
            }
        }
        // The counter sometimes claims more than the bytes hold.
        const int32_t size = static_cast<int32_t>(b.size()) + (rng.below(4) == 0 ? 16 : 0);
        writeBytes(path, b);
        const Outcome file = fromFile(path, size), memory = fromMemory(b, size);
        if (!(file == memory)) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ": file " << file.page << " "
                          << file.texts.size() << " texts, memory " << memory.page << " "
                          << memory.texts.size() << " texts";
            // The first difference ends the run.
            return;
        }
    }
}
}  // namespace

TEST_F(DamagedBlocks, TheUndamagedBlockReadsAlikeBothWays)
{
    const Bytes whole = pageBlock();
    ScratchDir dir;
    writeBytes(dir.file("whole.bin"), whole);
    const int32_t size = static_cast<int32_t>(whole.size());
    const Outcome file = fromFile(dir.file("whole.bin"), size), memory = fromMemory(whole, size);
    EXPECT_TRUE(memory.page);
    // The counter must come down to exactly 0: the page's parts account for the whole block.
    EXPECT_EQ(memory.left, 0);
    EXPECT_TRUE(memory.texts.empty());
    EXPECT_TRUE(file == memory);
}

TEST_F(DamagedBlocks, FirstSequence) { runPageSeed(0xB10C0001u, 300); }
TEST_F(DamagedBlocks, SecondSequence) { runPageSeed(0xB10C0002u, 300); }
