// A page's prepared equations and the recalculation over them.
#include "fillin/ibeqpage.h"
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibeqerr.h"
#include "fillin/ibevent.h"
#include "fillin/ibfind.h"
#include "fillin/ibnumber.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibtablesgen.h"
#include "fillin/ibvalue.h"
#include "formlogic/exprprep.h"
#include "formlogic/fldpropcount.h"
#include "formlogic/fldrec.h"
#include "formlogic/ibexpr.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"

namespace {
enum ItemKind : uint8_t {
    kItemField,    // an equation field's prepared equation
    kItemTable,    // a table's head box: its cells run by their texts
    kItemByText,   // an equation that could not be prepared: run by its text
};

struct Item {
    uint8_t kind = kItemField;
    int16_t box = -1;
    GmHandle object = nullptr;
    std::string text;
    ExprPrepared prepared;
};

struct PreparedPage {
    GmHandle boxes = nullptr;
    int16_t count = 0;
    uint32_t tables = 0;   // ibTablesGeneration when prepared
    uint32_t props = 0;    // fldPropChanges when prepared
    std::vector<Item> items;
};

// What a window keeps. A run holds its page while it runs: a message box
// of a failing equation may let the page be prepared again or the window
// close.
struct Kept {
    std::shared_ptr<const PreparedPage> page;
    int prepared = 0;
};
// By page window; dropped with the window's fill-in state. Another page, a
// rebuilt table or another window's state under a reused window handle all
// come with another box array or a moved table generation.
std::unordered_map<HWND, Kept> g_pages;

bool isFieldKind(int16_t kind) { return kind == kObtEntry || kind == kObtListField || kind == kObtEquationField; }

std::string equationOf(GmHandle object)
{
    GmHandle t = object ? fldGetPropDup(object, kFpEquation) : nullptr;
    std::string s;
    {
        GmLock<char> p(t);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(t)));
    }
    gmFree(t);
    return s;
}

bool isCellOf(const InputBoxRec& b, GmHandle table)
{
    return b.kind == kObtTable && b.column != kIbTableHead && b.object == table;
}

// Binds the named fields the equation reads to boxes of the page; a name
// not on the page stays unbound and is looked up as it is read.
void bindReads(HWND w, ExprPrepared* e)
{
    for (ExprRead& r : e->reads)
        if (r.column == -1 && !r.name.empty()) r.slot = ibFindByName(w, r.name.c_str());
}

// The items of the page in box order, as the recalculation visits them.
void prepare(HWND w, PreparedPage* p)
{
    p->tables = ibTablesGeneration();
    p->props = fldPropChanges();
    std::vector<InputBoxRec> boxes;
    {
        GmLock<InputBoxRec> b(p->boxes);
        if (b) boxes.assign(b.get(), b.get() + ibHeldCount(p->boxes, p->count));
    }
    const int16_t count = static_cast<int16_t>(boxes.size());
    for (int16_t i = 0; i < count;) {
        const InputBoxRec& b = boxes[static_cast<size_t>(i)];
        if (b.kind == kObtTable && b.column == kIbTableHead) {
            Item t;
            t.kind = kItemTable;
            t.box = i;
            p->items.push_back(std::move(t));
            int16_t j = static_cast<int16_t>(i + 1);
            while (j < count && isCellOf(boxes[static_cast<size_t>(j)], b.object)) ++j;
            i = j;
            continue;
        }
        if (isFieldKind(b.kind) && (b.propMask & kFpEquation) && b.object) {
            Item e;
            e.box = i;
            e.object = b.object;
            e.text = equationOf(b.object);
            if (!e.text.empty()) {
                if (exprPrepare(e.text.c_str(), &e.prepared)) bindReads(w, &e.prepared);
                else e.kind = kItemByText;
                p->items.push_back(std::move(e));
            }
        }
        ++i;
    }
}

