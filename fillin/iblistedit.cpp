// The list-editing command of list fields: the list a field takes its items
// from, edited in place when the field allows it.
#include <cstring>
#include <string>
#include "fillin/flogdlg.h"
#include "fillin/ibaccess.h"
#include "formlogic/fldrec.h"
#include "foundation/lsedit.h"
#include "foundation/pwd.h"
#include "model/obj.h"
#include "model/objtypes.h"

namespace {
std::string editTextOf(GmHandle h)
{
    std::string s;
    if (GmLock<char> t = GmLock<char>(h)) s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    return s;
}

// The field's object and list flags when it is an editable list field
// without items of its own.
bool editableList(HWND w, int16_t n, GmHandle* obj, int32_t* flags, GmHandle* ownSource)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    *obj = b->object;
    *ownSource = b->members;
    const bool list = b->kind == kObtListField;
    ibUnlockList(w);
    GmLock<ObjRec> r(*obj);
    const EntryFieldData* d = list && r ? fldDataOf(r.get()) : nullptr;
    if (!d) return false;
    *flags = d->linkOptions;
    return (d->linkOptions & kFloListEditable) && !(d->propMask & kFpListItems);
}
}  // namespace

bool ibCanEditList(HWND w, int16_t n)
{
    GmHandle obj = nullptr, own = nullptr;
    int32_t flags = 0;
    return editableList(w, n, &obj, &flags, &own);
}

int ibEditList(HWND w, int16_t n)
{
    GmHandle obj = nullptr, own = nullptr;
    int32_t flags = 0;
    if (!editableList(w, n, &obj, &flags, &own)) return 0;
    GmHandle prop = fldGetPropDup(obj, kFpListSource);
    std::string source = prop ? editTextOf(prop) : (own ? editTextOf(own) : std::string());
    gmFree(prop);
    if (source.empty()) return 0;
    if (flags & kFloPassword) {
        // The list password is kept in clear text in the form, as forms of
        // earlier versions hold it: it locks the list against casual edits
        // and protects nothing.
        GmHandle password = fldGetPropDup(obj, kFpListPassword);
        const std::string expected = password ? editTextOf(password) : std::string();
        gmFree(password);
        if (!pwAsk(w, expected.c_str(), 2)) return 0;
    }
    const size_t cut = source.find('\n');
    const std::string path = source.substr(0, cut);
    const std::string section = cut == std::string::npos ? std::string() : source.substr(cut + 1);
    return lsEditList(w, "Edit List", path.c_str(), section.c_str(), nullptr);
}
