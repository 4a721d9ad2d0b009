// The Kaleidra demo application: the gallery of what the library does. Run without arguments it
// shows the gallery until closed; "--screenshots DIR" saves a picture of each gallery page into
// DIR and quits (for machines without a screen); "--effects FILE" saves the contact sheet of
// every effect as a PNG and quits.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "demo/effects_sheet.h"
#include "demo/gallery_form.h"
#include "demo/screenshot.h"
#include "packages/ka_package.h"

namespace {

// Shows every page in turn and saves a picture of the window for each; true when all were saved.
bool SaveScreenshots(const vcl::String& Folder) {
  std::unique_ptr<demo::TGalleryForm> gallery(new demo::TGalleryForm(nullptr));
  gallery->Show();
  demo::Settle(800);  // the window manager and the window finish painting
  bool saved = true;
  for (int i = 0; i < gallery->PageCount(); ++i) {
    gallery->SelectPage(i);
    gallery->Page(i)->PrepareScreenshot();
    demo::Settle(400);
    const vcl::String file = Folder + L"\\" + vcl::LowerCase(gallery->PageName(i)) + L".png";
    saved = SaveWindowScreenshot(gallery->Handle(), file.c_str()) && saved;
    gallery->Page(i)->EndScreenshot();
  }
  return saved;
}

int RunGallery() {
  demo::TGalleryForm* gallery = nullptr;
  vcl::Application->CreateForm(gallery);
  vcl::Application->Run();
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const bool withFile = argc >= 3;
  const wchar_t* screenshots = (withFile && lstrcmpW(argv[1], L"--screenshots") == 0) ? argv[2] : nullptr;
  const wchar_t* effects = (withFile && lstrcmpW(argv[1], L"--effects") == 0) ? argv[2] : nullptr;

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ka_package::Initialize();
  demo::RegisterGalleryClasses();
  int rc = 0;
  try {
    if (effects) rc = SaveEffectsSheet(effects) ? 0 : 1;
    else if (screenshots) rc = SaveScreenshots(screenshots) ? 0 : 1;
    else rc = RunGallery();
  } catch (const vcl::Exception& e) {
    if (effects || screenshots) fwprintf(stderr, L"demo: %ls\n", e.Message().c_str());
    else vcl::Application->ShowException(e);
    rc = 1;
  } catch (const std::exception& e) {
    // Only the interactive gallery may wait for someone to read a message box.
    if (effects || screenshots) fwprintf(stderr, L"demo: %hs\n", e.what());
    else vcl::Application->ShowException(e);
    rc = 1;
  }
  ka_package::Finalize();
  CoUninitialize();
  LocalFree(argv);
  return rc;
}
