// The effect registry and the effect-name list.
#include <cwctype>
#include <memory>

#include "effects/ka_effect_registry.h"

namespace ka_effect {

TkaProcList* ProcList = nullptr;
vcl::TStringList* EffectList = nullptr;

namespace {

// Any kind other than pkSlide and pkManual gets the fade prefix, pkFade included.
const vcl::String& PrefixOf(TkaProcKind Kind) {
  switch (Kind) {
    case pkSlide: return SSlide;
    case pkManual: return SManual;
    case pkFade: break;
  }
  return SFade;
}

// A display name without its kind prefix: everything after the first "-" and the blank after it.
vcl::String BareName(const vcl::String& DisplayName) {
  const size_t dash = DisplayName.find(L'-');
  if (dash == vcl::String::npos) return DisplayName;
  // For "[ FADE ] - Wipe" the dash is at 9, start moves to 10 and past the blank to 11, giving
  // "Wipe"; a dash later in the name is kept, since only the first one counts.
  size_t start = dash + 1;
  if (start < DisplayName.size() && DisplayName[start] == L' ') ++start;
  return DisplayName.substr(start);
}

// Built only once: GetEffectList builds it only while EffectList is nullptr, so effects registered
// afterwards are not added.
void BuildEffectList() {
  EffectList = new vcl::TStringList();
  EffectList->Add(SRandomSelection);
  EffectList->Add(SBitmap);
  if (!ProcList) return;
  for (int i = 0; i < ProcList->Count(); ++i) EffectList->Add(ProcList->Items(i)->Name());
}

}  // namespace

TkaProcList::~TkaProcList() { Clear(); }

void TkaProcList::Clear() {
  for (int i = 0; i < Count(); ++i) delete Items(i);
  vcl::TList::Clear();
}

// Full display names are searched over the whole list before any bare name, so an exact display
// name wins over another item whose bare name matches.
TkaProcItem* TkaProcList::GetProcs(const vcl::String& Index) const {
  for (int i = 0; i < Count(); ++i)
    if (vcl::SameText(Items(i)->Name(), Index)) return Items(i);
  for (int i = 0; i < Count(); ++i)
    if (vcl::SameText(BareName(Items(i)->Name()), Index)) return Items(i);
  return nullptr;
}

void RegisterProc(const vcl::String& AName, TkaProcKind AKind, TkaProc AProc) {
  if (!ProcList) ProcList = new TkaProcList();
  const vcl::String display_name = PrefixOf(AKind) + AName;
  for (int i = 0; i < ProcList->Count(); ++i) {
    const TkaProcItem* item = ProcList->Items(i);
    // The same AName under another kind passes this check, since its prefix makes the display name
    // differ.
    if (item->Proc() == AProc || vcl::SameText(item->Name(), display_name))
      throw EProcItemError(vcl::Format(SProcListAlreadyExists, AName));
  }
  auto item = std::make_unique<TkaProcItem>();
  item->SetName(display_name);
  item->SetKind(AKind);
  item->SetProc(AProc);
  // The unique_ptr still owns the item if Add throws; once Add returns, ownership passes to the
  // list, which deletes it in Clear.
  ProcList->Add(item.get());
  item.release();
}

vcl::TStringList* GetEffectList() {
  if (!EffectList) BuildEffectList();
  return EffectList;
}

vcl::String GetEffectListComma() { return GetEffectList()->CommaText(); }

}  // namespace ka_effect
