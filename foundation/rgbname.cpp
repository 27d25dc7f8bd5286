// Colour names and "rgb" triples as chart data texts write them.
#include "foundation/rgb.h"
#include <cstdlib>
#include <cstring>
#include "foundation/str.h"

namespace {
struct NamedColour {
    const char* name;
    COLORREF value;
};

// Lookup order: the first equal name wins.
const NamedColour kNames[] = {
    {"red", 0x0000FF},       {"pink", 0xCBC0FF},      {"purple", 0x800080},
    {"magenta", 0xFF00FF},   {"darkblue", 0x8B0000},  {"blue", 0xFF0000},
    {"lightblue", 0xE6D8AD}, {"cyan", 0xFFFF00},      {"darkgreen", 0x006400},
    {"green", 0x008000},     {"lime", 0x00FF00},      {"lightgreen", 0x90EE90},
    {"yellow", 0x00FFFF},    {"gold", 0x00D7FF},      {"orange", 0x00A5FF},
    {"salmon", 0x7280FA},    {"brown", 0x2A2AA5},     {"gray", 0xA9A9A9},
    {"lightgray", 0xD3D3D3}, {"darkgray", 0x808080},  {"white", 0xFFFFFF},
    {"black", 0x000000},
};

static_assert(sizeof kNames / sizeof kNames[0] == 22, "22 colour names");

const int kNameRoom = 64;
}  // namespace

int32_t rgbFromName(const char* text)
{
    if (!text) return -1;
    // Chart texts hold codes such as "rgb(255, 255, 255)" with blanks: the copy
    // runs to the closing bracket, bounded so a long text is never walked
    // further than the room.
    char buf[kNameRoom + 8];
    memset(buf, 0, sizeof buf);
    for (int k = 0; k < kNameRoom && text[k]; ++k) {
        buf[k] = text[k];
        if (text[k] == ')' || text[k] == ']') break;
    }
    char* t = buf;
    if (*t == '[') ++t;
    if (char* close = strchr(t, ']')) *close = '\0';
    if (_strnicmp(t, "rgb", 3) == 0) return rgbParseTriple(t + 3);
    for (const NamedColour& n : kNames)
        if (_stricmp(t, n.name) == 0) return static_cast<int32_t>(n.value);
    return -1;
}

int32_t rgbParseTriple(char* text)
{
    if (!text || !*text) return -1;
    // Whatever follows "rgb" stands for the opening parenthesis.
    text[0] = '(';
    char* t = text + 1;
    if (char* close = strchr(t, ')')) *close = '\0';
    char* tokens[3];
    if (strSplitBlankComma(t, tokens, 3) < 3) return -1;
    int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        long v = strtol(tokens[i], nullptr, 10);
        if (v < 0 || v > 255) return -1;
        c[i] = static_cast<int32_t>(v);
    }
    return c[0] + c[1] * 256 + c[2] * 65536;
}
