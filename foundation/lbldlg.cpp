// The label chooser "LABSEL", the layout editor "LABELLAYOUT" and the sheet
// preview both share.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/flfile.h"
#include "foundation/geo.h"
#include "foundation/lbl.h"
#include "foundation/ls.h"
#include "foundation/mgn.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/strdef.h"

namespace {
// Control ids shared by both dialog templates and the wizard page. The label size, count and
// preview ids mean the same on each, so the shared readers and writers below work on whichever
// window they are given.
enum {
    kIdMaker = 110, kIdType = 111, kIdUnitName = 150, kIdPageW = 112, kIdPageH = 113,
    kIdLabelW = 114, kIdLabelH = 115, kIdColumns = 120, kIdRows = 121, kIdPreview = 200,
    kIdUnit = 106, kIdSide = 140, kIdTop = 141, kIdPitchX = 131, kIdPitchY = 132,
};

HINSTANCE labelInstanceOf(HWND owner)
{
    // The dialog templates are looked up in the module that made the owner window. Without an
    // owner, or when the query gives 0, the module of the running program is used.
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

std::string blockText(GmHandle h)
{
    // The text is copied out and the lock ends with the if, so a caller may free the block right
    // after the call. A handle that gives no lock yields an empty string; ownership stays with the
    // caller.
    std::string s;
    if (GmLock<char> p{h}) s = p.get();
    return s;
}

void repaint(HWND dlg, int id)
{
    // The test matters because InvalidateRect on a null window would redraw every window on the
    // screen. Invalidating an owner-drawn preview is what brings the next WM_DRAWITEM.
    if (HWND w = GetDlgItem(dlg, id)) InvalidateRect(w, nullptr, TRUE);
}

// The chooser's state while it runs.
struct ChooseState {
    // A working copy: the caller's record is written only after the choice is accepted.
    LabelLayoutRec rec;
    std::string listing;
    std::string section;   // the chosen maker's lines
};

std::string comboText(HWND dlg, int id, int limit)
{
    // The size passed counts the closing NUL, so limit + 1 keeps up to limit characters. A limit
    // above 127 would overrun buf; the callers pass 64 and 32.
    char buf[128] = {};
    GetDlgItemTextA(dlg, id, buf, limit + 1);
    strTrimBlanks(buf);
    return buf;
}

// Works from the maker combo's edit text, so that text must be set before the call. The chosen
// section stays in st->section, where applyType later looks up the type without reading the file
// again.
void loadTypes(HWND dlg, ChooseState* st)
{
    HWND types = GetDlgItem(dlg, kIdType);
    cbReset(types);
    // Cleared before the empty-maker return, so that no lines of the former maker can answer a
    // later type lookup.
    st->section.clear();
    std::string maker = comboText(dlg, kIdMaker, 64);
    if (maker.empty()) return;
    GmHandle lines = lsReadSection(dlg, st->listing.c_str(), maker.c_str(), '\n');
    st->section = blockText(lines);
    gmFree(lines);
    GmHandle names = strDefNames(st->section.c_str(), '\n');
    if (names) cbFillFromList(types, names, '\n');
    gmFree(names);
}

// The chosen type's values into the copy and the fields.
void applyType(HWND dlg, ChooseState* st)
{
    std::string type = comboText(dlg, kIdType, 32);
    // The maker needs its own copy: lblSetNames zeroes rec.maker before copying into it, so
    // passing the field itself would leave the name empty.
    std::string maker = st->rec.maker;
    lblSetNames(&st->rec, maker.c_str(), type.c_str());
    for (int id : {kIdLabelW, kIdLabelH, kIdColumns, kIdRows}) SetDlgItemTextA(dlg, id, "");
    // The lookup uses the name as the record holds it, after lblSetNames has cut it to the field's
    // length.
    GmHandle value = strLookupDef(st->section.c_str(), st->rec.type);
    std::string spec = blockText(value);
    gmFree(value);
    // The block is already freed; value is only tested for null and the text comes from spec. When
    // lblParse refuses the text it zeroes the unit, and lblDrawSample then draws nothing.
    if (value && lblParse(&st->rec, spec.c_str())) lblShowLayout(dlg, &st->rec);
    repaint(dlg, kIdPreview);
}

void chooseInit(HWND dlg, ChooseState* st)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
    // The combos hold no more than the record's fields keep.
    SendDlgItemMessageA(dlg, kIdMaker, CB_LIMITTEXT, kLblMakerMax, 0);
    SendDlgItemMessageA(dlg, kIdType, CB_LIMITTEXT, kLblTypeMax, 0);
    GmHandle sections = lsListSections(dlg, st->listing.c_str(), '\n', true);
    if (sections) cbFillFromList(GetDlgItem(dlg, kIdMaker), sections, '\n');
    gmFree(sections);
    // The maker is selected before loadTypes runs, because loadTypes takes the maker from the
    // combo's text.
    if (st->rec.maker[0]) cbSelectExact(GetDlgItem(dlg, kIdMaker), st->rec.maker);
    loadTypes(dlg, st);
    // A record that already names a type shows its own stored values; the listing is not parsed
    // again until a type is picked or OK is pressed.
    if (st->rec.type[0]) {
        cbSelectExact(GetDlgItem(dlg, kIdType), st->rec.type);
        lblShowLayout(dlg, &st->rec);
        repaint(dlg, kIdPreview);
    }
}

// Reads the edit texts instead of the list selections, so typed names count too. On an empty name
// it reports the error and returns false, and the caller keeps the dialog or page open.
bool chooseOk(HWND dlg, ChooseState* st)
{
    std::string maker = comboText(dlg, kIdMaker, 64), type = comboText(dlg, kIdType, 32);
    if (maker.empty() || type.empty()) {
        msgError(dlg, "You must select a label or select the Cancel button.");
        return false;
    }
    // The names go in first because applyType takes the maker from the record. Its second lookup
    // then fetches the values for the names as they stand now, even if no selection notice came.
    lblSetNames(&st->rec, maker.c_str(), type.c_str());
    applyType(dlg, st);
    return true;
}

INT_PTR CALLBACK chooseProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Messages that arrive earlier find no state,
    // hence the st tests below.
    ChooseState* st = reinterpret_cast<ChooseState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        chooseInit(dlg, reinterpret_cast<ChooseState*>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (st && wp == kIdPreview) lblDrawSample(dlg, reinterpret_cast<DRAWITEMSTRUCT*>(lp), &st->rec);
        return TRUE;
    case WM_COMMAND:
        if (!st) return FALSE;
        switch (LOWORD(wp)) {
        case kIdMaker:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                // The selection is not the edit text yet while the notice runs.
                HWND c = GetDlgItem(dlg, kIdMaker);
                // With nothing selected the text becomes empty, and loadTypes then leaves the type
                // list empty as well.
                GmHandle t = cbGetSelText(c);
                SetWindowTextA(c, blockText(t).c_str());
                gmFree(t);
                // Only the type list and the section change here; rec.maker follows in chooseOk.
                loadTypes(dlg, st);
            }
            return TRUE;
        case kIdType:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                HWND c = GetDlgItem(dlg, kIdType);
                GmHandle t = cbGetSelText(c);
                SetWindowTextA(c, blockText(t).c_str());
                gmFree(t);
                applyType(dlg, st);
            }
            return TRUE;
        case IDOK:
            if (chooseOk(dlg, st)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The same choice inside a page of the caller's (a wizard page): the state
// hangs on the page as a window property; the record is the caller's.
const char kChoiceProp[] = "LblSheetChoice";
struct PageChoice {
    ChooseState st;
    // Written only by lblSheetChoiceCheck, so the caller must keep this record alive as long as
    // the page can be checked.
    LabelLayoutRec* out;
};
// Null before lblSheetChoiceInit and after lblSheetChoiceEnd; the message and check functions then
// return false.
PageChoice* pageChoice(HWND dlg) { return static_cast<PageChoice*>(GetPropA(dlg, kChoiceProp)); }

// The layout editor's state while it runs.
struct LayoutState {
    LabelLayoutRec rec;
};

// The codes are those that unConvert takes. They travel as item data, so the order of the combo's
// lines does not matter when the choice is read back.
const struct {
    int code;
    const char* text;
} kUnits[] = {{3, "Inch"}, {4, "Feet"}, {6, "cm"}};

void layoutInit(HWND dlg, LayoutState* st)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
    HWND combo = GetDlgItem(dlg, kIdUnit);
    for (const auto& u : kUnits) {
        LRESULT i = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u.text));
        // A negative result is CB_ERR or CB_ERRSPACE: the line was not added and has no index to
        // attach a code to.
        if (i < 0) continue;
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), u.code);
        // A unit not in the table, such as 5, leaves the combo without a selection. lblLayoutRead
        // then keeps the record's unit as it was.
        if (u.code == st->rec.unit) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    const LabelLayoutRec& r = st->rec;
    const struct { int id; double v; } lengths[] = {
        {kIdSide, r.sideMargin}, {kIdTop, r.topMargin}, {kIdLabelW, r.labelWidth},
        {kIdLabelH, r.labelHeight}, {kIdPitchX, r.pitchX}, {kIdPitchY, r.pitchY},
    };
    for (const auto& l : lengths) dlgSetDouble(dlg, static_cast<int16_t>(l.id), l.v, 6, 2);
    SetDlgItemInt(dlg, kIdColumns, static_cast<UINT>(r.columns), FALSE);
    SetDlgItemInt(dlg, kIdRows, static_cast<UINT>(r.rows), FALSE);
}

