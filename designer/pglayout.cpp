// The page layout property sheet.
#include "designer/pglayout.h"
#include <commctrl.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "designer/pgnav.h"
#include "designer/tmplcoll.h"
#include "editing/udstep.h"
#include "foundation/dlg.h"
#include "foundation/flfile.h"
#include "foundation/fnt.h"
#include "foundation/lbl.h"
#include "foundation/ls.h"
#include "foundation/map.h"
#include "foundation/mgn.h"
#include "foundation/msg.h"
#include "model/envsetup.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/pgdraw.h"
#include "model/pgnewlayout.h"
#include "model/shadow.h"
#include "shell/fav.h"
#include "store/olb.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Runs the tabbed dialog that changes a page's size, margins, label layout or template, and
// applies the result to the page. pgLayoutSheet fills a Sheet on its stack, points g_sheet at it
// and runs the property sheet; pageProc serves every tab and finds its shared state there. On OK
// the current tab alone writes its fields to the working copy, or takes a template page, and
// pgLayoutSheet then moves that into the caller's page. pgCmdLayout wraps this for a view and
// refreshes the view afterwards. Lengths are kept in twips, 1440 to the inch, and converted for
// display.
const char* const kTemplates[] = {"page_std", "page_slide", "page_bcard", "page_label", "page_custom", "page_tmpl"};
// Indexed by the same tab number as kTemplates, so the two arrays must keep the same order, which
// must also agree with the kPls tab constants that pageProc compares with. The template tab stays
// last because a sheet opened without create shows the first five.
const char* const kHelp[] = {"Page Layout Standard Size", "Page Layout Presentation Page",
                             "Page Layout Standard Business Card", "Page Layout Standard Label",
                             "Page Layout Custom Size", "Template"};
// In twips: 1440 / 4 = 360. It serves both as the default margin and as the smallest custom page
// side.
const int32_t kQuarterInch = 360;
const double kMaxInches = 22.0;
const char kLabelDelim = ',';

// The sheet's state while it runs (one sheet at a time).
struct Sheet {
    // Made with gmDup, so it refers to the same resource blocks as the caller's page. It is
    // released with gmFree, not pgFree, and pgSetRes may hand back a different handle that must be
    // stored here again.
    GmHandle work = nullptr;       // working copy of the page record
    // Zeroed when the page has no label spec; unit 0 then tells applyLabel that no label was
    // chosen.
    LabelLayoutRec label = {};
    // Used as they stand when the page has no margin resource of the expected size.
    PageRect margins = {kQuarterInch, kQuarterInch, kQuarterInch, kQuarterInch};
    int16_t unit = kUnitInches;    // unit the controls show
    // The unit the page came with. It stays fixed while unit follows the combo, so applySize can
    // tell whether the user changed it.
    int16_t pageUnit = kUnitInches;
    int oldKind = 0;
    // Whether the result is a presentation page; it is passed to pgSetFitWindow after OK.
    bool pres = false;
    bool unitChanged = false;
    // Set once a tab has accepted its input. The sheet's return value alone does not count as
    // success.
    bool applied = false;
    // Owned by the sheet until OK passes it to the caller, who then receives this page in place of
    // the edited one.
    GmHandle tmplPage = nullptr;
    int first = 1;
    HFONT tabFont = nullptr;
    char labPath[kFlPathMax] = "";
};
// Points to a local of pgLayoutSheet while the dialog runs and is null otherwise. A non-null value
// also blocks a second sheet.
Sheet* g_sheet = nullptr;

// The paper field holds either a paper code or one of the kPlsKind values; a page that cannot be
// locked gives 0.
int kindOf(GmHandle page)
{
    PgLock p(page);
    return p ? p.data()->paper : 0;
}

int orientationOf(GmHandle page)
{
    // Preset, so that a failed read leaves portrait. Stored values other than landscape are also
    // reported as portrait.
    uint8_t o = kOrientPortrait;
    pgGetAttr(page, kPgaOrientation, &o);
    return o == kOrientLandscape ? kOrientLandscape : kOrientPortrait;
}

int16_t unitOf(GmHandle page)
{
    int16_t u = 0;
    pgGetAttr(page, kPgaUnit, &u);
    // A page with no unit recorded is shown in inches.
    return u ? u : static_cast<int16_t>(kUnitInches);
}

void sizeOf(GmHandle page, int32_t* w, int32_t* h)
{
    GmLock<ObjRec> r(page);
    *w = r ? r->width : 0;
    *h = r ? r->height : 0;
}

// Lengths shown in the display unit.
double toUnit(int32_t twips, int16_t unit) { return unConvert(twips / 1440.0, kUnitInches, unit); }
double toInches(double v, int16_t unit) { return unConvert(v, unit, kUnitInches); }

// The twips stay the stored value; the field shows them rounded to two decimals.
void showLength(HWND dlg, int id, int32_t twips, int16_t unit)
{
    dlgSetDouble(dlg, static_cast<int16_t>(id), toUnit(twips, unit), 6, 2);
}

void selectItem(HWND dlg, int id)
{
    HWND item = GetDlgItem(dlg, id);
    SetFocus(item);
    // The range 0 to -1 selects the whole text, so the next key typed replaces the refused value.
    SendMessageA(item, EM_SETSEL, 0, -1);
}

