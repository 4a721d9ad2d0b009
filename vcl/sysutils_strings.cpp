// String routines of the run-time library: conversions, case, trimming, searching and Format.
#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <algorithm>

#include "vcl/sysutils.h"

namespace vcl {

namespace {

// Every code unit up to ' ' counts as blank, so tabs, line breaks and NUL are trimmed too.
bool IsBlank(wchar_t c) { return c <= L' '; }

// Used in error messages; unlike QuotedStr, it does not double the quotes inside s.
String Quoted(const String& s) { return L"'" + s + L"'"; }

// Parses an optional sign, then decimal digits or $/0x hex digits, into a 64-bit value. Overflow
// beyond 64 bits fails.
bool ParseInteger(const String& text, int64_t& value) {
  // Blanks around the number are dropped, while blanks inside it fail as non-digits. The sign
  // comes before the prefix: "-$10" gives -16, and a lone "$" or sign fails.
  const String s = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) negative = s[i++] == L'-';
  int base = 10;
  if (i < s.size() && s[i] == L'$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return false;
  uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    int digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return false;
    // Checked before multiplying, so magnitude * base + digit never passes UINT64_MAX.
    if (magnitude > (UINT64_MAX - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  // Decimal text must fit int64, with one more allowed for negatives so that INT64_MIN can be
  // reached. Hex may use all 64 bits, so "$FFFFFFFFFFFFFFFF" reads as -1.
  if (base == 10 && magnitude > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return false;
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace

String IntToStr(int64_t value) { return std::to_wstring(value); }

// Digits are clamped to 0..16 and the value is printed as unsigned 64-bit, so a negative value
// takes 16 digits: IntToHex(-1, 4) gives "FFFFFFFFFFFFFFFF".
String IntToHex(int64_t value, int digits) {
  wchar_t buf[32];
  swprintf(buf, 32, L"%0*llX", digits < 0 ? 0 : (digits > 16 ? 16 : digits), static_cast<unsigned long long>(value));
  return buf;
}

bool TryStrToInt(const String& s, int32_t& value) {
  int64_t v;
  if (!ParseInteger(s, v)) return false;
  // Hex literals may spell the full 32-bit pattern ($FFFFFFFF = -1).
  const bool hex = s.find_first_of(L"$xX") != String::npos;
  if (hex && v >= 0 && v <= int64_t(UINT32_MAX)) v = static_cast<int32_t>(static_cast<uint32_t>(v));
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(const String& s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError(Quoted(s) + L" is not a valid integer value");
  return v;
}

int32_t StrToIntDef(const String& s, int32_t fallback) {
  int32_t v;
  return TryStrToInt(s, v) ? v : fallback;
}

// Uses the fewest significant digits, from 15 to 17, that read back to the same value; 0.1 stops
// at 15 as "0.1". %G switches to exponent form for large values: 1e20 gives "1E+20".
String FloatToStr(double value) {
  if (std::isnan(value)) return L"NAN";
  if (std::isinf(value)) return value > 0 ? L"INF" : L"-INF";
  wchar_t buf[64];
  for (int precision = 15; precision <= 17; ++precision) {
    swprintf(buf, 64, L"%.*G", precision, value);
    if (wcstod(buf, nullptr) == value) break;
  }
  return buf;
}

bool TryStrToFloat(const String& text, double& value) {
  const String s = Trim(text);
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const double v = wcstod(s.c_str(), &end);
  // The whole trimmed text must be consumed, and out-of-range or non-finite results fail.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  // wcstod also takes hex floats, "inf" and "nan"; the platform reads decimal text only.
  if (s.find_first_of(L"xXnN") != String::npos) return false;
  value = v;
  return true;
}

double StrToFloat(const String& s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError(Quoted(s) + L" is not a valid floating point value");
  return v;
}

String TrimLeft(const String& s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

String TrimRight(const String& s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

String Trim(const String& s) { return TrimRight(TrimLeft(s)); }

String LowerCase(const String& s) {
  String r = s;
  if (!r.empty()) CharLowerBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

String UpperCase(const String& s) {
  String r = s;
  if (!r.empty()) CharUpperBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

int CompareStr(const String& a, const String& b) { return a.compare(b); }

// Both sides are upper-cased and then compared by code unit, so 'a' sorts before '_' here ('A' is
// 65, '_' is 95).
int CompareText(const String& a, const String& b) { return CompareStr(UpperCase(a), UpperCase(b)); }

bool SameText(const String& a, const String& b) { return CompareText(a, b) == 0; }

// The result is 1-based: Pos("b", "abc") is 2, and an empty sub gives 0.
int Pos(const String& sub, const String& s) {
  if (sub.empty()) return 0;
  const size_t i = s.find(sub);
  return i == String::npos ? 0 : static_cast<int>(i) + 1;
}

// An index below 1 becomes 1 without shortening count, so Copy("abcdef", 0, 3) is "abc". substr
// clips a count that runs past the end.
String Copy(const String& s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  return s.substr(index - 1, count);
}

// Quotes inside are doubled: it's becomes 'it''s'.
String QuotedStr(const String& s) {
  String r = L"'";
  for (wchar_t c : s) {
    r += c;
    if (c == L'\'') r += c;
  }
  return r + L"'";
}

bool IsValidIdent(const String& s) {
  auto alpha = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_'; };
  if (s.empty() || !alpha(s[0])) return false;
  for (wchar_t c : s)
    if (!alpha(c) && !(c >= L'0' && c <= L'9')) return false;
  return true;
}

// --- Format ---

namespace {

// Walks the format once, appending literal text and one converted argument per specifier. It holds
// references to the format and the argument list, so it must not outlive the FormatArgs call.
// next_ is the index of the next argument to use.
class Formatter {
 public:
  Formatter(const String& format, std::initializer_list<TFormatArg> args) : format_(format), args_(args) {}

  String Run() {
    String out;
    size_t i = 0;
    while (i < format_.size()) {
      const wchar_t c = format_[i++];
      if (c != L'%') {
        out += c;
        continue;
      }
      // "%%" gives one '%'; a '%' at the very end reaches Spec and fails there.
      if (i < format_.size() && format_[i] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
      out += Spec(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Fail() const {
    throw EConvertError(L"Format " + Quoted(format_) + L" invalid or incompatible with argument");
  }

  // Running out of arguments raises EConvertError. initializer_list has no operator[], hence
  // begin()[...].
  const TFormatArg& Next() {
    if (next_ >= args_.size()) Fail();
    return args_.begin()[next_++];
  }

  int64_t NextInt() {
    const TFormatArg& a = Next();
    if (!std::holds_alternative<int64_t>(a)) Fail();
    return std::get<int64_t>(a);
  }

  // A number or '*' (taken from the arguments); -1 when absent.
  int Number(size_t& i) {
    if (i < format_.size() && format_[i] == L'*') {
      ++i;
      return static_cast<int>(NextInt());
    }
    if (i >= format_.size() || format_[i] < L'0' || format_[i] > L'9') return -1;
    int n = 0;
    while (i < format_.size() && format_[i] >= L'0' && format_[i] <= L'9') {
      n = n * 10 + (format_[i++] - L'0');
      if (n > 100000) Fail();
    }
    return n;
  }

  // The first number is an argument index when ':' follows it, and the width otherwise. "%1:s"
  // uses argument 1 (0-based), and later specifiers continue from 2. '-' is accepted only when no
  // number came before it.
  String Spec(size_t& i) {
    int number = Number(i);
    if (i < format_.size() && format_[i] == L':') {
      ++i;
      if (number < 0) number = 0;
      next_ = static_cast<size_t>(number);
      number = -1;
    }
    bool left = false;
    if (number < 0 && i < format_.size() && format_[i] == L'-') {
      left = true;
      ++i;
    }
    const int width = number >= 0 ? number : Number(i);
    int precision = -1;
    if (i < format_.size() && format_[i] == L'.') {
      ++i;
      precision = Number(i);
      if (precision < 0) precision = 0;
    }
    if (i >= format_.size()) Fail();
    const wchar_t type = static_cast<wchar_t>(towlower(format_[i++]));
    String text = Convert(type, precision);
    // Width pads with blanks and never cuts; a negative width from '*' pads nothing.
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
      const String pad(width - text.size(), L' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  String Convert(wchar_t type, int precision) {
    wchar_t buf[512];
    switch (type) {
      case L'd':
      case L'u': {
        int64_t v = NextInt();
        // %u shows a negative value as its 32-bit pattern: -1 gives 4294967295.
        if (type == L'u' && v < 0) v = static_cast<uint32_t>(v);
        // Digits come from the unsigned magnitude, so INT64_MIN works. Precision pads zeros after
        // the sign: Format("%.4d", -7) is "-0007".
        String digits = std::to_wstring(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
          digits.insert(0, precision - digits.size(), L'0');
        return (v < 0 ? L"-" : L"") + digits;
      }
      case L'x': {
        String digits = IntToHex(NextInt(), 1);
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
          digits.insert(0, precision - digits.size(), L'0');
        return digits;
      }
      case L'p':
        // %p shows the value in as many hex digits as a pointer has, which is 16 for 8-byte
        // pointers.
        return IntToHex(NextInt(), sizeof(void*) * 2);
      case L's': {
        const TFormatArg& a = Next();
        if (!std::holds_alternative<String>(a)) Fail();
        const String& s = std::get<String>(a);
        return precision >= 0 ? s.substr(0, precision) : s;
      }
      case L'e':
      case L'f':
      case L'g':
      case L'n': {
        const TFormatArg& a = Next();
        if (!std::holds_alternative<double>(a)) Fail();
        const double v = std::get<double>(a);
        // %e and %g count significant digits (15 unless given), %f and %n decimals (2 unless given).
        if (type == L'e') swprintf(buf, 512, L"%.*E", (precision < 0 ? 15 : std::clamp(precision, 1, 18)) - 1, v);
        else if (type == L'g') swprintf(buf, 512, L"%.*G", precision < 0 ? 15 : std::min(precision, 18), v);
        else swprintf(buf, 512, L"%.*f", precision < 0 ? 2 : std::min(precision, 18), v);
        String s = buf;
        if (type == L'e') s = ThreeDigitExponent(s);
        return type == L'n' ? Grouped(s) : s;
      }
      default:
        Fail();
    }
  }

  // The platform writes exponents with at least three digits: 1.5E+003.
  static String ThreeDigitExponent(String s) {
    const size_t e = s.find(L'E');
    if (e == String::npos || e + 2 >= s.size()) return s;
    const size_t digits = s.size() - (e + 2);
    if (digits < 3) s.insert(e + 2, 3 - digits, L'0');
    return s;
  }

  // Thousands separators for %n.
  static String Grouped(const String& s) {
    const size_t start = (!s.empty() && s[0] == L'-') ? 1 : 0;
    size_t end = s.find(L'.');
    if (end == String::npos) end = s.size();
    String r = s;
    for (size_t k = end; k > start + 3; k -= 3) r.insert(k - 3, 1, L',');
    return r;
  }

  const String& format_;
  std::initializer_list<TFormatArg> args_;
  size_t next_ = 0;
};

}  // namespace

String FormatArgs(const String& format, std::initializer_list<TFormatArg> args) {
  return Formatter(format, args).Run();
}

}  // namespace vcl
