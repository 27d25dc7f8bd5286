// Fields linked to another record database: the named fields cleared when a
// key is not found, and link errors in the error report.
#include "runtime/rwslink.h"
#include <cstdio>
#include <cstring>
#include "fillin/fiserrlist.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibfind.h"
#include "fillin/iblink.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "formlogic/fdb.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/nm.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/rcdimport.h"

namespace {
// The full path of the box's linked database; empty without one.
std::string linkedPath(HWND w, const InputBoxRec* box)
{
    // ibLinkPath hands back a block that is this function's to free. The text is copied out under
    // the lock, and the inner scope ends so that the lock is released before gmFree.
    GmHandle full = ibLinkPath(w, box);
    std::string path;
    {
        GmLock<char> t(full);
        // The length is bounded by the block's size, so a path without a terminator still ends
        // inside the block.
        if (t) path.assign(t.get(), strnlen(t.get(), gmSize(full)));
    }
    gmFree(full);
    return path;
}

// The names of the linked database's fields, one a line; none when its
// definition cannot be read.
GmHandle linkedFieldNames(const std::string& path, const char* keyName)
{
    GmHandle formId = nullptr;
    // The call is made for the FormID it puts into formId; the key list it returns is not needed
    // and is freed at once.
    gmFree(dbuGetKeyList(path.c_str(), keyName, &formId, nullptr));
    if (!formId) return nullptr;
    int16_t count = 0;
    GmHandle names = fdbListNamedFields(formId, '\n', &count);
    gmFree(formId);
    return names;
}
}  // namespace

int rwsClearNamedFields(HWND w, const char* names, char separator, const char* skip, bool repaint)
{
    if (!names) return 0;
    int cleared = 0;
    const char* p = names;
    while (*p) {
        const char* end = strchr(p, separator);
        if (!end) end = p + strlen(p);
        char name[kRwsLinkNameMax + 1] = "";
        const size_t n = static_cast<size_t>(end - p) < kRwsLinkNameMax ? static_cast<size_t>(end - p) : kRwsLinkNameMax;
        memcpy(name, p, n);
        name[n] = 0;
        // Moves on before any of the skips below, so each continue makes progress. In
        // "City\n\nZip" the second pass sees an empty name and is skipped; after "Zip" p rests on
        // the terminator and the loop ends.
        p = *end ? end + 1 : end;
        if (!name[0] || (skip && lstrcmpiA(name, skip) == 0)) continue;
        const int16_t box = ibFindByName(w, name);
        if (box < 0) continue;
        if (repaint) ibInvalidate(w, box);
        InputBoxRec* b = ibLockBox(w, box);
        if (!b) continue;
        if (b->value) {
            ibFreeValue(b);
            // A flag, not a count: it stays 1 however many values are freed.
            cleared = 1;
        }
        ibUnlockList(w);
    }
    return cleared;
}

std::string rwsLinkErrorText(HWND w, const InputBoxRec* box, const char* text, int code)
{
    char typeName[64] = "";
    char name[kRwsLinkNameMax + 1] = "";
    if (box) {
        obGetTypeName(box->kind, typeName);
        // Copies 32 bytes into a zeroed buffer of 33, so a name that fills its whole field is
        // still terminated.
        memcpy(name, box->name, kRwsLinkNameMax);
    }
    const char* head = code == kRwsLinkNotFound ? "Could not find the database to link:\r\n %s\r\n at: \r\n %s, Name = %s\r\n"
                                                : "Database link error:\r\n %s\r\n at: \r\n %s, Name = %s\r\n";
    char out[1024];
    snprintf(out, sizeof out, head, text ? text : "", typeName, name);
    std::string all = out;
    char more[256] = "";
    // Only a positive code other than kRwsLinkNotFound is looked up as a string; 0 or a negative
    // code gives the general heading without a further line.
    if (code != kRwsLinkNotFound && code > 0 && msgLoadString(w, code, more) > 0) all += more;
    return all;
}

void rwsLinkReport(HWND w, const InputBoxRec* box, const char* text, int code)
{
    const std::string all = rwsLinkErrorText(w, box, text, code);
    errReportAdd(w, box ? box->index : static_cast<int16_t>(-1), 0, all.c_str(), nullptr);
}

bool rwsLinkOnLeave(HWND w, InputBoxRec* box, bool clearIfNone)
{
    if (!box || !box->linkedDbPath || !box->value) return false;
    char text[256] = "";
    if (valToText(text, sizeof text, box->value, box->format) <= 0 || !text[0]) return false;
    const std::string path = linkedPath(w, box);
    if (path.empty()) return false;
    if (!flExists(path.c_str())) {
        rwsLinkReport(w, box, path.c_str(), kRwsLinkNotFound);
        return false;
    }
    char key[kRwsLinkNameMax + 1] = "";
    memcpy(key, box->name, kRwsLinkNameMax);
    char name[kRwsLinkNameMax + 1] = "";
    GmHandle image = dbuFindRcdByText(path.c_str(), key, text, name);
    // A record that was found settles the call: even if its import yields 0, the named fields are
    // not cleared.
    if (image) {
        const int imported = rcdImportImage(w, image);
        gmFree(image);
        return imported != 0;
    }
    if (!clearIfNone) return false;
    GmHandle names = linkedFieldNames(path, key);
    {
        // rwsClearNamedFields walks to a terminator, so the block must contain one. The key is
        // passed as the name to skip, which keeps the value just entered in the field.
        GmLock<char> t(names);
        if (t && memchr(t.get(), 0, gmSize(names))) rwsClearNamedFields(w, t.get(), '\n', key, true);
    }
    gmFree(names);
    return false;
}
