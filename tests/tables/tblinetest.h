// The fixture of the row and column command tests: the cell-editing
// fixture with a recorder for message boxes and lettered tables ("a1" in
// column A, row 1).
#pragma once
#include <string>
#include <vector>
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbrange_test.h"

// Gives row and column command tests an edit table whose texts name their cells, and collects the
// message boxes shown on the way. The static readers work on the global edit table, so one must be
// open when they are called.
struct TbLineTest : TbCellTest {
    MsgRecorder boxes;
    void TearDown() override
    {
        // The undo record is dropped first, before the base class takes down what the test had
        // open.
        tbUndoClear();
        TbCellTest::TearDown();
    }
    static TbSpec lettered(int columns = 4, int rows = 4)
    {
        TbSpec s;
        s.columns = static_cast<int16_t>(columns);
        s.rows = static_cast<int16_t>(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                s.texts.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1));
        return s;
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        const TbHead* h = tbEditHead();
        for (int r = 0; r < h->rows; ++r)
            for (int c = 0; c < h->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
    // One row from left to right, for checks that should not depend on the rest of the table.
    static std::vector<std::string> row(int r)
    {
        std::vector<std::string> v;
        for (int c = 0; c < tbEditHead()->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
    static std::vector<std::string> column(int c)
    {
        std::vector<std::string> v;
        for (int r = 0; r < tbEditHead()->rows; ++r) v.push_back(tbVisible(c, r));
        return v;
    }
    // Only the texts of the boxes, in the recorder's order.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> v;
        for (const RecordedBox& b : boxes.boxes()) v.push_back(b.text);
        return v;
    }
};
