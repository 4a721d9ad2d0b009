// The run-time library basics every unit uses: strings, exceptions, rounding and the shared
// random generator.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vcl {

using String = std::wstring;

// Rounds to the nearest integer, halves to even (the processor's default mode).
int32_t Round(double value);
int64_t Round64(double value);
// Truncates toward zero.
int32_t Trunc(double value);
// Rounds toward minus infinity.
int32_t Floor(double value);

// The run-time library's random generator, shared by the whole process: a 32-bit linear
// congruential generator (seed := seed * $08088405 + 1). Equal seeds give equal sequences.
extern uint32_t RandSeed;
// A number in [0, range): the high 32 bits of the new seed times range. 0 for range <= 0.
int32_t Random(int32_t range);
// A number in [0, 1).
double Random();
// Seeds the generator from the clock.
void Randomize();

// Base of every exception the library and the platform layer raise.
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  virtual ~Exception() = default;
  const String& Message() const { return message_; }
  void SetMessage(const String& message);
  // UTF-8 form of Message, for std::exception users.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  String message_;
  std::string what_;
};

#define KA_VCL_EXCEPTION(Name, Base)       \
  class Name : public Base {               \
   public:                                 \
    using Base::Base;                      \
  };

KA_VCL_EXCEPTION(EConvertError, Exception)
KA_VCL_EXCEPTION(EStreamError, Exception)
KA_VCL_EXCEPTION(EReadError, EStreamError)
KA_VCL_EXCEPTION(EWriteError, EStreamError)
KA_VCL_EXCEPTION(EFOpenError, EStreamError)
KA_VCL_EXCEPTION(EFCreateError, EStreamError)
KA_VCL_EXCEPTION(EListError, Exception)
KA_VCL_EXCEPTION(EStringListError, Exception)
KA_VCL_EXCEPTION(EInvalidOperation, Exception)
KA_VCL_EXCEPTION(EInvalidPointer, Exception)
KA_VCL_EXCEPTION(EResNotFound, Exception)
KA_VCL_EXCEPTION(EOutOfResources, Exception)
KA_VCL_EXCEPTION(EOutOfMemory, Exception)
KA_VCL_EXCEPTION(EComponentError, Exception)
KA_VCL_EXCEPTION(EClassNotFound, Exception)
KA_VCL_EXCEPTION(EFilerError, Exception)
KA_VCL_EXCEPTION(EPropertyError, Exception)
KA_VCL_EXCEPTION(EInvalidGraphic, Exception)
KA_VCL_EXCEPTION(EInvalidGraphicOperation, Exception)
KA_VCL_EXCEPTION(EOSError, Exception)

#undef KA_VCL_EXCEPTION

// UTF-16 <-> UTF-8 conversions at the edges (std::exception, file names from narrow APIs).
std::string ToUtf8(const String& s);
String FromUtf8(const std::string& s);

}  // namespace vcl
