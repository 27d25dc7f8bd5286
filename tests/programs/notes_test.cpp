// Notes, text styles, a field's focus option and layers as a new author
// meets them in the design program, on a form whose first page holds a text
// and an entry field: Ctrl+B on the text and the real Ctrl+Z (the saved
// records are those of before, byte for byte; Ctrl+B again saves the first
// result's bytes), Set Focus on the field, the text moved to a new layer 7
// and that layer hidden; saved, opened again and saved again, records and
// layers read back the same. Then F4 with "Hi" typed and a double click
// leave a note, which File > Save As saves with the form; closed and opened
// again through the File menu, the note is shown where it was left.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txnote.h"
#include "richtext/txplain.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "tables/tbkinds.h"
#include "tests/formlogic/fldmake.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const PageRect kNotesText = {1440, 5760, 5760, 6480};
const PageRect kNotesField = {1440, 7200, 4320, 7560};

bool notesWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    TxFormat f;
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Courier New");
    txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    GmHandle text = txCreateObj(&kNotesText, colors, &f, "Dear reader");
    GmHandle field = makeField(kObtEntry, 1, 0, -240, kNotesField, "F1");
    if (!text || !field) {
        frmFree(form);
        return false;
    }
    txRelayout(text, true, true);
    for (GmHandle h : {text, field}) {
        GmLock<ObjRec> r(h);
        r->layer = 1;
    }
    pgAppendObj(page, text);
    pgAppendObj(page, field);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// One record of the first page: its bytes but for the links (offsets 62
// to 81), which are the reading process's handles.
struct NotesSaved {
    std::vector<std::string> records;
    std::vector<int16_t> types;
    std::vector<int16_t> used, editable, hidden;
    int16_t workLayer = 0;
};

std::vector<int16_t> shorts(GmHandle list, int16_t count, int stride)
{
    std::vector<int16_t> out;
    GmLock<unsigned char> p(list);
    for (int i = 0; p && i < count && static_cast<uint32_t>((i + 1) * stride) <= gmSize(list); ++i) {
        int16_t v;
        memcpy(&v, p.get() + i * stride, 2);
        out.push_back(v);
    }
    return out;
}

NotesSaved notesSavedPage(const std::string& path)
{
    NotesSaved s;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        b.replace(62, 20, 20, '\0');
        s.records.push_back(b);
        s.types.push_back(r->type);
    }
    if (page) {
        GmLock<unsigned char> p(page);
        const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
        PageData d;
        memcpy(&d, p.get() + kObHeaderSize + r->nameLen, sizeof d);
        s.used = shorts(d.layers.used, d.layers.usedCount, 4);
        s.editable = shorts(d.layers.editable, d.layers.editableCount, 2);
        s.hidden = shorts(d.layers.hidden, d.layers.hiddenCount, 2);
        s.workLayer = d.layers.current;
    }
    frmFree(form);
    return s;
}

const ObjRec* recOf(const NotesSaved& s, int16_t type)
{
    for (size_t i = 0; i < s.types.size(); ++i)
        if (s.types[i] == type) return reinterpret_cast<const ObjRec*>(s.records[i].data());
    return nullptr;
}

std::string recordOf(const NotesSaved& s, int16_t type)
{
    for (size_t i = 0; i < s.types.size(); ++i)
        if (s.types[i] == type) return s.records[i];
    return std::string();
}

int16_t weightOf(const NotesSaved& s)
{
    const ObjRec* r = recOf(s, kObtText);
    if (!r) return -1;
    const TxFormat* f = txFormatOf(const_cast<ObjRec*>(r));
    return f ? static_cast<int16_t>(f->font.lfWeight) : -1;
}

struct NotesUser;
void notesSelect(NotesUser& u, POINT at);

struct NotesUser : PageUser {
    NotesUser() : PageUser("notes") {}
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
    // Saves under the name, again under a new name each time until the
    // saved page shows what the step did (a key takes its time to arrive).
    template <class Done>
    NotesSaved saveAfter(const std::string& name, Done done)
    {
        NotesSaved s;
        for (int attempt = 0; attempt < 6; ++attempt) {
            Sleep(attempt ? 1000 : 300);
            const std::string path = folder.file((std::to_string(attempt) + name).c_str());
            if (!saveAs(path)) return s;
            s = notesSavedPage(path);
            if (done(s)) return s;
        }
        return s;
    }
    // Chooses the item on the real keyboard once the menu offers it, enabled
    // and with that text.
    bool choose(int id, const std::string& itemText, const std::string& keys, std::string* why)
    {
        progtest::Probe probe;
        if (!probe.attach(frame)) return *why = "no probe", false;
        progtest::MenuItem item;
        if (!poll([&] {
                item = progtest::itemOf(probe, id);
                return item.id == id && !item.grey && item.text == itemText;
            }))
            return *why = "menu item " + std::to_string(id) + " \"" + item.text + "\"" + (item.grey ? " grey" : ""),
                   false;
        probe.detach();
        front();
        return progtest::typeKeys(frame, keys) || (*why = "keys " + keys, false);
    }
    // Typed on the real keyboard, the page view holding the focus.
    bool keys(const std::string& text)
    {
        front();
        return progtest::typeKeys(frame, text);
    }
};

