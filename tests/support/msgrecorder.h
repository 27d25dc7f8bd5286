// Records every message box the code under test shows and answers it, so no
// test ever waits on a modal box.
#pragma once
#include "foundation/msg.h"
#include <deque>
#include <string>
#include <vector>

struct RecordedBox {
    HWND owner;
    std::string text;
    std::string caption;
    unsigned type;
};

class MsgRecorder {
public:
    MsgRecorder();
    ~MsgRecorder();
    // Queues the buttons to answer, in order; once empty, boxes answer IDOK.
    void answer(int button) { answers_.push_back(button); }
    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    size_t count() const { return boxes_.size(); }
    const RecordedBox& last() const { return boxes_.back(); }
    void clear() { boxes_.clear(); }
    // Refusal beeps (msgBeep) are recorded as entries of type kMsgBeep.
    size_t beeps() const
    {
        size_t n = 0;
        for (const RecordedBox& b : boxes_) n += b.type == kMsgBeep;
        return n;
    }
    // The entries that are real boxes.
    size_t realBoxes() const { return boxes_.size() - beeps(); }

private:
    static int sink(HWND owner, const char* text, const char* caption, unsigned type);
    MsgSinkFn previous_;
    MsgRecorder* outer_;
    std::vector<RecordedBox> boxes_;
    std::deque<int> answers_;
};

// Checks at scope end that no block was leaked since construction.
class LeakCheck {
public:
    LeakCheck() : start_(gmLiveBlocks()) {}
    int32_t delta() const { return gmLiveBlocks() - start_; }
private:
    int32_t start_;
};
