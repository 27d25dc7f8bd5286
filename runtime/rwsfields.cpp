// Moving the focus from field to field of a page window, and the required
// fields over the boxes: the window layer gathers the entries and the
// boxes, the walks of rwswalk.cpp decide.
#include "runtime/rwsforms.h"
#include "runtime/vmode.h"
#include "formlogic/fdo.h"
#include "model/envrtopt.h"
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibquery.h"
#include "fillin/ibsetup.h"
#include "fillin/ibmsgtext.h"
#include "foundation/map.h"
#include "foundation/valtext.h"
#include "model/obdraw.h"
#include "model/objtypes.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Moves the focus between fields and buttons and gathers the data for the required-field check.
// Each move builds a fresh list of entries, reduces it to plain tab stops, lets the step functions
// decide, and then carries out their answer: a focus change, a page turn or a question. An entry
// number is an index into that list; when the form has a button list the two run in parallel, so
// the focused button's number can serve as the starting point. The required check likewise copies
// the box states into plain arrays before anything is scanned.
struct FieldEntry {
    RwsTabStop stop;
    int16_t box;      // -1 for a button of the list
    GmHandle object;
};

bool takenBackward(int16_t kind) { return kind == kObtCheckbox || kind == kObtReport || kind == kObtRadioButton; }

// The tab entries of the current page: the button list when the form has
// one, else every box in index order.
std::vector<FieldEntry> entriesOf(HWND w)
{
    std::vector<FieldEntry> out;
    int16_t count = 0;
    // An empty button list counts as none, and the boxes are used instead.
    if (fisGetButtonList(w, &count) && count > 0) {
        FisButtonEntry* e = fisLockButtonList(w, &count);
        // Copied so that the list can be unlocked before the per-entry queries below; a failed
        // lock gives an empty copy.
        std::vector<FisButtonEntry> list(e, e + (e ? count : 0));
        if (e) fisUnlockButtonList(w);
        for (const FisButtonEntry& x : list) {
            FieldEntry en = {};
            en.box = x.box;
            en.object = x.object;
            if (x.box < 0) {
                en.stop.button = obGetType(x.object) == kObtButton;
                en.stop.hidden = ibObjIsHidden(x.object);
            } else {
                en.stop.tabStop = ibIsTabStop(w, x.box);
                en.stop.always = takenBackward(ibGetKind(w, x.box));
            }
            // Entries that cannot take the focus are added too. Skipping one would shift the later
            // indexes away from the button list, which rwsTabFocus addresses by the same number.
            out.push_back(en);
        }
        return out;
    }
    const int16_t n = ibCount(w);
    for (int16_t i = 0; i < n; ++i) {
        FieldEntry en = {};
        en.box = i;
        en.object = ibGetObject(w, i);
        en.stop.tabStop = ibIsTabStop(w, i);
        en.stop.always = takenBackward(ibGetKind(w, i));
        out.push_back(en);
    }
    return out;
}

// Keeps order and length, so an index the walks return is valid for the entries as well.
std::vector<RwsTabStop> stopsOf(const std::vector<FieldEntry>& e)
{
    std::vector<RwsTabStop> s;
    for (const FieldEntry& x : e) s.push_back(x.stop);
    return s;
}

int entryOfBox(const std::vector<FieldEntry>& e, int16_t box)
{
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].box == box) return static_cast<int>(i);
    return -1;
}

int focusEntry(HWND w, const std::vector<FieldEntry>& e, int i)
{
    if (i < 0 || i >= static_cast<int>(e.size())) return 0;
    // Entries without a box come only from the button list, so i is also the index there.
    if (e[i].box < 0) return rwsTabFocus(w, static_cast<int16_t>(i));
    return ibActivate(w, e[i].box, PagePoint{0, 0}) ? 1 : 0;
}

int stepForward(HWND w, const std::vector<FieldEntry>& e, int from)
{
    const std::vector<RwsTabStop> s = stopsOf(e);
    int to = -1;
    const RwsStep step = rwsStepNext(s.data(), static_cast<int>(s.size()), from, wsGetCurPageIndex(w),
                                     wsGetPageCount(w), &to);
    switch (step) {
    case kRwsStepFocus: return focusEntry(w, e, to);
    case kRwsStepNextPage: return rwsNextPage(w, false);
    // The box being left goes along, so that it can be entered again if the user chooses to save;
    // a button or a start outside the list gives -1.
    case kRwsStepStay: return rwsAfterLastEntry(w, from >= 0 && from < static_cast<int>(e.size()) ? e[from].box : -1);
    default: return 0;
    }
}

