// The two command dialogs. Both keep their state in a record handed over
// with WM_INITDIALOG and kept in the dialog's user data; the procedures call
// one handler per control.
#include "workspace/hypdlg.h"
#include "workspace/ws.h"
#include "workspace/wsview.h"
#include "formlogic/cmdhelp.h"
#include "formlogic/cmdtable.h"
#include "foundation/fldlg.h"
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/qzfhdr.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
// Runs two modal dialogs that help compose a command from command words, a file name and page
// names. The public functions fill a HypState on their stack and pass it to run, which works on a
// copy of the caller's text and swaps it in only on OK. Inside the dialog, choosing a category
// refills the words, choosing a word shows its help, and changing the file name refills the page
// list. The put buttons meet in onPut, which writes to the command box in one dialog and to the
// clipboard in the other.
const char kTitleDelim = 27;
// A label and its pattern, each null-terminated; the literal's implicit terminator adds the second
// null that ends the list.
const char kAnyFilter[] = "All Files(*.*)\0*.*\0";

// Lives on the stack of the function that opened the dialog, which works because the dialog is
// modal. The text block belongs to this record until run frees it or hands it to the caller.
struct HypState {
    HWND view;
    bool helper;
    const char* title;
    const char* helpKey;
    GmHandle text;          // in: the command text; out: the new one
    char helpPath[MAX_PATH];
};

// Null until WM_INITDIALOG has stored the record.
HypState* hypStateOf(HWND dlg) { return reinterpret_cast<HypState*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

std::string boxText(HWND dlg, int id)
{
    const int n = GetWindowTextLengthA(GetDlgItem(dlg, id));
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    GetDlgItemTextA(dlg, id, &s[0], n + 1);
    // Cuts the spare terminator and whatever the reported length exceeded the text actually
    // copied.
    s.resize(strlen(s.c_str()));
    return s;
}

std::string trimmed(const std::string& s, const char* what = " \r\n")
{
    const size_t a = s.find_first_not_of(what);
    // Without this test, substr would throw on text made up only of trimmed characters.
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(what) - a + 1);
}

// A null list just empties the combo box. Empty titles are skipped, so a row number need not be
// the page index; the other functions therefore work with the title's text.
void fillTitles(HWND dlg, GmHandle list)
{
    HWND combo = GetDlgItem(dlg, kHypPages);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (!list) return;
    std::string all;
    {
        GmLock<char> p(list);
        if (p) all.assign(p.get(), strnlen(p.get(), gmSize(list)));
    }
    size_t i = 0;
    while (i < all.size()) {
        size_t end = all.find(kTitleDelim, i);
        if (end == std::string::npos) end = all.size();
        const std::string t = all.substr(i, end - i);
        if (!t.empty()) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        i = end + 1;
    }
}

// The page titles of the form shown ("1. Name"); pages that are not in
// memory are read from the form's file when the window is a page view.
GmHandle formTitles(HWND view)
{
    if (wsIsPageView(view)) return qzfPageTitles(wsGetState(view));
    GmHandle form = frmFormOfView(nullptr);
    GmHandle list = nullptr;
    const int n = frmGetPageCount(form);
    for (int i = 0; i < n; ++i) {
        GmHandle page = pgdGetPageChecked(frmGetPgd(form), n, i);
        GmHandle line = page ? pgTitleLine(page, i + 1) : nullptr;
        // A page without a title line is left out, but the others keep their numbers: with the
        // second of three missing, the list holds 1 and 3.
        if (!line) continue;
        {
            GmLock<char> p(line);
            // A null result does not overwrite list, so the titles gathered so far stay reachable.
            GmHandle grown = dlAppend(list, kTitleDelim, p.get());
            if (grown) list = grown;
        }
        gmFree(line);
    }
    return list;
}

void fillWords(HWND dlg)
{
    const LRESULT i = SendDlgItemMessageA(dlg, kHypCategory, CB_GETCURSEL, 0, 0);
    // The combo row serves directly as category index, so the rows must stay in the order
    // onHypInit adds them. When no category is found, the navigation words are listed.
    const CmdCategory* c = cmdCategory(static_cast<int>(i));
    cmdFillList(GetDlgItem(dlg, kHypWords), c ? c->cls : static_cast<int16_t>(kCmcNavigation));
    SetDlgItemTextA(dlg, kHypHelp, "");
}

std::string selectedWord(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kHypWords);
    const LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR) return std::string();
    char word[64] = "";
    // The length excludes the terminator, so words of up to 63 characters fit; a longer one counts
    // as no selection.
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof word))
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(word));
    return word;
}

