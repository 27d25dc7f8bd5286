// Recalculating a page: every equation of the current page's fields and
// table cells run in box order, the computed values and stamps updated, and
// the events of table cells.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

// Runs every equation of the current page, box by box (a table's cells
// with its head box); boxes that changed are repainted together. 1. The
// fields' equations run prepared (see ibeqpage.h).
int ibRecalcAll(HWND w);
// The same walk from box `first` on, each equation read from its field and
// evaluated by its text: where a prepared run goes on when the page changed
// under it.
void ibRecalcByText(HWND w, int16_t first);
// Stamps the stamp boxes and runs the computed properties of the current
// page's fields and cells; a call made while an update runs returns at
// once. 1.
int ibUpdateComputed(HWND w);
// The cells of the table whose head box is head: their equations, resp.
// their stamps and computed properties, each cell repainted. *count the
// boxes visited, the head included. 1.
int ibRecalcTable(HWND w, int16_t head, int16_t* count);
int ibUpdateTableComputed(HWND w, int16_t head, int16_t* count);
// Runs the command text of the tag that cell n's entry block holds through
// ibRunEvent; 1 when it holds none (a head box holds none).
int ibRunCellEvent(HWND w, int16_t n, uint32_t tag);
// The text of the tag in box n's cell entry block (at most `most` bytes);
// empty when there is none.
std::string ibCellPropText(HWND w, int16_t n, uint32_t tag, size_t most);
