// mksample: writes the sample form that the main job opens, and beside it
// the sample menu "samplemenu.qz" that Quick Tour/Samples opens, the
// order form "order.qz" of the data-entry samples, the form of texts
// "text.qz" and the label form "labels.qz" of the record-printing samples.
//   mksample <path of the page file>
// The forms are made and saved with the programs' own records and writer.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "graphics/bmpmake.h"
#include "foundation/dib.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/imgobj.h"
#include "graphics/wmfobj.h"
#include "graphics/imgwic.h"
#include "formlogic/btnobj.h"
#include "formlogic/cmdpair.h"
#include "formlogic/fldobj.h"
#include <string>
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "shell/mwservices.h"
#include "tools/mklabels.h"
#include "tools/mkorder.h"
#include "tools/mkshapes.h"
#include "tools/mktext.h"
#include <vector>

namespace {
// No one is there to answer a box: it is printed instead.
int printBox(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

GmHandle shape(int16_t type, const char* name, int32_t cx, int32_t cy, int32_t w, int32_t h,
               int32_t fill)
{
    GmHandle obj = gmNewCounted(kObHeaderSize + 8);
    if (!obj) return nullptr;
    {
        GmLock<ObjRec> r(obj);
        r->type = type;
        r->layer = 1;
        r->cx = cx;
        r->cy = cy;
        r->width = w;
        r->height = h;
        r->lineWidth = 15;
        r->fillKind = kFillSolid;
        r->fillColor = fill;
        r->backColor = 0x00FFFFFF;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        // A box keeps its unturned size in its type data.
        int32_t size[2] = {w, h};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, size, sizeof size);
    }
    char buf[32];
    strncpy(buf, name, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    return obSetName(obj, buf);
}

GmHandle page(const char* title, std::initializer_list<GmHandle> objs)
{
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    for (GmHandle o : objs) pgAppendObj(p, o);
    return pgSetTitle(p, title);
}
// A picture of one colour, w x h pixels (0x00RRGGBB).
GmHandle solidDib(int32_t w, int32_t h, uint32_t rgb)
{
    GmHandle dib = imgNewDib24(w, h);
    if (!dib) return nullptr;
    GmLock<unsigned char> p(dib);
    unsigned char* bits = p.get() + kDibHeaderSize;
    int32_t stride = dibRowStride(w, 24);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            unsigned char* px = bits + y * stride + 3 * x;
            px[0] = static_cast<unsigned char>(rgb);
            px[1] = static_cast<unsigned char>(rgb >> 8);
            px[2] = static_cast<unsigned char>(rgb >> 16);
        }
    return dib;
}

// The file bytes of a one-colour picture in the format, in a new block.
GmHandle solidFile(uint32_t rgb, int16_t format)
{
    ImgBitmapDesc d;
    GmHandle dib = solidDib(32, 24, rgb);
    if (imgDibToDesc(&d, dib) != kImgOk) {
        gmFree(dib);
        return nullptr;
    }
    GmHandle out = nullptr;
    imgEncode(&d, format, imgQualityFactor(90), &out);
    imgDescFree(&d);
    return out;
}

bool writeBlock(const std::string& path, GmHandle bytes)
{
    if (!bytes) return false;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok;
    {
        GmLock<> p(bytes);
        ok = WriteFile(f, p.get(), gmSize(bytes), &done, nullptr) && done == gmSize(bytes);
    }
    CloseHandle(f);
    return ok;
}

GmHandle named(GmHandle obj, const char* name)
{
    if (!obj) return nullptr;
    char buf[32];
    strncpy(buf, name, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    return obSetName(obj, buf);
}

// A metafile filling its 100 x 100 window with one colour.
GmHandle metafileObj(COLORREF colour, const PageRect& rc)
{
    HDC mdc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(mdc, 0, 0, nullptr);
    SetWindowExtEx(mdc, 100, 100, nullptr);
    HBRUSH b = CreateSolidBrush(colour);
    SelectObject(mdc, b);
    SelectObject(mdc, GetStockObject(NULL_PEN));
    Rectangle(mdc, 0, 0, 101, 101);
    HMETAFILE mf = CloseMetaFile(mdc);
    DeleteObject(b);
    UINT n = GetMetaFileBitsEx(mf, 0, nullptr);
    std::string bytes(n, '\0');
    GetMetaFileBitsEx(mf, n, &bytes[0]);
    DeleteMetaFile(mf);
    GmHandle obj = wmfNewObjFromBytes(bytes.data(), n, nullptr);
    if (obj) wmfScale(obj, &rc);
    return obj;
}

GmHandle enhMetafileObj(COLORREF colour, const PageRect& rc)
{
    HDC edc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HBRUSH b = CreateSolidBrush(colour);
    SelectObject(edc, b);
    SelectObject(edc, GetStockObject(NULL_PEN));
    Rectangle(edc, 0, 0, 41, 31);
    HENHMETAFILE emf = CloseEnhMetaFile(edc);
    DeleteObject(b);
    GmHandle obj = emfNewObj(emf);
    DeleteEnhMetaFile(emf);
    if (obj) emfScale(obj, &rc);
    return obj;
}

// The pictures page: in the top row a stored bitmap, a linked PNG, a linked
// JPEG and a stored PNG; below them a metafile, an enhanced metafile and a
// link to a file that is not there. The linked files are written beside the
// form and named relative to it.
GmHandle picturesPage(const std::string& folder)
{
    GmHandle png = solidFile(0x28C828, kImgFmtPng);
    GmHandle jpg = solidFile(0x2828C8, kImgFmtJpeg444);
    bool linked = writeBlock(folder + "sample-link.png", png) && writeBlock(folder + "sample-link.jpg", jpg);
    gmFree(jpg);
    if (!linked) {
        gmFree(png);
        return nullptr;
    }
    const PageRect top[4] = {{720, 720, 2880, 2160}, {3600, 720, 5760, 2160}, {6480, 720, 8640, 2160},
                             {9360, 720, 11520, 2160}};
    const PageRect missing = {6480, 2880, 8640, 4320};
    GmHandle dib = solidDib(32, 24, 0xC82828);
    GmHandle bitmap = bmpNewFromDibH(dib, PagePoint{0, 0}, 1);
    gmFree(dib);
    if (bitmap) obSetRect(bitmap, &top[0]);
    GmHandle image = nullptr;
    if (png) {
        GmHandle stored = solidFile(0xC8C828, kImgFmtPng);
        if (stored) {
            GmLock<unsigned char> p(stored);
            image = imgObjNew(p.get(), gmSize(stored), &top[3]);
        }
        gmFree(stored);
    }
    gmFree(png);
    return page("Pictures", {named(bitmap, "Bitmap"), named(imgNewFileObj(&top[1], "sample-link.png"), "LinkedPng"),
                             named(imgNewFileObj(&top[2], "sample-link.jpg"), "LinkedJpeg"),
                             named(image, "StoredPng"),
                             named(metafileObj(RGB(0x78, 0x28, 0xA0), PageRect{720, 2880, 2880, 4320}), "Metafile"),
                             named(enhMetafileObj(RGB(0x28, 0xA0, 0xA0), PageRect{3600, 2880, 5760, 4320}), "EnhMetafile"),
                             named(imgNewFileObj(&missing, "sample-missing.png"), "Missing")});
}

// An empty table record: columns x rows cells of the given size at (left,
// top), every cell with the default border word and the table font.
GmHandle blankTable(int16_t type, int16_t columns, int16_t rows, int32_t width, int32_t height, int32_t left,
                    int32_t top, int16_t frameStyle, int16_t border)
{
    const int32_t cells = columns * rows;
    const int32_t data = kTbHeadSize + 16 + 4 * (columns + rows) + cells * kTbCellSize;
    GmHandle obj = gmNewCounted(kObHeaderSize + data);
    if (!obj) return nullptr;
    LOGFONTA font = {};
    font.lfHeight = -200;
    font.lfWeight = 400;
    strcpy(font.lfFaceName, "Arial");
    {
        GmLock<ObjRec> r(obj);
        r->type = type;
        r->layer = 1;
        r->fillKind = kFillSolid;
        r->lineColor = 0x00000000;
        r->fillColor = 0x00000000;
        r->backColor = 0x00FFFFFF;
        r->xScale = r->yScale = kObScaleOne;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        TbHead h = {};
        h.frameStyle = frameStyle;
        h.tabSeq = 1;
        h.hdrRow = 1;
        h.hdrRowColor = 0x00000000;
        h.columns = columns;
        h.rows = rows;
        h.defColWidth = width;
        h.defRowHeight = height;
        h.extSize = 16;
        h.cellBytes = cells * kTbCellSize;
        h.cellDlgKind = type == kObtReport ? 2 : 0;
        h.format = kTbFormatCurrent;
        h.fontFlags = 3;
        h.defBorder = border;
        h.defEditOpts = kTbDefEditOpts;
        h.font = font;
        memcpy(d, &h, sizeof h);
        const int16_t extA = type == kObtReport ? 3 : 14, extB = 6;
        memcpy(d + kTbHeadSize, &extA, 2);
        memcpy(d + kTbHeadSize + 2, &extB, 2);
        int32_t* sizes = reinterpret_cast<int32_t*>(d + kTbHeadSize + 16);
        for (int i = 0; i < columns; ++i) sizes[i] = width;
        for (int i = 0; i < rows; ++i) sizes[columns + i] = height;
        TbCell* c = reinterpret_cast<TbCell*>(d + kTbHeadSize + 16 + 4 * (columns + rows));
        const int32_t colours[3] = {0, 0, 0x00FFFFFF};
        for (int i = 0; i < cells; ++i) {
            tbInitCell(&c[i], static_cast<int16_t>(i % columns), static_cast<int16_t>(i / columns), border, 0,
                       kTbDefEditOpts, colours, 0, 0, &font);
            c[i].textOffset = c[i].extraOffset = -1;
        }
    }
    const PageRect rc = {left, top, left + columns * width, top + rows * height};
    obSetRect(obj, &rc);
    return obj;
}

// An entry cell's extra block holding an equation.
std::string entryExtra(const char* equation)
{
    TbCellExtra x = {};
    x.dataType = 14;
    x.mask = kTbExtraEquation;
    x.count = 1;
    const int16_t n = static_cast<int16_t>(strlen(equation) + 1);
    x.bytes = static_cast<int16_t>(6 + n);
    std::string b(reinterpret_cast<const char*>(&x), sizeof x);
    const int32_t tag = kTbExtraEquation;
    b.append(reinterpret_cast<const char*>(&tag), 4);
    b.append(reinterpret_cast<const char*>(&n), 2);
    b.append(equation, static_cast<size_t>(n));
    return b;
}

// The tables page: a 3 x 4 table with a joined header cell over the first
// row, alternate rows from row 1, a double frame, texts and an entry cell
// with an equation; beside it a 2 x 2 report table.
GmHandle tablesPage()
{
    GmHandle table = blankTable(kObtTable, 3, 4, 1440, 480, 720, 720, 0x0301, 0x000F);
    GmHandle report = blankTable(kObtReport, 2, 2, 1440, 480, 6480, 720, 1, 0x000F);
    if (!table || !report) {
        gmFree(table);
        gmFree(report);
        return nullptr;
    }
    {
        GmHandle block = tbCopyData(table);
        block = tbSetAltRowBlock(block, true, RGB(0xE0, 0xF0, 0xFF), 1);
        table = tbReplaceData(nullptr, table, block);
        gmFree(block);
    }
    if (tbOpenEdit(table)) {
        const char* texts[4][3] = {{"Prices", "", ""}, {"Item", "Count", "Sum"}, {"Pens", "4", ""}, {"Ink", "2", ""}};
        for (int16_t r = 0; r < 4; ++r)
            for (int16_t c = 0; c < 3; ++c) tbPutText(c, r, texts[r][c]);
        const std::string extra = entryExtra("B3+B4");
        tbPutExtra(2, 3, reinterpret_cast<const unsigned char*>(extra.data()));
        TbCell a, e;
        tbGetCellRec(&a, 0, 0);
        tbGetCellRec(&e, 2, 0);
        tbUnlockCells();
        tbSelSet(&a, &e);
        tbJoin(nullptr);
        tbReflow(nullptr, nullptr, nullptr);
        table = tbFinishEdit(nullptr);
    }
    if (tbOpenEdit(report)) {
        tbPutText(0, 0, "Name");
        tbPutText(1, 0, "Amount");
        tbReflow(nullptr, nullptr, nullptr);
        report = tbFinishEdit(nullptr);
    }
    return page("Tables", {named(table, "Table"), named(report, "Report")});
}


// The form fields page: entry fields of every frame kind, a ruled field,
// list and equation fields, check boxes of each style, radio buttons in a
// group box, a counter and an entry reference. Colours the program tests
// look for (each record is named once its type data is complete, since
// naming sizes the record by its data): field lines navy, backgrounds light grey, the first rectangle
// field's background pink, rules red, marks and dots green, the entry
// reference's background cyan.
const int32_t kFieldLine = 0x00800000;   // navy
const int32_t kFieldBack = 0x00E0E0E0;
const int32_t kFieldAnchor = 0x00C0C0FF; // pink
const int32_t kFieldMark = 0x00008000;   // green
const int32_t kFieldAnchor2 = 0x00FFFFC0; // light cyan

GmHandle fieldRecord(int16_t type, int32_t data, const PageRect& rect)
{
    GmHandle h = gmNewCounted(kObHeaderSize + data);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = type;
        r->layer = 1;
        r->xScale = r->yScale = kObScaleOne;
        r->lineWidth = 20;
        r->lineColor = kFieldLine;
        r->fillColor = kFieldMark;
        r->backColor = kFieldBack;
        r->fillKind = kFillSolid;
    }
    obSetRect(h, &rect);
    return h;
}

template <class T>
T* typeData(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen);
}

