// Text files shown in boxes and spread over the pages of a form.
#include "fillin/ibtextfile.h"
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "foundation/flfile.h"
#include "foundation/valtext.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
struct FileCloser {
    HANDLE h;
    ~FileCloser()
    {
        if (h != INVALID_HANDLE_VALUE) flClose(h);
    }
};

// Tab, line feed, form feed and carriage return are the only control bytes
// plain text holds; Ctrl-Z may end it.
bool isPlainText(const unsigned char* p, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c >= 32 || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
        if (c == 26 && i + 1 == n) continue;
        return false;
    }
    return true;
}

void setColours(GmHandle obj, const int32_t colours[3])
{
    if (!colours) return;
    GmLock<ObjRec> r(obj);
    if (!r) return;
    r->lineColor = colours[0];
    r->fillColor = colours[1];
    r->backColor = colours[2];
}

// A text object of the plain text for the rectangle in the format.
GmHandle textObject(HWND w, const PageRect* rect, const TxFormat* format, const char* text,
                    const int32_t colours[3])
{
    TxFormat f = *format;
    f.textLen = 0;
    GmHandle obj = txNewFromPlain(w, rect, &f, text);
    setColours(obj, colours);
    return obj;
}
}  // namespace

GmHandle ibReadTextFile(HWND w, const char* path, const PageRect* rect, const TxFormat* format,
                        const int32_t colours[3])
{
    if (!path || !*path || !flExists(path)) return nullptr;
    uint32_t size = 0;
    FileCloser file{flOpenReadEx(path, &size, false)};
    if (file.h == INVALID_HANDLE_VALUE || size == 0) return nullptr;
    const uint32_t limit = static_cast<uint32_t>(kIbTextFileMax);
    const uint32_t want = size < limit ? size : limit;
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(want + 1));
    if (!block) return nullptr;
    GmHandle made = nullptr;
    {
        GmLock<unsigned char> p(block);
        if (p && flRead(file.h, p.get(), want) == want && isPlainText(p.get(), want)) {
            p.get()[want] = 0;
            const char* text = reinterpret_cast<const char*>(p.get());
            if (format) {
                const PageRect whole = {0, 0, 8640, 4320};
                made = textObject(w, rect ? rect : &whole, format, text, colours);
            } else {
                made = valNewText(text, static_cast<int32_t>(want) + 1);
            }
        }
    }
    gmFree(block);
    return made;
}

GmHandle ibTextFileObject(HWND w, const InputBoxRec* box)
{
    char name[kFlPathMax] = "";
    if (!box || valKind(box->value) != kValText || !valCopyText(box->value, name, sizeof name) || !name[0])
        return nullptr;
    GmHandle full = frmResolvePath(w, name);
    std::string path;
    if (GmLock<char> t{full}) path.assign(t.get(), strnlen(t.get(), gmSize(full)));
    gmFree(full);
    TxFormat f;
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    memset(&f, 0, sizeof f);
    if (!ibBoxFormat(box, &f, colours)) return nullptr;
    f.background = 1;
    f.align = static_cast<uint16_t>(box->alignment);
    PageRect r;
    ibTextRect(box, &r);
    return ibReadTextFile(w, path.c_str(), &r, &f, colours);
}

void ibDrawTextFile(HWND w, HDC dc, const InputBoxRec* box)
{
    if (!dc) return;
    GmHandle obj = ibTextFileObject(w, box);
    if (!obj) return;
    obDraw(dc, obj);
    obFreeTree(obj);
}

// ---- spreading a text file over pages ----

