/*
 * Forwards page and data to the label printer hook, returning its answer.
 */
#include "rtdatabase/rptblabel.h"
#include "rtdatabase/rptblabelhook.h"

bool rptbPrintLabels(HWND page, GmHandle, GmHandle data) { return rptbCallLabelPrinter(page, data); }