int pinkOf(const Shot& s)
{
    int n = 0;
    for (uint32_t p : s.px) n += p == 0xFFC3FF;
    return n;
}

Shot view(NotesUser& u)
{
    u.front();
    u.moveAside();
    return grabClient(u.pageView());
}

// A click on the object, until the page shows it selected (a click on the
// object already selected changes nothing: the wait is short).
void notesSelect(NotesUser& u, POINT at)
{
    u.front();
    u.moveAside();
    const Shot before = grabClient(u.pageView());
    u.clickAt(at);
    poll([&] {
        u.front();
        u.moveAside();
        return grabClient(u.pageView()).px != before.px;
    }, 2000);
}
}  // namespace

TEST(ProgramNotes, StylesUndoFocusLayersAndANoteAreSavedAndReadBack)
{
    KeptPointer pointer;
    obkRegisterAll();
    NotesUser u;
    ASSERT_TRUE(u.folder.addSample("notes.qz"));
    const std::string fixture = u.folder.file("notes.qz");
    ASSERT_TRUE(notesWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    const POINT onText = m.client(kNotesText.left + 300, kNotesText.top + 200);
    const POINT onField = m.client(kNotesField.left + 300, kNotesField.top + 150);

    // The records as the program saves them before any change.
    const std::string first = u.folder.file("first.qz");
    ASSERT_TRUE(u.saveAs(first)) << u.failure;
    const NotesSaved before = notesSavedPage(first);
    ASSERT_EQ(2u, before.records.size());
    ASSERT_EQ(400, weightOf(before));

    // Ctrl+B on the selected text draws it bold; the real Ctrl+Z puts it
    // back, and the save holds the first bytes (a save ends the undo step).
    notesSelect(u, onText);
    const Shot plain = view(u);
    ASSERT_TRUE(u.keys("ctrl+b"));
    ASSERT_TRUE(poll([&] { return view(u).px != plain.px; })) << "Ctrl+B drew nothing";
    ASSERT_TRUE(u.keys("ctrl+z"));
    ASSERT_TRUE(poll([&] { return view(u).px == plain.px; })) << "Ctrl+Z did not draw the text as before";
    const NotesSaved afterUndo = u.saveAfter("undone.qz", [](const NotesSaved& s) { return weightOf(s) == 400; });
    ASSERT_EQ(400, weightOf(afterUndo)) << u.failure;
    EXPECT_EQ(recordOf(before, kObtText), recordOf(afterUndo, kObtText));
    // Ctrl+B again, saved; twice more (normal, then bold) saves the same bytes.
    notesSelect(u, onText);
    ASSERT_TRUE(u.keys("ctrl+b"));
    const NotesSaved afterBold = u.saveAfter("bold.qz", [](const NotesSaved& s) { return weightOf(s) == 700; });
    ASSERT_EQ(700, weightOf(afterBold)) << u.failure << u.openDialogs();
    notesSelect(u, onText);
    const Shot bold = view(u);
    ASSERT_TRUE(u.keys("ctrl+b"));
    ASSERT_TRUE(poll([&] { return view(u).px != bold.px; })) << "the second Ctrl+B drew nothing";
    ASSERT_TRUE(u.keys("ctrl+b"));
    const NotesSaved again = u.saveAfter("bold2.qz", [](const NotesSaved& s) { return weightOf(s) == 700; });
    ASSERT_EQ(700, weightOf(again)) << u.failure;
    EXPECT_EQ(recordOf(afterBold, kObtText), recordOf(again, kObtText));

    // Set Focus on the field: 1 becomes 2.
    notesSelect(u, onField);
    u.post(523);

    // The text to a new layer 7, which then is hidden.
    notesSelect(u, onText);
    u.post(451);
    HWND dlg = u.waitDialog("Change Object Layer");
    ASSERT_TRUE(dlg) << u.openDialogs();
    EXPECT_EQ("1", controlText(GetDlgItem(dlg, 100)));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "300"));
    press(dlg, 999);
    HWND warning = u.waitDialogWhere([&](HWND w) { return w != dlg && IsWindowVisible(w); });
    ASSERT_TRUE(warning) << u.openDialogs();
    EXPECT_NE(std::string::npos, u.openDialogs().find("Layer must be a number between 1 and 255")) << u.openDialogs();
    press(warning, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(warning); }));
    EXPECT_TRUE(IsWindow(dlg));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "7"));
    press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();
    notesSelect(u, onText);
    u.post(453);
    HWND hide = u.waitDialog("Select Hide Layer(s)");
    ASSERT_TRUE(hide) << u.openDialogs();
    HWND list = GetDlgItem(hide, 100);
    ASSERT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    press(hide, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(hide); })) << u.openDialogs();

    const NotesSaved final = u.saveAfter("last.qz", [](const NotesSaved& s) {
        return s.records.size() == 2u && !s.hidden.empty();
    });
    ASSERT_EQ(2u, final.records.size()) << u.failure << u.openDialogs();
    const std::string last = u.folder.file("last.qz");
    ASSERT_TRUE(u.saveAs(last)) << u.failure;
    EXPECT_EQ(0u, u.closeBack());

    const ObjRec* text = recOf(final, kObtText);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(7, text->layer);
    const ObjRec* field = recOf(final, kObtEntry);
    ASSERT_NE(nullptr, field);
    EntryFieldData fd;
    memcpy(&fd, reinterpret_cast<const char*>(field) + kObHeaderSize + field->nameLen, sizeof fd);
    EXPECT_EQ(2, fd.fillMode);
    EXPECT_EQ((std::vector<int16_t>{1, 7}), final.used);
    EXPECT_EQ((std::vector<int16_t>{1, 7}), final.editable);
    EXPECT_EQ((std::vector<int16_t>{7}), final.hidden);

    // Opened again and saved again: the same records and layers.
    const std::string reopened = u.folder.file("reopened.qz");
    ASSERT_TRUE(u.start("\"" + last + "\"")) << u.openDialogs();
    ASSERT_TRUE(u.saveAs(reopened)) << u.failure;
    const NotesSaved back = notesSavedPage(reopened);
    EXPECT_EQ(final.records, back.records);
    EXPECT_EQ(final.used, back.used);
    EXPECT_EQ(final.editable, back.editable);
    EXPECT_EQ(final.hidden, back.hidden);

    // F4 on the real keyboard: a note at the visible top-left; "Hi" typed
    // into it and a double click end it.
    u.steadyPage(&page);
    u.clickAt(m.client(9000, 9000));
    Sleep(300);
    ASSERT_TRUE(u.keys("f4"));
    Sleep(500);
    ASSERT_TRUE(u.keys("shift+h i"));
    Sleep(500);
    u.front();
    u.moveAside();
    const Shot noted = grabClient(u.pageView());
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(noted, std::string(dir) + "\\notes.bmp");
    // The note's pink covers much of the visible top-left.
    EXPECT_GT(pinkOf(noted), 10000);
    // The double click's own message (the press before it would start a
    // selection drag in the text).
    PostMessageA(u.pageView(), WM_LBUTTONDBLCLK, MK_LBUTTON, progtest::packedPoint(m.client(2000, 2000)));
    Sleep(500);

    // File > Save As..., chosen on the real menu: the note is saved with the
    // form, as a note with the typed text, and nothing is asked.
    const std::string withNote = u.folder.file("withnote.qz");
    std::string why;
    ASSERT_TRUE(u.choose(103, "Save &As...", "alt+f a", &why)) << why << u.openDialogs();
    ASSERT_TRUE(u.answerFileDialog("Save As", withNote)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(withNote, 0) == 0; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_TRUE(progtest::dialogsOf(u.pid()).empty()) << u.openDialogs();
    const NotesSaved noteSaved = notesSavedPage(withNote);
    ASSERT_EQ(3u, noteSaved.records.size()) << u.openDialogs();
    std::string noteRecord = recordOf(noteSaved, kObtNote);
    ASSERT_FALSE(noteRecord.empty());
    const char* noteText = noteGetText(reinterpret_cast<ObjRec*>(&noteRecord[0]));
    ASSERT_NE(nullptr, noteText);
    // The laid-out text holds codes (some with NUL bytes): its visible
    // characters are the typed ones.
    char visible[256] = {};
    ASSERT_NE(nullptr, txToVisible(visible, sizeof visible, noteText, false));
    EXPECT_NE(std::string::npos, std::string(visible).find("Hi")) << visible;

    // File > Close asks nothing (the form is saved); File > Open... brings
    // the saved form back with the note on the page where it was left.
    ASSERT_TRUE(u.choose(110, "&Close", "alt+f c", &why)) << why << u.openDialogs();
    ASSERT_TRUE(poll([&] { return u.docs().empty(); })) << u.openDialogs();
    EXPECT_TRUE(progtest::dialogsOf(u.pid()).empty()) << u.openDialogs();
    ASSERT_TRUE(u.choose(101, "&Open...|Ctrl+O", "alt+f o", &why)) << why << u.openDialogs();
    ASSERT_TRUE(u.answerFileDialog("Open File", withNote)) << u.failure;
    ASSERT_TRUE(poll([&] {
        u.find();
        return u.pageView() && windowTextOf(u.activeDoc()).rfind(withNote, 0) == 0;
    })) << windowTextOf(u.activeDoc()) << u.openDialogs();
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    Shot shown;
    EXPECT_TRUE(poll([&] { return pinkOf(shown = view(u)) > 10000; })) << "pink pixels: " << pinkOf(shown);
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shown, std::string(dir) + "\\notes-reopened.bmp");
    EXPECT_TRUE(progtest::dialogsOf(u.pid()).empty()) << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack()) << u.openDialogs();
}
