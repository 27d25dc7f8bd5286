// The "File Option" sheet: its set-up, the Basic and Author pages, and the
// link text and kind carried through it.
#include "workspace/fopsheet.h"
#include <commctrl.h>
#include <cstring>
#include <initializer_list>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "formlogic/fdo.h"
#include "workspace/fopsheetpages.h"
#include "workspace/wsshared.h"

namespace {
// The sheet's working state: the record the pages edit, the tab font, and
// whether a page has initialised yet.
FopSheetState* g_state = nullptr;

void checkBox(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

void basicInit(HWND dlg, const FileOptionRec& r)
{
    // The trace bit means off, so this box is shown inverted, unlike the two below.
    checkBox(dlg, kFopTrace, !(r.flags & kFopTraceOff));
    checkBox(dlg, kFopSafeSaveBox, (r.flags & kFopSafeSave) != 0);
    checkBox(dlg, kFopPrintBox, (r.flags & kFopPrintBackground) != 0);
    dlgSetTextBlock(dlg, kFopId, r.id);
    dlgSetTextBlock(dlg, kFopTitle, r.title);
    dlgSetTextBlock(dlg, kFopDescription, r.description);
}

void basicApply(HWND dlg, FileOptionRec* r)
{
    // Clears just the three bits this page owns and keeps the rest. Flags 0x5001 with trace and
    // printing checked and safe save unchecked become 0x0001 here and 0x2001 at the end.
    uint16_t f = r->flags & ~(kFopTraceOff | kFopSafeSave | kFopPrintBackground);
    if (!isChecked(dlg, kFopTrace)) f |= kFopTraceOff;
    if (isChecked(dlg, kFopSafeSaveBox)) f |= kFopSafeSave;
    if (isChecked(dlg, kFopPrintBox)) f |= kFopPrintBackground;
    r->flags = f;
    r->id = dlgGetTextHandle(dlg, kFopId, r->id);
    r->title = dlgGetTextHandle(dlg, kFopTitle, r->title);
    r->description = dlgGetTextHandle(dlg, kFopDescription, r->description);
}

// A dialog procedure answers a notification through DWLP_MSGRESULT; its own TRUE only says that
// the message was handled.
void setResult(HWND dlg, LONG_PTR value) { SetWindowLongPtrA(dlg, DWLP_MSGRESULT, value); }

INT_PTR onNotify(HWND dlg, int page, const NMHDR* nm)
{
    FileOptionRec* r = g_state ? &g_state->rec : nullptr;
    if (!r) return FALSE;
    switch (nm->code) {
    case PSN_HELP:
        hlpShowKeyword(dlg, page == kFopPageBasic ? "File Option"
                                 : page == kFopPageRuntime ? "Runtime Option" : "Author Information");
        return TRUE;
    case PSN_KILLACTIVE:
        // A result of TRUE keeps the sheet on this page. Only the Runtime page can refuse, and
        // leaving it successfully has already written its values into the working record.
        setResult(dlg, page == kFopPageRuntime && !fopRuntimeApply(dlg, r) ? TRUE : FALSE);
        return TRUE;
    // Windows sends this only to pages that have been created, so the fields of a page the user
    // never opened keep their values.
    case PSN_APPLY: {
        LONG_PTR result = PSNRET_NOERROR;
        if (page == kFopPageBasic) basicApply(dlg, r);
        else if (page == kFopPageAuthor) r->author = dlgGetTextHandle(dlg, kFopAuthor, r->author);
        else if (!fopRuntimeApply(dlg, r)) result = PSNRET_INVALID_NOCHANGEPAGE;
        setResult(dlg, result);
        return TRUE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK pageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // This reads 0, the Basic page's number, until WM_INITDIALOG has stored the real one.
    const int page = static_cast<int>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        // For a property page lp points to its page structure, whose lParam holds the page number
        // that fopSheet passed in.
        const int which = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, which);
        if (!g_state) return TRUE;
        // The pages share one first flag by address, so the set-up meant for the whole sheet can
        // tell which page initialises first.
        dlgPropSheetFirstInit(dlg, &g_state->first, g_state->font);
        if (which == kFopPageBasic) basicInit(dlg, g_state->rec);
        else if (which == kFopPageRuntime) fopRuntimeInit(dlg, g_state->rec);
        else dlgSetTextBlock(dlg, kFopAuthor, g_state->rec.author);
        return TRUE;
    }
    case WM_COMMAND:
        if (page == kFopPageRuntime && LOWORD(wp) == kFopPresetBox && HIWORD(wp) == BN_CLICKED)
            fopRuntimeShowScale(dlg);
        return TRUE;
    case WM_NOTIFY: return onNotify(dlg, page, reinterpret_cast<const NMHDR*>(lp));
    default: return FALSE;
    }
}

// The link text and kind leave the data options before the sheet and go
// back into them after it, untouched by the pages.
void takeLink(FileOptionRec* r)
{
    int16_t n = 0;
    if (const unsigned char* p = fdoGetTag(r->dataOptions, kFdoTagDsLink, &n)) {
        // The bytes are copied while the block is still locked; p must not be used after the
        // unlock below.
        if (n > 0) r->linkText = gmFromBytes(p, n);
        gmUnlock(r->dataOptions);
    }
    if (GmLock<FormDataOptions> d{r->dataOptions}) r->linkKind = d->dsMode;
}

void putLink(FileOptionRec* r)
{
    // The kind goes in before fdoSetTag, which can answer with a different handle; this lock ends
    // with the statement.
    if (GmLock<FormDataOptions> d{r->dataOptions}) d->dsMode = r->linkKind;
    const int32_t n = static_cast<int32_t>(gmSize(r->linkText));
    GmHandle changed = nullptr;
    // The tag length is an int16_t, so only 1 to 32767 bytes can be stored; other sizes set the
    // tag with no bytes.
    if (n > 0 && n <= 0x7FFF) {
        GmLock<unsigned char> p(r->linkText);
        changed = p ? fdoSetTag(r->dataOptions, kFdoTagDsLink, p.get(), static_cast<int16_t>(n)) : nullptr;
    } else {
        changed = fdoSetTag(r->dataOptions, kFdoTagDsLink, nullptr, 0);
    }
    // A null answer means the tag was not set, and the previous block stays in the record.
    if (changed) r->dataOptions = changed;
}
}  // namespace

