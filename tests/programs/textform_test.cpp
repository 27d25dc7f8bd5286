// The sample form of texts in the design program as a new user meets it:
// opened from the command line, saved under another name with Save As, that
// file opened again; every text and label record reads back byte for byte
// as the sample holds it.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include "foundation/gm.h"
#include "graphics/grkinds.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txkinds.h"
#include "tests/programs/designuser.h"

using namespace designuser;

namespace {
// The text (40) and label (138) records of a form's first page, by name.
std::map<std::string, std::string> textRecords(const std::string& path)
{
    static const bool kinds = (grRegisterKinds(), txRegisterKinds(), true);
    (void)kinds;
    std::map<std::string, std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = GmLock<ObjRec>(h)->next) {
        GmLock<ObjRec> r(h);
        if (r->type != 40 && r->type != 138) continue;
        char name[32];
        obGetName(h, name);
        // The page-list links are the reader's, not the record's.
        std::string bytes(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        bytes.replace(62, 8, 8, '\0');
        out[name] = bytes;
    }
    frmFree(form);
    return out;
}

bool captionIs(const DesignUser& u, const std::string& want)
{
    return poll([&] {
        auto docs = u.docs();
        return docs.size() == 1 && windowText(docs[0]) == want;
    });
}
}  // namespace

TEST(ProgramTextForm, TextsSavedAndOpenedAgainKeepEveryRecord)
{
    DesignUser u("textform");
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const std::map<std::string, std::string> original = textRecords(path);
    ASSERT_EQ(6u, original.size());
    ASSERT_TRUE(u.start("\"" + path + "\""));
    ASSERT_TRUE(captionIs(u, path + " - Page 1 of 1 Text")) << u.openDialogs();

    u.post(103);
    const std::string saved = u.folder.file("test.qz");
    ASSERT_TRUE(u.answerFileDialog("Save As", saved)) << u.failure;
    EXPECT_TRUE(captionIs(u, saved + " - Page 1 of 1 Text")) << u.openDialogs();
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ(original, textRecords(saved));

    // Opened again, the saved form shows its page of texts.
    ASSERT_TRUE(u.start("\"" + saved + "\""));
    EXPECT_TRUE(captionIs(u, saved + " - Page 1 of 1 Text")) << u.openDialogs();
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ(original, textRecords(saved));
}
