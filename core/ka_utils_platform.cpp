#include <cpuid.h>
#include <mmintrin.h>

#include "core/ka_utils_platform.h"

namespace ka_utils {

vcl::TPixelFormat CPixelFormat = vcl::pfCustom;
HWND CaptureHandle = nullptr;

namespace {

int32_t CaptureCount = 0;
// HasMMX as start-up found it; gates EMMS.
bool MMX_ACTIVE = false;

// On i686 this toggles the identification flag; x86_64 always has the instruction.
bool CPUID_Available() { return __get_cpuid_max(0, nullptr) != 0; }

struct CpuidLeaf1 {
  int32_t signature = 0;  // EAX: family, model, stepping
  int32_t features = 0;   // EDX: feature bits
};

CpuidLeaf1 ReadCpuidLeaf1() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  return {static_cast<int32_t>(eax), static_cast<int32_t>(edx)};
}

// Word-size-independent wide buffer query: at most 999 characters and the terminator.
template <typename Query>
String QueryWindowString(Query query) {
  wchar_t buf[1001];
  const int n = query(buf, 1000);
  if (n <= 0) return {};
  return String(buf);
}

}  // namespace

namespace detail {
bool MmxFromCpuid(bool cpuid_available, int32_t signature, int32_t features) {
  return cpuid_available && ((signature >> 8) & 0xF) >= 5 && (features & (1 << 23)) != 0;
}
}  // namespace detail

bool HasMMX() {
  const bool available = CPUID_Available();
  const CpuidLeaf1 leaf = available ? ReadCpuidLeaf1() : CpuidLeaf1{};
  return detail::MmxFromCpuid(available, leaf.signature, leaf.features);
}

void EMMS() {
  if (MMX_ACTIVE) _mm_empty();
}

namespace {

vcl::TPixelFormat PixelFormatOfBitCount(int bit_count) {
  switch (bit_count) {
    case 1: return vcl::pf1bit;
    case 4: return vcl::pf4bit;
    case 8: return vcl::pf8bit;
    case 15: return vcl::pf15bit;
    case 16: return vcl::pf16bit;
    case 24: return vcl::pf24bit;
    case 32: return vcl::pf32bit;
    default: return vcl::pfCustom;
  }
}

}  // namespace

// A small device-format bitmap made a DIB section takes the screen's colour depth.
vcl::TPixelFormat GetPixelFormat() {
  vcl::TPixelFormat result = vcl::pfCustom;
  vcl::TBitmap probe;
  probe.SetSize(4, 4);
  probe.SetHandleType(vcl::bmDIB);
  const HGDIOBJ selected = GetCurrentObject(probe.Canvas()->Handle(), OBJ_BITMAP);
  DIBSECTION section{};
  if (selected && GetObjectW(selected, sizeof(section), &section) == sizeof(section))
    result = PixelFormatOfBitCount(section.dsBmih.biBitCount);
  CPixelFormat = result;
  return result;
}

int32_t GetKeyBoardDelayInterval() {
  int a = 0;
  SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &a, 0);
  return (a + 1) * 200;
}

int32_t GetKeyBoardSpeedInterval() {
  DWORD a = 0;
  SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &a, 0);
  return vcl::Round(1000.0 / ((a + 1) * 2.3));
}

void CaptureMouse(HWND Wnd) {
  if (CaptureCount == 0) {
    CaptureHandle = Wnd;
    SetCapture(Wnd);
  }
  ++CaptureCount;
}

void EndCapture() {
  if (CaptureCount <= 0) return;
  if (--CaptureCount > 0) return;
  if (GetCapture() == CaptureHandle) ReleaseCapture();
  CaptureHandle = nullptr;
}

String GetWndClassName(HWND AHandle) {
  return QueryWindowString([AHandle](wchar_t* buf, int size) { return GetClassNameW(AHandle, buf, size); });
}

String GetWndText(HWND AHandle) {
  return QueryWindowString([AHandle](wchar_t* buf, int size) { return GetWindowTextW(AHandle, buf, size); });
}

namespace {

// Code pages for which Windows accepts no conversion flags (UTF-7, UTF-8, GB 18030, Symbol and
// the ISO-2022 and ISCII families): asked with flags they fail every time, and the text would
// be converted as ANSI instead.
bool TakesNoFlags(uint32_t code_page) {
  switch (code_page) {
    case 42:
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 54936:
    case CP_UTF7:
    case CP_UTF8:
      return true;
    default:
      return code_page >= 57002 && code_page <= 57011;
  }
}

int MultiByteLength(uint32_t code_page, const std::string& s, wchar_t* out, int out_size) {
  const DWORD flags = TakesNoFlags(code_page) ? 0 : MB_PRECOMPOSED | MB_USEGLYPHCHARS;
  return MultiByteToWideChar(code_page, flags, s.data(), static_cast<int>(s.size()), out, out_size);
}

}  // namespace

std::wstring StringToWideString(uint32_t CodePage, const std::string& s) {
  if (s.empty()) return {};
  int length = MultiByteLength(CodePage, s, nullptr, 0);
  if (length == 0 && CodePage != 0) {
    CodePage = CP_ACP;
    length = MultiByteLength(CodePage, s, nullptr, 0);
  }
  if (length <= 0) return std::wstring(s.size(), L'?');
  std::wstring result(length, L'\0');
  MultiByteLength(CodePage, s, result.data(), length);
  return result;
}

void Initialize() {
  GetPixelFormat();
  MMX_ACTIVE = HasMMX();
}

void Finalize() {}

}  // namespace ka_utils