// Accepts whole numbers from 0 to kLblMaxCount and leaves *out alone on refusal.
bool readInt(HWND dlg, int id, int32_t* out)
{
    char buf[32];
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    strTrimBlanks(buf);
    if (!strIsInteger(buf)) return false;
    // strtol stops at the limits of long when there are too many digits, so such input still fails
    // the range test below.
    long v = strtol(buf, nullptr, 10);
    if (v < 0 || v > kLblMaxCount) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

INT_PTR CALLBACK layoutProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LayoutState* st = reinterpret_cast<LayoutState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        layoutInit(dlg, reinterpret_cast<LayoutState*>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (st && wp == kIdPreview) lblDrawSample(dlg, reinterpret_cast<DRAWITEMSTRUCT*>(lp), &st->rec);
        return TRUE;
    case WM_COMMAND: {
        if (!st) return FALSE;
        int id = LOWORD(wp);
        // Leaving an edit field tries the whole layout. A refusal is silent here, since other
        // fields may still be half filled, and the preview keeps showing the last layout that
        // passed.
        if (HIWORD(wp) == EN_KILLFOCUS) {
            int refused = 0;
            if (lblLayoutRead(dlg, &st->rec, &refused)) repaint(dlg, kIdPreview);
            return TRUE;
        }
        if (id == IDOK) {
            int refused = 0;
            if (lblLayoutRead(dlg, &st->rec, &refused)) {
                EndDialog(dlg, IDOK);
            } else {
                msgMessage(dlg, "Data error", MB_ICONINFORMATION);
                // refused holds the first field that failed, in the order lblLayoutRead tests
                // them, so the user lands on the value to correct.
                dlgFocusItem(dlg, static_cast<int16_t>(refused));
            }
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}
}  // namespace

// Empties the texts only; no record is touched.
void lblClearFields(HWND dlg)
{
    for (int id : {kIdUnitName, kIdPageW, kIdPageH, kIdLabelW, kIdLabelH, kIdColumns, kIdRows})
        SetDlgItemTextA(dlg, id, "");
}

void lblShowLayout(HWND dlg, const LabelLayoutRec* rec)
{
    if (!rec) return;
    char unit[32];
    unUnitName(unit, rec->unit);
    SetDlgItemTextA(dlg, kIdUnitName, unit);
    double w = 0, h = 0;
    // The record stores no sheet size. It is worked out from margins, pitches and counts in the
    // record's own unit, so the page fields match the unit name shown.
    lblSheetSize(rec, &w, &h);
    dlgSetDouble(dlg, kIdPageW, w, 6, 2);
    dlgSetDouble(dlg, kIdPageH, h, 6, 2);
    dlgSetDouble(dlg, kIdLabelW, rec->labelWidth, 6, 2);
    dlgSetDouble(dlg, kIdLabelH, rec->labelHeight, 6, 2);
    SetDlgItemInt(dlg, kIdColumns, static_cast<UINT>(rec->columns), FALSE);
    SetDlgItemInt(dlg, kIdRows, static_cast<UINT>(rec->rows), FALSE);
}

// All or nothing: values are gathered in a copy and *rec is replaced only when every test has
// passed. On a failed field *refused, if given, receives that control's id.
bool lblLayoutRead(HWND dlg, LabelLayoutRec* rec, int* refused)
{
    if (!rec) return false;
    LabelLayoutRec copy = *rec;
    HWND combo = GetDlgItem(dlg, kIdUnit);
    LRESULT sel = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    // Without a combo or a selection the copy keeps the unit it took from *rec.
    if (sel != CB_ERR) copy.unit = static_cast<int16_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    const struct { int id; double* v; } lengths[] = {
        {kIdSide, &copy.sideMargin}, {kIdTop, &copy.topMargin}, {kIdLabelW, &copy.labelWidth},
        {kIdLabelH, &copy.labelHeight}, {kIdPitchX, &copy.pitchX}, {kIdPitchY, &copy.pitchY},
    };
    for (const auto& l : lengths) {
        if (!dlgGetDouble(dlg, static_cast<int16_t>(l.id), l.v)) {
            if (refused) *refused = l.id;
            return false;
        }
    }
    if (!readInt(dlg, kIdColumns, &copy.columns)) {
        if (refused) *refused = kIdColumns;
        return false;
    }
    if (!readInt(dlg, kIdRows, &copy.rows)) {
        if (refused) *refused = kIdRows;
        return false;
    }
    // Only the pitch test failed: the focus goes to the pitch that is short.
    if (copy.pitchX < copy.labelWidth) {
        if (refused) *refused = kIdPitchX;
        return false;
    }
    // Equal is accepted, so labels may touch. A height of 1.0 with a pitch of 0.9 is refused
    // because the rows would overlap.
    if (copy.pitchY < copy.labelHeight) {
        if (refused) *refused = kIdPitchY;
        return false;
    }
    *rec = copy;
    return true;
}

void lblDrawSheet(HWND, const DRAWITEMSTRUCT* item, const LabelSheetLayout* in)
{
    if (!item || !in) return;
    LabelSheetLayout layout = *in;
    // Defaults are filled into a local copy, since a pitch of 0 would otherwise stack all the
    // cells at one place and shrink the extents.
    lblFillDefaults(&layout);
    int32_t sheetW = 0, sheetH = 0;
    lblSheetExtents(&layout, &sheetW, &sheetH);
    PageRect frame = {item->rcItem.left + 8, item->rcItem.top + 8, item->rcItem.right - 8,
                      item->rcItem.bottom - 8};
    // The sheet size is a divisor for the scales below, and a control smaller than the 8-pixel
    // border on each side leaves no frame to fit into.
    if (sheetW <= 0 || sheetH <= 0 || frame.right <= frame.left || frame.bottom <= frame.top) return;
    PageRect sheet = {0, 0, sheetW, sheetH};
    rcFitInto(&sheet, &frame, 2, 9);
    int32_t fitW = sheet.right - sheet.left, fitH = sheet.bottom - sheet.top;
    if (fitW <= 0 || fitH <= 0) return;
    HDC dc = item->hDC;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0xA0, 0xA0, 0xA0));
    HGDIOBJ oldPen = dotted ? SelectObject(dc, dotted) : nullptr;
    // The sheet was filled white; the cells are drawn hollow, so one outline does not paint over
    // another.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // In opaque mode the gaps of a dotted pen are filled with the background colour.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Pixels per page unit. A sheet of 12240 by 15840 fitted into 153 by 198 pixels gives 0.0125
    // both ways, so a cell edge at 3600 lands 45 pixels in.
    double sx = static_cast<double>(fitW) / sheetW, sy = static_cast<double>(fitH) / sheetH;
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t col = 0; col < layout.columns; ++col) {
            RECT cell;
            if (!lblGetCellRect(&layout, col, row, &cell)) continue;
            // Each edge is scaled from its own page position, so rounding errors do not add up
            // from column to column.
            Rectangle(dc, sheet.left + geoRound(cell.left * sx), sheet.top + geoRound(cell.top * sy),
                      sheet.left + geoRound(cell.right * sx), sheet.top + geoRound(cell.bottom * sy));
        }
    }
    SetBkMode(dc, oldMode);
    // The pen must leave the device context before it is deleted. oldPen is null if the pen could
    // not be made, and the context's own pen was used instead.
    if (oldPen) SelectObject(dc, oldPen);
    if (dotted) DeleteObject(dotted);
    // oldBrush was saved before the white brush went in, so this one call undoes both brush
    // changes.
    SelectObject(dc, oldBrush);
}

