// The language and personal dictionary choices, and the Spell popup.
#include <windows.h>
#include <cstring>
#include <string>
#include "editor/spcheck.h"
#include "editor/spdict.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/sel.h"

// Lets the user pick the lexicon language or the personal dictionary, and offers both together
// with the check in a popup. Each choice hands a newline-separated list to a list dialog, copies
// the answer out under a lock and stores it through the spdict setters. The language comes back as
// a name, so it is matched against the names of the languages present. The popup only posts the
// chosen command, which the frame handles later from its message queue.
int spChooseLanguage(HWND window)
{
    const std::vector<int> present = spPresentLanguages();
    if (present.empty()) {
        msgErrorId(window, kSpMsgNoWordList);
        return 0;
    }
    std::string list;
    for (int i : present) list += std::string(spLanguage(i).name) + "\n";
    GmHandle items = gmFromStr(list.c_str());
    const int16_t current = spGetLanguageIndex();
    GmHandle chosen = lbxSelectInit(window, "Select Dictionary Language", items, '\n',
                                    current >= 0 ? spLanguage(current).name : "");
    gmFree(items);
    if (!chosen) return 0;
    std::string name;
    {
        GmLock<char> t(chosen);
        if (t) name = t.get();
    }
    gmFree(chosen);
    for (int i : present)
        if (name == spLanguage(i).name) {
            spSetLanguage(i);
            return 1;
        }
    return 0;
}

int spChooseDictionary(HWND window)
{
    std::string bytes;
    if (!spReadList(&bytes)) return 0;
    // A new list file ends with a NUL: the list is the text before it.
    bytes = bytes.c_str();
    GmHandle list = gmFromStr(bytes.c_str());
    // One byte more than the longest name and zeroed, so a strncpy of up to 32 bytes leaves the
    // final NUL in place.
    char name[kSpDictNameMax + 1] = "";
    strncpy(name, spPersonalName().c_str(), kSpDictNameMax);
    const int ok = strlistPick(window, "Custom Dictionaries", "Dictionary Name", "Custom Dictionary", &list, '\n',
                               name, kSpDictNameMax);
    if (ok) {
        spSetPersonalName(name);
        std::string back;
        if (list) {
            GmLock<char> t(list);
            if (t) back = t.get();
        }
        spWriteList(back);
    }
    gmFree(list);
    return ok;
}

int spSpellPopup(HWND frame, POINT screen)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    AppendMenuA(menu, MF_STRING, kSpCmdCheck, "&Check...");
    AppendMenuA(menu, MF_STRING, kSpCmdDictionary, "Custom &Dictionary...");
    AppendMenuA(menu, MF_STRING, kSpCmdLanguage, "&Language...");
    // TPM_RETURNCMD makes the call return the command id instead of sending it to the frame; 0
    // means nothing was chosen, and then nothing is posted.
    const int chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, 0, frame, nullptr);
    DestroyMenu(menu);
    if (chosen) PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
    return chosen;
}
