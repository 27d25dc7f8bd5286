// Writing a form's runtime commands as a command file, the validation rule
// text, and stripping the commands from objects.
#include "formlogic/cmdfile.h"
#include "formlogic/btnobj.h"
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "formlogic/fdo.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "foundation/flfile.h"
#include <algorithm>
#include <cstring>

namespace {
// Turns a form into command file text in two stages and does related work on stored commands.
// cmdFileDescribe copies the form's texts, page by page, into plain strings, and cmdFileFormat
// lays these out without touching the form again. Collecting and stripping share one walk over the
// object tree, bounded by a visit budget. fldValidationText reads and cmdValidationBlock builds
// the same packed rule layout, so the two must change together.
const int kVisitMax = 100000;   // a list damaged into a ring still ends
const int16_t kValidationKind = 115;
const int32_t kRuleHead = 14;   // int32 size, 4 zero, int16 0, int16 condition, int16 message

// The length is bounded by the block size, so a text without a terminating NUL is not read past
// its block.
std::string textOf(GmHandle block)
{
    if (!block) return std::string();
    GmLock<char> p(block);
    const std::string s = p ? std::string(p.get(), strnlen(p.get(), gmSize(block))) : std::string();
    return s;
}

// For getters whose result the caller owns: the text is copied and the block freed, so the handle
// must not be used again.
std::string takeText(GmHandle block)
{
    std::string s = textOf(block);
    gmFree(block);
    return s;
}

// Splits at each CR or LF, trims blanks and drops empty pieces. "a", CR, LF, "  b" gives "a", an
// empty piece and "b", written as two lines.
void addLines(std::string* out, const std::string& text)
{
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(i, end - i);
        const size_t a = piece.find_first_not_of(' ');
        if (a != std::string::npos) {
            const size_t b = piece.find_last_not_of(' ');
            *out += piece.substr(a, b - a + 1);
            *out += "\r\n";
        }
        i = end + 1;
    }
}

// Must agree with addLines on what counts as blank, or section would write a head with nothing
// below it.
bool hasLines(const std::string& text) { return text.find_first_not_of(" \r\n") != std::string::npos; }

void section(std::string* out, const std::string& head, const std::string& text)
{
    if (!hasLines(text)) return;
    *out += head;
    *out += "\r\n";
    addLines(out, text);
}

void collectOne(GmHandle h, std::vector<CmdFileObject>* out)
{
    char name[32];
    obGetName(h, name);
    // A section refers to its object by name, so an object without one cannot be written.
    if (!name[0]) return;
    CmdFileObject o;
    o.name = name;
    const int16_t type = obGetType(h);
    if (type == kObtButton) {
        o.cls = kCmfClassButton;
        o.texts[0] = takeText(btnGetCommands(h));
    } else if (type == kObtCheckbox) {
        o.cls = kCmfClassCheckBox;
        GmHandle pair = ctlGetCommands(h);
        o.texts[0] = takeText(cmdPairChecked(pair));
        o.texts[1] = takeText(cmdPairUnchecked(pair));
        gmFree(pair);
    } else if (type == kObtEntry || type == kObtListField || type == kObtEquationField) {
        o.cls = kCmfClassField;
        o.texts[0] = takeText(fldGetPropDup(h, kFpEntryCmds));
        GmHandle rules = fldGetPropDup(h, kFpValidation);
        // The inner scope ends the lock on the rules before the block is freed below.
        if (rules) {
            GmLock<unsigned char> p(rules);
            o.texts[1] = takeText(fldValidationText(p.get(), static_cast<int32_t>(gmSize(rules))));
        }
        gmFree(rules);
        o.texts[2] = takeText(fldGetPropDup(h, kFpExitCmds));
    } else {
        // Other types, radio buttons among them, get no section.
        return;
    }
    if (hasLines(o.texts[0]) || hasLines(o.texts[1]) || hasLines(o.texts[2])) out->push_back(o);
}

// Visits h and its following siblings, each with its children and its attached object. fn must
// leave the object linked, since the children and the next sibling are read after the call. The
// budget is passed by pointer through the recursion, so a ring at a deeper level uses up the same
// count.
template <class Fn>
void walk(GmHandle h, Fn fn, int* budget)
{
    for (; h && --*budget > 0; h = obGetNextSibling(h)) {
        fn(h);
        walk(obGetFirstChild(h), fn, budget);
        if (GmHandle a = obGetAttached(h)) {
            fn(a);
            walk(obGetFirstChild(a), fn, budget);
        }
    }
}

