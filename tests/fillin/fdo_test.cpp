/*
 * Checks how a form's data-options record is read, changed and refused when damaged. The helpers
 * store raw bytes as the form's resource 512, so the getters are tested against fixed offsets and
 * not merely against the setters. The record is a 72-byte head followed by tag entries, and the
 * head's length, tag mask and tag count have to agree with those entries. Setters are checked by
 * reading the record back through fdoRead or fdoGet. Handles that the getters return belong to the
 * test, which frees them, and the lock count of the form must be back at zero afterwards.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "formlogic/fdo.h"
#include "formlogic/fdolink.h"
#include "model/frm.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds a head without tag entries: its own length at 0, the record number 331 at 4, the option
// word at 6 and the flags at 54. All other bytes stay zero, which gives an empty tag mask and a
// tag count of 0.
Bytes headBytes(uint16_t flags, uint32_t options)
{
    Bytes b(72, 0);
    put32(b, 0, 72);
    put16(b, 4, 331);
    put32(b, 6, static_cast<int32_t>(options));
    put16(b, 54, flags);
    return b;
}

// Empty bytes mean a form without the record, which is a different case from a record full of
// zeros. Other bytes are handed over unchecked, so damaged records can be stored too. The caller
// frees the form.
GmHandle formWithRec(const Bytes& rec)
{
    GmHandle form = frmNew();
    if (form && !rec.empty()) frmSetRes(form, 512, rec.data(), static_cast<int32_t>(rec.size()));
    return form;
}

// The text is copied while the block is locked, so the string stays good after the unlock. A null
// handle gives a marker, which keeps a missing text apart from an empty one. The caller still has
// to free the handle.
std::string optionText(GmHandle t)
{
    if (!t) return "<none>";
    GmLock<char> p(t);
    std::string s(p.get());
    return s;
}
}  // namespace

TEST(DataOptions, NewRecordLayout)
{
    FormDataOptions r;
    // Filled with a non-zero pattern first, so that a byte fdoNew failed to set would show up in
    // the comparison.
    memset(&r, 0xAB, sizeof r);
    fdoNew(&r);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    Bytes want = headBytes(0x8000, 0x80000000u);
    EXPECT_EQ(0, memcmp(p, want.data(), 72));
}

TEST(DataOptions, FormWithoutRecordUsesDefaults)
{
    LeakCheck leaks;
    GmHandle form = formWithRec({});
    ASSERT_TRUE(form);
    EXPECT_TRUE(fdoAskSaveRcd(form));
    EXPECT_FALSE(fdoAutoSave(form));
    EXPECT_TRUE(fdoShowStatus(form));
    EXPECT_TRUE(fdoUseFormDb(form));
    EXPECT_TRUE(fdoSaveOption(form));
    EXPECT_FALSE(fdoWipeAfterView(form));
    EXPECT_FALSE(fdoIsDisplayCopy(form));
    EXPECT_FALSE(fdoHiddenBoxesEnabled(form));
    // With no record the option word reads as 0, although a newly made record starts with
    // 0x80000000.
    EXPECT_EQ(0u, fdoGetOptionWord(form));
    EXPECT_EQ(0, fdoGetDsMode(form));
    EXPECT_EQ(nullptr, fdoGet(form));
    EXPECT_EQ(nullptr, fdoLock(form));
    EXPECT_EQ(0, gmLockCount(form));
    frmFree(form);
}

TEST(DataOptions, FlagGettersTable)
{
    LeakCheck leaks;
    // Each row after the first sets a single bit, so a getter that looks at a wrong bit fails in
    // two rows. Bits 0x0002, 0x0200 and 0x4000 work in reverse: setting them turns asking, the
    // save option and the status off. With all flags zero fdoUseFormDb is false, whereas a form
    // without a record gives true.
    struct Case {
        uint16_t flags;
        bool ask, wipe, hidden, autoSave, saveOpt, display, status, formDb;
    } cases[] = {
        {0x0000, true, false, false, false, true, false, true, false},
        {0x0002, false, false, false, false, true, false, true, false},
        {0x0004, true, true, false, false, true, false, true, false},
        {0x0020, true, false, true, false, true, false, true, false},
        {0x0100, true, false, false, true, true, false, true, false},
        {0x0200, true, false, false, false, false, false, true, false},
        {0x0800, true, false, false, false, true, true, true, false},
        {0x4000, true, false, false, false, true, false, false, false},
        {0x8000, true, false, false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        GmHandle form = formWithRec(headBytes(c.flags, 0));
        ASSERT_TRUE(form);
        EXPECT_EQ(c.ask, fdoAskSaveRcd(form)) << c.flags;
        EXPECT_EQ(c.wipe, fdoWipeAfterView(form)) << c.flags;
        EXPECT_EQ(c.hidden, fdoHiddenBoxesEnabled(form)) << c.flags;
        EXPECT_EQ(c.autoSave, fdoAutoSave(form)) << c.flags;
        EXPECT_EQ(c.saveOpt, fdoSaveOption(form)) << c.flags;
        EXPECT_EQ(c.display, fdoIsDisplayCopy(form)) << c.flags;
        EXPECT_EQ(c.status, fdoShowStatus(form)) << c.flags;
        EXPECT_EQ(c.formDb, fdoUseFormDb(form)) << c.flags;
        EXPECT_EQ(0, gmLockCount(form));
        frmFree(form);
    }
}

TEST(DataOptions, DisplayStyleBitsOfTheOptionWord)
{
    LeakCheck leaks;
    // The bits 0x04, 0x08, 0x20 and 0x40 count as style bits. 0x10 and the top bit do not, though
    // the option word still returns them unchanged.
    struct Case {
        uint32_t word;
        bool style;
    } cases[] = {{0, false}, {0x04, true}, {0x08, true}, {0x10, false}, {0x20, true}, {0x40, true},
                 {0x80000000u, false}};
    for (const Case& c : cases) {
        GmHandle form = formWithRec(headBytes(0, c.word));
        EXPECT_EQ(c.style, fdoDisplayStyleBits(form)) << c.word;
        EXPECT_EQ(c.word, fdoGetOptionWord(form));
        frmFree(form);
    }
}

TEST(DataOptions, SettersCreateTheRecordOnlyWhenSetting)
{
    LeakCheck leaks;
    GmHandle form = formWithRec({});
    // Turning off something that is already off by default must not create a record, so the form
    // stays without one.
    EXPECT_EQ(form, fdoSetDisplayCopy(form, false));
    EXPECT_EQ(nullptr, fdoGet(form));
    EXPECT_EQ(form, fdoSetSaveOption(form, false));   // only an existing record
    EXPECT_EQ(nullptr, fdoGet(form));
    EXPECT_EQ(form, fdoSetMissingData(form, true));
    FormDataOptions r;
    ASSERT_TRUE(fdoRead(form, &r));
    // The record was created by this call: 0x8000 is the flag of a new record and 0x0400 is the
    // missing-data bit just set.
    EXPECT_EQ(0x8400, r.flags);
    EXPECT_EQ(0x80000000u, r.options);
    fdoSetSaveOption(form, false);
    fdoSetDisplayCopy(form, true);
    ASSERT_TRUE(fdoRead(form, &r));
    // 0x8400 gained 0x0200, which means the save option is off, and 0x0800 for the display copy.
    // Turning the save option on again clears 0x0200 and leaves 0x8C00.
    EXPECT_EQ(0x8E00, r.flags);
    EXPECT_FALSE(fdoSaveOption(form));
    fdoSetSaveOption(form, true);
    fdoSetOptionWord(form, 0x10);
    ASSERT_TRUE(fdoRead(form, &r));
    EXPECT_EQ(0x8C00, r.flags);
    // The option word is replaced as a whole, so the 0x80000000 from the new record is gone.
    EXPECT_EQ(0x10u, r.options);
    frmFree(form);
}

TEST(DataOptions, AfterNewRcdOnAFormWithoutRecord)
{
    LeakCheck leaks;
    GmHandle form = formWithRec({});
    ASSERT_EQ(form, fdoSetAfterNewRcdCmds(form, "beep"));
    GmHandle rec = fdoGet(form);
    ASSERT_TRUE(rec);
    {
        GmLock<unsigned char> p(rec);
        FormDataOptions h;
        memcpy(&h, p.get(), sizeof h);
        // 72 bytes of head, 6 for the entry's tag and length, and 5 for beep with its closing zero
        // make 83.
        EXPECT_EQ(72 + 6 + 5, h.length);
        EXPECT_EQ(0x8000, h.flags);
        EXPECT_EQ(0x1000000u, h.tagMask);
        EXPECT_EQ(1, h.tagCount);
        int32_t tag;
        int16_t n;
        // The entry follows the head directly: a 4-byte tag at 72, a 2-byte length at 76 and the
        // text at 78. The tag's value is also its bit in the mask.
        memcpy(&tag, p.get() + 72, 4);
        memcpy(&n, p.get() + 76, 2);
        EXPECT_EQ(0x1000000, tag);
        EXPECT_EQ(5, n);
        EXPECT_STREQ("beep", reinterpret_cast<char*>(p.get()) + 78);
    }
    // fdoGet gave out a copy, so freeing it leaves the form's own record in place for the getter
    // below.
    gmFree(rec);
    GmHandle t = fdoGetAfterNewRcdCmds(form);
    EXPECT_EQ("beep", optionText(t));
    gmFree(t);
    EXPECT_EQ(nullptr, fdoGetBeforeSaveRcdCmds(form));
    frmFree(form);
}

TEST(DataOptions, EmptyTextRemovesTheTagAndItsMaskBit)
{
    LeakCheck leaks;
    GmHandle form = formWithRec({});
    fdoSetBeforeSaveRcdCmds(form, "save1");
    fdoSetAfterNewRcdCmds(form, "new");
    fdoSetBeforeSaveRcdCmds(form, "longer text");
    FormDataOptions r;
    ASSERT_TRUE(fdoRead(form, &r));
    // 0x4000000 for the save commands and 0x1000000 for the new-record commands. Setting the save
    // commands twice replaced the entry, so the count is 2 and not 3.
    EXPECT_EQ(0x5000000u, r.tagMask);
    EXPECT_EQ(2, r.tagCount);
    // The entries are new with 4 bytes and longer text with 12, each behind 6 bytes of tag and
    // length, which makes 100 in all. Removing the longer one leaves 82.
    EXPECT_EQ(72 + 6 + 4 + 6 + 12, r.length);
    GmHandle t = fdoGetBeforeSaveRcdCmds(form);
    EXPECT_EQ("longer text", optionText(t));
    gmFree(t);
    fdoSetBeforeSaveRcdCmds(form, "");
    ASSERT_TRUE(fdoRead(form, &r));
    EXPECT_EQ(0x1000000u, r.tagMask);
    EXPECT_EQ(1, r.tagCount);
    EXPECT_EQ(72 + 6 + 4, r.length);
    EXPECT_EQ(nullptr, fdoGetBeforeSaveRcdCmds(form));
    fdoSetDsLink(form, "dsn=x");
    t = fdoGetDsLink(form);
    EXPECT_EQ("dsn=x", optionText(t));
    gmFree(t);
    // A null text removes the entry just as an empty one does.
    fdoSetDsLink(form, nullptr);
    EXPECT_EQ(nullptr, fdoGetDsLink(form));
    EXPECT_EQ(0, gmLockCount(form));
    frmFree(form);
}

TEST(DataOptions, TagAccessOnABlock)
{
    LeakCheck leaks;
    Bytes b = headBytes(0, 0);
    GmHandle rec = gmFromBytes(b.data(), 72);
    // The handle is taken from the result, since adding an entry makes the block larger. The
    // length 10 counts the nine characters and the closing zero.
    rec = fdoSetTag(rec, 16, "dir\\a.dat", 10);
    ASSERT_TRUE(rec);
    int16_t n = 0;
    const unsigned char* d = fdoGetTag(rec, 16, &n);
    ASSERT_TRUE(d);
    EXPECT_EQ(10, n);
    EXPECT_STREQ("dir\\a.dat", reinterpret_cast<const char*>(d));
    // A found tag leaves the block locked, because the pointer leads into it, and the caller has
    // to unlock it. A tag that is not there returns null and leaves no lock behind.
    gmUnlock(rec);
    EXPECT_EQ(nullptr, fdoGetTag(rec, 4, &n));
    EXPECT_EQ(0, gmLockCount(rec));
    GmHandle form = formWithRec({});
    fdoSet(form, rec);
    GmHandle t = fdoGetDsFile(form);
    EXPECT_EQ("dir\\a.dat", optionText(t));
    gmFree(t);
    fdoSet(form, nullptr);
    EXPECT_EQ(nullptr, fdoGet(form));
    // Storing the record did not hand this block over to the form, so it is still freed here.
    gmFree(rec);
    frmFree(form);
}

TEST(DataOptions, DsModeAtOffset70)
{
    LeakCheck leaks;
    Bytes b = headBytes(0, 0);
    // A negative value shows that the two bytes are read as a signed number.
    put16(b, 70, -3);
    GmHandle form = formWithRec(b);
    EXPECT_EQ(-3, fdoGetDsMode(form));
    frmFree(form);
}

// What the page view reads: the link text of tag 4, the option word at 6 as
// the display flags, the window alignment at 52.
TEST(DataOptions, LinkTextDisplayFlagsAndAlignment)
{
    LeakCheck leaks;
    const char link[] = "DSN=Orders";
    // An entry as it lies in the record: tag 4, then the length with the closing zero counted,
    // then the text.
    Bytes entry(6 + sizeof link);
    put32(entry, 0, 4);
    put16(entry, 4, static_cast<int>(sizeof link));
    memcpy(&entry[6], link, sizeof link);
    const struct {
        const char* what;
        bool record, withLink;
        uint32_t options;
        int16_t align;
        const char* wantLink;
        uint32_t wantFlags;
        int16_t wantAlign;
    } cases[] = {
        {"no record", false, false, 0, 0, "<none>", 0, 0},
        {"new record", true, false, 0x80000000u, 0, "<none>", 0x80000000u, 0},
        {"sized, right and bottom", true, true, 0x04, 0x12, "DSN=Orders", 0x04, 0x12},
        {"fitted, centred", true, false, 0x10, 0x09, "<none>", 0x10, 0x09},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b;
        if (c.record) {
            b = headBytes(0x8000, c.options);
            put16(b, 52, c.align);
            if (c.withLink) {
                b.insert(b.end(), entry.begin(), entry.end());
                // The mask bit and the count have to match the appended entry.
                put32(b, 60, 4);
                put16(b, 64, 1);
            }
            // Written after the entry is added, so that the head gives the full length: 72 + 6 +
            // 11 = 89 with the link text.
            put32(b, 0, static_cast<int32_t>(b.size()));
        }
        GmHandle form = formWithRec(b);
        GmHandle t = fdoGetLinkText(form);
        EXPECT_EQ(c.wantLink, optionText(t));
        gmFree(t);
        EXPECT_EQ(c.wantFlags, fdoGetDisplayFlags(form));
        EXPECT_EQ(c.wantAlign, fdoGetDisplayAlign(form));
        EXPECT_EQ(0, gmLockCount(form));
        frmFree(form);
    }
    // A null form gives the same answers as a form without the record.
    EXPECT_EQ(nullptr, fdoGetLinkText(nullptr));
    EXPECT_EQ(0u, fdoGetDisplayFlags(nullptr));
    EXPECT_EQ(0, fdoGetDisplayAlign(nullptr));
}

// Damaged records from a form file count as absent: no getter trusts a
// length, a count or a tag entry that does not fit.
TEST(DataOptionsFuzz, DamagedRecordsAreRefusedWithoutHarm)
{
    LeakCheck leaks;
    // The starting record is sound: 72 + 6 + 7 = 85 bytes, with one entry whose mask bit, count
    // and length agree.
    Bytes good = headBytes(0x0106, 0x20);
    const char* text = "run me";
    const int16_t n = 7;
    Bytes entry(6 + n);
    put32(entry, 0, 0x4000000);
    put16(entry, 4, n);
    memcpy(&entry[6], text, n);
    good.insert(good.end(), entry.begin(), entry.end());
    put32(good, 0, static_cast<int32_t>(good.size()));
    put32(good, 60, 0x4000000);
    put16(good, 64, 1);
    ASSERT_TRUE(fdoValid(good.data(), static_cast<int32_t>(good.size())));

    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    Rng rng(0x5EED127);
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        Bytes b = good;
        const int edits = 1 + static_cast<int>(rng.below(3));
        for (int k = 0; k < edits; ++k) {
            // One to three edits: a random byte, a cut that keeps at least one byte, a length from
            // 0 to 199, or a tag count from 0 to 4. The cut never empties the bytes, as
            // formWithRec would then store no record at all.
            switch (rng.below(4)) {
            case 0: b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next()); break;
            case 1: b.resize(rng.below(static_cast<uint32_t>(b.size())) + 1); break;
            case 2: put32(b, 0, static_cast<int32_t>(rng.next() % 200)); break;
            default: put16(b, 64 + 0, static_cast<int>(rng.below(5))); break;
            }
        }
        GmHandle form = formWithRec(b);
        ASSERT_TRUE(form);
        // Some edits leave the record sound, for example a changed letter in the text. So fdoValid
        // decides what to expect, and fdoGet must return a copy in just those cases.
        const bool valid = fdoValid(b.data(), static_cast<int32_t>(b.size()));
        if (!valid) ++refused;
        GmHandle copy = fdoGet(form);
        EXPECT_EQ(valid, copy != nullptr) << hexOf(b);
        gmFree(copy);
        fdoAskSaveRcd(form);
        fdoUseFormDb(form);
        GmHandle t = fdoGetBeforeSaveRcdCmds(form);
        gmFree(t);
        // Setting on a damaged record starts from a sound one.
        fdoSetAfterNewRcdCmds(form, "x");
        FormDataOptions r;
        EXPECT_TRUE(fdoRead(form, &r));
        EXPECT_EQ(0, gmLockCount(form));
        frmFree(form);
    }
    // More than half of the 600 records must be refused, otherwise the damage was too mild to test
    // anything.
    EXPECT_GT(refused, 300);
}
