// Form records: making and freeing them, their fields and option bits.
#include <cstdio>
#include <cstring>
#include "model/envdefaults.h"
#include "foundation/prn.h"
#include "model/frm.h"
#include "model/nm.h"
#include "model/pg.h"
#include "model/pgs.h"

namespace {
// A form's record, locked when its block holds the 80 fixed bytes.
class FrmLock {
public:
    // A null handle or a block under 80 bytes leaves r_ null and nothing locked, so the object
    // tests false and the destructor has nothing to unlock.
    explicit FrmLock(GmHandle h) : h_(h)
    {
        if (h && gmSize(h) >= static_cast<uint32_t>(kFrmRecSize))
            r_ = static_cast<FormRec*>(gmLock(h));
    }
    ~FrmLock() { if (r_) gmUnlock(h_); }
    FrmLock(const FrmLock&) = delete;
    FrmLock& operator=(const FrmLock&) = delete;
    explicit operator bool() const { return r_ != nullptr; }
    FormRec* operator->() const { return r_; }
    FormRec* get() const { return r_; }

private:
    GmHandle h_;
    FormRec* r_ = nullptr;
};

bool formOptionBit(GmHandle form, uint16_t bit) { return (frmGetOptions(form) & bit) != 0; }

void setOptionBit(GmHandle form, uint16_t bit, bool on)
{
    FrmLock f(form);
    if (!f) return;
    f->options = on ? f->options | bit : f->options & ~bit;
}

void setStyleBit(GmHandle form, uint16_t bit, bool on)
{
    FrmLock f(form);
    if (!f) return;
    f->style = on ? f->style | bit : f->style & ~bit;
}

// Frees the pages the directory holds in memory.
void freeLoadedPages(GmHandle dir, int16_t count)
{
    if (!dir || count <= 0) return;
    // The loop is bounded by both the stored count and what the block can hold: a 100-byte
    // directory gives 100 / 40 = 2 entries even when count says 5.
    int32_t n = static_cast<int32_t>(gmSize(dir) / kFrmPageEntrySize);
    if (count < n) n = count;
    for (int32_t i = 0; i < n; ++i) {
        GmHandle page;
        {
            GmLock<unsigned char> p(dir);
            if (!p) return;
            // The handle sits at an unaligned offset (entry 2: 2 * 40 + 6 = 86), hence memcpy. The
            // lock ends with this scope, so the directory is not held while the page is freed.
            memcpy(&page, p.get() + i * kFrmPageEntrySize + kFrmPageEntryPage, sizeof page);
        }
        pgFree(page);
    }
}
}  // namespace

GmHandle frmNew()
{
    GmHandle h = gmReAlloc(nullptr, kFrmRecSize);
    if (!h) return nullptr;
    {
        FrmLock f(h);
        envGetDefFormHdr(f.get());
        // Set after the defaults are filled in, so that they cannot leave a new form counting as
        // legacy.
        f->options |= kFrmOptNewCounting;
    }
    // After a failure the later steps are skipped and the half-made form is freed once, at the
    // end.
    bool ok = true;
    if (envUseDefAuthor()) {
        GmHandle author = envGetDefAuthor();
        // Having no default author is not a failure. The resource holds its own copy of the text,
        // so the block is freed whatever the outcome.
        if (author) ok = frmSetAuthor(h, author) != nullptr;
        gmFree(author);
    }
    if (ok) ok = nmNewCounters(h) != nullptr;
    GmHandle printer = ok ? prnCurDevNamesBlock() : nullptr;
    if (printer) {
        int32_t n = gmPrefixSize(printer);
        // Only the prefixed length is stored, not the whole block. A length of zero or beyond the
        // block just leaves the form without a printer resource, while a refusal by frmSetRes
        // fails the whole call.
        if (n > 0 && static_cast<uint32_t>(n) <= gmSize(printer)) {
            GmLock<unsigned char> p(printer);
            ok = frmSetRes(h, kFrmResPrinter, p.get(), n) != nullptr;
        }
        gmFree(printer);
    }
    if (!ok) {
        frmFree(h);
        return nullptr;
    }
    return h;
}

void frmFree(GmHandle form)
{
    if (!form) return;
    // Five slots are filled; the others stay null. When the record cannot be locked, all of them
    // stay null and count stays 0.
    GmHandle owned[7] = {};
    GmHandle dir = nullptr, base = nullptr;
    int16_t count = 0;
    {
        FrmLock f(form);
        if (f) {
            count = f->pageCount;
            dir = f->pageDir;
            base = f->basePage;
            GmHandle blocks[] = {f->opt1, f->opt2, f->nameIndex, f->opt4, f->fileName};
            memcpy(owned, blocks, sizeof blocks);
        }
    }
    // The order matters: reads of the form end before its pages go, and the directory is freed
    // only after the calls that find the pages through it.
    pgdEndReadsOf(form);
    pgdDeleteAllTemp(dir, count);
    freeLoadedPages(dir, count);
    gmFree(dir);
    for (GmHandle b : owned) gmFree(b);
    pgFree(base);
    gmFree(form);
}

