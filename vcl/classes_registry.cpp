// The class registry and the finders of global root components.
#include <algorithm>

#include "vcl/classes.h"

namespace vcl {

namespace {
// The function-local static is built on first use, whatever order static initialisers run in.
std::vector<TClass>& Registered() {
  static std::vector<TClass> classes;
  return classes;
}

std::vector<std::pair<int, TFindGlobalComponent>>& GlobalFinders() {
  static std::vector<std::pair<int, TFindGlobalComponent>> finders;
  return finders;
}
}  // namespace

void RegisterClass(TClass AClass) {
  // Registering the same class again does nothing. A different class whose name matches under
  // SameText throws.
  TClass existing = GetClass(AClass->ClassName());
  if (existing == AClass) return;
  if (existing) throw EFilerError(L"A class named " + AClass->ClassName() + L" already exists");
  Registered().push_back(AClass);
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
  for (TClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  auto& classes = Registered();
  // Removes every entry equal to AClass; an absent class is ignored.
  classes.erase(std::remove(classes.begin(), classes.end(), AClass), classes.end());
}

TClass GetClass(const String& AClassName) {
  for (TClass c : Registered())
    if (SameText(c->ClassName(), AClassName)) return c;
  return nullptr;
}

TClass FindClass(const String& AClassName) {
  TClass c = GetClass(AClassName);
  if (!c) throw EClassNotFound(L"Class " + AClassName + L" not found");
  return c;
}

int RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  // IDs start at 1 and only grow, so 0 is never a valid ID and a removed ID is never reused.
  static int next_id = 0;
  GlobalFinders().emplace_back(++next_id, std::move(Proc));
  return next_id;
}

void UnregisterFindGlobalComponentProc(int Id) {
  auto& finders = GlobalFinders();
  finders.erase(std::remove_if(finders.begin(), finders.end(), [Id](const auto& f) { return f.first == Id; }),
                finders.end());
}

TComponent* FindGlobalComponent(const String& Name) {
  for (const auto& [id, finder] : GlobalFinders())
    if (TComponent* c = finder(Name)) return c;
  return nullptr;
}

}  // namespace vcl
