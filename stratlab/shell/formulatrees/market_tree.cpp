// The tree of the host's market formulas: four folders (indicators, ShowMe, PaintBar,
// systems) in each of two sections, a kind hidden where the host's abilities forbid it.
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/shell/formulatrees.h"
#include "stratengine/ifsystemchart.h"

namespace {

// The string under this ID holds all eight texts, and each is picked by section * 4 + kind, so
// section 1, kind 2 takes text 6.
constexpr UINT kFolderTexts = 8015;  // four folders of the first section, then of the second

// strnlen stops at the array's size, so a name that fills szName with no terminator is still read
// within bounds.
CString MarketName(const MarketFormulaRecord& record) {
  CString name(record.szName, static_cast<int>(strnlen(record.szName, sizeof record.szName)));
  name.Trim();
  return name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFormulaMarketTreeCtrl, CShortCutTreeCtrl)

BEGIN_MESSAGE_MAP(CFormulaMarketTreeCtrl, CShortCutTreeCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CFormulaMarketTreeCtrl::OnDblClick)
  ON_NOTIFY_REFLECT(NM_CLICK, &CFormulaMarketTreeCtrl::OnClick)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CFormulaMarketTreeCtrl::OnBeginDrag)
END_MESSAGE_MAP()

CFormulaMarketTreeCtrl::CFormulaMarketTreeCtrl(MarketFormulaLists* pLists) : m_pLists(pLists) {}
CFormulaMarketTreeCtrl::~CFormulaMarketTreeCtrl() = default;

int CFormulaMarketTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CShortCutTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetImageList(GetSharedImageList(), TVSIL_NORMAL);
  // With no chart link or no host this stays 0, and no kind is hidden.
  unsigned int abilities = 0;
  if (CIFSystemChart* host = m_pChartLink ? m_pChartLink->ShortCutHost() : nullptr) host->TivGetLimitAbility(abilities);
  for (int section = 0; section < 2; ++section)
    for (int kind = 0; kind < 4; ++kind) {
      // Lists run five to a section but folders four, so the two indexes differ: section 1, kind 2
      // reads list 7 and fills folder 6.
      CPtrArray* list = m_pLists ? m_pLists->lists[section * 5 + kind] : nullptr;
      // A set bit hides its kind in both sections: abilities 5 (binary 101) drops kinds 0 and 2.
      if (!list || (abilities & (1u << kind))) continue;
      HTREEITEM& folder = m_folders[section * 4 + kind];
      const CString text = legacykit::ExtractSubString(kFolderTexts, section * 4 + kind);
      // Kinds 0 to 2 get a folder even when empty; kind 3 gets one only at its first matching
      // record.
      if (kind < 3) folder = InsertItem(text, 0, 1);
      for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        auto* record = static_cast<MarketFormulaRecord*>(list->GetAt(i));
        if (!record || record->nMarketType != kind) continue;
        if (!folder) folder = InsertItem(text, 0, 1);
        HTREEITEM item = InsertItem(MarketName(*record), 2 + 2 * kind, 3 + 2 * kind, folder);
        // The item points at the record itself, so records must outlive the tree items. Folders
        // keep data 0, which is how the handlers tell them from formulas.
        SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
      }
    }
  // Expanding waits until the children exist, because a tree item without children does not
  // expand.
  for (HTREEITEM folder : m_folders)
    if (folder) Expand(folder, TVE_EXPAND);
  return 0;
}

// Loading reads the two ints and drops them; both branches must move the archive by the same
// amount.
void CFormulaMarketTreeCtrl::Serialize(CArchive& ar) {
  int first = 1, second = 1;
  if (ar.IsStoring())
    ar << first << second;
  else
    ar >> first >> second;
}

void CFormulaMarketTreeCtrl::ActOn(HTREEITEM hItem) {
  auto* record = hItem ? reinterpret_cast<MarketFormulaRecord*>(GetItemData(hItem)) : nullptr;
  if (!record || !m_pChartLink) return;
  static const int kKinds[] = {KIND_INDICATOR, KIND_SHOWME, KIND_PAINTBAR, KIND_SIGNAL};
  // Indexed by market type like kKinds, but in another order: type 1 gives 2 and type 3 gives 1.
  static const int kClasses[] = {0, 2, 3, 1};
  const int type = record->nMarketType;
  if (type < 0 || type > 3) return;
  MarketFormulaRequest request;
  request.info.name = MarketName(*record);
  request.info.kind = kKinds[type];
  request.nValue22 = record->nValue22;
  request.nValue26 = record->nValue26;
  request.nValue4 = record->nValue4;
  request.nValue8 = record->nValue8;
  request.cFlag = record->cFlag;
  m_pChartLink->ShortCutAddMarketFormula(&request, kClasses[type], 0, 1);
}

void CFormulaMarketTreeCtrl::OnDblClick(NMHDR*, LRESULT* pResult) {
  ActOn(ClickedItem(TRUE));
  *pResult = 0;
}

void CFormulaMarketTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  ActOn(ClickedItem(FALSE));
  *pResult = 0;
}

void CFormulaMarketTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  auto* record = item ? reinterpret_cast<MarketFormulaRecord*>(GetItemData(item)) : nullptr;
  if (!record) return;
  static const int32_t kDragKinds[] = {kDragMarketIndicator, kDragMarketShowMe, kDragMarketPaintBar, kDragMarketSignal};
  MarketFormulaDragInfo info;
  info.cFlag = record->cFlag;
  // An unknown type is dragged as -1, whereas ActOn stops on it.
  info.nObjectKind = record->nMarketType >= 0 && record->nMarketType <= 3 ? kDragKinds[record->nMarketType] : -1;
  std::memcpy(info.szName, record->szName, sizeof info.szName);
  info.nValue4 = record->nValue4;
  info.nValue8 = record->nValue8;
  info.nValue22 = record->nValue22;
  info.nValue26 = record->nValue26;
  DragObjectInfo object;
  object.nObjectKind = info.nObjectKind;
  // The extra data is a stack address, valid until this handler returns.
  object.pExtra = &info;
  RunTivDrag(this, 2, &object);
}
