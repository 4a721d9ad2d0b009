#include "controls/ka_pngsource.h"

namespace ka_controls {

bool TkaPngSource::InStorage(int Index) const {
  return Storage && Index >= 0 && Index < Storage->PngImages()->Count();
}

bool TkaPngSource::InList(int Index) const {
  return List && Index >= 0 && Index < List->Count() && Index < List->PngImages()->Count() && List->Width() > 0 &&
         List->Height() > 0;
}

ka_pngimage::TkaPngImage* TkaPngSource::Png(int Index) const {
  if (InStorage(Index)) return Storage->PngImages()->Items(Index)->PngImage();
  if (InList(Index)) return List->PngImages()->Items(Index)->PngImage();
  return nullptr;
}

vcl::TPoint TkaPngSource::Size(int Index) const {
  if (InStorage(Index)) {
    auto* item = Storage->PngImages()->Items(Index);
    return {item->GetWidth(), item->GetHeight()};
  }
  if (InList(Index)) return {List->Width(), List->Height()};
  return {0, 0};
}

std::optional<vcl::TPoint> TkaPngSource::FitSize(int Index) const {
  if (InStorage(Index)) return Size(Index);
  if (List) return vcl::TPoint{List->Width(), List->Height()};
  return std::nullopt;
}

void TkaPngSource::Draw(vcl::TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (InStorage(Index)) Storage->Draw(Index, Canvas, X, Y, Enabled);
  else if (InList(Index)) List->Draw(Canvas, X, Y, Index, Enabled);
}

bool TkaPngSource::Forget(vcl::TComponent* AComponent) {
  bool forgot = false;
  if (AComponent == Storage) Storage = nullptr, forgot = true;
  if (AComponent == List) List = nullptr, forgot = true;
  return forgot;
}

}  // namespace ka_controls
