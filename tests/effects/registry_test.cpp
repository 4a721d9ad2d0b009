// The effect registry after start-up, name lookups, refused registrations and the effect list.
#include <gtest/gtest.h>

#include "effects/ka_effect.h"

using namespace ka_effect;

namespace {

// Pairs a bare registered name with its kind; DisplayName prefixes the name according to the kind
// to give the name the registry is expected to hold.
struct Row {
  const wchar_t* name;
  TkaProcKind kind;
};

// The registered names in their fixed order (they are stored in users' form files).
const Row kRows[] = {
    {L"SmoothDiagonal", pkFade},   {L"SmoothDiagonalIn", pkFade}, {L"SmoothDiagonalOut", pkFade},
    {L"SmoothDown", pkFade},       {L"SmoothIn", pkFade},         {L"SmoothOut", pkFade},
    {L"SmoothCrossOut", pkFade},   {L"SmoothCrossIn", pkFade},    {L"SmoothRectIn", pkFade},
    {L"SmoothRectOut", pkFade},    {L"SlideDiagonal", pkFade},    {L"SlideDiagonalIn", pkFade},
    {L"SlideDiagonalOut", pkFade}, {L"SlideDown", pkFade},        {L"SlideIn", pkFade},
    {L"SlideOut", pkFade},         {L"SlideCrossOut", pkFade},    {L"SlideCrossIn", pkFade},
    {L"SlideRectOut", pkFade},     {L"SlideRectIn", pkFade},      {L"Fade", pkFade},
    {L"FadeDiagonal", pkFade},     {L"FadeDiagonalIn", pkFade},   {L"FadeDiagonalOut", pkFade},
    {L"FadeDown", pkFade},         {L"FadeIn", pkFade},           {L"FadeOut", pkFade},
    {L"FadeCrossOut", pkFade},     {L"FadeCrossIn", pkFade},      {L"FadeRectOut", pkFade},
    {L"FadeRectIn", pkFade},       {L"Pixel", pkFade},            {L"Pixel fade", pkFade},
    {L"Pixel line", pkFade},       {L"CircleSlideOut", pkFade},   {L"CircleFadeOut", pkFade},
    {L"CircleSmoothOut", pkFade},  {L"CircleSlideIn", pkFade},    {L"CircleFadeIn", pkFade},
    {L"CircleSmoothIn", pkFade},   {L"CircleSlide", pkFade},      {L"CircleFade", pkFade},
    {L"CircleSmooth", pkFade},     {L"DiamondSlideIn", pkFade},   {L"DiamondFadeIn", pkFade},
    {L"DiamondSmoothIn", pkFade},  {L"DiamondSlideOut", pkFade},  {L"DiamondFadeOut", pkFade},
    {L"DiamondSmoothOut", pkFade}, {L"RotateSlide", pkFade},      {L"RotateFade", pkFade},
    {L"RotateSmooth", pkFade},     {L"Stream", pkFade},           {L"Plasma", pkFade},
    {L"Interlace", pkSlide},       {L"Corner", pkSlide},          {L"Slide", pkManual},
    {L"Push", pkManual},           {L"Blur", pkManual},           {L"SlideBack", pkManual},
};
// Sixty rows: indexes 0 to 53 are the fade effects, 54 and 55 the slide ones and 56 to 59 the
// manual ones.
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Example: {L"Pixel fade", pkFade} leaves the switch through the break and returns SFade + name,
// which the lookup test expects to be "[ FADE ] - Pixel fade".
vcl::String DisplayName(const Row& row) {
  switch (row.kind) {
    case pkSlide: return SSlide + row.name;
    case pkManual: return SManual + row.name;
    case pkFade: break;
  }
  return SFade + row.name;
}

// A function of its own whose address matches no built-in procedure, so registrations that use it
// can clash only by name.
void TestProc() {}

TEST(Registry, HoldsTheBuiltInEffectsInTheirOrderAndKinds) {
  ASSERT_NE(ProcList, nullptr);
  // At least the 54 fade rows must be registered, and no more than the table knows, so that
  // kRows[i] is always in range below.
  ASSERT_GE(ProcList->Count(), 54);
  ASSERT_LE(ProcList->Count(), kRowCount);
  for (int i = 0; i < ProcList->Count(); ++i) {
    const TkaProcItem* item = ProcList->Items(i);
    EXPECT_EQ(item->Name(), DisplayName(kRows[i])) << "row " << i + 1;
    EXPECT_EQ(item->Kind(), kRows[i].kind) << "row " << i + 1;
    EXPECT_NE(item->Proc(), nullptr) << "row " << i + 1;
    // Checks each procedure against every earlier row, so no two registered names share one
    // procedure.
    for (int j = 0; j < i; ++j) EXPECT_NE(item->Proc(), ProcList->Items(j)->Proc()) << "rows " << j + 1 << ", " << i + 1;
  }
  // Skips only after every registered row has been checked, so a build with fade effects alone
  // still tests those rows.
  if (ProcList->Count() < kRowCount) GTEST_SKIP() << "the slide and manual effects are not registered in this build";
}

TEST(Registry, EffectListHasTheSpecialNamesThenEveryDisplayName) {
  vcl::TStringList* list = GetEffectList();
  ASSERT_EQ(list, EffectList);
  // Two special entries come first, then one entry per registered effect in registry order.
  ASSERT_EQ(list->Count(), ProcList->Count() + 2);
  EXPECT_EQ(list->Strings(0), L"[ RANDOM ] - Random selection");
  EXPECT_EQ(list->Strings(1), L"[ BITMAP ] - Bitmap Animation");
  for (int i = 0; i < ProcList->Count(); ++i) EXPECT_EQ(list->Strings(i + 2), ProcList->Items(i)->Name());
  const vcl::String comma = GetEffectListComma();
  // The first 82 characters cover both special names, quoted and comma-separated, and the start of
  // the first fade effect's quoted name.
  EXPECT_EQ(comma.substr(0, 82), L"\"[ RANDOM ] - Random selection\",\"[ BITMAP ] - Bitmap Animation\",\"[ FADE ] - Smooth");
  EXPECT_NE(comma.find(L",\"[ FADE ] - Pixel fade\",\"[ FADE ] - Pixel line\","), vcl::String::npos);
}

TEST(Registry, GetProcsByDisplayOrBareNameInAnyLetterCase) {
  const TkaProcItem* pixel_fade = ProcList->Items(32);
  ASSERT_EQ(pixel_fade->Name(), L"[ FADE ] - Pixel fade");
  for (const wchar_t* name : {L"[ FADE ] - Pixel fade", L"[ fade ] - PIXEL FADE", L"Pixel fade", L"pIXEL fADE"})
    EXPECT_EQ(ProcList->GetProcs(name), pixel_fade) << vcl::ToUtf8(name);
  // "Fade" is both a registered name and a word inside others: the exact bare name wins.
  EXPECT_EQ(ProcList->GetProcs(L"fade"), ProcList->Items(20));
  // "pixel" is a bare name in its own right (index 31), so it must not resolve to "Pixel fade"
  // (index 32) by prefix.
  EXPECT_EQ(ProcList->GetProcs(L"pixel"), ProcList->Items(31));
  // The special names are not registered procedures, a wrong kind prefix does not match, and a
  // trailing space makes a name miss.
  for (const wchar_t* name : {L"[ RANDOM ] - Random selection", L"[ BITMAP ] - Bitmap Animation", L"",
                              L"[ SLIDE ] - Pixel fade", L"[ MANUAL ] - Plasma", L"Pixel fade "})
    EXPECT_EQ(ProcList->GetProcs(name), nullptr) << vcl::ToUtf8(name);
}

TEST(Registry, RefusesAProcedureOrDisplayNameAlreadyRegistered) {
  const int count = ProcList->Count();
  // Index 53 is Plasma, the last fade row.
  const TkaProc plasma = ProcList->Items(53)->Proc();
  try {
    RegisterProc(L"Another", pkSlide, plasma);
    FAIL() << "registered a procedure twice";
  } catch (const EProcItemError& e) {
    // The message names the new display name, not the one that already holds the procedure.
    EXPECT_EQ(e.Message(), L"Effect procedute Another already exists in list");
  }
  // "PLASMA" clashes with "Plasma" whatever its letter case, even with a different kind and a new
  // procedure.
  EXPECT_THROW(RegisterProc(L"PLASMA", pkFade, &TestProc), EProcItemError);
  // Neither refused call may leave an item behind.
  EXPECT_EQ(ProcList->Count(), count);
  EXPECT_EQ(ProcList->GetProcs(L"Another"), nullptr);
}

TEST(Registry, LaterRegistrationsAreFoundButNotListed) {
  const int count = ProcList->Count();
  const int listed = GetEffectList()->Count();
  RegisterProc(L"Test effect", pkManual, &TestProc);
  const TkaProcItem* item = ProcList->GetProcs(L"test EFFECT");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), L"[ MANUAL ] - Test effect");
  EXPECT_EQ(ProcList->Count(), count + 1);
  // The effect list keeps its earlier count, so only lookups see the new effect.
  EXPECT_EQ(GetEffectList()->Count(), listed);
  // Leave the registry as start-up made it for the other tests.
  delete ProcList->Items(count);
  // Frees the item, then drops its slot, so later tests that index rows by position see the
  // start-up registry.
  ProcList->Delete(count);
}

}  // namespace
