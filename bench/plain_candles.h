/*
 * Draw works in two passes: the first folds the bars into one entry per pixel column, the second
 * turns these entries into wicks, bodies and volume bars. The scales are taken from the finished
 * columns in between, so no column can be drawn until all bars are folded. Surface and context are
 * made once and reused, and each Draw starts by painting the whole image white.
 */
#pragma once
// The chart benchmark's reference: the same candles and volumes drawn straight with cairo
// into an image, one candle a pixel column (the bars sharing a column merged into one), no
// axes or labels. A price pane and a volume pane, each scaled to the bars drawn.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "formulacore/engine.h"

struct PlainPane {
  int left, top, right, bottom;
};

class PlainCandles {
 public:
  PlainCandles(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
  }
  ~PlainCandles() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // A copy would hold the same two raw handles, and both destructors would release them.
  PlainCandles(const PlainCandles&) = delete;
  PlainCandles& operator=(const PlainCandles&) = delete;

  // Bars [first, first + count) from the pane's left edge at spacing pixels a bar.
  void Draw(const DATA_OBJECT* bars, const DATA_OBJECT* volumes, int first, int count, double spacing,
            const PlainPane& price, const PlainPane& volume) {
    columns_.clear();
    for (int i = first; i < first + count; ++i) {
      // At spacing 0.4, bars 0, 1 and 2 fall on offset 0 and bar 3 (1.2) on offset 1. As x never
      // goes back for a positive spacing, comparing with the last column is enough to find a
      // shared one.
      const int x = price.left + static_cast<int>((i - first) * spacing);
      if (x >= price.right) break;
      const DATA_OBJECT& b = bars[i];
      if (columns_.empty() || columns_.back().x != x) {
        columns_.push_back({x, b.open, b.high, b.low, b.close, volumes[i].close});
        continue;
      }
      Column& c = columns_.back();
      // The open stays that of the column's first bar and the close becomes that of its last;
      // volume keeps the largest bar, not the sum.
      c.high = std::max(c.high, b.high);
      c.low = std::min(c.low, b.low);
      c.close = b.close;
      c.volume = std::max(c.volume, volumes[i].close);
    }
    double high = -1e300, low = 1e300, most = 0;
    for (const Column& c : columns_) {
      high = std::max(high, c.high);
      low = std::min(low, c.low);
      most = std::max(most, c.volume);
    }
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    // The lower limit avoids a division by zero when all the prices are equal.
    const double priceScale = (price.bottom - price.top) / std::max(high - low, 1e-9);
    const double volumeScale = (volume.bottom - volume.top) / std::max(most, 1e-9);
    // Spacing 8 gives 3 - 1 = 2, a body 5 pixels wide; below 5 the result is 0 and the body is one
    // pixel.
    const int half = std::max(0, static_cast<int>(spacing * 0.4) - 1);
    for (const Column& c : columns_) {
      const bool rising = c.close >= c.open;
      if (rising)
        cairo_set_source_rgb(cr_, 0.9, 0, 0);
      else
        cairo_set_source_rgb(cr_, 0, 0, 0.9);
      const double yHigh = price.top + std::floor((high - c.high) * priceScale);
      const double yLow = price.top + std::floor((high - c.low) * priceScale);
      const double yOpen = price.top + std::floor((high - c.open) * priceScale);
      const double yClose = price.top + std::floor((high - c.close) * priceScale);
      // The half pixel centres the one-pixel line on its column, and the + 1 below keeps a wick
      // visible when high equals low.
      cairo_move_to(cr_, c.x + 0.5, yHigh);
      cairo_line_to(cr_, c.x + 0.5, yLow + 1);
      cairo_stroke(cr_);
      // The + 1 leaves a one-pixel body when open and close share a row.
      cairo_rectangle(cr_, c.x - half, std::min(yOpen, yClose), 2 * half + 1, std::fabs(yOpen - yClose) + 1);
      cairo_fill(cr_);
      const double yVolume = volume.top + std::floor((most - c.volume) * volumeScale);
      cairo_rectangle(cr_, c.x - half, yVolume, 2 * half + 1, volume.bottom - yVolume);
      cairo_fill(cr_);
    }
    cairo_surface_flush(surface_);
  }

 private:
  struct Column {
    int x;
    double open, high, low, close, volume;
  };
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::vector<Column> columns_;
};
