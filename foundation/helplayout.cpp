// Laying out and drawing help pages (foundation/helplayout.h).
#include "foundation/helplayout.h"
#include <algorithm>

namespace {
// Turns a parsed help page into pieces of text with pixel positions, then paints those pieces and
// finds links among them. hlpLayoutPage walks the blocks in order through one Placer, which
// collects a line's words and fixes their vertical place only when the line ends. Painting and
// link lookup work from the finished layout in page coordinates, so scrolling needs no new layout.
// A page must be painted with the fonts it was measured with, or words will overlap or drift
// apart.
const int kIndentStep = 22;   // per list level
const int kBulletGap = 14;    // bullet left of the item's text
const int kTabStep = 180;     // table columns start on multiples of this
const COLORREF kLinkColour = RGB(0, 0, 204);
const COLORREF kTextColour = RGB(0, 0, 0);
const wchar_t kBullet[] = L"\x2022";

// Selects a font for one scope and puts the old one back, so that no font of HelpFonts stays
// selected when it is deleted.
class FontOn {
public:
    FontOn(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    ~FontOn() { SelectObject(dc_, old_); }
    FontOn(const FontOn&) = delete;
    FontOn& operator=(const FontOn&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

struct Metrics {
    int ascent = 0, descent = 0, space = 0;
};

// Places words on lines and sets each line's pieces on a common baseline.
class Placer {
public:
    Placer(HDC dc, const HelpFonts& fonts, HelpLayout* out) : dc_(dc), fonts_(fonts), out_(out)
    {
        for (int k = 0; k < HelpFonts::kCount; ++k) {
            FontOn on(dc, fonts.get(k));
            TEXTMETRICW tm = {};
            GetTextMetricsW(dc, &tm);
            SIZE s = {0, 0};
            GetTextExtentPoint32W(dc, L" ", 1, &s);
            metrics_[k].ascent = tm.tmAscent;
            metrics_[k].descent = tm.tmDescent;
            metrics_[k].space = s.cx;
        }
    }

    int width(int font, const std::wstring& s) const
    {
        FontOn on(dc_, fonts_.get(font));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc_, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
    const Metrics& metrics(int font) const { return metrics_[font]; }
    bool lineEmpty() const { return out_->pieces.size() == first_; }

    void add(HelpPiece p)
    {
        // Only the height is settled here; y waits until endLine knows the tallest ascent on the
        // line.
        p.cy = metrics_[p.font].ascent + metrics_[p.font].descent;
        out_->pieces.push_back(p);
        ascent_ = std::max(ascent_, metrics_[p.font].ascent);
        descent_ = std::max(descent_, metrics_[p.font].descent);
    }

    // Ends the line; an empty line still takes the height of the font.
    void endLine(int font)
    {
        if (lineEmpty()) {
            ascent_ = metrics_[font].ascent;
            descent_ = metrics_[font].descent;
        }
        // Lines up the baselines: with ascents of 13 and 17, the smaller piece starts 4 pixels
        // lower.
        for (size_t k = first_; k < out_->pieces.size(); ++k)
            out_->pieces[k].y = y + ascent_ - metrics_[out_->pieces[k].font].ascent;
        y += ascent_ + descent_;
        first_ = out_->pieces.size();
        ascent_ = descent_ = 0;
    }

    int y = kHelpMargin;

private:
    HDC dc_;
    const HelpFonts& fonts_;
    HelpLayout* out_;
    Metrics metrics_[HelpFonts::kCount];
    size_t first_ = 0;
    int ascent_ = 0, descent_ = 0;
};

int runFont(const HelpBlock& b, const HelpRun& r)
{
    // Headings have their own fonts and ignore the run's style. For other kinds the style bits are
    // the font's index, so bold with mono gives 1 + 4 = 5.
    switch (b.kind) {
    case kHelpHeading1: return HelpFonts::kBodyCount;
    case kHelpHeading2: return HelpFonts::kBodyCount + 1;
    case kHelpHeading3: return HelpFonts::kBodyCount + 2;
    default: return r.style & 7;
    }
}

// Space above a block, by kind.
int gapBefore(HelpBlockKind kind, int body)
{
    switch (kind) {
    case kHelpHeading1: return body;
    case kHelpHeading2:
    case kHelpHeading3: return body * 3 / 4;
    case kHelpItem:
    case kHelpRow: return body / 4;
    default: return body / 2;
    }
}

void layBlock(Placer* placer, const HelpBlock& b, int width, int body, bool first)
{
    if (!first) placer->y += gapBefore(b.kind, body);
    const int left = kHelpMargin + b.depth * kIndentStep;
    // A narrow window still leaves a column four body sizes wide, so text may run past the edge
    // rather than wrap at nearly every word.
    const int right = std::max(left + 4 * body, width - kHelpMargin);
    int x = left;
    int lastFont = b.runs.empty() ? 0 : runFont(b, b.runs[0]);
    // The bullet or number hangs left of the text and leaves x unmoved, so wrapped lines align
    // with the first.
    if (b.kind == kHelpItem) {
        HelpPiece bullet;
        bullet.x = left - kBulletGap;
        bullet.text = b.number > 0 ? std::to_wstring(b.number) + L"." : std::wstring(kBullet);
        bullet.cx = placer->width(0, bullet.text);
        // A number ends where a bullet would, however wide it is.
        if (b.number > 0) bullet.x = left - 6 - bullet.cx;
        placer->add(bullet);
    }
    for (const HelpRun& r : b.runs) {
        const int font = runFont(b, r);
        lastFont = font;
        if (r.text == L"\n") {
            placer->endLine(font);
            x = left;
            continue;
        }
        if (r.text == L"\t") {
            // From 200 past left the next stop is 360. At 175 the stop is only 5 away, so with a
            // space of 4 the cell starts at 183, two spaces on.
            const int next = left + ((x - left) / kTabStep + 1) * kTabStep;
            x = std::max(next, x + placer->metrics(font).space * 2);
            continue;
        }
        size_t at = 0;
        while (at < r.text.size()) {
            // A word, then the spaces after it.
            size_t end = at;
            while (end < r.text.size() && r.text[end] != L' ') ++end;
            size_t next = end;
            while (next < r.text.size() && r.text[next] == L' ') ++next;
            if (end > at) {
                HelpPiece p;
                p.text = r.text.substr(at, end - at);
                p.font = font;
                p.link = r.link;
                p.cx = placer->width(font, p.text);
                // A word that does not fit starts the next line, unless it
                // is the line's first (then it runs past the edge).
                if (x + p.cx > right && x > left) {
                    // The test looks at x and not at lineEmpty, because an item's bullet is
                    // already a piece on the line.
                    placer->endLine(font);
                    x = left;
                }
                p.x = x;
                x += p.cx;
                placer->add(p);
            }
            // Spaces move x but make no piece, so those before a wrapped word vanish when x
            // returns to left.
            x += static_cast<int>(next - end) * placer->metrics(font).space;
            at = next;
        }
    }
    // Without this the last line's pieces would get no y, and the next block's words would join
    // the same line.
    placer->endLine(lastFont);
}
}  // namespace

HelpFonts::HelpFonts(int bodyPixels) : body_(bodyPixels > 4 ? bodyPixels : 4)
{
    for (int k = 0; k < kCount; ++k) {
        LOGFONTW lf = {};
        const bool heading = k >= kBodyCount;
        const int style = heading ? kHelpBold : k;
        static const int headingScale[3] = {160, 130, 115};   // percent of body
        // A negative height asks for the character height without internal leading. A body of 16
        // gives headings of 25, 20 and 18.
        lf.lfHeight = -(heading ? body_ * headingScale[k - kBodyCount] / 100 : body_);
        lf.lfWeight = (style & kHelpBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & kHelpItalic) ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = static_cast<BYTE>((style & kHelpMono) ? (FIXED_PITCH | FF_MODERN)
                                                                    : (VARIABLE_PITCH | FF_SWISS));
        lstrcpyW(lf.lfFaceName, (style & kHelpMono) ? L"Courier New" : L"Tahoma");
        fonts_[k] = CreateFontIndirectW(&lf);
        if (!fonts_[k]) fonts_[k] = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
}

HelpFonts::~HelpFonts()
{
    HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    // The stock font stands in where creation failed and belongs to the system, so it is not
    // deleted.
    for (HFONT f : fonts_)
        if (f && f != stock) DeleteObject(f);
}

void hlpLayoutPage(HDC dc, const HelpFonts& fonts, const HelpDoc& doc, int width, HelpLayout* out)
{
    *out = HelpLayout();
    out->width = width;
    // Without a context nothing can be measured, so the layout keeps its width and has no pieces.
    if (!dc) return;
    Placer placer(dc, fonts, out);
    bool first = true;
    for (const HelpBlock& b : doc.blocks) {
        layBlock(&placer, b, width, fonts.bodyPixels(), first);
        first = false;
    }
    out->height = placer.y + kHelpMargin;
}

int hlpLinkAt(const HelpLayout& layout, POINT at)
{
    for (const HelpPiece& p : layout.pieces) {
        if (p.link < 0) continue;
        // The point is in page coordinates, so a caller must add the scroll offset to a window
        // position first.
        if (at.x >= p.x && at.x < p.x + p.cx && at.y >= p.y && at.y < p.y + p.cy) return p.link;
    }
    return -1;
}

// Joins the boxes of the link's pieces, so a link wrapped over two lines gets one box spanning
// both. With no match out is left untouched, and a null out just asks whether the link has pieces.
bool hlpLinkBox(const HelpLayout& layout, int link, RECT* out)
{
    bool any = false;
    RECT box = {0, 0, 0, 0};
    for (const HelpPiece& p : layout.pieces) {
        if (p.link != link || link < 0) continue;
        const RECT r = {p.x, p.y, p.x + p.cx, p.y + p.cy};
        if (!any) box = r;
        else UnionRect(&box, &box, &r);
        any = true;
    }
    if (any && out) *out = box;
    return any;
}

void hlpPaintPage(HDC dc, const HelpFonts& fonts, const HelpLayout& layout, int top, const RECT& clip,
                  int focusLink)
{
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    for (size_t k = 0; k < layout.pieces.size(); ++k) {
        const HelpPiece& p = layout.pieces[k];
        const int y = p.y - top;
        if (y + p.cy < clip.top || y > clip.bottom) continue;
        FontOn on(dc, fonts.get(p.font));
        SetTextColor(dc, p.link >= 0 ? kLinkColour : kTextColour);
        TextOutW(dc, p.x, y, p.text.c_str(), static_cast<int>(p.text.size()));
        if (p.link < 0) continue;
        // Links are underlined, across the space to the next word of the
        // same link.
        int right = p.x + p.cx;
        // When a link wraps, its next piece has another y, so the underline stops at the end of
        // the word.
        if (k + 1 < layout.pieces.size() && layout.pieces[k + 1].link == p.link && layout.pieces[k + 1].y == p.y)
            right = layout.pieces[k + 1].x;
        RECT line = {p.x, y + p.cy - 1, right, y + p.cy};
        HBRUSH brush = CreateSolidBrush(kLinkColour);
        if (brush) {
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
    }
    RECT focus;
    if (focusLink >= 0 && hlpLinkBox(layout, focusLink, &focus)) {
        OffsetRect(&focus, 0, -top);
        InflateRect(&focus, 2, 1);
        // DrawFocusRect works by XOR, so drawing the same box again without repainting the page
        // beneath would erase it.
        DrawFocusRect(dc, &focus);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}
