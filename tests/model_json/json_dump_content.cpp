// Record writers of the model dump for story content: blocks, paragraphs, runs, tables,
// shapes, charts and equations.
#include "model_json/json_put.h"

namespace tessaro::model::json {

// Walks story content depth first and writes each record as one JSON object: a writer opens the
// object, names its fields in a fixed order and closes it. Each macro line goes through field,
// which writes the key and lets the member's type choose the next put, so a block leads to its
// runs, their shapes and the blocks inside those by nested calls. The Json writer is the shared
// state; it tracks the open containers, so each beginObject needs its endObject before the writer
// returns. F relies on parameters named j and v: F(Width) becomes field(j, "Width", v.Width).
#define F TESSARO_JSON_FIELD

// Pictures of equal size give equal text whatever else they hold, so a dump shows a changed
// picture only when its size changes. A 4 by 3 picture dumped alone takes four lines: the opening
// brace, "Width": 4 with a comma, "Height": 3, and the closing brace, with the two members
// indented by two spaces.
void put(Json& j, const image::Picture& v) {
    j.beginObject();
    F(Width);
    F(Height);
    j.endObject();
}

void put(Json& j, const Block& v) {
    j.beginObject();
    if (const auto* p = std::get_if<Paragraph>(&v)) {
        // The name is spelled out because a variant's alternative is no member of v, so F cannot
        // reach it. This single key is what tells a reader of the JSON which kind of block
        // follows.
        field(j, "Paragraph", *p);
    } else {
        // std::get throws std::bad_variant_access when the block holds anything but a Table here.
        // A new alternative added to Block would still compile, so it needs its own branch before
        // this one.
        field(j, "Table", std::get<Table>(v));
    }
    // Closes the wrapper after the record's own object has closed. A block dumped alone therefore
    // ends in two braces, the inner one indented by two spaces and the outer one not at all.
    j.endObject();
}

void put(Json& j, const BorderEdge& v) {
    j.beginObject();
    F(Style);
    F(Sz);
    F(Color);
    F(Art);
    j.endObject();
}

// The six keys appear whatever the edges hold: an unset optional field gives null instead of
// dropping its key, so two dumps can be compared key by key.
void put(Json& j, const CellBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(TL2BR);
    F(TR2BL);
    j.endObject();
}

void put(Json& j, const TableBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(InsideH);
    F(InsideV);
    j.endObject();
}

void put(Json& j, const PageBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(OffsetFromText);
    F(OffsetTopPt);
    F(OffsetBottomPt);
    F(OffsetLeftPt);
    F(OffsetRightPt);
    F(Display);
    j.endObject();
}

void put(Json& j, const PrChange& v) {
    j.beginObject();
    F(Kind);
    F(ID);
    F(Author);
    F(Date);
    // A string here stays on one output line however long it is, because line breaks and quotes
    // are escaped: b="c" is written as b=\"c\".
    F(SnapshotXML);
    j.endObject();
}

void put(Json& j, const RunLang& v) {
    j.beginObject();
    F(Latin);
    F(EastAsia);
    F(Bidi);
    j.endObject();
}

void put(Json& j, const EALayoutInfo& v) {
    j.beginObject();
    F(Combine);
    F(CombineBrackets);
    F(Vert);
    F(VertCompress);
    j.endObject();
}

// Flattens two records into one object: F reads the properties themselves, R reads what rare()
// returns. Neither macro tests whether a value was set, so the list of keys is the same for every
// run.
void put(Json& j, const RunProps& v) {
    // The side record's fields, named as the properties' own.
#define R(name) ::tessaro::model::json::field(j, #name, v.rare().name)
    j.beginObject();
    F(Bold);
    F(Italic);
    F(Underline);
    F(UnderlineStyle);
    F(Strike);
    F(DStrike);
    F(Caps);
    F(SmallCaps);
    F(FontSize);
    F(FontFamily);
    F(Color);
    // R and F lines are interleaved because the place of a key is part of the canonical text. When
    // a field moves between the record and its side record, switching the macro in place keeps the
    // dump unchanged; moving the line changes the output.
    R(Highlight);
    R(Shading);
    F(VertAlign);
    F(StyleID);
    F(Vanish);
    F(PositionPt);
    F(CharacterScale);
    F(ThemeColor);
    F(LumMod);
    F(LumOff);
    F(ThemeFontRole);
    F(LetterSpacingPt);
    R(TextEffect);
    R(Em);
    F(Lang);
    F(RTL);
    F(CS);
    F(BCs);
    F(ICs);
    F(SzCs);
    F(NoProof);
    R(AnimationEffect);
    F(WebHidden);
    F(KernThresholdPt);
    R(FitTextID);
    R(FitTextWidthPt);
    R(TextBorder);
    R(W14Ligatures);
    R(W14ShadowColor);
    R(W14OutlineColor);
    R(W14OutlineWidthPt);
    R(W14TextFillColor);
    R(W14GlowColor);
    R(W14GlowRadiusPt);
    R(W14Reflection);
    R(W14NumForm);
    R(W14NumSpacing);
    R(W14CntxtAlts);
    R(W14Has3D);
    R(EALayout);
    j.endObject();
#undef R
}

void put(Json& j, const ListInfo& v) {
    j.beginObject();
    F(NumID);
    F(Level);
    j.endObject();
}

// Rule does not select what is written: Pt and Mul both go out, so a difference in either one
// shows in the dump.
void put(Json& j, const LineHeight& v) {
    j.beginObject();
    F(Rule);
    F(Pt);
    F(Mul);
    j.endObject();
}

void put(Json& j, const TabStop& v) {
    j.beginObject();
    F(Pos);
    F(Val);
    F(Leader);
    j.endObject();
}

void put(Json& j, const FrameInfo& v) {
    j.beginObject();
    F(WidthTwips);
    F(HeightTwips);
    F(XTwips);
    F(YTwips);
    F(HAnchor);
    F(VAnchor);
    F(XAlign);
    F(YAlign);
    F(Wrap);
    F(HRule);
    j.endObject();
}

void put(Json& j, const LineEnd& v) {
    j.beginObject();
    F(Type);
    F(Width);
    F(Length);
    j.endObject();
}

void put(Json& j, const GradientStop& v) {
    j.beginObject();
    F(Pos);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const PatternFill& v) {
    j.beginObject();
    F(Preset);
    F(FgHex);
    F(BgHex);
    j.endObject();
}

void put(Json& j, const ShapePicture& v) {
    j.beginObject();
    F(ImageID);
    F(CropTopPct);
    F(CropBottomPct);
    F(CropLeftPct);
    F(CropRightPct);
    j.endObject();
}

void put(Json& j, const ShadowEffect& v) {
    j.beginObject();
    F(OffsetXPt);
    F(OffsetYPt);
    F(BlurPt);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const GlowEffect& v) {
    j.beginObject();
    F(RadiusPt);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const ReflectionEffect& v) {
    j.beginObject();
    F(BlurPt);
    F(Opacity);
    F(StartA);
    F(EndA);
    F(DistPt);
    F(FadeDirDg);
    j.endObject();
}

void put(Json& j, const VMLShape& v) {
    j.beginObject();
    F(Kind);
    F(WidthPt);
    F(HeightPt);
    F(FillColor);
    F(FillOpacity);
    F(StrokeColor);
    F(StrokeWeightPt);
    F(NoStroke);
    F(Points);
    F(CornerArc);
    F(TextBox);
    // Leads back to the block writer, so depth of nesting becomes depth of calls and of
    // indentation. In a block dumped alone, the block, paragraph, run array, run and shape are
    // five open containers, which puts this key at ten spaces; the array and the inner block add
    // two more, so the inner "Paragraph" key stands at fourteen.
    F(TextBoxBlocks);
    F(Chart);
    F(Children);
    F(OffsetXPt);
    F(OffsetYPt);
    F(CoordSizeW);
    F(CoordSizeH);
    F(ClipToBox);
    F(CustomPath);
    F(WordArt);
    F(WordArtFitShape);
    F(WordArtFitPath);
    F(WordArtStyle);
    F(GradientKind);
    F(GradientAngle);
    F(GradientStops);
    F(HeadEnd);
    F(TailEnd);
    F(StrokeDash);
    F(StrokeLineStyle);
    F(DashStyle);
    F(CapStyle);
    F(CompoundLn);
    F(Shadow);
    F(Pattern);
    F(RotationDeg);
    F(FlipH);
    F(FlipV);
    F(InnerShadow);
    F(Glow);
    F(Reflection);
    F(TextAnchor);
    F(TextLeftInsetPt);
    F(TextTopInsetPt);
    F(TextRightInsetPt);
    F(TextBottomInsetPt);
    F(TextVertical);
    F(TextAutoFit);
    F(Picture);
    j.endObject();
}

void put(Json& j, const ImageEffect& v) {
    j.beginObject();
    F(Kind);
    F(Amount);
    F(Bright);
    F(Contrast);
    F(Threshold);
    F(FgHex);
    F(BgHex);
    F(BlurRadiusPx);
    F(HueDeg);
    F(Saturation);
    F(Lum);
    j.endObject();
}

void put(Json& j, const WrapPathPoint& v) {
    j.beginObject();
    // X is the point's member here, not the macro that the run writer defines further down. That
    // macro takes an argument and is undefined after use, so it leaves this line alone.
    F(X);
    F(Y);
    j.endObject();
}

void put(Json& j, const InkPoint& v) {
    j.beginObject();
    F(X);
    F(Y);
    j.endObject();
}

// A stroke stays an object around its one array, like the other records, so a field added later
// does not change the shape of the JSON. With no points it holds "Points": [].
void put(Json& j, const InkStroke& v) {
    j.beginObject();
    F(Points);
    j.endObject();
}

void put(Json& j, const DataLabelOptions& v) {
    j.beginObject();
    F(ShowVal);
    F(ShowCatName);
    F(ShowSerName);
    F(ShowPercent);
    F(ShowLegendKey);
    F(ShowBubbleSize);
    j.endObject();
}

void put(Json& j, const ChartTrendline& v) {
    j.beginObject();
    F(Kind);
    F(Order);
    F(Color);
    j.endObject();
}

void put(Json& j, const ChartErrBars& v) {
    j.beginObject();
    F(Direction);
    F(ErrValType);
    F(Value);
    j.endObject();
}

void put(Json& j, const ChartSeries& v) {
    j.beginObject();
    F(Name);
    // A blank point keeps its position: the values 1.5, NaN, 2.5 come out as 1.5, null, 2.5, so
    // the later ones keep their index.
    F(Values);
    F(Color);
    F(Smooth);
    F(MarkerSymbol);
    F(Trendline);
    F(ErrBars);
    F(Secondary);
    F(DataLabels);
    j.endObject();
}

void put(Json& j, const ChartStyleSummary& v) {
    j.beginObject();
    F(TitleFontSizePt);
    F(CatAxisFontSizePt);
    F(ValAxisFontSizePt);
    F(AxisTitleFontSizePt);
    F(DataLabelFontSizePt);
    j.endObject();
}

void put(Json& j, const ChartData& v) {
    j.beginObject();
    F(Kind);
    F(Title);
    F(Series);
    F(Categories);
    F(Grouping);
    F(XAxisTitle);
    F(YAxisTitle);
    F(CategoryAxisDeleted);
    F(ValueAxisDeleted);
    F(DataLabels);
    F(LegendPos);
    F(LegendDeleted);
    F(VaryColors);
    F(GapWidthPct);
    F(OverlapPct);
    F(DispBlanksAs);
    F(PlotVisOnly);
    // Written without consulting HasValMin or HasValMax, which follow as members of their own.
    // Read the number and its flag together: a ValMin of 0 prints as 0 whether HasValMin is false
    // or true.
    F(ValMin);
    F(ValMax);
    F(HasValMin);
    F(HasValMax);
    F(LogBase);
    F(MajorUnit);
    F(MinorUnit);
    // Follows the same pattern as the value limits: the number is written even when HasCrossesAt
    // is false, and only the flag tells the two cases apart.
    F(CrossesAt);
    F(HasCrossesAt);
    F(HasSecondaryAxis);
    F(HasUpDownBars);
    F(HasHiLowLines);
    F(HasDropLines);
    F(WaterfallSubtotals);
    F(Palette);
    F(PaletteMethod);
    F(StyleSummary);
    j.endObject();
}

// Uses one list of fields for every Kind instead of choosing by it, so a node shows all its keys,
// including those its kind leaves at their initial values. Operands such as Num, Den and Base come
// back to this writer when they hold nodes.
void put(Json& j, const MathNode& v) {
    j.beginObject();
    F(Kind);
    F(Text);
    F(Children);
    F(Num);
    F(Den);
    F(Base);
    F(Sup);
    F(Sub);
    F(Deg);
    F(LimLo);
    F(LimUp);
    F(Arg);
    F(Rows);
    F(BegChar);
    F(EndChar);
    F(BegCharNone);
    F(EndCharNone);
    F(SepChar);
    F(NaryChar);
    F(AccChar);
    F(FracType);
    F(NaryLimLoc);
    F(NarySupHide);
    F(NarySubHide);
    F(DGrow);
    F(AccUnder);
    F(Nor);
    F(StyleB);
    F(StyleI);
    F(StyleBI);
    F(StyleP);
    F(Script);
    F(Align);
    F(MatrixColJc);
    F(StrikeH);
    F(StrikeV);
    F(StrikeBLTR);
    F(StrikeTLBR);
    F(HideTop);
    F(HideBot);
    F(HideLeft);
    F(HideRight);
    F(DShape);
    F(DegHide);
    F(PhShow);
    F(PhZeroWid);
    F(PhZeroAsc);
    F(PhZeroDesc);
    F(PhTransp);
    F(MatRowSpRule);
    F(MatColSpRule);
    F(MatPlcHide);
    F(EqMaxDist);
    F(EqObjDist);
    F(EqRowSpRule);
    F(OpEmu);
    F(BoxBrk);
    F(BoxAln);
    F(BoxNoBreak);
    F(BoxDiff);
    F(ArgSz);
    j.endObject();
}

void put(Json& j, const RubyInfo& v) {
    j.beginObject();
    F(Text);
    F(HpsRaise);
    F(Hps);
    F(Align);
    F(LangAttr);
    j.endObject();
}

void put(Json& j, const PtabInfo& v) {
    j.beginObject();
    F(Alignment);
    F(RelativeTo);
    F(Leader);
    j.endObject();
}

void put(Json& j, const FormFieldInfo& v) {
    j.beginObject();
    F(Kind);
    F(Default);
    F(Checked);
    F(Choices);
    F(Selected);
    F(Name);
    F(HelpText);
    F(StatusText);
    F(MaxLength);
    F(TextType);
    F(Format);
    j.endObject();
}

// Merges the run and the record behind extra() into one flat object, as the writer of RunProps
// does with rare(). The keys do not show which record a field came from, so a field name must be
// unique across both.
void put(Json& j, const Run& v) {
    // The side record's fields, named as the run's own.
#define X(name) ::tessaro::model::json::field(j, #name, v.extra().name)
    j.beginObject();
    F(Text);
    F(IsBreak);
    X(ImageID);
    X(LinkURL);
    X(LinkAnchor);
    X(LinkTooltip);
    X(Bookmark);
    X(ImageWidthPt);
    X(ImageHeightPt);
    X(ImageRotationDeg);
    X(ImageFlipH);
    X(ImageFlipV);
    X(CropTopPct);
    X(CropBottomPct);
    X(CropLeftPct);
    X(CropRightPct);
    X(ChromaKey);
    X(ImageEffects);
    X(ImageAnchored);
    X(AnchorAlignH);
    X(AnchorAlignV);
    X(AnchorRelFromH);
    X(AnchorRelFromV);
    X(AnchorOffsetXPt);
    X(AnchorOffsetYPt);
    X(AnchorWrap);
    X(AnchorWrapText);
    X(AnchorWrapPolygon);
    X(AnchorSimplePosUsed);
    X(AnchorSimplePosXPt);
    X(AnchorSimplePosYPt);
    X(AnchorZOrder);
    X(AnchorBehindText);
    X(AnchorLayoutInCell);
    X(ImagePctWidth);
    X(ImagePctHeight);
    X(ImagePctRelFromH);
    X(ImagePctRelFromV);
    X(FootnoteID);
    X(CustomRefMark);
    X(HorizontalRule);
    X(IsEndnote);
    // Stands between side-record fields to keep its place in the output; grouping the F lines
    // together would reorder the members.
    F(Props);
    F(FieldBegin);
    F(FieldSep);
    F(FieldEnd);
    X(InstrText);
    X(DeletedText);
    X(DeletedInstrText);
    X(InkPlaceholder);
    X(Math);
    X(FormField);
    X(AltText);
    X(Ruby);
    X(Ptab);
    X(DirOverride);
    X(InlineDateKind);
    // One way back from a run to blocks: the shape's text box holds blocks, whose paragraphs hold
    // runs. A null or absent shape ends the descent here.
    X(VMLShape);
    X(RevisionType);
    X(RevisionAuthor);
    X(PrChange);
    j.endObject();
#undef X
}

void put(Json& j, const Paragraph& v) {
    j.beginObject();
    F(Runs);
    F(Alignment);
    F(SpacingBefore);
    F(SpacingAfter);
    F(PageBreak);
    F(List);
    F(IndentLeftPt);
    F(IndentRightPt);
    F(IndentFirstLinePt);
    F(LineHeight);
    F(KeepNext);
    F(KeepLines);
    F(ContextualSpacing);
    F(Bidi);
    F(StyleID);
    F(Tabs);
    F(DropCap);
    F(DropCapLines);
    F(Frame);
    F(Borders);
    F(Shading);
    F(WidowControl);
    F(MirrorIndents);
    F(AdjustRightInd);
    F(SnapToGrid);
    F(OutlineLvl);
    F(TextDirection);
    F(TextAlignment);
    F(Kinsoku);
    F(WordWrap);
    F(OverflowPunct);
    F(TopLinePunct);
    F(AutoSpaceDE);
    F(AutoSpaceDN);
    F(SuppressLineNumbers);
    F(SuppressAutoHyphens);
    // The key copies the member's spelling, so this one begins with a small letter unlike its
    // neighbours. Renaming any member renames its key in the dump too.
    F(endsSection);
    F(PrChange);
    j.endObject();
}

void put(Json& j, const CellMargins& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    j.endObject();
}

void put(Json& j, const TableLook& v) {
    j.beginObject();
    F(FirstRow);
    F(LastRow);
    F(FirstColumn);
    F(LastColumn);
    F(NoHBand);
    F(NoVBand);
    j.endObject();
}

void put(Json& j, const CnfStyle& v) {
    j.beginObject();
    F(FirstRow);
    F(LastRow);
    F(FirstColumn);
    F(LastColumn);
    F(Band1Horz);
    F(Band2Horz);
    F(Band1Vert);
    F(Band2Vert);
    F(NWCell);
    F(NECell);
    F(SWCell);
    F(SECell);
    j.endObject();
}

// Borders, CellMargins and Look are written even when their Has flags are false. An override that
// is absent and one that is present with the same values differ only in that flag.
void put(Json& j, const TblPrEx& v) {
    j.beginObject();
    F(Borders);
    F(HasBorders);
    F(Shading);
    F(CellMargins);
    F(HasCellMargins);
    F(CellSpacingTwips);
    F(IndentTwips);
    F(Layout);
    F(Look);
    F(HasLook);
    j.endObject();
}

void put(Json& j, const TableFloatPos& v) {
    j.beginObject();
    F(HAnchor);
    F(VAnchor);
    F(XAlign);
    F(YAlign);
    F(XTwips);
    F(YTwips);
    F(LeftFromTextTwips);
    F(RightFromTextTwips);
    F(TopFromTextTwips);
    F(BottomFromTextTwips);
    j.endObject();
}

void put(Json& j, const CellRevision& v) {
    j.beginObject();
    F(Kind);
    F(Author);
    F(Date);
    F(ID);
    F(Vertical);
    j.endObject();
}

void put(Json& j, const TableCell& v) {
    j.beginObject();
    F(Blocks);
    // Spans and merges are written as stored: no cell is repeated, joined or skipped because of
    // them, so the array of cells matches the model and not the visible grid.
    F(GridSpan);
    F(VMerge);
    F(HMerge);
    F(Shading);
    F(VAlign);
    F(TextDirection);
    F(NoWrap);
    F(HideMark);
    F(FitText);
    F(CellWidthType);
    F(CellWidthTwips);
    F(Borders);
    F(MarginTopPt);
    F(MarginBottomPt);
    F(MarginLeftPt);
    F(MarginRightPt);
    F(CnfStyle);
    F(PrChange);
    F(CellRevision);
    j.endObject();
}

void put(Json& j, const TableRow& v) {
    j.beginObject();
    F(Cells);
    F(IsHeader);
    F(HeightTwips);
    // Both height rule fields go out as held, with no check that they agree, so a mismatch between
    // them is visible in the dump.
    F(HeightRuleExact);
    F(HeightRule);
    F(CantSplit);
    F(WBeforeTwips);
    F(WAfterTwips);
    F(GridBefore);
    F(GridAfter);
    F(CellSpacingTwips);
    F(Alignment);
    F(Hidden);
    F(CnfStyle);
    F(PrChange);
    F(TblPrEx);
    j.endObject();
}

void put(Json& j, const Table& v) {
    j.beginObject();
    F(Rows);
    // Written on its own, without matching it to the cells: three widths give three elements even
    // if each row has two cells.
    F(ColumnWidthsTwips);
    F(StyleID);
    F(Look);
    F(Borders);
    F(Layout);
    F(TableWidthTwips);
    F(TableWidthType);
    F(FloatPos);
    F(Overlap);
    F(Caption);
    F(Description);
    F(DefaultCellMargins);
    F(CellSpacingTwips);
    F(IndentTwips);
    F(Alignment);
    F(BidiVisual);
    F(Shading);
    F(RowBandSize);
    F(ColBandSize);
    F(PrChange);
    j.endObject();
}

#undef F

}  // namespace tessaro::model::json
