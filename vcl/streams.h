// Byte streams: the abstract stream and its memory, file and resource forms.
#pragma once

#include <windows.h>

#include "vcl/classes.h"

namespace vcl {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write transfer what they can and return the count;
// ReadBuffer and WriteBuffer raise EReadError "Stream read error" / EWriteError "Stream write
// error" on a short transfer.
class TStream : public TObject {
  VCL_CLASS(TStream, TObject)
 public:
  TStream() = default;

  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  void ReadBuffer(void* Buffer, int32_t Count);
  void WriteBuffer(const void* Buffer, int32_t Count);
  // Copies Count bytes from Source's position (the whole of Source when Count is 0).
  int64_t CopyFrom(TStream* Source, int64_t Count);

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);
};

// A stream over a block of memory it does not manage itself; the base of memory and resource
// streams.
class TCustomMemoryStream : public TStream {
  VCL_CLASS(TCustomMemoryStream, TStream)
 public:
  TCustomMemoryStream() = default;

  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return size_; }
  void* Memory() const { return memory_; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);

 protected:
  void SetPointer(void* Ptr, int64_t Size);
  int64_t position_ = 0;

 private:
  void* memory_ = nullptr;
  int64_t size_ = 0;
};

// A growable stream in memory. Sizes beyond what can be allocated raise EOutOfMemory and leave
// the stream as it was.
class TMemoryStream : public TCustomMemoryStream {
  VCL_CLASS(TMemoryStream, TCustomMemoryStream)
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  int32_t Write(const void* Buffer, int32_t Count) override;
  void SetSize(int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);

 private:
  void SetCapacity(int64_t NewCapacity);
  int64_t capacity_ = 0;
};

// File modes of TFileStream.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A stream on a file. EFCreateError / EFOpenError when the file cannot be created or opened.
class TFileStream : public TStream {
  VCL_CLASS(TFileStream, TStream)
 public:
  TFileStream(const String& FileName, uint16_t Mode);
  ~TFileStream() override;

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const String& FileName() const { return file_name_; }
  HANDLE Handle() const { return handle_; }

 private:
  String file_name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A read-only stream over a resource of a module. EResNotFound "Resource <name> not found" when
// the module has no such resource.
class TResourceStream : public TCustomMemoryStream {
  VCL_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(HINSTANCE Instance, const String& ResName, const wchar_t* ResType);
  TResourceStream(HINSTANCE Instance, int ResID, const wchar_t* ResType);

  // EStreamError "Can't write to a read-only resource stream".
  int32_t Write(const void* Buffer, int32_t Count) override;

 private:
  void Initialize(HINSTANCE Instance, const wchar_t* Name, const wchar_t* ResType, const String& shown_name);
};

}  // namespace vcl
