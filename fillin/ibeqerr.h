// Computing the equations of input boxes: the one wrapper every equation of
// the fill-in engine goes through (equation fields, cell equations,
// validation rules, script conditions), the report of a failed equation,
// and the lookups that give equations the numbers of named fields and of
// table cells.
//
// The equation context is module-wide: the page window and the box whose
// equation runs (-1 outside an evaluation). Evaluations never nest.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kIbMsgUnknownField = 6018, kIbMsgUnknownCell = 6019 };

// Evaluates the equation for box n of the window: the evaluator's code (0 a
// number, 1 a truth value, -34 a field without a value, other negative codes
// errors) with the result in *number; 0 for no equation text. A failure
// other than -34 shows "Error processing equation." (unless the page view
// already has its report window), adds an entry to the error report and
// beeps.
int ibEvalEquation(HWND w, int16_t n, const char* equation, double* number);
// An equation prepared from its text, the reads bound to slots of the
// caller's going to its reader (used only while the engine's lookups are in
// force).
struct ExprPrepared;
typedef int (*ExprSlotReader)(void* context, int32_t slot, double* out);
struct IbPreparedEq {
    const ExprPrepared* prepared;
    const char* text;        // for the report of a failure
    ExprSlotReader reader;   // none: every reference read by name
    void* context;
};
// The same as ibEvalEquation for a prepared equation: the same results,
// reads, messages and report entries.
int ibEvalPrepared(HWND w, int16_t n, const IbPreparedEq& eq, double* number);
// The same evaluation without box, report entries or beep.
int ibEvalQuiet(HWND w, int16_t n, const char* equation, double* number);
// Appends to the window's error report: the error text, then where the
// equation belongs ("At field no. = ...") and the equation.
void errReportEquation(HWND w, int16_t n, const char* equation, const char* errorText);

// The evaluator's lookups. A named field: the current page first, then the
// other pages; -32 (reported with 6018) when no page has it.
int ibEqNamedField(const char* name, double* out);
// A cell of the named table of the current page (a leading "$" skipped; no
// name: the table whose cell equations run), then, on a form of several
// pages, the named box anywhere; -31 (reported with 6019) when neither.
int ibEqCellRef(const char* table, int32_t column, int32_t row, double* out);
// Makes the two lookups the evaluator's (done by the wrappers themselves).
void ibInstallEqLookups();

// The context: the window of the last evaluation and the box of the running
// one (-1 when none runs).
HWND ibEqContextWindow();
int16_t ibEqContextBox();
