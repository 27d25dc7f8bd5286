// Damaged resource lists inside page and form records: entry words, the
// list header, the record's length and name length replaced, the block cut
// short, at places drawn from a fixed pseudo-random sequence. Every accessor
// must answer within the block or answer nothing; a resource set on a list
// that passes its check keeps every other one, and a list that fails it is
// left as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "model/envdefaults.h"
#include "foundation/lbl.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pwform.h"
#include "model/tag.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Copies the block as allocated, gmSize(h) bytes, and not just the length the record claims, so
// comparing two copies also shows changes behind the record's end. A lock that yields null gives
// an empty Bytes.
Bytes resBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? Bytes(p.get(), p.get() + gmSize(h)) : Bytes();
}


// The checks pair had[i] and has[i] with the tag at the same index here. A tag left out of the
// table is neither compared nor picked for setting.
const uint32_t kPageTags[] = {kPgResEntryCmds, kPgResExitCmds, kPgResFitWindow, kPgResEffect,
                              kPgResTabOrder,  kPgResTitle,    kPgResLabel,     kPgResBkImage,
                              kPgResMargins};
const uint32_t kFormTags[] = {kFrmResUserKey, kFrmResAuthor, kFrmResNumbering, kFrmResMirror,
                              kFrmResPassword, kFrmResSpecial, kFrmResFormId, kFrmResTitle,
                              kFrmResDescription, kFrmResCounters, kFrmResPrinter};

// The text handle stays the caller's: it is freed here whether or not the setter succeeds. When
// the setter returns null the old form handle is kept, so the sample carries on without that text.
GmHandle setText(GmHandle form, GmHandle (*set)(GmHandle, GmHandle), const char* text)
{
    GmHandle t = gmFromStr(text);
    GmHandle r = set(form, t);
    gmFree(t);
    return r ? r : form;
}

// A page with every kind of resource.
Bytes samplePage()
{
    GmHandle page = gmReAlloc(nullptr, kPgFixedSize);
    pgInitDefault(page);
    page = pgSetTitle(page, "Damaged page");
    const char cmds[] = "GoTo 2";
    // sizeof counts the terminator, so this stores 7 bytes; the literal lengths below count it
    // too, 5 for "Beep" and 12 for "picture.bmp". The result is assigned back because a set
    // returns the handle to go on with.
    page = pgSetRes(page, kPgResEntryCmds, cmds, sizeof cmds);
    page = pgSetRes(page, kPgResExitCmds, "Beep", 5);
    const unsigned char effect[12] = {12, 0, 0, 0, 3, 0, 9, 9, 9, 9, 9, 9};
    page = pgSetRes(page, kPgResEffect, effect, sizeof effect);
    page = pgSetRes(page, kPgResTabOrder, "a,b,c", 6);
    LabelLayoutRec label = {};
    label.length = kLblRecSize;
    label.unit = 1;
    label.labelWidth = 2.5;
    label.labelHeight = 1;
    label.pitchX = 2.75;
    label.pitchY = 1;
    label.columns = 3;
    label.rows = 10;
    lblSetNames(&label, "Maker", "Type 1");
    page = pgSetRes(page, kPgResLabel, &label, sizeof label);
    page = pgSetRes(page, kPgResBkImage, "picture.bmp", 12);
    page = pgSetFitWindow(page, true);
    page = pgEnsureMargins(page);
    Bytes b = resBytes(page);
    pgFree(page);
    return b;
}

