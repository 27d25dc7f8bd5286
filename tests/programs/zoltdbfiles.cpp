// Record databases and forms for the runtime's record tests.
#include "tests/programs/zoltdbfiles.h"
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibmodelhooks.h"
#include "model/frm.h"
#include "model/pfile.h"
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
// The form at the path in a hidden page window of this process, its boxes
// built as the runtime builds them.
class FormHere {
public:
    explicit FormHere(const std::string& path)
    {
        static const bool kinds = (obkRegisterAll(), uobRegisterKind(), wsRegisterModelHooks(),
                                   ibRegisterModelHooks(), true);
        (void)kinds;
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

}  // namespace zoltdb
