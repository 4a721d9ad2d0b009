// Unit ka_effect (included by effects/ka_effect.h): the effect registry (named effect procedures
// of three kinds), the list of effect names offered to users and TkaAnimationRec, the
// settings component that says which effect a transition plays and how.
#pragma once

#include <cstdint>

#include "core/ka_bitmap.h"
#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/typinfo.h"

namespace ka_effect {

// ---- Registry and settings ---------------------------------------------------------------------

// pkFade fills a byte alpha matrix, pkSlide a displacement matrix, pkManual composes the frame.
enum TkaProcKind { pkFade, pkSlide, pkManual };
VCL_ENUM(TkaProcKind, L"pkFade", L"pkSlide", L"pkManual")

// Orientation in which an effect's pattern or motion is applied.
enum TkaRotation { vrNone, vrRotate90, vrRotate180, vrRotate270 };
VCL_ENUM(TkaRotation, L"vrNone", L"vrRotate90", L"vrRotate180", L"vrRotate270")

// Matrices are row-major, rows of Width cells: cell (x, y) at index y * Width + x.
// A fade matrix holds one alpha per cell: 0 shows the old image, 255 the new one.
using TkaMatrixFade = uint8_t;
using PkaMatrixFade = uint8_t*;

// A slide cell shows cell (X, Y) of the new image with opacity Alpha. Packed: the matrix's byte
// size is cells * 5, and effects written elsewhere rely on that layout.
#pragma pack(push, 1)
struct TkaPointSlide {
  uint8_t Alpha;
  int16_t X;
  int16_t Y;
};
#pragma pack(pop)
static_assert(sizeof(TkaPointSlide) == 5, "TkaPointSlide is 5 bytes");
using TkaMatrixSlide = TkaPointSlide;
using PkaMatrixSlide = TkaPointSlide*;

class TkaAnimationRec;

// The untyped form in which the registry keeps every effect procedure; callers convert it to the
// type of the item's kind (TkaProcItem::AsFade and friends).
using TkaProc = void (*)();
using TkaProcFade = void (*)(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent);
using TkaProcSlide = void (*)(PkaMatrixSlide Matrix, int32_t Width, int32_t Height, uint8_t Percent);
// SourceImage is the frame being built (it already holds the old image), DestImage the new one.
using TkaProcManual = void (*)(ka_bitmap::TkaBitmap* SourceImage, ka_bitmap::TkaBitmap* DestImage,
                               TkaAnimationRec* Animation, uint8_t Percent);

// Conversions between the typed procedures and the registry's untyped form.
inline TkaProc ToProc(TkaProcFade p) { return reinterpret_cast<TkaProc>(p); }
inline TkaProc ToProc(TkaProcSlide p) { return reinterpret_cast<TkaProc>(p); }
inline TkaProc ToProc(TkaProcManual p) { return reinterpret_cast<TkaProc>(p); }

// Display-name prefixes and the two special effect names (stored in form files).
inline const vcl::String SRandomSelection = L"[ RANDOM ] - Random selection";
inline const vcl::String SBitmap = L"[ BITMAP ] - Bitmap Animation";
inline const vcl::String SFade = L"[ FADE ] - ";
inline const vcl::String SSlide = L"[ SLIDE ] - ";
inline const vcl::String SManual = L"[ MANUAL ] - ";
inline const vcl::String SProcListAlreadyExists = L"Effect procedute %s already exists in list";

// One registered effect. Name is the display name: the kind prefix followed by the registered name.
class TkaProcItem : public vcl::TObject {
  VCL_CLASS(TkaProcItem, vcl::TObject)
 public:
  TkaProcItem() = default;

  TkaProcKind Kind() const { return FKind; }
  void SetKind(TkaProcKind Value) { FKind = Value; }
  TkaProc Proc() const { return FProc; }
  void SetProc(TkaProc Value) { FProc = Value; }
  const vcl::String& Name() const { return FName; }
  void SetName(const vcl::String& Value) { FName = Value; }
  // A manual procedure that writes every pixel of the frame at any percent above 0: its frame is
  // not made a copy of the old image first.
  bool FillsFrame() const { return FFillsFrame; }
  void SetFillsFrame(bool Value) { FFillsFrame = Value; }

