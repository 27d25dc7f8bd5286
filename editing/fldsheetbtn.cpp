// The field property dialog's shared helpers and the buttons that open
// the option dialogs: border, font, number or display format, equation,
// validation, exit commands, database link, list editing and the
// conversions between entry and list fields.
#include <cstdlib>
#include <cstring>
#include <string>
#include "editing/fldsheet.h"
#include "editing/fldsheetint.h"
#include "editing/selcur.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "formlogic/flddispopt.h"
#include "formlogic/fldconv.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldpropwnd.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/propattr.h"
#include "formlogic/propfont.h"
#include "formlogic/stydlg.h"
#include "model/obdraw.h"
#include "model/objtypes.h"
#include "workspace/eqdlg.h"
#include "workspace/hypdlg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Opens nested dialogs for the field shown in the property dialog and writes their results back to
// its record. A button handler takes copies of the values concerned, runs the dialog inside an
// FpsModal block, looks at the shared state again because messages were handled meanwhile, and
// only then stores and calls fpsChanged. The record's fixed part goes through fpsGetField and
// fpsPutField, while its property list goes through the store helpers. A property store can hand
// back another handle, which fldBtnFollow puts into the state, so code after a store must read the
// record from fpsState() again.
const IdTextItem kSourceRows[] = {{kFpsSourceBuiltIn, "Build-in"}, {kFpsSourceFile, "Text file"}};

// The scan stops at the block's size, so text without a closing NUL is not read past its end. A
// block that cannot be locked gives an empty string.
std::string blockText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}

// The shown handle after a property store; a moved record is put back in
// its place on the page.
void fldBtnFollow(GmHandle h)
{
    FieldPropSheet& s = fpsState();
    if (!h || h == s.obj) return;
    wsReplaceObj(s.view, s.obj, h);
    s.obj = h;
}

// Stores the block with its full size, zeros included, as binary data needs; storeText measures up
// to the NUL instead. Without a block the size passed is 0.
void storeBlock(uint32_t tag, GmHandle block)
{
    GmLock<unsigned char> p(block);
    const int32_t n = p ? static_cast<int32_t>(gmSize(block)) : 0;
    fldBtnFollow(fldSetProp(fpsState().obj, tag, p.get(), n));
}

// The stored length counts the closing NUL: "abc" is stored with length 4. An empty text is passed
// with length 0 rather than 1, which removes the property instead of leaving an empty one.
void storeText(uint32_t tag, GmHandle text)
{
    const std::string s = blockText(text);
    fldBtnFollow(fldSetProp(fpsState().obj, tag, s.c_str(), s.empty() ? 0 : static_cast<int32_t>(s.size()) + 1));
}

void fldBtnOnFont(HWND dlg)
{
    GmHandle obj = fpsState().obj;
    LOGFONTA lf;
    if (!propGetFont(obj, &lf)) return;
    int32_t changed = 0;
    bool ok;
    {
        FpsModal modal;
        ok = fntChooseFont(dlg, &lf, &changed);
    }
    // The dialog ran a message loop, so the sheet may show another record by now; the font read
    // from obj must not go to that one.
    if (!ok || fpsState().obj != obj) return;
    // The area is invalidated as it stands before the font changes; fpsChanged(true) invalidates
    // again afterwards, so old and new appearance are both repainted.
    obInvalidate(fpsState().view, obj);
    propSetFont(fpsState().view, obj, &lf);
    fpsChanged(true);
}

// Object types choose a graphic display option and other types a number format, but both end up in
// displayFormat. The same button therefore serves both kinds.
void onNumber(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    int32_t format = d.displayFormat;
    bool ok;
    {
        FpsModal modal;
        ok = fldIsObjectType(d.dataType) ? fldSelDisplayOpt(dlg, "Graphic Display Option", &format) != 0
                                         : fmtNumberDlg(dlg, &format);
    }
    // The fixed part is read afresh after the dialog, so only displayFormat is replaced and other
    // changes made meanwhile survive. Choosing the format already set leaves the form unmodified.
    if (!ok || !fpsGetField(&d) || format == d.displayFormat) return;
    d.displayFormat = format;
    fpsPutField(d);
    fpsChanged(true);
}

