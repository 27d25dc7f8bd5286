// DataView commands: opening, closing, fonts, splitting, the shown fields
// and the search by a field's text.
#include <windows.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/tkn.h"
#include "foundation/gm.h"
#include "foundation/opt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvcart.h"
#include "rtdatabase/dvnarrow.h"
#include "rtdatabase/rcddb.h"

namespace {
// Carries out the DataView commands, from opening a view to searching it. Database names become
// paths through dbPath, and an open view is found by its path. openView also keeps its view in the
// page's state; showFields and searchField work on that one through rcmdPageDataView, which falls
// back to the view of the form's own database. Closing and setting the font go by the name given,
// and splitting uses the form's database alone.
enum : int16_t {
    kIdSplitDb = 20445, kIdCloseDv = 20446, kIdShowFields = 20447, kIdSetFont = 20448, kIdOpenDv = 20449,
    kIdSearchField = 22030,
};
// Command codes that splitDb sends to the view window.
enum : WPARAM { kCmdSplitByTime = 3132, kCmdSplitByRows = 3134 };
const size_t kFaceMost = 32;
const size_t kNameMost = 31;

// An empty string means that the name was empty or led to no path; callers test for that before
// they look for a view.
std::string dbPath(HWND page, const std::string& name)
{
    if (name.empty()) return std::string();
    GmHandle h = dbuGetDbPath(page, name.c_str());
    std::string s;
    {
        GmLock<char> t(h);
        if (t) s = t.get();
    }
    // The inner block has ended the lock by now, as it must before the handle is freed.
    gmFree(h);
    return s;
}

HWND formDbView(HWND page)
{
    char path[MAX_PATH] = "";
    if (!rcdGetFormDbPath(page, path) || !path[0]) return nullptr;
    return dvFindByDbPath(path);
}

// Windows can give a closed window's handle to a new one, so being a live window is not enough:
// the class must match too.
bool isDataViewWindow(HWND w)
{
    char cls[32] = "";
    return w && IsWindow(w) && GetClassNameA(w, cls, sizeof cls) && _stricmp(cls, kDvClass) == 0;
}

int16_t openView(const RcmdCall& c)
{
    const std::string path = dbPath(c.page, rcmdTrimArg(c.arg));
    if (path.empty()) return kRcmdDone;
    HWND view = dvShowDb(c.frame, c.page, path.c_str());
    if (RcmdState* s = rcmdLockState(c.page)) {
        // Stored even when null, so a failed opening also drops the view remembered before.
        s->dataView = view;
        rcmdUnlockState(c.page);
    }
    return kRcmdDone;
}

int16_t closeView(const RcmdCall& c)
{
    const std::string path = dbPath(c.page, rcmdTrimArg(c.arg));
    // Posted, not sent: the view closes later from its message queue. The handle in the page's
    // state stays until rcmdPageDataView finds it dead.
    if (HWND view = path.empty() ? nullptr : dvFindByDbPath(path.c_str())) PostMessageA(view, WM_CLOSE, 0, 0);
    return kRcmdDone;
}

bool readSize(const std::string& text, int32_t* size)
{
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would spoil a good
    // number.
    errno = 0;
    const long v = strtol(text.c_str(), &end, 10);
    // The number must reach the end of the text and lie in 1 to 32767: "12" passes, "12pt" and "0"
    // do not.
    if (*end || errno || v <= 0 || v > 32767) return false;
    *size = static_cast<int32_t>(v);
    return true;
}

// The face (may be empty) and size after the database name; false when
// either is bad.
bool readFont(const std::string& rest, std::string* face, int32_t* size)
{
    std::string text = rest;
    face->clear();
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string::npos) return false;
        *face = rcmdTrimArg(text.substr(1, close - 1).c_str());
        // A long face name is refused here, where scSetFont cuts it.
        if (face->size() > kFaceMost) return false;
        text = rcmdTrimArg(text.c_str() + close + 1);
        if (text.empty()) return false;
    }
    return readSize(text, size);
}

