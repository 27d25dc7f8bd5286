// Print job records: making them and reading their pages.
#include "foundation/prnjob.h"
#include <cstring>

void prnInitJob(PrintJobRec* job, HWND doc, int kind, int pageCount, int curPage,
                PrnPageLabelFn pageLabel, PrnSelectPagesFn selectPages, PrnChooseLabelFn chooseLabel)
{
    if (!job) return;
    memset(job, 0, sizeof *job);
    job->doc = job->doc2 = doc;
    job->kind = kind;
    job->pageCount = static_cast<int16_t>(pageCount);
    job->curPage = static_cast<int16_t>(curPage);
    job->first = 0;
    job->last = static_cast<int16_t>(pageCount - 1);
    job->copies = 1;
    job->pageLabel = pageLabel;
    job->selectPages = selectPages;
    job->chooseLabel = chooseLabel;
}

void prnRangeJob(PrintJobRec* job, HWND doc, int pageCount, int curPage, int first, int last,
                 int copies, int kind)
{
    if (!job) return;
    prnInitJob(job, doc, kind, pageCount, curPage, nullptr, nullptr, nullptr);
    int lastPage = pageCount - 1;
    if (last == -1) last = lastPage;
    if (first < 0 || last < 0 || first > lastPage || last > lastPage || last < first) {
        first = 0;
        last = lastPage;
    }
    job->first = static_cast<int16_t>(first);
    job->last = static_cast<int16_t>(last);
    job->range = (first == 0 && last == lastPage) ? kPrnRangeAll : kPrnRangeFromTo;
    job->copies = static_cast<int16_t>(copies);
}

void prnJobReadBack(PrintJobRec* job)
{
    if (!job) return;
    job->doc = job->doc2 = nullptr;
    job->pageList = nullptr;
    job->listCount = 0;
    job->pageLabel = nullptr;
    job->selectPages = nullptr;
    job->chooseLabel = nullptr;
    job->recordHook = nullptr;
    job->attached = nullptr;
    job->abortWnd = nullptr;
}

int prnJobPageCount(const PrintJobRec* job)
{
    if (!job) return 0;
    if (job->range == kPrnRangeList) {
        if (!job->pageList || job->listCount <= 0) return 0;
        int held = static_cast<int>(gmSize(job->pageList) / 4);
        return job->listCount < held ? job->listCount : held;
    }
    int n = job->last - job->first + 1;
    return n > 0 ? n : 0;
}

int prnJobPageAt(const PrintJobRec* job, int p)
{
    if (!job || p < 0 || p >= prnJobPageCount(job)) return -1;
    int index = -1;
    if (job->range != kPrnRangeList) {
        index = job->first + p;
    } else {
        GmLock<int32_t> list(job->pageList);
        if (!list) return -1;
        index = static_cast<int16_t>(list.get()[p] & 0xFFFF);
    }
    // A record from outside may name pages the document does not have.
    return index >= 0 && index < job->pageCount ? index : -1;
}
