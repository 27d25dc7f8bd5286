// The "File Option" exchange: the form's options gathered into one record
// for the sheet and written back in a fixed order on OK; and the fields a
// record can be named after.
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "foundation/dlist.h"
#include "formlogic/fdo.h"
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/fopsheet.h"
#include "workspace/frmdlgs.h"
#include "workspace/wsobj.h"

namespace {
enum { kDataText = 3, kMaxWalk = 100000 };

// A copy of a text resource with its NUL; none when absent or empty.
GmHandle resText(GmHandle form, uint32_t tag)
{
    const int16_t n = frmGetResLen(form, tag);
    if (n <= 0) return nullptr;
    unsigned char* p = frmGetRes(form, tag);
    if (!p) return nullptr;
    const size_t len = strnlen(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    GmHandle h = nullptr;
    if (len) {
        h = gmReAlloc(nullptr, static_cast<int32_t>(len) + 1);
        if (GmLock<char> d{h}) memcpy(d.get(), p, len);
    }
    gmUnlock(form);
    return h;
}

// Stores a text block as a resource with its NUL (none or empty removes
// it); answers the form, or the form as it was when the store fails.
GmHandle putText(GmHandle form, uint32_t tag, GmHandle text)
{
    size_t len = 0;
    GmLock<char> p(text);
    if (p) len = strnlen(p.get(), gmSize(text));
    if (!len) {
        if (!frmGetResLen(form, tag)) return form;
        GmHandle f = frmSetRes(form, tag, nullptr, 0);
        return f ? f : form;
    }
    std::string s(p.get(), len);
    GmHandle f = frmSetRes(form, tag, s.c_str(), static_cast<int32_t>(len) + 1);
    return f ? f : form;
}

// Whether a top-level object may name a record: an entry or list field
// with a name, holding text on one line.
bool isRecordNameField(GmHandle obj, char name[32])
{
    GmLock<ObjRec> r(obj);
    if (!r || (r->type != kObtEntry && r->type != kObtListField)) return false;
    const EntryFieldData* d = fldDataOf(r.get());
    if (!d || d->dataType != kDataText || (d->textFlags & kFtfMultiline)) return false;
    obGetName(obj, name);
    return name[0] != 0;
}
}  // namespace

GmHandle frmTextFieldNames(HWND view, char separator)
{
    GmHandle list = nullptr;
    int walked = 0;
    for (GmHandle obj = wsGetFirstObj(view); obj && walked < kMaxWalk; obj = obGetNext(obj), ++walked) {
        char name[32] = "";
        if (isRecordNameField(obj, name)) list = dlAppend(list, separator, name);
    }
    return list;
}

void frmFileOptionFill(HWND view, GmHandle form, FileOptionRec* rec)
{
    if (!rec) return;
    memset(rec, 0, sizeof *rec);
    if (!form) return;
    rec->flags = frmGetOptions(form);
    rec->dataOptions = fdoGet(form);
    rec->id = frmGetFormId(form);
    rec->title = frmGetTitle(form);
    rec->description = frmGetDescription(form);
    rec->author = frmGetAuthor(form);
    rec->recordField = resText(form, kFrmResRecordField);
    rec->fieldNames = frmTextFieldNames(view, '\n');
}

GmHandle frmFileOptionStore(GmHandle form, const FileOptionRec* rec)
{
    if (!form || !rec) return form;
    frmSetOptions(form, rec->flags);
    if (GmHandle g = fdoSet(form, rec->dataOptions)) form = g;
    form = putText(form, kFrmResRecordField, rec->recordField);
    form = putText(form, kFrmResFormId, rec->id);
    form = putText(form, kFrmResTitle, rec->title);
    form = putText(form, kFrmResDescription, rec->description);
    return putText(form, kFrmResAuthor, rec->author);
}

bool frmFileOptionDlg(HWND view, GmHandle* form)
{
    if (!form || !*form) return false;
    FileOptionRec rec;
    frmFileOptionFill(view, *form, &rec);
    const bool ok = fopSheet(view, &rec, appGetLevel()) > 0;
    if (ok) *form = frmFileOptionStore(*form, &rec);
    fopFreeRec(&rec);
    return ok;
}
