// benchparts: where the time of a page-file round goes, step by step.
//   benchparts [pages] [folder] [step]
// Writes a form of 200 pages (or the count given) of 50 drawn objects, then
// times each step of opening, loading and saving it on its own, as the
// median of several rounds, and prints one line per step: its name, its
// median in ms and its cost per record in microseconds. With a step number
// (0 = the first line) it runs that step for eight seconds instead while a
// sampler counts where the program stands, and prints the counts.
#include "bench/benchform.h"
#include "bench/benchsample.h"
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "model/qzfobj.h"
#include "workspace/ws.h"
#include "shell/mwservices.h"
#include <functional>
#include <map>
#include <string>

namespace {
// Prepares one loaded form and copies its directory entries and record handles, then runs a table
// of steps over them. The steps are closures over shared vectors: blocks carries the raw page
// bytes from the reading step to the parsing ones, while made and fileRecs carry handles from a
// run to its clean-up. The table's order therefore matters, and each step must leave made and
// fileRecs empty for the next. The same table serves both the timing of every step and the
// profiling of a single one.
const int kObjects = kBenchObjectsPerPage;


// The page is locked just for this read; the result is null when the lock fails, which ends the
// caller's loop at once.
GmHandle firstObjOf(GmHandle page)
{
    PgLock p(page);
    return p ? p.data()->firstObj : nullptr;
}

// Either of before and after may be null, so both loops in main test them before calling; run is
// always set.
struct Step {
    const char* name;
    std::function<void()> before;   // untimed set-up
    std::function<void()> run;
    std::function<void()> after;    // untimed clean-up
};
}  // namespace

