// The message line's texts for the box under the pointer.
#include "fillin/ibprompt.h"
#include <cstdio>
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibquery.h"
#include "fillin/msgline.h"
#include "formlogic/fdo.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "foundation/gm.h"
#include "model/objtypes.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

// Gathers the name, data type and help message of a box and hands them to the message line.
// ibPromptParts copies what it needs while the box list is locked and fetches the help text after
// the unlock. fisShowBoxPrompt starts from empty parts and calls msgwSetAll in every case, so a
// negative index or a hidden status replaces the earlier prompt with nothing.
bool ibNamesFile(HWND w, int16_t n)
{
    switch (ibGetDataType(w, n)) {
    case 12:
    case 13:
    case 20:
    case 21:
    case 23: return true;
    default: return false;
    }
}

bool ibPromptParts(HWND w, int16_t n, char* name, size_t nameSize, int16_t* dataType, char* help, size_t helpSize)
{
    if (name && nameSize) name[0] = 0;
    if (help && helpSize) help[0] = 0;
    if (dataType) *dataType = 0;
    GmHandle object = nullptr;
    {
        const InputBoxRec* b = ibLockBox(w, n);
        if (!b) return false;
        char own[33];
        // A name may fill all 32 bytes with no terminator, so the copy adds one.
        memcpy(own, b->name, 32);
        own[32] = 0;
        // A table's head box stands for the whole table: its name alone.
        const bool cell = b->kind == kObtTable && b->column != kIbTableHead;
        const bool field = fldIsEntryType(b->kind);
        if (name && nameSize) {
            // Column 2, row 5 of a table named Items reads "Items (2, 5)".
            if (cell) snprintf(name, nameSize, "%s (%d, %d)", own, b->column, b->row);
            else snprintf(name, nameSize, "%s", own);
        }
        if (dataType && (cell || field)) *dataType = b->dataType;
        // Other kinds leave object empty and so get no help text.
        if (field) object = b->object;
        ibUnlockList(w);
    }
    if (object && help && helpSize) {
        GmHandle text = fldGetPropDup(object, kFpHelp);
        if (text) {
            GmLock<char> t(text);
            // The text is bounded by its block's size, as it may lack a terminator.
            if (t) snprintf(help, helpSize, "%.*s", static_cast<int>(strnlen(t.get(), gmSize(text))), t.get());
        }
        gmFree(text);
    }
    return true;
}

void fisShowBoxPrompt(HWND w, int16_t n)
{
    char name[80] = "", help[256] = "";
    int16_t type = 0;
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    const bool hidden = form && !fdoShowStatus(form);
    if (n >= 0 && !hidden) ibPromptParts(w, n, name, sizeof name, &type, help, sizeof help);
    msgwSetAll(name, type, help);
}
