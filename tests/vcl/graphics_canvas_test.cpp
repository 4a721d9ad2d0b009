// Colours, fonts, pens, brushes and the canvas over a device context.
#include <gtest/gtest.h>

#include "vcl/graphics.h"

using namespace vcl;

// System colours resolve through GetSysColor, while plain RGB values pass through unchanged, with
// red in the low byte.
TEST(GraphicsColors, ColorToRGBResolvesSystemColoursOnly) {
  const struct {
    TColor color;
    TColor expected;
  } cases[] = {
      {clRed, 0x0000FF},
      {clWhite, 0xFFFFFF},
      {0x123456, 0x123456},
      {clBtnFace, static_cast<TColor>(GetSysColor(COLOR_BTNFACE))},
      {clWindow, static_cast<TColor>(GetSysColor(COLOR_WINDOW))},
      {clInfoBk, static_cast<TColor>(GetSysColor(COLOR_INFOBK))},
      {clWindowText, static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT))},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.expected) << std::hex << c.color;
}

TEST(GraphicsColors, SystemPalette16HoldsTheSixteenStandardColours) {
  PALETTEENTRY entries[17]{};
  // Asking for 17 entries gets 16, so the palette holds exactly sixteen, and every call returns
  // the same handle.
  ASSERT_EQ(GetPaletteEntries(SystemPalette16(), 0, 17, entries), 16u);
  EXPECT_EQ(SystemPalette16(), SystemPalette16());
  const COLORREF expected[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
                               clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), expected[i]) << i;
}

TEST(GraphicsObjects, FontSizeAndHeightFollowEachOtherAndChangesAreReported) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  // At 96 pixels per inch, a size of 12 points gives a height of -(12 x 96 / 72) = -16.
  font.SetPixelsPerInch(96);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
  EXPECT_EQ(font.Size(), 12);
  // OnChange fires only on a real change: one report in all so far, and the repeated size adds
  // none.
  font.SetSize(12);  // unchanged: no report
  EXPECT_EQ(changes, 1);

  HFONT first = font.Handle();
  // A new style makes a new font object and deletes the old one, for which GetObjectType then
  // returns 0.
  font.SetStyle({fsBold, fsItalic});
  HFONT second = font.Handle();
  EXPECT_NE(first, second);
  EXPECT_EQ(GetObjectType(first), 0u) << "the replaced font object is deleted";
  LOGFONTW lf{};
  GetObjectW(second, sizeof(lf), &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);

  TFont copy;
  copy.Assign(&font);
  EXPECT_EQ(copy.Height(), font.Height());
  EXPECT_EQ(copy.Style(), font.Style());
  // Assigning from null raises EConvertError.
  EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST(GraphicsObjects, BrushColourOnAClearBrushMakesItSolidAndHandleTakesACopy) {
  TBrush brush;
  brush.SetStyle(bsClear);
  // Setting a colour on a clear brush switches it to solid.
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);

  HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
  // SetHandle copies the brush, so the handle differs from the one given; that one can be deleted
  // while the copy keeps its colour.
  brush.SetHandle(own);
  EXPECT_NE(brush.Handle(), own);
  DeleteObject(own);
  LOGBRUSH lb{};
  GetObjectW(brush.Handle(), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
}

// Each test gets a memory DC holding a 20 x 20, 32-bit bitmap; SetUp records the DC's own font,
// pen and brush so ExpectOwnObjects can check they are back once a canvas lets go.
class CanvasOnMemoryDC : public testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(20, 20, 1, 32, nullptr);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    own_font_ = GetCurrentObject(dc_, OBJ_FONT);
    own_pen_ = GetCurrentObject(dc_, OBJ_PEN);
    own_brush_ = GetCurrentObject(dc_, OBJ_BRUSH);
  }
  void TearDown() override {
    // The original bitmap goes back into the DC before ours is deleted, since a bitmap still
    // selected into a DC must not be deleted.
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void ExpectOwnObjects() {
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), own_font_);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), own_pen_);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), own_brush_);
  }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr, own_font_ = nullptr, own_pen_ = nullptr, own_brush_ = nullptr;
};

TEST_F(CanvasOnMemoryDC, AttachSelectsTheCanvasObjectsAndDetachGivesTheContextItsOwnBack) {
  {
    TCanvas canvas;
    canvas.SetHandle(dc_);
    canvas.Brush()->SetColor(clRed);
    canvas.Rectangle(0, 0, 10, 10);
    // Drawing selects the canvas's brush, pen and font into the context.
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), canvas.Brush()->Handle());
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), canvas.Pen()->Handle());
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), canvas.Font()->Handle());

    // A change while attached: the old object leaves the context and is deleted.
    HGDIOBJ old_brush = canvas.Brush()->Handle();
    canvas.Brush()->SetColor(clBlue);
    // The blue brush takes the red one's place in the DC, and the red one is freed.
    EXPECT_EQ(GetObjectType(old_brush), 0u);
    canvas.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(GetPixel(dc_, 2, 2), static_cast<COLORREF>(clBlue));
    EXPECT_EQ(GetPixel(dc_, 7, 7), static_cast<COLORREF>(clRed));

    // Detaching puts the context's own objects back; attaching again and drawing selects the
    // canvas's objects once more.
    canvas.SetHandle(nullptr);
    ExpectOwnObjects();
    canvas.SetHandle(dc_);
    canvas.TextOut(0, 0, L"x");
  }  // freeing an attached canvas detaches it too
  ExpectOwnObjects();
}