// The page's prepared equations, prepared now when what was kept is stale;
// null without a fill-in state.
std::shared_ptr<const PreparedPage> preparedFor(HWND w)
{
    // The boxes of the current page as the pin found them: no window is
    // asked again while the page stays as it was.
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    if (!boxes) return nullptr;
    Kept& kept = g_pages[w];
    const PreparedPage* p = kept.page.get();
    if (!p || p->boxes != boxes || p->count != count || p->tables != ibTablesGeneration() ||
        p->props != fldPropChanges()) {
        auto made = std::make_shared<PreparedPage>();
        made->boxes = boxes;
        made->count = count;
        prepare(w, made.get());
        kept.page = made;
        ++kept.prepared;
    }
    return kept.page;
}

bool unchanged(const PreparedPage& p) { return p.tables == ibTablesGeneration() && p.props == fldPropChanges(); }

struct Reader {
    HWND w;
    GmHandle boxes;
    int16_t count;
};

// A bound field: its box's number, as the lookup by name would read it. A
// Double box holding a sound double is read here; any other goes the whole
// way.
int readBox(void* context, int32_t slot, double* out)
{
    const Reader* r = static_cast<const Reader*>(context);
    GmLock<InputBoxRec> b(r->boxes);
    if (!b || slot < 0 || slot >= r->count) return kIbExprNoField;
    const InputBoxRec* box = b.get() + slot;
    if (box->dataType == 7 && gmSize(box->value) >= static_cast<uint32_t>(kValHeadSize + 8)) {
        GmLock<unsigned char> p(box->value);
        int32_t length = 0;
        int16_t kind = 0;
        memcpy(&length, p.get(), 4);
        memcpy(&kind, p.get() + 4, 2);
        if (kind == kValDouble && length >= kValHeadSize + 8 && static_cast<uint32_t>(length) <= gmSize(box->value)) {
            memcpy(out, p.get() + kValHeadSize, 8);
            return kIbExprFound;
        }
    }
    return ibNumberOfRec(r->w, box, out);
}

// One equation field; false when the page changed meanwhile.
bool runField(HWND w, const PreparedPage& p, const Item& it, Reader* reader, std::vector<int16_t>* changed)
{
    {
        GmLock<InputBoxRec> b(p.boxes);
        if (!b || it.box >= reader->count || b.get()[it.box].object != it.object) {
            ibRunProp(w, it.box, kFpEquation);
            return unchanged(p);
        }
    }
    double number = 0;
    const IbPreparedEq eq = {&it.prepared, it.text.c_str(), readBox, reader};
    const int code = ibEvalPrepared(w, it.box, eq, &number);
    if (!unchanged(p)) {
        ibStoreEquationResult(w, it.box, number, code);
        return false;
    }
    GmLock<InputBoxRec> b(p.boxes);
    if (!b) return false;
    InputBoxRec* box = b.get() + it.box;
    const int16_t r = code < 0 ? ibSetValueText(w, box, "", 1) : ibSetNumberRec(w, box, number);
    if (r == 1) changed->push_back(it.box);
    return true;
}
}  // namespace

void ibRecalcPreparedPage(HWND w)
{
    IbJoinedRepaint joined(w);
    IbPinnedBoxes pinned(w);
    const std::shared_ptr<const PreparedPage> p = preparedFor(w);
    if (!p) return;
    Reader reader = {w, p->boxes, p->count};
    std::vector<int16_t> changed;
    int16_t resume = -1;
    for (const Item& it : p->items) {
        if (it.kind == kItemTable) {
            int16_t visited = 1;
            ibRecalcTable(w, it.box, &visited);
            if (!unchanged(*p)) resume = static_cast<int16_t>(it.box + (visited > 0 ? visited : 1));
        } else if (it.kind == kItemByText) {
            ibRunProp(w, it.box, kFpEquation);
            if (!unchanged(*p)) resume = static_cast<int16_t>(it.box + 1);
        } else if (!runField(w, *p, it, &reader, &changed)) {
            resume = static_cast<int16_t>(it.box + 1);
        }
        // The page changed under the run: what was prepared no longer holds.
        if (resume >= 0) break;
    }
    if (resume >= 0) ibRecalcByText(w, resume);
    for (int16_t n : changed) ibInvalidate(w, n);
}

void ibDropPreparedPage(HWND w) { g_pages.erase(w); }

int ibPreparedCount(HWND w)
{
    auto found = g_pages.find(w);
    return found == g_pages.end() ? 0 : found->second.prepared;
}
