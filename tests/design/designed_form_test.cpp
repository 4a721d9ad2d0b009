// A form designed only through the host (palette, property rows, dialogs and verbs), saved as a
// form file, and loaded back in a process of its own, where it shows and stores the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_pngimagelist.h"
#include "design/ka_nbpageseditor.h"
#include "design/ka_pngimageeditor.h"
#include "design/ka_reg.h"
#include "design_fixture.h"
#include "form_snapshot.h"
#include "vcl/dialogs.h"

namespace {

using namespace design_test;
using vcl::String;

// The folder of the running test program, ending in its separator, found by cutting the module
// path just after its last backslash or slash; the reader program is looked for there.
String ProgramFolder() {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  String path = exe;
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Reads the whole file in binary mode, so no line endings are translated and the comparisons below
// see every byte as written.
std::string FileBytes(const String& Path) {
  std::ifstream in(Path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the reader program on the form file; its exit code.
DWORD RunReader(const String& FormFile, const String& Picture, const String& Written) {
  // Each path is quoted so a path with spaces stays one argument; the reader gets the form file,
  // the picture path and the path for the written-back form, in that order.
  String command = L"\"" + ProgramFolder() + L"design_form_reader.exe\" \"" + FormFile + L"\" \"" + Picture +
                   L"\" \"" + Written + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A failed start returns the system error with the top bit set, so it cannot pass for a small
  // exit code of the reader; error 2, for example, becomes 0x80000002.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return GetLastError() | 0x80000000u;
  // A reader still running after two minutes is terminated, and rc keeps WAIT_TIMEOUT because no
  // exit code is read in that case.
  DWORD rc = WAIT_TIMEOUT;
  if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &rc);
  else TerminateProcess(process.hProcess, 2);
  // Both handles from CreateProcessW are closed however the wait ended.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return rc;
}

// Builds the form only through the host: palette drops, typed property rows, the pages dialog, the
// viewer's verbs and the PNG editor. The test then looks for each of these in the written file.
void DesignTheForm(DesignedForm& d, const String& Png) {
  // Finds the class by name among the classes on the Kaleidra palette page; when it is not there,
  // the test fails and nullptr is returned.
  auto drop = [&](const wchar_t* ClassName) {
    for (vcl::TClass c : vcl::PaletteClasses(L"Kaleidra"))
      if (c->ClassName() == ClassName) return d.Drop(c);
    ADD_FAILURE() << "not on the palette: " << String(ClassName).c_str();
    return static_cast<vcl::TComponent*>(nullptr);
  };
  // Sets the bounds through four separate property rows, each typed as text.
  auto place = [&](vcl::TComponent* c, int Left, int Top, int Width, int Height) {
    d.SetProp(c, L"Left", std::to_wstring(Left));
    d.SetProp(c, L"Top", std::to_wstring(Top));
    d.SetProp(c, L"Width", std::to_wstring(Width));
    d.SetProp(c, L"Height", std::to_wstring(Height));
  };

  auto* pictures = static_cast<ka_imagelist::TkaImageList*>(drop(L"TkaImageList"));
  pictures->Images()->Add();
  pictures->Images()->Add();

  auto* notebook = static_cast<ka_controls::TkaNoteBook*>(drop(L"TkaNoteBook"));
  place(notebook, 8, 8, 200, 150);
  // Links the image list by the name the designer gave it, as a user would type it; the file must
  // show kaImageList1.
  d.SetProp(notebook, L"BGImageList", pictures->Name());
  auto pages = vcl::GetPropertyEditor({notebook}, L"Pages", d.designer.get());
  InModal<ka_nbpageseditor::TkaNBPagesForm>([&] { pages->Edit(); }, [&](ka_nbpageseditor::TkaNBPagesForm* f) {
    Press(f->AddButton);
    Type(f->CaptionEdit, L"Second");
    ChooseLine(f->BGDType, 1);
    ChooseLine(f->IIndexBox, 2);
    CloseWindow(f);
  });

  auto* viewer = static_cast<ka_controls::TkaPageViewer*>(drop(L"TkaPageViewer"));
  place(viewer, 216, 8, 200, 150);
  // Verb 0 twice adds two pages and verb 1 deletes the active one, so one page is left, and its
  // Color row is set to maroon.
  auto verbs = vcl::GetComponentEditor(viewer, d.designer.get());
  verbs->ExecuteVerb(0);
  verbs->ExecuteVerb(0);
  verbs->ExecuteVerb(1);
  d.SetProp(viewer->ActivePage(), L"Color", L"clMaroon");

  // The panel spans client x 8 to 208 and y 170 to 270, which holds the point sampled by the test.
  auto* panel = drop(L"TkaPanel");
  place(panel, 8, 170, 200, 100);
  d.SetProp(panel, L"Color", L"clNavy");

  auto* storage = static_cast<ka_pngimagelist::TkaPngImageStorage*>(drop(L"TkaPngImageStorage"));
  auto* item = static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add());
  // Answers the open dialog with the PNG path and reports it as accepted, so no real dialog waits
  // for a user; the hook is removed once the editor has closed.
  vcl::SetDialogHook([&](vcl::TCommonDialog* dialog) {
    static_cast<vcl::TOpenDialog*>(dialog)->SetFileName(Png);
    return true;
  });
  auto png = vcl::GetPropertyEditor({item}, L"PngImage", d.designer.get());
  // The two buttons are pressed in order; afterwards the file is expected to hold PngImage.Data
  // for the item.
  InModal<ka_pngimageeditor::TkaPNGEditorForm>([&] { png->Edit(); }, [&](ka_pngimageeditor::TkaPNGEditorForm* f) {
    Press(f->Button1);
    Press(f->BitBtn1);
  });
  vcl::SetDialogHook(nullptr);
  // Only the object itself must appear in the file.
  drop(L"TkaAnimationList");
}

using DesignedFormFile = DesignSession;

// The form is written to a file and checked as text, then snapshotted here and in the reader
// process; the written-back text and the picture bytes must match.
TEST_F(DesignedFormFile, LoadsTheSameInAFreshProcess) {
  const String png = WritePng(L"ka_design_form_picture.png", 12, 9, vcl::clFuchsia);
  const String designed = TempFile(L"ka_design_form.txt");
  {
    DesignedForm d;
    DesignTheForm(d, png);
    vcl::WriteComponentFile(designed, d.form.get());
  }
  const std::string text = FileBytes(designed);
  // Each fragment is searched for in the raw file text; a miss prints the whole file.
  for (const char* expected : {"object kaNoteBook1: TkaNoteBook", "Caption = 'Second'", "BGDrawType = kaBGStretch",
                               "BGImageIndex = 1", "BGImageList = kaImageList1", "object kaPageViewerPage",
                               "Color = clMaroon", "Color = clNavy", "PngImage.Data", "object kaAnimationList1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  const String here_picture = TempFile(L"ka_design_here.bmp"), here_text = TempFile(L"ka_design_here.txt");
  design_snapshot::Snapshot(designed, here_picture, here_text);
  const String there_picture = TempFile(L"ka_design_there.bmp"), there_text = TempFile(L"ka_design_there.txt");
  // A nonzero code is either a start failure with the top bit set, WAIT_TIMEOUT, or the reader's
  // own failure.
  ASSERT_EQ(RunReader(designed, there_picture, there_text), 0u);

  EXPECT_EQ(FileBytes(there_text), FileBytes(here_text));
  const std::string here = FileBytes(here_picture), there = FileBytes(there_picture);
  // The picture shows the form: the navy panel at its place.
  vcl::TBitmap picture;
  picture.LoadFromFile(here_picture);
  // The picture holds the client area only, so (100, 220) is in client coordinates and lies inside
  // the panel at 8..208 by 170..270.
  EXPECT_EQ(picture.Canvas()->Pixel(100, 220), vcl::clNavy);
  EXPECT_TRUE(here == there) << "the form looks different in the reader process";
  for (const String& f : {png, designed, here_picture, here_text, there_picture, there_text}) DeleteFileW(f.c_str());
}

}  // namespace
