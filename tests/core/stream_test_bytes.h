// Test helpers for stream formats: byte buffers in and out of memory streams, and the damaged
// copies of a good input that the mutation tests feed to a reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vcl/streams.h"

using Bytes = std::vector<uint8_t>;

inline std::unique_ptr<vcl::TMemoryStream> StreamOf(const Bytes& bytes) {
  auto s = std::make_unique<vcl::TMemoryStream>();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  s->SetPosition(0);
  return s;
}

inline Bytes ContentsOf(vcl::TMemoryStream& s) {
  const auto* p = static_cast<const uint8_t*>(s.Memory());
  return Bytes(p, p + s.Size());
}

inline void Append(Bytes& b, std::initializer_list<int32_t> values) {
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

inline int32_t Int32At(const Bytes& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The stream string at the start of Bytes as documented (a count, then that many bytes of
// UTF-16LE; the last byte of an odd count dropped) and the offset after it, or nothing when the
// bytes end first.
struct DocumentedString {
  std::wstring text;
  size_t end;
};
inline std::optional<DocumentedString> DocumentedStringAt(const Bytes& b) {
  if (b.size() < 4) return std::nullopt;
  const size_t end = 4 + static_cast<size_t>(std::max(Int32At(b, 0), 0));
  if (b.size() < end) return std::nullopt;
  DocumentedString s{{}, end};
  for (size_t i = 4; i + 1 < end; i += 2) s.text.push_back(static_cast<wchar_t>(b[i] | b[i + 1] << 8));
  return s;
}

// Every truncation of Good, every byte replaced by values that often mean something to a reader
// (zero, all bits, sign bits, a PCX run marker), and Random copies with one to four random bytes
// replaced.
inline std::vector<Bytes> Mutations(const Bytes& Good, int Random, uint32_t Seed = 1) {
  std::vector<Bytes> all;
  for (size_t n = 0; n < Good.size(); ++n) all.emplace_back(Good.begin(), Good.begin() + n);
  for (size_t i = 0; i < Good.size(); ++i) {
    for (uint8_t v : {0x00, 0xFF, 0x80, 0x7F, 0x01, 0xC0}) {
      Bytes b = Good;
      b[i] = v;
      all.push_back(b);
    }
  }
  std::mt19937 rng(Seed);
  for (int k = 0; k < Random; ++k) {
    Bytes b = Good;
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    all.push_back(b);
  }
  return all;
}
