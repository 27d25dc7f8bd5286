// The shopping cart commands: making, filling, committing and emptying.
#include "rtcommands/rcmdcartcmds.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fiserror.h"
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "formlogic/tkn.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "model/frm.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdupdate.h"
#include "rtdatabase/dbmerge.h"
#include "rtdatabase/dvcart.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "store/olb.h"
#include "workspace/wsview.h"

namespace {
// Carries out the cart commands of a page window, whose cart handle lives in the fill-in state.
// rcmdCartCommand picks the handler by id; saving, emptying and committing fail until a cart is
// set there, which scGet does. Saving turns the page into a record image, names it and appends it
// to the cart file. Committing merges the cart into a database, tells the user about names already
// taken there and removes only the stored items from the cart. An open cart window is reloaded
// after such changes so that it matches the file.
enum : WPARAM { kCartCmdResetPage = 9153, kCmdDvSave = 102 };
enum { kCartNameMax = 31 };

std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// The text of the form's record-name field in the image; empty for none.
std::string recordFieldText(HWND page, GmHandle image)
{
    GmHandle form = wsGetForm(page);
    std::string field;
    const int16_t n = frmGetResLen(form, kFrmResRecordField);
    if (n > 0) {
        if (unsigned char* p = frmGetRes(form, kFrmResRecordField)) {
            // The scan stops at the resource's length, so a name without a terminator is not read
            // past its end.
            field.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
            gmUnlock(form);
        }
    }
    if (field.empty()) return "";
    GmHandle formId = rcdFormIdOf(page);
    GmHandle value = formId ? rcdGetNamedValue(image, formId, field.c_str()) : nullptr;
    gmFree(formId);
    char text[64] = "";
    // A value that is missing or not text leaves text empty, and itemName goes on to its next
    // source.
    if (value && valKind(value) == kValText) valCopyText(value, text, sizeof text);
    gmFree(value);
    return cut(rcmdTrimArg(text), kCartNameMax);
}

// Takes the first name that is not empty from four sources in order: the argument, the form's
// record-name field, the page's current record name, and one made from the cart's counter. The
// first two are trimmed and cut to 31 characters.
std::string itemName(HWND page, GmHandle cart, GmHandle image, const char* arg)
{
    std::string name = cut(rcmdTrimArg(arg), kCartNameMax);
    if (name.empty()) name = recordFieldText(page, image);
    if (name.empty()) {
        char current[32] = "";
        if (fisGetRecordName(page, current)) name = current;
    }
    if (name.empty()) {
        int16_t counter = 0;
        {
            GmLock<CartRec> p(cart);
            if (p) counter = p->itemCounter;
        }
        char made[16];
        // The width pads but does not cut: counter 0 gives SC_0001 and 9999 gives SC_10000, which
        // still fits in made.
        snprintf(made, sizeof made, "SC_%04d", counter + 1);
        name = made;
    }
    return name;
}

void countItem(GmHandle cart)
{
    GmLock<CartRec> p(cart);
    if (p) ++p->itemCounter;
}

// The target of a commit: a descriptor on the named database (ownedOut
// true: the caller frees it) or the form's own; none when unusable.
GmHandle commitTarget(HWND page, const char* database, const char* base, bool* owned, char* path)
{
    *owned = false;
    path[0] = 0;
    const std::string name = rcmdTrimArg(database);
    if (name.empty()) {
        // The form's own database stays with the fill-in state; owned remains false, so scCommit
        // does not free it.
        GmHandle lib = fisGetDatabase(page);
        if (lib) olbCopyPath(lib, path);
        return lib;
    }
    if (!rcmdDbPath(page, name.c_str(), base, path)) return nullptr;
    // A database that does not exist yet is made for the form.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && rcdCreateFormDb(page, path) != 1) return nullptr;
    if (rcdCheckFormDb(page, path) != 1) return nullptr;
    GmHandle lib = rcdDescWithPath(page, path);
    if (!lib) return nullptr;
    if (!olbLoadIdBlock(page, lib)) {
        olbFreeLib(lib);
        return nullptr;
    }
    *owned = true;
    return lib;
}

// After a commit: only the items stored leave the cart.
void dropStored(HWND page, GmHandle cart, const std::vector<std::string>& added, size_t skipped)
{
    // With nothing skipped the whole file is written afresh. Otherwise the stored items are
    // deleted by name: of five items with two skipped, three go and two stay for another commit.
    if (skipped == 0) {
        cartRewrite(page, cart);
    } else {
        GmHandle lib = cartLib(cart);
        for (const std::string& name : added) olbDeleteObj(page, lib, name.c_str());
    }
    cartReloadWindow(cart);
}
}  // namespace

int16_t scGet(const RcmdCall& c)
{
    // A cart that is already there is kept with its items, so a repeated call changes nothing.
    if (fisGetCart(c.page)) return kRcmdDone;
    GmHandle cart = cartMake(c.page);
    if (!cart) return kRcmdFailed;
    fisSetCart(c.page, cart);
    return kRcmdDone;
}

int16_t scReturn(const RcmdCall& c)
{
    GmHandle cart = fisGetCart(c.page);
    if (cart) {
        // The state lets go of the handle before cartFree destroys the cart window, so code that
        // runs during the destruction does not find a cart being freed.
        fisSetCart(c.page, nullptr);
        cartFree(cart);
    }
    return kRcmdDone;
}

