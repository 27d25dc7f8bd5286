// The order form every data-entry sample starts from, samples/order.qz: one
// page "Order" with, top to bottom, the fields Customer (text, required),
// Qty (short integer, required, rule "#Qty>0"), Price (real number, grouped
// format), Total (equation "#Qty*#Price"), Notes (text, required, stored
// value "none") and Date (literal date), a 2 x 2 table of entry cells, the
// group box Ship with the radio buttons Air and Sea and, beside Sea, the check
// box Gift, the counter No (start 100, step 1, kept in the form log, shown
// as a whole number) and the button Fill, whose script puts "Filled by button" in Notes and asks whether
// to add one to Qty; below it the picture field Picture (an Image box whose picture is stretched
// to fill it) and, beside that, Colour, whose items Red (turning to the next page)
// and Blue are chosen from its list, and under Colour the buttons Cart and Commit of the
// shopping cart, then the buttons Report (a report of the form) and Letter
// (its values merged into letter.txt); a second page "Summary" whose entry reference repeats Notes and whose
// equation field WithTax (real number, grouped format) shows "#Total*1.1";
// and a third page "Report" with the report table Orders (three columns)
// linked to order.xdb: key Customer, columns Customer, Qty and Total.
// Every page has a title at its head and every box a caption beside it
// (added after the boxes, so the boxes keep their order); the report page
// says how its table is filled. The form keeps its records in its own
// database, order.xdb beside it, made at the first open when missing.
#include "tools/mkorder.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/btnobj.h"
#include "formlogic/cmdfile.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldobj.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "formlogic/fdb.h"
#include "formlogic/fdo.h"
#include "richtext/txattr.h"
#include "formlogic/tagrec.h"
#include "tables/rptbnew.h"
#include "tables/tbblock.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"

namespace {
const int16_t kText = 3, kShort = 4, kReal = 7, kDateLiteral = 9, kImage = 11;
const int32_t kStretch = 4;   // the picture's fit option: stretched to the box
const int32_t kGrouped2 = 5 | (2 << 8);   // grouped by thousands, 2 decimals
const int32_t kWhole = 1;                  // a rounded integer
const int16_t kRequired = 0x4;

GmHandle withName(GmHandle obj, const char* name)
{
    if (!obj) return nullptr;
    char buf[32];
    snprintf(buf, sizeof buf, "%s", name);
    return obSetName(obj, buf);
}

GmHandle record(int16_t type, int32_t data, const PageRect& rect)
{
    GmHandle h = gmNewCounted(kObHeaderSize + data);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = type;
        r->layer = 1;
        r->xScale = r->yScale = kObScaleOne;
        r->lineWidth = 15;
        r->lineColor = 0x00000000;
        r->backColor = 0x00FFFFFF;
        r->fillKind = kFillSolid;
        r->fillColor = 0x00000000;
    }
    obSetRect(h, &rect);
    return h;
}

template <class T>
T* dataOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen);
}

void font(LOGFONTA* lf)
{
    memset(lf, 0, sizeof *lf);
    lf->lfHeight = -240;
    lf->lfWeight = 400;
    strcpy(lf->lfFaceName, "Arial");
}

// A caption: a plain text in the form's font, or bold and larger for a
// page's title.
GmHandle caption(const char* name, const char* text, const PageRect& r, bool title = false)
{
    LOGFONTA lf;
    font(&lf);
    if (title) {
        lf.lfHeight = -320;
        lf.lfWeight = 700;
    }
    GmHandle h = txNewSimpleTextWith(nullptr, &lf, 0, 0, 0, text);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> rec(h);
        rec->layer = 1;
        rec->xScale = rec->yScale = kObScaleOne;
        rec->backColor = 0x00FFFFFF;
    }
    obSetRect(h, &r);
    return withName(h, name);
}

// The caption left of a box whose top is at top, level with its text.
GmHandle captionLeft(const char* name, const char* text, int32_t top)
{
    return caption(name, text, PageRect{720, top + 60, 1920, top + 420});
}

