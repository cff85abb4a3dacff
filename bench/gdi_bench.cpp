// Drawing speed: filling and blitting a full-HD area, and the short texts of a quote grid.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/wingdi.h"

namespace {

struct Surface {
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;
  Surface(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits;
    bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bm);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

void BM_FillRect1080p(benchmark::State& state) {
  Surface s(1920, 1080);
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  RECT r{0, 0, 1920, 1080};
  for (auto _ : state) FillRect(s.dc, &r, b);
  DeleteObject(b);
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_FillRect1080p);

void BM_BitBlt1080p(benchmark::State& state) {
  Surface a(1920, 1080), b(1920, 1080);
  DWORD rop = static_cast<DWORD>(state.range(0));
  for (auto _ : state) BitBlt(b.dc, 0, 0, 1920, 1080, a.dc, 0, 0, rop);
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_BitBlt1080p)->Arg(SRCCOPY)->Arg(SRCINVERT)->Arg(MERGEPAINT);

void BM_QuoteGridCells(benchmark::State& state) {
  // 10,000 cells: background fill plus a short price text, as a quote grid repaints.
  Surface s(1920, 1080);
  HFONT f = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "宋体");
  HGDIOBJ old = SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  HBRUSH bg = CreateSolidBrush(RGB(0, 0, 0));
  char text[32];
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      int col = i % 20, row = (i / 20) % 50;
      RECT cell{col * 96, row * 20, col * 96 + 95, row * 20 + 19};
      FillRect(s.dc, &cell, bg);
      SetTextColor(s.dc, (i & 1) ? RGB(255, 0, 0) : RGB(0, 255, 0));
      int n = std::snprintf(text, sizeof(text), "%d.%02d", 3000 + (i * 7) % 500, i % 100);
      ExtTextOut(s.dc, cell.left + 2, cell.top + 2, ETO_CLIPPED, &cell, text, static_cast<UINT>(n), nullptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  SelectObject(s.dc, old);
  DeleteObject(f);
  DeleteObject(bg);
}
BENCHMARK(BM_QuoteGridCells)->Unit(benchmark::kMillisecond);

void BM_RotatedAxisLabels(benchmark::State& state) {
  // A chart's time axis: 100 labels turned by 90 degrees.
  Surface s(1920, 1080);
  HFONT f = CreateFont(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "Tahoma");
  HGDIOBJ old = SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  char text[16];
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      int n = std::snprintf(text, sizeof(text), "%02d:%02d", 9 + i / 60, i % 60);
      TextOut(s.dc, 20 + i * 18, 1000, text, n);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
  SelectObject(s.dc, old);
  DeleteObject(f);
}
BENCHMARK(BM_RotatedAxisLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
