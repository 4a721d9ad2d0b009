// The animation editor, opened as TkaAnimation::ShowDesigner opens it and driven through its
// controls from inside its modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "design/ka_anidesignerform.h"
#include "tests/design/design_fixture.h"
#include "vcl/dialogs.h"

namespace {

using design_test::ChooseLine;
using design_test::ChooseText;
using design_test::Lines;
using design_test::Press;
using design_test::PumpUntil;
using ka_anidesignerform::TkaAnimationDesignerForm;

// The animation is created with owner as its owner and is never deleted by the tests themselves.
class AnimationEditor : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    owner = std::make_unique<vcl::TComponent>(nullptr);
    animation = new ka_ani::TkaAnimation(owner.get());
  }
  // Clears the dialog hook installed by LoadingABitmapWritesItWithTheSettings, which captures that
  // test's locals by reference, so the hook cannot outlive the test.
  void TearDown() override { vcl::SetDialogHook(nullptr); }

  // Opens the editor on the animation, runs Action in it, then closes it with "Close".
  void Edit(const std::function<void(TkaAnimationDesignerForm&)>& Action) {
    // Edit returns only after ShowDesigner has returned, so a check placed after Edit sees
    // whatever closing the editor wrote.
    design_test::WhileModal<TkaAnimationDesignerForm>([&] { animation->ShowDesigner(); }, Action,
                                                      [](TkaAnimationDesignerForm& f) { Press(f.CloseButton()); });
  }

  // The five settings, to compare in one go.
  struct Settings {
    vcl::String effect;
    int time, rotation, resolution, tiles;
    // The defaulted comparison covers all five fields, so one EXPECT_EQ checks every setting;
    // operator<< makes a failing Settings print readably.
    bool operator==(const Settings&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Settings& s) {
      return os << testing::PrintToString(s.effect) << " " << s.time << " ms, rotation " << s.rotation << ", resolution "
                << s.resolution << ", " << s.tiles << " tiles";
    }
  };
  Settings Now() const {
    return {animation->Effect(), animation->Time(), animation->Rotation(), animation->Resolution(),
            animation->TileCount()};
  }
  void Set(const Settings& s) {
    animation->SetEffect(s.effect);
    animation->SetTime(s.time);
    animation->SetRotation(static_cast<ka_effect::TkaRotation>(s.rotation));
    animation->SetResolution(s.resolution);
    animation->SetTileCount(s.tiles);
  }
  // Effect names come from ProcList by index, so the cases follow whatever effects are registered.
  static vcl::String Effect(int Index) { return ka_effect::ProcList->Items(Index)->Name(); }

  std::unique_ptr<vcl::TComponent> owner;
  ka_ani::TkaAnimation* animation = nullptr;
};

TEST_F(AnimationEditor, OffersTheEffectsAndTheRangesOfTheSettings) {
  Edit([&](TkaAnimationDesignerForm& f) {
    EXPECT_EQ(f.Caption(), L"Animation editor");
    const auto effects = Lines(f.AniCombo());
    ASSERT_EQ(static_cast<int>(effects.size()), 2 + ka_effect::ProcList->Count());
    EXPECT_EQ(effects[0], L"[ RANDOM ] - Random selection");
    EXPECT_EQ(effects[1], L"[ BITMAP ] - Bitmap Animation");
    for (int i = 0; i < ka_effect::ProcList->Count(); ++i) EXPECT_EQ(effects[2 + i], Effect(i));
    EXPECT_EQ(Lines(f.DirectionCombo()),
              (std::vector<vcl::String>{L"Default", L"Rotate 90", L"Rotate 180", L"Rotate 270"}));
    const auto times = Lines(f.TimeEdit());
    ASSERT_EQ(times.size(), 98u);
    EXPECT_EQ(times.front(), L"150");
    EXPECT_EQ(times.back(), L"5000");
    // Each box offers no more than its setting takes, so what it shows is what the animation holds.
    EXPECT_EQ(f.ResEdit()->Items()->Count(), 10);
    EXPECT_EQ(f.TileEdit()->Items()->Count(), 20);
    EXPECT_EQ(f.PreviewButton()->Caption(), L"Execute");
    EXPECT_EQ(f.BitmapDialog()->Filter(), L"*.bmp|*.bmp");
  });
}

