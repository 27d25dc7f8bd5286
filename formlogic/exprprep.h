// Equations prepared once. The evaluator's run over an equation's tokens is
// kept as a list of steps: constants, reads of fields and cells, operators
// with their operand counts, and the place and code where the run stops.
// Running the steps reads the same fields and cells in the same order and
// computes the same results, error codes and last error code as evaluating
// the text again, without scanning, classifying or the precedence machine.
// A caller may bind each read to a place of its own (a slot) and read it
// through its own reader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum ExprStepKind : uint8_t {
    kExprStepConst,   // push `number`
    kExprStepRead,    // read reads[read]; count 1 pushes its number, 0 reads only
    kExprStepApply,   // operator `code` over `count` operands
    kExprStepDrop,    // a comma drops the value on top
    kExprStepFail,    // the run ends with `code`
    kExprStepDone,    // the run ends with the value on top: `code` kExprNumber or kExprTruth
};

struct ExprStep {
    uint8_t kind;
    uint8_t count;
    int16_t code;
    int32_t read;
    double number;
};

// A field or a cell the equation reads.
struct ExprRead {
    std::string name;    // the field's name; for a cell the table's name
    bool table;          // a cell of a named table
    int32_t column;      // -1 for a named field, else the cell's column and row
    int32_t row;
    int32_t slot;        // the caller's binding; -1 reads through the lookups
};

struct ExprPrepared {
    bool prefixZero = false;
    bool prefixComma = false;
    std::vector<ExprStep> steps;
    std::vector<ExprRead> reads;
};

// Prepares the equation text; false (out emptied) when the scanner cannot
// be built. A text that does not parse prepares into steps that fail as its
// evaluation would.
bool exprPrepare(const char* text, ExprPrepared* out);

// Reads a bound slot; answers like ibExprFieldValue (0 with the number, or
// the lookup's failure code).
typedef int (*ExprSlotReader)(void* context, int32_t slot, double* out);

// Runs prepared steps: a read with a slot of 0 or more goes to the reader
// (when one is given), every other through ibExprFieldValue and
// ibExprCellValue. Answers as exprEval does and sets the last error code
// alike.
int exprRunPrepared(const ExprPrepared& e, ExprSlotReader reader, void* context, double* out);