INT_PTR fopSheet(HWND owner, FileOptionRec* rec, int16_t level)
{
    (void)level;   // the levels there are add no page
    // A set g_state means a sheet is already open; a second one would overwrite the state its
    // pages use.
    if (!rec || g_state) return 0;
    if (!rec->dataOptions) {
        FormDataOptions head;
        fdoNew(&head);
        rec->dataOptions = gmFromBytes(&head, sizeof head);
        if (!rec->dataOptions) return 0;
    }
    // The copy shares its handles with *rec. Pages may replace them, so the caller's record must
    // not be used until it is written back.
    FopSheetState state;
    state.rec = *rec;
    // The link text is taken from the data options, so a text the caller left here is freed before
    // takeLink overwrites the pointer.
    gmFree(state.rec.linkText);
    state.rec.linkText = nullptr;
    takeLink(&state.rec);
    state.font = fntCreateDlgFont();
    g_state = &state;

    static const char* const kTemplates[3] = {"fileoptn", "rtsoptn", "aboutaut"};
    static const char* const kTitles[3] = {"Basic", "Runtime", "Author"};
    PropPageRec pages[3] = {};
    // The index selects template and title and is also the page number, so both arrays must keep
    // the order of the kFopPage values.
    for (int i = 0; i < 3; ++i)
        dlgInitPropPage(&pages[i], PSP_USETITLE | PSP_HASHELP, GetModuleHandleA(nullptr), kTemplates[i],
                        kTitles[i], pageProc, i, nullptr);
    PROPSHEETHEADERA head = {};
    head.dwSize = sizeof head;
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
    head.hwndParent = owner;
    head.hInstance = GetModuleHandleA(nullptr);
    head.pszCaption = "File Option";
    head.nPages = 3;
    // The page records are handed over as Windows page structures, so their layout has to match.
    head.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    const INT_PTR r = PropertySheetA(&head);

    // Done after Cancel too: the Runtime page may already have replaced handles, and the caller
    // needs the current ones to free.
    putLink(&state.rec);
    *rec = state.rec;
    g_state = nullptr;
    // The font goes only after the sheet has closed, since its pages use it until then.
    if (state.font) DeleteObject(state.font);
    return r;
}

void fopFreeRec(FileOptionRec* rec)
{
    if (!rec) return;
    for (GmHandle h : {rec->dataOptions, rec->id, rec->title, rec->description, rec->author, rec->reserved,
                       rec->recordField, rec->fieldNames, rec->linkText})
        gmFree(h);
    // Zeroing the handles means a second call has nothing left to free twice.
    memset(rec, 0, sizeof *rec);
}