TEST_F(AnimationEditor, ShowsTheSettingsAndNoLineForAValueItsBoxLacks) {
  struct Case {
    Settings settings;
    int effect_line, time_line;  // -1: no selection
  };
  const Case cases[] = {
      {{Effect(3), 300, 2, 4, 7}, 5, 3},
      {{L"[ RANDOM ] - Random selection", 5000, 3, 10, 20}, 0, 97},
      {{L"An effect of the application", 100, 0, 1, 1}, -1, -1},
      {{Effect(0), 9000, 1, 1, 1}, 2, -1},
      {{Effect(0), 175, 1, 1, 1}, 2, -1},
  };
  for (const Case& c : cases) {
    Set(c.settings);
    Edit([&](TkaAnimationDesignerForm& f) {
      EXPECT_EQ(f.AniCombo()->ItemIndex(), c.effect_line) << c.settings;
      EXPECT_EQ(f.TimeEdit()->ItemIndex(), c.time_line) << c.settings;
      EXPECT_EQ(f.DirectionCombo()->ItemIndex(), c.settings.rotation) << c.settings;
      EXPECT_EQ(f.ResEdit()->Text(), vcl::IntToStr(c.settings.resolution)) << c.settings;
      EXPECT_EQ(f.TileEdit()->Text(), vcl::IntToStr(c.settings.tiles)) << c.settings;
    });
    // Merely opening and closing the editor must leave all five settings exactly as Set wrote
    // them.
    EXPECT_EQ(Now(), c.settings) << "opening and closing wrote nothing";
  }
}

TEST_F(AnimationEditor, ChoosingAnEffectWritesOnlyTheEffect) {
  Set({Effect(0), 300, 0, 2, 3});
  Edit([&](TkaAnimationDesignerForm& f) {
    // Changed behind the editor's back: choosing an effect must not write the boxes over them.
    animation->SetTileCount(9);
    animation->SetTime(1234);
    ChooseText(f.AniCombo(), Effect(5));
    EXPECT_EQ(Now(), (Settings{Effect(5), 1234, 0, 2, 9}));
  });
}

TEST_F(AnimationEditor, ChangingANumberOrTheRotationWritesEverySettingAndTheBitmap) {
  using Choose = std::function<void(TkaAnimationDesignerForm&)>;
  struct Case {
    const char* box;
    Choose choose;
    Settings expected;
  };
  const Case cases[] = {
      {"time", [](TkaAnimationDesignerForm& f) { ChooseText(f.TimeEdit(), L"1000"); }, {Effect(2), 1000, 1, 3, 4}},
      {"rotation", [](TkaAnimationDesignerForm& f) { ChooseLine(f.DirectionCombo(), 3); }, {Effect(2), 300, 3, 3, 4}},
      {"resolution", [](TkaAnimationDesignerForm& f) { ChooseText(f.ResEdit(), L"10"); }, {Effect(2), 300, 1, 10, 4}},
      {"tile count", [](TkaAnimationDesignerForm& f) { ChooseText(f.TileEdit(), L"20"); }, {Effect(2), 300, 1, 3, 20}},
  };
  for (const Case& c : cases) {
    // Each case sets a distinct value in every field, so the expected Settings show which ones the
    // editor wrote back.
    Set({Effect(2), 300, 1, 3, 4});
    // The animation's bitmap is emptied first, so a 12 by 7 bitmap afterwards can only have come
    // from the editor's picture.
    animation->Bitmap()->SetSize(0, 0);
    Edit([&](TkaAnimationDesignerForm& f) {
      // What the boxes show is written back over changes made behind the editor's back.
      Set({Effect(7), 2000, 2, 5, 6});
      f.BitmapImage()->Picture()->OnChange = nullptr;  // the picture changes without telling
      f.BitmapImage()->Picture()->Bitmap()->SetSize(12, 7);
      // With the picture silent, only the box change under test can carry the 12 by 7 bitmap
      // across.
      c.choose(f);
      EXPECT_EQ(Now(), c.expected) << c.box;
      EXPECT_EQ(animation->Bitmap()->Width(), 12) << c.box;
      EXPECT_EQ(animation->Bitmap()->Height(), 7) << c.box;
    });
  }
}

TEST_F(AnimationEditor, ABoxWithoutSelectionLeavesItsSettingAlone) {
  const vcl::String custom = L"An effect of the application";
  // None of these times is offered by the time box and the custom effect has no line either.
  // Choosing resolution 4 and rotation 2 must write those two settings while keeping the unlisted
  // effect and time.
  for (int time : {100, 50, 9000, 333}) {
    Set({custom, time, 0, 1, 1});
    Edit([&](TkaAnimationDesignerForm& f) {
      ChooseText(f.ResEdit(), L"4");
      ChooseLine(f.DirectionCombo(), 2);
    });
    EXPECT_EQ(Now(), (Settings{custom, time, 2, 4, 1}));
  }
}

