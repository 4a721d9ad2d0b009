#include "vcl/sysutils.h"

#include <windows.h>

#include <cmath>

namespace vcl {

// lrint rounds as nearbyint does (the current mode: half to even), but this run-time's nearbyint
// saves and restores the floating-point state on each call, some forty times the cost: the
// effects round per shape and per index every frame.
int32_t Round(double value) { return static_cast<int32_t>(std::lrint(value)); }
int64_t Round64(double value) { return static_cast<int64_t>(std::llrint(value)); }
int32_t Trunc(double value) { return static_cast<int32_t>(value); }
int32_t Floor(double value) { return static_cast<int32_t>(std::floor(value)); }

uint32_t RandSeed = 0;

namespace {
uint32_t NextSeed(uint32_t& Seed) { return Seed = Seed * 0x08088405u + 1u; }
}  // namespace

int32_t RandomFrom(uint32_t& Seed, int32_t range) {
  const uint64_t seed = NextSeed(Seed);
  if (range <= 0) return 0;
  return static_cast<int32_t>((seed * static_cast<uint32_t>(range)) >> 32);
}

int32_t Random(int32_t range) { return RandomFrom(RandSeed, range); }

double Random() { return NextSeed(RandSeed) / 4294967296.0; }

void Randomize() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  RandSeed = static_cast<uint32_t>(counter.QuadPart);
}

Exception::Exception(String message) : message_(std::move(message)), what_(ToUtf8(message_)) {}

void Exception::SetMessage(const String& message) {
  message_ = message;
  what_ = ToUtf8(message_);
}

std::string ToUtf8(const String& s) {
  if (s.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

String FromUtf8(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  String out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

}  // namespace vcl