void sampleFont(LOGFONTA* lf, int32_t height)
{
    memset(lf, 0, sizeof *lf);
    lf->lfHeight = height;
    lf->lfWeight = 400;
    strcpy(lf->lfFaceName, "Arial");
}

GmHandle entryField(int16_t type, const char* name, int16_t style, uint32_t corner, const PageRect& rect)
{
    GmHandle h = fieldRecord(type, kFldFixedSize, rect);
    if (!h) return nullptr;
    EntryFieldData* d = typeData<EntryFieldData>(h);
    d->align = 4;
    d->frameStyle = style;
    d->maxChars = -1;
    d->dataType = 3;
    d->fillMode = type == kObtEquationField ? 2 : 1;
    d->corner = corner;
    sampleFont(&d->font, -240);
    if (type == kObtListField) d->linkOptions = kFloDropDown | kFloListButton;
    if (type == kObtEquationField) d->dataType = 7;
    return named(h, name);
}

GmHandle choice(int16_t type, const char* name, int16_t flags, int16_t checkStyle, const char* label,
                const PageRect& rect)
{
    const int32_t labelLen = label ? static_cast<int32_t>(strlen(label)) + 1 : 0;
    GmHandle h = fieldRecord(type, kCtlFixedSize + labelLen, rect);
    if (!h) return nullptr;
    CtlFieldData* d = typeData<CtlFieldData>(h);
    d->flags = flags;
    d->labelLen = static_cast<uint16_t>(labelLen);
    d->checkStyle = checkStyle;
    sampleFont(&d->font, -240);
    if (label) memcpy(reinterpret_cast<char*>(d) + kCtlFixedSize, label, labelLen);
    {
        GmLock<ObjRec> r(h);
        r->fillKind = type == kObtGroupBox ? kFillNone : kFillSolid;
        r->backColor = 0x00FFFFFF;
    }
    return named(h, name);
}

