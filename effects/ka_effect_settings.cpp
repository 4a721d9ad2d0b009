// TkaAnimationRec: the settings of a transition.
#include <algorithm>

#include "effects/ka_effect.h"

namespace ka_effect {

namespace {
// Stores Value when it differs from the field, clamped to Min..Max.
void StoreClamped(int32_t& Field, int32_t Value, int32_t Min, int32_t Max) {
  // An equal value returns at once; anything else is clamped, so SetTime(12000) stores 9000 and
  // SetTime(20) stores 50.
  if (Value == Field) return;
  Field = std::clamp(Value, Min, Max);
}
}  // namespace

TkaAnimationRec::TkaAnimationRec(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  // Each record owns a bitmap from the start, so Assign and SetBitmap always have one to copy
  // into.
  FBitmap = new vcl::TBitmap();
  FEffect = SRandomSelection;
}

TkaAnimationRec::~TkaAnimationRec() { vcl::FreeAndNil(FBitmap); }

void TkaAnimationRec::Assign(vcl::TPersistent* Source) {
  auto* other = dynamic_cast<TkaAnimationRec*>(Source);
  if (!other) {
    // A source that is not a TkaAnimationRec goes to the base class's Assign.
    vcl::TComponent::Assign(Source);
    return;
  }
  // The pixels are copied into this record's own bitmap, so the two records never share one; the
  // fields are copied directly, bypassing the setters.
  FBitmap->Assign(other->FBitmap);
  FEnabled = other->FEnabled;
  FTime = other->FTime;
  FResolution = other->FResolution;
  FTileCount = other->FTileCount;
  FEffect = other->FEffect;
  FRotation = other->FRotation;
}

void TkaAnimationRec::DefinePublished(vcl::TPropertyTable& t) {
  using T = TkaAnimationRec;
  t.Property(L"Bitmap", &T::Bitmap, &T::SetBitmap);
  t.Property(L"Effect", &T::Effect, &T::SetEffect);
  // These defaults are the same values the fields start with in the class.
  t.Property(L"Enabled", &T::Enabled, &T::SetEnabled).Default(false);
  t.Property(L"Resolution", &T::Resolution, &T::SetResolution).Default(1);
  t.Property(L"Rotation", &T::Rotation, &T::SetRotation).Default(vrNone);
  t.Property(L"TileCount", &T::TileCount, &T::SetTileCount).Default(1);
  t.Property(L"Time", &T::Time, &T::SetTime).Default(400);
}

// Copies Value into the owned bitmap; Value stays the caller's.
void TkaAnimationRec::SetBitmap(vcl::TBitmap* Value) { FBitmap->Assign(Value); }
void TkaAnimationRec::SetResolution(int32_t Value) { StoreClamped(FResolution, Value, 1, 10); }
void TkaAnimationRec::SetTileCount(int32_t Value) { StoreClamped(FTileCount, Value, 1, 20); }
void TkaAnimationRec::SetTime(int32_t Value) { StoreClamped(FTime, Value, 50, 9000); }

}  // namespace ka_effect
