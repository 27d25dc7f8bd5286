// The Environment sheet's pages and the ids of their controls.
#pragma once

enum {
    kPrefPageOption = 0,
    kPrefPageHighlight,
    kPrefPageFont,
    kPrefPageAuthor,
    kPrefPageLine,
    kPrefPageAutoSave,
    kPrefPageColor,
    kPrefPageWs,
    kPrefPages,
};

enum {
    // Option.
    kPrefContinuous = 100,
    kPrefWelcome = 104,
    kPrefMoveCross = 140,
    kPrefCreateCross = 141,
    kPrefImageFrame = 142,
    kPrefPrinterMap = 143,
    kPrefNewColorUi = 600,
    // Highlight.
    kPrefHiliteHidden = 102,
    kPrefHiliteGroup = 105,
    kPrefFieldNone = 180,
    kPrefFieldBorders = 181,
    kPrefFieldNames = 182,
    // Font.
    kPrefPageFace = 300,
    kPrefPageSize = 301,
    kPrefPageSpin = 302,
    kPrefPresFace = 310,
    kPrefPresSize = 311,
    kPrefPresSpin = 312,
    kPrefSmooth = 400,
    kPrefPrinterFonts = 100,
    kPrefScreenFonts = 101,
    kPrefTrueTypeOnly = 102,
    // Master Author.
    kPrefAuthorText = 202,
    kPrefAuthorOn = 203,
    // Line-Draw: each edit's spin is the next id.
    kPrefLineMin = 100,
    kPrefLineCurve = 102,
    kPrefLineClose = 104,
    kPrefLineAdvanced = 110,
    kPrefLineReset = 111,
    // Auto Save: the edit and its spin.
    kPrefInterval = 100,
    // Color: the styles -1 ... 5 are radios 99 ... 105.
    kPrefHiliteCombo = 98,
    kPrefBkCustom = 99,
    kPrefBkWhite = 100,
    kPrefBkBlue = 103,
    kPrefBkSystem = 105,
    kPrefBkSample = 200,
    kPrefBkChoose = 206,
    // Page.
    kPrefOriginPage = 105,
    kPrefOriginPrintable = 106,
    kPrefOriginMargin = 107,
    kPrefShowPrintable = 110,
    kPrefShowMargin = 111,
    kPrefScrollSingle = 117,
    kPrefScrollContinuous = 118,
};
