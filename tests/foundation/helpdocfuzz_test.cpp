// Damaged help pages: a real page with bytes put in, taken out and cut, at
// places drawn from a fixed pseudo-random sequence, read from the end of a
// guarded room (a read past the end faults) and laid out on a memory DC.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/helpdoc.h"
#include "foundation/helplayout.h"
#include "tests/support/damage.h"

namespace {
const char kPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Go Menu - Zolt Help</title>\n</head>\n"
    "<body>\n<p><a href=\"index.htm\">Contents</a></p>\n<h1>Go Menu</h1>\n<ul>\n<li>Next Page <kbd>PgDn</kbd></li>\n"
    "<li>Switch &#9656;<ul>\n<li>Left &amp; right</li>\n</ul></li>\n</ul>\n<table>\n<tr><td><code>x</code></td>"
    "<td>caf\xC3\xA9<br>Id 1.</td></tr>\n</table>\n<!-- note -->\n</body>\n</html>\n";

Bytes damagePage(Rng& rng)
{
    Bytes b(kPage, kPage + sizeof kPage - 1);
    const int edits = 1 + static_cast<int>(rng.below(5));
    for (int e = 0; e < edits; ++e) {
        const size_t at = b.empty() ? 0 : rng.below(static_cast<uint32_t>(b.size()));
        switch (rng.below(6)) {
        case 0: b.insert(b.begin() + at, static_cast<uint8_t>(rng.below(256))); break;
        case 1: if (!b.empty()) b.erase(b.begin() + at); break;
        case 2: b.resize(at); break;   // cut short
        case 3: b.insert(b.begin() + at, static_cast<uint8_t>("<>&;\"'#"[rng.below(7)])); break;
        case 4: b.insert(b.begin() + at, 0xC3 + rng.below(0x2D)); break;   // a lead byte without its tail
        default: b.insert(b.begin() + at, 200 + rng.below(400), static_cast<uint8_t>('a' + rng.below(26)));
        }
    }
    return b;
}
}  // namespace

TEST(HelpPageFuzz, DamagedPagesAreReadAndLaidOutWithinTheirBytes)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HelpFonts fonts(15);
    Rng rng(0x4e1f0143);
    GuardedBytes room(8192);
    for (int round = 0; round < 400; ++round) {
        const Bytes b = damagePage(rng);
        SCOPED_TRACE(hexOf(b).substr(0, 200));
        const unsigned char* at = room.place(b);
        HelpDoc doc;
        hlpParsePage(reinterpret_cast<const char*>(at), b.size() < 8192 ? b.size() : 8192, &doc);
        for (const HelpBlock& block : doc.blocks)
            for (const HelpRun& r : block.runs) {
                EXPECT_FALSE(r.text.empty());
                EXPECT_LT(r.link, static_cast<int>(doc.links.size()));
            }
        HelpLayout layout;
        hlpLayoutPage(dc, fonts, doc, 300, &layout);
        EXPECT_GE(layout.height, 2 * kHelpMargin);
    }
    DeleteDC(dc);
}
