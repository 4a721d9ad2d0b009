// Test helpers for stream formats: byte buffers in and out of memory streams, and the damaged
// copies of a good input that the mutation tests feed to a reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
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