  // The procedure in the type of its kind; the caller has checked Kind.
  TkaProcFade AsFade() const { return reinterpret_cast<TkaProcFade>(FProc); }
  TkaProcSlide AsSlide() const { return reinterpret_cast<TkaProcSlide>(FProc); }
  TkaProcManual AsManual() const { return reinterpret_cast<TkaProcManual>(FProc); }

 private:
  TkaProcKind FKind = pkFade;
  TkaProc FProc = nullptr;
  vcl::String FName;
  bool FFillsFrame = false;
};

// The registry: items in registration order, owned by the list.
class TkaProcList : public vcl::TList {
  VCL_CLASS(TkaProcList, vcl::TList)
 public:
  TkaProcList() = default;
  ~TkaProcList() override;
  // Frees every item, then empties the list.
  void Clear() override;

  TkaProcItem* Items(int Index) const { return static_cast<TkaProcItem*>(vcl::TList::Items(Index)); }
  // The item for an effect name: its display name, or its registered name without the kind prefix,
  // both ignoring letter case; nullptr for anything else (the two special names included).
  TkaProcItem* GetProcs(const vcl::String& Index) const;
};

class EProcItemError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

// The registry, created by the first registration; nullptr before it and after Finalize.
extern TkaProcList* ProcList;
// The effect names offered to users: the two special names, then every display name registered
// when the list was built. nullptr until built.
extern vcl::TStringList* EffectList;

// Adds an effect. A procedure already registered (under any name and kind) raises
// EProcItemError naming AName, and so does a display name already registered in any letter case
// (GetProcs could never reach the second one); the registry is then unchanged.
void RegisterProc(const vcl::String& AName, TkaProcKind AKind, TkaProc AProc);
// EffectList, built first when needed; the caller must not free it.
vcl::TStringList* GetEffectList();
// EffectList's comma text, the list built first when needed.
vcl::String GetEffectListComma();

// The settings of a transition: which effect, for how long (ms), at which cell size (pixels),
// repeated how often across and down, and in which orientation. Owns its Bitmap (the mask of
// the bitmap transition).
class TkaAnimationRec : public vcl::TComponent {
  VCL_CLASS(TkaAnimationRec, vcl::TComponent)
 public:
  explicit TkaAnimationRec(vcl::TComponent* AOwner);
  ~TkaAnimationRec() override;
  // From another TkaAnimationRec: the bitmap and the six settings as they are (no clamping);
  // anything else as TPersistent does.
  void Assign(vcl::TPersistent* Source) override;
  static void DefinePublished(vcl::TPropertyTable& t);

  vcl::TBitmap* Bitmap() const { return FBitmap; }
  // Keeps a copy of Value.
  void SetBitmap(vcl::TBitmap* Value);
  const vcl::String& Effect() const { return FEffect; }
  void SetEffect(const vcl::String& Value) { FEffect = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  int32_t Resolution() const { return FResolution; }
  // Clamped to 1..10.
  void SetResolution(int32_t Value);
  TkaRotation Rotation() const { return FRotation; }
  void SetRotation(TkaRotation Value) { FRotation = Value; }
  int32_t TileCount() const { return FTileCount; }
  // Clamped to 1..20.
  void SetTileCount(int32_t Value);
  int32_t Time() const { return FTime; }
  // Clamped to 50..9000.
  void SetTime(int32_t Value);

 private:
  bool FEnabled = false;
  int32_t FTime = 400;
  int32_t FResolution = 1;
  int32_t FTileCount = 1;
  vcl::String FEffect;
  TkaRotation FRotation = vrNone;
  vcl::TBitmap* FBitmap = nullptr;
};

}  // namespace ka_effect
