// Memory, file and resource streams.
#include "vcl/streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vcl {

namespace {
String SystemErrorMessage(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocates the text itself; trailing whitespace is trimmed, and a code with no
  // message gives "System error" with the number.
  String r = text ? TrimRight(text) : Format(L"System error %d", static_cast<int64_t>(code));
  LocalFree(text);
  return r;
}
}  // namespace

// --- TStream ---

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  // A zero count succeeds without calling Read; a negative count or a short read throws.
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError(L"Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  // A zero count means the whole source from its start.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  const int64_t total = Count;
  // Copies in chunks of at most 0xF000 bytes: a count of 100000 goes as 61440 then 38560.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(Count, 0xF000)));
  while (Count > 0) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, static_cast<int64_t>(buffer.size())));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return total;
}

int64_t TStream::Size() {
  // Finds the end by seeking to it, then puts the position back.
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// The base stream cannot change its size, so this does nothing.
void TStream::SetSize(int64_t) {}

// --- TCustomMemoryStream ---

void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size) {
  memory_ = Ptr;
  size_ = Size;
}

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0 || position_ >= size_) return 0;
  // Clamped to what is left: size 10, position 8 and count 5 read 2 bytes.
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, size_ - position_));
  std::memcpy(Buffer, static_cast<uint8_t*>(memory_) + position_, n);
  position_ += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: position_ = Offset; break;
    case soCurrent: position_ += Offset; break;
    case soEnd: position_ = size_ + Offset; break;
  }
  // Only negative positions are clamped; a position past the end is allowed, where Read returns 0
  // and Write extends.
  if (position_ < 0) position_ = 0;
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  int64_t offset = 0;
  while (offset < size_) {
    // Chunks of at most 1 GiB keep each count inside WriteBuffer's int32 range.
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(size_ - offset, 1 << 30));
    Stream->WriteBuffer(static_cast<uint8_t*>(memory_) + offset, n);
    offset += n;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

// --- TMemoryStream ---

TMemoryStream::~TMemoryStream() { std::free(Memory()); }

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  if (NewCapacity == capacity_) return;
  // Negative capacities and those above half the size_t range throw before any allocation.
  if (NewCapacity < 0 || static_cast<uint64_t>(NewCapacity) > std::numeric_limits<size_t>::max() / 2)
    throw EOutOfMemory(L"Out of memory while expanding memory stream");
  void* memory = nullptr;
  if (NewCapacity > 0) {
    memory = std::realloc(Memory(), static_cast<size_t>(NewCapacity));
    if (!memory) throw EOutOfMemory(L"Out of memory while expanding memory stream");
  } else {
    std::free(Memory());
  }
  // realloc keeps the contents; the size is clipped when capacity shrinks below it, and a zero
  // capacity frees the block.
  SetPointer(memory, std::min(Size(), NewCapacity));
  capacity_ = NewCapacity;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError(Format(L"Invalid stream size %d", NewSize));
  if (NewSize > capacity_ || NewSize == 0) {
    // Grow by a quarter over the request so that repeated writes stay linear.
    const int64_t wanted = NewSize == 0 ? 0 : std::max(NewSize, std::min(NewSize + NewSize / 4, NewSize + (1 << 30)));
    try {
      SetCapacity((wanted + 0xFFF) & ~int64_t(0xFFF));
    } catch (const EOutOfMemory&) {
      // When the padded size cannot be had, the exact size is tried before giving up.
      SetCapacity(NewSize);
    }
  }
  SetPointer(Memory(), NewSize);
  // The position never stays past a shrunk end.
  if (position_ > NewSize) position_ = NewSize;
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  const int64_t end = position_ + Count;
  // A write at or past the end grows the stream to the write's end first.
  if (end > Size()) SetSize(end);
  std::memcpy(static_cast<uint8_t*>(Memory()) + (end - Count), Buffer, Count);
  position_ = end;
  return Count;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  SetPointer(nullptr, 0);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // Reads the source from its start whatever its position, and leaves this stream at 0.
  Stream->SetPosition(0);
  const int64_t size = Stream->Size();
  SetSize(size);
  int64_t offset = 0;
  while (offset < size) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(size - offset, 1 << 30));
    Stream->ReadBuffer(static_cast<uint8_t*>(Memory()) + offset, n);
    offset += n;
  }
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// --- TFileStream ---