GmHandle field(int16_t type, const char* name, int16_t dataType, int16_t options, int32_t format, const PageRect& r)
{
    GmHandle h = record(type, kFldFixedSize, r);
    if (!h) return nullptr;
    EntryFieldData* d = dataOf<EntryFieldData>(h);
    d->align = 4;
    d->frameStyle = 0x0001;
    d->maxChars = -1;
    d->dataType = dataType;
    d->fillMode = type == kObtEquationField ? 2 : 1;
    d->entryOptions = options;
    d->displayFormat = format;
    font(&d->font);
    return withName(h, name);
}

GmHandle withProp(GmHandle h, uint32_t tag, const char* text)
{
    return h ? fldSetProp(h, tag, text, static_cast<int32_t>(strlen(text)) + 1) : nullptr;
}

// A text field offering the written items (one a line); items may pair a
// name with commands after "::".
GmHandle pickField(const char* name, const char* items, const PageRect& r)
{
    GmHandle h = withProp(field(kObtEntry, name, kText, 0, 0, r), kFpListItems, items);
    if (!h) return nullptr;
    dataOf<EntryFieldData>(h)->linkOptions = kFloListCommands;
    return h;
}

GmHandle control(int16_t type, const char* name, const char* label, const PageRect& r)
{
    const int32_t labelLen = static_cast<int32_t>(strlen(label)) + 1;
    GmHandle h = record(type, kCtlFixedSize + labelLen, r);
    if (!h) return nullptr;
    CtlFieldData* d = dataOf<CtlFieldData>(h);
    d->flags = kCtl3D;
    d->labelLen = static_cast<uint16_t>(labelLen);
    d->checkStyle = 2;
    font(&d->font);
    memcpy(reinterpret_cast<char*>(d) + kCtlFixedSize, label, static_cast<size_t>(labelLen));
    if (type == kObtGroupBox) {
        GmLock<ObjRec> rec(h);
        rec->fillKind = kFillNone;
    }
    return withName(h, name);
}

// A columns x rows table whose every cell is an entry cell, of text or of
// the column's type when types are given.
GmHandle entryTable(const char* name, int16_t columns, int16_t rows, int32_t width, int32_t height, int32_t left,
                    int32_t top, const int16_t* types = nullptr)
{
    const int32_t cells = columns * rows;
    const int32_t data = kTbHeadSize + 16 + 4 * (columns + rows) + cells * kTbCellSize;
    GmHandle obj = gmNewCounted(kObHeaderSize + data);
    if (!obj) return nullptr;
    LOGFONTA lf;
    font(&lf);
    lf.lfHeight = -200;
    {
        GmLock<ObjRec> r(obj);
        r->type = kObtTable;
        r->layer = 1;
        r->fillKind = kFillSolid;
        r->backColor = 0x00FFFFFF;
        r->xScale = r->yScale = kObScaleOne;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        TbHead h = {};
        h.frameStyle = 1;
        h.tabSeq = 1;
        h.columns = columns;
        h.rows = rows;
        h.defColWidth = width;
        h.defRowHeight = height;
        h.extSize = 16;
        h.cellBytes = cells * kTbCellSize;
        h.format = kTbFormatCurrent;
        h.fontFlags = 3;
        h.defBorder = 0x000F;
        h.defEditOpts = kTbDefEditOpts;
        h.font = lf;
        memcpy(d, &h, sizeof h);
        const int16_t extA = 14, extB = 6;
        memcpy(d + kTbHeadSize, &extA, 2);
        memcpy(d + kTbHeadSize + 2, &extB, 2);
        int32_t* sizes = reinterpret_cast<int32_t*>(d + kTbHeadSize + 16);
        for (int i = 0; i < columns; ++i) sizes[i] = width;
        for (int i = 0; i < rows; ++i) sizes[columns + i] = height;
        TbCell* c = reinterpret_cast<TbCell*>(d + kTbHeadSize + 16 + 4 * (columns + rows));
        const int32_t colours[3] = {0, 0, 0x00FFFFFF};
        // Entry cells take one line each, as the design program's entry
        // command makes them (bit 0 of the edit-option word cleared).
        const int16_t entryOpts = static_cast<int16_t>(kTbDefEditOpts & ~1);
        for (int i = 0; i < cells; ++i) {
            tbInitCell(&c[i], static_cast<int16_t>(i % columns), static_cast<int16_t>(i / columns), 0x000F, 0,
                       entryOpts, colours, 0, 0, &lf);
            c[i].textOffset = c[i].extraOffset = -1;
        }
    }
    const PageRect rc = {left, top, left + columns * width, top + rows * height};
    obSetRect(obj, &rc);
    if (tbOpenEdit(obj)) {
        TbCellExtra x = {};
        x.dataType = kText;
        x.focus = 1;
        for (int16_t row = 0; row < rows; ++row)
            for (int16_t col = 0; col < columns; ++col) {
                x.dataType = types ? types[col] : kText;
                tbPutExtra(col, row, reinterpret_cast<const unsigned char*>(&x));
            }
        tbReflow(nullptr, nullptr, nullptr);
        obj = tbFinishEdit(nullptr);
    }
    return withName(obj, name);
}

