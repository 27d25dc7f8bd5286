// Updating stored records from the form's values.
#include "rtdatabase/dbuupdate.h"
#include <cstring>
#include "formlogic/fdb.h"
#include "foundation/flpath.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Copies named values from a record image into a stored record and saves it only if its bytes
// changed. dbuUpdateRecord opens the library, dbuUpdateInLib chooses the record name to try, and
// updateOnce reads the stored record, sets the fields, compares it with an earlier copy, appends
// it and notifies the views. Values are read through the image's FormID and placed through the
// library's own, so fields are matched by name and not by position.
std::string trimmed(const char* s)
{
    std::string t = s ? s : "";
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

bool sameBytes(GmHandle a, GmHandle b)
{
    if (gmSize(a) != gmSize(b)) return false;
    GmLock<unsigned char> pa(a), pb(b);
    return pa && pb && memcmp(pa.get(), pb.get(), gmSize(a)) == 0;
}

std::vector<std::string> allNamed(GmHandle formId)
{
    std::vector<std::string> names;
    int16_t count = 0;
    GmHandle list = fdbValueFieldArray(formId, &count);
    GmLock<FormDbFieldInfo> p(list);
    // A name may fill all 32 bytes without a NUL, hence the bounded length.
    for (int16_t i = 0; p && i < count; ++i) names.push_back(std::string(p.get()[i].name, strnlen(p.get()[i].name, 32)));
    gmFree(list);
    return names;
}

int updateOnce(HWND owner, GmHandle lib, GmHandle image, GmHandle formId, const char* name,
               const std::vector<std::string>& fields, int mode)
{
    GmHandle targetId = olbGetIdBlock(lib);
    GmHandle stored = olbReadObjNamed(owner, lib, name);
    if (!stored || !targetId) {
        gmFree(stored);
        return 0;
    }
    // The copy must be taken before the loop, which changes stored in place and may replace its
    // handle.
    GmHandle before = gmDup(stored);
    const std::vector<std::string> list = fields.empty() ? allNamed(targetId) : fields;
    for (const std::string& field : list) {
        FormDbFieldInfo info;
        // A field the target lacks, or one without a value in the image, is skipped and keeps what
        // is stored.
        if (fdbLookupField(targetId, field.c_str(), &info) != 1) continue;
        GmHandle value = rcdGetNamedValue(image, formId, field.c_str());
        if (!value) continue;
        rcdSetFieldValue(&stored, info.index, value, mode);
        gmFree(value);
    }
    int done = 0;
    // An unchanged record is not written and counts as 0, the same answer as for a record that was
    // not found.
    if (stored && before && !sameBytes(stored, before)) done = olbAppendObj(owner, lib, stored, name) ? 1 : 0;
    gmFree(before);
    gmFree(stored);
    if (done) {
        char path[kFlPathMax] = "";
        olbCopyPath(lib, path);
        rcdNotifyDataView(owner, path);
    }
    return done;
}
}  // namespace

int dbuUpdateInLib(HWND owner, GmHandle lib, GmHandle image, GmHandle formId, const char* name,
                   const std::vector<std::string>& fields, int mode)
{
    if (!lib || !image || !formId || !name) return 0;
    if (updateOnce(owner, lib, image, formId, name, fields, mode)) return 1;
    const std::string cut = trimmed(name);
    // A name without outer blanks would only repeat the first try; " Smith " is tried again as
    // "Smith".
    if (cut == name || cut.empty()) return 0;
    return updateOnce(owner, lib, image, formId, cut.c_str(), fields, mode);
}

int dbuUpdateRecord(HWND owner, GmHandle image, GmHandle formId, const char* path, const char* name,
                    const std::vector<std::string>& fields, int mode)
{
    if (!path || !path[0] || !formId) return 0;
    // The descriptor gets a copy of the FormID, as the caller's own is still needed to read the
    // image.
    GmHandle lib = rcdNewDbDesc(owner, gmDup(formId), path, dbCompareLayout);
    if (!lib) return 0;
    int done = 0;
    if (olbLoadIdBlock(owner, lib)) done = dbuUpdateInLib(owner, lib, image, formId, name, fields, mode);
    olbFreeLib(lib);
    return done;
}
