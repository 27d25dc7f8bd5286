// The page layout property sheet: a page's kind, paper size, orientation,
// display unit, margins, label layout or template page. "Change Page
// Layout" has the pages Standard Size, Presentation, Business Card, Label
// and Custom Size; "Create New Page" (the create flag) adds Template. Only
// the page showing at OK applies; a failed check keeps the sheet open on it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum PlsPage { kPlsStd = 0, kPlsSlide = 1, kPlsCard = 2, kPlsLabel = 3, kPlsCustom = 4, kPlsTmpl = 5 };
// Page kinds (the page's paper byte) the sheet writes besides paper codes.
enum { kPlsKindCard = 10, kPlsKindLabel = 41, kPlsKindSlide = 42, kPlsKindCustom = 255 };
// Control ids of the sheet's pages.
enum {
    kPlsUnit = 106, kPlsPortrait = 104, kPlsLandscape = 105, kPlsPaper = 122, kPlsWidthText = 140,
    kPlsHeightText = 141, kPlsMaker = 120, kPlsType = 121, kPlsSingle = 191, kPlsSheet = 192, kPlsSample = 200,
    kPlsWidth = 310, kPlsHeight = 311,
};

// Non-zero on OK. *page may be replaced (a template page, or the same
// record resized); title none: "Create New Page" with create, else "Change
// Page Layout". *unitChanged (may be null) tells whether the display unit
// changed on a size page.
int pgLayoutSheet(HWND owner, const char* title, GmHandle* page, bool create, bool* unitChanged);
// The sheet as new pages use it (create flag on); installed for the page
// services with pgLayoutInstall.
int pgLayoutSheetNew(HWND owner, const char* title, GmHandle* page);
void pgLayoutInstall();

// The page the sheet opens on for a page (a fit-window page counts as a
// presentation page).
int plsStartPage(GmHandle page, bool create);
// The checks of OK, as texts (empty: accepted). Sizes and margins in twips.
const char* plsCheckCustom(double widthInches, double heightInches, int32_t width, int32_t height, int* badItem);
bool plsMarginsFit(int32_t width, int32_t height, const PageRect* margins);
// The kind, orientation, unit, size (and centre) into a page record.
void plsWriteSize(GmHandle page, int kind, int orientation, int16_t unit, int32_t width, int32_t height);
// Envelopes force landscape; business cards, envelopes and index cards take
// margins of a quarter inch.
bool plsForcesLandscape(int code);
bool plsQuarterMargins(int code);

// Page Layout (598, 601): the current page of the view, or without a view
// the set-up file's default page. 1 on OK.
int pgCmdLayout(HWND owner, HWND view);