// A form with every kind of resource.
Bytes sampleForm()
{
    GmHandle form = frmNew();
    form = setText(form, frmSetAuthor, "Author");
    form = setText(form, frmSetTitle, "Title");
    form = setText(form, frmSetFormId, "F-1");
    form = setText(form, frmSetDescription, "A form to damage");
    form = frmSetPassword(form, "Secret");
    SpecialOptions special = {};
    special.length = sizeof special;
    special.flags = 3;
    GmHandle s = gmFromBytes(&special, sizeof special);
    form = frmSetSpecial(form, s);
    gmFree(s);
    MirrorSpec mirror = {};
    mirror.kind = 1;
    form = frmSetRes(form, kFrmResMirror, &mirror, sizeof mirror);
    PageNumbering numbering = {};
    numbering.length = sizeof numbering;
    numbering.location = 2;
    form = frmSetPageNumbering(form, &numbering);
    // This array and the two below start with their own size: kFrmUserKeyHead + 4, 42 and 30. The
    // elements not listed are zero.
    unsigned char key[kFrmUserKeyHead + 4] = {kFrmUserKeyHead + 4};
    form = frmSetRes(form, kFrmResUserKey, key, sizeof key);
    unsigned char counters[42] = {42};
    form = frmSetRes(form, kFrmResCounters, counters, sizeof counters);
    unsigned char stamp[30] = {30, 0, 0, 0, 0x3A, 1, 8, 0, 12, 0, 16, 0};
    form = frmSetRes(form, kFrmResPrinter, stamp, sizeof stamp);
    Bytes b = resBytes(form);
    frmFree(form);
    return b;
}

// Holds values around the limits of signed and unsigned fields, such as 0x7F and 0x80, 0x7FFF and
// -0x8000, and 0x7FFFFFFF, where a sign or overflow slip in a length check would show.
const int32_t kResInteresting[] = {0, 1, 2, 5, 6, 7, 16, 80, 178, 0x7F, 0x80, 0xFF, 0x7FFF,
                                -0x8000, -1, -6, 494, 0x7FFFFFFF};

// One damage: around the list at listAt (its header at headAt), the
// record's length word, or the name length of a page.
void damageRes(Bytes& b, size_t headAt, size_t listAt, bool page, Rng& rng)
{
    // Drawn before the size test, so a call that returns early still uses up one number. Adding,
    // dropping or reordering draws shifts all damage that follows for the same seed.
    const int32_t value = kResInteresting[rng.below(std::size(kResInteresting))];
    // An earlier cut can leave the block ending exactly at listAt. Without this return the size
    // difference below would be zero, or wrap around for a still shorter block.
    if (b.size() <= listAt) return;
    size_t at = listAt + rng.below(static_cast<uint32_t>(b.size() - listAt));
    switch (rng.below(8)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    // The place can be the last byte of the block, so the two and four byte writes check that they
    // fit and otherwise do nothing.
    case 1:
        if (at + 2 <= b.size()) put16(b, at, value);
        break;
    case 2:
        if (at + 4 <= b.size()) put32(b, at, rng.below(2) ? value : static_cast<int32_t>(1u << rng.below(32)));
        break;
    case 3: put32(b, headAt, static_cast<int32_t>(rng.below(2) ? 1u << rng.below(32) : rng.next()) ^ static_cast<int32_t>(b[headAt])); break;
    // Without a drawn value the word becomes its low byte plus -2 to +2: a low byte of 9 gives 7
    // to 11. The next case does the same with -6 to +6, the size of one entry head either way.
    case 4: put16(b, headAt + 4, rng.below(2) ? value : b[headAt + 4] + static_cast<int>(rng.below(5)) - 2); break;
    case 5: put16(b, headAt + 6, rng.below(2) ? value : b[headAt + 6] + static_cast<int>(rng.below(13)) - 6); break;
    case 6:
        // A page's name length, 0 to 39 here, decides where its list header and entries are looked
        // for. Changing it leaves the bytes in place and sends the accessors to other ones.
        if (page && rng.below(2)) b[7] = static_cast<uint8_t>(rng.below(40));
        else put32(b, 0, value);
        break;
    // The new size runs from listAt to one less than the old size, so at least one byte goes and
    // what precedes listAt stays.
    default: b.resize(listAt + rng.below(static_cast<uint32_t>(b.size() - listAt))); break;
    }
}

// Whether p .. p + n lies within the block.
bool within(GmHandle h, const void* p, int32_t n)
{
    GmLock<unsigned char> base(h);
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= base.get() && n >= 0 && c + n <= base.get() + gmSize(h);
}

