// Regions as disjoint rectangle lists, and the plain rectangle functions.
#include <algorithm>

#include "wm.h"

namespace platform {

namespace {

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Edges are half-open, so rectangles that only touch, such as 0..10 and 10..20 on one axis, do not
// overlap.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Appends the parts of a not covered by b.
void Cut(const RECT& a, const RECT& b, std::vector<RECT>* out) {
  if (!Overlap(a, b)) {
    out->push_back(a);
    return;
  }
  // The bands above and below take the full width of a; the side pieces are limited to the shared
  // rows, so no two pieces overlap. Cutting {3,3,6,6} out of {0,0,10,10} gives {0,0,10,3},
  // {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
  if (a.top < b.top) out->push_back({a.left, a.top, a.right, b.top});
  if (b.bottom < a.bottom) out->push_back({a.left, b.bottom, a.right, a.bottom});
  LONG top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  if (a.left < b.left) out->push_back({a.left, top, b.left, bottom});
  if (b.right < a.right) out->push_back({b.right, top, a.right, bottom});
}

}  // namespace

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starts from a real rectangle, because starting from zeros would stretch the bounds to the
  // origin.
  RECT b = rects_[0];
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  if (rects_.size() == 1) return SIMPLEREGION;
  // Several rectangles may still cover exactly their bounds.
  Region rest(Bounds());
  // {0,0,5,10} with {5,0,10,10} leaves nothing of the bounds, so it is simple; with {5,0,10,5}
  // instead, {5,5,10,10} remains and the region is complex.
  rest.Subtract(*this);
  return rest.Empty() ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(POINT p) const {
  for (const RECT& r : rects_)
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return true;
  return false;
}

bool Region::Intersects(const RECT& rc) const {
  for (const RECT& r : rects_)
    if (Overlap(r, rc)) return true;
  return false;
}

// Compares the covered area, not the lists, since one area can be cut up in many ways. The first
// subtraction only proves that this region lies within the other, so both directions are needed.
bool Region::operator==(const Region& other) const {
  Region a = *this;
  a.Subtract(other);
  if (!a.Empty()) return false;
  Region b = other;
  b.Subtract(*this);
  return b.Empty();
}

// Keeps the list disjoint by appending only what no present rectangle covers: adding {5,0,15,10}
// to {0,0,10,10} appends {10,0,15,10}.
void Region::Add(const RECT& r) {
  if (EmptyRect(r)) return;
  std::vector<RECT> pieces{r};
  for (const RECT& have : rects_) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) Cut(p, have, &next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& r) {
  for (const RECT& rc : r.rects_) Add(rc);
}

void Region::Subtract(const RECT& r) {
  // Overlap can be true for an empty or inverted rectangle lying inside another, and Cut would
  // then split that one for nothing or into overlapping pieces.
  if (EmptyRect(r)) return;
  std::vector<RECT> next;
  for (const RECT& have : rects_) Cut(have, r, &next);
  rects_.swap(next);
}

void Region::Subtract(const Region& r) {
  for (const RECT& rc : r.rects_) Subtract(rc);
}

// An empty rc leaves the region empty, whereas Add and Subtract ignore one.
void Region::Intersect(const RECT& rc) {
  std::vector<RECT> next;
  for (const RECT& r : rects_) {
    RECT i{std::max(r.left, rc.left), std::max(r.top, rc.top), std::min(r.right, rc.right),
           std::min(r.bottom, rc.bottom)};
    if (!EmptyRect(i)) next.push_back(i);
  }
  rects_.swap(next);
}

// Both lists are disjoint, so the pairwise intersections are too and need no cutting.
void Region::Intersect(const Region& other) {
  std::vector<RECT> next;
  for (const RECT& r : rects_) {
    for (const RECT& rc : other.rects_) {
      RECT i{std::max(r.left, rc.left), std::max(r.top, rc.top), std::min(r.right, rc.right),
             std::min(r.bottom, rc.bottom)};
      if (!EmptyRect(i)) next.push_back(i);
    }
  }
  rects_.swap(next);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

}  // namespace platform

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// A null pointer counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* r) { return !r || r->left >= r->right || r->top >= r->bottom; }

// Compares coordinates exactly, so two empty rectangles at different places are unequal.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local, so dst may be the same rectangle as a or b.
  RECT i{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&i)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = i;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty input is left out, or its coordinates would still widen the union.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dst);
      return FALSE;
    }
    *dst = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dst = *a;
    return TRUE;
  }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    // Only a full band across one side shrinks the rectangle.
    if (i.top == r.top && i.bottom == r.bottom) {
      // 0..10 less 0..4 becomes 4..10, while less 3..6 it stays whole, as the remainder would be
      // two rectangles. Full cover moves left onto right, giving the empty result handled below.
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  *dst = r;
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  return TRUE;
}
