// The Labels and Extended Properties pages of the chart property sheets:
// the four titles and their font, the axis and grid flags, the secondary
// ticks; and the edit readers the pages share.
#include <cmath>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/geo.h"
#include "graphics/grfcalc.h"
#include "graphics/grfsheetpages.h"
#include "graphics/grfsheetrange.h"

namespace {
// Title edits in the order of the state's titles: left, bottom, top, right.
const int16_t kTitleIds[4] = {kGrfIdTitleLeft, kGrfIdTitleBottom, kGrfIdTitleTop, kGrfIdTitleRight};

// Ties a check box to its bit in axisFlags, so that grfExtInit and grfExtApply walk one table and
// cannot disagree on a pair.
struct FlagBox {
    int16_t id;
    uint16_t flag;
};
// Bits of axisFlags that have no row here are neither shown nor changed; they pass through
// grfExtApply as they were read.
const FlagBox kFlagBoxes[7] = {{kGrfIdAxisLeft, kGrfAxisLeft},   {kGrfIdAxisBottom, kGrfAxisBottom},
                               {kGrfIdAxisRight, kGrfAxisRight}, {kGrfIdAxisTop, kGrfAxisTop},
                               {kGrfIdGridHorz, kGrfGridHorz},   {kGrfIdGridVert, kGrfGridVert},
                               {kGrfIdBaseLine, kGrfBaseLine}};

// The extended fields of a plot or a bar chart.
struct ExtFields {
    uint16_t flags;
    int32_t subTick, xSub, ySub;
};

// Copies the fields out, so the lock ends on return and the caller handles its controls without
// it. False, with *e untouched, when the working copy is neither a plot nor a bar chart.
bool readExt(GrfSheetState* s, ExtFields* e)
{
    GrfWorkLock w(s);
    if (PlotChartData* d = w.plot()) {
        *e = {d->axisFlags, d->subTickLen, d->xSubDivisions, d->ySubDivisions};
        return true;
    }
    if (BarChartData* d = w.bar()) {
        *e = {d->axisFlags, d->subTickLen, d->xSubDivisions, d->ySubDivisions};
        return true;
    }
    return false;
}

// Takes a lock of its own and stores the four fields together; does nothing for other kinds.
void writeExt(GrfSheetState* s, const ExtFields& e)
{
    GrfWorkLock w(s);
    if (PlotChartData* d = w.plot()) {
        d->axisFlags = e.flags;
        d->subTickLen = e.subTick;
        d->xSubDivisions = e.xSub;
        d->ySubDivisions = e.ySub;
    } else if (BarChartData* d = w.bar()) {
        d->axisFlags = e.flags;
        d->subTickLen = e.subTick;
        d->xSubDivisions = e.xSub;
        d->ySubDivisions = e.ySub;
    }
}

// Works in two locked steps with the font dialog between them, so no lock is held while the user
// chooses. The chosen height is stored as its magnitude over 20: an lfHeight of -240 gives 12.
void chooseFont(HWND page, GrfSheetState* s)
{
    LOGFONTA lf;
    GrfFixedFields f;
    {
        GrfWorkLock w(s);
        if (!grfFixedFields(w.rec(), &f)) return;
        char face[kGrfFaceLen];
        // The copy stops one byte short and is terminated here, so a face that fills its field
        // still ends.
        memcpy(face, f.face, kGrfFaceLen - 1);
        face[kGrfFaceLen - 1] = 0;
        int32_t size = *f.fontSize;
        // The sign is dropped and the size capped below, which keeps the cast to 16 bits in range:
        // -12 gives 12, 2000 gives 1600.
        size = size < 0 ? -size : size;
        fntMakeLogFont(&lf, face, static_cast<int16_t>(size > 1600 ? 1600 : size), static_cast<int16_t>(*f.fontStyle));
    }
    int32_t changed = 0;
    if (!fntChooseFont(page, &lf, &changed)) return;
    GrfWorkLock w(s);
    // Fetched again because the pointers in f came from the lock that has since ended.
    if (!grfFixedFields(w.rec(), &f)) return;
    // Clearing the whole field first leaves no tail of a longer old name and guarantees the
    // terminator.
    memset(f.face, 0, kGrfFaceLen);
    memcpy(f.face, lf.lfFaceName, strnlen(lf.lfFaceName, kGrfFaceLen - 1));
    *f.fontSize = geoRound(std::fabs(static_cast<double>(lf.lfHeight)) / 20);
    *f.fontStyle = static_cast<uint16_t>(fntStyleFlags(&lf));
}
}  // namespace

// Reads short texts through the stack buffer and longer ones through a string of the measured
// size. A missing control gives an empty string.
std::string grfPageText(HWND page, int id)
{
    char buf[4096] = "";
    HWND c = GetDlgItem(page, id);
    if (!c) return std::string();
    const int n = GetWindowTextLengthA(c);
    if (n < static_cast<int>(sizeof buf)) {
        GetWindowTextA(c, buf, sizeof buf);
        return buf;
    }
    // One character more than the length, for the terminator GetWindowTextA writes; the resize
    // then cuts to what was really copied.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(c, &s[0], n + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
}

// An empty or missing edit fails too, since grfParseInt wants at least one digit; *out then keeps
// its value.
bool grfPageInt(HWND page, int id, bool allowSign, int32_t* out)
{
    return grfParseInt(grfPageText(page, id).c_str(), allowSign, out);
}

void grfLabelsInit(HWND page, GrfSheetState* s)
{
    for (int i = 0; i < 4; ++i) SetDlgItemTextA(page, kTitleIds[i], s->titles[i].c_str());
}

void grfLabelsCommand(HWND page, GrfSheetState* s, int id, int code)
{
    if (id == kGrfIdFont && code == BN_CLICKED) chooseFont(page, s);
}

void grfLabelsApply(HWND page, GrfSheetState* s)
{
    for (int i = 0; i < 4; ++i) s->titles[i] = grfPageText(page, kTitleIds[i]);
}

void grfExtInit(HWND page, GrfSheetState* s)
{
    ExtFields e = {};
    if (!readExt(s, &e)) return;
    for (const FlagBox& b : kFlagBoxes) CheckDlgButton(page, b.id, (e.flags & b.flag) ? BST_CHECKED : BST_UNCHECKED);
    // A disabled box still reports its check state, so grfExtApply carries the bar's stored bit
    // through unchanged.
    if (s->type == kGrfBar) dlgEnableItem(page, kGrfIdGridVert, false);
    dlgSetLong(page, kGrfIdSubTick, e.subTick);
    dlgSetLong(page, kGrfIdXSub, e.xSub);
    dlgSetLong(page, kGrfIdYSub, e.ySub);
}

// Starts from the stored fields and replaces those it can read, so a mistyped number keeps its old
// value without a message and the page is not held back.
bool grfExtApply(HWND page, GrfSheetState* s)
{
    ExtFields e = {};
    if (!readExt(s, &e)) return true;
    for (const FlagBox& b : kFlagBoxes) {
        if (IsDlgButtonChecked(page, b.id) == BST_CHECKED) e.flags |= b.flag;
        else e.flags &= ~b.flag;
    }
    int32_t v = 0;
    if (grfPageInt(page, kGrfIdSubTick, true, &v)) e.subTick = v;
    // Secondary divisions past what is drawn are refused like a typing slip.
    if (grfPageInt(page, kGrfIdXSub, true, &v) && v <= kGrfMaxSecondary) e.xSub = v;
    if (grfPageInt(page, kGrfIdYSub, true, &v) && v <= kGrfMaxSecondary) e.ySub = v;
    writeExt(s, e);
    return true;
}
