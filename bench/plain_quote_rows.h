#pragma once
// The plain reference of the live quote grids: pushed records applied to a table of row texts
// through a hash of their codes, and only the changed rows drawn with one TextOut a cell into
// a window of the grid's size, once per batch. What a grid adds to this is its own cost.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "basekit/rtreceiver.h"
#include "platform/afxwin.h"
#include "platform/testing/display.h"

namespace plainquotes {

class Rows {
 public:
  static constexpr int kCells = 4;  // price, change, volume, time
  static constexpr int kRowHeight = 20;

  Rows(int width, int height) {
    host_.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    width_ = width;
    height_ = height;
  }
  ~Rows() { host_.DestroyWindow(); }

  void Add(const char* code) {
    if (rows_.emplace(code, static_cast<int>(text_.size())).second) text_.emplace_back();
  }

  // One record: its row found, its fields read and formatted, the row marked for the paint.
  void Apply(const RT_TICK& tick) {
    auto it = rows_.find(std::string(tick.szCode, strnlen(tick.szCode, sizeof tick.szCode)));
    if (it == rows_.end()) return;
    Cells& row = text_[static_cast<size_t>(it->second)];
    std::snprintf(row.cell[0], sizeof row.cell[0], "%.2f", Number(tick.szPrice, sizeof tick.szPrice));
    std::snprintf(row.cell[1], sizeof row.cell[1], "%c%.2f", tick.cSign == '5' || tick.cSign == '4' ? '-' : ' ',
                  Number(tick.szChange, sizeof tick.szChange));
    std::snprintf(row.cell[2], sizeof row.cell[2], "%ld", static_cast<long>(Number(tick.szVolume, sizeof tick.szVolume)));
    std::snprintf(row.cell[3], sizeof row.cell[3], "%.6s", tick.szTime);
    if (!row.dirty) {
      row.dirty = true;
      dirty_.push_back(it->second);
    }
  }

  // The changed rows in the window drawn, as a grid's paint of its invalid cells would.
  void Paint() {
    CClientDC dc(&host_);
    const int cellWidth = width_ / kCells;
    for (int r : dirty_) {
      Cells& row = text_[static_cast<size_t>(r)];
      row.dirty = false;
      const int y = r * kRowHeight;
      if (y >= height_) continue;
      dc.FillSolidRect(0, y, width_, kRowHeight, RGB(255, 255, 255));
      for (int c = 0; c < kCells; ++c) dc.TextOut(c * cellWidth + 2, y + 2, row.cell[c], static_cast<int>(std::strlen(row.cell[c])));
    }
    dirty_.clear();
    platform::test::PumpMessages();
  }

 private:
  struct Cells {
    char cell[kCells][24] = {};
    bool dirty = false;
  };
  static double Number(const char* field, size_t n) {
    char buf[48];
    n = std::min(n, sizeof buf - 1);
    std::memcpy(buf, field, n);
    buf[n] = '\0';
    return std::strtod(buf, nullptr);
  }

  CWnd host_;
  int width_ = 0;
  int height_ = 0;
  std::unordered_map<std::string, int> rows_;
  std::vector<Cells> text_;
  std::vector<int> dirty_;
};

}  // namespace plainquotes