// Starts from the text in the edit box, not from the stored property, so typing not yet stored is
// what the helper edits. The dialog gets the address of the handle, and whatever handle it leaves
// there is freed here on OK and Cancel alike.
void onEquationHelper(HWND dlg)
{
    GmHandle text = gmFromStr(fpsItemText(dlg, kFpsEquation, false).c_str());
    bool ok;
    {
        FpsModal modal;
        ok = eqEditDlg(dlg, "Equation", &text, kFpsEquationMax);
    }
    if (ok && fpsState().obj) {
        SetDlgItemTextA(dlg, kFpsEquation, blockText(text).c_str());
        // The comparison ignores case, so an equation that differs from the stored one only in
        // case is neither stored nor marked as a change.
        if (fpsSetPropText(kFpEquation, blockText(text), true)) fpsChanged(true);
    }
    gmFree(text);
}

// The dialog works on a duplicate of the property, so Cancel leaves the record as it was. The
// result is stored by block size, since validation data is not handled as text.
void onValidation(HWND dlg)
{
    GmHandle block = fldGetPropDup(fpsState().obj, kFpValidation);
    bool ok;
    {
        FpsModal modal;
        ok = fldValidDlg(dlg, &block);
    }
    if (ok && fpsState().obj) {
        storeBlock(kFpValidation, block);
        fpsChanged(false);
    }
    gmFree(block);
}

void onInterface(HWND dlg)
{
    GmHandle text = fldGetPropDup(fpsState().obj, kFpExitCmds);
    bool ok;
    {
        FpsModal modal;
        ok = hypHelperDlg(dlg, "Field Interface", "Field Interface", &text);
    }
    if (ok && fpsState().obj) {
        storeText(kFpExitCmds, text);
        fpsChanged(false);
    }
    gmFree(text);
}

// Edits three things together: the linked database's name, the link map and the option bits. The
// name and map are duplicates owned here, so they are freed on each path after the dialog.
void onDbLink(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    GmHandle name = fldGetPropDup(fpsState().obj, kFpLinkedDb);
    GmHandle map = fldGetLinkMap(fpsState().obj);
    const int32_t before = d.linkOptions;
    int32_t options = before;
    // For a field without a linked database the drop-down bit goes into the record only, not into
    // options. What remains after OK is therefore what the dialog returned in options.
    if (!name) {
        d.linkOptions |= kFloDropDown;
        fpsPutField(d);
    }
    bool ok;
    {
        FpsModal modal;
        ok = dbLinkDlg(dlg, fpsState().view, &name, &map, &options);
    }
    if (fpsGetField(&d)) {
        // Cancel puts the options back as they were, so that the drop-down
        // bit set for the dialog does not stay behind unasked.
        d.linkOptions = ok ? options : before;
        // The fixed part is written before the properties. The two stores below each take the
        // record from the state, because the first may already have moved it.
        fpsPutField(d);
        if (ok) {
            storeText(kFpLinkedDb, name);
            fldBtnFollow(fldSetLinkMap(fpsState().obj, map));
            fpsChanged(false);
        }
    }
    gmFree(name);
    gmFree(map);
}
}  // namespace

// Reads the frame into locals, lets the dialog change them, and writes them back only if the same
// record is still shown. A record whose frame cannot be read opens no dialog.
void fpsOnBorder(HWND dlg, const char* caption)
{
    GmHandle obj = fpsState().obj;
    int16_t style = 0;
    uint32_t corner = 0;
    if (!propGetFrame(obj, &style, &corner)) return;
    bool ok;
    {
        FpsModal modal;
        ok = styBorderDlg(dlg, caption, &style, &corner);
    }
    if (!ok || fpsState().obj != obj) return;
    propSetFrame(obj, style, corner);
    fpsChanged(true);
}