// The resources of the list a check passed, by tag: what setting another
// resource must keep.
std::vector<Bytes> kept(GmHandle h, const uint32_t* tags, size_t count, bool page)
{
    // The bytes are copied out because the set that follows may move or rewrite the block. An
    // absent resource leaves an empty element, which keeps the result in step with the tags.
    std::vector<Bytes> out;
    for (size_t i = 0; i < count; ++i) {
        int16_t n = page ? pgGetResLen(h, tags[i]) : frmGetResLen(h, tags[i]);
        unsigned char* p = page ? pgGetRes(h, tags[i]) : frmGetRes(h, tags[i]);
        out.push_back(p ? Bytes(p, p + n) : Bytes());
        if (p) gmUnlock(h);
    }
    return out;
}

std::string usePage(GmHandle page, Rng& rng)
{
    std::string fault;
    for (uint32_t tag : kPageTags) {
        const int16_t n = pgGetResLen(page, tag);
        // A non-null answer comes with the page locked, so the unlock belongs inside this branch
        // and after the bounds check.
        if (unsigned char* p = pgGetRes(page, tag)) {
            if (!within(page, p, n)) fault += " resource outside";
            gmUnlock(page);
        }
        gmFree(pgGetResDup(page, tag));
    }
    for (GmHandle text : {pgGetEntryCmds(page), pgGetEffect(page), pgGetTabOrder(page),
                          pgGetTitleDup(page), pgTitleLine(page, 3)})
        gmFree(text);
    if (const char* t = pgLockTitle(page)) {
        // The terminator counts as part of the title: "Damaged page" needs 13 bytes inside the
        // block, not 12.
        if (!within(page, t, static_cast<int32_t>(strlen(t)) + 1)) fault += " title outside";
        gmUnlock(page);
    }
    char title[40];
    pgGetTitleBuf(page, title, sizeof title - 1);
    LabelLayoutRec label;
    // The label may carry damaged numbers, and they go through the whole sheet calculation here.
    // The results are not compared; the point is that the arithmetic gets through, up to the cell
    // in the last column and row.
    if (pgGetLabelSpec(page, &label)) {
        LabelSheetLayout sheet;
        lblLayoutToPage(&sheet, &label);
        lblFillDefaults(&sheet);
        int32_t w, h;
        lblSheetExtents(&sheet, &w, &h);
        RECT cell;
        lblGetCellRect(&sheet, sheet.columns - 1, sheet.rows - 1, &cell);
    }
    PageRect r;
    pgGetMargins(page, &r);
    pgGetMarginRect(page, &r);
    pgGetInnerRect(page, &r);
    pgIsFitWindow(page);
    {
        // pgFindRes works on a locked record instead of a handle. The braces end this lock before
        // the set below, which may have to resize the block.
        GmLock<ObjRec> locked(page);
        if (unsigned char* p = pgFindRes(locked.get(), kPgResTitle))
            if (!within(page, p, 1)) fault += " found outside";
    }

    // Setting a resource keeps every other one on a sound list and leaves a
    // damaged list as it was.
    const Bytes before = resBytes(page);
    const std::vector<Bytes> had = kept(page, kPageTags, std::size(kPageTags), true);
    const uint32_t tag = kPageTags[rng.below(std::size(kPageTags))];
    GmHandle after = pgSetRes(page, tag, "new", 4);
    // The page came in by value and runSeed frees the handle it passed, so a set that handed back
    // a different one would leave the caller with a stale handle.
    if (after != page) fault += " page handle changed";
    const std::vector<Bytes> has = kept(page, kPageTags, std::size(kPageTags), true);
    // Tells an accepted set from a refused one by the bytes alone. If nothing changed, the list
    // was refused and the comparisons below do not apply.
    bool changed = resBytes(page) != before;
    for (size_t i = 0; i < had.size(); ++i)
        if (kPageTags[i] != tag && had[i] != has[i] && changed) fault += " set lost a resource";
    // "new" with its terminator is 4 bytes, the length the tag must now report.
    if (changed && pgGetResLen(page, tag) != 4) fault += " changed without the new resource";
    return fault;
}

