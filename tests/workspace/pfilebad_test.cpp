// Damaged page files and failing saves: each ends with a message and no
// form, leaks nothing, and a failed save leaves the old file as it was.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "model/fopen.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
class DamagedFile : public WarmTest {};
class FailedSave : public WarmTest {};

// The 10 bytes are the layer state with all its lists empty: five 16-bit fields between the page
// record and the first object.
const size_t kRect = kGoldenPage + kGoldenPageRec + 10;   // the rectangle's packet

// What an attempt to open left behind. It holds only whether there was a form, since openBytes has
// freed the handle by the time it returns.
struct Opened {
    bool form;
    std::vector<std::string> texts;
};

// Writes the bytes to a fresh folder, opens them at the given page and returns the messages in the
// order they were shown. The leak check sits in here, so each test that goes through this helper
// also proves that a refused file gives back all its memory.
Opened openBytes(const Bytes& b, int index = 0)
{
    ScratchDir dir;
    writeBytes(dir.file("bad.qz"), b);
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, dir.file("bad.qz").c_str(), index, &page);
    Opened o{form != nullptr, {}};
    for (const RecordedBox& r : boxes.boxes()) o.texts.push_back(r.text);
    // Runs with a null form whenever the file was refused; a form that did open takes its page
    // with it.
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
    return o;
}

// A saved form of two pages and the offset of its page-size array.
Bytes twoPages(size_t* array)
{
    ScratchDir dir;
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("A", 100)}));
    frmAddPage(form, pageWith({newRect("B", 200)}));
    qzfSaveForm(nullptr, dir.file("two.qz").c_str(), form, false, false);
    frmFree(form);
    Bytes b = readBytes(dir.file("two.qz"));
    *array = 40 + get32(b, 40) + 20;
    return b;
}

// The one-page fixture whose rectangle became a bare 72-byte record of type
// 88 (a type copied whole): no room for the object header's link slots. Once
// found by the damaged-copies test; the reader used to take it as a whole
// object and wrote past its block.
const char kShortWholeRecord[] =
    "517576616E650000332E300000000000464F524D00000000000000000000005F0A0200000000000042000000EA037856"
    "3412676F6C64656E2E717A00000000000000000000000000130040200100040000000000070004030201000000000000"
    "00000000FFFF000000001400000001010005100002000300020000000000C0010000E8030100E8170000F01E0000D02F"
    "0000E03D00000000000000000000000000000000000000000000FFFF0000FFFF00000000000000000000000000000000"
    "000000000000000000010000030000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000020000000000100000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000001000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000001005E0000000000000000000000"
    "0200000000000A0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000100000000004800000058000100A0050000400B0000D002000068010000000000000F0001000000000099663300"
    "00000000FFFF0000FFFF00000000000000000000000000000000000000000000";

// Writes stop for good after a budget of bytes, as on a full disk.
int64_t g_budget = 0;
// The hooks found in place when DiskFull was made. limitedWrite passes its bytes on to them, and
// the destructor puts them back.
FlOsHooks g_real;
// Writes what the budget still allows and fails if that is less than asked for. With 41 left, a
// write of 40 succeeds and leaves 1; a following write of 8 puts 1 byte on the disk and fails, and
// after that nothing more is written.
BOOL WINAPI limitedWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    // The inner max keeps a negative budget from turning into a huge unsigned count.
    DWORD take = static_cast<DWORD>(std::min<int64_t>(n, std::max<int64_t>(g_budget, 0)));
    DWORD done = 0;
    if (take) g_real.writeFile(h, p, take, &done, o);
    // Lowered by what was really written, not by what was tried.
    g_budget -= done;
    if (put) *put = done;
    // A write cut short is reported as a failure even though some bytes have reached the file, so
    // the save code has a half-written file to clear away.
    if (done < n) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return TRUE;
}

// Limits writing for as long as the object lives. The budget and the real hooks are globals, so
// only one may exist at a time: a second would save limitedWrite as the real function, which would
// then call itself without end.
class DiskFull {
public:
    explicit DiskFull(int64_t budget)
    {
        g_budget = budget;
        // The hooks must be read before they are replaced. The copy changes writeFile alone, so
        // reading, renaming and the rest go on as usual.
        g_real = flGetOsHooks();
        FlOsHooks h = g_real;
        h.writeFile = limitedWrite;
        flSetOsHooks(&h);
    }
    ~DiskFull() { flSetOsHooks(&g_real); }
};
}  // namespace

