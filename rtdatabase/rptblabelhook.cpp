/*
 * Holds one replaceable callback for label printing and forwards calls to it, answering false
 * while none is installed.
 */
#include "rtdatabase/rptblabelhook.h"

namespace {
RptbLabelFn g_printer = nullptr;
}  // namespace

RptbLabelFn rptbSetLabelPrinter(RptbLabelFn fn)
{
    RptbLabelFn old = g_printer;
    g_printer = fn;
    return old;
}

bool rptbCallLabelPrinter(HWND page, GmHandle data) { return g_printer && g_printer(page, data); }
