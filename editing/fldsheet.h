// The modeless field property dialog of the design program: one dialog for
// entry, list and equation fields (their three templates share control
// numbers) and one for counters. It stays open beside the page view,
// follows the selection and writes every setting into the record as soon
// as it changes; "Reload" puts the record back as it was when the dialog
// was pointed at it. Only one exists at a time (formlogic/fldpropwnd.h
// keeps its window and remembered place).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Controls of the field templates.
enum {
    kFpsNames = 101, kFpsDataType = 104, kFpsAlignH = 106, kFpsAlignV = 107, kFpsSetFocus = 108,
    kFpsRequired = 112, kFpsBorder = 121, kFpsFont = 123, kFpsNumber = 124, kFpsEqHelper = 125,
    kFpsHelpMsg = 127, kFpsEquation = 129, kFpsHelp = 130, kFpsEditList = 134, kFpsSource = 136,
    kFpsDbLink = 150, kFpsDefault = 151, kFpsInterface = 172, kFpsSize = 173, kFpsValidation = 174,
    kFpsRename = 187, kFpsRestrict = 189, kFpsMultiline = 190, kFpsSelectAll = 194, kFpsRuled = 195,
    kFpsSpacing = 196, kFpsSpacingLabel = 197, kFpsSpacingUnit = 198, kFpsVertical = 290,
    kFpsDropDown = 300, kFpsToList = 1008, kFpsToEntry = 1009, kFpsReload = 1300,
};
// Controls of the counter template (names, alignment, rename and reload as
// above).
enum {
    kCpsBase = 110, kCpsIncrement = 112, kCpsSingle = 120, kCpsPerDatabase = 121, kCpsBorder = 103,
    kCpsFont = 104, kCpsHelp = 200,
};
// The list sources the source combo offers.
enum { kFpsSourceBuiltIn = 1, kFpsSourceFile = 2, kFpsSourceOdbc = 3 };
const int kFpsEquationMax = 512;

// Opens the dialog of an entry (41), list (42) or equation (124) field or a
// counter (96) beside the view; none for other types. An open dialog of the
// same type and view is pointed at the object, one of another type is
// closed first.
HWND fldPropOpen(HWND view, GmHandle obj);
// The selection changed while the dialog is open: a field or counter is
// shown (reopening for another type), anything else closes it.
void fldPropRetarget(HWND view, GmHandle obj);
// The object the open dialog shows; none while switching or closed.
GmHandle fldPropObject();

INT_PTR CALLBACK fldPropDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK cntPropDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Points the dialog at obj: the settings of the object shown before are
// applied, a new saved copy taken and the controls filled.
void fldPropLoad(HWND dlg, GmHandle obj);
// The data-type rule: stores the chosen type (7 for an equation field), the
// format of a new type and the flags for it, and sets what the type
// enables. Answers whether the record changed.
bool fldPropSetDataType(HWND dlg);
// "Multiline" and "Restrict..." into the text flags.
void fldPropSetTextFlags(HWND dlg);
// "Ruled" clicked: the multi-line question, top alignment, the spacing.
void fldPropSetRuled(HWND dlg);
// "Edit List...": the chosen source's dialog over copies of the list
// properties.
void fldPropEditList(HWND dlg);
// Stores every control that is applied only on leaving. False when the
// counter's base or increment is not an integer (the dialog stays open).
bool fldPropApplyAll(HWND dlg);
// Refills the names combo with the named fields and counters of the form
// and selects the shown object's name.
void fldPropNames(HWND dlg);
// Puts the shown record back as it was when the dialog was pointed at it.
void fldPropReload(HWND dlg);
