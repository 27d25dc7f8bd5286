// Choosing a field's value from a list.
#include "fillin/ibchoose.h"
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/fispoint.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/iblist.h"
#include "fillin/ibquery.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldrec.h"
#include "foundation/ls.h"
#include "foundation/sel.h"
#include "foundation/strdef.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Offers a field's list to the user and carries the chosen text into the form. ibChooseFromList
// copies what it needs out of the locked box into a Choice, so the list is unlocked while a dialog
// is open. Items come before a list source. A choice ends the text edit, is stored and updates the
// computed fields; then the item's commands, the on-complete commands and the activation follow,
// each depending on an answer of 1 from the step before and on the window still existing.
const char kTitle[] = "Select";

std::string choiceTextOf(GmHandle h)
{
    if (!h) return std::string();
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}

std::string propText(GmHandle obj, uint32_t tag)
{
    // The property comes as a duplicate, which is freed here once its text has been copied.
    GmHandle h = obj ? fldGetPropDup(obj, tag) : nullptr;
    std::string s = choiceTextOf(h);
    gmFree(h);
    return s;
}

int32_t optionsOf(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d ? d->linkOptions : 0;
}

// What a choice needs of the box, read while it is locked.
struct Choice {
    GmHandle object = nullptr;
    int32_t options = 0;
    std::string items;       // the box's list items or the written items
    bool written = false;    // the field has written items
    std::string source;      // the box's own list source, else the field's
};

bool choiceOf(HWND w, int16_t n, Choice* c)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    c->object = b->object;
    c->items = choiceTextOf(b->listItems);
    // The members slot of a group box is not read as a list source; for other kinds it holds the
    // source text.
    const std::string own = b->kind == kObtGroupBox ? std::string() : choiceTextOf(b->members);
    ibUnlockList(w);
    c->options = optionsOf(c->object);
    const std::string written = propText(c->object, kFpListItems);
    // Remembered even when the box's own items win below, because written items also rule out
    // editing the list in the dialog.
    c->written = !written.empty();
    if (c->items.empty()) c->items = written;
    c->source = !own.empty() ? own : propText(c->object, kFpListSource);
    return true;
}

GmHandle select(HWND w, const std::string& list, bool sorted)
{
    GmHandle h = gmFromStr(list.c_str());
    GmHandle chosen = sorted ? lbxSelect(w, kTitle, h, '\n') : lbxSelectNoSort(w, kTitle, h, '\n');
    // The offered list is freed here; the chosen block belongs to the caller.
    gmFree(h);
    return chosen;
}

// Items that pair names with commands: the names are offered, the chosen
// name comes back with its commands.
std::string choosePair(HWND w, const std::string& items, bool sorted, GmHandle* commands)
{
    // For a line "Yes::commands" the user sees "Yes"; the commands are then looked up by that name
    // in the full items.
    GmHandle names = strDefNames(items.c_str(), '\n');
    const std::string list = choiceTextOf(names);
    gmFree(names);
    GmHandle chosen = select(w, list, sorted);
    const std::string name = choiceTextOf(chosen);
    gmFree(chosen);
    // Without a choice the caller's handle stays untouched, so it has to start out as null.
    if (!name.empty()) *commands = strLookupDef(items.c_str(), name.c_str());
    return name;
}

// The items of a list source's section, joined by line feeds.
std::string sourceItems(HWND w, const std::string& source)
{
    GmHandle section = nullptr;
    GmHandle file = ibGetListSource(w, source.c_str(), &section);
    const std::string path = choiceTextOf(file), part = choiceTextOf(section);
    gmFree(file);
    gmFree(section);
    // Without a file path there is nothing to read, and the empty text makes an empty list.
    if (path.empty()) return std::string();
    GmHandle items = lsReadSection(w, path.c_str(), part.c_str(), '\n');
    std::string out = choiceTextOf(items);
    gmFree(items);
    return out;
}

// The commands of a line "name::commands" of the text; none otherwise.
GmHandle lookUp(const std::string& items, const char* name)
{
    if (items.empty() || !name || !name[0]) return nullptr;
    return strLookupDef(items.c_str(), name);
}
}  // namespace