TFileStream::TFileStream(const String& FileName, uint16_t Mode) : file_name_(FileName) {
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // Bits 0xF0 choose sharing; any mode other than exclusive or deny-write shares both reading and
  // writing.
  switch (Mode & 0xF0) {
    case fmShareExclusive: share = 0; break;
    case fmShareDenyWrite: share = FILE_SHARE_READ; break;
  }
  if ((Mode & fmCreate) == fmCreate) {
    handle_ = CreateFileW(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
      throw EFCreateError(Format(L"Cannot create file \"%s\". %s", FileName, SystemErrorMessage(GetLastError())));
    return;
  }
  // The low two bits index access: 0 read, 1 write, 2 both, 3 read.
  static const DWORD access[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, GENERIC_READ};
  handle_ = CreateFileW(FileName.c_str(), access[Mode & 3], share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE)
    throw EFOpenError(Format(L"Cannot open file \"%s\". %s", FileName, SystemErrorMessage(GetLastError())));
}

TFileStream::~TFileStream() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  DWORD done = 0;
  if (Count <= 0 || !ReadFile(handle_, Buffer, static_cast<DWORD>(Count), &done, nullptr)) return 0;
  return static_cast<int32_t>(done);
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  DWORD done = 0;
  if (Count <= 0 || !WriteFile(handle_, Buffer, static_cast<DWORD>(Count), &done, nullptr)) return 0;
  return static_cast<int32_t>(done);
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  static const DWORD method[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  LARGE_INTEGER distance, result;
  distance.QuadPart = Offset;
  // Origin indexes the seek method; a failed seek returns -1.
  if (!SetFilePointerEx(handle_, distance, &result, method[Origin])) return -1;
  return result.QuadPart;
}

void TFileStream::SetSize(int64_t NewSize) {
  const int64_t pos = Position();
  // The end is set at NewSize; the old position comes back only if it lies before the new end,
  // otherwise the stream stays at NewSize.
  SetPosition(NewSize);
  if (!SetEndOfFile(handle_)) throw EStreamError(Format(L"Cannot set the size of \"%s\". %s", file_name_,
                                                        SystemErrorMessage(GetLastError())));
  if (pos < NewSize) SetPosition(pos);
}

// --- TResourceStream ---

TResourceStream::TResourceStream(HINSTANCE Instance, const String& ResName, const wchar_t* ResType) {
  Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int ResID, const wchar_t* ResType) {
  // Errors show the id as a decimal number.
  Initialize(Instance, MAKEINTRESOURCEW(ResID), ResType, IntToStr(ResID));
}

void TResourceStream::Initialize(HINSTANCE Instance, const wchar_t* Name, const wchar_t* ResType, const String& shown_name) {
  HRSRC info = FindResourceW(Instance, Name, ResType);
  if (!info) throw EResNotFound(Format(L"Resource %s not found", shown_name));
  // A missing resource and one that cannot be loaded or locked both throw EResNotFound.
  HGLOBAL handle = LoadResource(Instance, info);
  void* data = handle ? LockResource(handle) : nullptr;
  if (!data) throw EResNotFound(Format(L"Resource %s not found", shown_name));
  SetPointer(data, SizeofResource(Instance, info));
}

int32_t TResourceStream::Write(const void*, int32_t) {
  // Every write throws, whatever the count.
  throw EStreamError(L"Can't write to a read-only resource stream");
}

}  // namespace vcl