GmHandle fieldsPage()
{
    std::vector<GmHandle> objs;
    // Entry fields of frame kinds 0-13 and 32-37, four to a row, 2160 x 720
    // each, 2880 across and 1080 down from (720, 720).
    const int kinds[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 32, 33, 34, 35, 36, 37};
    for (int i = 0; i < 20; ++i) {
        const int32_t x = 720 + (i % 4) * 2880, y = 720 + (i / 4) * 1080;
        const PageRect r = {x, y, x + 2160, y + 720};
        char name[16];
        snprintf(name, sizeof name, "Kind%d", kinds[i]);
        const int16_t style = static_cast<int16_t>(kinds[i] == 13 ? 0x0300 | 13 : kinds[i]);
        const uint32_t corner = kinds[i] >= 8 && kinds[i] <= 11 ? 432u | (5u << 16) : 0u;
        GmHandle f = entryField(kObtEntry, name, style, corner, r);
        if (f && kinds[i] == 1) {
            GmLock<ObjRec> rec(f);
            rec->backColor = kFieldAnchor;
        }
        objs.push_back(f);
    }
    // A ruled multi-line field with red rules, a list and an equation field.
    GmHandle ruled = entryField(kObtEntry, "Notes", 0x0001, 0, PageRect{720, 6120, 5040, 7560});
    if (ruled) {
        EntryFieldData* d = typeData<EntryFieldData>(ruled);
        d->textFlags = kFtfMultiline | kFtfMultiline2 | kFtfRuled;
        unsigned char style[kFldRuleStyleSize] = {};
        const int32_t red = 0x000000FF;
        memcpy(style + 4, &red, 4);
        ruled = fldSetRuleStyle(ruled, style);
    }
    objs.push_back(ruled);
    objs.push_back(entryField(kObtListField, "Choice", 0x0001, 0, PageRect{5760, 6120, 8640, 6840}));
    objs.push_back(entryField(kObtEquationField, "Total", 0x0101, 0, PageRect{5760, 7200, 8640, 7920}));
    // Check boxes: styles 1-3, 3-D and flat, checked or not; 1440 x 360 each.
    for (int i = 0; i < 12; ++i) {
        const int style = 1 + i % 3;
        const bool threeD = (i / 3) % 2 == 0, checked = i < 6;
        const int32_t x = 720 + (i % 6) * 1800, y = 8280 + (i / 6) * 720;
        char name[16];
        snprintf(name, sizeof name, "Check%d", i + 1);
        const int16_t flags = static_cast<int16_t>((threeD ? kCtl3D : 0) | (checked ? kCtlChecked : 0));
        objs.push_back(choice(kObtCheckbox, name, flags, static_cast<int16_t>(style), "Box", PageRect{x, y, x + 1440, y + 360}));
    }
    // Radio buttons in a group box.
    objs.push_back(choice(kObtGroupBox, "Group", 0, 0, "Colours", PageRect{720, 9720, 5040, 11520}));
    objs.push_back(choice(kObtRadioButton, "Red", kCtl3D | kCtlChecked, 0, "Red", PageRect{1080, 10260, 2880, 10620}));
    objs.push_back(choice(kObtRadioButton, "Blue", kCtl3D, 0, "Blue", PageRect{1080, 10800, 2880, 11160}));
    // The flat pair with a larger mark (-480: 420 units) for the probes.
    GmHandle flat = choice(kObtRadioButton, "Flat", kCtlChecked, 0, "Flat", PageRect{3060, 10260, 4860, 10620});
    GmHandle plain = choice(kObtRadioButton, "Plain", 0, 0, "Plain", PageRect{3060, 10800, 4860, 11160});
    for (GmHandle h : {flat, plain})
        if (h) typeData<CtlFieldData>(h)->font.lfHeight = -480;
    objs.push_back(flat);
    objs.push_back(plain);
    // A counter and an entry reference naming the first field.
    GmHandle cnt = fieldRecord(kObtCounter, kCntFixedSize, PageRect{5760, 9720, 8640, 10440});
    if (cnt) {
        CounterData* d = typeData<CounterData>(cnt);
        d->ownLength = kCntFixedSize;
        d->reserved1 = 5;
        d->align = 4;
        d->frameStyle = 0x0003;
        d->increment = 1;
        d->reserved3 = 1;
        sampleFont(&d->font, -240);
    }
    objs.push_back(named(cnt, "Number"));
    GmHandle ref = fieldRecord(kObtEntryReference, kErfFixedSize + 32, PageRect{5760, 10800, 8640, 11520});
    if (ref) {
        EntryRefData* d = typeData<EntryRefData>(ref);
        d->ownLength = kErfFixedSize + 32;
        d->align = 4;
        d->frameStyle = 0x0201;
        sampleFont(&d->font, -240);
        strcpy(reinterpret_cast<char*>(d) + kErfFixedSize, "Kind1");
        GmLock<ObjRec> r(ref);
        r->backColor = kFieldAnchor2;
    }
    objs.push_back(named(ref, "Shows"));
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    for (GmHandle o : objs)
        if (o) pgAppendObj(p, o);
    return pgSetTitle(p, "Fields");
}
// A button of the sample menu running the command when pressed.
GmHandle menuButton(const char* name, const char* label, const char* command, const PageRect& rect)
{
    LOGFONTA font;
    sampleFont(&font, -280);
    GmHandle h = btnNew(name, &font, &rect, 0x00FFFFFF);
    if (!h) return nullptr;
    h = btnSetProp(h, kBtnLabelTag, label, static_cast<int32_t>(strlen(label)) + 1);
    h = btnSetProp(h, kBtnCommandTag, command, static_cast<int32_t>(strlen(command)) + 1);
    btnSetOwnList(h);
    return named(h, name);
}

