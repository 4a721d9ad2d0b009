// Proves the harness runs real Win32 under Wine: GDI into DIB sections, WM_PRINT, timers, text,
// WIC decoding and the zlib interface.
#include <gtest/gtest.h>
#include <wincodec.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ka_zlib.h"
#include "tests/common/test_dib.h"

namespace {

using Dib = test_common::TestDib;

TEST(Win32Smoke, FillRectReachesTopDownDibPixels) {
  Dib dib(16, 8);
  // RECT excludes its right and bottom edges, so x 2..4 and y 1..2 are filled. (4,2) is inside,
  // and (5,2) and (2,3) lie just outside.
  RECT r{2, 1, 5, 3};
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  FillRect(dib.dc(), &r, brush);
  DeleteObject(brush);
  // GDI may batch drawing calls; flushing makes them reach the DIB's memory before it is read
  // directly.
  GdiFlush();
  EXPECT_EQ(dib.at(2, 1), 0x0A141Eu);  // BGR order in memory: 0x00RRGGBB
  EXPECT_EQ(dib.at(4, 2), 0x0A141Eu);
  EXPECT_EQ(dib.at(5, 2), 0u);
  EXPECT_EQ(dib.at(2, 3), 0u);
  EXPECT_EQ(dib.at(0, 0), 0u);
}

// Paints the client area green, RGB(0,200,0), read back as 0x00C800. For WM_PAINT the device
// context comes from BeginPaint; for WM_PRINTCLIENT it arrives in wParam.
LRESULT CALLBACK PaintsGreen(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PRINTCLIENT || msg == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = msg == WM_PAINT ? BeginPaint(wnd, &ps) : reinterpret_cast<HDC>(wp);
    RECT r;
    GetClientRect(wnd, &r);
    HBRUSH brush = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    if (msg == WM_PAINT) EndPaint(wnd, &ps);
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

HWND MakeWindow(WNDPROC proc, const wchar_t* cls) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = cls;
  RegisterClassW(&wc);
  // A popup has no border or caption, so its 40x30 client area matches the 40x30 DIB, corner to
  // corner.
  return CreateWindowExW(0, cls, L"smoke", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, wc.hInstance, nullptr);
}

TEST(Win32Smoke, WmPrintPaintsWindowIntoMemoryDc) {
  HWND wnd = MakeWindow(PaintsGreen, L"KaSmokeGreen");
  ASSERT_NE(wnd, nullptr);
  Dib dib(40, 30);
  // The window is never shown. DefWindowProc answers WM_PRINT with PRF_CLIENT by sending
  // WM_PRINTCLIENT with the memory DC, which PaintsGreen fills.
  SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dib.dc()), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  EXPECT_EQ(dib.at(0, 0), 0x00C800u);
  EXPECT_EQ(dib.at(39, 29), 0x00C800u);
  DestroyWindow(wnd);
}

TEST(Win32Smoke, TwentyMillisecondTimerFiresInMessageLoop) {
  HWND wnd = MakeWindow(DefWindowProcW, L"KaSmokeTimer");
  // A timer with no callback posts WM_TIMER to the window; each one for it is counted.
  ASSERT_NE(SetTimer(wnd, 1, 20, nullptr), 0u);
  int ticks = 0;
  // The 3 s deadline turns a timer that never fires into a failure instead of a hang.
  const DWORD until = GetTickCount() + 3000;
  MSG msg;
  while (ticks < 5 && GetTickCount() < until) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_TIMER && msg.hwnd == wnd) ++ticks;
      DispatchMessageW(&msg);
    } else {
      // Sleeping when the queue is empty keeps the loop from spinning.
      Sleep(1);
    }
  }
  KillTimer(wnd, 1);
  DestroyWindow(wnd);
  EXPECT_EQ(ticks, 5);
}

