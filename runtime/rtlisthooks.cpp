// List hooks of the runtime.
#include "runtime/rtlisthooks.h"
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "formlogic/fldrec.h"
#include "foundation/valtext.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "runtime/plist.h"

namespace {
// Answers the engine's questions about list fields and records its requests to drop a list down.
// The checks read the field's type and link options from its locked object record and compare the
// entry with the item text from plBoxItems. The requests set the pick state and value, then switch
// the list's stepping on or off.
int32_t linkOptionsOf(GmHandle field, int16_t* type)
{
    *type = 0;
    GmLock<ObjRec> r(field);
    if (!r) return 0;
    *type = r->type;
    const EntryFieldData* d = fldDataOf(r.get());
    return d ? d->linkOptions : 0;
}

std::string trimmedItem(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

std::vector<std::string> itemsOf(const std::string& text, bool commands)
{
    std::vector<std::string> items;
    size_t at = 0;
    // The equal case matters: empty text gives one empty item, and so does a newline at the end.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(at, end - at);
        if (commands) {
            // With commands, "Red::x" on one line and "Blue" on the next become "Red" and "Blue".
            const size_t cut = item.find("::");
            if (cut != std::string::npos) item.erase(cut);
        }
        items.push_back(trimmedItem(item));
        at = end + 1;
    }
    return items;
}

}  // namespace

bool rtListOnly(GmHandle field)
{
    int16_t type = 0;
    const int32_t options = linkOptionsOf(field, &type);
    return type == kObtListField && (options & kFloListOnly);
}

bool rtEntryInList(HWND w, InputBoxRec* box)
{
    if (!box || !box->value || valKind(box->value) != kValText) return true;
    char text[1024] = "";
    valCopyText(box->value, text, sizeof text);
    const std::string entry = trimmedItem(text);
    if (entry.empty()) return true;
    const std::string items = plBoxItems(w, box);
    // A field that offers nothing cannot rule an entry out, so the entry passes.
    if (trimmedItem(items).empty()) return true;
    int16_t type = 0;
    // Read from the field object, not the box, as the link options belong to the field.
    const bool commands = (linkOptionsOf(box->object, &type) & kFloListCommands) != 0;
    for (const std::string& item : itemsOf(items, commands))
        if (!item.empty() && _stricmp(item.c_str(), entry.c_str()) == 0) return true;
    return false;
}

void rtRequestList(HWND w)
{
    fisSetPickState(w, 1);
    // -1 means no item is picked yet; the state and value are set before stepping starts.
    fisSetPickValue(w, -1);
    plStepOn(w);
}

void rtClearListRequest(HWND w, int16_t)
{
    fisSetPickState(w, 0);
    fisSetPickValue(w, -1);
    plStepOff(w);
}
