// The shopping cart's requests of its DataView window.
#include "rtdatabase/dvcart.h"
#include <cstring>
#include <string>
#include "rtdatabase/dvint.h"

// Gives the cart's commands a small set of requests on its DataView window, nearly all handed on
// to the general view operations. Field selection builds a full column list from the form, copies
// the wanted entries into a second list and gives that to the view. Row requests ask the view for
// its row count first, so an empty view is left alone.
HWND dvCreateCartWindow(HWND owner, const char* title, const RECT* rect, int xferCommand)
{
    return dvCreateCart(owner, title, rect, static_cast<int16_t>(xferCommand));
}

void dvSelectLastRow(HWND view)
{
    int32_t rows = 0;
    dvGetRowOrder(view, &rows);
    if (rows <= 0) return;
    dvSelectRow(view, rows - 1);
    dvScrollToRow(view, rows - 1);
}

void dvMarkChanged(HWND view) { dvSetModified(view); }

void dvSetShownFields(HWND view, const char* list, char delimiter)
{
    GmHandle formId = dvGetFormId(view);
    if (!list || !formId) return;
    int32_t all = 0;
    GmHandle every = dvBuildColumns(nullptr, formId, &all, 0);
    if (!every || all <= 0) {
        gmFree(every);
        return;
    }
    // Room for each field once: the loop stops at that many matches, so a list that repeats names
    // cannot write past the block.
    GmHandle shown = gmReAlloc(nullptr, static_cast<uint32_t>(all) * kDvColumnSize);
    int32_t n = 0;
    if (shown) {
        GmLock<DvColumn> from(every);
        GmLock<DvColumn> to(shown);
        const char* p = list;
        while (*p && n < all) {
            const char* end = strchr(p, delimiter);
            const std::string name(p, end ? static_cast<size_t>(end - p) : strlen(p));
            p = end ? end + 1 : p + strlen(p);
            for (int32_t i = 0; i < all; ++i) {
                char field[32];
                if (dvColumnName(formId, &from.get()[i], field) && name == field) {
                    to.get()[n] = from.get()[i];
                    // The list was built with width 0, so the chosen fields take the width of the
                    // view's present first column.
                    to.get()[n].width = dvGetColumn(view, 0).width;
                    ++n;
                    break;
                }
            }
        }
    }
    gmFree(every);
    // dvReplaceColumns takes the list over, so it is freed here only when no name matched.
    if (n > 0) dvReplaceColumns(view, shown, n);
    else gmFree(shown);
}

void dvSetUniformWidth(HWND view, int32_t width) { dvSetAllColumnWidths(view, width); }

int32_t dvListedNames(HWND view, char* out, int32_t size)
{
    if (out && size > 0) out[0] = 0;
    int32_t rows = 0;
    dvGetRowOrder(view, &rows);
    std::string all;
    for (int32_t row = 0; row < rows; ++row) {
        char name[32] = "";
        dvRowName(view, row, name);
        // Each row adds its line feed even when its name stays empty, so line numbers keep
        // matching row numbers.
        all += name;
        all += '\n';
    }
    if (out && size > 0) {
        strncpy(out, all.c_str(), static_cast<size_t>(size) - 1);
        out[size - 1] = 0;
    }
    return rows;
}