TEST(Win32Smoke, DrawTextProducesPixels) {
  Dib dib(120, 30);
  RECT r{0, 0, 120, 30};
  FillRect(dib.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dib.dc(), RGB(0, 0, 0));
  SetBkMode(dib.dc(), TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dib.dc(), GetStockObject(DEFAULT_GUI_FONT));
  DrawTextW(dib.dc(), L"Kaleidra", -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
  SelectObject(dib.dc(), oldFont);
  GdiFlush();
  int dark = 0;
  for (int y = 0; y < dib.h; ++y)
    for (int x = 0; x < dib.w; ++x) dark += dib.at(x, y) != 0xFFFFFF;
  EXPECT_GT(dark, 20);
}

// A minimal PNG: 2x1 RGB pixels, written with zlib and CRCs computed here.
std::vector<uint8_t> MakePng() {
  // Appends x big-endian: 2 becomes 00 00 00 02.
  auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
  };
  // The length field counts only the data. The CRC covers the type and the data, not the length.
  auto chunk = [&](std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    be32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be32(out, uint32_t(::crc32(0, body.data(), uInt(body.size()))));
  };
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  be32(ihdr, 2);
  be32(ihdr, 1);
  // Bit depth 8, colour type 2 (RGB truecolour), then compression, filter and interlace methods,
  // all 0.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(png, "IHDR", ihdr);
  const uint8_t raw[] = {0, 255, 0, 0, 0, 0, 255};  // filter 0, red, blue
  // compress writes the zlib format that IDAT expects. 64 bytes is room enough for 7 input bytes,
  // and z is then cut to the length compress reports.
  std::vector<uint8_t> z(64);
  uLongf zlen = uLongf(z.size());
  compress(z.data(), &zlen, raw, sizeof raw);
  z.resize(zlen);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

TEST(Win32Smoke, WicDecodesPngWrittenByTest) {
  std::vector<uint8_t> png = MakePng();
  IWICImagingFactory* factory = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))));
  IWICStream* stream = nullptr;
  ASSERT_TRUE(SUCCEEDED(factory->CreateStream(&stream)));
  ASSERT_TRUE(SUCCEEDED(stream->InitializeFromMemory(png.data(), DWORD(png.size()))));
  IWICBitmapDecoder* decoder = nullptr;
  ASSERT_TRUE(SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)));
  IWICBitmapFrameDecode* frame = nullptr;
  ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(0, &frame)));
  IWICFormatConverter* conv = nullptr;
  ASSERT_TRUE(SUCCEEDED(factory->CreateFormatConverter(&conv)));
  ASSERT_TRUE(SUCCEEDED(conv->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                         WICBitmapPaletteTypeCustom)));
  UINT w = 0, h = 0;
  conv->GetSize(&w, &h);
  uint32_t px[2] = {};
  // Stride 8 is 2 pixels of 4 bytes. BGRA bytes read as a little-endian uint32 give 0xAARRGGBB, so
  // opaque red is 0xFFFF0000.
  ASSERT_TRUE(SUCCEEDED(conv->CopyPixels(nullptr, 8, sizeof px, reinterpret_cast<BYTE*>(px))));
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 1u);
  EXPECT_EQ(px[0], 0xFFFF0000u);  // opaque red, BGRA in memory
  EXPECT_EQ(px[1], 0xFF0000FFu);  // opaque blue
  // Each interface is released in the reverse order of its creation.
  conv->Release();
  frame->Release();
  decoder->Release();
  stream->Release();
  factory->Release();
}

TEST(ZlibInterface, DeflateInflateRoundTrip) {
  std::string text;
  // The 27-character sentence repeated 200 times gives 5400 bytes, all repetition, so it must pack
  // to under 540 bytes.
  for (int i = 0; i < 200; ++i) text += "Kaleidra animates changes. ";
  // The 64 spare bytes leave room for the zlib header and trailer, so one Z_FINISH call can finish
  // the stream.
  std::vector<Bytef> packed(text.size() + 64);
  ka_zlib::z_stream d{};
  ASSERT_EQ(ka_zlib::deflateInit(&d, Z_BEST_COMPRESSION), Z_OK);
  d.next_in = reinterpret_cast<Bytef*>(text.data());
  d.avail_in = uInt(text.size());
  d.next_out = packed.data();
  d.avail_out = uInt(packed.size());
  ASSERT_EQ(ka_zlib::deflate(&d, Z_FINISH), Z_STREAM_END);
  packed.resize(d.total_out);
  ASSERT_EQ(ka_zlib::deflateEnd(&d), Z_OK);
  EXPECT_LT(packed.size(), text.size() / 10);

  std::string back(text.size(), '\0');
  ka_zlib::z_stream i{};
  ASSERT_EQ(ka_zlib::inflateInit(&i), Z_OK);
  i.next_in = packed.data();
  i.avail_in = uInt(packed.size());
  i.next_out = reinterpret_cast<Bytef*>(back.data());
  i.avail_out = uInt(back.size());
  ASSERT_EQ(ka_zlib::inflate(&i, Z_FINISH), Z_STREAM_END);
  ASSERT_EQ(ka_zlib::inflateEnd(&i), Z_OK);
  EXPECT_EQ(back, text);
  // 1 is Adler-32's starting value. The package's entry must agree with the linked zlib's.
  EXPECT_EQ(ka_zlib::adler32(1, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())),
            ::adler32(1, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
  EXPECT_STREQ(ka_zlib::zlibVersion(), ZLIB_VERSION);
  EXPECT_STREQ(ka_zlib::zError(Z_DATA_ERROR), "data error");
}

}  // namespace
