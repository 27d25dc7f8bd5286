// Importing one record of another database into a page window's form, for
// the command language: by record name, or by the first record whose named
// field equals a value.
#include "runtime/rwshist.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/valconv.h"
#include "formlogic/fdb.h"
#include "foundation/gmowner.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"

namespace {
using Block = GmOwner;

// The form's record with every field of the same name as a named field of
// the other database set from the other record's value; 1 when at least
// one field was taken and the record loaded.
int importByNames(HWND page, GmHandle image, GmHandle otherId, const char* dbPath)
{
    Block own(rcdFormIdOf(page));
    Block names(fdbReadNamedFields(dbPath, '\n'));
    Block target(rcdMakeImage(page));
    if (!own.get() || !names.get() || !target.get()) return 0;
    std::string list;
    {
        GmLock<char> t(names.get());
        if (t) list.assign(t.get(), strnlen(t.get(), gmSize(names.get())));
    }
    int taken = 0;
    size_t at = 0;
    while (at <= list.size()) {
        size_t stop = list.find('\n', at);
        if (stop == std::string::npos) stop = list.size();
        const std::string name = list.substr(at, stop - at);
        at = stop + 1;
        if (name.empty()) continue;
        int16_t type = 0;
        Block value(rcdGetNamedValueEx(image, otherId, name.c_str(), &type));
        if (!value.get()) continue;
        char text[4096] = "";
        valToText(text, sizeof text, value.get(), 0);
        if (GmHandle set = rcdSetNamedText(target.get(), own.get(), name.c_str(), text)) {
            target.release();
            target.reset(set);
            ++taken;
        }
    }
    return taken > 0 ? rcdStore().loadImage(page, target.get()) : 0;
}

// Loads the other database's record: as it is when the definitions fit,
// else field by field through the names.
int importImage(HWND page, GmHandle image, GmHandle otherId, const char* dbPath)
{
    Block own(rcdFormIdOf(page));
    const int done = own.get() && dbCompareFormId(own.get(), otherId) == kRcdCompatible
                         ? rcdStore().loadImage(page, image)
                         : importByNames(page, image, otherId, dbPath);
    if (done && IsWindow(page)) InvalidateRect(page, nullptr, TRUE);
    return done;
}
}  // namespace

int rcdImportFromDb(HWND page, const char* dbPath, const char* recordName)
{
    if (!page || !IsWindow(page) || !dbPath || !*dbPath || !recordName || !*recordName) return 0;
    Block image(rcdStore().readImage(page, dbPath, recordName));
    Block formId(image.get() ? fdbRead(dbPath) : nullptr);
    if (!image.get() || !formId.get() || !IsWindow(page)) return 0;
    return importImage(page, image.get(), formId.get(), dbPath);
}

int rcdImportByField(HWND page, const char* dbPath, const char* fieldName, GmHandle value)
{
    if (!page || !IsWindow(page) || !dbPath || !*dbPath || !fieldName || !value) return 0;
    char name[32] = "";
    Block formId;
    Block image(dbuSearchRcdA2(dbPath, fieldName, value, name, formId.out()));
    if (!image.get() || !formId.get() || !IsWindow(page)) return 0;
    return importImage(page, image.get(), formId.get(), dbPath);
}
