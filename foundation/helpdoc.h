// A help page read into blocks of styled runs. The pages are plain HTML of a
// small vocabulary: title, h1-h3, p, ul/ol/li, table/tr/td/th, a href, br,
// b/strong, i/em, code/kbd; other tags are skipped with their text kept
// (the text of head, script and style is dropped). Text is UTF-8 with the
// usual character references; runs of white space become one space.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum HelpBlockKind : uint8_t { kHelpPara = 0, kHelpHeading1, kHelpHeading2, kHelpHeading3, kHelpItem, kHelpRow };

// Style bits of a run.
enum : uint8_t { kHelpBold = 1, kHelpItalic = 2, kHelpMono = 4 };

struct HelpRun {
    std::wstring text;   // a tab parts the cells of a table row
    uint8_t style = 0;
    int link = -1;       // index into HelpDoc::links, -1 none
};

struct HelpBlock {
    HelpBlockKind kind = kHelpPara;
    int depth = 0;       // list nesting: 1 for an item of a top-level list
    int number = 0;      // an item of a numbered list: its number; else 0
    std::vector<HelpRun> runs;
};

struct HelpDoc {
    std::wstring title;
    std::vector<std::string> links;   // the href of each link, as written
    std::vector<HelpBlock> blocks;
};

// Reads a page's bytes (any length, any content; damaged markup is read as
// far as it makes sense and never read past size).
void hlpParsePage(const char* bytes, size_t size, HelpDoc* out);
// The page's text as plain characters, blocks on lines of their own (a
// check of what a page says without drawing it).
std::wstring hlpDocText(const HelpDoc& doc);
