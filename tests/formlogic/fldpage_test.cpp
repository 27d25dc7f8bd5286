// The sample form's fields page as a whole: read from the sample file and
// written again, it gives the file's own bytes back, and those bytes read and
// written once more give the same bytes again. The page holds every field
// kind the form logic draws.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include "formlogic/cntobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "foundation/flfile.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds a Windows path on drive Z: from the source folder. "/src" gives
// "Z:\src\samples\sample.qz".
std::string samplePath()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/sample.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The bytes the page writer puts in a new file for the page.
std::string written(const FlTestDir& dir, const char* name, GmHandle page)
{
    // The file is closed before it is read back. An empty result means that it could not be
    // created, and "<short>" that the writer's byte count differs from the file's size, so neither
    // passes for good page bytes.
    const std::string path = dir.path(name);
    HANDLE f = flCreate(path.c_str(), false);
    if (f == INVALID_HANDLE_VALUE) return std::string();
    const int32_t n = qzfWritePage(f, page);
    flClose(f);
    const std::string bytes = FlTestDir::read(path);
    return n == static_cast<int32_t>(bytes.size()) ? bytes : std::string("<short>");
}

// Puts the bytes in a file of their own and reads them as one page block from offset 0. The page
// counts only if the reader consumed every byte; leftover bytes give null.
GmHandle readPage(const std::string& bytes)
{
    FlTestDir dir;
    const std::string path = dir.write("in.pg", bytes);
    uint32_t size = 0;
    HANDLE f = flOpenReadEx(path.c_str(), &size, false);
    if (f == INVALID_HANDLE_VALUE) return nullptr;
    int32_t consumed = 0;
    GmHandle page = qzfReadPageBlock(f, size, 0, static_cast<int32_t>(size), true, &consumed);
    flClose(f);
    return consumed == static_cast<int32_t>(size) ? page : nullptr;
}
}  // namespace

TEST(FieldsPage, SampleSavesByteIdentically)
{
    MsgRecorder boxes;
    GmHandle page = nullptr;
    // Opens the form together with page 3. The same index is used below to find the page's stored
    // bytes.
    GmHandle form = qzfOpenForm(nullptr, samplePath().c_str(), 3, &page);
    ASSERT_NE(form, nullptr) << samplePath();
    ASSERT_NE(page, nullptr);

    // What the page holds.
    std::map<int, int> types;
    // A map gives 0 for a kind that never occurred, so a missing kind shows up as a failed count.
    std::map<int, int> kinds;
    int checkedFlat = 0, checked3d = 0, plainFlat = 0, plain3d = 0, ruled = 0;
    for (GmHandle o = pgGetFirstObj(page); o; o = obGetNext(o)) {
        const int16_t t = obGetType(o);
        ++types[t];
        GmLock<ObjRec> r(o);
        // These three types share one data layout, so their frame kinds are counted together.
        if (t == kObtEntry || t == kObtListField || t == kObtEquationField) {
            const EntryFieldData* d = fldDataOf(r.get());
            ASSERT_NE(d, nullptr);
            // Only the low byte is the kind; higher bits are masked off, so 0x0103 would count as
            // kind 3.
            ++kinds[d->frameStyle & 0xFF];
            ruled += fldIsRuledLocked(d) ? 1 : 0;
        }
        if (t == kObtCheckbox) {
            // The check box data follows the header and the name, whose length differs from record
            // to record.
            const CtlFieldData* d = reinterpret_cast<const CtlFieldData*>(reinterpret_cast<const char*>(r.get()) +
                                                                          kObHeaderSize + r->nameLen);
            // The two flags pick exactly one of four counters, so the four sums add up to the 12
            // check boxes.
            const bool on = (d->flags & kCtlChecked) != 0, deep = (d->flags & kCtl3D) != 0;
            (on ? (deep ? checked3d : checkedFlat) : (deep ? plain3d : plainFlat)) += 1;
        }
    }
    EXPECT_EQ(types[kObtEntry], 21);
    EXPECT_EQ(types[kObtListField], 1);
    EXPECT_EQ(types[kObtEquationField], 1);
    EXPECT_EQ(types[kObtCheckbox], 12);
    EXPECT_EQ(types[kObtRadioButton], 4);
    EXPECT_EQ(types[kObtGroupBox], 1);
    EXPECT_EQ(types[kObtCounter], 1);
    EXPECT_EQ(types[kObtEntryReference], 1);
    // These 19 kinds occur once each and kind 1 four times. That makes 23, the sum of 21 entry
    // fields, one list field and one equation field.
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 32, 33, 34, 35, 36, 37}) EXPECT_EQ(kinds[k], 1) << k;
    EXPECT_EQ(kinds[1], 4);   // Kind1, the ruled, list and equation fields
    EXPECT_EQ(ruled, 1);
    EXPECT_EQ(checked3d, 3);
    EXPECT_EQ(checkedFlat, 3);
    EXPECT_EQ(plain3d, 3);
    EXPECT_EQ(plainFlat, 3);

    // The page's bytes in the sample file.
    GmHandle dir = frmGetPgd(form);
    const int32_t offset = pgdGetOffset(dir, 3);
    int32_t size = 0;
    {
        // The directory is locked just long enough to copy the size.
        GmLock<PageEntry> e(dir);
        size = e.get()[3].size;
    }
    const std::string file = FlTestDir::read(samplePath());
    // These stop the test before substr is given a range outside the file.
    ASSERT_GT(offset, 0);
    ASSERT_GT(size, 0);
    ASSERT_LE(static_cast<size_t>(offset) + size, file.size());
    const std::string stored = file.substr(offset, size);

    FlTestDir scratch;
    const std::string first = written(scratch, "first.pg", page);
    // The sizes are compared first because a failure then prints two numbers. The bytes are
    // compared as a plain true or false, which keeps binary data out of the report.
    EXPECT_EQ(first.size(), stored.size());
    EXPECT_TRUE(first == stored);
    // Reads the written bytes without the form around them, so the page block must be complete by
    // itself.
    GmHandle again = readPage(first);
    ASSERT_NE(again, nullptr);
    const std::string second = written(scratch, "second.pg", again);
    EXPECT_TRUE(second == first);
    EXPECT_EQ(boxes.count(), 0u);
    // This page was read on its own and belongs to no form, so it is freed separately.
    pgFree(again);
    frmFree(form);
}
