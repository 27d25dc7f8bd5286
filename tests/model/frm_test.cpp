/*
 * Builds form records in memory and checks what the form functions store in them: defaults, tagged
 * resources, option bits, pages, password and the recorded length. A form is one handle block with
 * a fixed part of 80 bytes followed by a list of resources, each with 6 bytes of its own besides
 * its data. Functions that edit a resource hand back the form's handle, so the tests assign it
 * again before going on. Where frmGetRes returns a pointer, the form stays locked until the test
 * calls gmUnlock. Text and block getters return copies that the test must free.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "model/envdefaults.h"
#include "foundation/prn.h"
#include "foundation/pwd.h"
#include "foundation/scr.h"
#include "model/frm.h"
#include "model/nm.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Returns a copy of the fixed part, taken under a short lock. It is a snapshot: later changes to
// the form don't show in it, and the handles in it still belong to the form.
FormRec fields(GmHandle form)
{
    GmLock<FormRec> f(form);
    return *f.get();
}

// Turns a text handle into a string and frees the handle, so a getter's result can be checked in
// one expression. A null handle gives "(none)", which keeps a missing text apart from an empty
// one.
std::string take(GmHandle h)
{
    std::string s;
    {
        // The lock sits in its own scope so that it is released before gmFree.
        GmLock<char> p(h);
        s = p ? p.get() : "(none)";
    }
    gmFree(h);
    return s;
}

// A DEVNAMES block for driver, device and port.
GmHandle devNames(const std::string& driver, const std::string& device, const std::string& port)
{
    std::string names = driver + '\0' + device + '\0' + port + '\0';
    // The words are offsets from the start of the block, past the 8-byte head and each NUL before
    // them. For "drv" and "Office Printer" they are 8, 8 + 3 + 1 = 12 and 8 + 3 + 14 + 2 = 27; the
    // last word marks no default printer.
    uint16_t head[4] = {8, static_cast<uint16_t>(8 + driver.size() + 1),
                        static_cast<uint16_t>(8 + driver.size() + device.size() + 2), 0};
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(8 + names.size()));
    GmLock<unsigned char> p(h);
    memcpy(p.get(), head, 8);
    memcpy(p.get() + 8, names.data(), names.size());
    return h;
}

// Makes the printer layer hold a printer for the life of the guard.
class WithPrinter {
public:
    // After the swap the two members hold whatever the printer layer held before, so they must be
    // kept untouched until the destructor.
    WithPrinter() : mode_(nullptr), names_(devNames("drv", "Office Printer", "LPT1:"))
    {
        prnSwapDevice(&mode_, &names_);
    }
    ~WithPrinter()
    {
        // The second swap restores the earlier printer and brings the guard's own blocks back into
        // the members. Freeing before it would release blocks that belong to the layer and leave
        // the guard's blocks installed.
        prnSwapDevice(&mode_, &names_);
        gmFree(mode_);
        gmFree(names_);
    }
private:
    GmHandle mode_;
    GmHandle names_;
};

// The user's default page lives for the program's run; it exists before any
// leak baseline is taken.
class Forms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(envGetDefPage(), nullptr); }
};

TEST_F(Forms, NewFormHasTheDefaultsCountersAndNoBasePage)
{
    LeakCheck leaks;
    GmHandle form = frmNew();
    ASSERT_NE(form, nullptr);
    FormRec f = fields(form);
    EXPECT_EQ(f.type, 1002);
    EXPECT_EQ(f.options, 0x2040);
    EXPECT_EQ(f.viewOptions, 22);
    EXPECT_EQ(f.view20, 1);
    EXPECT_EQ(f.view21, 0);
    EXPECT_EQ(f.view22, 16);
    EXPECT_EQ(f.view24, 3);
    EXPECT_EQ(f.viewFlags, kFrmViewMargins);
    EXPECT_EQ(f.pageCount, 0);
    EXPECT_EQ(f.basePage, nullptr);
    EXPECT_EQ(f.formFlags, 0u);
    // 80 bytes of fixed record, 6 for the entry and 42 for the counters make 128.
    EXPECT_EQ(f.length, 80 + 6 + 42);
    EXPECT_TRUE(frmCheckLength(form));
    EXPECT_TRUE(frmPrintsBackground(form));
    EXPECT_FALSE(frmIsLegacy(form));
    // Holds while the printer layer has no current printer; with one, frmNew adds a further
    // resource.
    EXPECT_EQ(frmGetResLen(form, kFrmResPrinter), 0);
    EXPECT_EQ(frmGetAuthor(form), nullptr);

    ASSERT_EQ(frmGetResLen(form, kFrmResCounters), 42);
    NameCounters c;
    // The pointer leads into the locked form, so the counters are copied out before the unlock
    // below.
    unsigned char* p = frmGetRes(form, kFrmResCounters);
    ASSERT_NE(p, nullptr);
    memcpy(&c, p, sizeof c);
    gmUnlock(form);
    EXPECT_EQ(gmLockCount(form), 0);
    EXPECT_EQ(c.length, 42);
    EXPECT_EQ(c.type, 315);
    EXPECT_EQ(c.limit, 9999);
    // Blanks bytes 8 to 41 in a copy and compares it with the original. They can match just when
    // those 34 bytes were zero already, so no counter starts above zero.
    NameCounters zero = c;
    memset(reinterpret_cast<unsigned char*>(&zero) + 8, 0, 34);
    EXPECT_EQ(memcmp(&c, &zero, sizeof c), 0);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Forms, NewFormInTheRuntimeTakesItsViewFlag)
{
    appSetRuntime(1);
    GmHandle form = frmNew();
    appSetRuntime(0);
    // Read after the runtime switch is off again, so the flag must have been stored in the record
    // at creation.
    EXPECT_EQ(frmGetViewFlags(form), kFrmViewRuntime);
    frmFree(form);
}

TEST_F(Forms, NewFormStoresTheCurrentPrinter)
{
    LeakCheck leaks;
    {
        // The guard lives in an inner scope, so its blocks are freed before the leak count is
        // read.
        WithPrinter printer;
        GmHandle expect = prnCurDevNamesBlock();
        ASSERT_NE(expect, nullptr);
        GmHandle form = frmNew();
        ASSERT_NE(form, nullptr);
        // The block begins with its own length, which is also the size expected of the stored
        // resource.
        int32_t n = gmPrefixSize(expect);
        ASSERT_EQ(frmGetResLen(form, kFrmResPrinter), n);
        unsigned char* p = frmGetRes(form, kFrmResPrinter);
        {
            GmLock<unsigned char> e(expect);
            EXPECT_EQ(memcmp(p, e.get(), n), 0);
        }
        gmUnlock(form);
        int16_t type;
        // The 16-bit type follows the 4-byte length at the front of the block.
        memcpy(&type, p + 4, 2);
        EXPECT_EQ(type, kDevNamesBlockType);
        EXPECT_TRUE(frmCheckLength(form));
        gmFree(expect);
        frmFree(form);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Forms, NewFormFailsWholeWhenMemoryRunsOut)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // The two counts stop frmNew at different allocations. Each time it must return null and
    // report the failure, and the leak count after the loop shows that a block obtained before the
    // failure was given back.
    for (int n : {1, 2}) {
        gmFailAfter(n);
        EXPECT_EQ(frmNew(), nullptr) << n;
        // Zero switches the forced failure off, so that it can't reach later allocations.
        gmFailAfter(0);
        EXPECT_EQ(rec.last().text, "Memory allocation failed");
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Forms, EmptyTitleRemovesTheResourceAndShrinksTheRecord)
{
    GmHandle form = frmNew();
    int32_t before = fields(form).length;
    GmHandle title = gmFromStr("Order form");
    form = frmSetTitle(form, title);
    // The title handle stays with the caller: the form holds its own copy, which is still read
    // correctly after this free.
    gmFree(title);
    // The entry adds 6 bytes and the text 11, ten characters and the NUL.
    EXPECT_EQ(fields(form).length, before + 6 + 11);
    EXPECT_EQ(take(frmGetTitle(form)), "Order form");
    // Relies on a new block being zeroed, which makes these four bytes an empty text.
    GmHandle empty = gmReAlloc(nullptr, 4);
    form = frmSetTitle(form, empty);
    gmFree(empty);
    EXPECT_EQ(fields(form).length, before);
    EXPECT_EQ(frmGetTitle(form), nullptr);
    // The tag's bit in the mask must go together with the entry, or the mask would announce a
    // resource that isn't in the list.
    EXPECT_EQ(fields(form).res.mask & kFrmResTitle, 0u);
    EXPECT_TRUE(frmCheckLength(form));
    frmFree(form);
}

// Runs the four text resources through one table, as their setters and getters share a signature.
// The tags are written as numbers, which also ties the test to the bit values kept in the record.
TEST_F(Forms, TextResources)
{
    GmHandle form = frmNew();
    struct Row {
        GmHandle (*set)(GmHandle, GmHandle);
        GmHandle (*get)(GmHandle);
        uint32_t tag;
    };
    const Row rows[] = {{frmSetAuthor, frmGetAuthor, 2}, {frmSetTitle, frmGetTitle, 0x4000000},
                        {frmSetFormId, frmGetFormId, 0x2000000},
                        {frmSetDescription, frmGetDescription, 0x10000000}};
    for (const Row& r : rows) {
        GmHandle t = gmFromStr("value");
        form = r.set(form, t);
        gmFree(t);
        // Five characters and the NUL.
        EXPECT_EQ(frmGetResLen(form, r.tag), 6) << r.tag;
        EXPECT_EQ(take(r.get(form)), "value");
        // A null text removes the resource, just as an empty one does.
        form = r.set(form, nullptr);
        EXPECT_EQ(r.get(form), nullptr);
    }
    // A stored text without its NUL ends with its entry.
    form = frmSetRes(form, kFrmResAuthor, "abc", 3);
    EXPECT_EQ(take(frmGetAuthor(form)), "abc");
    EXPECT_EQ(frmGetTitle(nullptr), nullptr);
    EXPECT_EQ(frmGetRes(nullptr, kFrmResTitle), nullptr);
    frmFree(form);
}

TEST_F(Forms, CheckLengthRefusesAMismatch)
{
    GmHandle form = frmNew();
    EXPECT_TRUE(frmCheckLength(form));
    // The length is the first field of the record, so it can be overwritten at offset 0. One byte
    // too many must already be refused.
    int32_t bad = fields(form).length + 1;
    gmWriteBytes(form, 0, &bad, 4);
    EXPECT_FALSE(frmCheckLength(form));
    // This length covers the fixed part alone while the counters entry is still in the list, so
    // the check must refuse a length that is too small as well.
    bad = kFrmRecSize;
    gmWriteBytes(form, 0, &bad, 4);
    EXPECT_FALSE(frmCheckLength(form));
    EXPECT_FALSE(frmCheckLength(nullptr));
    frmFree(form);
}

// Hands the form a block for each kind of thing it owns, some of them nested, and expects one
// frmFree to return them all: objects within pages, the pages, their directory, the base page, the
// file name and the optional handles.
TEST_F(Forms, FreeReturnsEveryBlock)
{
    LeakCheck leaks;
    GmHandle form = frmNew();
    GmHandle pages[2] = {pgNewRecord(nullptr), pgNewRecord(nullptr)};
    pgAppendObj(pages[0], newObj(kObtRectangle));
    GmHandle dir = gmReAlloc(nullptr, 3 * kFrmPageEntrySize);
    // An entry takes 40 bytes and holds its page handle at offset 6, so the handles are written at
    // 6 and 46. The third one, at 86, is left as allocated.
    for (int i = 0; i < 2; ++i) gmWriteBytes(dir, i * 40 + 6, &pages[i], 4);
    GmHandle base = pgNewRecord(nullptr);
    pgAppendObj(base, newObj(kObtLine));
    {
        GmLock<FormRec> f(form);
        // From here on the form owns these blocks; the test must not free them itself.
        f->pageDir = dir;
        f->pageCount = 3;   // the third entry holds no page
        f->fileName = gmFromStr("C:\\forms\\a.qz");
        f->opt1 = gmReAlloc(nullptr, 8);
        f->opt2 = gmReAlloc(nullptr, 8);
        f->nameIndex = gmReAlloc(nullptr, 8);
        f->opt4 = gmReAlloc(nullptr, 8);
    }
    frmSetBasePage(form, base);
    // Adding a resource may give the form a new handle, so this comes after the lock above has
    // been released.
    form = frmSetPassword(form, "pw");
    frmFree(form);
    frmFree(nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Forms, BasePage)
{
    LeakCheck leaks;
    GmHandle form = frmNew();
    // Removing a base page that isn't there must do nothing.
    frmRemoveBasePage(form);
    EXPECT_EQ(frmGetBasePage(form), nullptr);
    GmHandle base = pgNewRecord(nullptr);
    frmSetBasePage(form, base);
    EXPECT_EQ(frmGetBasePage(form), base);
    EXPECT_EQ(fields(form).formFlags & kFrmHasBasePage, kFrmHasBasePage);
    // Frees the page and clears the flag. The test never frees the page itself, so the leak count
    // at the end depends on this call.
    frmRemoveBasePage(form);
    EXPECT_EQ(frmGetBasePage(form), nullptr);
    EXPECT_EQ(fields(form).formFlags & kFrmHasBasePage, 0u);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Forms, OptionAndStyleBits)
{
    GmHandle form = frmNew();
    frmSetOptions(form, 0);
    // Legacy is the absence of bit 0x40: options of zero are legacy, and frmSetLegacy with false
    // turns the bit on.
    EXPECT_TRUE(frmIsLegacy(form));
    EXPECT_TRUE(frmAllowsRecent(form));
    frmSetLegacy(form, false);
    EXPECT_EQ(frmGetOptions(form), 0x40);
    frmSetCmdOption(form, true);
    // The new bit 0x400 joins 0x40, so a setter must leave the other bits alone.
    EXPECT_EQ(frmGetOptions(form), 0x440);
    frmSetOptions(form, 0x5000);
    EXPECT_FALSE(frmAllowsRecent(form));
    EXPECT_TRUE(frmSafeSave(form));
    EXPECT_FALSE(frmPrintsBackground(form));
    frmSetQuickNote(form, true);
    frmSetStyleBit15(form, true);
    // Bit 0x4 for the quick note and bit 15, 0x8000. Clearing the first below must leave the
    // second set.
    EXPECT_EQ(frmGetStyle(form), 0x8004);
    EXPECT_TRUE(frmIsQuickNote(form));
    frmSetQuickNote(form, false);
    EXPECT_EQ(frmGetStyle(form), 0x8000);
    // The result tells whether the flags changed, so setting the same value again gives false.
    EXPECT_TRUE(frmSetViewFlags(form, 6));
    EXPECT_FALSE(frmSetViewFlags(form, 6));
    EXPECT_EQ(frmGetViewFlags(form), 6u);
    EXPECT_EQ(frmGetOptions(nullptr), 0);
    EXPECT_FALSE(frmIsLegacy(nullptr));
    // Options of zero allow recent, yet a null form does not: the null case is answered on its own
    // and not by reading its options as zero.
    EXPECT_FALSE(frmAllowsRecent(nullptr));
    frmSetOptions(nullptr, 1);
    frmFree(form);
}

TEST_F(Forms, PasswordIsKeptAsAVerifierOnly)
{
    GmHandle form = frmNew();
    EXPECT_FALSE(frmHasPassword(form));
    EXPECT_TRUE(frmCheckPassword(form, ""));  // no password: anything passes
    EXPECT_TRUE(frmCheckPassword(form, "x"));
    form = frmSetPassword(form, "Secret7");
    ASSERT_NE(form, nullptr);
    // The resource has the fixed size of a verifier, whatever the length of the password.
    ASSERT_EQ(frmGetResLen(form, kFrmResPassword), 60);
    {
        unsigned char* p = frmGetRes(form, kFrmResPassword);
        EXPECT_TRUE(pwdIsVerifier(p, 60));
        std::string raw(reinterpret_cast<char*>(p), 60);
        // Searches the raw bytes for the beginning of the password, which must not appear in
        // readable form.
        EXPECT_EQ(raw.find("Secret"), std::string::npos);
        gmUnlock(form);
    }
    EXPECT_TRUE(frmHasPassword(form));
    EXPECT_TRUE(frmCheckPassword(form, "Secret7"));
    // Letter case is ignored when a password is checked, but the whole text must match: "Secret"
    // without the 7 fails.
    EXPECT_TRUE(frmCheckPassword(form, "secret7"));
    EXPECT_FALSE(frmCheckPassword(form, "Secret"));
    // This is a copy for the caller to free, and it can be checked without the form.
    GmHandle v = frmGetPasswordVerifier(form);
    {
        GmLock<unsigned char> p(v);
        EXPECT_TRUE(pwdCheck(p.get(), 60, "SECRET7"));
    }
    gmFree(v);
    // An empty password removes the resource, so the form counts as having none.
    form = frmSetPassword(form, "");
    EXPECT_FALSE(frmHasPassword(form));
    EXPECT_EQ(frmGetResLen(form, kFrmResPassword), 0);
    EXPECT_TRUE(frmCheckLength(form));
    frmFree(form);
}

TEST_F(Forms, ReversiblyStoredPasswordOfAnOlderFileIsReadAsAVerifier)
{
    // One odd and one even length, because the last character is stored differently in the two
    // cases.
    for (std::string text : {"abc", "abcd"}) {
        GmHandle form = frmNew();
        // Whole words scrambled, an odd last character as it is, then the NUL.
        std::string stored = text;
        // Clearing the lowest bit of the size gives the bytes in whole words: 2 of 3 for "abc", 4
        // of 4 for "abcd".
        scrXorWords(&stored[0], static_cast<int32_t>(text.size() & ~1u), kPwdLegacyFormWord);
        if (text.size() % 2) {
            EXPECT_EQ(stored.back(), text.back());
        }
        form = frmSetRes(form, kFrmResPassword, stored.c_str(),
                         static_cast<int32_t>(stored.size()) + 1);
        EXPECT_TRUE(frmHasPassword(form));
        // The old form of storage is accepted by the check before any upgrade.
        EXPECT_TRUE(frmCheckPassword(form, text.c_str())) << text;
        EXPECT_FALSE(frmCheckPassword(form, "zzz"));
        // Replaces the stored text with a verifier made from it, so the same password must still
        // pass and the recorded length must fit the new size.
        form = frmUpgradePassword(form);
        ASSERT_EQ(frmGetResLen(form, kFrmResPassword), 60);
        EXPECT_TRUE(frmCheckPassword(form, text.c_str()));
        EXPECT_TRUE(frmCheckLength(form));
        frmFree(form);
    }
}

TEST_F(Forms, LegacyPasswordWithoutItsNulIsReadWithinItsEntry)
{
    GmHandle form = frmNew();
    // 200 characters without a NUL: the reader must stop at the end of the entry and not run on
    // into the bytes behind it.
    std::string stored(200, 'q');
    form = frmSetRes(form, kFrmResPassword, stored.data(), static_cast<int32_t>(stored.size()));
    EXPECT_TRUE(frmHasPassword(form));
    EXPECT_FALSE(frmCheckPassword(form, "q"));
    frmFree(form);
}

TEST_F(Forms, AlternatePages)
{
    GmHandle form = frmNew();
    EXPECT_EQ(frmIsAlternatePage(form, 3), 0);
    struct Row { int16_t kind, ref; int page; int want; };
    // With kind 1, page 2 is one page from reference page 1 and gives 1, while page 3 is two away
    // and gives 0. Kind 2 gives -1 at a distance of three, here with the page before its
    // reference. Kinds 0, 3 and -1 give 0 even at an odd distance.
    const Row rows[] = {{1, 1, 2, 1}, {1, 1, 3, 0}, {2, 4, 1, -1}, {0, 1, 2, 0}, {3, 1, 2, 0},
                        {-1, 1, 2, 0}};
    for (const Row& r : rows) {
        MirrorSpec m = {};
        m.kind = r.kind;
        m.refPage = r.ref;
        form = frmSetRes(form, kFrmResMirror, &m, sizeof m);
        EXPECT_EQ(frmIsAlternatePage(form, r.page), r.want) << r.kind << " " << r.page;
        EXPECT_EQ(gmLockCount(form), 0);
    }
    // Too short to hold kind and reference page.
    form = frmSetRes(form, kFrmResMirror, "\0\0\0\0\0\0\1", 7);
    // A refused entry comes back as null with the lock already released, so the caller has nothing
    // to unlock.
    EXPECT_EQ(frmGetMirror(form), nullptr);
    EXPECT_EQ(gmLockCount(form), 0);
    frmFree(form);
}

TEST_F(Forms, PageNumberingOnlyAtItsSize)
{
    GmHandle form = frmNew();
    PageNumbering n = {};
    EXPECT_FALSE(frmGetPageNumbering(form, &n));
    PageNumbering set = {};
    set.length = 80;
    set.location = 2;
    set.alignment = 1;
    set.format = 1;
    set.start = 1;
    form = frmSetPageNumbering(form, &set);
    EXPECT_TRUE(frmGetPageNumbering(form, &n));
    EXPECT_EQ(memcmp(&n, &set, 80), 0);
    // One byte short of the 80 that the record needs.
    form = frmSetRes(form, kFrmResNumbering, &set, 79);
    n.location = 7;
    EXPECT_FALSE(frmGetPageNumbering(form, &n));
    // On failure the output is cleared too, so the 7 set above must not survive.
    EXPECT_EQ(n.location, 0);
    frmFree(form);
}

TEST_F(Forms, SpecialOptions)
{
    GmHandle form = frmNew();
    EXPECT_FALSE(frmFlushesClipboard(form));
    EXPECT_EQ(frmGetSpecial(form), nullptr);
    SpecialOptions s = {};
    s.length = 32;
    s.flags = kFrmSpecialEncodeObjects;
    GmHandle block = gmFromBytes(&s, sizeof s);
    form = frmSetSpecial(form, block);
    gmFree(block);
    // The two options are separate bits: having the resource with one of them set must not switch
    // on the other.
    EXPECT_FALSE(frmFlushesClipboard(form));
    EXPECT_TRUE(frmEncodesObjects(form));
    GmHandle copy = frmGetSpecial(form);
    // The length at the front of the copy is the 32 set above.
    EXPECT_EQ(gmPrefixSize(copy), 32);
    gmFree(copy);
    // A length beyond what is stored is damaged.
    s.length = 64;
    form = frmSetRes(form, kFrmResSpecial, &s, sizeof s);
    EXPECT_EQ(frmGetSpecial(form), nullptr);
    form = frmSetSpecial(form, nullptr);
    EXPECT_EQ(frmGetResLen(form, kFrmResSpecial), 0);
    frmFree(form);
}

// Pins the dump text character by character, as the labels don't match the field names. The line
// labelled Resources prints formFlags and kept36, here 1 and 5. The line labelled Commands prints
// the resource mask and the number of entries, one for the counters of a new form.
TEST_F(Forms, DumpStruct)
{
    GmHandle form = frmNew();
    {
        GmLock<FormRec> f(form);
        f->pageCount = 2;
        f->updateTime = 1234;
        f->formFlags = 1;
        f->kept36 = 5;
    }
    EXPECT_EQ(take(frmDumpStruct(form)),
              "Form Struct: Length = 128, Type = 1002, Update Time = 1234,\r\n"
              "Form Option = 2040, Number Of Pages = 2, Style = 0, \r\n"
              "Resources = 1, Number of Resources = 5 \r\n"
              "Commands  = 40000000, Number of Commands  = 1 \r\n");
    frmFree(form);
}

TEST_F(Forms, DamagedResourceListIsNeitherReadNorEdited)
{
    GmHandle form = frmNew();
    int16_t count = 3;
    // The entry count lies at offset 46. Claiming three entries where one is stored makes the list
    // run past the record.
    gmWriteBytes(form, 46, &count, 2);
    EXPECT_EQ(frmGetRes(form, kFrmResCounters), nullptr);
    EXPECT_EQ(gmLockCount(form), 0);
    // Null means the edit was refused and the form left as it was. The result is therefore not
    // assigned to form, which would lose the handle.
    EXPECT_EQ(frmSetRes(form, kFrmResTitle, "t", 2), nullptr);
    count = 1;
    gmWriteBytes(form, 46, &count, 2);
    // With the true count back the old entry reads as before, which shows that the refused edit
    // changed nothing.
    EXPECT_EQ(frmGetResLen(form, kFrmResCounters), 42);
    frmFree(form);
}
}  // namespace
