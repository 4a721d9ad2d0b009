// The run-time library basics every unit uses: strings, exceptions, rounding and the shared
// random generator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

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
// Random's draw on a state of the caller's own, for work that must leave RandSeed alone (another
// thread) yet draw the same sequence.
int32_t RandomFrom(uint32_t& Seed, int32_t range);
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
KA_VCL_EXCEPTION(EAssertionFailed, Exception)
KA_VCL_EXCEPTION(EInvalidCast, Exception)

#undef KA_VCL_EXCEPTION

// --- String routines (positions are 1-based as on the platform; 0 means "not found") ---

String IntToStr(int64_t value);
// Upper-case hexadecimal, at least `digits` digits.
String IntToHex(int64_t value, int digits);
// Decimal or $hex / 0x hex, surrounding blanks allowed; EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const String& s);
int32_t StrToIntDef(const String& s, int32_t fallback);
bool TryStrToInt(const String& s, int32_t& value);
// Shortest text that reads back as the same double ('.' as decimal separator).
String FloatToStr(double value);
// EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const String& s);
bool TryStrToFloat(const String& s, double& value);
// Blanks are all characters up to and including ' ' (control characters too).
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String LowerCase(const String& s);
String UpperCase(const String& s);
// <0, 0, >0; CompareText ignores case, CompareStr does not.
int CompareText(const String& a, const String& b);
int CompareStr(const String& a, const String& b);
bool SameText(const String& a, const String& b);
int Pos(const String& sub, const String& s);
// Up to count characters from 1-based index; out-of-range arguments clip to the string.
String Copy(const String& s, int index, int count);
String QuotedStr(const String& s);
// A letter or '_' followed by letters, digits or '_'.
bool IsValidIdent(const String& s);

// An argument of Format: an integer, a float or a string.
using TFormatArg = std::variant<int64_t, double, String>;
// The platform's Format: %[index:][-][width][.precision]type with types d u x e f g n s p and
// "%%". '*' takes width or precision from the arguments. A specifier that does not fit its
// argument, or a missing argument, raises EConvertError.
String FormatArgs(const String& format, std::initializer_list<TFormatArg> args);

namespace detail {
template <class T>
TFormatArg ToFormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) return static_cast<int64_t>(value);
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return static_cast<int64_t>(value);
  else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(value);
  else if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, const wchar_t*>)
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
  else return String(value);
}
}  // namespace detail

template <class... Args>
String Format(const String& format, const Args&... args) {
  return FormatArgs(format, {detail::ToFormatArg(args)...});
}

// Deletes the object and sets the pointer to null before the delete runs, as the platform does.
template <class T>
void FreeAndNil(T*& p) {
  T* old = p;
  p = nullptr;
  delete old;
}

// UTF-16 <-> UTF-8 conversions at the edges (std::exception, file names from narrow APIs).
std::string ToUtf8(const String& s);
String FromUtf8(const std::string& s);

}  // namespace vcl
