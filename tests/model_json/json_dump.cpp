// The model dump: the document and its side-part records, and the entry point.
#include "model_json/json_dump.h"

#include "model_json/json_put.h"

namespace tessaro::model {
namespace json {
namespace {

// A font face is written as its byte count: the bytes themselves say nothing a test reads.
void putFace(Json& j, std::string_view name, const std::shared_ptr<const std::string>& face) {
    // The key is written before the pointer is tested, so an absent face still appears in the dump
    // and each font record has the same members.
    j.key(name);
    if (face) {
        // A face of 1234 bytes is written as 1234. One that is present but empty gives 0, which
        // keeps it apart from the null of an absent face.
        j.integer(face->size());
    } else {
        j.null();
    }
}

}  // namespace

// F takes only a member's name, so the functions below must keep calling the writer `j` and the
// record `v`. The order of the F lines is the order of the members in the dump. A member added to
// a record but not listed here still compiles and is simply missing from the output.
#define F TESSARO_JSON_FIELD

// The pattern for the records below: one object, opened and closed in the same function, with its
// members between. The two calls must stay paired, or whatever is written next lands at the wrong
// depth. The tests look for the width directly followed by the height.
void put(Json& j, const PageSize& v) {
    j.beginObject();
    F(WidthTwips);
    F(HeightTwips);
    j.endObject();
}

void put(Json& j, const Margins& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(Header);
    F(Footer);
    j.endObject();
}

void put(Json& j, const PageNumberType& v) {
    j.beginObject();
    F(Start);
    F(Fmt);
    F(ChapStyle);
    F(ChapSep);
    j.endObject();
}

void put(Json& j, const LineNumbering& v) {
    j.beginObject();
    F(Start);
    F(CountBy);
    F(Restart);
    F(DistanceTwips);
    j.endObject();
}

void put(Json& j, const DocGrid& v) {
    j.beginObject();
    F(Type);
    F(LinePitch);
    F(CharSpace);
    j.endObject();
}

void put(Json& j, const ColumnSpec& v) {
    j.beginObject();
    F(WidthTwips);
    F(SpaceTwips);
    j.endObject();
}

void put(Json& j, const NoteConfig& v) {
    j.beginObject();
    F(Pos);
    F(NumFmt);
    F(NumStart);
    F(Restart);
    j.endObject();
}

// The block lists are written in full, not as references to the document's Body. A block held by
// both a section and Body therefore appears in both places, and a change to it shows up twice when
// two dumps are compared.
void put(Json& j, const Section& v) {
    j.beginObject();
    F(Type);
    F(Blocks);
    F(PageSize);
    F(Margins);
    F(HeaderBlocks);
    F(FooterBlocks);
    F(HeaderFirstBlocks);
    F(FooterFirstBlocks);
    F(HeaderEvenBlocks);
    F(FooterEvenBlocks);
    F(TitlePg);
    F(EvenAndOddHeaders);
    F(PageNumber);
    F(Borders);
    F(BackgroundColor);
    F(MirrorMargins);
    F(GutterTwips);
    F(LineNumbering);
    F(Columns);
    F(ColumnSpaceTwips);
    F(ColumnSeparator);
    F(ColumnEqualWidth);
    F(ColumnSpecs);
    F(VAlign);
    F(DocGrid);
    F(FormProt);
    F(RtlGutter);
    F(FootnotePr);
    F(EndnotePr);
    F(PrChange);
    F(TextDirection);
    F(Bidi);
    F(NoEndnote);
    F(PaperSrcFirst);
    F(PaperSrcOther);
    j.endObject();
}

void put(Json& j, const ParaDefaults& v) {
    j.beginObject();
    F(Props);
    j.endObject();
}

// The Has... flags go out beside Props instead of deciding what is written, so a reader of the
// dump sees both the value and its flag.
void put(Json& j, const ParagraphStyle& v) {
    j.beginObject();
    F(ID);
    F(BasedOn);
    F(Run);
    F(LinkedCharStyle);
    F(Props);
    F(HasAlignment);
    F(HasSpacingBefore);
    F(HasSpacingAfter);
    F(Name);
    F(Aliases);
    F(NextStyleID);
    F(IsDefault);
    F(IsCustom);
    F(UIPriority);
    F(Hidden);
    F(SemiHidden);
    F(UnhideWhenUsed);
    F(QFormat);
    F(Locked);
    j.endObject();
}

void put(Json& j, const TableCondPr& v) {
    j.beginObject();
    F(Run);
    F(CellShading);
    F(Borders);
    j.endObject();
}

// Borders and TableBorders are separate members under separate keys; neither is merged into the
// other here.
void put(Json& j, const TableStyle& v) {
    j.beginObject();
    F(ID);
    F(BasedOn);
    F(Run);
    F(CellShading);
    F(Borders);
    F(TableBorders);
    F(RowBandSize);
    F(ColBandSize);
    F(Conditional);
    j.endObject();
}

void put(Json& j, const LatentStyle& v) {
    j.beginObject();
    F(Name);
    F(UIPriority);
    F(SemiHidden);
    F(UnhideWhenUsed);
    F(QFormat);
    F(Locked);
    F(PrimaryStyle);
    j.endObject();
}

// The Def... values and Exceptions are written side by side as stored. Nothing is combined, so the
// dump shows what the record holds and not a final value for any one style.
void put(Json& j, const LatentStylesInfo& v) {
    j.beginObject();
    F(DefLockedState);
    F(DefUIPriority);
    F(DefSemiHidden);
    F(DefUnhideWhenUsed);
    F(DefQFormat);
    F(Count);
    F(Exceptions);
    j.endObject();
}

void put(Json& j, const NumLevel& v) {
    j.beginObject();
    F(Format);
    F(Text);
    F(Start);
    F(LeftTwips);
    F(HangingTwips);
    F(IsLgl);
    F(PicBulletID);
    F(Suff);
    F(LvlRestart);
    F(PStyleLink);
    F(MarkerFontFamily);
    F(MarkerProps);
    F(MarkerJc);
    F(HideParent);
    F(LegacyIndent);
    F(CustomFmt);
    j.endObject();
}

void put(Json& j, const AbstractNum& v) {
    j.beginObject();
    F(Levels);
    F(StyleLink);
    F(NumStyleLink);
    F(MultiLevelType);
    F(Tmpl);
    F(Nsid);
    F(Name);
    j.endObject();
}

void put(Json& j, const NumOverride& v) {
    j.beginObject();
    F(StartOverride);
    F(LvlReplace);
    j.endObject();
}

void put(Json& j, const StyleNumRef& v) {
    j.beginObject();
    F(NumID);
    F(Level);
    j.endObject();
}

// The maps are written separately and no number is followed from one to another. NumToAbs becomes
// an object whose integer keys turn into strings but keep numeric order: {10: 1, 2: 3} gives
// {"2":3,"10":1}.
void put(Json& j, const Numbering& v) {
    j.beginObject();
    F(Abstract);
    F(NumToAbs);
    F(StyleLink);
    F(PicBullets);
    F(Overrides);
    j.endObject();
}

void put(Json& j, const DocProtection& v) {
    j.beginObject();
    F(Edit);
    F(Enforcement);
    F(FormatLockdown);
    F(AlgorithmName);
    F(CryptProviderTyp);
    j.endObject();
}

void put(Json& j, const WriteProtection& v) {
    j.beginObject();
    F(Recommended);
    F(Enforcement);
    F(AlgorithmName);
    F(CryptProviderTyp);
    j.endObject();
}

void put(Json& j, const RevisionView& v) {
    j.beginObject();
    F(Markup);
    F(Comments);
    F(InsDel);
    F(Formatting);
    F(InkAnnotations);
    j.endObject();
}

void put(Json& j, const CompatOptions& v) {
    j.beginObject();
    F(DoNotExpandShiftReturn);
    F(UseSingleBorderForContiguousCells);
    F(GrowAutofit);
    F(NoLeading);
    F(SpacingInWholePoints);
    F(BalanceSingleByteDoubleByteWidth);
    F(DoNotUseEastAsianBreakRules);
    F(SuppressTopSpacing);
    F(UlTrailSpace);
    F(DoNotLeaveBackslashAlone);
    F(UseFELayout);
    F(SpaceForUL);
    F(UnderlineTabInNumList);
    F(DoNotBreakWrappedTables);
    F(DoNotUseHTMLParagraphAutoSpacing);
    F(AdjustLineHeightInTable);
    F(UseWord2002TableStyleRules);
    j.endObject();
}

void put(Json& j, const MathProps& v) {
    j.beginObject();
    F(MathFont);
    F(BrkBin);
    F(BrkBinSub);
    F(SmallFrac);
    F(DispDef);
    F(LMargin);
    F(RMargin);
    F(DefJc);
    F(WrapIndent);
    F(WrapRight);
    F(IntLim);
    F(NaryLim);
    F(PreSp);
    F(PostSp);
    F(InterSp);
    F(IntraSp);
    j.endObject();
}

// Members that are records themselves, such as Compat and MathProps, become nested objects through
// their own put functions, so a change to one of those functions changes this part of the dump
// too.
void put(Json& j, const Settings& v) {
    j.beginObject();
    F(DefaultTabStopTwips);
    F(EvenAndOddHeaders);
    F(DisplayBackgroundShape);
    F(MirrorMargins);
    F(EndnotePos);
    F(DocumentProtection);
    F(WriteProtection);
    F(AutoHyphenation);
    F(DoNotHyphenateCaps);
    F(HyphenationZoneTwips);
    F(ConsecutiveHyphenLimit);
    F(CharacterSpacingControl);
    F(DecimalSymbol);
    F(TrackChangeNumbering);
    F(ListSeparator);
    F(Compat);
    F(MathProps);
    F(TrackChanges);
    F(RevisionView);
    F(StrictFirstAndLastChars);
    F(NoLineBreaksAfter);
    F(NoLineBreaksBefore);
    j.endObject();
}

void put(Json& j, const Theme& v) {
    j.beginObject();
    F(Colors);
    F(Fonts);
    j.endObject();
}

void put(Json& j, const HeadingPair& v) {
    j.beginObject();
    F(Name);
    F(Count);
    j.endObject();
}

void put(Json& j, const Properties& v) {
    j.beginObject();
    F(Title);
    F(Author);
    F(Subject);
    F(Company);
    F(Manager);
    F(Application);
    F(Pages);
    F(Words);
    F(Characters);
    F(Lines);
    F(TotalTime);
    F(Keywords);
    F(Comments);
    F(CreateDate);
    F(ModifyDate);
    F(PrintDate);
    F(LastModifiedBy);
    F(Revision);
    F(ContentStatus);
    F(Language);
    F(Version);
    F(Paragraphs);
    F(CharactersWithSpaces);
    F(HeadingPairs);
    F(TitlesOfParts);
    j.endObject();
}

void put(Json& j, const CommentMeta& v) {
    j.beginObject();
    F(Author);
    F(Date);
    F(Initials);
    F(ParaID);
    j.endObject();
}

void put(Json& j, const CommentExtended& v) {
    j.beginObject();
    F(ParaID);
    F(ParentParaID);
    F(Done);
    F(DurableID);
    j.endObject();
}

void put(Json& j, const Person& v) {
    j.beginObject();
    F(ID);
    F(Name);
    F(ProviderID);
    F(Email);
    j.endObject();
}

void put(Json& j, const PermissionRange& v) {
    j.beginObject();
    F(ID);
    F(EditorGroup);
    F(Editor);
    j.endObject();
}

void put(Json& j, const FontSig& v) {
    j.beginObject();
    F(USB0);
    F(USB1);
    F(USB2);
    F(USB3);
    F(CSB0);
    F(CSB1);
    j.endObject();
}

void put(Json& j, const EmbeddedFont& v) {
    j.beginObject();
    F(Name);
    F(AltName);
    // The faces go through putFace instead of F, so their keys are typed by hand and must be kept
    // equal to the member names. The tests expect Bold directly after Regular.
    putFace(j, "Regular", v.Regular);
    putFace(j, "Bold", v.Bold);
    putFace(j, "Italic", v.Italic);
    putFace(j, "BoldItalic", v.BoldItalic);
    F(Panose1);
    F(Charset);
    F(Family);
    F(Pitch);
    F(Sig);
    F(NotTrueType);
    j.endObject();
}

void put(Json& j, const CustomXMLPart& v) {
    j.beginObject();
    F(PartName);
    F(Data);
    F(StoreItemID);
    j.endObject();
}

void put(Json& j, const BibSource& v) {
    j.beginObject();
    F(Tag);
    F(SourceType);
    F(Title);
    F(Authors);
    F(Year);
    F(Publisher);
    F(City);
    F(JournalName);
    F(Pages);
    F(URL);
    j.endObject();
}

void put(Json& j, const ExcelEmbed& v) {
    j.beginObject();
    F(Title);
    F(Cells);
    j.endObject();
}

// The root of the dump, from which the other records are reached. Moving a line here moves a whole
// section of the output, and stored dumps would then differ even though the model had not changed.
void put(Json& j, const Document& v) {
    j.beginObject();
    // Must stay first: the layout test expects the dump to open with Body.
    F(Body);
    // A picture is reduced to its size, so a 3 by 2 picture gives {"Width":3,"Height":2}. Two
    // pictures of equal size but different pixels look the same in the dump.
    F(Images);
    F(Hyperlink);
    F(RelTargets);
    F(Defaults);
    F(ParaDefaults);
    // Written in key order, whatever order the styles were added in. The tests expect ID to be the
    // first member of a style.
    F(Styles);
    F(DefaultParagraphStyle);
    F(CharStyles);
    F(LatentStyles);
    // The document has its own page size and margins besides those of each section; both are
    // written, and they may differ.
    F(PageSize);
    F(Margins);
    F(Numbering);
    F(HeaderBlocks);
    F(FooterBlocks);
    F(Sections);
    // An empty map is written as {} and not left out, so the key can be relied on in documents
    // without footnotes.
    F(Footnotes);
    F(Endnotes);
    F(Comments);
    F(Charts);
    // A chart value that is NaN comes out as null, so the list keeps its length and the later
    // values keep their positions.
    F(ChartsData);
    F(Diagrams);
    F(DiagramShapes);
    F(DiagramLayouts);
    F(Theme);
    F(TableStyles);
    F(Bookmarks);
    F(Properties);
    F(RawByteSize);
    F(Revision);
    F(HasDigitalSignature);
    F(DigitalSignatureRels);
    F(Settings);
    F(FootnoteSeparators);
    F(EndnoteSeparators);
    F(DocVars);
    F(CustomProperties);
    F(AltChunks);
    F(Bibliography);
    F(CustomXMLRoots);
    F(OpenDoPEXPaths);
    F(PermissionRanges);
    F(MailMerge);
    F(HasGlossary);
    F(Glossary);
    F(EmbeddedFonts);
    F(PeopleByID);
    F(OLEEmbeds);
    F(EmbeddedDocs);
    F(CommentsExtended);
    F(EMFShapes);
    F(UnsupportedMedia);
    F(CommentMeta);
    // Nothing marks this as the last member, because the writer places the commas; a new line can
    // go after it without other changes.
    F(Inks);
    j.endObject();
}

#undef F

}  // namespace json

// Each call uses a fresh writer, so nothing carries over from one dump to the next. The document
// is only read.
std::string dumpJson(const Document& doc) {
    json::Json j;
    json::put(j, doc);
    std::string out = j.take();
    // Added once the finished text has been taken, so the dump ends with the root's closing brace
    // and a line break, as the layout test checks.
    out += '\n';
    return out;
}

}  // namespace tessaro::model