int16_t scSaveItem(const RcmdCall& c)
{
    GmHandle cart = fisGetCart(c.page);
    if (!cart) return kRcmdFailed;
    // This comes before the image is made, so that a box still being edited has its text in the
    // record; -1 stops the save and shows the error.
    if (ibCommitEdit(c.page) == -1) {
        fisShowLastError(c.page);
        return kRcmdFailed;
    }
    if (!rcmdHost().checkRequired(c.page)) return kRcmdFailed;
    GmHandle image = rcdMakeImage(c.page);
    if (!image) return kRcmdFailed;
    // The image has to exist by now, because the name may come from one of its fields.
    const std::string name = itemName(c.page, cart, image, c.arg);
    // The container may have vanished from disk since the cart was made; an empty one is then
    // written so that the append has a file to go to.
    if (!cartEnsureFile(c.page, cart)) {
        gmFree(image);
        return kRcmdFailed;
    }
    const int stored = rcdDbAppend(c.page, cartLib(cart), image, name.c_str());
    gmFree(image);
    if (!stored) {
        msgError(c.page, "Save item to shopping cart failed.");
        return kRcmdFailed;
    }
    if (HWND w = cartWindow(cart)) {
        dvReload(w);
        // The new row is in the window only after the reload, so the selection has to follow it.
        dvSelectLastRow(w);
        dvMarkChanged(w);
    }
    // Counted only after the store worked, so a failed save does not use up a number. Items with a
    // name of their own count too: after two of them the first made name is SC_0003.
    countItem(cart);
    fisAdvanceCounter(c.page);
    return kRcmdDone;
}

int16_t scNewItem(const RcmdCall& c)
{
    if (!fisGetCart(c.page)) return kRcmdDone;
    SendMessageA(c.page, WM_COMMAND, kCartCmdResetPage, 0);
    // SendMessageA returns only when the page has handled the reset, and the window may be gone by
    // then.
    if (IsWindow(c.page)) fisSetRecordName(c.page, nullptr);
    return kRcmdDone;
}

int16_t scCommit(HWND page, const char* database, const char* base, const char* word)
{
    GmHandle cart = fisGetCart(page);
    if (!cart) {
        cartReportError(page, kCartNone, word);
        return kRcmdFailed;
    }
    bool owned = false;
    char path[kFlPathMax];
    GmHandle target = commitTarget(page, database, base, &owned, path);
    if (!target) {
        cartReportError(page, kCartNoDatabase, word);
        return kRcmdFailed;
    }
    // The cart window gets its save command before the merge, because dbMergeInto works from the
    // container and not from what the window still holds.
    if (HWND w = cartWindow(cart)) SendMessageA(w, WM_COMMAND, kCmdDvSave, 0);
    std::vector<std::string> added, skipped;
    const int merged = dbMergeInto(page, target, cartLib(cart), &added, &skipped);
    // Freed here for each merge result, ahead of the returns below. path is a separate copy, so it
    // still serves the data view notice.
    if (owned) olbFreeLib(target);
    // An empty merge counts as success and leaves both the cart and the data view alone.
    if (merged == kDbMergeNothing) return kRcmdDone;
    if (merged != kDbMergeDone) {
        msgError(page, "Error saving the shopping cart into the target database.");
        cartReportError(page, kCartSaveFailed, word);
        return kRcmdFailed;
    }
    rcdNotifyDataView(page, path);
    if (!skipped.empty()) {
        char text[256];
        snprintf(text, sizeof text,
                 "%d record(s) in the shopping cart have record names already used in the target database.  "
                 "They were not saved and stay in the shopping cart.",
                 static_cast<int>(skipped.size()));
        msgMessage(page, text, MB_OK | MB_ICONINFORMATION);
    }
    dropStored(page, cart, added, skipped.size());
    return kRcmdDone;
}

// A line taken from field data asks before it writes a database.
int16_t scSave(const RcmdCall& c)
{
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    return scCommit(c.page, c.arg, c.base, "sc_save");
}

int16_t scEmpty(const RcmdCall& c)
{
    GmHandle cart = fisGetCart(c.page);
    if (!cart) return kRcmdFailed;
    cartRewrite(c.page, cart);
    cartReloadWindow(cart);
    return kRcmdDone;
}

int scClosePrompt(HWND page)
{
    GmHandle cart = fisGetCart(page);
    if (!cart) return 0;
    int32_t noPrompt = 0;
    {
        // The flag is copied in a block of its own, so the lock has ended before the count, the
        // prompt and the commit use the same cart.
        GmLock<CartRec> p(cart);
        if (p) noPrompt = p->noPrompt;
    }
    if (noPrompt || cartItemCount(page, cart) <= 0) return 0;
    if (msgMessage(page, "There are items in the shopping cart. Save them?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // The null database selects the form's own. A refused prompt and a failed commit both answer
    // 0, so the caller cannot tell them apart by the result.
    return scCommit(page, nullptr, nullptr, "sc_save") == kRcmdDone ? 1 : 0;
}

int16_t rcmdCartCommand(const RcmdCall& c)
{
    switch (c.id) {
    case 22000: return scGet(c);
    case 22001: return scReturn(c);
    case 22002: return scSaveItem(c);
    case 22003: return scSave(c);
    case 22005: return scEmpty(c);
    case 22006: return scShow(c);
    case 22007: return scSetFont(c);
    case 22008: return scShowFields(c);
    case 22010: return scUpdateRecords(c);
    case 22012: return scColumnWidths(c);
    case 22013: return scUniformWidth(c);
    case 22014: return scReturnOk(c);
    case 22015: return scReturnCancel(c);
    case 22016: return scNewItem(c);
    case 22020: return escEdit(c);
    case 22021: return escFree(c);
    case 22022: return escCommit(c);
    case 22023: return escLoadTable(c);
    case 22024: return escUpdateRecords(c);
    // An id without a case is passed over as done, not reported as a failure.
    default: return kRcmdDone;
    }
}
