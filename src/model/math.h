// One node of an equation tree read from OMML (m:oMath, m:oMathPara). Property elements
// never appear as nodes: what they hold lives in the fields of the construct's node. A tree
// is built once per equation, owned by the run that carries it and not changed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::model {

struct MathNode;
using MathNodeRef = std::shared_ptr<MathNode>;  // null = the element had no such child

struct MathNode {
    std::string Kind;  // local name: "oMath", "r", "f", "d", "nary", ... or any other met
    std::string Text;  // character data directly inside, concatenated, untrimmed
    std::vector<MathNodeRef> Children;  // children neither attached to a member nor folded
    MathNodeRef Num;
    MathNodeRef Den;
    MathNodeRef Base;  // the "e" child of every kind but d, eqArr and mr
    MathNodeRef Sup;   // also the upper limit of nary
    MathNodeRef Sub;   // also the lower limit of nary
    MathNodeRef Deg;
    MathNodeRef LimLo;
    MathNodeRef LimUp;
    MathNodeRef Arg;   // fName of func
    std::vector<std::vector<MathNodeRef>> Rows;  // matrix rows; on an mr node its one row
    std::string BegChar;
    std::string EndChar;
    // m:begChr / m:endChr given with an empty val: the delimiter has no opening (closing)
    // character, as in the one-sided brace of a piecewise definition.
    bool BegCharNone = false;
    bool EndCharNone = false;
    std::string SepChar;
    std::string NaryChar;
    std::string AccChar;     // accent of acc; group character of groupChr
    std::string FracType;    // "bar", "skw", "lin", "noBar"
    std::string NaryLimLoc;  // "subSup" or another value
    bool NarySupHide = false;
    bool NarySubHide = false;
    bool DGrow = false;
    bool AccUnder = false;   // bar or group character below the base
    bool Nor = false;
    bool StyleB = false;
    bool StyleI = false;
    bool StyleBI = false;
    bool StyleP = false;
    std::string Script;      // "roman", "script", "fraktur", ... as written
    std::string Align;       // justification of a display equation (oMathParaPr jc)
    std::vector<std::string> MatrixColJc;
    bool StrikeH = false;
    bool StrikeV = false;
    bool StrikeBLTR = false;
    bool StrikeTLBR = false;
    bool HideTop = false;
    bool HideBot = false;
    bool HideLeft = false;
    bool HideRight = false;
    std::string DShape;
    bool DegHide = false;
    bool PhShow = false;
    bool PhZeroWid = false;
    bool PhZeroAsc = false;
    bool PhZeroDesc = false;
    bool PhTransp = false;
    std::int64_t MatRowSpRule = 0;  // only on the transient mPr node
    std::int64_t MatColSpRule = 0;
    bool MatPlcHide = false;
    bool EqMaxDist = false;
    bool EqObjDist = false;
    std::int64_t EqRowSpRule = 0;
    bool OpEmu = false;
    std::int64_t BoxBrk = 0;
    std::string BoxAln;
    bool BoxNoBreak = false;
    bool BoxDiff = false;
    std::int64_t ArgSz = 0;  // -2 to 2 are honoured by the layout
};

}  // namespace tessaro::model