template <class Fn>
void walkList(GmHandle first, Fn fn)
{
    // The outer list follows obGetNext and the levels below obGetNextSibling; both draw on this
    // one budget.
    int budget = kVisitMax;
    for (GmHandle h = first; h && --budget > 0; h = obGetNext(h)) {
        fn(h);
        walk(obGetFirstChild(h), fn, &budget);
        if (GmHandle a = obGetAttached(h)) {
            fn(a);
            walk(obGetFirstChild(a), fn, &budget);
        }
    }
}

// The bytes are copied because the values may be unaligned: a rule of 17 bytes at offset 8 puts
// the next one at 25.
int16_t rd16(const unsigned char* p) { int16_t v; memcpy(&v, p, 2); return v; }
int32_t rd32(const unsigned char* p) { int32_t v; memcpy(&v, p, 4); return v; }
}  // namespace

void cmdFileCollectObjects(GmHandle first, std::vector<CmdFileObject>* out)
{
    if (!out) return;
    walkList(first, [out](GmHandle h) { collectOne(h, out); });
}

std::string cmdFileFormat(const CmdFileForm& form, int* objects)
{
    int written = 0;
    std::string out = "[form." + form.fileName + "]\r\n";
    section(&out, "[Form.AfterNewRcd]", form.afterNew);
    section(&out, "[Form.BeforeSaveRcd]", form.beforeSave);
    out += "\r\n";
    for (size_t i = 0; i < form.pages.size(); ++i) {
        const CmdFilePage& pg = form.pages[i];
        // Page numbers start at 1 in the file. The blank for an empty title keeps the name at four
        // parts: the reader takes a run of full stops as one, so "page.1..Exit" would have three
        // parts and land in the entry slot.
        const std::string head = "[page." + std::to_string(i + 1) + "." + (pg.title.empty() ? " " : pg.title);
        // A page without commands still gets its bare head, so it shows in the file.
        if (hasLines(pg.entry) || hasLines(pg.exit)) {
            section(&out, head + ".Entry]", pg.entry);
            section(&out, head + ".Exit]", pg.exit);
        } else {
            out += head + "]\r\n\r\n";
        }
        out += "\r\n";
        std::vector<CmdFileObject> objs = pg.objects;
        // Buttons (3) come before check boxes (5) and fields (6), and within a class names are
        // ordered without regard to case. Equal names keep the order in which they were collected.
        std::stable_sort(objs.begin(), objs.end(), [](const CmdFileObject& a, const CmdFileObject& b) {
            if (a.cls != b.cls) return a.cls < b.cls;
            return _stricmp(a.name.c_str(), b.name.c_str()) < 0;
        });
        for (const CmdFileObject& o : objs) {
            if (o.cls == kCmfClassButton) {
                section(&out, "[button." + o.name + "]", o.texts[0]);
            } else if (o.cls == kCmfClassCheckBox) {
                section(&out, "[checkbox." + o.name + ".OnChecked]", o.texts[0]);
                section(&out, "[checkbox." + o.name + ".OnUnchecked]", o.texts[1]);
            } else {
                section(&out, "[field." + o.name + ".Entry]", o.texts[0]);
                section(&out, "[field." + o.name + ".Validation]", o.texts[1]);
                section(&out, "[field." + o.name + ".Exit]", o.texts[2]);
            }
            out += "\r\n";
            // Counts objects and not heads: a check box with both texts adds 1.
            ++written;
        }
    }
    if (objects) *objects = written;
    return out;
}

bool cmdFileDescribe(GmHandle form, CmdFilePageFn pageAt, CmdFilePageDoneFn done, void* ctx, CmdFileForm* out)
{
    if (!form || !out) return false;
    char path[kFlPathMax];
    // Without a file name there is nothing for the first line, so this fails before out is
    // changed.
    if (!frmGetFileName(form, path) || !path[0]) return false;
    std::string file = path;
    const size_t slash = file.find_last_of("\\/");
    out->fileName = slash == std::string::npos ? file : file.substr(slash + 1);
    out->afterNew = takeText(fdoGetAfterNewRcdCmds(form));
    out->beforeSave = takeText(fdoGetBeforeSaveRcdCmds(form));
    out->pages.clear();
    const int n = frmGetPageCount(form);
    for (int i = 0; i < n; ++i) {
        CmdFilePage pg;
        // A page that is not supplied is still added, empty, because cmdFileFormat takes the page
        // number from the position in the list.
        GmHandle page = pageAt ? pageAt(ctx, i) : nullptr;
        if (page) {
            pg.title = takeText(pgGetTitleDup(page));
            pg.entry = takeText(pgGetResDup(page, kPgResEntryCmds));
            pg.exit = takeText(pgGetResDup(page, kPgResExitCmds));
            cmdFileCollectObjects(pgGetFirstObj(page), &pg.objects);
            // The texts are strings of their own by now, so the page can be handed back; done is
            // called only for a page that pageAt supplied.
            if (done) done(ctx, i, page);
        }
        out->pages.push_back(pg);
    }
    return true;
}

