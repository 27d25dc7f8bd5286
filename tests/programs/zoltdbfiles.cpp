// Record databases and forms for the runtime's record tests.
#include "tests/programs/zoltdbfiles.h"
#include <cstring>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibmodelhooks.h"
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "tests/fillin/ibtest_util.h"
#include "workspace/wsmodelhooks.h"

namespace zoltdb {
namespace {
// The object kinds and model hooks the runtime registers, once.
void knowKinds()
{
    static const bool kinds = (obkRegisterAll(), uobRegisterKind(), wsRegisterModelHooks(),
                               ibRegisterModelHooks(), true);
    (void)kinds;
}

// The form at the path in a hidden page window of this process, its boxes
// built as the runtime builds them.
class FormHere {
public:
    explicit FormHere(const std::string& path)
    {
        knowKinds();
        host_ = newHost();
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, nullptr);
        if (!form) return;
        view_ = fistest::pageWindow(host_, form);
        wsSetFileName(view_, path.c_str());
        fisBuildPage(view_, 0, false);
    }
    ~FormHere() { DestroyWindow(host_); }
    FormHere(const FormHere&) = delete;
    FormHere& operator=(const FormHere&) = delete;
    HWND view() const { return view_; }
private:
    HWND host_ = nullptr;
    HWND view_ = nullptr;
};

// The object of the page's list with the name; none when absent.
GmHandle objectNamed(GmHandle page, const char* name)
{
    for (GmHandle o = pgGetFirstObj(page); o; o = obGetNext(o)) {
        char own[32] = "";
        obGetName(o, own);
        if (strcmp(own, name) == 0) return o;
    }
    return nullptr;
}

}  // namespace

// A new database of the form beside it holding one record of the values
// (field name to typed text) under the name.
bool writeDatabase(const std::string& form, const std::string& db, const std::map<std::string, std::string>& values,
                   const char* name)
{
    FormHere f(form);
    if (!f.view() || !rcdCreateFormDb(f.view(), db.c_str())) return false;
    if (!name) return true;
    GmHandle id = rcdBuildFormId(f.view());
    GmHandle img = rcdEmptyImage(id);
    for (const auto& v : values) img = img ? rcdSetNamedText(img, id, v.first.c_str(), v.second.c_str()) : nullptr;
    GmHandle lib = rcdDescWithPath(f.view(), db.c_str());
    const bool ok = img && rcdDbAppend(f.view(), lib, img, name) == 1;
    olbFreeLib(lib);
    gmFree(img);
    gmFree(id);
    return ok;
}

// One more record of the values under the name in an existing database.
bool appendRecord(const std::string& form, const std::string& db, const std::map<std::string, std::string>& values,
                  const char* name)
{
    FormHere f(form);
    if (!f.view()) return false;
    GmHandle id = rcdBuildFormId(f.view());
    GmHandle img = rcdEmptyImage(id);
    for (const auto& v : values) img = img ? rcdSetNamedText(img, id, v.first.c_str(), v.second.c_str()) : nullptr;
    GmHandle lib = rcdDescWithPath(f.view(), db.c_str());
    const bool ok = img && rcdDbAppend(f.view(), lib, img, name) == 1;
    olbFreeLib(lib);
    gmFree(img);
    gmFree(id);
    return ok;
}

// The text of the named field of the named record in the database.
std::string storedText(const std::string& form, const std::string& db, const char* record, const char* fieldName)
{
    FormHere f(form);
    GmHandle lib = rcdDescWithPath(f.view(), db.c_str());
    GmHandle img = olbReadObjNamed(nullptr, lib, record);
    GmHandle id = rcdBuildFormId(f.view());
    GmHandle v = rcdGetNamedValue(img, id, fieldName);
    std::string s = v ? fistest::textOf(v) : "<none>";
    gmFree(v);
    gmFree(id);
    gmFree(img);
    olbFreeLib(lib);
    return s;
}

// A form of one text field without a value of its own.
bool writePlainForm(const std::string& path)
{
    GmHandle form = ibtest::formOf({{ibtest::field("Name", 3, ibtest::at(720, 720))}});
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}

// A copy of the form with the named field's exit commands set: its first
// page is read into memory, so that the save writes that page from there and
// copies the others from the file read.
bool writeExitCommands(const std::string& from, const std::string& to, const char* fieldName,
                       const std::string& commands)
{
    knowKinds();
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, from.c_str(), 0, &page);
    if (!form) return false;
    GmHandle field = objectNamed(page, fieldName);
    // Handles are stable: the grown field stays where the page links it.
    const bool set = field && fldSetProp(field, kFpExitCmds, commands.c_str(),
                                         static_cast<int32_t>(commands.size()) + 1) == field;
    bool has = false;
    if (GmHandle back = set ? fldGetPropDup(field, kFpExitCmds) : nullptr) {
        has = true;
        gmFree(back);
    }
    const bool saved = has && qzfSaveForm(nullptr, to.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// The exit commands of the named field of the form's first page.
std::string exitCommandsOf(const std::string& form, const char* fieldName)
{
    knowKinds();
    GmHandle page = nullptr;
    GmHandle f = qzfOpenForm(nullptr, form.c_str(), 0, &page);
    GmHandle field = f ? objectNamed(page, fieldName) : nullptr;
    GmHandle text = field ? fldGetPropDup(field, kFpExitCmds) : nullptr;
    std::string out = "<none>";
    if (text) {
        GmLock<char> t(text);
        out.assign(t.get(), strnlen(t.get(), gmSize(text)));
    }
    gmFree(text);
    frmFree(f);
    return out;
}

}  // namespace zoltdb
