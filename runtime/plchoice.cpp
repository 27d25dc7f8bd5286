// A pick list's choice applied to the current box, and the arrow keys'
// steps through a list box's items.
#include "runtime/plist.h"
#include <cstring>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibevent.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldrec.h"
#include "foundation/dw.h"
#include "foundation/map.h"
#include "workspace/wsview.h"

namespace {
// Applies a chosen list item to the current box and lets the arrow keys walk through the items. A
// choice from the dropped list comes in through plOnSelect and a key through plKeyStep; both end
// in plApplyChoice, which sets the value, recomputes, and runs the item's commands and then the
// exit commands. The stepping position is kept with the window by fisSetListStep, and plStepOn
// must have switched stepping on before keys count.
std::string trimmedChoice(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// A final line end adds no item, but an empty line inside counts: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The value part of an item: trimmed, cut before "::" when items carry
// commands.
std::string valuePart(const std::string& item, bool commands)
{
    std::string v = item;
    if (commands) {
        const size_t cut = v.find("::");
        if (cut != std::string::npos) v.erase(cut);
    }
    return trimmedChoice(v);
}
}  // namespace

std::string plItemCommands(const std::string& items, const std::string& value)
{
    const std::string wanted = trimmedChoice(value);
    for (const std::string& line : linesOf(items)) {
        const size_t cut = line.find("::");
        if (cut == std::string::npos) continue;
        // The first line with the same trimmed value wins: for "Yes :: run" and the value "Yes"
        // the result is "run".
        if (trimmedChoice(line.substr(0, cut)) == wanted) return trimmedChoice(line.substr(cut + 2));
    }
    return std::string();
}

int plApplyChoice(HWND w, const char* text, bool moveOn)
{
    const int16_t n = fisCurBox(w);
    if (n < 0 || !text) return 0;
    SetFocus(w);
    // An open text edit is ended before the choice is set, so the chosen text is the later of the
    // two.
    ibEndTextEdit(w, 1);
    ibSetValueTextAt(w, n, text, static_cast<int32_t>(strlen(text)) + 1);
    InvalidateRect(w, nullptr, FALSE);
    ibUpdateComputed(w);
    int result = 1;
    InputBoxRec box = {};
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        // Copied so that the list is unlocked again before commands run.
        box = *b;
        ibUnlockList(w);
    }
    if (plListOptions(&box) & kFloListCommands) {
        const std::string commands = plItemCommands(plBoxItems(w, &box), text);
        // The runner takes the copy over.
        if (!commands.empty()) result = fisHooks().rcmdRunScript(w, n, gmFromStr(commands.c_str()));
    }
    // Exit commands run only when the item's commands, if there were any, returned 1.
    if (result == 1) result = ibRunEntryExit(w, n, false, kFpExitCmds);
    wsSetModified(w);
    // The commands may have closed the window, so it is tested before the message is sent.
    if (moveOn && result == 1 && IsWindow(w)) SendMessageA(w, WM_COMMAND, 1, 0);
    return result;
}

int plOnSelect(HWND w, WPARAM wp, LPARAM lp)
{
    GmHandle chosen = cbInplaceNotify(wp, reinterpret_cast<HWND>(lp));
    if (!chosen) return 0;
    std::string text;
    {
        GmLock<char> p(chosen);
        if (p) text.assign(p.get(), strnlen(p.get(), gmSize(chosen)));
    }
    // The returned block belongs to this method, which frees it once the text is copied.
    gmFree(chosen);
    if (fisCurBox(w) < 0) return 0;
    plApplyChoice(w, text.c_str(), true);
    return 1;
}

int plStepOn(HWND w)
{
    fisSetListStep(w, true, -1);
    return 1;
}

int plStepOff(HWND w)
{
    fisSetListStep(w, false, -1);
    return 1;
}

bool plKeyStep(HWND w, int16_t n, UINT key)
{
    int32_t position = -1;
    if (!fisGetListStep(w, &position)) return false;
    if (key != VK_UP && key != VK_DOWN) return false;
    InputBoxRec box = {};
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        box = *b;
        ibUnlockList(w);
    } else {
        return false;
    }
    const std::vector<std::string> items = linesOf(plBoxItems(w, &box));
    // Stepping starts at -1, so the first Down gives item 0, while Up gives -2 and is refused.
    const int32_t next = key == VK_UP ? position - 1 : position + 1;
    if (next < 0 || next >= static_cast<int32_t>(items.size())) return false;
    const std::string value = valuePart(items[static_cast<size_t>(next)],
                                        (plListOptions(&box) & kFloListCommands) != 0);
    fisSetListStep(w, true, next);
    plApplyChoice(w, value.c_str(), false);
    return true;
}