GmHandle fldValidationText(const void* data, int32_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    if (!p || n < 8) return nullptr;
    // The block begins with its int32 size, the int16 kind and the int16 rule count, and the rules
    // follow at offset 8. The smaller of the stored size and n bounds the reads below.
    const int32_t total = std::min(rd32(p), n);
    if (total < 8 || rd16(p + 4) != kValidationKind) return nullptr;
    const int16_t count = rd16(p + 6);
    std::string text;
    int32_t at = 8;
    for (int16_t i = 0; i < count && at + kRuleHead <= total; ++i) {
        const int32_t size = rd32(p + at);
        const int16_t a = rd16(p + at + 10), b = rd16(p + at + 12);
        // The head and both lengths must fit the rule, and the rule must fit the block; the sums
        // use 64 bits so that a huge size cannot wrap. A bad rule ends the reading but keeps those
        // before it. As size is at least 14, the loop moves forward each round.
        if (size < kRuleHead || a < 0 || b < 0 || int64_t(kRuleHead) + a + b > size || int64_t(at) + size > total)
            break;
        const char* chars = reinterpret_cast<const char*>(p + at + kRuleHead);
        std::string cond(chars, strnlen(chars, static_cast<size_t>(a)));
        std::string msg(chars + a, strnlen(chars + a, static_cast<size_t>(b)));
        // A rule without a condition is passed over together with its message.
        if (!cond.empty()) {
            if (!text.empty()) text += "\r\n";
            text += cond;
            if (!msg.empty()) text += "::" + msg;
        }
        at += size;
    }
    if (text.empty()) return nullptr;
    return gmFromStr(text.c_str());
}

GmHandle cmdValidationBlock(const char* condition, const char* message)
{
    const int32_t a = condition ? static_cast<int32_t>(strlen(condition)) : 0;
    const int32_t b = message ? static_cast<int32_t>(strlen(message)) : 0;
    // Each length is stored as int16_t, and 30000 stays below its limit of 32767.
    if (a + b > 30000) return nullptr;
    // For "A>0" and "Bad" both lengths are 3, so size is 20 and total 28.
    const int32_t size = kRuleHead + a + b, total = 8 + size;
    GmHandle h = gmReAlloc(nullptr, total);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    memset(p.get(), 0, static_cast<size_t>(total));
    const int16_t kind = kValidationKind, one = 1, sa = static_cast<int16_t>(a), sb = static_cast<int16_t>(b);
    memcpy(p.get(), &total, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + 6, &one, 2);
    // The rule starts at 8, so its lengths at 10 and 12 go to 18 and 20 and its characters to 22.
    // What is not written stays zero from the memset.
    memcpy(p.get() + 8, &size, 4);
    memcpy(p.get() + 18, &sa, 2);
    memcpy(p.get() + 20, &sb, 2);
    if (a) memcpy(p.get() + 22, condition, static_cast<size_t>(a));
    if (b) memcpy(p.get() + 22 + a, message, static_cast<size_t>(b));
    return h;
}

int cmdStripObjects(GmHandle first)
{
    int changed = 0;
    walkList(first, [&changed](GmHandle h) {
        const int16_t type = obGetType(h);
        if (type == kObtEntry || type == kObtListField || type == 111) {
            const uint32_t tags[] = {kFpEntryCmds, kFpExitCmds, kFpValidation, kFpLinkMap, kFpLinkedDb};
            bool any = false;
            for (uint32_t t : tags) {
                // The copy only tells whether the property is there; it is freed at once, and the
                // property is set to null with length 0.
                GmHandle had = fldGetPropDup(h, t);
                if (had) {
                    any = true;
                    gmFree(had);
                    fldSetProp(h, t, nullptr, 0);
                }
            }
            // Adds 1 however many of the properties were found, so the result counts objects.
            changed += any;
        } else if (type == kObtButton) {
            GmHandle had = btnGetPropDup(h, kBtnCommandTag);
            if (had) {
                gmFree(had);
                btnSetProp(h, kBtnCommandTag, nullptr, 0);
                ++changed;
            }
        } else if (type == kObtCheckbox || type == kObtRadioButton) {
            // Radio buttons are cleared here too, although cmdFileCollectObjects gathers nothing
            // from them.
            GmHandle had = ctlGetCommands(h);
            if (had) {
                gmFree(had);
                ctlSetCommands(h, nullptr);
                ++changed;
            }
        }
    });
    return changed;
}