void refuse(HWND dlg, const char* text, int item)
{
    msgMessage(dlg, text, MB_OK | MB_ICONSTOP);
    // Item 0 means that no single field is to blame, and the focus stays where it is.
    if (item) selectItem(dlg, item);
}

void showMargins(HWND dlg)
{
    mgnSetMargins(dlg, g_sheet->unit, &g_sheet->margins);
    const PageRect& m = g_sheet->margins;
    // The combined field shows a number only while all four sides agree. With 360 twips on each
    // side and inches as the unit it reads 0.25; if one side differs it is emptied.
    if (m.left == m.top && m.left == m.right && m.left == m.bottom) {
        char text[32];
        snprintf(text, sizeof text, "%-6.2f", toUnit(m.left, g_sheet->unit));
        SetDlgItemTextA(dlg, kMgnAll, text);
    } else {
        SetDlgItemTextA(dlg, kMgnAll, "");
    }
}

void fillAllMargins(HWND dlg)
{
    HWND combo = GetDlgItem(dlg, kMgnAll);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Ten entries from 0.00 to 2.25 in steps of 0.25. They are plain numbers, read in whatever
    // unit is selected, so a unit change need not refill the list.
    for (int i = 0; i <= 9; ++i) {
        char text[16];
        snprintf(text, sizeof text, "%-6.2f", i * 0.25);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void showSizeTexts(HWND dlg, double wInches, double hInches)
{
    char text[32];
    // The sizes come in as inches whatever unit is shown, which lets unitChosen call this again
    // with the same constants.
    snprintf(text, sizeof text, "%.2f", unConvert(wInches, kUnitInches, g_sheet->unit));
    SetDlgItemTextA(dlg, kPlsWidthText, text);
    snprintf(text, sizeof text, "%.2f", unConvert(hInches, kUnitInches, g_sheet->unit));
    SetDlgItemTextA(dlg, kPlsHeightText, text);
}

void showCustomSize(HWND dlg)
{
    int32_t w, h;
    sizeOf(g_sheet->work, &w, &h);
    showLength(dlg, kPlsWidth, w, g_sheet->unit);
    showLength(dlg, kPlsHeight, h, g_sheet->unit);
}

void paperChosen(HWND dlg)
{
    const int code = pgGetSelPaper(dlg, kPlsPaper);
    const bool forced = plsForcesLandscape(code);
    // The radio button is switched before both are disabled, since the user can no longer correct
    // it and applySize reads the orientation from this button.
    if (forced) CheckRadioButton(dlg, kPlsPortrait, kPlsLandscape, kPlsLandscape);
    EnableWindow(GetDlgItem(dlg, kPlsPortrait), !forced);
    EnableWindow(GetDlgItem(dlg, kPlsLandscape), !forced);
    if (plsQuarterMargins(code))
        for (int id : {kMgnLeft, kMgnTop, kMgnRight, kMgnBottom}) SetDlgItemTextA(dlg, id, "0.25");
}

// ---- Label page ----
std::vector<std::string> splitItems(GmHandle list, char delim)
{
    std::vector<std::string> out;
    GmLock<char> p(list);
    if (!p) return out;
    // The block size bounds the scan, so a list that fills its block without a terminating zero is
    // not read past its end.
    const size_t n = strnlen(p.get(), gmSize(list));
    std::string item;
    for (size_t i = 0; i < n; ++i) {
        if (p.get()[i] == delim) {
            // Empty items are dropped: "a\n\nb" gives two items, a and b.
            if (!item.empty()) out.push_back(item);
            item.clear();
        } else {
            item += p.get()[i];
        }
    }
    // The last item needs no delimiter after it.
    if (!item.empty()) out.push_back(item);
    return out;
}

// Returns the selected list entry, not the text in the edit field. An empty string stands for no
// selection, an empty entry or one longer than 1023 characters.
std::string comboText(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    const LRESULT sel = SendMessageA(c, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return std::string();
    const LRESULT len = SendMessageA(c, CB_GETLBTEXTLEN, sel, 0);
    if (len <= 0 || len > 1023) return std::string();
    // CB_GETLBTEXT writes a terminating zero as well, hence the extra byte, which the resize below
    // cuts off again.
    std::string s(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(c, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(static_cast<size_t>(len));
    return s;
}

// The list box counterpart of comboText, with the same limit and the same empty result when
// nothing is selected.
std::string listText(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    const LRESULT sel = SendMessageA(c, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return std::string();
    const LRESULT len = SendMessageA(c, LB_GETTEXTLEN, sel, 0);
    if (len <= 0 || len > 1023) return std::string();
    std::string s(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(c, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(static_cast<size_t>(len));
    return s;
}

// The lines of the maker's section; each line's first field is its type.
std::vector<std::string> makerLines(HWND dlg, const std::string& maker)
{
    // The returned block belongs to the caller. splitItems copies the text into strings, so it can
    // be freed before they are used.
    GmHandle lines = lsReadSection(dlg, g_sheet->labPath, maker.c_str(), '\n');
    std::vector<std::string> out = splitItems(lines, '\n');
    gmFree(lines);
    return out;
}

std::string typeOfLine(const std::string& line)
{
    size_t end = line.find(kLabelDelim);
    // Without a comma, end is npos and substr returns the whole line as the type.
    return line.substr(0, end);
}

void showLabelDims(HWND dlg)
{
    const LabelLayoutRec& r = g_sheet->label;
    char text[64];
    char unitName[16];
    unUnitName(unitName, r.unit);
    SetDlgItemTextA(dlg, 130, unitName);
    snprintf(text, sizeof text, "%.2f", r.labelWidth);
    SetDlgItemTextA(dlg, 131, text);
    snprintf(text, sizeof text, "%.2f", r.labelHeight);
    SetDlgItemTextA(dlg, 132, text);
    snprintf(text, sizeof text, "%d", r.columns);
    SetDlgItemTextA(dlg, 133, text);
    snprintf(text, sizeof text, "%d", r.rows);
    SetDlgItemTextA(dlg, 134, text);
    double w = 0, h = 0;
    // The sheet size is computed from the label record each time, so it follows a change of type
    // or orientation.
    lblSheetSize(&r, &w, &h);
    snprintf(text, sizeof text, "%.2f", w);
    SetDlgItemTextA(dlg, 135, text);
    snprintf(text, sizeof text, "%.2f", h);
    SetDlgItemTextA(dlg, 136, text);
    // The sample is drawn from the same record, so it must be repainted whenever these texts
    // change.
    InvalidateRect(GetDlgItem(dlg, kPlsSample), nullptr, TRUE);
}

// Looks up the selected type in the maker's section and makes it the current label. The first line
// with that type wins. It also runs when an orientation button is clicked on the label tab,
// because the dimensions depend on it.
void typeChosen(HWND dlg)
{
    const std::string maker = comboText(dlg, kPlsMaker), type = listText(dlg, kPlsType);
    for (const std::string& line : makerLines(dlg, maker)) {
        if (typeOfLine(line) != type) continue;
        // The line is parsed into a copy, so one that fails to parse leaves the current label and
        // the shown dimensions untouched.
        LabelLayoutRec rec = g_sheet->label;
        const size_t comma = line.find(kLabelDelim);
        if (comma == std::string::npos || !lblParse(&rec, line.substr(comma + 1).c_str())) return;
        rec.orientation = IsDlgButtonChecked(dlg, kPlsLandscape) ? kOrientLandscape : kOrientPortrait;
        // The swap works on dimensions freshly parsed from the line, so clicking between portrait
        // and landscape does not swap an already swapped record.
        if (rec.orientation == kOrientLandscape) lblSwapXY(&rec);
        lblSetNames(&rec, maker.c_str(), type.c_str());
        g_sheet->label = rec;
        showLabelDims(dlg);
        return;
    }
}

void makerChosen(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kPlsType);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : makerLines(dlg, comboText(dlg, kPlsMaker)))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(typeOfLine(line).c_str()));
    // Selects the current label's type if this maker has it. LB_SETCURSEL sends no LBN_SELCHANGE,
    // so typeChosen does not run and the label record stays as it was until the user picks a type.
    const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(g_sheet->label.type));
    if (at != LB_ERR) SendMessageA(list, LB_SETCURSEL, at, 0);
}

void initLabel(HWND dlg)
{
    const int o = orientationOf(g_sheet->work);
    CheckRadioButton(dlg, kPlsPortrait, kPlsLandscape, o == kOrientLandscape ? kPlsLandscape : kPlsPortrait);
    // Bit 0 of options tells a full sheet of labels from a single label; applyLabel writes the
    // same bit back.
    CheckRadioButton(dlg, kPlsSingle, kPlsSheet, (g_sheet->label.options & 1) ? kPlsSheet : kPlsSingle);
    // Without the listing file the lists stay empty, but the buttons above are already set from
    // the page.
    if (!flExists(g_sheet->labPath)) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "Could not find label listing file:\r\n%s", g_sheet->labPath);
        msgMessage(dlg, text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    GmHandle sections = lsListSections(dlg, g_sheet->labPath, '\n', true);
    HWND combo = GetDlgItem(dlg, kPlsMaker);
    for (const std::string& s : splitItems(sections, '\n'))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    gmFree(sections);
    LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(g_sheet->label.maker));
    // An unknown maker falls back to the first entry. CB_SETCURSEL sends no CBN_SELCHANGE, so
    // makerChosen has to be called by hand to fill the type list.
    SendMessageA(combo, CB_SETCURSEL, at == CB_ERR ? 0 : at, 0);
    makerChosen(dlg);
    showLabelDims(dlg);
}

void drawSample(const DRAWITEMSTRUCT* di)
{
    FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const LabelLayoutRec& r = g_sheet->label;
    double w = 0, h = 0;
    lblSheetSize(&r, &w, &h);
    // A record with no layout, such as the zeroed one, shows just the empty frame. Leaving here
    // also avoids dividing by a zero sheet size.
    if (r.columns <= 0 || r.rows <= 0 || w <= 0 || h <= 0) return;
    const double sx = (di->rcItem.right - di->rcItem.left) / w, sy = (di->rcItem.bottom - di->rcItem.top) / h;
    // The smaller scale fits the whole sheet and keeps its proportions. A sheet of 8.5 by 11 in an
    // area of 85 by 220 pixels gives scales 10 and 20; 10 is used, so a side margin of 0.5 starts
    // the first label 5 pixels in.
    const double s = sx < sy ? sx : sy;
    // The limit of 100 columns and 100 rows bounds the drawing time whatever counts the record
    // holds.
    for (int c = 0; c < r.columns && c < 100; ++c)
        for (int row = 0; row < r.rows && row < 100; ++row) {
            const double x = r.sideMargin + c * r.pitchX, y = r.topMargin + row * r.pitchY;
            RECT cell = {di->rcItem.left + static_cast<int>(x * s), di->rcItem.top + static_cast<int>(y * s),
                         di->rcItem.left + static_cast<int>((x + r.labelWidth) * s),
                         di->rcItem.top + static_cast<int>((y + r.labelHeight) * s)};
            FrameRect(di->hDC, &cell, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        }
}

// ---- Opening a page ----
void initSizePage(HWND dlg, int which)
{
    pgFillUnitCombo(dlg, kPlsUnit, g_sheet->unit);
    fillAllMargins(dlg);
    switch (which) {
    case kPlsStd: {
        const int kind = g_sheet->oldKind;
        // These kinds share the paper field with the paper codes, so the paper combo opens at
        // letter for them instead of searching for the kind.
        const bool special =
            kind == kPlsKindLabel || kind == kPlsKindSlide || kind == kPlsKindCustom;
        pgFillPaperCombo(dlg, kPlsPaper, special ? kPaperLetter : kind);
        CheckRadioButton(dlg, kPlsPortrait, kPlsLandscape,
                         orientationOf(g_sheet->work) == kOrientLandscape ? kPlsLandscape : kPlsPortrait);
        // The buttons are enabled as in paperChosen, but its margin step is left out: running it
        // here could replace the page's stored margins with 0.25.
        const bool forced = plsForcesLandscape(pgGetSelPaper(dlg, kPlsPaper));
        EnableWindow(GetDlgItem(dlg, kPlsPortrait), !forced);
        EnableWindow(GetDlgItem(dlg, kPlsLandscape), !forced);
        break;
    }
    case kPlsSlide: showSizeTexts(dlg, 11.0, 8.5); break;
    case kPlsCard:
        // A page that is not yet a card starts the card tab with zero margins; an existing card
        // keeps its own.
        if (g_sheet->oldKind != kPlsKindCard) g_sheet->margins = {0, 0, 0, 0};
        showSizeTexts(dlg, 3.5, 2.0);
        break;
    case kPlsCustom: showCustomSize(dlg); break;
    default: break;
    }
    // Comes last, because the card case may just have changed the margins.
    showMargins(dlg);
}

void unitChosen(HWND dlg, int which)
{
    const int16_t old = g_sheet->unit;
    const int16_t unit = static_cast<int16_t>(pgGetSelUnit(dlg, kPlsUnit));
    // A result of 0 or less, or the unit already shown, changes nothing.
    if (unit <= 0 || unit == old) return;
    PageRect m;
    int16_t refused = 0;
    // The typed margins must be read in the old unit before the switch. If one cannot be read, the
    // last good margins are kept and showMargins writes them over the typed text.
    if (mgnGetMargins(dlg, old, &m, &refused)) g_sheet->margins = m;
    double w = 0, h = 0;
    // Both fields have to hold numbers; otherwise neither is converted and the typed text stays.
    // The values are taken while g_sheet->unit is still the old one.
    const bool custom = which == kPlsCustom && dlgGetDouble(dlg, kPlsWidth, &w) && dlgGetDouble(dlg, kPlsHeight, &h);
    g_sheet->unit = unit;
    showMargins(dlg);
    if (custom) {
        dlgSetDouble(dlg, kPlsWidth, unConvert(w, old, unit), 6, 2);
        dlgSetDouble(dlg, kPlsHeight, unConvert(h, old, unit), 6, 2);
    }
    // The slide and card sizes are fixed, so their texts are rewritten from the constants in the
    // new unit.
    if (which == kPlsSlide) showSizeTexts(dlg, 11.0, 8.5);
    if (which == kPlsCard) showSizeTexts(dlg, 3.5, 2.0);
}

// ---- OK on a page ----
bool readMargins(HWND dlg, PageRect* m)
{
    // Receives the id of the field that could not be read, which is then selected for correction.
    int16_t refused = 0;
    if (mgnGetMargins(dlg, g_sheet->unit, m, &refused)) return true;
    msgMessageId(dlg, 5100, MB_OK | MB_ICONSTOP);
    selectItem(dlg, refused);
    return false;
}

bool finishSize(HWND dlg, int kind, int orientation, int32_t w, int32_t h, const PageRect& m)
{
    // Checked before the first write, so a refusal leaves the working copy unchanged and the user
    // can try again.
    if (!plsMarginsFit(w, h, &m)) {
        refuse(dlg, "Page margins too large.  Please revise.", 0);
        return false;
    }
    plsWriteSize(g_sheet->work, kind, orientation, g_sheet->unit, w, h);
    g_sheet->work = pgSetRes(g_sheet->work, kPgResMargins, &m, kPgMarginsSize);
    // A null resource of length 0 clears the label spec, since a page given a plain size is no
    // longer a label.
    g_sheet->work = pgSetRes(g_sheet->work, kPgResLabel, nullptr, 0);
    g_sheet->margins = m;
    return true;
}

// Reads and checks one of the four size tabs and writes it to the working copy. False means that
// the user has been told and the sheet must stay open.
bool applySize(HWND dlg, int which)
{
    PageRect m;
    switch (which) {
    case kPlsStd: {
        if (!readMargins(dlg, &m)) return false;
        const int code = pgGetSelPaper(dlg, kPlsPaper);
        const int o = IsDlgButtonChecked(dlg, kPlsLandscape) ? kOrientLandscape : kOrientPortrait;
        int32_t w, h;
        // The size is looked up for the chosen orientation, so width and height already come in
        // the right order and are not swapped here.
        pgPaperSize(code, o, &w, &h);
        if (!finishSize(dlg, code, o, w, h, m)) return false;
        g_sheet->pres = false;
        break;
    }
    case kPlsSlide: {
        if (!readMargins(dlg, &m)) return false;
        int32_t w, h;
        pgPaperSize(kPlsKindSlide, kOrientLandscape, &w, &h);
        if (!finishSize(dlg, kPlsKindSlide, kOrientLandscape, w, h, m)) return false;
        unsigned char rec[kEnvFontRecSize];
        envGetPresFont(rec);
        int32_t points;
        // The record starts with a 4-byte point size followed by the face name. memcpy reads the
        // number without relying on the byte buffer's alignment.
        memcpy(&points, rec, 4);
        char face[LF_FACESIZE] = "";
        // At most LF_FACESIZE - 1 bytes are copied into a zeroed array, so the name stays
        // terminated even if the record's is not.
        memcpy(face, rec + 4, LF_FACESIZE - 1);
        LOGFONTA lf;
        pgGetFont(g_sheet->work, &lf);
        LOGFONTA made;
        fntMakeLogFontPlain(&made, face, static_cast<int16_t>(points));
        // Height and face alone are taken from the presentation font; weight, italic and the other
        // attributes of the page's font are kept.
        lf.lfHeight = made.lfHeight;
        memcpy(lf.lfFaceName, made.lfFaceName, LF_FACESIZE);
        pgSetAttr(g_sheet->work, kPgaFont, &lf);
        g_sheet->pres = true;
        break;
    }
    case kPlsCard: {
        if (!readMargins(dlg, &m)) return false;
        // The fixed card of 3.5 by 2 inches, the same figures that initSizePage and unitChosen
        // display.
        const int32_t w = unInchToPageX(3.5), h = unInchToPageY(2.0);
        if (!finishSize(dlg, kPlsKindCard, kOrientPortrait, w, h, m)) return false;
        g_sheet->pres = false;
        break;
    }
    case kPlsCustom: {
        double w = 0, h = 0;
        if (!dlgGetDouble(dlg, kPlsWidth, &w)) {
            msgMessageId(dlg, 5100, MB_OK | MB_ICONSTOP);
            selectItem(dlg, kPlsWidth);
            return false;
        }
        if (!dlgGetDouble(dlg, kPlsHeight, &h)) {
            msgMessageId(dlg, 5100, MB_OK | MB_ICONSTOP);
            selectItem(dlg, kPlsHeight);
            return false;
        }
        // The limits are stated in inches and twips, so the typed numbers are converted first.
        // plsCheckCustom needs both forms.
        const double wi = toInches(w, g_sheet->unit), hi = toInches(h, g_sheet->unit);
        const int32_t tw = unInchToPageX(wi), th = unInchToPageY(hi);
        int bad = 0;
        if (const char* text = plsCheckCustom(wi, hi, tw, th, &bad)) {
            refuse(dlg, text, bad);
            return false;
        }
        // Margins are read after the size has passed, so finishSize compares them with a valid
        // page.
        if (!readMargins(dlg, &m)) return false;
        // Custom pages are stored as portrait even when wider than high; the width and height
        // alone carry the shape.
        if (!finishSize(dlg, kPlsKindCustom, kOrientPortrait, tw, th, m)) return false;
        g_sheet->pres = false;
        break;
    }
    default: return true;
    }
    const int16_t chosen = static_cast<int16_t>(pgGetSelUnit(dlg, kPlsUnit));
    // A custom page does not raise this flag. For the other size tabs it compares with the unit
    // the page came with, so switching away and back again does not count as a change.
    if (which != kPlsCustom && chosen != g_sheet->pageUnit) g_sheet->unitChanged = true;
    return true;
}

bool applyLabel(HWND dlg)
{
    PageRect m;
    // If the dialog has no margin fields, the margins held by the sheet are used.
    if (GetDlgItem(dlg, kMgnLeft)) {
        if (!readMargins(dlg, &m)) return false;
    } else {
        m = g_sheet->margins;
    }
    LabelLayoutRec rec = g_sheet->label;
    if (rec.unit == 0) return true;   // nothing chosen: the page stays as it came
    const std::string maker = comboText(dlg, kPlsMaker);
    // The maker's name is cut to 64 characters before it goes into the record.
    std::string makerCut = maker.substr(0, 64);
    lblSetNames(&rec, makerCut.c_str(), rec.type);
    if (IsDlgButtonChecked(dlg, kPlsSheet)) rec.options |= 1;
    else rec.options &= ~1;
    const int o = IsDlgButtonChecked(dlg, kPlsLandscape) ? kOrientLandscape : kOrientPortrait;
    rec.orientation = static_cast<int16_t>(o);
    LabelSheetLayout page;
    lblLayoutToPage(&page, &rec);
    int32_t w = page.labelWidth, h = page.labelHeight;
    // For a single label the page is the size of one label; with bit 0 set, lblSheetExtents
    // replaces that with the size of the whole sheet.
    if (rec.options & 1) lblSheetExtents(&page, &w, &h);
    // As in finishSize, nothing is written to the working copy until the margins have passed.
    if (!plsMarginsFit(w, h, &m)) {
        refuse(dlg, "Page margins too large.  Please revise.", 0);
        return false;
    }
    // The page takes the label's own unit here, not the one in g_sheet->unit.
    plsWriteSize(g_sheet->work, kPlsKindLabel, o, rec.unit, w, h);
    g_sheet->work = pgSetRes(g_sheet->work, kPgResMargins, &m, kPgMarginsSize);
    g_sheet->work = pgSetRes(g_sheet->work, kPgResLabel, &rec, kLblRecSize);
    g_sheet->label = rec;
    g_sheet->pres = false;
    return true;
}

bool applyTemplate(HWND dlg)
{
    GmHandle page = tmplTakeChosen(dlg);
    // With no template chosen the tab still succeeds, and the page is then taken from the
    // unchanged working copy.
    if (!page) return true;
    // An earlier choice still belongs to the sheet and is freed before the new one replaces it.
    pgFree(g_sheet->tmplPage);
    g_sheet->tmplPage = page;
    return true;
}

bool applyPage(HWND dlg, int which)
{
    bool ok;
    if (which == kPlsLabel) ok = applyLabel(dlg);
    else if (which == kPlsTmpl) ok = applyTemplate(dlg);
    else ok = applySize(dlg, which);
    // Stays false after a refusal, so a sheet then cancelled is not reported as a change.
    if (ok) g_sheet->applied = true;
    return ok;
}

// Dialog procedure shared by all tabs. The tab number is kept in DWLP_USER and selects the
// behaviour where tabs differ.
INT_PTR CALLBACK pageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    const int which = static_cast<int>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        // DWLP_USER is not set yet at this point, so the tab number comes from the page's lParam,
        // where pgLayoutSheet put the loop index.
        const int w = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, w);
        if (w == kPlsLabel) initLabel(dlg);
        else if (w == kPlsTmpl) tmplFillList(dlg);
        else initSizePage(dlg, w);
        return TRUE;
    }
    case WM_VSCROLL:
        mgnOnSpin(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kPlsSample) drawSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if (id == kPlsUnit && code == CBN_SELCHANGE) unitChosen(dlg, which);
        else if (id == kMgnAll && code == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the edit part still holds the old text. The selected entry is
            // written there first so that mgnCopyAllToEach copies the new value.
            const std::string text = comboText(dlg, kMgnAll);
            SetDlgItemTextA(dlg, kMgnAll, text.c_str());
            mgnCopyAllToEach(dlg);
        } else if (id == kMgnAll && code == CBN_EDITCHANGE) mgnCopyAllToEach(dlg);
        else if (id == kPlsPaper && code == CBN_SELCHANGE) paperChosen(dlg);
        else if (id == kPlsMaker && code == CBN_SELCHANGE) makerChosen(dlg);
        else if (id == kPlsType && code == LBN_SELCHANGE) typeChosen(dlg);
        else if ((id == kPlsPortrait || id == kPlsLandscape) && which == kPlsLabel) typeChosen(dlg);
        else if (id == 101 && which == kPlsTmpl && code == LBN_SELCHANGE) tmplShowSelected(dlg);
        else if (id == 110 && which == kPlsTmpl) {
            favAddByDialog(dlg, tmplGetLib(), 101, "Select a Template File", "Give the file a short name");
            // The list may have gained or changed entries, so the preview is brought up to date
            // with the selection.
            tmplShowSelected(dlg);
        } else if (id == 111 && which == kPlsTmpl) {
            const std::string name = listText(dlg, 101);
            if (!name.empty()) {
                char text[128];
                snprintf(text, sizeof text, "Are you sure you want to remove [ %s ] from the collection?",
                         name.c_str());
                if (msgMessage(dlg, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
                    olbDeleteObj(dlg, tmplGetLib(), name.c_str());
                    tmplFillList(dlg);
                }
            }
        } else if (id == 1000 && which == kPlsTmpl) {
            // Presses the sheet's own OK button, so this route passes through PSN_APPLY and its
            // checks as well.
            PropSheet_PressButton(GetParent(dlg), PSBTN_OK);
        }
        return TRUE;
    }
    case WM_NOTIFY: {
        const NMHDR* nm = reinterpret_cast<const NMHDR*>(lp);
        switch (nm->code) {
        case PSN_SETACTIVE: dlgPropSheetFirstInit(dlg, &g_sheet->first, g_sheet->tabFont); break;
        case PSN_HELP: hlpShowKeyword(dlg, kHelp[which]); break;
        // FALSE lets the user leave a tab with unfinished input; checking waits for PSN_APPLY.
        case PSN_KILLACTIVE: SetWindowLongPtrA(dlg, DWLP_MSGRESULT, FALSE); return TRUE;
        case PSN_APPLY: {
            LONG_PTR result = PSNRET_NOERROR;
            // PSN_APPLY goes to every tab that has been opened. Only the one in front writes its
            // values, otherwise tabs merely looked at would overwrite the chosen size. A refusal
            // returns PSNRET_INVALID_NOCHANGEPAGE, which keeps the sheet open on this tab.
            if (PropSheet_GetCurrentPageHwnd(GetParent(dlg)) == dlg && !applyPage(dlg, which))
                result = PSNRET_INVALID_NOCHANGEPAGE;
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, result);
            return TRUE;
        }
        default: break;
        }
        return FALSE;
    }
    case WM_DROPFILES:
        if (which == kPlsTmpl) {
            favDropFiles(dlg, tmplGetLib(), reinterpret_cast<HDROP>(wp), 101, "Give the file a short name");
            tmplShowSelected(dlg);
        }
        return TRUE;
    case WM_DESTROY:
        if (which == kPlsTmpl) tmplFreePreview(dlg);
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

// Both ends are included: 19 and 23 force landscape, 18 and 24 do not.
bool plsForcesLandscape(int code) { return code >= 19 && code <= 23; }
// Every paper that forces landscape also gets quarter-inch margins; 10 and 40 get them with a free
// orientation.
bool plsQuarterMargins(int code) { return code == 10 || code == 40 || plsForcesLandscape(code); }

int plsStartPage(GmHandle page, bool create)
{
    // A fit-window page counts as a slide whatever its paper field says.
    const int kind = pgIsFitWindow(page) ? kPlsKindSlide : kindOf(page);
    // A new page opens on the slide or the standard tab and never on card, label or custom.
    if (create) return kind == kPlsKindSlide ? kPlsSlide : kPlsStd;
    switch (kind) {
    case kPlsKindCard: return kPlsCard;
    case kPlsKindLabel: return kPlsLabel;
    case kPlsKindSlide: return kPlsSlide;
    case kPlsKindCustom: return kPlsCustom;
    default: return kPlsStd;
    }
}

// Returns null when the size is acceptable, otherwise a constant text, with the field to select in
// badItem. The upper limit is tested in inches, the lower one in twips.
const char* plsCheckCustom(double widthInches, double heightInches, int32_t width, int32_t height, int* badItem)
{
    // A hundredth of a thousandth over is still the same 22 inches.
    if (widthInches > kMaxInches + 1e-9) {
        *badItem = kPlsWidth;
        return "Page width must not exceed the equivalent of 22 inches.";
    }
    if (heightInches > kMaxInches + 1e-9) {
        *badItem = kPlsHeight;
        return "Page height must not exceed the equivalent of 22 inches.";
    }
    // With 1440 twips to the inch, a side of 0.2 inch is 288, below 360, and is refused. If both
    // sides are too small the width is reported.
    if (width < kQuarterInch || height < kQuarterInch) {
        *badItem = width < kQuarterInch ? kPlsWidth : kPlsHeight;
        return "Page size is too small.  Minimum is 1/4 inch.";
    }
    *badItem = 0;
    return nullptr;
}

bool plsMarginsFit(int32_t width, int32_t height, const PageRect* m)
{
    // Some area must remain: a card 2880 twips high with top and bottom margins of 1440 each
    // leaves 0 and fails. A null rectangle fails too.
    return m && width - m->left - m->right > 0 && height - m->top - m->bottom > 0;
}

// Writes the page data and the object record under one lock so that they agree. A page that cannot
// be locked is left as it was, with no report.
void plsWriteSize(GmHandle page, int kind, int orientation, int16_t unit, int32_t width, int32_t height)
{
    PgLock p(page);
    if (!p) return;
    p.data()->paper = static_cast<uint8_t>(kind);
    p.data()->orientation = static_cast<uint8_t>(orientation);
    p.data()->unit = unit;
    p.rec()->width = width;
    p.rec()->height = height;
    // The centre must follow the size; a width of 5040 puts cx at 2520.
    p.rec()->cx = width / 2;
    p.rec()->cy = height / 2;
}

// Returns 1 when the page was changed and 0 on cancel, failure or a sheet already open. The caller
// must go on with the handle left in *page, since it may have been replaced.
int pgLayoutSheet(HWND owner, const char* title, GmHandle* page, bool create, bool* unitChanged)
{
    if (unitChanged) *unitChanged = false;
    if (!page || !*page || g_sheet) return 0;
    Sheet sheet;
    g_sheet = &sheet;
    GmHandle src = *page;
    if (pgIsFitWindow(src)) {
        PgLock p(src);
        // Written to the page itself before gmDup, so the working copy and oldKind both see a
        // slide.
        if (p) p.data()->paper = kPlsKindSlide;
    }
    sheet.oldKind = kindOf(src);
    sheet.pres = sheet.oldKind == kPlsKindSlide;
    sheet.unit = sheet.pageUnit = unitOf(src);
    PageRect m;
    // The length is tested first, so a margin resource of another size is ignored and the
    // quarter-inch defaults stay.
    if (pgGetResLen(src, kPgResMargins) == kPgMarginsSize && pgGetMargins(src, &m)) sheet.margins = m;
    if (!pgGetLabelSpec(src, &sheet.label)) memset(&sheet.label, 0, sizeof sheet.label);
    lblSpecFile(sheet.labPath);
    sheet.work = gmDup(src);
    sheet.tabFont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // The template tab is offered only when a page is being created.
    const int count = create ? 6 : 5;
    PropPageRec pages[6] = {};
    for (int i = 0; i < count; ++i)
        dlgInitPropPage(&pages[i], PSP_HASHELP, GetModuleHandleA(nullptr),
                        kTemplates[i], nullptr, pageProc, i, nullptr);
    PROPSHEETHEADERA head = {};
    head.dwSize = sizeof head;
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    head.hwndParent = owner;
    head.hInstance = GetModuleHandleA(nullptr);
    head.pszCaption = title ? title : (create ? "Create New Page" : "Change Page Layout");
    head.nPages = static_cast<UINT>(count);
    head.nStartPage = static_cast<UINT>(plsStartPage(src, create));
    head.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    // If the copy could not be made the sheet is not shown, and the code goes straight on to the
    // clean-up.
    const INT_PTR r = sheet.work ? PropertySheetA(&head) : 0;
    const bool ok = r > 0 && sheet.applied;
    if (ok) {
        if (sheet.tmplPage) {
            // The template page takes the place of the old one, which is freed whole. The pointer
            // is cleared below so that the final pgFree does not destroy the page just handed
            // over.
            pgFree(*page);
            *page = sheet.tmplPage;
            sheet.tmplPage = nullptr;
        } else {
            if (kindOf(sheet.work) != kPlsKindLabel) sheet.work = pgSetRes(sheet.work, kPgResLabel, nullptr, 0);
            const int32_t size = static_cast<int32_t>(gmSize(sheet.work));
            // The page's block is resized to match the working copy, whose size may have changed
            // through pgSetRes, and its bytes are then copied over. The handle may change, so it
            // is stored back.
            GmHandle grown = gmReAlloc(*page, size);
            if (grown) {
                GmLock<unsigned char> to(grown), from(sheet.work);
                memcpy(to.get(), from.get(), static_cast<size_t>(size));
                *page = grown;
            }
            if (unitChanged) *unitChanged = sheet.unitChanged;
        }
        *page = pgSetFitWindow(*page, sheet.pres);
    }
    // The working copy shares the record's own blocks: only its bytes go.
    gmFree(sheet.work);
    // Frees a template that was taken but not handed over; after a successful hand-over the
    // pointer is null.
    pgFree(sheet.tmplPage);
    if (sheet.tabFont) DeleteObject(sheet.tabFont);
    // The Sheet is a local, so the pointer must not outlive this call; clearing it also allows the
    // next sheet to open.
    g_sheet = nullptr;
    return ok ? 1 : 0;
}

int pgLayoutSheetNew(HWND owner, const char* title, GmHandle* page)
{
    // Opens the sheet in create mode, with six tabs, and does not ask whether the unit changed.
    return pgLayoutSheet(owner ? owner : msgDefaultOwner(), title, page, true, nullptr);
}

// Registers the create version as the page layout sheet, so code that goes through
// pgSetLayoutSheet's hook need not call this file directly.
void pgLayoutInstall() { pgSetLayoutSheet(pgLayoutSheetNew); }

// Edits the view's current page, or the default page record when there is no view. Returns 1 only
// if the sheet was accepted.
int pgCmdLayout(HWND owner, HWND view)
{
    GmHandle page = nullptr;
    if (view) {
        udClear(view);
        page = wsGetCurPage(view);
    } else {
        page = envGetDefPageRec();
    }
    if (!page) return 0;
    // Orientation and rectangle are saved beforehand, because the sheet overwrites the page and
    // nothing would be left to compare with.
    const int oldOrientation = orientationOf(page);
    PageRect oldRect;
    pgGetPageRect(page, &oldRect);
    bool unitChanged = false;
    GmHandle edited = page;
    if (!pgLayoutSheet(owner, nullptr, &edited, false, &unitChanged)) return 0;
    ShadowSpec shadow;
    pgGetAttr(edited, kPgaShadow, &shadow);
    // Done for the default page as well, before the return that skips the view updates.
    shdSetCurrent(&shadow);
    if (!view) return 1;
    wsApplyPageSettings(view, edited);
    wsInitViewOrigin(view);
    wsUpdateScrollRanges(view);
    PageRect newRect;
    pgGetPageRect(edited, &newRect);
    bool refitted = false;
    // The page rectangles are rebuilt only if the shape really changed; new margins alone do not
    // necessarily lead here.
    if (orientationOf(edited) != oldOrientation || memcmp(&newRect, &oldRect, sizeof newRect) != 0) {
        wsBuildPageRects(view);
        const int16_t zoom = wsGetZoomCodeWord(view);
        // These two zoom codes go through pgRefitAfterSwitch; at any other zoom the view gets the
        // posted command below instead.
        if (zoom == -100 || zoom == -101) {
            pgRefitAfterSwitch(view, 0);
            refitted = true;
        }
    }
    // Posted rather than sent, so the view handles it after this function has finished and marked
    // it modified.
    if (!refitted) PostMessageA(view, WM_COMMAND, 911, 0);
    wsSetModified(view);
    return 1;
}
