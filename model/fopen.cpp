// Opening and creating forms, the form's file name, its printer stamp and
// the fit-to-window mark of a page.
#include "model/fopen.h"
#include <cstring>
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "foundation/prn.h"
#include "foundation/wnd.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgnewlayout.h"
#include "model/pgs.h"
#include "model/pwform.h"

namespace {
// Returns the handle the form itself holds, not a copy, so callers here only lock it and never
// free it. A block shorter than the form record counts as having no name.
GmHandle fileNameBlock(GmHandle form)
{
    if (!form || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return nullptr;
    GmLock<FormRec> f(form);
    return f->fileName;
}
}  // namespace

GmHandle qzfOpenFormChecked(HWND owner, const char* path, int index, GmHandle* page,
                            const char* password, bool* changed)
{
    // Both outputs are cleared before anything can fail, so a null return leaves no page and no
    // change reported.
    if (page) *page = nullptr;
    if (changed) *changed = false;
    WndWaitCursor wait;
    GmHandle loaded = nullptr;
    GmHandle form = qzfOpenForm(owner, path, index, &loaded);
    if (!form) return nullptr;
    if (!frmCheckOpen(owner, form, password)) {
        frmFree(form);   // the loaded page goes with the form's directory
        return nullptr;
    }
    // Passwords of older files are kept as verifiers from now on; the next
    // save writes only those, so the form counts as changed.
    bool formPw = false, accessKey = false;
    // An upgrade may hand back another handle, which must replace form before the next call; on
    // null the current one stays in use.
    if (GmHandle h = frmUpgradePassword(form, &formPw)) form = h;
    if (GmHandle h = frmUpgradeAccessKey(form, &accessKey)) form = h;
    if (changed) *changed = formPw || accessKey;
    if (page) *page = loaded;
    return form;
}

GmHandle qzfOpenFormCheckedNoPage(HWND owner, const char* path, int index, const char* password)
{
    return qzfOpenFormChecked(owner, path, index, nullptr, password);
}

GmHandle frmCreateNew(bool layoutOff)
{
    // The design program lays the first page out in its sheet unless the
    // caller asks for the default page; cancelling it makes no form.
    const bool ask = !layoutOff && !appIsRuntime();
    GmHandle page = ask ? pgNewWithLayout(nullptr, nullptr, "Create the First Page of the New File")
                        : pgNewRecord(nullptr);
    if (!page) return nullptr;
    GmHandle form = frmNew();
    // A page that was not added is not in the form's directory, so freeing the form would not
    // reach it and it is freed on its own.
    if (!form || frmAddPage(form, page) < 0) {
        pgFree(page);
        frmFree(form);
        return nullptr;
    }
    GmLock<FormRec> f(form);
    f->curPage = -1;
    return form;
}

bool frmSetFileName(GmHandle form, const char* path)
{
    if (!form || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return false;
    GmHandle name = nullptr;
    if (path && path[0]) {
        // The new name is made before the old one is freed, so running out of memory keeps the old
        // name. A null or empty path clears it.
        name = gmFromStr(path);
        if (!name) return false;
    }
    GmLock<FormRec> f(form);
    gmFree(f->fileName);
    f->fileName = name;
    return true;
}

bool frmGetFileName(GmHandle form, char* out)
{
    if (!out) return false;
    out[0] = 0;
    GmHandle name = fileNameBlock(form);
    GmLock<char> p(name);
    if (!p) return false;
    // The scan stops at the block's size in case the terminator is missing. A name of kFlPathMax
    // characters or more is refused, not cut, so out needs room for kFlPathMax bytes.
    size_t n = strnlen(p.get(), gmSize(name));
    if (n == 0 || n >= kFlPathMax) return false;
    memcpy(out, p.get(), n);
    out[n] = 0;
    return true;
}

bool frmHasFileName(GmHandle form)
{
    GmHandle name = fileNameBlock(form);
    GmLock<char> p(name);
    return p && gmSize(name) > 0 && p.get()[0] != 0;
}

bool frmHasTitle(GmHandle form) { return frmGetResLen(form, kFrmResTitle) > 0; }

// Callers must go on with the returned handle, since storing the resource may replace the form's.
// When there are no printer names or storing fails, the form comes back as it was passed.
GmHandle frmStampPrinter(GmHandle form)
{
    GmHandle names = prnCurDevNamesBlock();
    if (!form || !names) {
        gmFree(names);
        return form;
    }
    GmHandle out = form;
    int32_t n = gmPrefixSize(names);
    if (n > 0 && static_cast<uint32_t>(n) <= gmSize(names)) {
        GmLock<unsigned char> p(names);
        // The block is stored whole, length prefix included, which is what frmSamePrinter compares
        // byte for byte.
        if (GmHandle h = frmSetRes(form, kFrmResPrinter, p.get(), n)) out = h;
    }
    gmFree(names);
    return out;
}

bool frmSamePrinter(GmHandle form)
{
    int16_t n = frmGetResLen(form, kFrmResPrinter);
    // A form without a stamp matches no printer.
    if (n <= 0) return false;
    GmHandle names = prnCurDevNamesBlock();
    bool same = false;
    // The lengths must agree first, so the comparison stays inside both blocks.
    if (names && gmPrefixSize(names) == n && static_cast<uint32_t>(n) <= gmSize(names)) {
        unsigned char* stamp = frmGetRes(form, kFrmResPrinter);
        if (stamp) {
            GmLock<unsigned char> p(names);
            same = memcmp(stamp, p.get(), n) == 0;
            // frmGetRes leaves the form locked when it returns a pointer, so the unlock belongs
            // only to this branch.
            gmUnlock(form);
        }
    }
    gmFree(names);
    return same;
}

bool pgIsFitWindow(GmHandle page) { return pgGetResLen(page, kPgResFitWindow) > 0; }

GmHandle pgSetFitWindow(GmHandle page, bool on)
{
    // The mark is the mere presence of the resource, so a page already in the wanted state is
    // returned untouched.
    if (!page || on == pgIsFitWindow(page)) return page;
    if (!on) return pgSetRes(page, kPgResFitWindow, nullptr, 0);
    // The first number holds the record's own size in bytes; the rest are zero.
    int32_t rec[kPgFitWindowSize / 4] = {kPgFitWindowSize};
    return pgSetRes(page, kPgResFitWindow, rec, sizeof rec);
}