TEST_F(DamagedFile, TruncatedAtEveryOffset)
{
    const Bytes golden = goldenBytes();
    // Each length from 0 up to one byte short of the whole is tried, so every cut loses at least
    // the last byte.
    for (size_t k = 0; k < golden.size(); ++k) {
        Opened o = openBytes(Bytes(golden.begin(), golden.begin() + k));
        EXPECT_FALSE(o.form) << k;
        EXPECT_FALSE(o.texts.empty()) << k;
        if (k == 0) EXPECT_EQ(o.texts.back(), "No data in file");
    }
}

TEST_F(DamagedFile, SizeArrayOfTheWrongLengthOrTotal)
{
    size_t at;
    Bytes b = twoPages(&at);
    Bytes longer = b;
    // A length of 16 would fit three pages, 4 + 3 * 4, but the form has two. The messages come
    // from the inside out, each level adding its own.
    put32(longer, at, 16);
    Opened o = openBytes(longer, 1);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, (std::vector<std::string>{
                           "Read error.  Size array length parameter not consistent with the number of pages.",
                           "nPages != npages in CreatePGDList", "Read file failed."}));

    Bytes total = b;
    // The array's length stays right but its sizes now add up to 4 bytes less than the file holds.
    put32(total, at + 8, get32(b, at + 8) - 4);
    o = openBytes(total, 0);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, (std::vector<std::string>{"Read error, total page size does not match the file size.",
                                                 "Read file failed."}));

    // A size that moves bytes from one page to the other is refused when the
    // page no longer lies where its bytes are.
    Bytes shifted = b;
    // The total stays the same, so the check on the sum passes. The second page now seems to start
    // 8 bytes late, and the error shows only when that page is read.
    put32(shifted, at + 4, get32(b, at + 4) + 8);
    put32(shifted, at + 8, get32(b, at + 8) - 8);
    o = openBytes(shifted, 1);
    EXPECT_FALSE(o.form);
    EXPECT_FALSE(o.texts.empty());
}

TEST_F(DamagedFile, PacketLengthsOneToThree)
{
    // The form packet, the view settings and the rectangle's packet. A length counts its own four
    // bytes, so 1 to 3 can't be true, and a reader that subtracts 4 from it would get a negative
    // count.
    for (size_t at : {size_t(40), size_t(106), kRect}) {
        for (int n = 1; n <= 3; ++n) {
            Bytes b = goldenBytes();
            put32(b, at, n);
            Opened o = openBytes(b);
            EXPECT_FALSE(o.form) << at << " " << n;
            ASSERT_FALSE(o.texts.empty()) << at << " " << n;
            // For the rectangle only some message is required, not a particular one.
            if (at != kRect) EXPECT_EQ(o.texts.back(), "Read file failed.");
        }
    }
    // A form packet too short for its fields.
    Bytes b = goldenBytes();
    put32(b, 40, 30);
    EXPECT_FALSE(openBytes(b).form);
}

TEST_F(DamagedFile, NegativeOldWsbLength)
{
    Bytes b = goldenBytes();
    memcpy(&b[8], "2.1", 3);
    b.erase(b.begin() + 106, b.begin() + 126);
    // The length is -5 in little-endian order. Taken as unsigned it would ask for almost 4 GB, so
    // it must be refused before it is used as a size.
    Bytes wsb = {0xFB, 0xFF, 0xFF, 0xFF};
    b.insert(b.begin() + 106, wsb.begin(), wsb.end());
    Opened o = openBytes(b);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, (std::vector<std::string>{"Read Old WSB failed", "Read file failed."}));
}

