// The PNG image dialog, opened through the PngImage editor of a storage item and operated through
// its buttons; the file dialogs are answered through the test hook.
#include <gtest/gtest.h>

#include "controls/ka_pngimagelist.h"
#include "design/ka_pngimageeditor.h"
#include "design/ka_reg.h"
#include "design_fixture.h"
#include "vcl/dialogs.h"

namespace {

using namespace design_test;
using ka_pngimageeditor::TkaPNGEditorForm;
using vcl::String;

// Each test gets a TkaPngImageStorage with one image item. Every file dialog is answered by the
// hook set in SetUp, so no dialog waits for input.
class PngDialog : public DesignSession {
 protected:
  void SetUp() override {
    DesignSession::SetUp();
    storage = d.Drop<ka_pngimagelist::TkaPngImageStorage>();
    // Add returns the collection's base item type. The cast reaches the storage item's PngImage.
    item = static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add());
    // The hook counts every common dialog. Open and save dialogs both take the TOpenDialog branch,
    // as the save test's "TSaveDialog" shows. The hook confirms only when an answer path is set.
    vcl::SetDialogHook([this](vcl::TCommonDialog* dialog) {
      ++dialogs;
      if (auto* file = dynamic_cast<vcl::TOpenDialog*>(dialog)) {
        EXPECT_EQ(file->DefaultExt(), L"png");
        EXPECT_EQ(file->Filter(), L"PNG image|*.png");
        last_dialog = file->ClassName();
        file->SetFileName(answer);
      }
      return !answer.empty();
    });
  }
  // Opens the dialog through the item's PngImage row and runs Action in it.
  void InDialog(const std::function<void(TkaPNGEditorForm*)>& Action) {
    // The editor must be the package's PNG editor, not a default one the host might fall back to.
    auto editor = vcl::GetPropertyEditor({item}, L"PngImage", d.designer.get());
    ASSERT_NE(dynamic_cast<ka_reg::TkaPNGPropertyEditor*>(editor.get()), nullptr);
    InModal<TkaPNGEditorForm>([&] { editor->Edit(); }, Action);
    // The row is read after the modal dialog has returned, so it shows what the inspector displays
    // for the item afterwards.
    row = editor->GetValue();
  }

  DesignedForm d;
  ka_pngimagelist::TkaPngImageStorage* storage = nullptr;
  ka_pngimagelist::TkaPngStorageImageItem* item = nullptr;
  String answer;       // the file the file dialogs choose; empty: they are cancelled
  String last_dialog;  // the class of the last file dialog shown
  // The number of common dialogs the hook has answered.
  int dialogs = 0;
  String row;          // the item's row in the object inspector after the dialog
};

TEST_F(PngDialog, EmptyImageShowsWhitePreviewAndSizeTextInView) {
  InDialog([&](TkaPNGEditorForm* f) {
    EXPECT_EQ(f->Caption(), L"PngImage Editor");
    EXPECT_EQ(f->ClientWidth(), 355);
    EXPECT_EQ(f->ClientHeight(), 266);
    EXPECT_EQ(f->Position(), vcl::poScreenCenter);
    EXPECT_EQ(f->Label1->Caption(), L"0 x 0");
    // OK takes Enter and ends with mrOk, showing a glyph of two images; Cancel is the standard kind.
    EXPECT_EQ(f->BitBtn1->Caption(), L"OK");
    EXPECT_TRUE(f->BitBtn1->Default());
    EXPECT_EQ(f->BitBtn1->ModalResult(), vcl::mrOk);
    EXPECT_EQ(f->BitBtn1->NumGlyphs(), 2);
    EXPECT_EQ(f->BitBtn1->Glyph()->Width(), 36);
    EXPECT_EQ(f->BitBtn2->Kind(), vcl::bkCancel);
    EXPECT_EQ(f->BitBtn2->ModalResult(), vcl::mrCancel);
    // The size text lies clear of every button and of the preview.
    const vcl::TRect label = f->Label1->BoundsRect();
    // Two rectangles overlap when each starts before the other ends on both axes. Edges that only
    // touch count as clear.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{f->Button1, f->Button2, f->Button3, f->BitBtn1,
                                                                 f->BitBtn2, f->PaintBox1}) {
      const vcl::TRect r = c->BoundsRect();
      EXPECT_FALSE(label.Left < r.Right && r.Left < label.Right && label.Top < r.Bottom && r.Top < label.Bottom)
          << c->Name().c_str();
    }
    EXPECT_TRUE(f->Label1->Visible());
    // The preview is waited for, up to 2000 ms, because it paints after the dialog appears.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixelOf(f->PaintBox1, 120, 120) == 0xFFFFFFu; }, 2000));
    EXPECT_EQ(ScreenPixelOf(f->PaintBox1, 0, 0), 0xFFFFFFu);
  });
  EXPECT_EQ(row, L"(none)");
}

