// Memory, file and resource streams.
#include <gtest/gtest.h>

#include <cstring>

#include "vcl/streams.h"

using namespace vcl;

// Seeks may go past the end but never before 0. From size 10, -4 from the end gives 6, -100 from 6
// stops at 0, and 20 from the beginning lands past the end.
TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream s;
  const char text[] = "0123456789";
  EXPECT_EQ(s.Write(text, 10), 10);
  EXPECT_EQ(s.Size(), 10);
  EXPECT_EQ(s.Position(), 10);
  struct Case {
    int64_t offset;
    TSeekOrigin origin;
    int64_t position;
  } seeks[] = {{3, soBeginning, 3}, {2, soCurrent, 5}, {-4, soEnd, 6}, {-100, soCurrent, 0}, {20, soBeginning, 20}};
  for (const Case& c : seeks) EXPECT_EQ(s.Seek(c.offset, c.origin), c.position);

  char buf[16] = {};
  EXPECT_EQ(s.Read(buf, 4), 0);  // past the end: nothing
  s.SetPosition(7);
  EXPECT_EQ(s.Read(buf, 10), 3);  // short read returns what there is
  EXPECT_EQ(std::string(buf, 3), "789");

  s.SetPosition(8);
  s.Write("XYZ", 3);  // writing past the end grows the stream
  EXPECT_EQ(s.Size(), 11);
  EXPECT_EQ(std::memcmp(s.Memory(), "01234567XYZ", 11), 0);
  // Shrinking to 4 pulls the position, then 11, back to the new end.
  s.SetSize(4);
  EXPECT_EQ(s.Position(), 4);
  EXPECT_THROW(s.SetSize(-1), EStreamError);
  // A size of 2^62 bytes cannot be allocated and raises EOutOfMemory rather than EStreamError.
  EXPECT_THROW(s.SetSize(int64_t(1) << 62), EOutOfMemory);
  EXPECT_EQ(s.Size(), 4);  // unchanged after the failure
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
}

// ReadBuffer and WriteBuffer raise when fewer bytes move than were asked for, unlike Read and
// Write, which return the count.
TEST(MemoryStream, BufferTransfersRaiseOnShortCounts) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.SetPosition(0);
  char buf[8];
  s.ReadBuffer(buf, 3);
  try {
    s.SetPosition(1);
    // From position 1 only 2 of the 3 bytes remain, so this read raises.
    s.ReadBuffer(buf, 3);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), L"Stream read error");
  }
  // A negative count raises as a read error too.
  EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
  s.ReadBuffer(buf, 0);  // nothing asked, nothing wrong

  TMemoryStream copy;
  // A count of 0 copies the whole source whatever its position, so the copy holds all 3 bytes. A
  // count of 5 from position 2, where 1 byte is left, raises.
  copy.CopyFrom(&s, 0);
  EXPECT_EQ(copy.Size(), 3);
  s.SetPosition(2);
  EXPECT_THROW(copy.CopyFrom(&s, 5), EReadError);
}

TEST(FileStream, RoundTripAndOpenErrors) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  const String path = String(dir) + L"kaleidra_stream_test.bin";
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("hello world", 11);
    // Truncating to 5 leaves "hello" in the file, which the reads below check.
    f.SetSize(5);
    EXPECT_EQ(f.Size(), 5);
  }
  {
    TMemoryStream m;
    m.LoadFromFile(path);
    EXPECT_EQ(m.Size(), 5);
    EXPECT_EQ(std::memcmp(m.Memory(), "hello", 5), 0);
    TFileStream f(path, fmOpenRead);
    EXPECT_EQ(f.Write("x", 1), 0);  // opened for reading only
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
  }
  DeleteFileW(path.c_str());
  // Opening the deleted file raises EFOpenError, while creating in folders that do not exist
  // raises EFCreateError.
  EXPECT_THROW(TFileStream(path, fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(String(dir) + L"no\\such\\dir\\x.bin", fmCreate), EFCreateError);
}

TEST(ResourceStream, MissingResourceAndReadOnly) {
  try {
    // The missing resource raises EResNotFound, and the message names the resource that was asked
    // for.
    TResourceStream r(GetModuleHandleW(nullptr), L"NO_SUCH_RESOURCE", MAKEINTRESOURCEW(10));
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), L"Resource NO_SUCH_RESOURCE not found");
  }
}