TEST_F(DamagedFile, DeepNestingIsRefusedAndLongChainsAreRead)
{
    const Bytes golden = goldenBytes();
    const Bytes rect(golden.begin() + kRect, golden.end());
    const int kMany = 100000;
    // Each rectangle the first child of the one before.
    Bytes nested = golden;
    // The 16-bit field at 66 says that a first child follows the record, the one at 68 that a
    // sibling does. Setting one or the other turns the same run of records into a deep tree or a
    // flat list.
    put16(nested, kRect + 66, 1);
    for (int i = 0; i < kMany; ++i) {
        size_t at = nested.size();
        nested.insert(nested.end(), rect.begin(), rect.end());
        // The last record has no child, so the nesting is complete and the depth is the only thing
        // wrong with it.
        put16(nested, at + 66, i + 1 < kMany ? 1 : 0);
    }
    Opened o = openBytes(nested);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, (std::vector<std::string>{"Reading object failed"}));

    // The same number as members of one group: siblings, read one by one.
    Bytes chain = golden;
    // The fixture's rectangle serves as the group: its first child follows, and each member but
    // the last announces a sibling.
    put16(chain, kRect + 66, 1);
    for (int i = 0; i < kMany; ++i) {
        size_t at = chain.size();
        chain.insert(chain.end(), rect.begin(), rect.end());
        put16(chain, at + 68, i + 1 < kMany ? 1 : 0);
    }
    ScratchDir dir;
    writeBytes(dir.file("chain.qz"), chain);
    LeakCheck leaks;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, dir.file("chain.qz").c_str(), 0, &page);
    ASSERT_NE(form, nullptr);
    GmHandle first = obGetFirstChild(pgGetFirstObj(page));
    int n = 0;
    // Each member must have been linked, not just read past: the count follows the sibling links
    // from the first child.
    for (GmHandle h = first; h; h = obGetNextSibling(h)) ++n;
    EXPECT_EQ(n, kMany);
    EXPECT_EQ(obGetParent(first), pgGetFirstObj(page));
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(DamagedFile, RecordCopiedWholeTooShortForTheObjectHeader)
{
    const Bytes b = fromHex(kShortWholeRecord);
    // The hex text is fixed while kRect is computed from the fixture's constants. These two checks
    // notice if they drift apart, so the test can't pass on a file damaged in some other way.
    ASSERT_EQ(b.size(), kRect + 72);
    EXPECT_EQ(get16(b, kRect + 4), 88);
    Opened o = openBytes(b);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, std::vector<std::string>{"Reading object failed"});
}

TEST_F(DamagedFile, LayerStateCountsThatContradictThemselves)
{
    const size_t layers = kGoldenPage + kGoldenPageRec;
    // The layer state: used count, its byte length, current layer, then the
    // editable count at +6 and the hidden count at +8 (all lists empty).
    struct { size_t at; int value; } cases[] = {
        {0, -1}, {2, 4}, {2, -4}, {6, -1}, {8, -2},
    };
    for (const auto& c : cases) {
        Bytes b = goldenBytes();
        put16(b, layers + c.at, c.value);
        Opened o = openBytes(b);
        EXPECT_FALSE(o.form) << c.at;
        EXPECT_EQ(o.texts, std::vector<std::string>{"Read error"}) << c.at << " " << c.value;
    }
}

TEST_F(FailedSave, DiskFullPutsTheOldFileBack)
{
    ScratchDir dir;
    const std::string own = dir.file("own.qz");
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    frmFree(form);
    form = qzfOpenForm(nullptr, own.c_str(), 1, nullptr);
    ASSERT_NE(form, nullptr);
    pgAppendObj(pgdGetPage(frmGetPgd(form), 1), newRect("Added", 4000));
    const Bytes before = readBytes(own);
    // The entries are kept as they were before any failure. A failed save that had already moved
    // them to the new file's offsets would make pages 0 and 2 unreadable.
    std::vector<PageEntry> entries;
    for (int i = 0; i < 3; ++i) entries.push_back(entryOf(form, i));

    // The budgets end the save at different depths: at once, inside the first 40 bytes, one byte
    // into the form packet, and further on. The last is 40 bytes more than the old file, but the
    // added rectangle needs more room than that.
    for (int64_t budget : {int64_t(0), int64_t(30), int64_t(41), int64_t(150), int64_t(700),
                           int64_t(before.size() / 2), int64_t(before.size() + 40)}) {
        // Started anew in each round, after the form was opened, so it measures one failed save
        // alone.
        LeakCheck leaks;
        MsgRecorder boxes;
        {
            // The inner block restores the real hooks before the results are looked at.
            DiskFull full(budget);
            EXPECT_FALSE(qzfSaveForm(nullptr, own.c_str(), form, false, true)) << budget;
        }
        ASSERT_FALSE(boxes.boxes().empty());
        // Found at position 0 means that the message begins with these words; what follows them is
        // left open.
        EXPECT_EQ(boxes.last().text.find("Error writing file"), 0u) << budget;
        EXPECT_EQ(readBytes(own), before) << budget;
        // Neither a half-written file nor the old one under its aside name may remain.
        EXPECT_EQ(dir.files(), std::vector<std::string>{"own.qz"}) << budget;
        for (int i = 0; i < 3; ++i) {
            PageEntry e = entryOf(form, i);
            EXPECT_EQ(memcmp(&e, &entries[i], sizeof e), 0) << budget << " entry " << i;
        }
        EXPECT_EQ(leaks.delta(), 0);
    }
    // The same save goes through once there is room again.
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    GmHandle ws = wsNew(form);
    // The edit has survived every failed attempt: the page holds its own object and the added one.
    EXPECT_EQ(obCountList(pgGetFirstObj(wsGetPage(ws, 1))), 2);
    EXPECT_NE(wsGetPage(ws, 2), nullptr);
    wsFree(ws);
}

