// Registers the fade-matrix effects (registry rows 1 to 54) in their fixed order.
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_startup.h"

namespace ka_effect::detail {

// Rows reach RegisterProc in array order, so the registry row numbers stated above depend on where
// each entry sits in this list: inserting, removing or moving an entry changes the number of every
// entry after it.
void RegisterFadeEffects() {
  // The table is static constexpr and its names are wide string literals, which have static
  // storage, so the name pointers passed on stay valid after this function returns.
  static constexpr struct {
    // Display names are passed exactly as written, spaces included, as in "Pixel fade" and "Pixel
    // line".
    const wchar_t* name;
    // Each procedure has the TkaProcFade signature declared in the header: it fills one Width x
    // Height byte matrix for one percentage of progress.
    TkaProcFade proc;
  } rows[] = {
      {L"SmoothDiagonal", FadeSmoothDiagonal},     {L"SmoothDiagonalIn", FadeSmoothDiagonalIn},
      {L"SmoothDiagonalOut", FadeSmoothDiagonalOut}, {L"SmoothDown", FadeSmoothDown},
      {L"SmoothIn", FadeSmoothIn},                 {L"SmoothOut", FadeSmoothOut},
      {L"SmoothCrossOut", FadeSmoothCrossOut},     {L"SmoothCrossIn", FadeSmoothCrossIn},
      {L"SmoothRectIn", FadeSmoothRectIn},         {L"SmoothRectOut", FadeSmoothRectOut},
      {L"SlideDiagonal", FadeSlideDiagonal},       {L"SlideDiagonalIn", FadeSlideDiagonalIn},
      {L"SlideDiagonalOut", FadeSlideDiagonalOut}, {L"SlideDown", FadeSlideDown},
      {L"SlideIn", FadeSlideIn},                   {L"SlideOut", FadeSlideOut},
      {L"SlideCrossOut", FadeSlideCrossOut},       {L"SlideCrossIn", FadeSlideCrossIn},
      {L"SlideRectOut", FadeSlideRectOut},         {L"SlideRectIn", FadeSlideRectIn},
      {L"Fade", FadeMatrixFade},                   {L"FadeDiagonal", FadeMatrixDiagonal},
      {L"FadeDiagonalIn", FadeMatrixDiagonalIn},   {L"FadeDiagonalOut", FadeMatrixDiagonalOut},
      {L"FadeDown", FadeMatrixDown},               {L"FadeIn", FadeMatrixIn},
      {L"FadeOut", FadeMatrixOut},                 {L"FadeCrossOut", FadeMatrixCrossOut},
      {L"FadeCrossIn", FadeMatrixCrossIn},         {L"FadeRectOut", FadeMatrixRectOut},
      {L"FadeRectIn", FadeMatrixRectIn},           {L"Pixel", FadeMatrixPixel},
      {L"Pixel fade", FadeMatrixPixelFade},        {L"Pixel line", FadeMatrixPixelLine},
      {L"CircleSlideOut", FadeCircleSlideOut},     {L"CircleFadeOut", FadeCircleFadeOut},
      {L"CircleSmoothOut", FadeCircleSmoothOut},   {L"CircleSlideIn", FadeCircleSlideIn},
      {L"CircleFadeIn", FadeCircleFadeIn},         {L"CircleSmoothIn", FadeCircleSmoothIn},
      {L"CircleSlide", FadeCircleSlide},           {L"CircleFade", FadeCircleFade},
      {L"CircleSmooth", FadeCircleSmooth},         {L"DiamondSlideIn", FadeDiamondSlideIn},
      {L"DiamondFadeIn", FadeDiamondFadeIn},       {L"DiamondSmoothIn", FadeDiamondSmoothIn},
      {L"DiamondSlideOut", FadeDiamondSlideOut},   {L"DiamondFadeOut", FadeDiamondFadeOut},
      {L"DiamondSmoothOut", FadeDiamondSmoothOut}, {L"RotateSlide", FadeRotateSlide},
      {L"RotateFade", FadeRotateFade},             {L"RotateSmooth", FadeRotateSmooth},
      {L"Stream", FadeStream},                     {L"Plasma", FadePlasma},
  };
  // Every row is registered under the same kind, pkFade, with its procedure first passed through
  // ToProc.
  for (const auto& row : rows) RegisterProc(row.name, pkFade, ToProc(row.proc));
}

}  // namespace ka_effect::detail