TEST_F(AnimationEditor, LoadingABitmapWritesItWithTheSettings) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  const vcl::String file = vcl::String(dir) + L"ka_anieditor_test.bmp";
  {
    vcl::TBitmap bitmap(20, 10);
    bitmap.SaveToFile(file);
  }
  for (bool confirm : {false, true}) {
    Set({Effect(1), 400, 0, 1, 1});
    vcl::String filter;
    // The hook stands in for the open dialog: it records the filter, supplies the temporary file
    // and returns confirm as the dialog's result.
    vcl::SetDialogHook([&](vcl::TCommonDialog* d) {
      auto* open = dynamic_cast<vcl::TOpenDialog*>(d);
      filter = open->Filter();
      open->SetFileName(file);
      return confirm;
    });
    Edit([&](TkaAnimationDesignerForm& f) {
      // Changed behind the editor's back. A confirmed load writes the settings too, so the tile
      // count goes back to the 1 its box shows; a cancelled load leaves it at 8.
      animation->SetTileCount(8);
      Press(f.LoadButton());
    });
    EXPECT_EQ(filter, L"*.bmp|*.bmp");
    if (confirm) {
      EXPECT_EQ(animation->Bitmap()->Width(), 20);
      EXPECT_EQ(animation->Bitmap()->Height(), 10);
      EXPECT_EQ(animation->TileCount(), 1) << "the settings are written with the bitmap";
    } else {
      EXPECT_EQ(animation->Bitmap()->Width(), 0) << "a cancelled dialog loads nothing";
      EXPECT_EQ(animation->TileCount(), 8);
    }
  }
  DeleteFileW(file.c_str());
}

TEST_F(AnimationEditor, PreviewPlaysWithTheButtonDisabledAndLeavesNoImagesBehind) {
  Set({Effect(0), 150, 0, 1, 1});
  std::vector<HGDIOBJ> preview_objects;
  int starts = 0;
  bool enabled_meanwhile = true;
  vcl::String effect_played;
  // Runs while the preview plays. It records that the button was disabled at that moment and that
  // the animation plays the editor's own two images.
  animation->OnStart = [&](vcl::TObject*) {
    ++starts;
    auto* f = design_test::FindForm<TkaAnimationDesignerForm>();
    enabled_meanwhile = f->PreviewButton()->Enabled();
    EXPECT_EQ(animation->SourceImage(), f->SourceImage());
    EXPECT_EQ(animation->DestImage(), f->DestImage());
    effect_played = animation->Effect();
  };
  Edit([&](TkaAnimationDesignerForm& f) {
    vcl::TPaintBox* paint = f.PreviewPaint();
    // The preview images' handles and DCs are recorded while the editor is open; after it closes,
    // GetObjectType must return 0 for each of them.
    for (ka_bitmap::TkaBitmap* image : {f.SourceImage(), f.DestImage()}) {
      preview_objects.push_back(image->Handle());
      preview_objects.push_back(image->DC());
    }
    EXPECT_TRUE(PumpUntil([&] { return design_test::ScreenPixelOf(paint, 4, 4) == 0xFFFFFF; }))
        << "the paint box shows the white \"A\" picture";
    // Changed behind the editor's back, so Effect(4) being played shows that the preview reads the
    // current settings.
    animation->SetEffect(Effect(4));  // the preview plays the settings as they stand now
    Press(f.PreviewButton());         // returns when the transition has ended
    EXPECT_EQ(design_test::ScreenPixelOf(paint, 4, 4), 0x0000FF) << "it ends on the blue \"B\" picture";
    EXPECT_TRUE(f.PreviewButton()->Enabled());
    paint->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return design_test::ScreenPixelOf(paint, 4, 4) == 0xFFFFFF; }))
        << "a repaint shows \"A\" again";
  });
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(enabled_meanwhile);
  EXPECT_EQ(effect_played, Effect(4));
  // After the editor closes, the animation points at neither preview image.
  EXPECT_EQ(animation->SourceImage(), nullptr);
  EXPECT_EQ(animation->DestImage(), nullptr);
  EXPECT_EQ(design_test::FindForm<TkaAnimationDesignerForm>(), nullptr) << "the editor is freed";
  for (HGDIOBJ object : preview_objects) EXPECT_EQ(GetObjectType(object), 0u) << "a preview bitmap or its DC is left";
}

TEST_F(AnimationEditor, ClosingByTheWindowFrameEndsTheCallToo) {
  Set({Effect(0), 400, 0, 1, 1});
  // Closing through WM_CLOSE instead of the Close button must still write the chosen 700 and free
  // the form.
  design_test::WhileModal<TkaAnimationDesignerForm>(
      [&] { animation->ShowDesigner(); }, [&](TkaAnimationDesignerForm& f) { ChooseText(f.TimeEdit(), L"700"); },
      [](TkaAnimationDesignerForm& f) { PostMessageW(f.Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(animation->Time(), 700);
  EXPECT_EQ(design_test::FindForm<TkaAnimationDesignerForm>(), nullptr);
}

}  // namespace