// Takes the handle by reference because the password upgrade at the end may replace it, and
// runSeed has to free the one that is valid then.
std::string useForm(GmHandle& form, Rng& rng)
{
    std::string fault;
    for (uint32_t tag : kFormTags) {
        const int16_t n = frmGetResLen(form, tag);
        if (unsigned char* p = frmGetRes(form, tag)) {
            if (!within(form, p, n)) fault += " resource outside";
            gmUnlock(form);
        }
    }
    for (GmHandle text : {frmGetAuthor(form), frmGetTitle(form), frmGetFormId(form),
                          frmGetDescription(form), frmGetPasswordVerifier(form), frmGetSpecial(form)})
        gmFree(text);
    frmHasPassword(form);
    frmCheckPassword(form, "Secret");
    frmFlushesClipboard(form);
    frmEncodesObjects(form);
    if (MirrorSpec* m = frmGetMirror(form)) {
        if (!within(form, m, sizeof *m)) fault += " mirror outside";
        gmUnlock(form);
    }
    frmIsAlternatePage(form, 3);
    PageNumbering numbering;
    frmGetPageNumbering(form, &numbering);
    frmGetPwValue(form);

    const Bytes before = resBytes(form);
    const std::vector<Bytes> had = kept(form, kFormTags, std::size(kFormTags), false);
    const uint32_t tag = kFormTags[rng.below(std::size(kFormTags))];
    GmHandle after = frmSetRes(form, tag, "new", 4);
    const std::vector<Bytes> has = kept(form, kFormTags, std::size(kFormTags), false);
    // For forms the answer itself tells the outcome: non-null means the set was accepted and the
    // other resources must match, null means the block must be byte for byte the same.
    if (after) {
        for (size_t i = 0; i < had.size(); ++i)
            if (kFormTags[i] != tag && had[i] != has[i]) fault += " set lost a resource";
        if (frmGetResLen(form, tag) != 4) fault += " set without the new resource";
    } else if (resBytes(form) != before) {
        fault += " a refused set changed the form";
    }
    // These two calls may rewrite the form, so they come after the comparisons with the earlier
    // copy. A null from the upgrade keeps the present handle.
    frmSetPwValue(form, 7);
    GmHandle upgraded = frmUpgradePassword(form);
    if (upgraded) form = upgraded;
    return fault;
}

class DamagedResources : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no sample is built without a
    // default page.
    void SetUp() override { ASSERT_NE(envGetDefPage(), nullptr); }

    void runSeed(uint32_t seed, int copies)
    {
        const Bytes page = samplePage(), form = sampleForm();
        // The setters' failures go unnoticed while the samples are built. These minimum sizes
        // catch a sample that came out with few resources, on which the damage would test little.
        ASSERT_GT(page.size(), static_cast<size_t>(kPgFixedSize + 200));
        ASSERT_GT(form.size(), static_cast<size_t>(kFrmRecSize + 200));
        const size_t pageName = page[7];
        Rng rng(seed);
        for (int k = 0; k < copies; ++k) {
            const bool isPage = rng.below(2) == 0;
            Bytes b = isPage ? page : form;
            // Both places are worked out from the undamaged name length, so a second or third
            // damage still hits the real list after the name length byte was changed.
            const size_t headAt = isPage ? kObHeaderSize + pageName + 376 : 42;
            const size_t listAt = isPage ? kPgFixedSize + pageName : kFrmRecSize;
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damageRes(b, headAt, listAt, isPage, rng);
            MsgRecorder boxes;
            // Counting starts before the block is made, so h must be freed before delta is read.
            LeakCheck leaks;
            GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
            std::string fault = isPage ? usePage(h, rng) : useForm(h, rng);
            // The copy shares the sample's handles: only its own block goes.
            gmFree(h);
            if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
            // The first fault ends the sequence. Seed, copy number and the damaged bytes together
            // are enough to repeat it.
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << (isPage ? ", page:" : ", form:")
                              << fault << "; record " << hexOf(b);
                return;
            }
        }
    }
};
}  // namespace

TEST_F(DamagedResources, FirstSequence) { runSeed(0x2E500001u, 1200); }
TEST_F(DamagedResources, SecondSequence) { runSeed(0x2E500002u, 1200); }