// ---- shared helpers ----

bool fpsGetField(EntryFieldData* out)
{
    GmLock<ObjRec> r(fpsState().obj);
    // The type is tested before the record is read as entry data. For another type, or with no
    // record, the answer is false and *out stays untouched.
    const EntryFieldData* d = r && fldIsEntryType(r->type) ? fldDataOf(r.get()) : nullptr;
    if (!d) return false;
    *out = *d;
    return true;
}

void fpsPutField(const EntryFieldData& in)
{
    GmLock<ObjRec> r(fpsState().obj);
    EntryFieldData* d = r && fldIsEntryType(r->type) ? fldDataOf(r.get()) : nullptr;
    if (!d) return;
    // The property list's bookkeeping belongs to the property setters.
    EntryFieldData keep = in;
    // A caller's copy may be older than the last property store. Writing its mask, count and byte
    // total back would make them disagree with the list actually in the record.
    keep.propMask = d->propMask;
    keep.propCount = d->propCount;
    keep.propBytes = d->propBytes;
    *d = keep;
}

// Callers store first and call this afterwards. Without a view it does nothing, and without a
// record it still marks the form as modified.
void fpsChanged(bool look)
{
    FieldPropSheet& s = fpsState();
    if (!s.view) return;
    if (look && s.obj) obInvalidate(s.view, s.obj);
    wsSetModified(s.view);
}

std::string fpsPropText(uint32_t tag)
{
    GmHandle h = fldGetPropDup(fpsState().obj, tag);
    std::string s = blockText(h);
    gmFree(h);
    return s;
}

// An equal text is filtered out first, so repeated notifications do not mark the form as modified.
bool fpsSetPropText(uint32_t tag, const std::string& text, bool caseBlind)
{
    GmHandle obj = fpsState().obj;
    if (!obj) return false;
    const std::string old = fpsPropText(tag);
    if (caseBlind ? _stricmp(old.c_str(), text.c_str()) == 0 : old == text) return false;
    GmHandle h = fldSetProp(obj, tag, text.c_str(), text.empty() ? 0 : static_cast<int32_t>(text.size()) + 1);
    fldBtnFollow(h);
    // The property is read back instead of trusting the returned handle, so a store that did not
    // take effect answers false.
    return fpsPropText(tag) == text;
}