// A title of the sample menu: a button without border or command.
GmHandle menuTitle(const char* text, const PageRect& rect)
{
    LOGFONTA font;
    sampleFont(&font, -400);
    font.lfWeight = 700;
    GmHandle h = btnNew("Title", &font, &rect, 0x00E0C8A0);
    if (!h) return nullptr;
    h = btnSetProp(h, kBtnLabelTag, text, static_cast<int32_t>(strlen(text)) + 1);
    {
        GmLock<ObjRec> r(h);
        if (ButtonData* d = btnDataOf(r.get())) d->border = kBtnBorderNone;
    }
    return named(h, "Title");
}

// The sample menu: a title band and a button for each sample form beside it.
bool writeSampleMenu(const std::string& path)
{
    GmHandle form = frmNew();
    if (!form) return false;
    GmHandle title = gmFromStr("Quick Tour/Samples");
    form = frmSetTitle(form, title);
    gmFree(title);
    GmHandle band = menuTitle("Quick Tour/Samples", PageRect{1080, 720, 11160, 1440});
    frmAddPage(form, page("Samples", {band, menuButton("SampleForm", "Sample form", "open sample.qz",
                                                       PageRect{3600, 2520, 8640, 3600})}));
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    DeleteFileA(path.c_str());
    bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}
}  // namespace