std::string selectedTitle(HWND dlg)
{
    HWND combo = GetDlgItem(dlg, kHypPages);
    const LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR) return std::string();
    const LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(strlen(s.c_str()));
    return s;
}

// The page's name in a title "N. name": after the first blank in the
// command dialog, after the first full stop (trimmed) in the helper.
std::string pageNameOf(const std::string& title, bool helper)
{
    // For "3. Order form" both ways give "Order form": the blank follows the full stop, and the
    // helper trims it off. A title without the separator gives an empty name, which onPut's
    // targets ignore.
    const size_t at = title.find(helper ? '.' : ' ');
    if (at == std::string::npos) return std::string();
    const std::string rest = title.substr(at + 1);
    return helper ? trimmed(rest, " ") : rest;
}

void onHypInit(HWND dlg, HypState* s)
{
    // Stored first, so that notifications raised while the controls are being filled already find
    // the record.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    if (s->helper && s->title) SetWindowTextA(dlg, s->title);
    if (!cmdHelpPath(s->helpPath)) s->helpPath[0] = 0;
    GmHandle titles = formTitles(s->view);
    fillTitles(dlg, titles);
    gmFree(titles);
    // This limits typing only; text set by the program is not cut to it.
    if (!s->helper) SendDlgItemMessageA(dlg, kHypText, EM_LIMITTEXT, kHypCommandMax, 0);
    if (s->text) {
        GmLock<char> p(s->text);
        if (p) SetDlgItemTextA(dlg, kHypText, p.get());
    }
    HWND combo = GetDlgItem(dlg, kHypCategory);
    int navigation = 0;
    for (int i = 0; i < cmdCategoryCount(); ++i) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cmdCategory(i)->name));
        if (cmdCategory(i)->cls == kCmcNavigation) navigation = i;
    }
    SendMessageA(combo, CB_SETCURSEL, navigation, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the words have to be filled explicitly.
    fillWords(dlg);
}

void showHelp(HWND dlg, HypState* s)
{
    GmHandle help = cmdHelpText(s->helpPath, selectedWord(dlg).c_str());
    if (help) {
        GmLock<char> p(help);
        SetDlgItemTextA(dlg, kHypHelp, p.get());
    } else {
        SetDlgItemTextA(dlg, kHypHelp, "");
    }
    gmFree(help);
}

void browse(HWND dlg, HypState* s)
{
    char path[kFlPathMax] = "";
    const std::string box = boxText(dlg, kHypFile);
    if (!box.empty() && box.size() < sizeof path) {
        strcpy(path, box.c_str());
        frmResolvePathIn(s->view, path);
    } else {
        // Resolving a dummy name reveals the folder that relative names refer to: if "x" becomes
        // C:\forms\x, the last backslash is at 8 and the first 9 characters, C:\forms\, start the
        // dialog.
        GmHandle folder = frmResolvePath(s->view, "x");
        if (folder) {
            GmLock<char> p(folder);
            std::string f = p.get();
            const size_t slash = f.find_last_of('\\');
            if (slash != std::string::npos && slash + 1 < sizeof path) {
                f.resize(slash + 1);
                strcpy(path, f.c_str());
            }
        }
        gmFree(folder);
    }
    if (!flOpenDialog(dlg, "Select File", path, nullptr, kAnyFilter) || !path[0]) return;
    char full[kFlPathMax];
    // If the full path cannot be formed, the chosen path is used as it is.
    if (!GetFullPathNameA(path, sizeof full, full, nullptr)) strcpy(full, path);
    SetDlgItemTextA(dlg, kHypFile, full);
}

// A page file named in the box lists its pages; anything else none.
void fileChanged(HWND dlg, HypState* s)
{
    // Runs on each change of the box, so half-typed names are normal here; until one resolves to
    // an existing page file, titles stays null and the page list is emptied.
    const std::string box = trimmed(boxText(dlg, kHypFile), " ");
    GmHandle titles = nullptr;
    if (!box.empty()) {
        GmHandle path = frmResolvePath(s->view, box.c_str());
        bool form = false;
        if (path) {
            GmLock<char> p(path);
            form = flExists(p.get()) && qzfIsForm(p.get());
        }
        int16_t count = 0;
        if (form) titles = qzfFormPageTitlesNumbered(dlg, path, &count);
        gmFree(path);
    }
    fillTitles(dlg, titles);
    gmFree(titles);
    // Preselects the first page so that the page button has something to put at once.
    if (titles) SendDlgItemMessageA(dlg, kHypPages, CB_SETCURSEL, 0, 0);
}

void putBoxText(HWND dlg, const std::string& text)
{
    SetDlgItemTextA(dlg, kHypText, text.c_str());
}

