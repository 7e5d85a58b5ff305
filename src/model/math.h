// One node of an equation tree read from OMML (m:oMath, m:oMathPara). Property elements
// never appear as nodes: what they hold lives in the fields of the construct's node. A tree
// is built once per equation, owned by the run that carries it and not changed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/xml_names.h"

namespace tessaro::model {

// m:type of a fraction. A name not known reads as Bar.
enum class FracType : std::uint8_t { NotGiven, Bar, Skw, Lin, NoBar };
inline constexpr XmlName<FracType> kFracTypeNames[] = {{FracType::Bar, "bar"},
                                                       {FracType::Skw, "skw"},
                                                       {FracType::Lin, "lin"},
                                                       {FracType::NoBar, "noBar"}};
constexpr std::span<const XmlName<FracType>> xmlNames(FracType) { return kFracTypeNames; }

// Where an n-ary operator's limits go (m:limLoc, and m:intLim / m:naryLim of the equation
// options). A name not known reads as UndOvr.
enum class LimLoc : std::uint8_t { NotGiven, SubSup, UndOvr };
inline constexpr XmlName<LimLoc> kLimLocNames[] = {{LimLoc::SubSup, "subSup"},
                                                   {LimLoc::UndOvr, "undOvr"}};
constexpr std::span<const XmlName<LimLoc>> xmlNames(LimLoc) { return kLimLocNames; }

// m:shp of a delimiter. A name not known reads as Centered.
enum class DelimShape : std::uint8_t { NotGiven, Centered, Match };
inline constexpr XmlName<DelimShape> kDelimShapeNames[] = {{DelimShape::Centered, "centered"},
                                                           {DelimShape::Match, "match"}};
constexpr std::span<const XmlName<DelimShape>> xmlNames(DelimShape) { return kDelimShapeNames; }

// m:mcJc of a matrix column. Nothing given, or a name not known, reads as Center.
enum class MatrixColJc : std::uint8_t { Center, Left, Right, Inside, Outside };
inline constexpr XmlName<MatrixColJc> kMatrixColJcNames[] = {{MatrixColJc::Center, "center"},
                                                             {MatrixColJc::Left, "left"},
                                                             {MatrixColJc::Right, "right"},
                                                             {MatrixColJc::Inside, "inside"},
                                                             {MatrixColJc::Outside, "outside"}};
constexpr std::span<const XmlName<MatrixColJc>> xmlNames(MatrixColJc) {
    return kMatrixColJcNames;
}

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
    model::FracType FracType = model::FracType::NotGiven;
    LimLoc NaryLimLoc = LimLoc::NotGiven;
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
    std::vector<model::MatrixColJc> MatrixColJc;
    bool StrikeH = false;
    bool StrikeV = false;
    bool StrikeBLTR = false;
    bool StrikeTLBR = false;
    bool HideTop = false;
    bool HideBot = false;
    bool HideLeft = false;
    bool HideRight = false;
    DelimShape DShape = DelimShape::NotGiven;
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