TEST_F(PngDialog, LoadShowsTheImageStretchedAndCancelKeepsTheItem) {
  // WritePng writes a 100 x 50 red picture and returns its path, which the open dialog then
  // chooses.
  answer = WritePng(L"ka_design_wide.png", 100, 50, vcl::clRed);
  const int modified = d.designer->ModifiedCount();
  InDialog([&](TkaPNGEditorForm* f) {
    Press(f->Button1);
    // The load goes through the open dialog, answered by the hook with the file just written.
    EXPECT_EQ(last_dialog, L"TOpenDialog");
    EXPECT_EQ(f->Label1->Caption(), L"100 x 50");
    // Stretched over the whole box: red down to the bottom-right corner.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixelOf(f->PaintBox1, 246, 246) == 0xFF0000u; }, 2000));
    EXPECT_EQ(ScreenPixelOf(f->PaintBox1, 2, 2), 0xFF0000u);
    Press(f->BitBtn2);
  });
  // Cancel leaves the item empty: the load reached only the dialog's working copy.
  EXPECT_TRUE(item->PngImage()->Empty());
  EXPECT_EQ(row, L"(none)");
  // Modified even though the dialog was cancelled.
  EXPECT_EQ(d.designer->ModifiedCount(), modified + 1);
  DeleteFileW(answer.c_str());
}

TEST_F(PngDialog, LoadThenOkGivesTheImageToTheItem) {
  answer = WritePng(L"ka_design_square.png", 16, 16, vcl::clBlue);
  InDialog([&](TkaPNGEditorForm* f) {
    Press(f->Button1);
    // OK gives the loaded picture to the item, and its inspector row then reads "PNG image".
    Press(f->BitBtn1);
  });
  EXPECT_EQ(item->PngImage()->Width(), 16);
  EXPECT_EQ(item->PngImage()->Height(), 16);
  EXPECT_EQ(row, L"PNG image");
  DeleteFileW(answer.c_str());
}

TEST_F(PngDialog, ClearThenOkEmptiesTheItem) {
  const String path = WritePng(L"ka_design_clear.png", 8, 4, vcl::clLime);
  item->PngImage()->LoadFromFile(path);
  InDialog([&](TkaPNGEditorForm* f) {
    EXPECT_EQ(f->Label1->Caption(), L"8 x 4");
    // Button2 empties the working copy, and the size text follows at once.
    Press(f->Button2);
    EXPECT_EQ(f->Label1->Caption(), L"0 x 0");
    Press(f->BitBtn1);
  });
  EXPECT_TRUE(item->PngImage()->Empty());
  EXPECT_EQ(row, L"(none)");
  DeleteFileW(path.c_str());
}

TEST_F(PngDialog, ClosingByTheCloseBoxKeepsTheItem) {
  const String path = WritePng(L"ka_design_keep.png", 8, 4, vcl::clLime);
  item->PngImage()->LoadFromFile(path);
  InDialog([&](TkaPNGEditorForm* f) {
    Press(f->Button2);
    // The close box after Clear discards the cleared copy, as Cancel does, so the item keeps its 8
    // x 4 picture.
    CloseWindow(f);
  });
  EXPECT_EQ(item->PngImage()->Width(), 8);
  DeleteFileW(path.c_str());
}

TEST_F(PngDialog, SaveWritesTheWorkingCopyAndDoesNothingWhenEmpty) {
  // The file is deleted first, so a file loaded afterwards can only be the dialog's output.
  answer = TempFile(L"ka_design_saved.png");
  DeleteFileW(answer.c_str());
  InDialog([&](TkaPNGEditorForm* f) {
    Press(f->Button3);
    EXPECT_EQ(dialogs, 0) << "an empty image offers no save dialog";
    vcl::TBitmap bitmap;
    bitmap.SetSize(5, 7);
    // A 5 x 7 bitmap goes straight into the working copy FPngImage, without the open dialog.
    f->FPngImage->Assign(&bitmap);
    Press(f->Button3);
    EXPECT_EQ(last_dialog, L"TSaveDialog");
  });
  ka_pngimage::TkaPngImage saved;
  saved.LoadFromFile(answer);
  EXPECT_EQ(saved.Width(), 5);
  EXPECT_EQ(saved.Height(), 7);
  // Saving writes only the file; the item's own image is left as it was.
  EXPECT_TRUE(item->PngImage()->Empty());
  DeleteFileW(answer.c_str());
}

TEST_F(PngDialog, UnreadableFileIsReportedAndTheDialogStaysOpen) {
  answer = TempFile(L"ka_design_broken.png");
  // A 13-byte text file, so loading it as PNG fails.
  HANDLE file = CreateFileW(answer.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, "not a picture", 13, &written, nullptr);
  CloseHandle(file);
  int reported = 0;
  // The load error reaches the application's exception handler, which counts it instead of ending
  // the test.
  vcl::Application->OnException = [&](vcl::TObject*, const std::exception&) { ++reported; };
  InDialog([&](TkaPNGEditorForm* f) {
    Press(f->Button1);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(f->Showing());
    EXPECT_EQ(f->Label1->Caption(), L"0 x 0");
    Press(f->BitBtn1);
  });
  // OK after the failed load still leaves the item empty.
  EXPECT_TRUE(item->PngImage()->Empty());
  DeleteFileW(answer.c_str());
}

}  // namespace