void appendText(HWND dlg, const std::string& word)
{
    if (word.empty()) return;
    // With an empty box this leaves a leading blank, which onHypOk trims off.
    putBoxText(dlg, boxText(dlg, kHypText) + " " + word);
}

void toClipboard(HWND dlg, const std::string& text)
{
    if (text.empty()) return;
    GmHandle block = gmFromStr(text.c_str());
    // The block is freed here only when clipSetText fails; after success it is no longer this
    // function's to free.
    if (block && !clipSetText(dlg, block)) gmFree(block);
}

// In the command dialog a word replaces the whole text while a file or page name is appended, so a
// command is built word first. In the helper each piece goes to the clipboard instead.
void onPut(HWND dlg, HypState* s, int id)
{
    std::string what;
    if (id == kHypPutWord) what = selectedWord(dlg);
    else if (id == kHypPutFile) what = boxText(dlg, kHypFile);
    else what = pageNameOf(selectedTitle(dlg), s->helper);
    if (s->helper) toClipboard(dlg, what);
    else if (id == kHypPutWord && !what.empty()) putBoxText(dlg, what);
    else appendText(dlg, what);
}

void onHypOk(HWND dlg, HypState* s)
{
    const std::string text = trimmed(boxText(dlg, kHypText));
    GmHandle out = text.empty() ? nullptr : gmFromStr(text.c_str());
    // If the new block cannot be made, the dialog stays open and the old text is kept. An emptied
    // box is different: it ends with OK and a null block.
    if (!text.empty() && !out) return;
    gmFree(s->text);
    s->text = out;
    EndDialog(dlg, IDOK);
}

void onHypCommand(HWND dlg, int id, int code)
{
    HypState* s = hypStateOf(dlg);
    // Controls can send WM_COMMAND while the dialog is still being created, before the record is
    // set.
    if (!s) return;
    switch (id) {
    case kHypCategory: if (code == CBN_SELCHANGE) fillWords(dlg); break;
    case kHypWords:
        if (code == LBN_SELCHANGE) showHelp(dlg, s);
        else if (code == LBN_DBLCLK) onPut(dlg, s, kHypPutWord);
        break;
    case kHypBrowse: browse(dlg, s); break;
    case kHypFile: if (code == EN_CHANGE) fileChanged(dlg, s); break;
    case kHypPutWord: case kHypPutFile: case kHypPutPage: onPut(dlg, s, id); break;
    case kHypHelpButton:
        hlpShowKeyword(dlg, s->helper ? (s->helpKey ? s->helpKey : "Runtime Command Helper")
                                      : "Hyper Command Dialog Box");
        break;
    case IDOK: onHypOk(dlg, s); break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    default: break;
    }
}

INT_PTR CALLBACK hypDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onHypInit(dlg, reinterpret_cast<HypState*>(lp)); return TRUE;
    case WM_COMMAND: onHypCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}

bool run(HypState* s, HWND owner, const char* name, GmHandle* text)
{
    s->text = nullptr;
    if (text && *text) {
        GmLock<char> p(*text);
        // The dialog gets its own copy, so cancelling leaves the caller's block untouched.
        s->text = p ? gmFromStr(p.get()) : nullptr;
    }
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, hypDlgProc,
                                      reinterpret_cast<LPARAM>(s));
    // Also covers a dialog that could not be created, and a caller that passed no place for the
    // result.
    if (r != IDOK || !text) {
        gmFree(s->text);
        return false;
    }
    gmFree(*text);
    *text = s->text;
    return true;
}
}  // namespace

bool hypCommandDlg(HWND view, GmHandle* text)
{
    HypState s = {};
    s.view = view;
    return run(&s, view, "hyperlink_s", text);
}

bool hypHelperDlg(HWND window, const char* title, const char* helpKey, GmHandle* text)
{
    HypState s = {};
    s.view = window;
    s.helper = true;
    s.title = title;
    s.helpKey = helpKey;
    return run(&s, window, "hyperhelper", text);
}

// Owns text throughout: after a cancel it is still the block made here, after OK the one run put
// in its place, possibly null. Either way it is freed once, and the control is written only on OK.
bool hypHelperForItem(HWND dlg, const char* title, const char* helpKey, int item)
{
    const std::string now = boxText(dlg, item);
    GmHandle text = now.empty() ? nullptr : gmFromStr(now.c_str());
    if (!hypHelperDlg(dlg, title, helpKey, &text)) {
        gmFree(text);
        return false;
    }
    if (text) {
        GmLock<char> p(text);
        SetDlgItemTextA(dlg, item, p.get());
    } else {
        SetDlgItemTextA(dlg, item, "");
    }
    gmFree(text);
    return true;
}