GmHandle counter(const char* name, int32_t start, int32_t step, const PageRect& r)
{
    GmHandle h = record(kObtCounter, kCntFixedSize, r);
    if (!h) return nullptr;
    CounterData* d = dataOf<CounterData>(h);
    d->ownLength = kCntFixedSize;
    d->counterType = 0;   // the number lives in the form log
    d->reserved1 = 5;
    d->align = 8;   // left, centred top to bottom, as the counter tool makes it
    d->frameStyle = 0x0001;
    d->base = start;
    d->increment = step;
    d->reserved3 = kWhole;   // an order number shows no decimals
    font(&d->font);
    return withName(h, name);
}

// An entry reference (type 116) showing the named field: the fixed part, the
// name at type-data offset 78 within 30 bytes, and the word at 108.
GmHandle reference(const char* name, const char* field, const PageRect& r)
{
    const int32_t data = 110;
    GmHandle h = record(kObtEntryReference, data, r);
    if (!h) return nullptr;
    unsigned char* d = dataOf<unsigned char>(h);
    EntryRefData ref = {};
    ref.ownLength = data;
    ref.align = 4;
    ref.frameStyle = 0x0001;
    font(&ref.font);
    memcpy(d, &ref, sizeof ref);
    snprintf(reinterpret_cast<char*>(d) + kErfFixedSize, 30, "%s", field);
    return withName(h, name);
}

GmHandle summaryPage()
{
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    if (GmHandle ref = reference("NotesAgain", "Notes", PageRect{2160, 720, 7200, 1200})) pgAppendObj(p, ref);
    if (GmHandle tax = withProp(field(kObtEquationField, "WithTax", kReal, 0, kGrouped2, PageRect{2160, 1440, 7200, 1920}),
                                kFpEquation, "#Total*1.1"))
        pgAppendObj(p, tax);
    pgAppendObj(p, caption("SummaryTitle", "Summary", PageRect{720, 120, 7200, 600}, true));
    pgAppendObj(p, captionLeft("NotesAgainCaption", "Notes", 720));
    pgAppendObj(p, captionLeft("WithTaxCaption", "With tax", 1440));
    return pgSetTitle(p, "Summary");
}

