// Counting, flattening, predicates and settings over whole trees.
#include "model/objtree.h"
#include "model/obkind.h"

namespace {
// Starts the walk at the caller's depth, so a count taken inside a tree stops at the same level as
// a walk from its root.
int32_t countFrom(GmHandle h, int depth)
{
    int32_t n = 0;
    obWalkTree(h, true, [&n](GmHandle) { ++n; return false; }, depth);
    return n;
}

// Writes the tree of the chain at h in post-order (first-child tree, next-
// sibling tree, attached tree, then the record) into out from pos; answers
// the number written. The chain's records come last in reverse order, each
// after its attached tree, so each position is computed from the end and no
// recursion runs along the chain.
int32_t fillPostOrder(GmHandle h, GmHandle* out, int32_t pos, int depth)
{
    // Example from pos 0: siblings A and B, where A has child c and B has attached object d. n is
    // 4; c goes to 0, A to 3, then d to 1 and B to 2, giving c, d, B, A.
    int32_t n = countFrom(h, depth);
    int32_t childPos = pos;
    int32_t segmentEnd = pos + n;
    // The same limit as in obWalkTree. The two must agree, or the positions worked out from
    // countFrom would not match the records written.
    bool descend = depth + 1 < kObMaxTreeDepth;
    for (GmHandle s = h; s;) {
        GmHandle child, attached, sibling;
        {
            GmLock<ObjRec> r(s);
            if (!r) break;
            child = r->firstChild;
            attached = r->attached;
            sibling = r->nextSibling;
        }
        // Child trees fill the front in chain order, while the records and their attached trees
        // fill the back; the two meet when the chain ends.
        if (descend && child) childPos += fillPostOrder(child, out, childPos, depth + 1);
        int32_t a = descend && attached ? countFrom(attached, depth + 1) : 0;
        // The segment holds the attached tree of a records and, in its last place, the record
        // itself.
        int32_t start = segmentEnd - (a + 1);
        if (a) fillPostOrder(attached, out, start, depth + 1);
        out[segmentEnd - 1] = s;
        segmentEnd = start;
        s = sibling;
    }
    return n;
}

// Stops at the first record whose type passes. The walk also takes in the siblings after h and
// attached objects, so a match may lie outside h's own members.
template <class Pred>
bool treeHas(GmHandle h, Pred pred)
{
    return obWalkTree(h, true, [&pred](GmHandle s) { return pred(obGetType(s)); });
}

// The same codes as obIsFieldType plus kObtSimpleField.
bool isFormControl(int16_t t)
{
    switch (t) {
    case kObtReport: case kObtButton: case kObtEquationField: case kObtListField:
    case kObtEntry: case kObtTable: case kObtRadioButton: case kObtCheckbox:
    case kObtGroupBox: case kObtSimpleField: case kObtCounter:
        return true;
    default:
        return false;
    }
}
}  // namespace

int16_t obCountTree(GmHandle h)
{
    int32_t n = countFrom(h, 0);
    // Caps the answer at 32767; a count of 40000 would otherwise turn negative in the cast.
    return static_cast<int16_t>(n > 0x7FFF ? 0x7FFF : n);
}

int32_t obCountListTrees(GmHandle head)
{
    int32_t n = 0;
    // Follows next, the page list, while countFrom follows the sibling chain of each entry.
    for (GmHandle s = head; s; s = obGetNext(s)) n += countFrom(s, 0);
    return n;
}

GmHandle obListToTreeArray(GmHandle head, int32_t* count)
{
    // Cleared first, so that each early return leaves the caller a count of 0 beside the none
    // handle.
    if (count) *count = 0;
    int32_t n = obCountListTrees(head);
    // Keeps the byte size below inside int32_t: with 4-byte handles the largest count allowed
    // gives 0x7FFFFFFC bytes.
    if (n == 0 || n > 0x1FFFFFFF) return nullptr;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(GmHandle)));
    if (!block) return nullptr;
    GmLock<GmHandle> out(block);
    int32_t pos = 0;
    // Each tree starts where the one before ended. The block was sized by the count above, so the
    // links must not change between the two passes.
    for (GmHandle s = head; s; s = obGetNext(s)) pos += fillPostOrder(s, out.get(), pos, 0);
    if (count) *count = n;
    return block;
}

bool obTreeHasType(GmHandle h, int16_t type)
{
    return treeHas(h, [type](int16_t t) { return t == type; });
}

bool obTreeHasField(GmHandle h) { return treeHas(h, isFormControl); }

