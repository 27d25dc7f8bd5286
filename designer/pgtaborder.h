// The tab order of a page (Set Tab Order, 893): the fields and buttons the
// fill-in engine would visit, by position, merged with the order the page
// keeps (names separated by line feeds, without a terminating NUL) and
// edited in the "Set Tab Order" dialog.
#pragma once
#include <windows.h>
#include <string>

// The stored names still present, in their stored order, then the present
// names not yet among them, in default order. Both lists are separated by
// line feeds; the answer is too (no trailing one). Names compare case-blind.
std::string tabMergeOrder(const std::string& stored, const std::string& defaults);
// The default order of the current page: named fields and buttons that
// take the tab key, sorted by position; empty when there are none.
std::string pgDefaultTabOrder(HWND view, int* count);
// 893. 1 when the page's order changed.
int pgCmdTabOrder(HWND view);