// from may equal the number of entries, meaning a start past the end.
int stepBackward(HWND w, const std::vector<FieldEntry>& e, int from)
{
    const std::vector<RwsTabStop> s = stopsOf(e);
    const int n = static_cast<int>(s.size());
    int to = -1;
    switch (rwsStepPrev(s.data(), n, from, wsGetCurPageIndex(w), wsGetPageCount(w), &to)) {
    case kRwsStepFocus: return focusEntry(w, e, to);
    case kRwsStepPrevPage: return rwsPrevPage(w, false);
    case kRwsStepAskWrap:
        // The window may be gone once the question has been answered, so it is tested before any
        // further use.
        if (!rwsAskFirstEntry(w) || !IsWindow(w)) return 0;
        // Starting at n makes the last entry the first candidate: with 5 entries the walk begins
        // at 5 and looks at 4 first. If it ends on the entry it came from, nothing has moved and
        // the answer is 0.
        to = rwsWalkPrev(s.data(), n, n);
        return to >= 0 && to != from ? focusEntry(w, e, to) : 0;
    default: return 0;
    }
}

// The required and filled state of every box of every page, as the scan
// over plain arrays takes it.
class RequiredBoxes {
public:
    explicit RequiredBoxes(HWND w)
    {
        const int pages = fisTableCount(fisGetPageTable(w));
        boxes_.resize(static_cast<size_t>(pages > 0 ? pages : 0));
        for (int p = 0; p < pages; ++p) {
            int16_t n = 0;
            GmHandle array = fisGetPageBoxes(w, static_cast<int16_t>(p), &n);
            // The lock lasts for one pass of the page loop; a page that cannot be locked counts as
            // having no boxes.
            GmLock<InputBoxRec> b(array);
            for (int16_t i = 0; b && i < n; ++i) {
                const InputBoxRec& x = b.get()[i];
                boxes_[p].push_back(RcdReqBox{(x.flags & kIbfRequired) != 0, x.value && valKind(x.value) > 0});
            }
        }
        // The pointers are taken in a second pass, after all boxes are in, because a growing
        // vector would move its data and leave them dangling.
        for (const auto& v : boxes_) {
            ptrs_.push_back(v.empty() ? nullptr : v.data());
            counts_.push_back(static_cast<int>(v.size()));
        }
    }
    const RcdReqBox* const* pages() const { return ptrs_.data(); }
    const int* counts() const { return counts_.data(); }
    int pageCount() const { return static_cast<int>(boxes_.size()); }

private:
    // ptrs_ points into these vectors, so the arrays handed out live only as long as this object,
    // and a copy of it would still point into the original.
    std::vector<std::vector<RcdReqBox>> boxes_;
    std::vector<const RcdReqBox*> ptrs_;
    std::vector<int> counts_;
};

// Gives null for an entry outside the list, -1 included, so callers can pass the stored focus
// number and test the result.
GmHandle buttonObject(HWND w, int16_t entry)
{
    int16_t count = 0;
    FisButtonEntry* e = fisLockButtonList(w, &count);
    GmHandle obj = e && entry >= 0 && entry < count ? e[entry].object : nullptr;
    if (e) fisUnlockButtonList(w);
    return obj;
}
}  // namespace

int rwsFirstTabBox(HWND page) { return ibFirstTabStop(page); }

int rwsAfterLastEntry(HWND page, int16_t box)
{
    GmHandle form = wsGetForm(page);
    if (!form || !fdoAskSaveRcd(form) || !envAskAfterLastEntry()) return 0;
    bool noMore = false;
    const int choice = leQueryDialog(page, &noMore);
    // The page window may have been closed while the dialog was up.
    if (!IsWindow(page)) return 0;
    // The option is switched off only together with a real choice; with choice 0 it stays as it
    // was.
    if (choice != 0 && noMore) envSetAskAtLastEntry(false);
    switch (choice) {
    case 1:
        if (box >= 0) ibActivate(page, box, PagePoint{0, 0});
        // Posted, not sent, so the save runs from the message loop after this call and its callers
        // have returned, with the box already active again.
        PostMessageA(page, WM_COMMAND, 9105, 0);
        return 1;
    case 2: {
        const int first = rwsFirstTabBox(page);
        return first >= 0 && ibActivate(page, static_cast<int16_t>(first), PagePoint{0, 0}) ? 1 : 0;
    }
    default: return 0;
    }
}

// The object is looked up first, so a bad entry number leaves the present focus alone.
int rwsTabFocus(HWND page, int16_t entry)
{
    GmHandle obj = buttonObject(page, entry);
    if (!obj) return 0;
    fisSetButtonFocus(page, entry);
    obInvalidate(page, obj);
    return 1;
}