// Narrower than obIsClosedShape: grids, ratings, grid parts and codes 802 and 803 do not count.
bool obTreeHasArea(GmHandle h)
{
    return treeHas(h, [](int16_t t) {
        switch (t) {
        case kObtSquare: case kObtRectangle: case kObtDiamond: case kObtRoundRect:
        case kObtCircle: case kObtEllipse: case kObtPie: case kObtPolygon:
        case kObtClosedCurve: case kObtCube: case kObtArrow:
            return true;
        default:
            return false;
        }
    });
}

// Narrower than obIsLineType, which also takes codes 3, 17 and 22.
bool obTreeHasLine(GmHandle h)
{
    return treeHas(h, [](int16_t t) {
        return t == kObtLine || t == kObtHLine || t == kObtVLine || t == kObtPolyline ||
               t == kObtBezier;
    });
}

bool obTreeIsPlainGraphic(GmHandle h)
{
    // Without this test a none handle would answer true, since an empty walk finds no text or
    // control.
    if (!h) return false;
    return !treeHas(h, [](int16_t t) { return isFormControl(t) || t == kObtText || t == kObtLabel; });
}

bool obTreeHasSingleLineField(GmHandle h)
{
    return obWalkTree(h, true, [](GmHandle s) {
        // Null when the type has no row or its row leaves the slot empty; such a record does not
        // count, and the walk goes on.
        auto singleLine = obKindSlot(obGetType(s), &ObKindOps::singleLine);
        return singleLine && singleLine(s);
    });
}

bool obTreeHasBitmap(GmHandle h)
{
    return obWalkTree(h, true, [](GmHandle s) {
        // A pattern fill counts as a bitmap whatever the type of the record.
        return obGetType(s) == kObtBitmap || obGetFillKind(s) == kFillPattern;
    });
}

// Like the other walking setters, it also reaches the siblings after h: given the second of three
// group members, it changes the second and third but not the first.
void obSetAttrTree(GmHandle h, int code, const void* value)
{
    obWalkTree(h, true, [&](GmHandle s) { obSetAttr(s, code, value); return false; });
}

void obSetFlagsTree(GmHandle h, uint32_t bits, bool on)
{
    obWalkTree(h, true, [&](GmHandle s) { obSetFlags(s, bits, on); return false; });
}

// Each record flips its own bits, so a tree with mixed settings stays mixed.
void obToggleFlagsTree(GmHandle h, uint32_t bits)
{
    obWalkTree(h, true, [&](GmHandle s) { obToggleFlags(s, bits); return false; });
}

void obClearUntouchedTree(GmHandle h) { obSetFlagsTree(h, kObfUntouchedText, false); }

void obSetFlagsSubtree(GmHandle h, uint32_t bits, bool on)
{
    obWalkTree(h, false, [&](GmHandle s) { obSetFlags(s, bits, on); return false; });
}

void obSetHiddenTree(GmHandle h, bool on)
{
    obWalkTree(h, false, [&](GmHandle s) { obSetHidden(s, on); return false; });
}

bool obSetPatternFillTree(GmHandle h, const void* pattern24)
{
    bool changed = false;
    obWalkTree(h, true, [&](GmHandle s) {
        // Answers false even after a change, because true would end the walk and leave the
        // remaining records without the pattern.
        if (obSetPatternFill(s, pattern24) != 0) changed = true;
        return false;
    });
    return changed;
}

void obSetFillKindTree(GmHandle h, int kind)
{
    obWalkTree(h, true, [&](GmHandle s) { obSetFillKind(s, kind); return false; });
}

// Unlike the setters above, it makes no walk of its own: obSetColorRole is called for h and its
// three direct links.
void obSetColorTree(GmHandle h, int role, int32_t color)
{
    if (!h) return;
    // One level only: each of these applies the colour to its whole tree.
    GmHandle child = obGetFirstChild(h);
    GmHandle sibling = obGetNextSibling(h);
    GmHandle attached = obGetAttached(h);
    obSetColorRole(h, role, color);
    obSetColorRole(child, role, color);
    obSetColorRole(sibling, role, color);
    obSetColorRole(attached, role, color);
}

// The colour is also passed to the next sibling and the attached object of h, not just to h and
// its members.
void obSetFillColor(GmHandle h, int32_t color) { obSetColorTree(h, kRoleFill, color); }
void obSetBackColor(GmHandle h, int32_t color) { obSetColorTree(h, kRoleBack, color); }
void obSetFrameColor(GmHandle h, int32_t color) { obSetColorTree(h, kRoleLine, color); }