void lblDrawSample(HWND dlg, const DRAWITEMSTRUCT* item, const LabelLayoutRec* rec)
{
    // Unit 0 marks a record without a layout, which is how lblParse leaves it after a failure.
    if (!rec || rec->unit == 0) return;
    LabelSheetLayout layout = {};
    lblLayoutToPage(&layout, rec);
    lblDrawSheet(dlg, item, &layout);
}

bool lblChooseDialog(HWND owner, const char* listing, LabelLayoutRec* rec)
{
    if (!rec) return false;
    char path[kFlPathMax] = "";
    // An empty or null listing falls back to the path from lblSpecFile.
    if (listing && listing[0]) strCopyN(path, listing, kFlPathMax - 1);
    else lblSpecFile(path);
    if (!flExists(path)) {
        std::string text = std::string("Could not find label listing source: \r\n") + path;
        msgError(owner, text.c_str());
        return false;
    }
    ChooseState st;
    st.rec = *rec;
    st.listing = path;
    // DialogBoxParamA returns 0 or -1 when the dialog cannot be made, so this counts as a cancel
    // and *rec stays unchanged. The state may live on the stack because the call returns only
    // after the dialog has closed.
    if (DialogBoxParamA(labelInstanceOf(owner), "LABSEL", owner, chooseProc, reinterpret_cast<LPARAM>(&st)) != IDOK)
        return false;
    *rec = st.rec;
    return true;
}