int rwsTabClearButton(HWND page, LPARAM)
{
    const int16_t entry = fisGetButtonFocus(page);
    // Having no focused button is also success, which lets the tab commands call this without a
    // test.
    if (entry < 0) return 1;
    if (GmHandle obj = buttonObject(page, entry)) obInvalidate(page, obj);
    fisSetButtonFocus(page, -1);
    return 1;
}

int rwsFocusFirstField(HWND page, LPARAM)
{
    // Done before the search, so a page without a tab stop ends with no current box.
    ibSetCurrent(page, -1);
    const int16_t first = ibFirstTabStop(page);
    if (first >= 0) ibActivate(page, first, PagePoint{0, 0});
    return 1;
}

int rwsFocusFirstVisible(HWND page, LPARAM)
{
    const int16_t first = ibFirstTabStop(page);
    PageRect box;
    if (first < 0 || !ibGetRect(page, first, &box)) return 0;
    PageRect shown;
    dcPushMapping();
    wsSelectMapping(page);
    wndGetClientPage(page, &shown);
    dcPopMapping();
    // Only the top left corner of the box counts. With a shown width of 0 to 600 a box starting at
    // 599 passes though most of it is cut off, while one starting at 600 or at -1 fails.
    const bool inside = box.left >= shown.left && box.top >= shown.top && box.left < shown.right &&
                        box.top < shown.bottom;
    if (!inside) return 0;
    return rwsFocusFirstField(page, 0);
}

int rwsNextField(HWND page, LPARAM box)
{
    if (ibCount(page) <= 0) return 0;
    const std::vector<FieldEntry> e = entriesOf(page);
    int16_t a = static_cast<int16_t>(box);
    // An invalid box index falls back to the first box; a valid box missing from the button list
    // starts before the first entry instead.
    if (!ibIsValid(page, a)) a = 0;
    const int from = entryOfBox(e, a);
    if (stepForward(page, e, from < 0 ? -1 : from)) return 1;
    // Nowhere to go: the focus stays where it was.
    if (IsWindow(page) && ibIsValid(page, a)) ibActivate(page, a, PagePoint{0, 0});
    return 0;
}

int rwsPrevField(HWND page, LPARAM box)
{
    if (ibCount(page) <= 0) return 0;
    const std::vector<FieldEntry> e = entriesOf(page);
    const int16_t n = static_cast<int16_t>(box);
    const int at = entryOfBox(e, n);
    // A box that is not among the entries starts past the end, so the walk backward begins with
    // the last entry.
    if (stepBackward(page, e, at < 0 ? static_cast<int>(e.size()) : at)) return 1;
    if (IsWindow(page) && ibIsValid(page, n)) ibActivate(page, n, PagePoint{0, 0});
    return 0;
}

int rwsTabNext(HWND page, LPARAM)
{
    // Read before the mark is cleared, since clearing sets the focus to -1 and the starting point
    // would be lost.
    const int16_t from = fisGetButtonFocus(page);
    rwsTabClearButton(page, 0);
    return stepForward(page, entriesOf(page), from);
}

int rwsTabPrev(HWND page, LPARAM)
{
    const int16_t from = fisGetButtonFocus(page);
    rwsTabClearButton(page, 0);
    const std::vector<FieldEntry> e = entriesOf(page);
    // Without a focused button the walk starts past the end; with 4 entries that is 4, so entry 3
    // is tried first.
    return stepBackward(page, e, from < 0 ? static_cast<int>(e.size()) : from);
}

int rcdFindUnfilled(HWND page, int* firstPage, int* firstBox, int16_t* list, int max, int* count)
{
    const RequiredBoxes r(page);
    int listed = 0;
    const int found = rcdFindUnfilledIn(r.pages(), r.counts(), r.pageCount(), wsGetCurPageIndex(page), firstPage,
                                        firstBox, list, max, &listed);
    // Called for an empty result too, which clears the error list of an earlier check.
    rcdListUnfilled(page, list, listed);
    if (count) *count = listed;
    // The scan's count is turned round: 3 unfilled boxes answer 0, none answers 1.
    return found ? 0 : 1;
}

int rcdCheckRequired(HWND page)
{
    // The states are a snapshot taken now; it stays alive through the question and the move to the
    // unfilled field, and values entered later need a new check.
    const RequiredBoxes r(page);
    return rcdCheckRequiredIn(page, r.pages(), r.counts(), r.pageCount());
}
