// The one error box of the imaging layer, and its formatted messages.
#include "graphics/imglayer.h"
#include "foundation/msg.h"
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Finds the string resource for an imaging error code; several codes may share one text.
int imgErrorTextId(int32_t code)
{
    // Just the low 16 bits count, so 65535 is looked up as -1 and finds 702.
    int16_t c = static_cast<int16_t>(code);
    // Both ends of a row belong to it: -75 lies in -77..-74 and gives 727.
    struct Row { int16_t from, to; int id; };
    static const Row kRows[] = {
        {2, 2, 610},     {-6, -6, 610},   {-10, -10, 610}, {-1, -1, 702},   {-3, -3, 702},
        {-2, -2, 703},   {-4, -4, 704},   {-5, -5, 705},   {-7, -7, 602},   {-8, -8, 611},
        {-9, -9, 606},   {-11, -11, 706}, {-12, -12, 707}, {-13, -13, 708}, {-14, -14, 613},
        {-15, -15, 709}, {50, 50, 710},   {-17, -17, 711}, {-18, -18, 712}, {-19, -19, 713},
        {-21, -21, 714}, {-22, -22, 715}, {-24, -24, 717}, {-25, -25, 718}, {-26, -26, 719},
        {-27, -27, 720}, {-28, -28, 721}, {-29, -29, 722}, {-65, -65, 723}, {-70, -70, 724},
        {-72, -71, 725}, {-73, -73, 726}, {-77, -74, 727}, {-78, -78, 728}, {-79, -79, 729},
        {-80, -80, 730}, {-81, -81, 731}, {-82, -82, 732}, {-83, -83, 733}, {-84, -84, 734},
        {-85, -85, 735}, {-86, -86, 736}, {-87, -87, 737}, {-88, -88, 738}, {-89, -89, 739},
        {-90, -90, 740},
    };
    for (const Row& r : kRows)
        if (c >= r.from && c <= r.to) return r.id;
    return 741;
}

void imgShowLdError(HWND owner, int32_t code, const char* context, const char* fileName)
{
    char text[255];
    msgLoadString(owner, imgErrorTextId(code), text);
    // The code is shown as the same 16-bit value the lookup used. Null context and file name
    // become empty strings, as %s needs a real one.
    imgMessageF(owner, context ? context : "", MB_ICONWARNING, "Imaging error (%d)\n%s\n%s",
                static_cast<int>(static_cast<int16_t>(code)), fileName ? fileName : "", text);
}

int16_t imgMessageF(HWND owner, const char* firstLine, unsigned icon, const char* format, ...)
{
    // Sized to the formatted text: a long file name is never cut or overrun.
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the second pass needs its own copy, taken before the
    // first one starts.
    va_copy(again, args);
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text = firstLine ? firstLine : "";
    text += "\n";
    // With an empty result or a formatting error the box shows the first line alone.
    if (n > 0) {
        // One byte more than the measured length, for the closing zero.
        std::vector<char> body(static_cast<size_t>(n) + 1);
        vsnprintf(body.data(), body.size(), format, again);
        text += body.data();
    }
    va_end(again);
    return msgMessage(owner, text.c_str(), icon);
}
