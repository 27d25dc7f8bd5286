// Helpers of the input-box tests: field, control and table objects laid on
// pages of a form shown in a page window with a fill-in state, the boxes of
// the shown page built, and the names of a box array in order.
#pragma once
#include "tests/fillin/fistest_util.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibmsgtext.h"
#include "formlogic/fdo.h"
#include "model/frm.h"
#include "model/pg.h"
#include "tests/formlogic/fldmake.h"
#include "tests/tables/tbtest_util.h"

namespace ibtest {

// A rectangle whose top-left corner is (left, top), 1440 x 360.
inline PageRect at(int32_t left, int32_t top) { return PageRect{left, top, left + 1440, top + 360}; }

inline GmHandle named(GmHandle h, const char* name)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%s", name);
    return obSetName(h, buf);
}

// An entry field (or list or equation field) of the data type.
inline GmHandle field(const char* name, int16_t dataType, const PageRect& r, int16_t type = kObtEntry,
                      int16_t maxChars = -1)
{
    GmHandle h = named(makeField(type, 1, 0, -240, r), name);
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->dataType = dataType;
    d->maxChars = maxChars;
    d->fillMode = type == kObtEquationField ? 2 : 1;
    return h;
}

inline GmHandle withProp(GmHandle h, uint32_t tag, const char* text)
{
    return fldSetProp(h, tag, text, static_cast<int32_t>(strlen(text)) + 1);
}

inline GmHandle control(int16_t type, const char* name, const PageRect& r)
{
    return named(makeControl(type, 0, -240, name, r), name);
}

// A table of entry cells at (left, top), cells 900 x 450, one line each.
inline GmHandle entryTable(const char* name, int16_t columns, int16_t rows, int32_t left, int32_t top)
{
    TbSpec s;
    s.columns = columns;
    s.rows = rows;
    s.at = PageRect{left, top, 0, 0};
    s.defEditOpts = 536;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) s.entries.push_back({c, r, ""});
    return named(tbMakeTable(s), name);
}

// A form of one page holding the objects (page 0), and further pages.
inline GmHandle formOf(const std::vector<std::vector<GmHandle>>& pages, bool legacy = false)
{
    GmHandle form = frmNew();
    for (size_t i = 0; i < pages.size(); ++i) {
        GmHandle page = pgNewRecord(nullptr);
        for (GmHandle o : pages[i]) pgAppendObj(page, o);
        frmAddPage(form, page);
    }
    frmSetLegacy(form, legacy);
    return form;
}

// Sets the form's data-option flags.
inline void setDataFlags(GmHandle form, uint32_t flags)
{
    FormDataOptions o;
    fdoNew(&o);
    o.flags |= flags;
    GmHandle r = gmFromBytes(&o, sizeof o);
    fdoSet(form, r);
    gmFree(r);
}

// The names of the boxes of the array, "name" or "name(c,r)" for cells.
inline std::vector<std::string> namesOf(GmHandle boxes, int16_t count)
{
    std::vector<std::string> out;
    GmLock<InputBoxRec> b(boxes);
    for (int16_t i = 0; b && i < count; ++i) {
        const InputBoxRec& x = b.get()[i];
        std::string s = x.name;
        if (x.column != kIbNotInTable) s += "(" + std::to_string(x.column) + "," + std::to_string(x.row) + ")";
        out.push_back(s);
    }
    return out;
}

inline std::vector<std::string> shownNames(HWND view)
{
    int16_t n = 0;
    GmHandle b = fisGetCurBoxes(view, &n);
    return namesOf(b, n);
}

// The names of the object handles of a block.
inline std::vector<std::string> objectNames(GmHandle objects, int16_t count)
{
    std::vector<std::string> out;
    GmLock<GmHandle> a(objects);
    for (int16_t i = 0; a && i < count; ++i) {
        char name[32];
        obGetName(a.get()[i], name);
        out.push_back(name);
    }
    return out;
}

typedef std::vector<std::string> Names;

// A page window on a form of three pages whose box arrays the test installs.
struct PageBoxesTest : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    FisHooks savedHooks = fisHooks();  // put back as found, whoever installed them
    void SetUp() override
    {
        host = newHost();
        view = fistest::pageWindow(host, formWith(3));
    }
    void TearDown() override
    {
        fisSetHooks(&savedHooks);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Installs box arrays as the window's pages, each with its field map.
    void installPages(std::initializer_list<std::pair<GmHandle, int16_t>> pages)
    {
        GmHandle t = fistest::pageTable(pages);
        {
            GmLock<PageBoxEntry> e(t);
            for (size_t i = 0; i < pages.size(); ++i)
                e.get()[i].fieldMap = fmapBuild(e.get()[i].boxes, e.get()[i].boxCount);
        }
        gmFree(fisSwapPageTable(view, t));
    }
    std::string lastError()
    {
        char text[512] = "";
        fisGetLastError(view, text, sizeof text);
        return text;
    }
};

}  // namespace ibtest
