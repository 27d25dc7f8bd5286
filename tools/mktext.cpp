// The sample form of texts: a growing text, a paragraph wrapped in a fixed
// frame 3000 twips wide, a text whose first word is bold and red, a
// right-aligned text, a text in two columns, a vertical text and a label.
#include "tools/mktext.h"
#include <windows.h>
#include <cstring>
#include <initializer_list>
#include <string>
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txtext.h"

namespace {
// Keeps at most 31 characters of the name: strncpy writes no terminator when the source fills its
// count, so the last byte is set by hand. A null object passes through as null, and what obSetName
// returns replaces the handle given.
GmHandle nameObj(GmHandle obj, const char* name)
{
    if (!obj) return nullptr;
    char buf[32];
    strncpy(buf, name, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    return obSetName(obj, buf);
}

// The zeroed structure supplies the terminator, as at most LF_FACESIZE - 1 characters of the face
// are copied. A negative height asks GDI for the character height without leading; in the twips of
// the frames, the -240 both callers pass is 12 points.
LOGFONTA textFont(const char* face, int32_t height)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A text object laid out in its frame.
GmHandle text(const char* name, const PageRect& rect, int32_t flags, uint16_t align, const char* face,
              const char* body)
{
    TxFormat f;
    LOGFONTA lf = textFont(face, -240);
    txInitFormat(&f, &lf, flags, align, 1, 4, 0);
    const int32_t colours[3] = {0, 0, 0x00FFFFFF};
    GmHandle h = txCreateObj(&rect, colours, &f, "");
    if (!h) return nullptr;
    // The object starts empty and gets its words here, as rich text, because styledBody mixes
    // codes with its letters.
    h = txSetText(nullptr, h, body, kTxKindRich);
    return nameObj(h, name);
}

// "Bold" in bold red, then plain black words.
std::string styledBody()
{
    // Each txPut call writes one code here and returns its length, which tells append how many
    // bytes to take; the buffer is then reused for the next code.
    char code[16];
    std::string s;
    s.append(code, static_cast<size_t>(txPutFlagCode(code, kTxBoldOn)));
    // Colours are 0x00BBGGRR, so 0x000000FF is pure red.
    s.append(code, static_cast<size_t>(txPutIntCode(code, kTxColor, 0x000000FF)));
    s += "Bold";
    // Bold and colour are ended by separate codes; with either left out, that attribute would run
    // on into the plain words.
    s.append(code, static_cast<size_t>(txPutFlagCode(code, kTxBoldOff)));
    s.append(code, static_cast<size_t>(txPutIntCode(code, kTxColor, 0)));
    s += " words, then plain.";
    return s;
}

GmHandle label(const char* name, const PageRect& rect, const char* body)
{
    LOGFONTA lf = textFont("Arial", -240);
    GmHandle h = txNewSimpleTextWith(nullptr, &lf, 0, 0, 0, body);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->layer = 1;
        r->xScale = r->yScale = kObScaleOne;
        r->backColor = 0x00FFFFFF;
    }
    obSetRect(h, &rect);
    return nameObj(h, name);
}
}  // namespace

bool writeTextForm(const std::string& path)
{
    GmHandle form = frmNew();
    if (!form) return false;
    GmHandle title = gmFromStr("Texts");
    form = frmSetTitle(form, title);
    gmFree(title);
    GmHandle page = pgNewRecord(nullptr);
    if (!page) {
        frmFree(form);
        return false;
    }
    GmHandle columns = text("Columns", PageRect{720, 5040, 6480, 6840}, kTxfFixed | kTxfWrap, 0, "Arial",
                            "Two columns share this text: the words run down the first column and on into the "
                            "second, about as tall as the first.");
    ColumnSettings cs;
    // Only the count is changed: the present settings are read over a zeroed structure, so no
    // field is left undefined. If txSetColumns gives null, the text goes on the page as it was.
    memset(&cs, 0, sizeof cs);
    txGetColumns(columns, &cs);
    cs.count = 2;
    if (GmHandle laid = txSetColumns(columns, &cs)) columns = laid;
    // The list is evaluated left to right before the loop starts, so the objects reach the page in
    // the order written. Columns was built earlier because its settings had to be changed first.
    for (GmHandle obj : {text("Growing", PageRect{720, 720, 3600, 1080}, 0, 0, "Arial", "A text that grows"),
                         text("Wrapped", PageRect{4320, 720, 7320, 2160}, kTxfFixed | kTxfWrap, 0, "Arial",
                              "This paragraph wraps inside a fixed frame three thousand twips wide, line after "
                              "line.\rA second paragraph follows."),
                         text("Styled", PageRect{720, 1800, 3960, 2160}, 0, 0, "Arial", styledBody().c_str()),
                         text("Right", PageRect{720, 2880, 6480, 3240}, kTxfFixed | kTxfWrap, 2, "Arial",
                              "Set against the right edge"),
                         columns,
                         text("Vertical", PageRect{7920, 2880, 8640, 6480}, kTxfFixed | kTxfWrap | kTxfVertical, 0,
                              "@Arial", "Vertical text"),
                         label("Label", PageRect{720, 7560, 3600, 7920}, "A label")})
        pgAppendObj(page, obj);
    frmAddPage(form, pgSetTitle(page, "Text"));
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    // Deleted only now, so the early returns above leave an existing file as it was.
    DeleteFileA(path.c_str());
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}

// Goes through the steps of writeTextForm with a single heading, whose frame ends at 1080 and
// leaves the page below it free.
bool writeLetterForm(const std::string& path)
{
    GmHandle form = frmNew();
    if (!form) return false;
    GmHandle title = gmFromStr("Letter");
    form = frmSetTitle(form, title);
    gmFree(title);
    GmHandle page = pgNewRecord(nullptr);
    if (!page) {
        frmFree(form);
        return false;
    }
    pgAppendObj(page, text("Heading", PageRect{1440, 720, 7200, 1080}, 0, 0, "Arial", "Quillvane Supplies"));
    frmAddPage(form, pgSetTitle(page, "Letter"));
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    DeleteFileA(path.c_str());
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}
