// Synchronisation objects.
#pragma once

#include <windows.h>

#include "vcl/classes.h"

namespace vcl {

// A Win32 critical section: re-entrant for the owning thread.
class TCriticalSection : public TObject {
  VCL_CLASS(TCriticalSection, TObject)
 public:
  TCriticalSection() { InitializeCriticalSection(&section_); }
  ~TCriticalSection() override { DeleteCriticalSection(&section_); }

  void Acquire() { EnterCriticalSection(&section_); }
  void Release() { LeaveCriticalSection(&section_); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }

 private:
  CRITICAL_SECTION section_;
};

}  // namespace vcl