// The report page: one report table over the records of order.xdb.
GmHandle reportPage()
{
    RptbPage page = {};
    font(&page.font);
    PageRect rect = {720, 720, 7920, 6480};
    TbHead h;
    if (!rptbInitHeader(&page, &rect, &h, 3)) return nullptr;
    h.defBorder = kRptbRowGuide;
    GmHandle t = rptbCreate(&rect, &h);
    if (!t) return nullptr;
    {
        // Black frame, lines and text on white.
        GmLock<ObjRec> r(t);
        r->lineColor = 0;
        r->fillColor = 0;
        r->backColor = 0x00FFFFFF;
        rptbInitCells(r.get());
    }
    GmHandle rec = tagRecNew();
    const char* db = "order.xdb";
    rec = tagRecSet(rec, db, static_cast<int16_t>(strlen(db)), kTbDbPath);
    TbFieldLink key = {};
    key.length = 46;
    key.minusOne = -1;
    key.column = -1;
    strcpy(key.field, "Customer");
    key.typeInfo = kText;
    rec = tagRecSet(rec, &key, sizeof key, kTbDbKeyLink);
    struct Col {
        const char* name;
        int16_t type;
    } cols[] = {{"Customer", kText}, {"Qty", kShort}, {"Total", kReal}};
    GmHandle links = nullptr;
    for (int16_t i = 0; i < 3; ++i) {
        const FormDbTypeInfo type = {static_cast<uint32_t>(cols[i].type), 0};
        links = fieldLinkAppend(links, cols[i].name, -1, i, &type);
    }
    if (links) {
        GmLock<unsigned char> p(links);
        int32_t n = 0;
        memcpy(&n, p.get(), 4);
        rec = tagRecSet(rec, p.get(), static_cast<int16_t>(n), kTbDbColumnLinks);
    }
    gmFree(links);
    t = tbSetDbLink(t, rec);
    gmFree(rec);
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    pgAppendObj(p, withName(t, "Orders"));
    // Three rows of Item and Qty entry cells, sorted by Edit > Sort Column.
    const int16_t stockTypes[2] = {kText, kShort};
    if (GmHandle stock = entryTable("Stock", 2, 3, 1440, 360, 720, 7200, stockTypes)) pgAppendObj(p, stock);
    pgAppendObj(p, caption("ReportTitle", "Orders kept", PageRect{720, 120, 7920, 600}, true));
    pgAppendObj(p, caption("ReportHint", "Double-click the table to search the kept orders and fill it.",
                           PageRect{720, 6540, 7920, 6900}));
    pgAppendObj(p, caption("StockCaption", "Stock (Edit > Sort Column sorts it)", PageRect{3720, 7260, 7920, 7620}));
    return pgSetTitle(p, "Report");
}

// A button running its own command list.
GmHandle scriptButton(const char* name, const char* label, const char* script, const PageRect& r)
{
    LOGFONTA lf;
    font(&lf);
    GmHandle h = btnNew(name, &lf, &r, 0xC0C0C0);
    if (!h) return nullptr;
    h = btnSetProp(h, kBtnLabelTag, label, static_cast<int32_t>(strlen(label)) + 1);
    h = btnSetProp(h, kBtnCommandTag, script, static_cast<int32_t>(strlen(script)) + 1);
    btnSetOwnList(h);
    return h;
}

