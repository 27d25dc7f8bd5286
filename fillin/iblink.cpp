// A field's database link read into its box.
#include "fillin/iblink.h"
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "formlogic/fldrec.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"

namespace {
// The block's size bounds the read, so a text without a closing zero does not run past its block.
std::string linkTextOf(GmHandle h)
{
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}
}  // namespace

GmHandle ibLinkPath(HWND w, const InputBoxRec* box)
{
    if (!box || !box->linkedDbPath) return nullptr;
    const std::string ref = linkTextOf(box->linkedDbPath);
    return ref.empty() ? nullptr : dbuGetDbPath(w, ref.c_str());
}

// The old keys go before anything can fail, so a failed read leaves the box without keys rather
// than with those of an earlier link. The box owns both new blocks.
bool ibMakeLinkKeys(HWND w, InputBoxRec* box)
{
    if (!box) return false;
    gmFree(box->keyValues);
    gmFree(box->keyList);
    box->keyValues = box->keyList = nullptr;
    box->keyCount = 0;
    GmHandle full = ibLinkPath(w, box);
    const std::string path = linkTextOf(full);
    gmFree(full);
    if (path.empty()) return false;
    if (!flExists(path.c_str())) {
        fisHooks().rwsReportLinkError(w, box, path.c_str(), 1);
        return false;
    }
    // The name may fill all 32 bytes without a closing zero; the 33rd byte supplies it.
    char key[33] = "";
    memcpy(key, box->name, 32);
    int32_t count = 0, stamp = 0;
    GmHandle formId = nullptr;
    box->keyList = fisHooks().dbuCreateKeyData(path.c_str(), key, &count, nullptr, &formId, &stamp);
    box->keyCount = box->keyList ? count : 0;
    const int32_t idBytes = formId ? static_cast<int32_t>(gmSize(formId)) : 0;
    // The block is the 8-byte head followed by the FormID: an id of 20 bytes makes 28. Without an
    // id the block is just the head, which ibLinkStatMode still accepts while ibLinkFormId answers
    // none.
    box->keyValues = gmReAlloc(nullptr, static_cast<int32_t>(sizeof(IbLinkRead)) + idBytes);
    if (box->keyValues) {
        GmLock<unsigned char> v(box->keyValues);
        const IbLinkRead head = {flStatMode(path.c_str()), stamp};
        memcpy(v.get(), &head, sizeof head);
        GmLock<unsigned char> id(formId);
        if (id && idBytes) memcpy(v.get() + sizeof head, id.get(), static_cast<size_t>(idBytes));
    }
    gmFree(formId);
    // A missing key list does not count as failure here; ibListButton tells the user that there
    // are no items.
    return box->keyValues != nullptr;
}

bool ibReloadLink(HWND w, InputBoxRec* box) { return ibMakeLinkKeys(w, box); }

bool ibInitLinkedDb(HWND w, InputBoxRec* box)
{
    if (!box || !box->object || !box->name[0]) return false;
    GmHandle ref = fldGetPropDup(box->object, kFpLinkedDb);
    const std::string text = linkTextOf(ref);
    gmFree(ref);
    if (text.empty()) return false;
    // The old reference is freed only once the field has named a new one, so an empty property
    // leaves the box's link as it was. When only the key read fails, the new reference stays in
    // the box.
    gmFree(box->linkedDbPath);
    box->linkedDbPath = gmFromBytes(text.c_str(), static_cast<int32_t>(text.size() + 1));
    return box->linkedDbPath && ibMakeLinkKeys(w, box);
}

uint32_t ibLinkStatMode(const InputBoxRec* box)
{
    if (!box || !box->keyValues || gmSize(box->keyValues) < sizeof(IbLinkRead)) return 0;
    GmLock<IbLinkRead> v(box->keyValues);
    return v ? v->statMode : 0;
}

GmHandle ibLinkFormId(const InputBoxRec* box)
{
    if (!box || !box->keyValues || gmSize(box->keyValues) <= sizeof(IbLinkRead)) return nullptr;
    GmLock<unsigned char> v(box->keyValues);
    return v ? gmFromBytes(v.get() + sizeof(IbLinkRead), static_cast<int32_t>(gmSize(box->keyValues) - sizeof(IbLinkRead)))
             : nullptr;
}

namespace {
int32_t fieldOptions(const InputBoxRec* box)
{
    if (!box || !box->object) return 0;
    GmLock<ObjRec> r(box->object);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d ? d->linkOptions : 0;
}
}  // namespace

// For options 0x3000000 the result is 0x1000000, with *clearOnMiss 0 and *mustMatch 0. A box
// without a field reads as options 0, which gives *clearOnMiss 1.
int32_t ibLinkOptions(const InputBoxRec* box, int* clearOnMiss, int* mustMatch)
{
    const int32_t o = fieldOptions(box);
    if (clearOnMiss) *clearOnMiss = (o & kIbLinkKeepOnMiss) ? 0 : 1;
    if (mustMatch) *mustMatch = (o & kIbLinkMustMatch) ? 1 : 0;
    return o & kIbLinkLookUp;
}

int32_t ibLinkPickOption(const InputBoxRec* box) { return fieldOptions(box) & kIbLinkPick; }