bool lblLayoutDialog(HWND owner, LabelLayoutRec* rec)
{
    if (!rec) return false;
    LayoutState st;
    st.rec = *rec;
    if (DialogBoxParamA(labelInstanceOf(owner), "LABELLAYOUT", owner, layoutProc, reinterpret_cast<LPARAM>(&st)) != IDOK)
        return false;
    *rec = st.rec;
    return true;
}

// May be called again for the same page: the state is reused and set up afresh from rec. Unlike
// lblChooseDialog, it puts no default file in place of a null listing.
bool lblSheetChoiceInit(HWND dlg, const char* listing, LabelLayoutRec* rec)
{
    if (!dlg || !rec) return false;
    PageChoice* c = pageChoice(dlg);
    if (!c) {
        // The window property holds the only pointer to this block, and lblSheetChoiceEnd frees
        // it.
        c = new PageChoice();
        SetPropA(dlg, kChoiceProp, c);
    }
    c->out = rec;
    c->st.rec = *rec;
    c->st.listing = listing ? listing : "";
    c->st.section.clear();
    // A repeated call would otherwise add the makers a second time. The type combo is emptied by
    // loadTypes.
    SendDlgItemMessageA(dlg, kIdMaker, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dlg, kIdMaker, CB_LIMITTEXT, kLblMakerMax, 0);
    SendDlgItemMessageA(dlg, kIdType, CB_LIMITTEXT, kLblTypeMax, 0);
    GmHandle sections = lsListSections(dlg, c->st.listing.c_str(), '\n', true);
    if (sections) cbFillFromList(GetDlgItem(dlg, kIdMaker), sections, '\n');
    gmFree(sections);
    if (c->st.rec.maker[0]) cbSelectExact(GetDlgItem(dlg, kIdMaker), c->st.rec.maker);
    loadTypes(dlg, &c->st);
    if (c->st.rec.type[0]) {
        cbSelectExact(GetDlgItem(dlg, kIdType), c->st.rec.type);
        lblShowLayout(dlg, &c->st.rec);
    }
    repaint(dlg, kIdPreview);
    return true;
}