GmHandle mkShape(int16_t type, const char* name, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t fill)
{
    return shape(type, name, cx, cy, w, h, fill);
}

int main(int argc, char** argv)
{
    mwInstallServices();
    if (argc != 2) {
        fprintf(stderr, "usage: mksample <path>\n");
        return 2;
    }
    msgSetSink(printBox);
    appSetRuntime(0);
    GmHandle form = frmNew();
    if (!form) return 1;
    GmHandle title = gmFromStr("Sample form");
    form = frmSetTitle(form, title);
    gmFree(title);

    GmHandle header = shape(kObtRectangle, "Header", 6120, 1080, 10080, 720, 0x00E0C8A0);
    GmHandle frame = shape(kObtRectangle, "Frame", 6120, 4320, 8640, 4320, 0x00F0F0F0);
    GmHandle mark = shape(kObtEllipse, "Mark", 6120, 4320, 1440, 1440, 0x004080FF);
    GmHandle group = obMakeGroup(kObtGroup, frame, mark, nullptr);
    frmAddPage(form, page("Cover", {header, group}));
    frmAddPage(form, page("Details", {shape(kObtRectangle, "Box1", 3060, 2160, 2880, 1440, 0x0080FF80),
                                      shape(kObtRectangle, "Box2", 9180, 2160, 2880, 1440, 0x00FF8080)}));
    std::string folder = argv[1];
    size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    GmHandle pictures = picturesPage(folder);
    if (!pictures) {
        fprintf(stderr, "mksample: could not write the linked pictures\n");
        frmFree(form);
        return 1;
    }
    frmAddPage(form, pictures);
    frmAddPage(form, fieldsPage());
    GmHandle tables = tablesPage();
    if (!tables) {
        fprintf(stderr, "mksample: could not make the tables page\n");
        frmFree(form);
        return 1;
    }
    frmAddPage(form, tables);
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    // Written to a fresh file: the tool never reads an older sample.
    DeleteFileA(argv[1]);
    bool ok = qzfSaveForm(nullptr, argv[1], form, false, false);
    frmFree(form);
    if (!ok) {
        fprintf(stderr, "mksample: could not write %s\n", argv[1]);
        return 1;
    }
    printf("mksample: wrote %s\n", argv[1]);
    CreateDirectoryA((folder + "merge").c_str(), nullptr);
    const std::string letter = folder + "merge\\letter.qz";
    if (!writeLetterForm(letter)) {
        fprintf(stderr, "mksample: could not write %s\n", letter.c_str());
        return 1;
    }
    const std::string menu = folder + "samplemenu.qz";
    if (!writeSampleMenu(menu)) {
        fprintf(stderr, "mksample: could not write %s\n", menu.c_str());
        return 1;
    }
    printf("mksample: wrote %s\n", menu.c_str());
    const std::string order = folder + "order.qz";
    if (!writeOrderForm(order)) {
        fprintf(stderr, "mksample: could not write %s\n", order.c_str());
        return 1;
    }
    printf("mksample: wrote %s\n", order.c_str());
    const std::string texts = folder + "text.qz";
    if (!writeTextForm(texts)) {
        fprintf(stderr, "mksample: could not write %s\n", texts.c_str());
        return 1;
    }
    printf("mksample: wrote %s\n", texts.c_str());
    const std::string labels = folder + "labels.qz";
    if (!writeLabelForm(labels)) {
        fprintf(stderr, "mksample: could not write %s\n", labels.c_str());
        return 1;
    }
    printf("mksample: wrote %s\n", labels.c_str());
    const std::string shapes = folder + "lib\\shapes.olb";
    if (!writeShapesLibrary(shapes)) {
        fprintf(stderr, "mksample: could not write %s\n", shapes.c_str());
        return 1;
    }
    printf("mksample: wrote %s\n", shapes.c_str());
    return 0;
}