namespace {
const int kTextLineMax = 1024;

// Reads lines of at most kTextLineMax - 1 bytes, the line feed kept.
class LineReader {
public:
    explicit LineReader(HANDLE h) : h_(h) {}
    // False at the end of the file; n receives the line's length.
    bool next(char* line, int* n)
    {
        *n = 0;
        while (*n < kTextLineMax - 1) {
            if (at_ == held_) {
                held_ = flRead(h_, buf_, sizeof buf_);
                at_ = 0;
                if (held_ == 0) break;
            }
            const char c = buf_[at_++];
            line[(*n)++] = c;
            if (c == '\n') break;
        }
        line[*n] = 0;
        return *n > 0;
    }

private:
    HANDLE h_;
    char buf_[4096];
    uint32_t held_ = 0, at_ = 0;
};

bool equalNoCase(const char* a, int an, const char* b)
{
    const int bn = static_cast<int>(strlen(b));
    return an == bn && _strnicmp(a, b, static_cast<size_t>(an)) == 0;
}

bool isSeparator(int16_t kind, const char* line, int n, const char* text, IbSeparatorTest test)
{
    const bool hasText = text && *text;
    switch (kind) {
    case kIbSepFormFeed: return n > 0 && line[0] == '\f';
    // Without a separator text no line can equal it: as for kinds 2 and 3
    // only a line whose first byte is NUL separates.
    case kIbSepLineEquals: return hasText ? equalNoCase(line, n, text) : n > 0 && line[0] == 0;
    case kIbSepLineStarts:
        return hasText ? n >= static_cast<int>(strlen(text)) && _strnicmp(line, text, strlen(text)) == 0
                       : n > 0 && line[0] == 0;
    case kIbSepTest: return hasText ? test && test(text, line) : n > 0 && line[0] == 0;
    default: return false;
    }
}

// The text gathered for one page: starts with room for 8192 bytes and grows
// by the line plus one, at least 1024.
class TextBlock {
public:
    ~TextBlock() { gmFree(h_); }
    bool start()
    {
        h_ = gmReAlloc(nullptr, 8192);
        room_ = 8192;
        return h_ != nullptr;
    }
    // The line appended with its final line feed made a return (a line
    // ending in return and line feed keeps its return alone).
    bool append(const char* line, int n)
    {
        int len = static_cast<int>(strnlen(line, static_cast<size_t>(n)));
        if (used_ + len + 1 > room_) {
            const int grow = len + 1 > 1024 ? len + 1 : 1024;
            if (!gmReAlloc(h_, room_ + grow)) return false;
            room_ += grow;
        }
        GmLock<char> t(h_);
        memcpy(t.get() + used_, line, static_cast<size_t>(len));
        // A return before the line feed already ends the line.
        if (len > 1 && line[len - 1] == '\n' && line[len - 2] == '\r') --len;
        else if (len > 0 && line[len - 1] == '\n') t.get()[used_ + len - 1] = '\r';
        used_ += len;
        t.get()[used_] = 0;
        return true;
    }
    bool empty() const { return used_ == 0; }
    std::string take()
    {
        std::string s;
        if (GmLock<char> t{h_}) s.assign(t.get(), static_cast<size_t>(used_));
        used_ = 0;
        if (GmLock<char> t{h_}) t.get()[0] = 0;
        return s;
    }

private:
    GmHandle h_ = nullptr;
    int room_ = 0, used_ = 0;
};

struct Spread {
    HWND w;
    GmHandle ws;
    GmHandle form;
    PageRect target;
    TxFormat format;
    bool onePage;
    int16_t added = 0;
};

// A copy of the form's first page as its file holds it, appended and stored.
bool addPageFromFile(Spread* s)
{
    char path[kFlPathMax] = "";
    if (!frmGetFileName(s->form, path) || !path[0]) return false;
    GmHandle page = nullptr;
    GmHandle copy = qzfOpenFormChecked(s->w, path, 0, &page, nullptr);
    if (!copy || !page) {
        if (copy) frmFree(copy);
        return false;
    }
    pgdSetLoaded(frmGetPgd(copy), nullptr, 0);
    frmFree(copy);
    if (!wsAppendPageStored(s->ws, page)) return false;
    ++s->added;
    return true;
}

// The section's text on page index p: false when the run stops.
bool placeSection(Spread* s, int16_t p, const std::string& text)
{
    if (p >= frmGetPageCount(s->form)) {
        if (!s->onePage || !addPageFromFile(s)) return false;
    }
    if (text.empty()) return true;
    GmHandle page = wsGetPageOf(s->ws, frmGetPgd(s->form), p);
    if (!page) return false;
    GmHandle obj = txNewFromPlain(s->w, &s->target, &s->format, text.c_str());
    if (obj) pgAppendObj(page, obj);
    frmStorePage(s->ws, page, p);
    if (p != wsGetCurPageIndex(s->w)) frmUnloadPage(s->ws, p);
    return true;
}
}  // namespace

int ibCountTextSections(const char* path, int16_t separatorKind, const char* separatorText,
                        IbSeparatorTest separatorTest)
{
    if (!path || !*path) return -2;
    FileCloser file{flOpenReadQuiet(path)};
    if (file.h == INVALID_HANDLE_VALUE) return -2;
    LineReader lines(file.h);
    char line[kTextLineMax + 1];
    int n = 0;
    int sections = 1;
    while (lines.next(line, &n))
        if (isSeparator(separatorKind, line, n, separatorText, separatorTest)) ++sections;
    return sections;
}

int ibSpreadTextFile(HWND w, const char* path, int32_t x, int32_t y, int32_t width, int32_t height,
                     const LOGFONTA* font, int16_t separatorKind, const char* separatorText,
                     IbSeparatorTest separatorTest, IbSpreadStep step, void* context)
{
    if (!path || !*path) return -2;
    FileCloser file{flOpenReadQuiet(path)};
    if (file.h == INVALID_HANDLE_VALUE) return -2;
    Spread s;
    s.w = w;
    s.ws = wsGetState(w);
    s.form = wsGetForm(w);
    if (!s.ws || !s.form) return -2;
    s.onePage = frmGetPageCount(s.form) == 1;
    s.target = PageRect{x, y, x + width, y + height};
    memset(&s.format, 0, sizeof s.format);
    if (font) s.format.font = *font;
    s.format.align = 4;
    s.format.background = 1;
    TextBlock text;
    if (!text.start()) return -1;
    LineReader lines(file.h);
    char line[kTextLineMax + 1];
    int n = 0;
    int16_t p = 0;
    bool going = true;
    while (going && lines.next(line, &n)) {
        if (!isSeparator(separatorKind, line, n, separatorText, separatorTest)) {
            if (!text.append(line, n)) return -1;
            continue;
        }
        going = placeSection(&s, p, text.take());
        if (going && step && !step(context, p)) going = false;
        ++p;
        // After a form feed the rest of its line begins the next section;
        // a bare line end there is no text.
        if (going && separatorKind == kIbSepFormFeed && n > 1) {
            const char* rest = line + 1;
            if (strcmp(rest, "\n") != 0 && strcmp(rest, "\r\n") != 0 && !text.append(rest, n - 1)) return -1;
        }
    }
    if (going) placeSection(&s, p, text.take());
    // The shown page may have taken a section.
    InvalidateRect(w, nullptr, TRUE);
    if (s.added > 0) {
        if (HWND doc = wsGetDocWnd(w)) docSetTitle(doc);
        GmHandle table = fisGetPageTable(w);
        const int32_t want = static_cast<int32_t>(sizeof(PageBoxEntry)) * frmGetPageCount(s.form);
        if (table && gmSize(table) < static_cast<uint32_t>(want)) gmReAlloc(table, want);
        fisHooks().rmwSetToolMode(1003);
    }
    return 0;
}