int ibChooseFromList(HWND w, int16_t n)
{
    Choice c;
    if (!choiceOf(w, n, &c)) return 0;
    // The drop-down takes over the whole choice: nothing below runs, and its answer is the result.
    if (fisHooks().optDropDownLists() || (c.options & kFloDropDown)) {
        InputBoxRec* b = ibLockBox(w, n);
        if (!b) return 0;
        // The hook gets a copy, so the box list need not stay locked while the drop-down is at
        // work.
        InputBoxRec copy = *b;
        ibUnlockList(w);
        return fisHooks().rwsDropList(w, &copy) ? 1 : 0;
    }
    const bool pairs = (c.options & kFloListCommands) != 0;
    const bool sorted = (c.options & kFloListSort) != 0;
    std::string chosen;
    GmHandle commands = nullptr;
    if (!c.items.empty()) {
        if (pairs) {
            chosen = choosePair(w, c.items, sorted, &commands);
        } else {
            GmHandle h = select(w, c.items, sorted);
            chosen = choiceTextOf(h);
            gmFree(h);
        }
    } else if (!c.source.empty()) {
        if (pairs) {
            chosen = choosePair(w, sourceItems(w, c.source), sorted, &commands);
        } else {
            // Editing is offered for a list from a source and not when the field has written
            // items. The password is looked up just for an editable list, and an empty one is
            // passed as none.
            const bool editable = (c.options & kFloListEditable) && !c.written;
            const std::string password =
                editable && (c.options & kFloPassword) ? propText(c.object, kFpListPassword) : std::string();
            GmHandle h = ibListDialog(w, kTitle, c.source.c_str(), sorted, editable ? 1 : 0,
                                      password.empty() ? nullptr : password.c_str(), 0);
            chosen = choiceTextOf(h);
            gmFree(h);
        }
    }
    // A database query list (property 1) has no list here: nothing is chosen.
    if (chosen.empty()) {
        // Leaving here keeps the old value and any open text edit as they were.
        gmFree(commands);
        return 0;
    }
    // The text edit is ended before the store, so that the chosen text is written after it.
    ibEndTextEdit(w, 1);
    {
        InputBoxRec* b = ibLockBox(w, n);
        // The length includes the terminator: "Yes" is stored with 4.
        if (b) ibSetValueText(w, b, chosen.c_str(), static_cast<int32_t>(chosen.size()) + 1);
        ibUnlockList(w);
    }
    ibInvalidate(w, n);
    ibUpdateComputed(w);
    int result = 1;
    // The run takes over the commands block; an empty or missing one is freed here instead.
    if (commands && !choiceTextOf(commands).empty()) result = fisHooks().rcmdRunScript(w, n, commands);
    else gmFree(commands);
    if (result == 1 && IsWindow(w)) result = ibRunOnComplete(w, n);
    if (result == 1 && IsWindow(w)) {
        // A box that is a tab stop is activated again; for any other the window is sent its
        // command 1.
        if (ibIsTabStop(w, n)) ibActivate(w, n, PagePoint{0, 0});
        else SendMessageA(w, WM_COMMAND, 1, 0);
    }
    if (IsWindow(w)) wsSetModified(w);
    // The value is stored by now, so the answer is 1 even if the commands stopped the later steps.
    return 1;
}

int ibRunOnComplete(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 1;
    GmHandle obj = b->object;
    ibUnlockList(w);
    const std::string text = propText(obj, kIbOnCompleteTag);
    if (text.empty()) return 1;
    // A fresh block is made for the run, so the property text itself is not handed over.
    const int result = fisHooks().rcmdRunScript(w, n, gmFromStr(text.c_str()));
    if (result == 1 && IsWindow(w)) ibUpdateComputed(w);
    return result;
}

GmHandle ibListValue(HWND w, int16_t n, const char* name)
{
    Choice c;
    if (!choiceOf(w, n, &c) || !(c.options & kFloListCommands)) return nullptr;
    // The lookup uses the field's own properties and not the list given to the box. Written items
    // decide alone: a name missing there is not sought in the source.
    const std::string written = propText(c.object, kFpListItems);
    if (!written.empty()) return lookUp(written, name);
    const std::string source = propText(c.object, kFpListSource);
    return source.empty() ? nullptr : lookUp(sourceItems(w, source), name);
}

bool ibSetChoiceList(HWND w, int16_t n, const char* list)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    // Noted before the old list is freed, since it decides below whether the page's list buttons
    // have to be built.
    const bool had = b->listItems || (b->propMask & 0x0841);
    gmFree(b->listItems);
    b->listItems = list && list[0] ? gmFromStr(list) : nullptr;
    const bool given = b->listItems != nullptr;
    ibUnlockList(w);
    // The buttons are built after the unlock, and just when the box goes from no list to having
    // one.
    if (given && !had) fisBuildListButtons(w);
    return given;
}