int16_t frmGetPageCount(GmHandle form)
{
    FrmLock f(form);
    return f ? f->pageCount : 0;
}

uint16_t frmGetOptions(GmHandle form)
{
    FrmLock f(form);
    return f ? f->options : 0;
}

void frmSetOptions(GmHandle form, uint16_t options)
{
    FrmLock f(form);
    if (f) f->options = options;
}

// The null test is needed here and in frmIsLegacy: a missing form reads as options 0, which the
// negation would turn into true.
bool frmAllowsRecent(GmHandle form) { return form && !formOptionBit(form, kFrmOptNotTraced); }
bool frmIsLegacy(GmHandle form) { return form && !formOptionBit(form, kFrmOptNewCounting); }
void frmSetLegacy(GmHandle form, bool legacy) { setOptionBit(form, kFrmOptNewCounting, !legacy); }
bool frmPrintsBackground(GmHandle form) { return formOptionBit(form, kFrmOptPrintBackground); }
bool frmSafeSave(GmHandle form) { return formOptionBit(form, kFrmOptSafeSave); }
void frmSetCmdOption(GmHandle form, bool on) { setOptionBit(form, kFrmOptCmd, on); }

uint16_t frmGetStyle(GmHandle form)
{
    FrmLock f(form);
    return f ? f->style : 0;
}

void frmSetStyle(GmHandle form, uint16_t style)
{
    FrmLock f(form);
    if (f) f->style = style;
}

bool frmIsQuickNote(GmHandle form) { return (frmGetStyle(form) & kFrmStyleQuickNote) != 0; }
void frmSetQuickNote(GmHandle form, bool on) { setStyleBit(form, kFrmStyleQuickNote, on); }
void frmSetStyleBit15(GmHandle form, bool on) { setStyleBit(form, kFrmStyleBit15, on); }

uint32_t frmGetViewFlags(GmHandle form)
{
    FrmLock f(form);
    return f ? f->viewFlags : 0;
}

bool frmSetViewFlags(GmHandle form, uint32_t value)
{
    FrmLock f(form);
    // False covers both a missing form and an unchanged value.
    if (!f || f->viewFlags == value) return false;
    f->viewFlags = value;
    return true;
}

GmHandle frmGetBasePage(GmHandle form)
{
    FrmLock f(form);
    return f ? f->basePage : nullptr;
}

void frmSetBasePage(GmHandle form, GmHandle page)
{
    FrmLock f(form);
    if (!f) return;
    f->basePage = page;
    // The flag follows the handle, so the two agree after each call.
    f->formFlags = page ? f->formFlags | kFrmHasBasePage : f->formFlags & ~kFrmHasBasePage;
}

void frmRemoveBasePage(GmHandle form)
{
    GmHandle base = frmGetBasePage(form);
    if (!base) return;
    pgFree(base);
    // Clearing the handle keeps frmFree from freeing the same page again.
    frmSetBasePage(form, nullptr);
}

bool frmCheckLength(GmHandle form)
{
    FrmLock f(form);
    if (!f || f->res.bytes < 0) return false;
    // With 20 resource bytes the length must be exactly 100, while the block may be larger than
    // that.
    return f->length == kFrmRecSize + f->res.bytes &&
           static_cast<uint32_t>(f->length) <= gmSize(form);
}

GmHandle frmDumpStruct(GmHandle form)
{
    FrmLock f(form);
    if (!f) return nullptr;
    GmHandle h = gmReAlloc(nullptr, 256);
    if (!h) return nullptr;
    GmLock<char> p(h);
    // Longer text is cut to 255 characters plus the NUL.
    snprintf(p.get(), 256,
             "Form Struct: Length = %ld, Type = %d, Update Time = %ld,\r\n"
             "Form Option = %x, Number Of Pages = %d, Style = %d, \r\n"
             "Resources = %lx, Number of Resources = %d \r\n"
             "Commands  = %lx, Number of Commands  = %d \r\n",
             static_cast<long>(f->length), f->type, static_cast<long>(f->updateTime),
             f->options, f->pageCount, f->style, static_cast<unsigned long>(f->formFlags),
             f->kept36, static_cast<unsigned long>(f->res.mask), f->res.count);
    return h;
}