std::string fpsItemText(HWND dlg, int id, bool trim)
{
    HWND item = GetDlgItem(dlg, id);
    if (!item) return std::string();
    const int n = GetWindowTextLengthA(item);
    // One character more than the text length, because GetWindowTextA also writes the closing NUL
    // and its count includes it.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(item, &s[0], n + 1);
    // The length reported beforehand can be larger than the text really copied, so the string is
    // cut at the first NUL.
    s.resize(strlen(s.c_str()));
    if (trim) {
        const size_t a = s.find_first_not_of(" \t\r\n");
        const size_t b = s.find_last_not_of(" \t\r\n");
        // For "  12 " a is 2 and b is 3, which gives the two characters "12". Text made of blanks
        // only finds no first character and becomes empty.
        s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    return s;
}

bool fpsChecked(HWND dlg, int id)
{
    HWND item = GetDlgItem(dlg, id);
    return item && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK sends no click notification, so setting a box from code does not run its handler;
// callers that need the record updated must do that themselves.
void fpsCheck(HWND dlg, int id, bool on)
{
    if (HWND item = GetDlgItem(dlg, id)) SendMessageA(item, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool fpsParseInt(const std::string& text, int32_t* out)
{
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    const std::string t = text.substr(a, text.find_last_not_of(" \t") - a + 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // reject a good number.
    errno = 0;
    const long long v = strtoll(t.c_str(), &end, 10);
    // Each test rejects another kind of text: no digits, trailing characters as in "12x", overflow
    // of 64 bits, and values such as 3000000000 that fit 64 bits but not 32. In these cases *out
    // is left alone.
    if (end == t.c_str() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// A modal dialog disables only its owner, here the property dialog, so the top-level window above
// the page view has to be disabled separately. There is no nesting count: an inner object would
// enable the frame while the outer one still lives, so scopes must not overlap.
FpsModal::FpsModal()
{
    HWND view = fpsState().view;
    frame_ = view ? GetAncestor(view, GA_ROOT) : nullptr;
    if (frame_) EnableWindow(frame_, FALSE);
}

FpsModal::~FpsModal()
{
    // The frame may have been destroyed while the nested dialog ran, hence the IsWindow test.
    if (frame_ && IsWindow(frame_)) EnableWindow(frame_, TRUE);
}

// ---- buttons ----

void fpsOnButton(HWND dlg, int id)
{
    // The state has no record while the dialog switches targets. The handlers below rely on this
    // test, as several use the record without checking it first.
    if (!fpsState().obj) return;
    switch (id) {
    case kFpsBorder: fpsOnBorder(dlg, "Field Style"); return;
    case kFpsFont: fldBtnOnFont(dlg); return;
    case kFpsNumber: onNumber(dlg); return;
    case kFpsEqHelper: onEquationHelper(dlg); return;
    case kFpsValidation: onValidation(dlg); return;
    case kFpsInterface: onInterface(dlg); return;
    case kFpsDbLink: onDbLink(dlg); return;
    default: return;
    }
}

// Lets the dialog of the chosen source edit the list, then keeps that source's data and drops the
// others'. The option bits are unpacked into ints because the dialogs take them by address.
void fldPropEditList(HWND dlg)
{
    GmHandle obj = fpsState().obj;
    EntryFieldData d;
    if (fpsState().type != kObtListField || !fpsGetField(&d)) return;
    const int source = cbGetSelId(dlg, kFpsSource, kSourceRows, 2);
    GmHandle items = fldGetPropDup(obj, kFpListItems);
    GmHandle reference = fldGetPropDup(obj, kFpListSource);
    GmHandle odbc = fldGetPropDup(obj, kFpListOptions);
    GmHandle query = fldGetPropDup(obj, kFpListSql);
    GmHandle password = fldGetPropDup(obj, kFpListPassword);
    const int32_t lo = d.linkOptions;
    int commands = (lo & kFloListCommands) != 0, sort = (lo & kFloListSort) != 0;
    int backIndent = (lo & kFloListButton) != 0, editable = (lo & kFloListEditable) != 0;
    int selectOnly = (lo & kFloListOnly) != 0, passwordSet = (lo & kFloPassword) != 0, unused = 0;
    // A source that has no data yet starts with this option switched on, whatever the record's bit
    // says.
    if ((source == kFpsSourceBuiltIn && !items) || (source == kFpsSourceFile && !reference)) backIndent = 1;
    bool ok = false;
    {
        FpsModal modal;
        if (source == kFpsSourceBuiltIn)
            ok = lstBuiltInDlg(dlg, &items, &commands, &sort, &backIndent, &selectOnly, &unused);
        else if (source == kFpsSourceFile)
            ok = lstSourceDlg(dlg, &reference, &commands, &sort, &editable, &backIndent, &passwordSet, &password,
                              &unused, &selectOnly);
        else
            msgBox(dlg, "You must select a source option before editing your list items.", nullptr,
                   MB_OK | MB_ICONINFORMATION);
    }
    if (fpsState().obj == obj && ok) {
        // Clearing the handle makes the store below pass length 0, which removes the property of
        // the source not chosen. The two blocks after these are dropped for either source.
        if (source != kFpsSourceBuiltIn) gmFree(items), items = nullptr;
        if (source != kFpsSourceFile) gmFree(reference), reference = nullptr;
        gmFree(odbc), odbc = nullptr;
        gmFree(query), query = nullptr;
        storeText(kFpListItems, items);
        storeText(kFpListSource, reference);
        storeBlock(kFpListOptions, odbc);
        storeBlock(kFpListSql, query);
        storeText(kFpListPassword, password);
        if (fpsGetField(&d)) {
            // Only the six bits handled here are cleared and rebuilt; others in linkOptions, such
            // as kFloDropDown, keep their value.
            int32_t o = d.linkOptions & ~(kFloListCommands | kFloListSort | kFloListButton | kFloListEditable |
                                          kFloListOnly | kFloPassword);
            if (commands) o |= kFloListCommands;
            if (sort) o |= kFloListSort;
            if (backIndent) o |= kFloListButton;
            if (editable) o |= kFloListEditable;
            if (selectOnly) o |= kFloListOnly;
            if (passwordSet) o |= kFloPassword;
            d.linkOptions = o;
            fpsPutField(d);
        }
    }
    // The mask keeps naming the chosen source even when its property is
    // absent, so that the dialog shows that source next time.
    if (fpsState().obj == obj) {
        GmLock<ObjRec> r(obj);
        if (EntryFieldData* f = r ? fldDataOf(r.get()) : nullptr) {
            const uint32_t bit = source == kFpsSourceFile ? kFpListSource
                                 : source == kFpsSourceOdbc ? kFpListOptions : kFpListItems;
            const uint32_t before = f->propMask;
            // Written straight into the locked record, because fpsPutField would put the record's
            // old mask back.
            f->propMask = (f->propMask & ~(kFpListSource | kFpListOptions | kFpListItems)) | bit;
            // This step also runs after Cancel, so a changed source alone is enough to mark the
            // form as modified.
            ok = ok || f->propMask != before;
        }
        if (EntryFieldData* f = r ? fldDataOf(r.get()) : nullptr) {
            // With kFloListEditable set, the drop-down box is cleared and disabled; fpsLoadField
            // disables it by the same rule.
            const bool open = !(f->linkOptions & kFloListEditable);
            if (!open) fpsCheck(dlg, kFpsDropDown, false);
            dlgEnableItem(dlg, kFpsDropDown, open);
        }
    }
    if (ok) fpsChanged(false);
    gmFree(items);
    gmFree(reference);
    gmFree(odbc);
    gmFree(query);
    gmFree(password);
}

void fpsConvert(HWND dlg, bool toList)
{
    FieldPropSheet& s = fpsState();
    GmHandle obj = s.obj;
    // Only an entry field can become a list field and only a list field can go back; other types
    // are left alone.
    if (!obj || s.type != (toList ? kObtEntry : kObtListField)) return;
    int16_t answer;
    {
        FpsModal modal;
        answer = msgBox(dlg,
                        toList ? "In order to add list selection, the field will be converted into a list field.  Continue?"
                               : "The field will be converted into a regular entry field.  Continue?",
                        nullptr, MB_OKCANCEL | MB_ICONQUESTION);
    }
    if (answer != IDOK || s.obj != obj) return;
    // Runs before the conversion, so that what it stores is already in the record being converted.
    fldPropApplyAll(dlg);
    // Copied from the state because the view is still needed after fldPropClose.
    HWND view = s.view;
    GmHandle h = toList ? fldToListField(obj) : fldToEntryField(obj);
    if (!h) return;
    if (h != obj) wsReplaceObj(view, obj, h);
    obInvalidate(view, h);
    wsSetModified(view);
    selSetCurrent(view, nullptr);
    fldPropClose();
    // Posted rather than sent, so the view handles both commands after this handler has returned.
    // They arrive in this order, the first carrying the handle of the converted record.
    PostMessageA(view, WM_COMMAND, 399, reinterpret_cast<LPARAM>(h));
    PostMessageA(view, WM_COMMAND, 401, 0);
}
