// What a button does when pressed, and the ways it gets pressed.
#include "fillin/ibbutton.h"
#include <mmsystem.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/ibdraw.h"
#include "fillin/iblaunch.h"
#include "fillin/ibquery.h"
#include "fillin/ibrecalc.h"
#include "fillin/fishooks.h"
#include "formlogic/btnobj.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsnames.h"
#include "workspace/wsorigin.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Commands that buttons send.
enum : WPARAM {
    // The open, target, named page and slide show commands carry the link block in lParam, and the
    // receiver takes it over. kCmdGoPage carries a page index counted from 0, and the others carry
    // 0.
    kCmdOpenForm = 111,
    kCmdGoToTarget = 130,
    kCmdGoPrev = 617,
    kCmdGoNext = 618,
    kCmdGoPage = 619,
    kCmdGoPageNamed = 680,
    kCmdSlideShow = 877,
    kCmdClose = 9101,
    kCmdExit = 9110,
};

// Who receives a command: the page window or the main frame.
enum Receiver { kPage, kFrame };

// Holds only the description and whether the link is a file. What an action does is decided in
// ibRunButton's switch, so a new code needs an entry in both places.
struct Action {
    int16_t code;
    const char* text;      // the description; null: the link text alone
    bool fileLink;         // the link names a file relative to the form
};

const Action kActions[] = {
    {20, "Open: ", true},
    {21, "Exit", false},
    {22, nullptr, false},
    {40, "Goto: ", true},
    {45, "Update", false},
    {46, "Close Form", false},
    {61, "Goto Page:", false},
    {62, "Goto: ", false},
    {63, "Goto Next Page", false},
    {64, "Goto Previous Page", false},
    {65, "Goto First Page", false},
    {66, "Goto Last Page", false},
    {70, "Goto: ", true},
    {71, "Goto: ", true},
    {73, "Open: ", true},
    {74, "Open: ", true},
    {100, "sys ", false},
    {101, "Play: ", true},
    {102, "slideshow", true},
};

const Action* actionOf(int16_t code)
{
    for (const Action& a : kActions)
        if (a.code == code) return &a;
    // A code without an entry gets no description from ibButtonText, and its link is left as
    // written.
    return nullptr;
}

// The button's link text, made absolute for the actions that name a file;
// none without one.
GmHandle linkOf(HWND w, GmHandle button, int16_t code)
{
    GmHandle link = btnGetLinkDup(button);
    const Action* a = actionOf(code);
    if (!link || !a || !a->fileLink) return link;
    GmHandle full = nullptr;
    {
        GmLock<char> t(link);
        if (t && t.get()[0]) full = frmResolvePath(w, t.get());
    }
    // A link that is empty or cannot be resolved is passed on as written. Either way the caller
    // owns exactly one block.
    if (!full) return link;
    gmFree(link);
    return full;
}

std::string textOf(GmHandle block)
{
    GmLock<char> t(block);
    if (!t) return std::string();
    // The length is bounded by the block size, so a text without a closing zero is not read past
    // its end.
    return std::string(t.get(), strnlen(t.get(), gmSize(block)));
}

// Sends the command with the link text, which the receiver takes over;
// nothing without a link.
void sendWithLink(HWND to, WPARAM id, GmHandle link)
{
    if (!link) return;
    // With no window to take the block over, it has to be freed here.
    if (to && IsWindow(to))
        SendMessageA(to, WM_COMMAND, id, reinterpret_cast<LPARAM>(link));
    else
        gmFree(link);
}

void send(HWND to, WPARAM id, LPARAM lp = 0)
{
    if (to && IsWindow(to)) SendMessageA(to, WM_COMMAND, id, lp);
}


// The page number in the link's first 20 characters.
long pageNumberOf(const std::string& link) { return strtol(link.substr(0, 20).c_str(), nullptr, 10); }