GmHandle orderPage()
{
    const int32_t left = 2160, right = 7200;
    auto row = [&](int i) { return PageRect{left, 720 + i * 720, right, 720 + i * 720 + 480}; };
    std::vector<GmHandle> objs;
    objs.push_back(field(kObtEntry, "Customer", kText, kRequired, 0, row(0)));
    GmHandle qty = field(kObtEntry, "Qty", kShort, kRequired, 1, row(1));
    if (GmHandle rule = cmdValidationBlock("#Qty>0", "Quantity must be positive")) {
        {
            // The rule block counts by its own length word.
            GmLock<unsigned char> p(rule);
            int32_t n = 0;
            memcpy(&n, p.get(), 4);
            if (qty && n > 0 && static_cast<uint32_t>(n) <= gmSize(rule)) qty = fldSetProp(qty, kFpValidation, p.get(), n);
        }
        gmFree(rule);
    }
    objs.push_back(qty);
    objs.push_back(field(kObtEntry, "Price", kReal, 0, kGrouped2, row(2)));
    objs.push_back(withProp(field(kObtEquationField, "Total", kReal, 0, kGrouped2, row(3)), kFpEquation,
                            "#Qty*#Price"));
    objs.push_back(withProp(field(kObtEntry, "Notes", kText, kRequired, 0, row(4)), kFpDefault, "none"));
    objs.push_back(field(kObtEntry, "Date", kDateLiteral, 0, 0, row(5)));
    objs.push_back(entryTable("Items", 2, 2, 2160, 480, left, 5040));
    objs.push_back(control(kObtGroupBox, "Ship", "Ship", PageRect{left, 6480, right, 8280}));
    objs.push_back(control(kObtRadioButton, "Air", "Air", PageRect{left + 360, 6960, left + 2160, 7320}));
    objs.push_back(control(kObtRadioButton, "Sea", "Sea", PageRect{left + 360, 7560, left + 2160, 7920}));
    objs.push_back(control(kObtCheckbox, "Gift", "Gift", PageRect{left + 2880, 7560, left + 4680, 7920}));
    objs.push_back(counter("No", 100, 1, PageRect{left, 8640, right, 9120}));
    objs.push_back(scriptButton("Fill", "Fill",
                                "put Notes Filled by button\r\nmsg -OC Add one to Qty?\r\nifok add Qty 1",
                                PageRect{left, 9360, left + 1800, 9840}));
    objs.push_back(field(kObtEntry, "Picture", kImage, 0, kStretch, PageRect{left, 10080, left + 2160, 11520}));
    objs.push_back(pickField("Colour", "Red::nextpage\r\nBlue", PageRect{left + 2400, 10080, right, 10560}));
    // The shopping cart: Cart stores the form as an item and shows the cart,
    // Commit stores the items in orders.xdb beside the form.
    objs.push_back(scriptButton("Cart", "Cart", "sc_get\r\nsc_saveitem\r\nsc_show",
                                PageRect{left + 2400, 10800, left + 3600, 11280}));
    objs.push_back(scriptButton("Commit", "Commit", "sc_save orders.xdb",
                                PageRect{left + 3840, 10800, right, 11280}));
    // Output: Report shows the filled form as a report, Letter merges its
    // values into letter.txt beside the form (letter.out).
    objs.push_back(scriptButton("Report", "Report", "createrp", PageRect{left, 11760, left + 1800, 12240}));
    objs.push_back(scriptButton("Letter", "Letter", "mergetotf letter.txt",
                                PageRect{left + 2400, 11760, left + 4200, 12240}));
    // Captions, after the boxes so that the boxes keep their order.
    objs.push_back(caption("OrderTitle", "Order form", PageRect{720, 120, right, 600}, true));
    const char* rows[] = {"Customer", "Qty", "Price", "Total", "Notes", "Date"};
    for (int i = 0; i < 6; ++i)
        objs.push_back(captionLeft((std::string(rows[i]) + "Caption").c_str(), rows[i], 720 + i * 720));
    objs.push_back(captionLeft("ItemsCaption", "Items", 5040));
    objs.push_back(captionLeft("NoCaption", "Order No.", 8640));
    objs.push_back(captionLeft("PictureCaption", "Picture", 10080));
    objs.push_back(caption("ColourCaption", "Colour", PageRect{left + 2400, 9660, right, 10020}));
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    for (GmHandle o : objs)
        if (o) pgAppendObj(p, o);
    return pgSetTitle(p, "Order");
}
}  // namespace

bool writeOrderForm(const std::string& path)
{
    GmHandle form = frmNew();
    if (!form) return false;
    GmHandle title = gmFromStr("Order form");
    form = frmSetTitle(form, title);
    gmFree(title);
    // Records go to the form's own database, made beside it when missing.
    FormDataOptions options;
    fdoNew(&options);
    if (GmHandle rec = gmFromBytes(&options, sizeof options)) {
        if (GmHandle withOptions = fdoSet(form, rec)) form = withOptions;
        gmFree(rec);
    }
    GmHandle page = orderPage();
    if (!page) {
        frmFree(form);
        return false;
    }
    frmAddPage(form, page);
    if (GmHandle summary = summaryPage()) frmAddPage(form, summary);
    if (GmHandle report = reportPage()) frmAddPage(form, report);
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    DeleteFileA(path.c_str());
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}
