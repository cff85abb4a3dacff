// CQVGrid's column layouts: the columns a user chose, their order and widths, kept per screen
// and grid in .\gridCell.xml, read at set-up and written when the widths change.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace {

constexpr char kLayoutFile[] = ".\\gridCell.xml";
// A screen loaded from this path gets an empty key from LayoutKey, so no layout is read or written
// for it.
constexpr char kPreviewPath[] = ".\\map\\Builder\\Preview.tmp";
constexpr LONG kHidden = static_cast<LONG>(0x80000000);
constexpr char kLayoutNotSaved[] = "열 설정을 gridCell.xml에 저장할 수 없습니다.";

// Returns null when the XML class cannot be created. Loading is set to synchronous, so the loaded
// flag is final when the load call returns.
IXMLDOMDocument2Ptr NewLayoutDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) return nullptr;
  document->Putasync(VARIANT_FALSE);
  return document;
}

// The layout file into the document; false when it is missing or no XML.
bool LoadLayoutFile(IXMLDOMDocument2Ptr document) {
  std::ifstream in(platform::ResolvePath(kLayoutFile), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // A success code alone is not enough: the parser must also report the text as loaded.
  return SUCCEEDED(platform::xml::LoadXmlText(document, text, &loaded)) && loaded == VARIANT_TRUE;
}

// The document replaces the layout file whole, or the file stays as it was.
bool SaveLayoutFile(IXMLDOMDocument2Ptr document) {
  std::string text;
  // The text is produced before the file is touched, so a failure here leaves the file alone.
  if (FAILED(platform::xml::GetXmlText(document, &text))) return false;
  return platform::WriteFileAtomically(platform::ResolvePath(kLayoutFile), text);
}

// A document with another root name, or with none, gives null; the saving methods then start a new
// document and LoadColumnLayout finds no layout.
IXMLDOMElementPtr LayoutRoot(IXMLDOMDocument2Ptr document) {
  IXMLDOMElementPtr root = document->GetdocumentElement();
  return root != nullptr && CString(static_cast<const char*>(root->GetnodeName())) == "GridCell" ? root : nullptr;
}

// A new document of the declaration and the root.
IXMLDOMElementPtr StartLayoutDocument(IXMLDOMDocument2Ptr document) {
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // The load result needs no check of its own, since LayoutRoot returns null if the root did not
  // come into being.
  platform::xml::LoadXmlText(document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell/>", &loaded);
  return LayoutRoot(document);
}

// The Grid element of a key, found by comparing its Name (a key may hold any character).
IXMLDOMElementPtr FindLayout(IXMLDOMElementPtr root, const CString& strKey) {
  // Accepting null lets LoadColumnLayout pass the result of LayoutRoot straight in.
  if (root == nullptr) return nullptr;
  IXMLDOMNodeListPtr children = root->GetchildNodes();
  for (long i = 0; children != nullptr && i < children->Getlength(); ++i) {
    // The assignment asks the node for the element interface, so text and comment nodes come out
    // null and are skipped below.
    IXMLDOMElementPtr element = children->Getitem(i);
    if (element == nullptr || CString(static_cast<const char*>(element->GetnodeName())) != "Grid") continue;
    std::string name;
    if (platform::xml::GetAttributeText(element, "Name", &name) == S_OK && CString(name.c_str()) == strKey)
      return element;
  }
  return nullptr;
}

// Returns the cells in document order, and that order carries meaning: entry k describes grid
// column k.
std::vector<IXMLDOMElementPtr> CellInfos(IXMLDOMElementPtr grid) {
  std::vector<IXMLDOMElementPtr> cells;
  IXMLDOMNodeListPtr children = grid->GetchildNodes();
  for (long i = 0; children != nullptr && i < children->Getlength(); ++i) {
    IXMLDOMElementPtr element = children->Getitem(i);
    if (element != nullptr && CString(static_cast<const char*>(element->GetnodeName())) == "CellInfo")
      cells.push_back(element);
  }
  return cells;
}

IXMLDOMElementPtr NewLayout(IXMLDOMDocument2Ptr document, IXMLDOMElementPtr root, const CString& strKey) {
  IXMLDOMElementPtr grid = document->createElement("Grid");
  platform::xml::SetAttributeText(grid, "Name", strKey);
  root->appendChild(grid);
  return grid;
}

// Index is the form's body column, not the grid position: body column 2 shown 80 wide becomes
// Index="2" Size="80".
void AddCellInfo(IXMLDOMDocument2Ptr document, IXMLDOMElementPtr grid, LONG nIndex, LONG nSize) {
  IXMLDOMElementPtr cell = document->createElement("CellInfo");
  platform::xml::SetAttributeText(cell, "Index", std::to_string(nIndex).c_str());
  platform::xml::SetAttributeText(cell, "Size", std::to_string(nSize).c_str());
  grid->appendChild(cell);
}

}  // namespace

// The key is the screen's file name without folder and extension, an underscore and the grid's
// name: "map\order.scr" with grid "List" gives "order_List". An empty key means that no layout is
// kept.
CString CQVGrid::LayoutKey() const {
  CScreenManager* manager = OwningManager();
  formparts::CBaseGrid* grid = GridObject();
  if (manager == nullptr || grid == nullptr) return CString();
  const CString path = manager->GetScreenPath();
  if (path.IsEmpty() || path.CompareNoCase(kPreviewPath) == 0) return CString();
  // Either separator may end the folder part. Without one the result is -1, and the name starts at
  // 0.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  int dot = path.ReverseFind('.');
  // A dot inside the folder part is no extension: in "a.b\order" the dot is at 1 and the slash at
  // 3, so the name runs to the end.
  if (dot <= slash) dot = path.GetLength();
  return path.Mid(slash + 1, dot - slash - 1) + "_" + grid->GetName();
}

// Translates a grid column to the form's body column. With the map {2, 0}, grid columns 0 and 1
// give 2 and 0, and 2 gives -1; with no map in use the column comes back unchanged.
LONG CQVGrid::BodyColumnOf(int nGridCol) const {
  if (m_bColumnMapInUse)
    return nGridCol >= 0 && nGridCol < static_cast<int>(m_columnMap.size()) ? m_columnMap[static_cast<size_t>(nGridCol)]
                                                                              : -1;
  return nGridCol;
}

// Writes the display column into the form's cells of one body column; kHidden hides it. The
// window's grid is not changed, so the caller has to build its columns afterwards.
void CQVGrid::ShowBodyColumn(LONG nBodyCol, LONG nDisplayCol, bool bAllRows) {
  formparts::CBaseGrid* grid = GridObject();
  if (nBodyCol < 0 || nBodyCol >= grid->GetCol()) return;
  // With two heading rows and three body rows, bAllRows covers rows -2 to 2; without it only
  // heading row -1 and body row 0 are set.
  const LONG first = bAllRows ? -grid->GetTHCount() : -1;
  const LONG last = bAllRows ? grid->GetRow() : 1;
  for (LONG row = first; row < last; ++row)
    if (formparts::CBaseGridCell* cell = grid->GetCell(nBodyCol, row)) cell->SetCol(nDisplayCol);
}

// Returns the number of grid columns to build: the stored layout's count if it applies, else the
// form's own count with the cells untouched.
int CQVGrid::LoadColumnLayout() {
  formparts::CBaseGrid* grid = GridObject();
  const int formCols = static_cast<int>(grid->GetCol());
  // Stored ahead of the early returns, because EditDSPSetting and the two saving methods read the
  // key from here even when no layout was found.
  m_strLayoutKey = LayoutKey();
  const CString key = m_strLayoutKey;
  if (key.IsEmpty() || !(grid->IsEditCell() || grid->GetUseColSize() == 1)) return formCols;
  IXMLDOMDocument2Ptr document = NewLayoutDocument();
  if (document == nullptr || !LoadLayoutFile(document)) return formCols;
  IXMLDOMElementPtr layout = FindLayout(LayoutRoot(document), key);
  if (layout == nullptr) return formCols;
  const std::vector<IXMLDOMElementPtr> cells = CellInfos(layout);
  // Only a layout of the form's own columns applies.
  std::vector<LONG> map;
  std::vector<LONG> sizes;
  // The entries are collected and checked before a cell is changed, so one bad Index rejects the
  // whole layout without leaving the form half rearranged.
  for (const IXMLDOMElementPtr& cell : cells) {
    std::string index;
    std::string size;
    platform::xml::GetAttributeText(cell, "Index", &index);
    platform::xml::GetAttributeText(cell, "Size", &size);
    const LONG body = std::atol(index.c_str());
    // A missing Index would read as 0 through atol and pass for the first column, hence the test
    // for empty text. With 5 form columns, 0 to 4 are accepted.
    if (index.empty() || body < 0 || body >= formCols) return formCols;
    map.push_back(body);
    // A missing or negative Size becomes width 0.
    sizes.push_back(std::max(0L, std::atol(size.c_str())));
  }
  if (map.empty()) return formCols;
  for (LONG c = 0; c < formCols; ++c) ShowBodyColumn(c, kHidden, true);
  const LONG sh = grid->GetSHCount();
  for (size_t k = 0; k < map.size(); ++k) {
    ShowBodyColumn(map[k], sh + static_cast<LONG>(k), true);
    // Column info is indexed by the body column, not by the display place: with sh 1, body column
    // 2 has info 3 even when it is shown first.
    if (formparts::CColumnInfo* info = grid->GetColumnInfo(static_cast<int>(sh + map[k]))) {
      LONG left = 0;
      LONG right = 0;
      info->GetPos(left, right);
      // The left edge stays and the right one moves, so the info takes on the stored width.
      info->SetPos(left, left + sizes[k]);
    }
  }
  m_columnMap = map;
  m_bColumnMapInUse = TRUE;
  return static_cast<int>(map.size());
}

// Writes the current widths under the key LoadColumnLayout stored. Nothing is written unless
// widths have changed and the form keeps column sizes.
void CQVGrid::SaveColumnWidths() {
  formparts::CBaseGrid* grid = GridObject();
  if (!m_bWidthsChanged || grid == nullptr || grid->GetUseColSize() != 1) return;
  const CString key = m_strLayoutKey;
  if (key.IsEmpty()) return;
  IXMLDOMDocument2Ptr document = NewLayoutDocument();
  if (document == nullptr) return;
  // A missing file, text that does not parse and a foreign root all end in a fresh document.
  IXMLDOMElementPtr root = LoadLayoutFile(document) ? LayoutRoot(document) : nullptr;
  if (root == nullptr) root = StartLayoutDocument(document);
  if (root == nullptr) return;
  IXMLDOMElementPtr layout = FindLayout(root, key);
  if (layout != nullptr) {
    const std::vector<IXMLDOMElementPtr> cells = CellInfos(layout);
    // For a stored layout only Size is rewritten, matched by position; Index and thus the chosen
    // order stay. The loop stops at the shorter of the entries and the grid's columns.
    for (size_t k = 0; k < cells.size() && static_cast<int>(k) < GetNumberCols(); ++k)
      platform::xml::SetAttributeText(cells[k], "Size", std::to_string(GetColWidth(static_cast<int>(k))).c_str());
  } else {
    layout = NewLayout(document, root, key);
    // BodyColumnOf turns the grid position into the form's column, which is what LoadColumnLayout
    // expects in Index.
    for (int k = 0; k < GetNumberCols(); ++k) AddCellInfo(document, layout, BodyColumnOf(k), GetColWidth(k));
  }
  SaveLayoutFile(document);
}

// Returns FALSE only when no XML document can be created, which makes EditDSPSetting show its
// message. A failed write has its own message here and still returns TRUE.
BOOL CQVGrid::SaveColumnChoice(const std::vector<LONG>& columns) {
  formparts::CBaseGrid* grid = GridObject();
  const CString key = m_strLayoutKey;
  if (key.IsEmpty()) return TRUE;
  IXMLDOMDocument2Ptr document = NewLayoutDocument();
  if (document == nullptr) return FALSE;
  IXMLDOMElementPtr root = LoadLayoutFile(document) ? LayoutRoot(document) : nullptr;
  if (root == nullptr) root = StartLayoutDocument(document);
  if (root == nullptr) return TRUE;
  while (IXMLDOMElementPtr old = FindLayout(root, key)) root->removeChild(old);
  // Earlier elements of this key are gone by now, so the new one is the single match for
  // FindLayout.
  IXMLDOMElementPtr layout = NewLayout(document, root, key);
  const LONG sh = grid->GetSHCount();
  for (LONG body : columns) {
    formparts::CColumnInfo* info = grid->GetColumnInfo(static_cast<int>(sh + body));
    // The width comes from the form's column info rather than from the window; a column without
    // info is stored with 0.
    AddCellInfo(document, layout, body, info != nullptr ? info->GetWidth() : 0);
  }
  if (!SaveLayoutFile(document)) AfxMessageBox(kLayoutNotSaved, MB_OK);  // the file stays as it was
  return TRUE;
}
