// The field-order walks and the required-field scan, over plain arrays so
// that the window layer only gathers the entries and acts on the answer.
#include "runtime/rwsforms.h"
#include <cstdio>
#include "foundation/msg.h"

namespace {
// Picks the next entry to take the focus and finds required boxes that are still empty. The walks
// work on plain arrays and return an index or -1, and the step functions turn a -1 into a page
// turn, a stay or a question. The required check scans the pages in order, lists the current
// page's gaps, marks the form as missing data, asks the user and then moves the focus.
bool takesForward(const RwsTabStop& s) { return s.button ? !s.hidden : s.tabStop; }
// Going back also stops at entries with always set, which the forward walk passes over unless they
// have tabStop, so the two directions can visit different entries.
bool takesBackward(const RwsTabStop& s) { return s.button ? !s.hidden : (s.tabStop || s.always); }
}  // namespace

int rwsWalkNext(const RwsTabStop* e, int n, int from)
{
    if (!e || n <= 0) return -1;
    // Any from below -1 counts as -1, so the walk starts at entry 0; from n - 1 the loop does not
    // run and the answer is -1.
    for (int i = (from < -1 ? -1 : from) + 1; i < n; ++i)
        if (takesForward(e[i])) return i;
    return -1;
}

int rwsWalkPrev(const RwsTabStop* e, int n, int from)
{
    if (!e || n <= 0) return -1;
    // A from beyond n counts as n, so the walk starts at the last entry.
    for (int i = (from > n ? n : from) - 1; i >= 0; --i)
        if (takesBackward(e[i])) return i;
    return -1;
}

RwsStep rwsStepNext(const RwsTabStop* e, int n, int from, int cur, int count, int* to)
{
    const int i = rwsWalkNext(e, n, from);
    if (to) *to = i;
    if (i >= 0) return kRwsStepFocus;
    // With 3 pages, page 1 gives 2 < 3 and turns on; page 2 gives 3 < 3 and stays.
    return cur + 1 < count ? kRwsStepNextPage : kRwsStepStay;
}

RwsStep rwsStepPrev(const RwsTabStop* e, int n, int from, int cur, int, int* to)
{
    const int i = rwsWalkPrev(e, n, from);
    if (to) *to = i;
    if (i >= 0) return kRwsStepFocus;
    return cur > 0 ? kRwsStepPrevPage : kRwsStepAskWrap;
}

bool rwsAskFirstEntry(HWND page)
{
    char text[256] = {0};
    msgLoadString(page, 6081, text);
    return msgMessage(page, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Counts the gaps of the first page that has any, not of the whole form: pages with 0, 2 and 3
// unfilled boxes give 2, with firstPage 1.
int rcdFindUnfilledIn(const RcdReqBox* const* pages, const int* counts, int pageCount, int cur,
                      int* firstPage, int* firstBox, int16_t* list, int max, int* listCount)
{
    if (firstPage) *firstPage = -1;
    if (firstBox) *firstBox = -1;
    if (listCount) *listCount = 0;
    if (!pages || !counts) return 0;
    for (int p = 0; p < pageCount; ++p) {
        int found = 0;
        for (int b = 0; pages[p] && b < counts[p]; ++b) {
            if (!pages[p][b].required || pages[p][b].filled) continue;
            if (found == 0) {
                if (firstPage) *firstPage = p;
                if (firstBox) *firstBox = b;
            }
            // Boxes beyond max are left out of the list but still counted in found.
            if (p == cur && list && listCount && *listCount < max) list[(*listCount)++] = static_cast<int16_t>(b);
            ++found;
        }
        if (found) return found;
    }
    return 0;
}

void rcdRequiredQuestion(int count, char* out, size_t size)
{
    if (!out || !size) return;
    if (count == 1)
        snprintf(out, size, "You have a field that must be filled. Go to that field now?");
    else
        snprintf(out, size,
                 "You have %d fields that must be filled. Go to the first unfilled field now?"
                 "\r\nYou can use F4 to tab into the next required field.",
                 count);
}

bool rcdAskRequired(HWND page, int count)
{
    char text[256];
    rcdRequiredQuestion(count, text, sizeof text);
    return msgMessage(page, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

#include "formlogic/fdo.h"
#include "fillin/fiserrlist.h"
#include "fillin/fisstate.h"
#include "fillin/ibmsgtext.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

int rcdCheckRequiredIn(HWND page, const RcdReqBox* const* pages, const int* counts, int pageCount)
{
    const int cur = wsGetCurPageIndex(page);
    int firstPage = -1, firstBox = -1, listed = 0;
    int16_t list[64];
    const int count = rcdFindUnfilledIn(pages, counts, pageCount, cur, &firstPage, &firstBox, list, 64, &listed);
    // Runs even with nothing listed, which clears the entries of an earlier check.
    rcdListUnfilled(page, list, listed);
    if (!count) return 1;
    if (GmHandle form = wsGetForm(page)) fdoSetMissingData(form, true);
    // The window can be destroyed while the question is open, so it is tested again before use.
    if (!rcdAskRequired(page, count) || !page || !IsWindow(page)) return 0;
    // The unfilled fields of the current page are listed: OK goes to the
    // first and F4 walks on. The first may lie on another page, which
    // lists none: OK turns there.
    if (firstPage == cur && fisStartErrorWalk(page, false)) return 0;
    if (!IsWindow(page)) return 0;
    if (firstPage != cur) rwsTurnPageTo(page, static_cast<int16_t>(firstPage), false, false);
    if (IsWindow(page)) ibActivate(page, static_cast<int16_t>(firstBox), PagePoint{0, 0});
    return 0;
}

void rcdListUnfilled(HWND page, const int16_t* list, int count)
{
    fisFreeErrorList(page);
    for (int i = 0; list && i < count; ++i)
        if (!fisAddErrorEntry(page, list[i], "Data required")) break;
}
