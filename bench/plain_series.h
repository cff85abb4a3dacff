/*
 * Draw clears the image to white, then gives each series its own pane and its own scale, taken
 * from Range. Path maps values to points and leaves them as the context's current path for
 * Polyline to fill or stroke, while Bars does its own mapping because its scale must include zero.
 * All of them share one cairo context, so the drawing methods set antialiasing, colour and line
 * width themselves.
 */
#pragma once
// The small chart's benchmark reference: a line, the same line over a gradient fill down to
// its pane's bottom, and bars from a zero line, drawn straight with cairo into an image, one
// pane each, no axes, grid or labels.
#include <cairo.h>

#include <algorithm>
#include <vector>

struct PlainSeriesPane {
  int left, top, right, bottom;
};

class PlainSeries {
 public:
  PlainSeries(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {}
  ~PlainSeries() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  PlainSeries(const PlainSeries&) = delete;
  PlainSeries& operator=(const PlainSeries&) = delete;

  // Values [first, first + count) of the three series over the panes' widths.
  void Draw(const std::vector<double>& line, const std::vector<double>& glow, const std::vector<double>& bars,
            int first, int count, const PlainSeriesPane panes[3]) {
    // Indexes are not checked further down: each vector must hold at least first + count values.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    Polyline(line, first, count, panes[0], false);
    Polyline(glow, first, count, panes[1], true);
    Bars(bars, first, count, panes[2]);
  }

 private:
  static void Range(const std::vector<double>& v, int first, int count, double* lo, double* hi) {
    *lo = 1e300;
    *hi = -1e300;
    for (int i = first; i < first + count; ++i) *lo = std::min(*lo, v[i]), *hi = std::max(*hi, v[i]);
  }
  void Path(const std::vector<double>& v, int first, int count, const PlainSeriesPane& p) {
    double lo, hi;
    Range(v, first, count, &lo, &hi);
    // Values sit in the middle of equal slots: 5 values over 100 pixels give slots of 20 and
    // points at 10, 30, 50, 70 and 90.
    const double sx = static_cast<double>(p.right - p.left) / count;
    const double sy = (p.bottom - p.top) / std::max(hi - lo, 1e-9);
    cairo_new_path(cr_);
    for (int i = 0; i < count; ++i) {
      // After cairo_new_path there is no current point, so the first cairo_line_to acts as a move.
      cairo_line_to(cr_, p.left + (i + 0.5) * sx, p.bottom - (v[first + i] - lo) * sy);
    }
  }
  void Polyline(const std::vector<double>& v, int first, int count, const PlainSeriesPane& p, bool fill) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    if (fill) {
      Path(v, first, count, p);
      double x0, y0;
      // The current point is the last value's, so the outline drops from there to the bottom, runs
      // back under the first value, and closing it leads up to the start.
      cairo_get_current_point(cr_, &x0, &y0);
      cairo_line_to(cr_, x0, p.bottom);
      const double sx = static_cast<double>(p.right - p.left) / count;
      cairo_line_to(cr_, p.left + 0.5 * sx, p.bottom);
      cairo_close_path(cr_);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, p.top, 0, p.bottom);
      cairo_pattern_add_color_stop_rgba(g, 0, 0.86, 0.47, 0, 0.4);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.04);
      cairo_set_source(cr_, g);
      cairo_fill(cr_);
      // The context holds its own reference to the pattern, so ours can be released here.
      cairo_pattern_destroy(g);
    }
    // The fill used up the path, and that path also had the bottom and side edges, so the line
    // alone is built again.
    Path(v, first, count, p);
    cairo_set_source_rgb(cr_, 0, 0.35, 0.8);
    cairo_set_line_width(cr_, 2);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
  }
  void Bars(const std::vector<double>& v, int first, int count, const PlainSeriesPane& p) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    double lo, hi;
    Range(v, first, count, &lo, &hi);
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    const double sx = static_cast<double>(p.right - p.left) / count;
    const double sy = (p.bottom - p.top) / std::max(hi - lo, 1e-9);
    const double zero = p.bottom - (0 - lo) * sy;
    // Leaves a gap of 2 pixels between bars, but keeps them at least 2 wide: a slot of 10 gives 8.
    const double half = std::max(1.0, (sx - 2) * 0.5);
    for (int i = 0; i < count; ++i) {
      const double x = p.left + (i + 0.5) * sx, y = p.bottom - (v[first + i] - lo) * sy;
      // A negative value has y below the zero line, so the upper edge is whichever is smaller.
      cairo_rectangle(cr_, x - half, std::min(y, zero), 2 * half, std::abs(y - zero));
      cairo_set_source_rgb(cr_, v[first + i] >= 0 ? 0.86 : 0.12, 0.3, 0.3);
      // The path is kept for the outline; the stroke then clears it, so the next bar starts with
      // an empty one.
      cairo_fill_preserve(cr_);
      cairo_set_source_rgb(cr_, 0.5, 0.1, 0.1);
      cairo_set_line_width(cr_, 1);
      cairo_stroke(cr_);
    }
  }

  cairo_surface_t* surface_;
  cairo_t* cr_;
};