namespace {
// Sorted, so that comparing a folder of two files doesn't depend on the order in which they are
// listed.
std::vector<std::string> sortedFiles(const ScratchDir& dir)
{
    std::vector<std::string> names = dir.files();
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// Here the file at risk isn't the form's own but a stranger at the target path. It must get the
// same protection, though no page is read from it.
TEST_F(FailedSave, DiskFullKeepsAnotherFileAtTheTarget)
{
    ScratchDir dir;
    const std::string own = dir.file("own.qz");
    const std::string other = dir.file("other.qz");
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    GmHandle second = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, other.c_str(), second, false, true));
    frmFree(second);
    // Taken from the second form's save, so putting back own.qz's contents by mistake would show,
    // if only by the name recorded in the file.
    const Bytes before = readBytes(other);
    for (int64_t budget : {int64_t(0), int64_t(41), int64_t(before.size() / 2)}) {
        MsgRecorder boxes;
        {
            DiskFull full(budget);
            EXPECT_FALSE(qzfSaveForm(nullptr, other.c_str(), form, false, true)) << budget;
        }
        EXPECT_EQ(readBytes(other), before) << budget;
        EXPECT_EQ(sortedFiles(dir), (std::vector<std::string>{"other.qz", "own.qz"})) << budget;
    }
    // With room the save replaces it and leaves nothing beside it.
    ASSERT_TRUE(qzfSaveForm(nullptr, other.c_str(), form, false, false));
    EXPECT_EQ(sortedFiles(dir), (std::vector<std::string>{"other.qz", "own.qz"}));
    GmHandle back = qzfOpenForm(nullptr, other.c_str(), 0, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(frmGetPageCount(back), frmGetPageCount(form));
    frmFree(back);
    frmFree(form);
}

TEST_F(FailedSave, TargetThatCannotBeCreated)
{
    ScratchDir dir;
    const std::string own = dir.file("own.qz");
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    const Bytes before = readBytes(own);
    // Starts after the form was built, which lives on to the end of the test, so only the failed
    // save is measured.
    LeakCheck leaks;
    MsgRecorder boxes;
    const std::string nowhere = dir.file("missing folder\\x.qz");
    EXPECT_FALSE(qzfSaveForm(nullptr, nowhere.c_str(), form, false, true));
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(readBytes(own), before);
    char path[MAX_PATH];
    frmGetFileName(form, path);
    // Although the save was asked for under a new path, a failure must leave the form tied to its
    // old file, where its pages are.
    EXPECT_EQ(std::string(path), own);
    EXPECT_EQ(leaks.delta(), 0);

    // A page whose stored copy has gone cannot be written: the save fails
    // and the document's own file stays.
    GmHandle opened = qzfOpenForm(nullptr, own.c_str(), 0, nullptr);
    ASSERT_NE(opened, nullptr);
    Bytes cut = before;
    cut.resize(cut.size() - 20);
    writeBytes(own, cut);
    // Drops the message of the first half, which would otherwise satisfy the check below.
    boxes.clear();
    EXPECT_FALSE(qzfSaveForm(nullptr, own.c_str(), opened, false, true));
    EXPECT_FALSE(boxes.boxes().empty());
    // The file must be as it was just before the save, which is the shortened one and not the
    // earlier good copy.
    EXPECT_EQ(readBytes(own), cut);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"own.qz"});
    frmFree(opened);
    frmFree(form);
}

// The form part is whole and the page has no bytes at all. With one page there is no size array to
// contradict the file's length, so the fault is met only when the page itself is read.
TEST_F(DamagedFile, SinglePageThatStartsWhereTheFileEnds)
{
    ScratchDir dir;
    const std::string path = dir.file("cut.qz");
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("Box", 100)}));
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    frmFree(form);
    // Opened without loading the page, just to learn from the directory where it starts.
    form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    const int32_t pageAt = pgdGetOffset(frmGetPgd(form), 0);
    frmFree(form);
    Bytes b = readBytes(path);
    ASSERT_GT(b.size(), static_cast<size_t>(pageAt));
    b.resize(pageAt);
    Opened o = openBytes(b);
    EXPECT_FALSE(o.form);
    EXPECT_EQ(o.texts, std::vector<std::string>{"Unexpected end of file"});
}
