// What a designed form shows, taken the same way in the test program and in the reader program
// that loads the form file in a process of its own: the form read from the file, shown at a fixed
// place, its client area copied from the screen into a 24-bit bitmap file, and the form written
// back as a form file.
#pragma once

#include <windows.h>

#include <memory>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"

namespace design_snapshot {

inline void Snapshot(const std::wstring& FormFile, const std::wstring& Picture, const std::wstring& Written) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  vcl::ReadComponentFile(FormFile, form.get());
  form->SetBounds(60, 60, form->Width(), form->Height());
  form->Show();
  // Painted now, children included, rather than whenever the queue gets to it.
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  vcl::Application->ProcessMessages();
  const vcl::TPoint origin = form->ClientToScreen({0, 0});
  vcl::TBitmap picture;
  picture.SetPixelFormat(vcl::pf24bit);
  picture.SetSize(form->ClientWidth(), form->ClientHeight());
  HDC screen = GetDC(nullptr);
  BitBlt(picture.Canvas()->Handle(), 0, 0, picture.Width(), picture.Height(), screen, origin.X, origin.Y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  picture.SaveToFile(Picture);
  vcl::WriteComponentFile(Written, form.get());
}

}  // namespace design_snapshot
