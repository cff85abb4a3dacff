// The tree view control (SysTreeView32): a hierarchy of items with buttons and lines,
// images and state-image check boxes; one selected item (the caret); expanding and
// collapsing by mouse, keys and messages; drag start, label editing and custom draw.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "listview_support.h"
#include "platform/mbstring.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winres.h"
#include "platform/wintime.h"

namespace platform::ctl {
namespace {

using namespace views;

constexpr int kDefaultIndent = 19;
constexpr int kLabelPad = 2;   // text inside the label rectangle
constexpr int kImageGap = 2;   // between the image and the label
constexpr int kButtonSize = 9;
constexpr UINT_PTR kEditTimer = 1;
// Pause, in milliseconds, after which a typed character starts a new search. OnChar compares
// against it, and TVM_GETISEARCHSTRINGA uses it to drop a stale string.
constexpr DWORD kSearchResetMs = 1000;

// Item handles are small numbers, unique in the process and never reused.
std::atomic<UINT> g_nextId{1};

// One item of the tree. InsertItem allocates it and DestroySubtree deletes it; the links to
// parent, children and siblings own nothing. The siblings form a doubly linked list whose ends are
// the parent's first and last, so Link and Unlink must keep both ends right. The invisible root is
// a Node as well, with id 0 and no entry in the id map.
struct Node {
  UINT id = 0;
  Node* parent = nullptr;
  Node* first = nullptr;
  Node* last = nullptr;
  Node* next = nullptr;
  Node* prev = nullptr;
  std::string text;
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  int expandedImage = I_IMAGENONE;
  // Decides where the answer to "has it children?" comes from: the real child list, the flag in
  // kids, or a question to the parent window. HasChildren lets real children win in all three
  // modes.
  enum class Kids { Actual, Set, Callback } kidsMode = Kids::Actual;
  bool kids = false;  // with Kids::Set
  UINT state = 0;
  LPARAM lParam = 0;
  int integral = 1;
  // Valid while Tree::rowsDirty is false; read it after a call to Rows or through RowOf, which
  // rebuild it when needed.
  int row = -1;         // index among the shown rows, -1 when inside a collapsed item
  int level = 0;
  // Includes the padding on both sides. Whatever changes the text, the font or the bold state must
  // set it back to -1, or the label rectangle keeps its old width.
  int textWidth = -1;   // cached, -1 unknown
};

// The handle is the id widened to pointer size, not an address, so a handle kept after its item is
// gone fails the lookup in Find instead of pointing at freed memory.
HTREEITEM HandleOf(const Node* n) {
  return n ? reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(n->id)) : nullptr;
}

enum class PressState { None, Pending };

// What is known about a button press until it becomes a click or a drag. The item is kept by id
// because notifications sent in between may delete it.
struct Press {
  PressState state = PressState::None;
  bool right = false;
  POINT start{0, 0};
  UINT item = 0;     // id of the item pressed, 0 none
  UINT flags = 0;    // hit flags
  bool editOnRelease = false;
};

// The state of one control window, created at WM_NCCREATE and deleted at WM_NCDESTROY. The
// pointers caret, drop and insertMark refer to nodes held in the id map and must be cleared before
// their node is deleted; Forget and DestroySubtree do that.
struct Tree {
  HWND hwnd = nullptr;
  Node root;  // its children are the top-level items
  std::unordered_map<UINT, Node*> nodes;
  std::vector<Node*> rows;  // the items shown when scrolled through: expanded all the way up
  // Set it after a change to the links or to TVIS_EXPANDED; the next call to Rows then rebuilds
  // the list once, however many changes came before. InsertItem is the exception: it keeps a list
  // that is up to date by way of AddRow.
  bool rowsDirty = true;
  Node* caret = nullptr;
  Node* drop = nullptr;
  Node* insertMark = nullptr;
  bool insertAfter = false;
  HFONT font = nullptr;
  HFONT boldFont = nullptr;
  HFONT boldFor = nullptr;  // the font boldFont was made from
  HIMAGELIST normal = nullptr, state = nullptr;
  // True while the state images are the control's own check boxes. It decides whether SetImageList
  // and WM_DESTROY destroy the list.
  bool ownStateList = false;
  COLORREF bk = CLR_NONE, text = CLR_NONE, line = CLR_DEFAULT, insertColor = 0;
  int indent = kDefaultIndent;
  int itemHeight = -1;      // set by TVM_SETITEMHEIGHT, -1 default
  int top = 0;              // first row shown
  int originX = 0;
  int contentWidth = 0;
  bool redraw = true;
  // Set while Layout runs. Showing or hiding a scroll bar resizes the client area, and the WM_SIZE
  // that follows calls Layout again; the flag ends that inner call at once.
  bool layingOut = false;
  Press press;
  HWND edit = nullptr;
  UINT editItem = 0;
  // Set while EndEdit runs, so that a focus change, a resize or the parent's own messages cannot
  // finish the same edit a second time.
  bool finishing = false;
  std::string search;
  DWORD searchTick = 0;
  HWND tooltips = nullptr;
  UINT scrollTime = 100;
  DWORD exStyle = 0;
  // Wheel movement not yet turned into whole notches, with its sign.
  int wheelRest = 0;
};

Tree* Get(HWND hwnd) { return StateOf<Tree>(hwnd); }
DWORD Style(const Tree* t) { return static_cast<DWORD>(GetWindowLong(t->hwnd, GWL_STYLE)); }
bool Has(const Tree* t, DWORD style) { return (Style(t) & style) != 0; }

RECT Client(const Tree* t) {
  RECT rc;
  GetClientRect(t->hwnd, &rc);
  return rc;
}

// TVI_ROOT and NULL mean the invisible root where a handle names a parent.
bool IsRootHandle(HTREEITEM h) { return h == nullptr || h == TVI_ROOT; }

// Turns a handle into its node, or null when there is none. A value above 32 bits is refused
// before the cast, which would otherwise cut it down to a number that might match an item.
// TVI_ROOT finds nothing here, so callers that accept the root test IsRootHandle first.
Node* Find(const Tree* t, HTREEITEM h) {
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(h);
  if (v == 0 || v > 0xFFFFFFFFu) return nullptr;
  auto it = t->nodes.find(static_cast<UINT>(v));
  return it == t->nodes.end() ? nullptr : it->second;
}

// Used after each step that may run the parent's code. The caller saves the id beforehand and asks
// with it, since reading n->id from a deleted node would already be wrong. Id 0 answers false.
bool Alive(const Tree* t, UINT id) { return id && t->nodes.count(id); }

// A node counts as inside itself, which DeleteItem relies on when the caret is the very item being
// deleted. A null node is inside nothing.
bool IsInside(const Node* n, const Node* ancestor) {
  for (const Node* p = n; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

HFONT Font(const Tree* t) { return FontOr(t->font); }

// Makes the bold variant of the current font on first use and keeps it until the base font
// changes. The tree owns the result, so callers must not delete it. If the font cannot be created
// the plain font is returned, and the next call tries again.
HFONT BoldFont(Tree* t) {
  HFONT base = Font(t);
  if (t->boldFont && t->boldFor == base) return t->boldFont;
  if (t->boldFont) DeleteObject(t->boldFont);
  LOGFONT lf{};
  GetObject(base, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  t->boldFont = CreateFontIndirect(&lf);
  t->boldFor = base;
  return t->boldFont ? t->boldFont : base;
}

// ---- Notifications -------------------------------------------------------------------

LRESULT Notify(Tree* t, NMHDR* hdr, UINT code) { return NotifyParent(t->hwnd, hdr, code); }

// Fills a notification record from a node. No text pointer is given, and the masks the callers
// pass leave out TVIF_TEXT. A null node leaves the record all zero, which is how a selection
// change from or to nothing is reported.
void Describe(const Node* n, TVITEMA* out, UINT mask) {
  *out = TVITEMA{};
  if (!n) return;
  out->mask = mask;
  out->hItem = HandleOf(n);
  out->state = n->state;
  out->stateMask = 0xFFFFFFFF;
  out->lParam = n->lParam;
}

LRESULT NotifyTree(Tree* t, UINT code, UINT action, const Node* oldItem, const Node* newItem, POINT pt = POINT{0, 0}) {
  NMTREEVIEWA nm{};
  nm.action = action;
  Describe(oldItem, &nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  Describe(newItem, &nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  nm.ptDrag = pt;
  return Notify(t, &nm.hdr, code);
}

struct DispInfo {
  std::string text;
  int image = 0;
  int selImage = 0;
  int children = 0;
};

// Asks the parent window for the fields an item left to callbacks and returns the answers by
// value. The parent's code runs inside Notify and may delete the item, so a caller that goes on
// using n has to check Alive with an id saved earlier.
DispInfo AskDispInfo(Tree* t, Node* n, UINT mask) {
  char buf[520] = {0};
  NMTVDISPINFOA di{};
  di.item.mask = mask;
  di.item.hItem = HandleOf(n);
  di.item.state = n->state;
  di.item.stateMask = 0xFFFFFFFF;
  di.item.lParam = n->lParam;
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof buf;
  di.item.iImage = n->image;
  di.item.iSelectedImage = n->selImage;
  UINT id = n->id;
  Notify(t, &di.hdr, TVN_GETDISPINFOA);
  DispInfo out;
  // The parent may write into buf or point pszText at a string of its own. The buffer is read up
  // to 519 characters, so a text that fills all 520 bytes without a terminator still ends; a
  // string of the parent's is read to its terminator.
  if ((mask & TVIF_TEXT) && di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK) {
    size_t len = di.item.pszText == buf ? strnlen(buf, sizeof buf - 1) : std::strlen(di.item.pszText);
    out.text.assign(di.item.pszText, len);
  }
  out.image = di.item.iImage;
  out.selImage = di.item.iSelectedImage;
  out.children = di.item.cChildren;
  // With TVIF_DI_SETITEM the parent asks for the answer to be kept. The field then stops being a
  // callback and later reads need no notification. Each test also looks at the item's present
  // mode, so a field that already has a fixed value is not overwritten.
  if ((di.item.mask & TVIF_DI_SETITEM) && Alive(t, id)) {
    if ((mask & TVIF_TEXT) && n->textCallback) {
      n->text = out.text;
      n->textCallback = false;
      n->textWidth = -1;
    }
    if ((mask & TVIF_IMAGE) && n->image == I_IMAGECALLBACK) n->image = out.image;
    if ((mask & TVIF_SELECTEDIMAGE) && n->selImage == I_IMAGECALLBACK) n->selImage = out.selImage;
    if ((mask & TVIF_CHILDREN) && n->kidsMode == Node::Kids::Callback) {
      n->kidsMode = Node::Kids::Set;
      n->kids = out.children != 0;
    }
  }
  return out;
}

// Returns the label by value, because a callback label exists just for the length of the question.
// This may run the parent's code, as described at AskDispInfo.
std::string TextOf(Tree* t, Node* n) {
  if (!n) return std::string();
  if (n->textCallback) return AskDispInfo(t, n, TVIF_TEXT).text;
  return n->text;
}

bool Selected(const Tree* t, const Node* n) { return n == t->caret || (n->state & TVIS_SELECTED); }

// The expanded image, when one is set, wins over the other two while the item is expanded.
// Otherwise the caret shows its selected image. An item that merely has TVIS_SELECTED in its
// state, without being the caret, keeps the normal image.
int ImageOf(Tree* t, Node* n) {
  bool sel = n == t->caret;
  if ((n->state & TVIS_EXPANDED) && n->expandedImage != I_IMAGENONE && n->expandedImage >= 0) return n->expandedImage;
  int image = sel ? n->selImage : n->image;
  if (image == I_IMAGECALLBACK) {
    DispInfo di = AskDispInfo(t, n, sel ? TVIF_SELECTEDIMAGE : TVIF_IMAGE);
    image = sel ? di.selImage : di.image;
  }
  return image;
}

bool HasChildren(Tree* t, Node* n) {
  switch (n->kidsMode) {
    case Node::Kids::Actual: return n->first != nullptr;
    case Node::Kids::Set: return n->kids || n->first != nullptr;
    case Node::Kids::Callback: return AskDispInfo(t, n, TVIF_CHILDREN).children != 0 || n->first != nullptr;
  }
  return false;
}

// ---- Rows and geometry ---------------------------------------------------------------

void CollectRows(Tree* t, Node* parent, int level) {
  for (Node* c = parent->first; c; c = c->next) {
    c->level = level;
    c->row = static_cast<int>(t->rows.size());
    t->rows.push_back(c);
    if (c->state & TVIS_EXPANDED) CollectRows(t, c, level + 1);
  }
}

// Goes through collapsed items too: a node hidden since the last rebuild may still hold its former
// row number.
void ClearRows(Node* parent) {
  for (Node* c = parent->first; c; c = c->next) {
    c->row = -1;
    ClearRows(c);
  }
}

// Returns the list of shown items, rebuilding it first if it is out of date. The reference is to
// the tree's own vector, so it changes under its holder when the tree changes; code that notifies
// the parent while looping copies ids instead, as Paint does.
const std::vector<Node*>& Rows(Tree* t) {
  if (t->rowsDirty) {
    ClearRows(&t->root);
    t->rows.clear();
    CollectRows(t, &t->root, 0);
    t->rowsDirty = false;
  }
  return t->rows;
}

int RowOf(Tree* t, const Node* n) {
  Rows(t);
  return n ? n->row : -1;
}

// Room for the font plus 3 pixels, or for the taller image list plus 1, rounded up to an even
// height unless TVS_NONEVENHEIGHT is set. A font of 14 gives 17 and so 18; a font of 13 gives 16
// and stays.
int DefaultItemHeight(Tree* t) {
  int h = FontHeight(t->font) + 3;
  if (t->normal) h = std::max<int>(h, ImageSize(t->normal).cy + 1);
  if (t->state) h = std::max<int>(h, ImageSize(t->state).cy + 1);
  if (!Has(t, TVS_NONEVENHEIGHT)) h += h & 1;
  return h;
}

int ItemHeight(Tree* t) { return t->itemHeight > 0 ? t->itemHeight : DefaultItemHeight(t); }

// Counts whole rows: a client height of 100 with rows of 16 gives 6, and the partly shown seventh
// is left out. The result can be 0 in a very low window, so callers that page or divide the view
// raise it to at least 1.
int FullRows(Tree* t) { return std::max(0, static_cast<int>(Client(t).bottom) / ItemHeight(t)); }

bool LinesAtRoot(const Tree* t) { return Has(t, TVS_LINESATROOT) && Has(t, TVS_HASLINES | TVS_HASBUTTONS); }

// Left edge of what an item shows (state image, image, label), client coordinates.
int ContentLeft(const Tree* t, const Node* n) {
  return -t->originX + (n->level + (LinesAtRoot(t) ? 1 : 0)) * t->indent;
}

bool ShowsButton(Tree* t, Node* n) {
  return Has(t, TVS_HASBUTTONS) && (n->level > 0 || LinesAtRoot(t)) && HasChildren(t, n);
}

// Measures the label once and caches the width. A callback label is measured at each call, because
// its text may differ next time; if the parent asked for the answer to be kept, TextOf has cleared
// textCallback by the last test and the width is cached after all. A text of 40 pixels gives 44.
int LabelWidth(Tree* t, Node* n, HDC dc = nullptr) {
  if (n->textWidth >= 0 && !n->textCallback) return n->textWidth;
  bool own = dc == nullptr;
  if (own) dc = GetDC(t->hwnd);
  HGDIOBJ old = SelectObject(dc, (n->state & TVIS_BOLD) ? BoldFont(t) : Font(t));
  int w = TextWidth(dc, TextOf(t, n)) + 2 * kLabelPad;
  SelectObject(dc, old);
  if (own) ReleaseDC(t->hwnd, dc);
  if (!n->textCallback) n->textWidth = w;
  return w;
}

struct ItemRects {
  RECT row{}, button{}, state{}, image{}, label{};
};

// Computes the parts of one item in client coordinates, left to right: state image, image, label.
// Drawing, hit testing and label editing all use these rectangles, so what is seen and what is
// clicked agree. The item should be among the shown rows, as the row number sets the vertical
// position.
ItemRects RectsOf(Tree* t, Node* n) {
  ItemRects r;
  int h = ItemHeight(t);
  int y = (RowOf(t, n) - t->top) * h;
  RECT client = Client(t);
  r.row = RECT{0, y, client.right, y + h};
  int x = ContentLeft(t, n);
  // The button is centred in the indent column to the left of the content. With content at 38 and
  // an indent of 19, bx is 29 and the button covers 25 to 34; in a row 16 high it starts 3 pixels
  // below the top.
  int bx = x - t->indent / 2;
  r.button = RECT{bx - kButtonSize / 2, y + (h - kButtonSize) / 2, bx - kButtonSize / 2 + kButtonSize,
                  y + (h - kButtonSize) / 2 + kButtonSize};
  SIZE st = t->state ? ImageSize(t->state) : SIZE{0, 0};
  r.state = RECT{x, y, x + st.cx, y + h};
  x += st.cx;
  SIZE im = t->normal ? ImageSize(t->normal) : SIZE{0, 0};
  r.image = RECT{x, y, x + im.cx, y + h};
  // The gap is added just when there is an image list. With images 16 wide and content at 38, the
  // image ends at 54 and the label starts at 56.
  if (im.cx) x += im.cx + kImageGap;
  r.label = RECT{x, y, x + LabelWidth(t, n), y + h};
  return r;
}

// ---- Hit testing ---------------------------------------------------------------------

struct Hit {
  Node* item = nullptr;
  UINT flags = TVHT_NOWHERE;
};

// Finds what lies under a client point. Outside the client area it answers with direction flags
// and no item, and two may be set at once near a corner. Below the last row it answers
// TVHT_NOWHERE.
Hit HitTest(Tree* t, POINT pt) {
  Hit hit;
  RECT rc = Client(t);
  if (!PtInRect(&rc, pt)) {
    hit.flags = 0;
    if (pt.y < rc.top) hit.flags |= TVHT_ABOVE;
    if (pt.y >= rc.bottom) hit.flags |= TVHT_BELOW;
    if (pt.x < rc.left) hit.flags |= TVHT_TOLEFT;
    if (pt.x >= rc.right) hit.flags |= TVHT_TORIGHT;
    return hit;
  }
  const auto& rows = Rows(t);
  int row = t->top + pt.y / ItemHeight(t);
  if (row < 0 || row >= static_cast<int>(rows.size())) return hit;
  Node* n = rows[row];
  ItemRects r = RectsOf(t, n);
  hit.item = n;
  // The tests run from right to left, so each may assume the point lies left of the parts already
  // tried. The gap after the image counts as image. The button takes the whole indent column over
  // the full row height, wider than the drawn box; what remains is indent.
  if (pt.x >= r.label.right) hit.flags = TVHT_ONITEMRIGHT;
  else if (pt.x >= r.label.left) hit.flags = TVHT_ONITEMLABEL;
  else if (pt.x >= r.image.left && r.image.right > r.image.left && pt.x < r.image.right + kImageGap)
    hit.flags = TVHT_ONITEMICON;
  else if (t->state && pt.x >= r.state.left && pt.x < r.state.right) hit.flags = TVHT_ONITEMSTATEICON;
  else if (pt.x < r.state.left && pt.x >= r.state.left - t->indent && ShowsButton(t, n)) hit.flags = TVHT_ONITEMBUTTON;
  else hit.flags = TVHT_ONITEMINDENT;
  return hit;
}

// ---- Invalidation, layout and scrolling ----------------------------------------------

void InvalidateAll(Tree* t) {
  if (t->redraw) InvalidateRect(t->hwnd, nullptr, TRUE);
}

// Repaints one row. Nothing happens for a null node, a node inside a collapsed item, a row
// scrolled out of view or while redraw is off, so callers need not check any of these.
void InvalidateNode(Tree* t, Node* n) {
  if (!t->redraw || !n) return;
  int row = RowOf(t, n);
  if (row < 0) return;
  int h = ItemHeight(t);
  RECT client = Client(t);
  RECT rc{0, (row - t->top) * h, client.right, (row - t->top + 1) * h};
  if (rc.bottom <= 0 || rc.top >= client.bottom) return;
  InvalidateRect(t->hwnd, &rc, TRUE);
}

// Repaints from a row to the bottom of the window, for changes that shift the rows below. A row
// above the view is cut to the top edge, so the whole window is repainted then.
void InvalidateFromRow(Tree* t, int row) {
  if (!t->redraw) return;
  RECT client = Client(t);
  int y = std::max(0, (row - t->top) * ItemHeight(t));
  if (y >= client.bottom) return;
  RECT rc{0, y, client.right, client.bottom};
  InvalidateRect(t->hwnd, &rc, TRUE);
}

// Right edge of a row's label from the view's left edge (a label given by callback
// counts once it has been shown).
int RowRight(Tree* t, Node* n, HDC dc, SIZE st, SIZE im) {
  int left = ContentLeft(t, n) + t->originX;
  int label = n->textCallback ? (n->textWidth >= 0 ? n->textWidth : 0) : LabelWidth(t, n, dc);
  return left + static_cast<int>(st.cx) + static_cast<int>(im.cx) + (im.cx ? kImageGap : 0) + label;
}

// Widest row, for the horizontal scroll bar.
int ContentWidth(Tree* t, const std::vector<Node*>& rows) {
  if (Has(t, TVS_NOHSCROLL)) return 0;
  int w = 0;
  SIZE st = t->state ? ImageSize(t->state) : SIZE{0, 0};
  SIZE im = t->normal ? ImageSize(t->normal) : SIZE{0, 0};
  HDC dc = GetDC(t->hwnd);
  for (Node* n : rows) w = std::max(w, RowRight(t, n, dc, st, im));
  ReleaseDC(t->hwnd, dc);
  return w;
}

// Keeps the scroll position within the content. With 20 rows of which 6 fit, top lies between 0
// and 14; when everything fits, it is 0. The horizontal position follows contentWidth, so that has
// to be computed first.
void ClampOrigin(Tree* t) {
  int n = static_cast<int>(Rows(t).size());
  int full = std::max(1, FullRows(t));
  t->top = std::clamp(t->top, 0, std::max(0, n - full));
  RECT rc = Client(t);
  if (Has(t, TVS_NOHSCROLL)) t->originX = 0;
  else t->originX = std::clamp(t->originX, 0, std::max(0, t->contentWidth - static_cast<int>(rc.right)));
}

void UpdateScrollBars(Tree* t) {
  if (Has(t, TVS_NOSCROLL)) {
    SetBar(t->hwnd, SB_VERT, 0, 0, 0, 0);
    SetBar(t->hwnd, SB_HORZ, 0, 0, 0, 0);
    return;
  }
  RECT rc = Client(t);
  SetBar(t->hwnd, SB_VERT, 0, static_cast<int>(Rows(t).size()) - 1, FullRows(t), t->top);
  if (Has(t, TVS_NOHSCROLL)) SetBar(t->hwnd, SB_HORZ, 0, 0, 0, 0);
  else SetBar(t->hwnd, SB_HORZ, 0, t->contentWidth - 1, rc.right, t->originX);
}

// Brings content width, scroll position and scroll bars into agreement. One bar appearing takes
// room from the client area and may make the other necessary, so the steps repeat until the client
// size holds still. Three passes are the limit, in case the bars keep changing each other.
void Layout(Tree* t) {
  if (t->layingOut) return;
  t->layingOut = true;
  for (int pass = 0; pass < 3; ++pass) {
    RECT before = Client(t);
    t->contentWidth = ContentWidth(t, Rows(t));
    ClampOrigin(t);
    UpdateScrollBars(t);
    RECT after = Client(t);
    if (EqualRect(&before, &after)) break;
  }
  t->layingOut = false;
}

// After a new row: it may widen the content; the bars follow.
void LayoutRow(Tree* t, Node* n) {
  if (t->layingOut) return;
  RECT before = Client(t);
  t->contentWidth = std::max(t->contentWidth, ContentWidth(t, std::vector<Node*>{n}));
  ClampOrigin(t);
  UpdateScrollBars(t);
  RECT after = Client(t);
  if (!EqualRect(&before, &after)) Layout(t);
}

void EndEdit(Tree* t, bool save);

// The one way the view is scrolled by keys, wheel, bars and EnsureVisible. Callers may pass
// positions out of range, since ClampOrigin corrects them, and nothing is redrawn if the corrected
// position is the old one.
void ScrollTo(Tree* t, int top, int originX) {
  int oldTop = t->top, oldX = t->originX;
  t->top = top;
  t->originX = originX;
  ClampOrigin(t);
  if (t->top == oldTop && t->originX == oldX) return;
  // The edit box is a window placed over the label, so an edit is finished before the rows move
  // away beneath it.
  if (t->edit) EndEdit(t, true);
  UpdateScrollBars(t);
  if (!t->redraw) return;
  // Moves the pixels already drawn and invalidates just the strip uncovered. Going from top 3 to 5
  // with rows of 16 gives a vertical shift of -32, which moves the picture up.
  ScrollWindowEx(t->hwnd, oldX - t->originX, (oldTop - t->top) * ItemHeight(t), nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE);
}

bool Expand(Tree* t, Node* n, UINT code, bool byUser);

// Expands the item's ancestors and scrolls it into view. Answers whether it scrolled
// without expanding anything, as TVM_ENSUREVISIBLE does.
bool EnsureVisible(Tree* t, Node* n) {
  if (!n) return false;
  UINT id = n->id;
  bool expanded = false;
  std::vector<Node*> chain;
  for (Node* p = n->parent; p && p != &t->root; p = p->parent) chain.push_back(p);
  // The chain was collected from the nearest parent outwards and is walked backwards, so the
  // outermost ancestor opens first. Expanding notifies the parent window, which may delete the
  // item, hence the check after each step.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!((*it)->state & TVIS_EXPANDED)) {
      Expand(t, *it, TVE_EXPAND, false);
      expanded = true;
      if (!Alive(t, id)) return false;
    }
  }
  int row = RowOf(t, n);
  if (row < 0) return false;
  int full = std::max(1, FullRows(t));
  // Scrolls by the least amount that shows the row. With 6 full rows and top 0, row 9 gives top 4
  // and becomes the last full row; a row above the view becomes the first.
  int top = t->top;
  if (row < top) top = row;
  else if (row >= top + full) top = row - full + 1;
  int oldTop = t->top;
  ScrollTo(t, top, t->originX);
  return !expanded && t->top != oldTop;
}

// ---- Selection and expansion ---------------------------------------------------------

bool SelectItem(Tree* t, Node* n, UINT action) {
  if (n == t->caret) {
    if (n) EnsureVisible(t, n);
    return true;
  }
  // Ids of both items are saved before the question, because its handler may delete either one and
  // the pointers could then no longer be followed.
  UINT oldId = t->caret ? t->caret->id : 0, newId = n ? n->id : 0;
  if (NotifyTree(t, TVN_SELCHANGINGA, action, t->caret, n)) return false;
  if ((oldId && !Alive(t, oldId)) || (newId && !Alive(t, newId))) return false;
  if (t->edit) EndEdit(t, true);
  Node* old = t->caret;
  if (old) {
    old->state &= ~(TVIS_SELECTED | TVIS_FOCUSED);
    InvalidateNode(t, old);
  }
  t->caret = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    InvalidateNode(t, n);
    EnsureVisible(t, n);
    if (!Alive(t, newId)) return false;
  }
  // The old item is looked up by id once more: scrolling and ending an edit have run the parent's
  // code since. A deleted one is reported as an empty record.
  NotifyTree(t, TVN_SELCHANGEDA, action, old && Alive(t, oldId) ? old : nullptr, n);
  return true;
}

void DeleteChildren(Tree* t, Node* n);

// Expands, collapses or toggles one item. True means that the state changed, or that a collapse
// with reset went through on an item already collapsed. Without byUser, an item expanded once
// before changes with no notification.
bool Expand(Tree* t, Node* n, UINT code, bool byUser) {
  if (!n) return false;
  // The low two bits hold the action: TVE_COLLAPSE is 1, TVE_EXPAND 2 and TVE_TOGGLE 3, which is
  // both together. Masking with TVE_TOGGLE thus strips flags such as TVE_EXPANDPARTIAL and
  // TVE_COLLAPSERESET.
  UINT op = code & TVE_TOGGLE;
  bool expanded = n->state & TVIS_EXPANDED;
  bool expanding = op == TVE_EXPAND || (op == TVE_TOGGLE && !expanded);
  bool reset = (code & TVE_COLLAPSERESET) && op == TVE_COLLAPSE;
  if (!op) return false;
  if (expanding && expanded) return false;
  if (!expanding && !expanded && !reset) return false;
  if (expanding && !HasChildren(t, n)) return false;
  // Messages expand silently once the item has been expanded before; the user always asks.
  bool notify = byUser || !(n->state & TVIS_EXPANDEDONCE);
  UINT action = expanding ? TVE_EXPAND : TVE_COLLAPSE;
  UINT id = n->id;
  // The parent may refuse here, and it may also insert the children now. That is why HasChildren
  // was asked before and the real child list is looked at after this notification.
  if (notify && NotifyTree(t, TVN_ITEMEXPANDINGA, action, nullptr, n)) return false;
  if (!Alive(t, id)) return false;
  if (expanding) {
    if (!n->first) {
      // Nothing came: the button goes.
      n->kidsMode = Node::Kids::Set;
      n->kids = false;
      InvalidateNode(t, n);
      return false;
    }
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    if (code & TVE_EXPANDPARTIAL) n->state |= TVIS_EXPANDPARTIAL;
  } else {
    n->state &= ~(TVIS_EXPANDED | TVIS_EXPANDPARTIAL);
    // The caret must not stay hidden inside a collapsed item, so it moves up to the item itself.
    // The expanded bit is already cleared and the rows are marked out of date first, since
    // SelectItem scrolls by row number.
    if (t->caret && t->caret != n && IsInside(t->caret, n)) {
      t->rowsDirty = true;
      SelectItem(t, n, TVC_UNKNOWN);
      if (!Alive(t, id)) return false;
    }
    // Clearing TVIS_EXPANDEDONCE along with the children makes the next expansion notify again, so
    // the parent gets the chance to refill the item.
    if (reset) {
      DeleteChildren(t, n);
      n->state &= ~TVIS_EXPANDEDONCE;
    }
  }
  t->rowsDirty = true;
  int row = RowOf(t, n);
  Layout(t);
  InvalidateFromRow(t, std::max(0, row));
  if (notify) NotifyTree(t, TVN_ITEMEXPANDEDA, action, nullptr, n);
  return true;
}

// Opens a whole subtree. The children are listed after Expand, so those inserted by its
// notification are included, and they are kept by id because each deeper step runs the parent's
// code.
void ExpandAll(Tree* t, Node* n) {
  UINT id = n->id;
  if (HasChildren(t, n)) Expand(t, n, TVE_EXPAND, true);
  if (!Alive(t, id)) return;
  std::vector<UINT> kids;
  for (Node* c = n->first; c; c = c->next) kids.push_back(c->id);
  for (UINT k : kids) {
    auto it = t->nodes.find(k);
    if (it != t->nodes.end()) ExpandAll(t, it->second);
  }
}

// ---- Inserting and deleting ----------------------------------------------------------

void Link(Node* parent, Node* n, Node* after) {
  n->parent = parent;
  if (!after) {  // first
    n->next = parent->first;
    n->prev = nullptr;
    if (parent->first) parent->first->prev = n;
    parent->first = n;
    if (!parent->last) parent->last = n;
    return;
  }
  n->prev = after;
  n->next = after->next;
  if (after->next) after->next->prev = n;
  after->next = n;
  if (parent->last == after) parent->last = n;
}

// Takes n out of its sibling list. Its parent pointer stays, which the delete notification and
// DestroySubtree still use.
void Unlink(Node* n) {
  Node* parent = n->parent;
  if (n->prev) n->prev->next = n->next;
  else parent->first = n->next;
  if (n->next) n->next->prev = n->prev;
  else parent->last = n->prev;
  n->prev = n->next = nullptr;
}

// LPSTR_TEXTCALLBACK is a marker and not a string, so it is recognised before the text is copied.
// A null text gives an empty label.
void SetText(Node* n, LPCSTR text) {
  n->textCallback = text == LPSTR_TEXTCALLBACK;
  n->text = (!n->textCallback && text) ? std::string(text) : std::string();
  n->textWidth = -1;
}

// Applies the fields of an item record; state bits only those of stateMask.
void ApplyItem(Tree* t, Node* n, const TVITEMEXA& src, bool ex) {
  UINT m = src.mask;
  if (m & TVIF_TEXT) SetText(n, src.pszText);
  if (m & TVIF_IMAGE) n->image = src.iImage;
  if (m & TVIF_SELECTEDIMAGE) n->selImage = src.iSelectedImage;
  if (m & TVIF_PARAM) n->lParam = src.lParam;
  if (m & TVIF_CHILDREN) {
    if (src.cChildren == I_CHILDRENCALLBACK) {
      n->kidsMode = Node::Kids::Callback;
    } else {
      n->kidsMode = Node::Kids::Set;
      n->kids = src.cChildren != 0;
    }
  }
  if (m & TVIF_STATE) {
    // A bit outside stateMask keeps its value: a bold item given the mask TVIS_CUT stays bold.
    // TVIS_EXPANDEDONCE cannot be changed from outside, because it records for Expand whether the
    // parent has been asked before.
    UINT mask = src.stateMask & ~(TVIS_EXPANDEDONCE);
    if (n == t->caret) mask &= ~TVIS_SELECTED;  // the caret stays selected
    n->state = (n->state & ~mask) | (src.state & mask);
    if (mask & TVIS_BOLD) n->textWidth = -1;
  }
  if (ex && (m & TVIF_INTEGRAL)) n->integral = std::max(1, src.iIntegral);
  if (ex && (m & TVIF_EXPANDEDIMAGE)) n->expandedImage = src.iExpandedImage;
}

// Finds the sibling to insert behind, or null for the first place. It stops at the first greater
// label and therefore expects the children to be in order already. Among a, c and e, the text d
// goes after c; an equal label ends up after those already there.
Node* SortedAfter(Tree* t, Node* parent, const std::string& text) {
  Node* after = nullptr;
  for (Node* c = parent->first; c; c = c->next) {
    if (lstrcmpi(TextOf(t, c).c_str(), text.c_str()) > 0) break;
    after = c;
  }
  return after;
}

void AddRow(Tree* t, Node* n);

// Creates an item from the caller's record and links it in. Null is returned for a null record, an
// unknown parent or when the ids have run out, and nothing stays allocated then.
HTREEITEM InsertItem(Tree* t, const TVINSERTSTRUCTA* is) {
  if (!is) return nullptr;
  Node* parent = IsRootHandle(is->hParent) ? &t->root : Find(t, is->hParent);
  if (!parent) return nullptr;
  auto* n = new Node;
  n->id = g_nextId.fetch_add(1);
  if (n->id == 0 || n->id > 0x7FFFFFFFu) {  // spent: never hand out a reused handle
    delete n;
    return nullptr;
  }
  bool ex = is->itemex.mask & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE | TVIF_STATEEX);
  ApplyItem(t, n, is->itemex, ex);
  n->state &= ~(TVIS_SELECTED | TVIS_EXPANDEDONCE);  // one may be born expanded, awaiting children
  if (Has(t, TVS_CHECKBOXES) && !(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1);
  // The end of the list is the default. It also serves when hInsertAfter names an unknown item or
  // one under a different parent, and for a sorted insert of a callback label, whose text is not
  // known yet.
  Node* after = parent->last;
  HTREEITEM where = is->hInsertAfter;
  if (where == TVI_FIRST) {
    after = nullptr;
  } else if (where == TVI_SORT) {
    after = n->textCallback ? parent->last : SortedAfter(t, parent, n->text);
  } else if (where != TVI_LAST && where != nullptr && where != TVI_ROOT) {
    Node* a = Find(t, where);
    if (a && a->parent == parent) after = a;
  }
  Link(parent, n, after);
  t->nodes[n->id] = n;
  n->level = parent == &t->root ? 0 : parent->level + 1;
  // The parent's row is used here even when the rows are out of date. A list that is up to date
  // gets the new row put in; otherwise the next rebuild finds the item through its links.
  bool shown = parent == &t->root || (parent->row >= 0 && (parent->state & TVIS_EXPANDED));
  if (!t->rowsDirty) {
    if (shown) AddRow(t, n);
    else n->row = -1;
  }
  if (shown) {
    // With redraw off the layout is skipped altogether, so filling a large tree does not measure
    // and move the bars for each item. WM_SETREDRAW lays out once when drawing is turned on again.
    if (t->redraw) {
      LayoutRow(t, n);
      InvalidateFromRow(t, RowOf(t, n));
    }
  } else if (parent != &t->root) {
    InvalidateNode(t, parent);  // its button may appear
  }
  return HandleOf(n);
}

// Puts a new item (no children yet) among the rows while they are up to date.
void AddRow(Tree* t, Node* n) {
  int at = 0;
  // The new row comes after the whole shown subtree of the previous sibling, so the walk goes down
  // through the last child of each expanded item. If the sibling is at row 3 and shows two
  // children at 4 and 5, the new item gets row 6. A first child goes right below its parent.
  if (n->prev) {
    Node* p = n->prev;
    while ((p->state & TVIS_EXPANDED) && p->last) p = p->last;
    at = p->row + 1;
  } else if (n->parent != &t->root) {
    at = n->parent->row + 1;
  }
  at = std::clamp(at, 0, static_cast<int>(t->rows.size()));
  t->rows.insert(t->rows.begin() + at, n);
  // The rows from the new one on have shifted by one, and each node must again hold its own index.
  for (size_t i = static_cast<size_t>(at); i < t->rows.size(); ++i) t->rows[i]->row = static_cast<int>(i);
}

// Drops references to a node about to be deleted. An open edit on it is cancelled here, while the
// node is still in the id map. The caret is left to DestroySubtree, which clears it after the
// delete notification.
void Forget(Tree* t, Node* n) {
  if (t->drop == n) t->drop = nullptr;
  if (t->insertMark == n) t->insertMark = nullptr;
  if (t->editItem == n->id && t->edit) EndEdit(t, false);
  if (t->press.item == n->id) t->press = Press{};
}

// Removes a subtree, the children before their parent, each reported to the parent.
void DestroySubtree(Tree* t, Node* n) {
  while (n->first) {
    Node* c = n->first;
    Unlink(c);
    c->parent = n;  // still known as a child while it is reported
    DestroySubtree(t, c);
  }
  Forget(t, n);
  NMTREEVIEWA nm{};
  Describe(n, &nm.itemOld, TVIF_HANDLE | TVIF_PARAM);
  Notify(t, &nm.hdr, TVN_DELETEITEMA);
  // The id leaves the map after the notification, so the parent can still query the item by its
  // handle while handling TVN_DELETEITEM.
  t->nodes.erase(n->id);
  if (t->caret == n) t->caret = nullptr;
  delete n;
}

void DeleteChildren(Tree* t, Node* n) {
  while (n->first) {
    Node* c = n->first;
    Unlink(c);
    c->parent = n;
    DestroySubtree(t, c);
  }
  t->rowsDirty = true;
}

bool DeleteItem(Tree* t, HTREEITEM h) {
  // A null handle or TVI_ROOT empties the whole tree. The caret is dropped first, without
  // selection notifications, and the view returns to the top left.
  if (IsRootHandle(h)) {
    if (t->edit) EndEdit(t, false);
    t->caret = nullptr;
    DeleteChildren(t, &t->root);
    t->top = t->originX = 0;
    t->rowsDirty = true;
    Layout(t);
    InvalidateAll(t);
    return TRUE;
  }
  Node* n = Find(t, h);
  if (!n) return false;
  // The selection leaves the subtree first, as the user sees it happen.
  if (t->caret && IsInside(t->caret, n)) {
    // The next sibling is preferred, then the previous one, then the parent; a sole top-level item
    // leaves no selection. None of these lies inside the subtree being deleted.
    Node* next = n->next ? n->next : (n->prev ? n->prev : (n->parent != &t->root ? n->parent : nullptr));
    UINT id = n->id;
    SelectItem(t, next, TVC_UNKNOWN);
    if (!Alive(t, id)) return true;
    if (t->caret && IsInside(t->caret, n)) {  // the parent refused: the selection goes anyway
      t->caret->state &= ~TVIS_SELECTED;
      t->caret = nullptr;
    }
  }
  Node* parent = n->parent;
  // The row is read before unlinking, while the node can still be found in the list. The repaint
  // starts one row higher, because the lines of the row above may end differently once its
  // follower is gone.
  int row = RowOf(t, n);
  Unlink(n);
  n->parent = parent;
  DestroySubtree(t, n);
  // An item left without children is no longer expanded, so its button state starts afresh if
  // children are added later.
  if (parent != &t->root && !parent->first) parent->state &= ~TVIS_EXPANDED;
  t->rowsDirty = true;
  Layout(t);
  if (row >= 0) InvalidateFromRow(t, std::max(0, row - 1));
  else if (parent != &t->root) InvalidateNode(t, parent);
  return true;
}

// ---- Items through messages ----------------------------------------------------------

int PutText(TVITEMA* out, const std::string& text) {
  if (!out->pszText || out->pszText == LPSTR_TEXTCALLBACK || out->cchTextMax <= 0) return 0;
  return CopyText(text, out->pszText, out->cchTextMax);
}

bool GetItem(Tree* t, TVITEMEXA* out) {
  if (!out) return false;
  Node* n = Find(t, out->hItem);
  if (!n) return false;
  UINT m = out->mask;
  // Collects just the requested fields that are left to callbacks, so the parent gets at most one
  // question for them. A request for text and image where the image alone is a callback asks for
  // the image alone and takes the text from the node.
  UINT ask = 0;
  if ((m & TVIF_TEXT) && n->textCallback) ask |= TVIF_TEXT;
  if ((m & TVIF_IMAGE) && n->image == I_IMAGECALLBACK) ask |= TVIF_IMAGE;
  if ((m & TVIF_SELECTEDIMAGE) && n->selImage == I_IMAGECALLBACK) ask |= TVIF_SELECTEDIMAGE;
  if ((m & TVIF_CHILDREN) && n->kidsMode == Node::Kids::Callback) ask |= TVIF_CHILDREN;
  DispInfo di;
  if (ask) {
    UINT id = n->id;
    di = AskDispInfo(t, n, ask);
    if (!Alive(t, id)) return false;
  }
  if (m & TVIF_TEXT) PutText(reinterpret_cast<TVITEMA*>(out), (ask & TVIF_TEXT) ? di.text : n->text);
  if (m & TVIF_IMAGE) out->iImage = (ask & TVIF_IMAGE) ? di.image : n->image;
  if (m & TVIF_SELECTEDIMAGE) out->iSelectedImage = (ask & TVIF_SELECTEDIMAGE) ? di.selImage : n->selImage;
  if (m & TVIF_PARAM) out->lParam = n->lParam;
  if (m & TVIF_STATE) out->state = n->state & out->stateMask;
  if (m & TVIF_CHILDREN) {
    if (ask & TVIF_CHILDREN) out->cChildren = di.children;
    else out->cChildren = HasChildren(t, n) ? 1 : 0;
  }
  bool ex = m & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE | TVIF_STATEEX);
  if (ex && (m & TVIF_INTEGRAL)) out->iIntegral = n->integral;
  if (ex && (m & TVIF_EXPANDEDIMAGE)) out->iExpandedImage = n->expandedImage;
  return true;
}

bool SetItem(Tree* t, const TVITEMEXA* src) {
  if (!src) return false;
  Node* n = Find(t, src->hItem);
  if (!n) return false;
  bool wasExpanded = n->state & TVIS_EXPANDED;
  bool ex = src->mask & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE | TVIF_STATEEX);
  ApplyItem(t, n, *src, ex);
  // A change of the expanded bit through the state field shows or hides rows, so it needs the full
  // layout. It takes effect without the expanding notifications that Expand sends.
  if (((n->state & TVIS_EXPANDED) != 0) != wasExpanded) {
    t->rowsDirty = true;
    Layout(t);
    InvalidateFromRow(t, std::max(0, RowOf(t, n)));
    return true;
  }
  if (src->mask & TVIF_TEXT) Layout(t);
  InvalidateNode(t, n);
  if (src->mask & TVIF_CHILDREN) InvalidateNode(t, n);
  return true;
}

// "Visible" in these codes means shown in an expanded branch, not within the window:
// TVGN_LASTVISIBLE gives the last row of the whole list. The exception is TVGN_FIRSTVISIBLE, which
// gives the row at the top of the view. Rows is called first so that n->row can be trusted.
Node* NextItem(Tree* t, HTREEITEM h, UINT code) {
  Node* n = Find(t, h);
  const auto& rows = Rows(t);
  switch (code) {
    case TVGN_ROOT: return t->root.first;
    case TVGN_NEXT: return n ? n->next : nullptr;
    case TVGN_PREVIOUS: return n ? n->prev : nullptr;
    case TVGN_PARENT: return (n && n->parent != &t->root) ? n->parent : nullptr;
    case TVGN_CHILD:
      if (IsRootHandle(h)) return t->root.first;
      return n ? n->first : nullptr;
    case TVGN_FIRSTVISIBLE: return (t->top >= 0 && t->top < static_cast<int>(rows.size())) ? rows[t->top] : nullptr;
    case TVGN_NEXTVISIBLE:
      if (!n || n->row < 0) return nullptr;
      return n->row + 1 < static_cast<int>(rows.size()) ? rows[n->row + 1] : nullptr;
    case TVGN_PREVIOUSVISIBLE:
      if (!n || n->row <= 0) return nullptr;
      return rows[n->row - 1];
    case TVGN_DROPHILITE: return t->drop;
    case TVGN_CARET: return t->caret;
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
    case TVGN_NEXTSELECTED: return nullptr;
    default: return nullptr;
  }
}

// Sorts the children of one parent by label, or by the caller's function on the lParam values. It
// works on copies taken beforehand, because the comparer is foreign code and may change the tree
// meanwhile.
void SortChildren(Tree* t, Node* parent, bool recurse, PFNTVCOMPARE compare, LPARAM param) {
  UINT parentId = parent->id;
  std::vector<UINT> kids;
  std::vector<LPARAM> data;
  std::vector<std::string> texts;
  for (Node* c = parent->first; c; c = c->next) {
    kids.push_back(c->id);
    data.push_back(c->lParam);
    if (!compare) texts.push_back(TextOf(t, c));
  }
  if (kids.size() > 1) {
    // Positions are sorted rather than nodes, and they index kids, data and texts alike. Labels c,
    // a, b with ids 5, 6, 7 give the order 1, 2, 0 and so the ids 6, 7, 5.
    std::vector<size_t> order(kids.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    SafeSort(order, [&](size_t a, size_t b) {
      if (compare) return compare(data[a], data[b], param) < 0;
      return lstrcmpi(texts[a].c_str(), texts[b].c_str()) < 0;
    });
    if (parent != &t->root && !Alive(t, parentId)) return;  // the comparer deleted the parent
    // The comparer may have deleted or added children: the sorted ones that are still
    // there come first, the others keep their order after them.
    std::vector<Node*> sorted;
    for (size_t i : order) {
      auto it = t->nodes.find(kids[i]);
      if (it != t->nodes.end() && it->second->parent == parent) sorted.push_back(it->second);
    }
    for (Node* c = parent->first; c; c = c->next)
      if (std::find(sorted.begin(), sorted.end(), c) == sorted.end()) sorted.push_back(c);
    // The sibling list is rebuilt from scratch out of the sorted nodes, with both ends of the
    // parent and each pair of links set anew.
    parent->first = parent->last = nullptr;
    Node* prev = nullptr;
    for (Node* c : sorted) {
      c->prev = prev;
      c->next = nullptr;
      if (prev) prev->next = c;
      else parent->first = c;
      prev = c;
    }
    parent->last = prev;
    t->rowsDirty = true;
  }
  // This stands outside the test for more than one child, since a single child may have children
  // of its own to sort.
  if (recurse) {
    std::vector<UINT> now;
    for (Node* c = parent->first; c; c = c->next) now.push_back(c->id);
    for (UINT id : now) {
      auto it = t->nodes.find(id);
      if (it != t->nodes.end()) SortChildren(t, it->second, true, compare, param);
    }
  }
}

// ---- Painting ------------------------------------------------------------------------

bool HasFocus(const Tree* t) { return GetFocus() == t->hwnd; }

COLORREF BackColor(const Tree* t) { return t->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : t->bk; }
COLORREF TextColor(const Tree* t) {
  if (!IsWindowEnabled(t->hwnd)) return GetSysColor(COLOR_GRAYTEXT);
  return t->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : t->text;
}
COLORREF LineColor(const Tree* t) { return t->line == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : t->line; }

// CLR_NONE and CLR_DEFAULT are markers without a paintable colour, so they draw nothing, as does
// an empty rectangle.
void Fill(HDC dc, const RECT& rc, COLORREF color) {
  if (color == CLR_NONE || color == CLR_DEFAULT || rc.right <= rc.left || rc.bottom <= rc.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &rc, b);
  DeleteObject(b);
}

// Draws a minus, and adds the upright stroke of a plus for a collapsed item. LineTo leaves out its
// end point: for a box from 25 to 34 the stroke covers 27 to 31, centred on 29.
void DrawButton(HDC dc, const RECT& b, bool expanded, COLORREF back) {
  Fill(dc, b, back);
  FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  int mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
  MoveToEx(dc, b.left + 2, my, nullptr);
  LineTo(dc, b.right - 2, my);
  if (!expanded) {
    MoveToEx(dc, mx, b.top + 2, nullptr);
    LineTo(dc, mx, b.bottom - 2);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawLines(Tree* t, HDC dc, Node* n, const RECT& row) {
  bool atRoot = LinesAtRoot(t);
  COLORREF color = LineColor(t);
  int mid = (row.top + row.bottom) / 2;
  if (n->level > 0 || atRoot) {
    int x0 = ContentLeft(t, n);
    int bx = x0 - t->indent / 2;
    DottedLine(dc, bx, mid, x0 - 1, mid, color);
    // The upper half of the upright line joins the item to its previous sibling or its parent. The
    // first top-level item has neither and starts at its middle; an item without a next sibling
    // ends there, which gives the corner shape.
    bool above = n->level > 0 || n->prev;
    if (above) DottedLine(dc, bx, row.top, bx, mid, color);
    if (n->next) DottedLine(dc, bx, mid, bx, row.bottom, color);
  }
  // Each ancestor with a further sibling has a line passing through this row on its way down. An
  // ancestor that is the last child leaves its column empty, and so does a top-level one without
  // lines at the root.
  for (Node* a = n->parent; a && a != &t->root; a = a->parent) {
    if (!a->next || (a->level == 0 && !atRoot)) continue;
    int x = ContentLeft(t, a) - t->indent / 2;
    DottedLine(dc, x, row.top, x, row.bottom, color);
  }
}

// Draws one row from back to front: background, lines, button, state image, image, label, focus
// frame, insert mark. Several steps may ask the parent window, so the item is checked by id after
// the custom draw notification and after the image and text callbacks.
void DrawItem(Tree* t, HDC dc, Node* n, bool notifyItems) {
  ItemRects r = RectsOf(t, n);
  bool focused = HasFocus(t);
  bool dropped = n == t->drop || (n->state & TVIS_DROPHILITED);
  // While another item is the drop target, the selection is not highlighted, so one row stands out
  // during a drag. TVM_SELECTITEM repaints the caret for this reason when the drop target changes.
  bool selected = Selected(t, n) && (!t->drop || t->drop == n);
  bool showSel = dropped || (selected && (focused || Has(t, TVS_SHOWSELALWAYS)));
  // Chooses the strong highlight colours for a drop target or a focused control; otherwise a
  // selection kept by TVS_SHOWSELALWAYS appears in the button colours.
  bool strong = dropped || focused;
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = r.row;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(n->id);
  cd.nmcd.uItemState = (Selected(t, n) ? CDIS_SELECTED : 0) | (n == t->caret && focused ? CDIS_FOCUS : 0) |
                       (!IsWindowEnabled(t->hwnd) ? CDIS_DISABLED : 0);
  cd.nmcd.lItemlParam = n->lParam;
  cd.clrText = TextColor(t);
  cd.clrTextBk = BackColor(t);
  cd.iLevel = n->level;
  UINT id = n->id;
  LRESULT answer = CDRF_DODEFAULT;
  HFONT font = (n->state & TVIS_BOLD) ? BoldFont(t) : Font(t);
  SelectObject(dc, font);
  if (notifyItems) {
    answer = SendCustomDraw(t->hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
    if (!Alive(t, id) || (answer & CDRF_SKIPDEFAULT)) return;
    // The parent may clear CDIS_SELECTED in its answer to have a selected item drawn without
    // highlight. The drop target keeps its highlight regardless.
    if (!(cd.nmcd.uItemState & CDIS_SELECTED) && !dropped) showSel = false;
  }
  bool fullRow = Has(t, TVS_FULLROWSELECT) && !Has(t, TVS_HASLINES);
  if (cd.clrTextBk != BackColor(t)) Fill(dc, fullRow ? r.row : r.label, cd.clrTextBk);
  if (Has(t, TVS_HASLINES)) DrawLines(t, dc, n, r.row);
  if (ShowsButton(t, n)) DrawButton(dc, r.button, n->state & TVIS_EXPANDED, BackColor(t));
  // The state image index sits in bits 12 to 15, so 0x2000 means image 2. Index 0 stands for no
  // state image, which is why image 0 of the list is not drawn.
  UINT si = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  if (t->state && si > 0 && static_cast<int>(si) < ImageCount(t->state)) {
    SIZE s = ImageSize(t->state);
    ImageList_Draw(t->state, static_cast<int>(si), dc, r.state.left, r.state.top + (r.state.bottom - r.state.top - s.cy) / 2,
                   ILD_TRANSPARENT);
  }
  if (t->normal) {
    int image = ImageOf(t, n);
    if (!Alive(t, id)) return;
    if (image >= 0 && image < ImageCount(t->normal)) {
      SIZE s = ImageSize(t->normal);
      UINT style = ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK);
      if (showSel && strong) style |= ILD_BLEND50;
      if (n->state & TVIS_CUT) style |= ILD_BLEND50;
      ImageList_Draw(t->normal, image, dc, r.image.left, r.image.top + (r.image.bottom - r.image.top - s.cy) / 2, style);
    }
  }
  std::string text = TextOf(t, n);
  if (!Alive(t, id)) return;
  RECT hl = fullRow ? r.row : r.label;
  COLORREF textColor = cd.clrText;
  if (showSel) {
    Fill(dc, hl, GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    textColor = GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  }
  if (!text.empty()) {
    RECT tr{r.label.left + kLabelPad, r.label.top, r.label.right, r.label.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  }
  if (n == t->caret && focused && (cd.nmcd.uItemState & CDIS_FOCUS) && !t->edit && !t->drop) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &hl);
  }
  if (n == t->insertMark) {
    int y = t->insertAfter ? r.row.bottom - 1 : r.row.top;
    // A bar 2 pixels high on the boundary between two rows: for a row ending at 48, inserting
    // after it covers 46 to 48. It is at least 32 pixels wide, so a short label still shows it.
    RECT bar{r.label.left - 2, y - 1, std::max<int>(r.label.right, r.label.left + 30), y + 1};
    Fill(dc, bar, t->insertColor);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(t->hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
}

void Paint(Tree* t, HDC dc, RECT paint) {
  RECT client = Client(t);
  IntersectRect(&paint, &paint, &client);
  int saved = SaveDC(dc);
  // The label edit is cut out of the drawing area, so the tree does not paint over it.
  if (t->edit && IsWindowVisible(t->edit)) {
    RECT er;
    GetWindowRect(t->edit, &er);
    MapWindowPoints(nullptr, t->hwnd, reinterpret_cast<POINT*>(&er), 2);
    ExcludeClipRect(dc, er.left, er.top, er.right, er.bottom);
  }
  // The background is filled here because WM_ERASEBKGND does nothing; drawing both in one go
  // avoids flicker.
  Fill(dc, paint, BackColor(t));
  SelectObject(dc, Font(t));
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  LRESULT pre = SendCustomDraw(t->hwnd, &cd.nmcd, CDDS_PREPAINT);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    const auto& rows = Rows(t);
    int h = ItemHeight(t);
    // Limits the work to the rows touching the paint rectangle. With top 5, rows of 16 and a
    // rectangle from 32 to 64, rows 7 and 8 are drawn; the 1 subtracted from the bottom keeps out
    // row 9, which merely begins there.
    int first = t->top + std::max(0, static_cast<int>(paint.top)) / h;
    int last = std::min(static_cast<int>(rows.size()) - 1, t->top + (static_cast<int>(paint.bottom) - 1) / h);
    // Ids are copied before drawing, because DrawItem runs the parent's code and a change there
    // would alter the row list during the loop.
    std::vector<UINT> ids;
    for (int i = std::max(0, first); i <= last; ++i) ids.push_back(rows[i]->id);
    for (UINT id : ids) {
      auto it = t->nodes.find(id);
      if (it == t->nodes.end() || t->rowsDirty) continue;  // a callback changed the tree
      DrawItem(t, dc, it->second, pre & CDRF_NOTIFYITEMDRAW);
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(t->hwnd, &cd.nmcd, CDDS_POSTPAINT);
  RestoreDC(dc, saved);
}

// ---- Label editing -------------------------------------------------------------------

void FinishEditOf(HWND owner, bool save) {
  if (Tree* t = Get(owner)) EndEdit(t, save);
}

// Starts editing a label and returns the edit window, or null if any step fails. An edit already
// open is saved first. Selecting, scrolling and taking the focus all notify the parent, so the
// item is looked up again between them.
HWND EditLabel(Tree* t, Node* n) {
  KillTimer(t->hwnd, kEditTimer);
  if (t->edit) EndEdit(t, true);
  if (!n) return nullptr;
  UINT id = n->id;
  if (n != t->caret && !SelectItem(t, n, TVC_UNKNOWN)) return nullptr;
  if (!Alive(t, id)) return nullptr;
  EnsureVisible(t, n);
  if (GetFocus() != t->hwnd) SetFocus(t->hwnd);
  if (!Alive(t, id)) return nullptr;
  ItemRects r = RectsOf(t, n);
  std::string text = TextOf(t, n);
  RECT rc = r.label;
  RECT client = Client(t);
  // The box is wider than the label by four average characters, at least 60 pixels, and ends at
  // the client edge. A label from 56 to 100 with characters of 6 gives a right edge of 124.
  rc.right = std::min<int>(std::max<int>(rc.right + 4 * FontAveWidth(t->font), rc.left + 60), client.right);
  HWND edit = CreateLabelEdit(t->hwnd, rc, text, t->font, FinishEditOf);
  if (!edit) return nullptr;
  // Stored before the notification, so the parent can fetch the window with TVM_GETEDITCONTROL
  // while it handles TVN_BEGINLABELEDIT. The window is shown after the parent has agreed.
  t->edit = edit;
  t->editItem = id;
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  NMTVDISPINFOA di{};
  di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  di.item.hItem = HandleOf(n);
  di.item.pszText = buf.data();
  di.item.cchTextMax = static_cast<int>(buf.size());
  di.item.state = n->state;
  di.item.lParam = n->lParam;
  bool refused = Notify(t, &di.hdr, TVN_BEGINLABELEDITA) != 0;
  if (refused || t->edit != edit || !IsWindow(edit) || !Alive(t, id)) {
    // The handle is cleared before the window is destroyed: a call to FinishEditOf caused by the
    // destruction then finds no edit and does nothing.
    if (t->edit == edit) {
      t->edit = nullptr;
      t->editItem = 0;
    }
    if (IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
  }
  ShowLabelEdit(edit);
  InvalidateNode(t, n);
  return edit;
}

// Ends the open edit, if there is one. The parent is told in both cases: with the text when
// saving, with a null text when cancelling. The text is read first, while the edit window still
// exists.
void EndEdit(Tree* t, bool save) {
  if (!t->edit || t->finishing) return;
  t->finishing = true;
  HWND edit = t->edit;
  UINT id = t->editItem;
  std::string text = WindowTextOf(edit);
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  auto it = t->nodes.find(id);
  Node* n = it == t->nodes.end() ? nullptr : it->second;
  if (n) {
    NMTVDISPINFOA di{};
    di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    di.item.hItem = HandleOf(n);
    di.item.pszText = save ? buf.data() : nullptr;
    di.item.cchTextMax = save ? static_cast<int>(buf.size()) : 0;
    di.item.lParam = n->lParam;
    LRESULT keep = Notify(t, &di.hdr, TVN_ENDLABELEDITA);
    // The new text is taken over when the parent answers nonzero. It may have changed the text or
    // its pointer in the record, so that is read back. A callback label is left alone, as its text
    // belongs to the parent.
    if (save && keep && Alive(t, id) && !n->textCallback) {
      SetText(n, di.item.pszText ? di.item.pszText : buf.data());
      Layout(t);
    }
  }
  t->edit = nullptr;
  t->editItem = 0;
  if (IsWindow(edit)) {
    if (GetFocus() == edit) SetFocus(t->hwnd);
    DestroyWindow(edit);
  }
  t->finishing = false;
  if (Alive(t, id)) InvalidateNode(t, t->nodes[id]);
}

// ---- Mouse ---------------------------------------------------------------------------

Node* NodeById(Tree* t, UINT id) {
  auto it = t->nodes.find(id);
  return it == t->nodes.end() ? nullptr : it->second;
}

void ToggleCheck(Tree* t, Node* n) {
  UINT si = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  // Image 1 is the empty box and image 2 the checked one. State 0x2000 becomes 0x1000; anything
  // else, including no state image, becomes 0x2000. The other state bits stay.
  n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(si == 2 ? 1 : 2);
  InvalidateNode(t, n);
}

// Completes a press that ended without a drag. It works on a copy of the press, since the one in
// the tree may be reset by the messages sent here.
void FinishClick(Tree* t, const Press& p) {
  NMHDR nm{};
  if (p.right) {
    // If the parent does not handle NM_RCLICK, a context menu is requested with the press position
    // in screen coordinates.
    if (!Notify(t, &nm, NM_RCLICK) && IsWindow(t->hwnd)) {
      POINT sp = p.start;
      ClientToScreen(t->hwnd, &sp);
      SendMessage(t->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(t->hwnd), MAKELPARAM(sp.x, sp.y));
    }
    return;
  }
  // The click is told before the selection moves: the parent still sees the old caret.
  Notify(t, &nm, NM_CLICK);
  if (!IsWindow(t->hwnd)) return;
  Node* n = NodeById(t, p.item);
  if (!n) return;
  // A click on the check box toggles it and leaves the selection where it is.
  if ((p.flags & TVHT_ONITEMSTATEICON) && Has(t, TVS_CHECKBOXES)) {
    ToggleCheck(t, n);
    return;
  }
  SelectItem(t, n, TVC_BYMOUSE);
  // Editing waits for the double-click time. If a second press arrives, OnButtonDown stops the
  // timer, so a double-click expands the item instead of opening the editor.
  if (p.editOnRelease && Alive(t, p.item)) SetTimer(t->hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
}

void BeginDrag(Tree* t, const Press& p) {
  Node* n = NodeById(t, p.item);
  if (!n || Has(t, TVS_DISABLEDRAGDROP)) return;
  NotifyTree(t, p.right ? TVN_BEGINRDRAGA : TVN_BEGINDRAGA, 0, nullptr, n, p.start);
}

// Tells whether a hit counts as being on the item. With full-row selection and no lines, the
// indent and the space right of the label count too, matching the area DrawItem highlights.
bool OnItem(const Tree* t, const Hit& hit) {
  if (!hit.item) return false;
  if (hit.flags & TVHT_ONITEM) return true;
  return Has(t, TVS_FULLROWSELECT) && !Has(t, TVS_HASLINES) && (hit.flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT));
}

// Handles presses of both buttons, single and double. Ending the edit and taking the focus come
// first, since both may change the tree and the hit test has to see the result.
void OnButtonDown(Tree* t, POINT pt, bool right, bool dbl) {
  KillTimer(t->hwnd, kEditTimer);
  if (t->edit) EndEdit(t, true);
  bool hadFocus = HasFocus(t);
  if (!hadFocus) SetFocus(t->hwnd);
  if (!IsWindow(t->hwnd)) return;
  Hit hit = HitTest(t, pt);
  if (dbl) {
    NMHDR nm{};
    if (right) {
      Notify(t, &nm, NM_RDBLCLK);
      return;
    }
    // On a button the second press of a double-click toggles again, like a single press, so fast
    // clicking does not lose every other click. NM_DBLCLK is not sent for it.
    if (hit.flags & TVHT_ONITEMBUTTON) {
      Expand(t, hit.item, TVE_TOGGLE, true);
      return;
    }
    UINT id = hit.item ? hit.item->id : 0;
    if (Notify(t, &nm, NM_DBLCLK)) return;
    Node* n = NodeById(t, id);
    if (n && OnItem(t, hit) && !(hit.flags & TVHT_ONITEMSTATEICON)) Expand(t, n, TVE_TOGGLE, true);
    else if (n && (hit.flags & TVHT_ONITEMSTATEICON) && Has(t, TVS_CHECKBOXES)) ToggleCheck(t, n);
    return;
  }
  if (!right && (hit.flags & TVHT_ONITEMBUTTON)) {
    Expand(t, hit.item, TVE_TOGGLE, true);
    return;
  }
  Press p;
  p.right = right;
  p.start = pt;
  p.flags = hit.flags;
  p.item = OnItem(t, hit) ? hit.item->id : 0;
  // Requires the control to have had the focus and the item to have been the caret before this
  // press. The click that selects an item or brings the focus back therefore does not start an
  // edit.
  p.editOnRelease = !right && p.item && hadFocus && hit.item == t->caret && Has(t, TVS_EDITLABELS) &&
                    (hit.flags & TVHT_ONITEMLABEL);
  Node* shown = nullptr;
  if (right && p.item) {
    shown = hit.item;  // the item under a right press shows as the drop target meanwhile
    t->drop = shown;
    InvalidateNode(t, shown);
    UpdateWindow(t->hwnd);
  }
  POINT where;
  // The views prefix is needed because the struct Press declared above hides the enumeration of
  // the same name. A release or drag that is already decided is dealt with here; Pending keeps the
  // press for the mouse messages to come.
  views::Press r = FollowPress(t->hwnd, pt, right, &where);
  // The pointers are compared because the parent may have chosen another drop target meanwhile,
  // and Forget clears drop if the item was deleted; shown is followed just when it is still the
  // target.
  if (shown && t->drop == shown) {
    t->drop = nullptr;
    InvalidateNode(t, shown);
  }
  switch (r) {
    case views::Press::Released: FinishClick(t, p); break;
    case views::Press::Dragged: BeginDrag(t, p); break;
    case views::Press::Cancelled: break;
    case views::Press::Pending:
      p.state = PressState::Pending;
      t->press = p;
      break;
  }
}

void OnMouseMove(Tree* t, POINT pt) {
  if (t->press.state != PressState::Pending || !BeyondDragDistance(t->press.start, pt)) return;
  Press p = t->press;
  // The press is copied and cleared before the capture is released. ReleaseCapture sends
  // WM_CAPTURECHANGED, which resets t->press, so the copy is what BeginDrag can still use.
  // OnButtonUp does the same.
  t->press = Press{};
  if (GetCapture() == t->hwnd) ReleaseCapture();
  BeginDrag(t, p);
}

void OnButtonUp(Tree* t, bool right) {
  if (t->press.state != PressState::Pending || t->press.right != right) return;
  Press p = t->press;
  t->press = Press{};
  if (GetCapture() == t->hwnd) ReleaseCapture();
  FinishClick(t, p);
}

// ---- Keyboard ------------------------------------------------------------------------

void OnKeyDown(Tree* t, UINT vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key first and may change the tree, so rows and caret are read after
  // this. Its answer is not used: the key is handled either way.
  Notify(t, &kd.hdr, TVN_KEYDOWN);
  if (!IsWindow(t->hwnd)) return;
  const auto& rows = Rows(t);
  int n = static_cast<int>(rows.size());
  if (n == 0) return;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  Node* cur = t->caret;
  int row = cur ? RowOf(t, cur) : -1;
  int full = std::max(1, FullRows(t));
  if (ctrl) {  // Control scrolls without moving the selection
    switch (vk) {
      // Positions beyond either end are fine here, as ScrollTo limits them; End simply passes the
      // number of rows.
      case VK_UP: ScrollTo(t, t->top - 1, t->originX); return;
      case VK_DOWN: ScrollTo(t, t->top + 1, t->originX); return;
      case VK_PRIOR: ScrollTo(t, t->top - full, t->originX); return;
      case VK_NEXT: ScrollTo(t, t->top + full, t->originX); return;
      case VK_HOME: ScrollTo(t, 0, t->originX); return;
      case VK_END: ScrollTo(t, n, t->originX); return;
      case VK_LEFT: ScrollTo(t, t->top, t->originX - t->indent); return;
      case VK_RIGHT: ScrollTo(t, t->top, t->originX + t->indent); return;
      default: break;
    }
  }
  Node* target = nullptr;
  switch (vk) {
    case VK_UP: target = row < 0 ? rows[0] : rows[std::max(0, row - 1)]; break;
    case VK_DOWN: target = row < 0 ? rows[0] : rows[std::min(n - 1, row + 1)]; break;
    case VK_HOME: target = rows[0]; break;
    case VK_END: target = rows[n - 1]; break;
    // A page is one row less than fits, so one row stays in view as a landmark. With 6 full rows,
    // Page Up from row 10 goes to 5 and Page Down to 15. Without a caret the count starts at row
    // 0.
    case VK_PRIOR: target = rows[std::max(0, (row < 0 ? 0 : row) - std::max(1, full - 1))]; break;
    case VK_NEXT: target = rows[std::min(n - 1, (row < 0 ? 0 : row) + std::max(1, full - 1))]; break;
    case VK_LEFT:
      if (!cur) break;
      // Left closes an open item first and moves to the parent on the next press. Right is the
      // mirror image: it opens first, then moves to the first child.
      if ((cur->state & TVIS_EXPANDED) && cur->first) Expand(t, cur, TVE_COLLAPSE, true);
      else if (cur->parent != &t->root) target = cur->parent;
      break;
    case VK_BACK:
      if (cur && cur->parent != &t->root) target = cur->parent;
      break;
    case VK_RIGHT:
      if (!cur || !HasChildren(t, cur)) break;
      if (!(cur->state & TVIS_EXPANDED)) Expand(t, cur, TVE_EXPAND, true);
      else target = cur->first;
      break;
    case VK_ADD:
      if (cur) Expand(t, cur, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      if (cur) Expand(t, cur, TVE_COLLAPSE, true);
      break;
    case VK_MULTIPLY:
      if (cur) ExpandAll(t, cur);
      break;
    case VK_SPACE:
      if (cur && Has(t, TVS_CHECKBOXES)) ToggleCheck(t, cur);
      break;
    case VK_RETURN: {
      NMHDR nm{};
      Notify(t, &nm, NM_RETURN);
      break;
    }
    case VK_F2:
      if (cur && Has(t, TVS_EDITLABELS)) EditLabel(t, cur);
      break;
    default: break;
  }
  if (target && Alive(t, target->id)) SelectItem(t, target, TVC_BYKEYBOARD);
}

// Typing selects the next shown item whose label starts with what was typed.
void OnChar(Tree* t, BYTE ch) {
  // If the search ends in half a double-byte character, this byte completes it. Such a byte is
  // accepted whatever its value and does not start a new search, even after a long pause.
  bool midCharacter = EndsWithLeadByte(t->search);
  if (ch < 0x20 && !midCharacter) return;
  DWORD now = GetTickCount();
  // The subtraction is unsigned, so it stays right when the tick count wraps around to zero.
  bool fresh = !midCharacter && (t->search.empty() || now - t->searchTick > kSearchResetMs);
  t->searchTick = now;
  if (fresh) t->search.clear();
  if (fresh && ch == ' ') return;  // Space alone works the check box, not the search
  t->search.push_back(static_cast<char>(ch));
  if (EndsWithLeadByte(t->search)) return;
  std::vector<Node*> rows = Rows(t);
  int n = static_cast<int>(rows.size());
  if (n == 0) return;
  size_t firstLen = _mbclen(reinterpret_cast<const unsigned char*>(t->search.c_str()));
  // Detects one character typed several times. For "aa" the search key becomes "a" and each
  // further press moves to the next item starting with it; "ab" is searched as it stands.
  bool repeated = t->search.size() > firstLen && t->search.size() % firstLen == 0;
  for (size_t k = firstLen; repeated && k < t->search.size(); k += firstLen)
    if (t->search.compare(k, firstLen, t->search, 0, firstLen) != 0) repeated = false;
  std::string key = repeated ? t->search.substr(0, firstLen) : t->search;
  bool restart = repeated || t->search.size() == firstLen;
  int cur = t->caret ? RowOf(t, t->caret) : -1;
  // A single or repeated character starts behind the caret, so that it moves on. A longer text
  // starts at the caret itself, which keeps the selection while it still matches. The search
  // wraps: from the last of n rows, start is n and the first index tried is 0.
  int start = restart ? cur + 1 : std::max(0, cur);
  std::vector<UINT> ids;
  for (Node* r : rows) ids.push_back(r->id);
  for (int k = 0; k < n; ++k) {
    Node* c = NodeById(t, ids[(start + k) % n]);
    if (!c) continue;
    if (StartsWithNoCase(TextOf(t, c), key)) {
      if (Alive(t, c->id)) SelectItem(t, c, TVC_BYKEYBOARD);
      return;
    }
  }
}

// The vertical bar counts rows and the horizontal one pixels, with one indent as the small step
// and one window width as the page.
void OnScroll(Tree* t, int bar, WPARAM wParam) {
  RECT rc = Client(t);
  if (bar == SB_VERT) {
    int full = std::max(1, FullRows(t));
    int n = static_cast<int>(Rows(t).size());
    ScrollTo(t, ScrollTarget(t->hwnd, SB_VERT, wParam, t->top, 1, full, std::max(0, n - full)), t->originX);
  } else {
    int target = ScrollTarget(t->hwnd, SB_HORZ, wParam, t->originX, t->indent, rc.right,
                              std::max(0, t->contentWidth - static_cast<int>(rc.right)));
    ScrollTo(t, t->top, target);
  }
}

void OnWheel(Tree* t, int delta) {
  // Fine-grained wheels send less than one notch at a time, so the rest is carried over. Three
  // moves of 50 make 150, which gives one notch of 120 and leaves 30. The sign is kept in both
  // directions.
  t->wheelRest += delta;
  int notches = t->wheelRest / WHEEL_DELTA;
  if (!notches) return;
  t->wheelRest -= notches * WHEEL_DELTA;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == 0) return;
  // A positive delta means away from the user and scrolls up, hence the minus. The cap of 100 also
  // covers the setting for whole pages, which is a very large number and would overflow the
  // product.
  ScrollTo(t, t->top - notches * static_cast<int>(std::min<UINT>(lines, 100)), t->originX);
}

// ---- Image lists and styles ----------------------------------------------------------

void MakeCheckBoxes(Tree* t) {
  if (t->state) return;
  int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  t->state = CreateCheckBoxImages(cx, cy, true);
  t->ownStateList = t->state != nullptr;
  for (auto& [id, n] : t->nodes)
    if (!(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1);
}

HIMAGELIST SetImageList(Tree* t, int which, HIMAGELIST list) {
  HIMAGELIST old = nullptr;
  if (which == TVSIL_NORMAL) {
    old = t->normal;
    t->normal = list;
  } else if (which == TVSIL_STATE) {
    old = t->state;
    // The control's own list is destroyed and null is returned, so the caller is not handed a list
    // it did not supply. A list set by message belongs to the caller, which gets the previous one
    // back.
    if (t->ownStateList) {
      if (t->state != list) ImageList_Destroy(t->state);
      old = nullptr;
    }
    t->state = list;
    t->ownStateList = false;
  } else {
    return nullptr;
  }
  for (auto& [id, n] : t->nodes) n->textWidth = -1;
  Layout(t);
  InvalidateAll(t);
  return old;
}

HIMAGELIST CreateItemDragImage(Tree* t, Node* n) {
  if (!n) return nullptr;
  int image = t->normal ? ImageOf(t, n) : -1;
  return CreateDragImage(t->normal, image, TextOf(t, n), t->font);
}

// The caller passes the item handle in the first bytes of the rectangle that receives the answer,
// so it is copied out before anything is written. Items inside a collapsed branch give FALSE; rows
// scrolled out of the window still get a rectangle.
BOOL GetItemRect(Tree* t, WPARAM textOnly, RECT* io) {
  if (!io) return FALSE;
  HTREEITEM h;
  std::memcpy(&h, io, sizeof h);
  Node* n = Find(t, h);
  if (!n || RowOf(t, n) < 0) return FALSE;
  ItemRects r = RectsOf(t, n);
  *io = textOnly ? r.label : r.row;
  return TRUE;
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tree* t = Get(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no state and go to the
  // default handling.
  if (!t) {
    if (msg == WM_NCCREATE) {
      t = new Tree;
      t->hwnd = hwnd;
      SetState(hwnd, t);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      if (Has(t, TVS_CHECKBOXES)) MakeCheckBoxes(t);
      Layout(t);
      return 0;
    // Items are deleted here rather than at WM_NCDESTROY, while the window still exists and can
    // report each one to the parent.
    case WM_DESTROY:
      KillTimer(hwnd, kEditTimer);
      if (t->edit) EndEdit(t, false);
      t->caret = nullptr;
      DeleteChildren(t, &t->root);
      if (t->ownStateList && t->state) ImageList_Destroy(t->state);
      t->state = nullptr;
      t->ownStateList = false;
      return 0;
    case WM_NCDESTROY:
      // The state is detached before it is freed, so that a message arriving from here on finds no
      // tree.
      SetState(hwnd, nullptr);
      if (t->boldFont) DeleteObject(t->boldFont);
      delete t;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A device context in wParam means drawing into the caller's surface, so the whole client
      // area is painted even with redraw off.
      if (msg == WM_PRINTCLIENT || wParam) {
        Paint(t, reinterpret_cast<HDC>(wParam), Client(t));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even with redraw off, because they validate the region;
      // without them WM_PAINT would keep coming.
      if (t->redraw) Paint(t, dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wParam);
      for (auto& [id, n] : t->nodes) n->textWidth = -1;
      Layout(t);
      if (LOWORD(lParam)) InvalidateAll(t);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(t->font);
    case WM_SETREDRAW:
      t->redraw = wParam != 0;
      if (t->redraw) {
        Layout(t);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      if (t->edit) EndEdit(t, true);
      Layout(t);
      InvalidateAll(t);
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && Has(t, TVS_CHECKBOXES)) MakeCheckBoxes(t);
      Layout(t);
      InvalidateAll(t);
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateAll(t); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR nm{};
      Notify(t, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      InvalidateNode(t, t->caret);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      OnButtonDown(t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK,
                   msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: OnButtonUp(t, false); return 0;
    case WM_RBUTTONUP:
      if (t->press.state == PressState::Pending && t->press.right) {
        OnButtonUp(t, true);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // lParam names the window that gains the capture. A pending press ends when another window
      // takes it, but not when this one does.
      if (reinterpret_cast<HWND>(lParam) != hwnd) t->press = Press{};
      return 0;
    case WM_CANCELMODE:
      t->press = Press{};
      if (GetCapture() == hwnd) ReleaseCapture();
      if (t->edit) EndEdit(t, false);
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        // The focus may have moved since the click that set the timer, and no editor should open
        // then.
        if (t->caret && HasFocus(t)) EditLabel(t, t->caret);
        return 0;
      }
      break;
    case WM_KEYDOWN: OnKeyDown(t, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: OnChar(t, static_cast<BYTE>(wParam)); return 0;
    case WM_VSCROLL: OnScroll(t, SB_VERT, wParam); return 0;
    case WM_HSCROLL: OnScroll(t, SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL: OnWheel(t, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_COMMAND: return 0;  // the label edit's notices

    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(InsertItem(t, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam)));
    case TVM_DELETEITEM: return DeleteItem(t, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: return Expand(t, Find(t, reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam), false);
    case TVM_GETITEMRECT: return GetItemRect(t, wParam, reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return static_cast<LRESULT>(t->nodes.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
      t->indent = std::max(static_cast<int>(wParam), 4);
      Layout(t);
      InvalidateAll(t);
      return TRUE;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL ? t->normal : wParam == TVSIL_STATE ? t->state : nullptr);
    case TVM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(SetImageList(t, static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(HandleOf(NextItem(t, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam))));
    case TVM_SELECTITEM: {
      UINT code = static_cast<UINT>(wParam) & ~TVSI_NOSINGLEEXPAND;
      auto h = reinterpret_cast<HTREEITEM>(lParam);
      Node* n = Find(t, h);
      // A null handle is allowed and clears the caret or the drop target; a handle that names no
      // item fails.
      if (h && !n) return FALSE;
      switch (code) {
        case TVGN_CARET: return SelectItem(t, n, TVC_UNKNOWN);
        case TVGN_DROPHILITE: {
          Node* old = t->drop;
          t->drop = n;
          InvalidateNode(t, old);
          InvalidateNode(t, n);
          InvalidateNode(t, t->caret);
          return TRUE;
        }
        case TVGN_FIRSTVISIBLE: {
          if (!n) return FALSE;
          UINT id = n->id;
          // The item has to be among the shown rows before it can go to the top, so its ancestors
          // are expanded first. Near the end of the list ScrollTo stops earlier, and the item then
          // stands lower than the first row.
          EnsureVisible(t, n);
          if (!Alive(t, id)) return FALSE;
          ScrollTo(t, RowOf(t, n), t->originX);
          return TRUE;
        }
        default: return FALSE;
      }
    }
    case TVM_GETITEMA: return GetItem(t, reinterpret_cast<TVITEMEXA*>(lParam));
    case TVM_SETITEMA: return SetItem(t, reinterpret_cast<const TVITEMEXA*>(lParam));
    case TVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(t, Find(t, reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t->edit);
    case TVM_ENDEDITLABELNOW: {
      bool had = t->edit != nullptr;
      EndEdit(t, wParam == 0);
      return had;
    }
    case TVM_GETVISIBLECOUNT: return FullRows(t);
    case TVM_HITTEST: {
      auto* hi = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!hi) return 0;
      Hit h = HitTest(t, hi->pt);
      hi->flags = h.flags;
      hi->hItem = HandleOf(h.item);
      return reinterpret_cast<LRESULT>(hi->hItem);
    }
    case TVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(CreateItemDragImage(t, Find(t, reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Node* parent;
      PFNTVCOMPARE compare = nullptr;
      LPARAM param = 0;
      if (msg == TVM_SORTCHILDRENCB) {
        auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!cb || !cb->lpfnCompare) return FALSE;
        parent = IsRootHandle(cb->hParent) ? &t->root : Find(t, cb->hParent);
        compare = cb->lpfnCompare;
        param = cb->lParam;
      } else {
        auto h = reinterpret_cast<HTREEITEM>(lParam);
        parent = IsRootHandle(h) ? &t->root : Find(t, h);
      }
      if (!parent) return FALSE;
      // Sorting moves the rows, so an open edit box would end up over a different item.
      if (t->edit) EndEdit(t, true);
      SortChildren(t, parent, wParam != 0, compare, param);
      t->rowsDirty = true;
      Layout(t);
      InvalidateAll(t);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(t, Find(t, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETISEARCHSTRINGA: {
      if (GetTickCount() - t->searchTick > kSearchResetMs) t->search.clear();
      // The caller's buffer needs room for the terminator. Calling first with a null lParam
      // returns the length without it.
      if (lParam) CopyText(t->search, reinterpret_cast<LPSTR>(lParam), static_cast<int>(t->search.size()) + 1);
      return static_cast<LRESULT>(t->search.size());
    }
    case TVM_SETTOOLTIPS: {
      HWND old = t->tooltips;
      t->tooltips = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(t->tooltips);
    case TVM_SETINSERTMARK: {
      Node* old = t->insertMark;
      t->insertMark = Find(t, reinterpret_cast<HTREEITEM>(lParam));
      t->insertAfter = wParam != 0;
      InvalidateNode(t, old);
      InvalidateNode(t, t->insertMark);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(t);
      // The low word is read as signed, so 0xFFFF becomes -1 and restores the default height.
      // Without TVS_NONEVENHEIGHT an odd height is rounded down: 17 becomes 16, and 1 is raised to
      // 2.
      int h = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      if (h == -1 || h <= 0) t->itemHeight = -1;
      else t->itemHeight = Has(t, TVS_NONEVENHEIGHT) ? h : std::max(2, h & ~1);
      Layout(t);
      InvalidateAll(t);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(t);
    case TVM_SETBKCOLOR: {
      COLORREF old = t->bk;
      t->bk = static_cast<COLORREF>(lParam) == CLR_DEFAULT ? CLR_NONE : static_cast<COLORREF>(lParam);
      InvalidateAll(t);
      return static_cast<LRESULT>(old);
    }
    case TVM_SETTEXTCOLOR: {
      COLORREF old = t->text;
      t->text = static_cast<COLORREF>(lParam) == CLR_DEFAULT ? CLR_NONE : static_cast<COLORREF>(lParam);
      InvalidateAll(t);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(t->bk == CLR_NONE ? static_cast<COLORREF>(-1) : t->bk);
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(t->text == CLR_NONE ? static_cast<COLORREF>(-1) : t->text);
    case TVM_SETSCROLLTIME: {
      UINT old = t->scrollTime;
      t->scrollTime = static_cast<UINT>(wParam);
      return old;
    }
    case TVM_GETSCROLLTIME: return t->scrollTime;
    case TVM_SETINSERTMARKCOLOR: {
      COLORREF old = t->insertColor;
      t->insertColor = static_cast<COLORREF>(lParam);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETINSERTMARKCOLOR: return static_cast<LRESULT>(t->insertColor);
    case TVM_GETITEMSTATE: {
      Node* n = Find(t, reinterpret_cast<HTREEITEM>(wParam));
      return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_SETLINECOLOR: {
      COLORREF old = t->line;
      t->line = static_cast<COLORREF>(lParam);
      InvalidateAll(t);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETLINECOLOR: return static_cast<LRESULT>(t->line);
    case TVM_SETEXTENDEDSTYLE: {
      DWORD old = t->exStyle;
      // A mask of 0 means all bits. With old style 0x04, mask 0x10 and value 0x30, the result is
      // 0x14: the bit outside the mask stays and the value counts just within it.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      t->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return 0;  // S_OK
    }
    case TVM_GETEXTENDEDSTYLE: return t->exStyle;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// CS_DBLCLKS makes Windows send the double-click messages that OnButtonDown depends on; without it
// the second press would arrive as an ordinary one.
void Register() { RegisterControlClass(WC_TREEVIEWA, TreeProc, CS_DBLCLKS, 0, IDC_ARROW, nullptr); }

ControlClassRegistrar registrar(Register);

}  // namespace
}  // namespace platform::ctl