int16_t setFont(const RcmdCall& c)
{
    static const char kWord[] = "dv_setfont";
    const std::string arg = rcmdTrimArg(c.arg);
    // The name ends at the first blank: sales "Arial" 10 gives the name sales and leaves the
    // quoted face and the size to readFont.
    const size_t blank = arg.find(' ');
    const std::string name = arg.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : rcmdTrimArg(arg.c_str() + blank);
    if (arg.empty() || rest.empty()) {
        cartReportError(c.page, kCartSyntax, kWord);
        return kRcmdFailed;
    }
    const std::string path = dbPath(c.page, name);
    if (path.empty()) {
        cartReportError(c.page, kCartNoDataView, kWord);
        return kRcmdFailed;
    }
    HWND view = dvFindByDbPath(path.c_str());
    std::string face;
    int32_t size = 0;
    // A database whose view is not open gives the same syntax error as a bad face or size.
    if (!view || !readFont(rest, &face, &size)) {
        cartReportError(c.page, kCartSyntax, kWord);
        return kRcmdFailed;
    }
    dvSetFont(view, face.c_str(), size);
    return kRcmdDone;
}

int16_t splitDb(const RcmdCall& c)
{
    OptEntry table[1] = {};
    strcpy(table[0].name, "T");
    std::string arg = c.arg ? c.arg : "";
    int16_t found = 0, error = 0;
    // Option T picks the split by time; without it the rows decide. An empty argument needs no
    // parsing and means rows.
    if (!arg.empty()) optParse(&arg[0], table, 1, &found, &error);
    optFreeParams(table, 1);
    if (error) return kRcmdFailed;
    if (HWND view = formDbView(c.page))
        SendMessageA(view, WM_COMMAND, table[0].found ? kCmdSplitByTime : kCmdSplitByRows, 0);
    return kRcmdDone;
}

int16_t showFields(const RcmdCall& c)
{
    std::vector<std::string> names;
    if (!rcmdFieldNames(c.arg ? c.arg : "", &names) || names.empty()) return kRcmdFailed;
    HWND view = rcmdPageDataView(c.page);
    if (!view) return kRcmdFailed;
    std::string list;
    // The names A and B become "A\nB", with the separator that dvSetColumns is told to expect.
    for (const std::string& n : names) list += (list.empty() ? "" : "\n") + n;
    dvSetColumns(view, list.c_str(), '\n');
    return kRcmdDone;
}

int16_t searchField(const RcmdCall& c)
{
    const std::vector<std::string> words = rcmdSplitWords(c.arg ? c.arg : "");
    if (words.empty() || words.size() > 2 || words[0].size() > kNameMost) return kRcmdFailed;
    // With one word, the view's field and the form's field share the name. With two, the first is
    // searched in the view and the second supplies the text.
    const std::string& field = words.size() == 2 ? words[1] : words[0];
    // Still -1 after the lookup if the field was not found, which the next test relies on.
    int16_t page = -1;
    InputBoxRec box{};
    rcmdGetFieldRef(c.page, field.c_str(), &page, &box);
    if (page < 0 || valKind(box.value) != kValText) return kRcmdFailed;
    // The copy holds the box's own value block.
    char text[1024] = "";
    if (!valCopyText(box.value, text, sizeof text)) return kRcmdFailed;
    HWND view = rcmdPageDataView(c.page);
    if (!view) return kRcmdFailed;
    return dvSearchFieldValue(view, words[0].c_str(), text) ? kRcmdDone : kRcmdFailed;
}
}  // namespace

// The remembered view comes first, if its window still lives. A dead handle is cleared at once, so
// that it cannot later match a new view that happens to get the same handle.
HWND rcmdPageDataView(HWND page)
{
    HWND view = nullptr;
    if (RcmdState* s = rcmdLockState(page)) {
        if (isDataViewWindow(s->dataView))
            view = s->dataView;
        else
            s->dataView = nullptr;
        rcmdUnlockState(page);
    }
    return view ? view : formDbView(page);
}

// An unknown id counts as done here, while rcmdConditionCommand and rcmdDateCommand return
// failure.
int16_t rcmdDataViewCommand(const RcmdCall& c)
{
    switch (c.id) {
    case kIdOpenDv: return openView(c);
    case kIdCloseDv: return closeView(c);
    case kIdSetFont: return setFont(c);
    case kIdSplitDb: return splitDb(c);
    case kIdShowFields: return showFields(c);
    case kIdSearchField: return searchField(c);
    default: return kRcmdDone;
    }
}
