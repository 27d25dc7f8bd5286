// The sample form of texts: every text on its page opens for editing and,
// untouched, is written back byte for byte when the edit ends.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string sampleRecordBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length)) : std::string();
}
}  // namespace

TEST(TxSampleForm, EveryTextOpensAndComesBackUnchanged)
{
    MsgRecorder boxes;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, SAMPLE_DIR "/text.qz", 0, &page);
    ASSERT_NE(nullptr, form);
    ASSERT_NE(nullptr, page);
    std::vector<std::string> names;
    int labels = 0, vertical = 0;
    for (GmHandle h = pgGetFirstObj(page); h; h = GmLock<ObjRec>(h)->next) {
        char name[32];
        obGetName(h, name);
        if (obGetType(h) == kObtLabel) ++labels;
        if (obGetType(h) != kObtText) continue;
        names.push_back(name);
        SCOPED_TRACE(name);
        vertical += txIsVertical(h);
        const std::string before = sampleRecordBytes(h);
        ASSERT_EQ(1, txStartEdit(nullptr, h, 0, 0));
        EXPECT_NE(nullptr, txGetFirstLine());
        // Ended as an edit on a window ends: a text in columns is set in
        // its columns again.
        EXPECT_EQ(1, txDetachEdit(nullptr, 0, 0));
        EXPECT_EQ(nullptr, txGetEditObj());
        EXPECT_EQ(before, sampleRecordBytes(h));
    }
    EXPECT_EQ((std::vector<std::string>{"Growing", "Wrapped", "Styled", "Right", "Columns", "Vertical"}), names);
    EXPECT_EQ(1, labels);
    EXPECT_EQ(1, vertical);
    EXPECT_EQ(0u, boxes.count());
    frmFree(form);
}
