// Placing a help page's words on lines of a given width, and finding the
// link under a point. The fonts are made once per window; a layout is made
// again whenever the page or the width changes.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/helpdoc.h"

// The fonts of a page: body text in the eight style mixes (index = style
// bits), then the three heading sizes. Every font is deleted with the set.
class HelpFonts {
public:
    // bodyPixels: the character height of body text in pixels.
    explicit HelpFonts(int bodyPixels);
    ~HelpFonts();
    HelpFonts(const HelpFonts&) = delete;
    HelpFonts& operator=(const HelpFonts&) = delete;
    enum { kBodyCount = 8, kCount = 11 };
    HFONT get(int index) const { return index >= 0 && index < kCount ? fonts_[index] : fonts_[0]; }
    int bodyPixels() const { return body_; }

private:
    HFONT fonts_[kCount] = {};
    int body_;
};

// One word (or bullet, or mark) placed on the page, in page pixels.
struct HelpPiece {
    int x = 0, y = 0;     // top left
    int cx = 0, cy = 0;   // the word's own box, without the space after it
    int font = 0;         // index into HelpFonts
    int link = -1;        // index into HelpDoc::links
    std::wstring text;
};

struct HelpLayout {
    std::vector<HelpPiece> pieces;
    int width = 0;    // the width laid out to
    int height = 0;   // bottom of the last line plus the margin
};

// The margin round the text, in pixels.
const int kHelpMargin = 12;

// Lays the page out to the width, measuring with the DC (its font is left as
// it was).
void hlpLayoutPage(HDC dc, const HelpFonts& fonts, const HelpDoc& doc, int width, HelpLayout* out);
// The link whose word lies under the point (page pixels), -1 none.
int hlpLinkAt(const HelpLayout& layout, POINT at);
// The box round all words of the link; false when it has none.
bool hlpLinkBox(const HelpLayout& layout, int link, RECT* out);
// Draws the pieces that meet the clip box, shifted up by top; the focused
// link (-1 none) gets a focus frame.
void hlpPaintPage(HDC dc, const HelpFonts& fonts, const HelpLayout& layout, int top, const RECT& clip,
                  int focusLink);