// Keeps the page window's mapping selected while the guard lives.
class PageMapping {
public:
    explicit PageMapping(HWND w) : w_(w) { wsUseMapping(w_, 1); }
    ~PageMapping() { wsUseMapping(w_, 0); }
    PageMapping(const PageMapping&) = delete;
    PageMapping& operator=(const PageMapping&) = delete;
private:
    HWND w_;
};

bool inTree(GmHandle first, GmHandle obj, bool siblings, int depth)
{
    // The page's top list is linked by obGetNext, while members are linked as siblings; hence the
    // recursion switches to the sibling link.
    for (GmHandle h = first; h; h = siblings ? obGetNextSibling(h) : obGetNext(h)) {
        if (h == obj) return true;
        GmHandle child = depth < kObMaxTreeDepth ? obGetFirstChild(h) : nullptr;
        if (child && inTree(child, obj, true, depth + 1)) return true;
    }
    return false;
}

int playSound(GmHandle path, DWORD how)
{
    int played = 0;
    {
        GmLock<char> p(path);
        // PlaySoundA reads up to a zero byte, so the path must contain one inside its block.
        // SND_NODEFAULT keeps a missing file silent instead of playing the system's default sound.
        if (p && memchr(p.get(), 0, gmSize(path)) && p.get()[0])
            played = PlaySoundA(p.get(), nullptr, how | SND_FILENAME | SND_NODEFAULT) ? 1 : 0;
    }
    gmFree(path);
    return played;
}
}  // namespace

// Cases that return have handed the link to a receiver that now owns it, while cases that break
// still own it and reach the gmFree at the end. Mixing the two up would leak the block or free it
// twice. The answer is 1 on every path and says nothing about success.
int ibRunButton(HWND w, GmHandle button, int16_t)
{
    if (!button || obGetType(button) != kObtButton) return 1;
    int16_t code = btnGetAction(button);
    // A full-screen window opens forms itself: it has no frame to ask.
    if (wsIsFullScreen(w)) {
        // Each code is swapped for the one that sends the same command to the page window. All of
        // them name files, so the link is resolved the same way.
        if (code == 20) code = 40;
        else if (code == 73) code = 70;
        else if (code == 74) code = 71;
    }
    GmHandle link = linkOf(w, button, code);
    const HWND frame = mwGetFrame();
    switch (code) {
    case 20: sendWithLink(frame, kCmdOpenForm, link); return 1;
    case 21: send(frame, kCmdExit); break;
    case 22:
        // The script runner takes the text over.
        if (link) fisHooks().rcmdRunScript(w, -1, link);
        return 1;
    case 40:
    case 71: sendWithLink(w, kCmdOpenForm, link); return 1;
    case 45: ibUpdateComputed(w); break;
    case 46: send(frame, kCmdClose); break;
    case 61:
        // People count pages from 1 and the command from 0, so the link text "3" sends 2.
        if (link) send(w, kCmdGoPage, static_cast<LPARAM>(pageNumberOf(textOf(link)) - 1));
        break;
    case 62: sendWithLink(w, kCmdGoPageNamed, link); return 1;
    case 63: send(w, kCmdGoNext); break;
    case 64: send(w, kCmdGoPrev); break;
    case 65: send(w, kCmdGoPage, 0); break;
    case 66: {
        const int pages = wsGetPageCount(w);
        // The last of 10 pages is index 9. With no pages nothing is sent.
        if (pages > 0) send(w, kCmdGoPage, pages - 1);
        break;
    }
    case 70: sendWithLink(w, kCmdGoToTarget, link); return 1;
    case 73: sendWithLink(frame, kCmdGoToTarget, link); return 1;
    case 74: sendWithLink(frame, kCmdOpenForm, link); return 1;
    case 100:
        // The temporary string lives until the call returns, so its pointer must not be kept
        // longer.
        if (link) ibConfirmRun(w, textOf(link).c_str());
        break;
    case 101: ibPlaySoundAsync(w, link); return 1;
    case 102: sendWithLink(w, kCmdSlideShow, link); return 1;
    default: break;
    }
    gmFree(link);
    return 1;
}