// The page's window procedure passes its messages here; true means the message was dealt with.
bool lblSheetChoiceMessage(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    PageChoice* c = pageChoice(dlg);
    if (!c) return false;
    if (msg == WM_DRAWITEM && wp == kIdPreview) {
        lblDrawSample(dlg, reinterpret_cast<DRAWITEMSTRUCT*>(lp), &c->st.rec);
        return true;
    }
    if (msg != WM_COMMAND || HIWORD(wp) != CBN_SELCHANGE) return false;
    const int id = LOWORD(wp);
    if (id != kIdMaker && id != kIdType) return false;
    HWND combo = GetDlgItem(dlg, id);
    GmHandle t = cbGetSelText(combo);
    SetWindowTextA(combo, blockText(t).c_str());
    gmFree(t);
    if (id == kIdMaker) {
        // The new maker goes into the record at once, because applyType reads it from there. The
        // type is emptied, as the old one belonged to the former maker.
        lblSetNames(&c->st.rec, comboText(dlg, kIdMaker, 64).c_str(), "");
        loadTypes(dlg, &c->st);
    } else {
        applyType(dlg, &c->st);
    }
    return true;
}

// The one place where the caller's record is written. If a name is missing, chooseOk has already
// told the user and the record stays as it was.
bool lblSheetChoiceCheck(HWND dlg)
{
    PageChoice* c = pageChoice(dlg);
    if (!c || !chooseOk(dlg, &c->st)) return false;
    *c->out = c->st.rec;
    return true;
}

// Call it while the window still exists, since the pointer is read from its property. Without a
// state it does nothing harmful: deleting null is allowed.
void lblSheetChoiceEnd(HWND dlg)
{
    delete pageChoice(dlg);
    RemovePropA(dlg, kChoiceProp);
}
