// The root's published values kept by a read, and put back when the read fails.
#include "vcl/streaming_snapshot.h"

#include <algorithm>

namespace vcl::detail {

namespace {
// Objects held deeper than this would be a cycle.
constexpr size_t kMaxNested = 8;

// A property counts as a reference when its declared class type derives from TComponent; such
// values are kept as a pointer and watched, not walked into.
bool IsReference(const TPropInfo& info) {
  return info.Kind() == tkClass && info.PropType()->ClassType->InheritsFrom(TComponent::StaticClass());
}
}  // namespace

// The snapshot has no owner of its own, and saving starts at the root with an empty path, so every
// kept path begins with one of the root's properties.
RootSnapshot::RootSnapshot(TComponent* Root) : TComponent(nullptr), root_(Root) { Save(Root, {}); }

// Lets go of the components watched quietly: they need not hear of the snapshot's end.
RootSnapshot::~RootSnapshot() {
  // Components freed meanwhile were already dropped from watched_ by Notification, so only live
  // ones are unhooked here.
  for (TComponent* c : watched_) RemoveFreeNotification(c);
}

void RootSnapshot::Save(TPersistent* Instance, const std::vector<const TPropInfo*>& Path) {
  for (const TPropInfo* info : GetPropList(Instance->ClassType())) {
    // Handlers are kept whether or not they are stored; every other kind is kept only when
    // IsStored says so.
    if (info->Kind() != tkMethod && !info->IsStored(Instance)) continue;
    Saved value;
    value.path = Path;
    value.path.push_back(info);
    switch (info->Kind()) {
      case tkInteger:
      case tkEnumeration:
      case tkSet:
      case tkWChar:
        value.ord = info->GetOrd(Instance);
        break;
      case tkFloat:
        value.number = info->GetFloat(Instance);
        break;
      case tkString:
        value.text = info->GetStr(Instance);
        break;
      case tkMethod:
        value.handler = info->GetMethod(Instance);
        // Only the root's own events (empty Path) keep a handler name; handlers of nested objects
        // keep just the handler value.
        if (Path.empty()) value.text = root_->EventHandlerName(info->Name());
        break;
      case tkClass: {
        TObject* object = info->GetObject(Instance);
        if (IsReference(*info)) {
          // A reference without a setter could never be put back, so it is neither kept nor
          // watched.
          if (!info->HasSetter()) continue;
          value.reference = static_cast<TComponent*>(object);
          // The snapshot never watches itself, and each component is watched once, so each later
          // RemoveFreeNotification pairs with one FreeNotification.
          if (value.reference && value.reference != this && !std::count(watched_.begin(), watched_.end(), value.reference)) {
            FreeNotification(value.reference);
            watched_.push_back(value.reference);
          }
          break;
        }
        // Collections and lists are read in place, as a whole; they are not kept.
        auto* nested = dynamic_cast<TPersistent*>(object);
        // The nested object itself is not kept, only its leaf values with the longer path;
        // recursion stops once the path holds kMaxNested properties.
        if (nested && !dynamic_cast<TCollection*>(object) && Path.size() < kMaxNested) Save(nested, value.path);
        continue;
      }
    }
    // Values without a setter are read but dropped, since RestoreValue can only write through one.
    if (info->HasSetter()) saved_.push_back(std::move(value));
  }
}

TObject* RootSnapshot::Holder(const Saved& Value) const {
  TObject* holder = root_;
  // Follows every path step but the last: for the path [Font, Height] it takes one step, root to
  // its Font, and returns that object.
  for (size_t i = 0; holder && i + 1 < Value.path.size(); ++i) holder = Value.path[i]->GetObject(holder);
  return holder;
}

void RootSnapshot::Restore() {
  // Reverse order puts back the last kept value first; values are kept in declaration order, depth
  // first through held objects.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    TObject* holder = Holder(*it);
    if (!holder) continue;
    // Each value is put back on its own, so one failing setter does not stop the rest.
    try {
      RestoreValue(holder, *it);
    } catch (const Exception&) {  // a value that cannot go back stays as read
    }
  }
}

void RootSnapshot::RestoreValue(TObject* Holder, const Saved& Value) {
  const TPropInfo& info = *Value.path.back();
  switch (info.Kind()) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkWChar:
      // Compared first so that an unchanged value does not run its setter again.
      if (info.GetOrd(Holder) != Value.ord) info.SetOrd(Holder, Value.ord);
      break;
    case tkFloat:
      if (info.GetFloat(Holder) != Value.number) info.SetFloat(Holder, Value.number);
      break;
    case tkString:
      if (info.GetStr(Holder) != Value.text) info.SetStr(Holder, Value.text);
      break;
    case tkMethod:
      info.SetMethod(Holder, Value.handler);
      // Path size 1 matches the empty Path at save time, the only case where a name was kept.
      if (Value.path.size() == 1) root_->SetEventHandlerName(info.Name(), Value.text);
      break;
    case tkClass: {
      // A null reference always goes back; a non-null one only while it is still in watched_,
      // which Notification empties of freed components.
      const bool alive = !Value.reference || std::count(watched_.begin(), watched_.end(), Value.reference);
      if (alive && info.GetObject(Holder) != Value.reference) info.SetObject(Holder, Value.reference);
      break;
    }
  }
}

void RootSnapshot::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // std::erase drops every entry equal to the freed component.
  if (Operation == opRemove) std::erase(watched_, AComponent);
}

}  // namespace vcl::detail