int ibRunLink(HWND w, int16_t n) { return ibRunButton(w, ibGetObject(w, n), n); }

int ibPressBox(HWND w, int16_t n)
{
    // Inverting twice restores the pixels, so the box only flashes before its action runs.
    ibInvertBox(w, n);
    ibInvertBox(w, n);
    return ibRunLink(w, n);
}

bool ibPressNamedButton(HWND w, const char* name)
{
    if (!name || !name[0]) return false;
    GmHandle obj = wsFindObjByName(w, name);
    if (!obj || obGetType(obj) != kObtButton) return false;
    ibPressButtonObject(w, obj);
    // True means that a button of this name was found and pressed, not that its action succeeded.
    return true;
}

int ibPressButtonObject(HWND w, GmHandle button)
{
    if (!button) return 1;
    // A hidden button does not flash, but its action still runs.
    if (!obIsHidden(button)) {
        ibInvertObjectRect(w, button);
        ibInvertObjectRect(w, button);
    }
    return ibRunButton(w, button, -1);
}

void ibInvertObjectRect(HWND w, GmHandle obj)
{
    if (!w || !obj) return;
    PageRect r;
    obGetRect(obj, &r);
    // The guard comes before the DC is fetched and is destroyed after its release, on the early
    // return as well. The rectangle is in page coordinates and needs this mapping.
    PageMapping mapping(w);
    HDC dc = dcGetPage(w);
    if (!dc) return;
    const RECT q = {r.left, r.top, r.right, r.bottom};
    InvertRect(dc, &q);
    ReleaseDC(w, dc);
}

void ibRepaintButton(HWND w, GmHandle obj)
{
    if (obj && obGetType(obj) == kObtButton) obInvalidate(w, obj);
}

void ibDrawObjectFocus(HWND w, HDC dc, GmHandle obj, const PageRect* clip)
{
    if (!obj) return;
    PageRect r;
    obGetRect(obj, &r);
    if (clip && !rcOverlaps(&r, clip)) return;
    // A DC passed in is used as it is, with the mapping its owner selected, and is not released
    // here.
    if (dc) {
        ibDrawFocusFrame(dc, &r);
        return;
    }
    if (!w) return;
    PageMapping mapping(w);
    HDC own = dcGetPage(w);
    if (!own) return;
    ibDrawFocusFrame(own, &r);
    ReleaseDC(w, own);
}

GmHandle ibButtonText(HWND w, GmHandle button)
{
    if (!button || obGetType(button) != kObtButton) return nullptr;
    const int16_t code = btnGetAction(button);
    const Action* a = actionOf(code);
    if (!a) return nullptr;
    GmHandle link = linkOf(w, button, code);
    // Action 61 with the link "3" gives "Goto Page:3", and action 22 shows its link text alone.
    // For file actions the resolved path appears.
    std::string s = a->text ? a->text : "";
    s += textOf(link);
    gmFree(link);
    return gmFromStr(s.c_str());
}

bool ibIsPageObject(HWND w, GmHandle obj)
{
    if (!w || !obj) return false;
    GmHandle page = wsGetState(w) ? wsGetCurPage(w) : nullptr;
    // Only the current page is searched, including members inside other objects down to the depth
    // limit.
    return page && inTree(pgGetFirstObj(page), obj, false, 0);
}

// Returns while the sound is still playing. The path is taken over, so the caller must not free
// it.
int ibPlaySoundAsync(HWND, GmHandle path) { return path ? playSound(path, SND_ASYNC) : 0; }

// Without SND_ASYNC the call waits until the sound has ended. The path is taken over here too.
int ibPlaySound(HWND, GmHandle path) { return path ? playSound(path, 0) : 0; }