int main(int argc, char** argv)
{
    mwInstallServices();
    msgSetSink(benchPrintBox);
    appSetRuntime(0);
    const int pages = argc > 1 ? atoi(argv[1]) : 200;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = argc > 2 ? argv[2] : temp;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string path = folder + "benchparts.qz", saved = folder + "benchparts_saved.qz";
    // atoi gives 0 for text that is no number, so such a count is refused here along with negative
    // ones.
    if (pages <= 0 || !benchWriteForm(path, pages)) {
        fprintf(stderr, "benchparts: could not write %s\n", path.c_str());
        return 1;
    }
    // Each page counts as one record besides its objects, so 200 pages make 200 * 51 = 10,200
    // records.
    const double records = pages * (kObjects + 1.0);

    // A loaded form kept for the steps that need one.
    GmHandle pageRec = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &pageRec);
    GmHandle ws = form ? wsNew(form) : nullptr;
    // All pages are loaded here because the entries copied next must carry page handles for the
    // saving steps to work on.
    if (!ws || !wsLoadPages(ws, 0, pages)) return 1;
    GmHandle dir = frmGetPgd(form);
    std::vector<PageEntry> entries(pages);
    {
        // Copying the entries lets the steps use the handles, offsets and sizes without holding
        // the directory's lock.
        GmLock<PageEntry> d(dir);
        for (int i = 0; i < pages; ++i) entries[i] = d.get()[i];
    }
    std::vector<GmHandle> objs;
    for (const PageEntry& e : entries) {
        // The page's own record goes in ahead of its objects, so objs matches the 51 records a
        // page that the cost is divided by.
        objs.push_back(e.page);
        for (GmHandle h = firstObjOf(e.page); h; h = obGetNext(h)) objs.push_back(h);
    }
    // Filled by the step at index 2 and kept from then on; the parsing steps after it read these
    // bytes instead of the file.
    std::vector<std::vector<uint8_t>> blocks(pages);
    std::vector<GmHandle> made;
    std::vector<GmHandle> fileRecs;

    std::vector<Step> steps = {
        {"copy (CopyFileA)", [&] { DeleteFileA(saved.c_str()); },
         [&] { CopyFileA(path.c_str(), saved.c_str(), FALSE); }, nullptr},
        {"open form (header, form part, dir)", nullptr,
         [&] {
             GmHandle p = nullptr;
             GmHandle f = qzfOpenForm(nullptr, path.c_str(), 0, &p);
             made.push_back(f);
         },
         [&] {
             for (GmHandle f : made) frmFree(f);
             // Without the clear, the next round would free the same forms again.
             made.clear();
         }},
        {"load: read page blocks", nullptr,
         [&] {
             uint32_t size = 0;
             HANDLE h = flOpenReadEx(path.c_str(), &size, false);
             for (int i = 0; i < pages; ++i)
                 flReadAt(h, static_cast<uint32_t>(entries[i].offset), static_cast<uint32_t>(entries[i].size),
                          &blocks[i]);
             flClose(h);
         },
         nullptr},
        {"load: convert records (qzfObjFromFile)",
         [&] {
             // The file-form records are made untimed, so the run below measures the conversion
             // back alone.
             for (GmHandle h : objs) fileRecs.push_back(qzfObjToFile(h));
         },
         [&] {
             for (GmHandle h : fileRecs) {
                 GmLock<uint8_t> p(h);
                 made.push_back(qzfObjFromFile(p.get(), gmSize(h)));
             }
         },
         [&] {
             for (GmHandle h : made) gmFree(h);
             for (GmHandle h : fileRecs) gmFree(h);
             made.clear();
             fileRecs.clear();
         }},
        {"load: allocate+free a block per record", nullptr,
         [&] {
             // Gives the heap's share by itself: one block of a fixed 132 bytes per record, freed
             // at once, with no record data touched.
             for (size_t i = 0; i < objs.size(); ++i) gmFree(gmReAlloc(nullptr, 132));
         },
         nullptr},
        {"load: parse pages from memory", nullptr,
         [&] {
             for (int i = 0; i < pages; ++i) {
                 FlSource s = flMemSource(blocks[i].data(), static_cast<uint32_t>(blocks[i].size()), 0);
                 // The reader takes the remaining byte count by address, so every page starts with
                 // a fresh one set to its whole block.
                 int32_t left = static_cast<int32_t>(blocks[i].size());
                 made.push_back(qzfReadPageFrom(&s, &left));
             }
         },
         [&] {
             for (GmHandle p : made) pgFree(p);
             made.clear();
         }},
        {"free loaded pages", [&] {
             // Pages are parsed anew before each round, untimed, since the run frees them; it also
             // empties made, so no clean-up is needed.
             for (int i = 0; i < pages; ++i) {
                 FlSource s = flMemSource(blocks[i].data(), static_cast<uint32_t>(blocks[i].size()), 0);
                 int32_t left = static_cast<int32_t>(blocks[i].size());
                 made.push_back(qzfReadPageFrom(&s, &left));
             }
         },
         [&] {
             for (GmHandle p : made) pgFree(p);
             made.clear();
         },
         nullptr},
        {"save: measure pages (pgStoredSize)", nullptr,
         [&] {
             // The size is dropped: the call is made for its time alone.
             for (const PageEntry& e : entries) pgStoredSize(e.page);
         },
         nullptr},
        {"save: record sizes (obGetRecSize)", nullptr,
         [&] {
             for (GmHandle h : objs) obGetRecSize(h, 0);
         },
         nullptr},
        {"save: convert records (qzfObjToFile)", nullptr,
         [&] {
             for (GmHandle h : objs) fileRecs.push_back(qzfObjToFile(h));
         },
         [&] {
             for (GmHandle h : fileRecs) gmFree(h);
             fileRecs.clear();
         }},
        {"save: write pages, buffered", nullptr,
         [&] {
             HANDLE h = flCreate(saved.c_str(), false);
             {
                 // The inner braces end the buffer's life while the file handle is still open; the
                 // flush comes before that, and flClose after it.
                 FlBufferedWrites b(h);
                 // The size comes from the copied directory entry, so this step does not include
                 // the measuring that has its own line above.
                 for (const PageEntry& e : entries) qzfWritePageSized(h, e.page, false, e.size);
                 b.flush();
             }
             flClose(h);
         },
         nullptr},
        {"save: whole (qzfSaveForm)", [&] { DeleteFileA(saved.c_str()); },
         [&] { qzfSaveForm(nullptr, saved.c_str(), form, false, false); }, nullptr},
        {"load: whole (open + wsLoadPages)", nullptr,
         [&] {
             GmHandle p = nullptr;
             GmHandle f = qzfOpenForm(nullptr, path.c_str(), 0, &p);
             GmHandle w = wsNew(f);
             wsLoadPages(w, 0, frmGetPageCount(f));
             // In this step made holds workspaces rather than forms or pages, hence wsFree in the
             // clean-up.
             made.push_back(w);
         },
         [&] {
             for (GmHandle w : made) wsFree(w);
             made.clear();
         }},
    };
    if (argc > 3) {
        // Profile one step: run it over and over for a few seconds.
        steps[2].run();   // the page blocks, for the steps that parse them
        Step& st = steps[atoi(argv[3])];
        static Sampler sm;
        // GetCurrentThread returns a pudo handle that means whichever thread uses it, so the
        // sampler's thread needs this real handle to reach the main one.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &sm.target, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        HANDLE t = CreateThread(nullptr, 0, sample, &sm, 0, nullptr);
        const double t0 = benchNow();
        int rounds = 0;
        // The limit is in ms and is tested between rounds, so a round under way always finishes.
        // Set-up and clean-up run while the sampler does, and so can appear in its counts.
        while (benchNow() - t0 < 8000) {
            if (st.before) st.before();
            st.run();
            if (st.after) st.after();
            ++rounds;
        }
        sm.stop = true;
        // The sampler thread must have ended before its counts are printed, or they could change
        // during the printing.
        WaitForSingleObject(t, INFINITE);
        fprintf(stderr, "%s: %d rounds\n", st.name, rounds);
        printProfile(sm);
        return 0;
    }
    printf("step\tms\tus/record\n");
    for (Step& s : steps) {
        std::vector<double> t;
        for (int r = 0; r < 5; ++r) {
            if (s.before) s.before();
            const double t0 = benchNow();
            s.run();
            // The time is taken before the clean-up runs, which keeps the freeing out of it.
            t.push_back(benchNow() - t0);
            if (s.after) s.after();
        }
        const double m = benchMedian(t);
        // From ms per round to microseconds per record: 5.1 ms over 10,200 records prints as 0.50.
        printf("%s\t%.2f\t%.2f\n", s.name, m, m * 1000.0 / records);
        fflush(stdout);
    }
    // Released last, because the entries and objs used by the steps hold handles into this loaded
    // form.
    wsFree(ws);
    DeleteFileA(path.c_str());
    DeleteFileA(saved.c_str());
    return 0;
}