TEST_F(CanvasOnMemoryDC, DrawingCallsOfTheCanvas) {
  TCanvas canvas;
  canvas.SetHandle(dc_);
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 20, 20));
  canvas.Pen()->SetColor(clRed);
  canvas.MoveTo(0, 1);
  canvas.LineTo(10, 1);
  EXPECT_EQ(canvas.Pixel(9, 1), clRed);
  // LineTo from (0, 1) to (10, 1) paints x 0 to 9 and leaves the pen position at the end point.
  EXPECT_EQ(canvas.Pixel(10, 1), clWhite) << "lines leave out their end point";
  EXPECT_EQ(canvas.PenPos(), Point(10, 1));

  canvas.Brush()->SetColor(clLime);
  canvas.Pen()->SetColor(clBlue);
  canvas.Rectangle(2, 4, 8, 10);
  EXPECT_EQ(canvas.Pixel(2, 4), clBlue);
  EXPECT_EQ(canvas.Pixel(5, 7), clLime);
  canvas.Brush()->SetColor(clBlack);
  // FrameRect draws the border with the brush and leaves the inside untouched.
  canvas.FrameRect(Rect(12, 12, 16, 16));
  EXPECT_EQ(canvas.Pixel(12, 13), clBlack);
  EXPECT_EQ(canvas.Pixel(13, 13), clWhite);

  canvas.SetPixel(19, 19, clYellow);
  EXPECT_EQ(canvas.Pixel(19, 19), clYellow);

  const TSize extent = canvas.TextExtent(L"Hello");
  EXPECT_GT(extent.cx, 0);
  EXPECT_GT(extent.cy, 0);
  EXPECT_EQ(canvas.TextWidth(L"Hello"), extent.cx);
  EXPECT_GT(canvas.TextWidth(L"Hello Hello"), extent.cx);
  canvas.TextOut(1, 2, L"Hello");
  // TextOut moves the pen position to the end of the text, extent.cx to the right of where it
  // started.
  EXPECT_EQ(canvas.PenPos(), Point(1 + extent.cx, 2));
}

TEST(Canvas, LockCountsNestedLocks) {
  TCanvas canvas;
  canvas.Lock();
  canvas.Lock();
  EXPECT_EQ(canvas.LockCount(), 2);
  // TryLock takes a third lock here, so it takes three unlocks to bring the count back to 0.
  EXPECT_TRUE(canvas.TryLock());
  canvas.Unlock();
  canvas.Unlock();
  canvas.Unlock();
  EXPECT_EQ(canvas.LockCount(), 0);
}

TEST(Canvas, DrawingWithoutAContextRaises) {
  TCanvas canvas;
  EXPECT_EQ(canvas.Handle(), nullptr);
  // With no context and no way to make one, drawing raises EInvalidOperation.
  EXPECT_THROW(canvas.Rectangle(0, 0, 1, 1), EInvalidOperation);
}

// A canvas that makes its context on demand, as a control's canvas does.
class LazyCanvas : public TCanvas {
 public:
  // The canvas detaches before DeleteDC so that its objects leave the context first.
  ~LazyCanvas() override {
    if (!HandleAllocated()) return;
    HDC dc = Handle();
    SetHandle(nullptr);
    DeleteDC(dc);
  }
  int created = 0;

 protected:
  // The canvas calls this when it first needs a context; the counter shows it happens once.
  void CreateHandle() override {
    ++created;
    SetHandle(CreateCompatibleDC(nullptr));
  }
};

TEST(Canvas, ADerivedCanvasSuppliesItsContextWhenFirstNeeded) {
  LazyCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  // TextWidth needs the context and makes it; the later Handle() call reuses it.
  canvas.TextWidth(L"a");
  canvas.Handle();
  EXPECT_TRUE(canvas.HandleAllocated());
  EXPECT_EQ(canvas.created, 1);
}

TEST(GraphicsColors, NamesOfColours) {
  EXPECT_EQ(ColorToString(clBtnFace), L"clBtnFace");
  // A colour with no name is written as $ followed by eight hex digits; StringToColor accepts
  // names in any case.
  EXPECT_EQ(ColorToString(0x123456), L"$00123456");
  EXPECT_EQ(StringToColor(L"clinfobk"), clInfoBk);
  EXPECT_EQ(StringToColor(L"$00123456"), 0x123456);
  EXPECT_THROW(StringToColor(L"clNoSuchColour"), EConvertError);
}

TEST(GraphicsObjects, PublishedPropertiesAsFormFilesSeeThem) {
  TFont font;
  SetSetProp(&font, L"Style", L"[fsBold,fsUnderline]");
  EXPECT_EQ(font.Style(), TFontStyles({fsBold, fsUnderline}));
  SetStrProp(&font, L"Name", L"Arial");
  EXPECT_EQ(font.Name(), L"Arial");
  String ident;
  const TPropInfo* color = GetPropInfo(&font, L"Color");
  ASSERT_NE(color, nullptr);
  // The Color property's ordinal maps back to an identifier, clWindowText for a new font.
  ASSERT_TRUE(color->PropType()->ToIdent(static_cast<int32_t>(color->GetOrd(&font)), ident));
  EXPECT_EQ(ident, L"clWindowText");
  // A font's Size is not stored in form files.
  EXPECT_FALSE(IsStoredProp(&font, L"Size"));

  TPen pen;
  // A new pen's Width holds its default value.
  EXPECT_TRUE(GetPropInfo(&pen, L"Width")->IsDefaultValue(&pen));
  SetEnumProp(&pen, L"Style", L"psDash");
  EXPECT_EQ(pen.Style(), psDash);
  TBrush brush;
  EXPECT_EQ(GetEnumProp(&brush, L"Style"), L"bsSolid");
}
