// The menu view's editing: the context menu and its commands, the keys, appending
// screens, moving entries, and the drag source and drops of entries and screens.
#include <algorithm>
#include <cstring>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "navigator/menueditor.h"
#include "navigator/menuview.h"

// ---- Drag source ----

CMenuOleDragDropSource::CMenuOleDragDropSource(CWnd* pSource) : m_pSource(pSource) {
  if (CWnd* pMain = AfxGetMainWnd())
    m_hCursor = reinterpret_cast<HCURSOR>(
        pMain->SendMessage(WM_TIV_GET_SHARED_CURSOR, 0, static_cast<LPARAM>(CMenuView::kCursorMove)));
}

BOOL CMenuOleDragDropSource::IsOutside() {
  m_bFirstFeedback = 0;
  if (m_pSource == nullptr || m_pSource->GetSafeHwnd() == nullptr) return TRUE;
  CRect rect;
  m_pSource->GetWindowRect(&rect);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  return !rect.PtInRect(cursor);
}

SCODE CMenuOleDragDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  if (bEscapePressed) return DRAGDROP_S_CANCEL;
  if ((dwKeyState & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
  if (IsOutside() && m_hCursor) ::SetCursor(m_hCursor);
  return S_OK;
}

SCODE CMenuOleDragDropSource::GiveFeedback(DROPEFFECT dropEffect) {
  const BOOL first = m_bFirstFeedback;
  if (IsOutside()) {
    if (m_hCursor) ::SetCursor(m_hCursor);
    return S_OK;
  }
  if (first || dropEffect == DROPEFFECT_NONE) return DRAGDROP_S_USEDEFAULTCURSORS;
  return S_OK;  // the cursor the view set stays
}

// ---- Helpers ----

MAINMENU CMenuView::BlankRecord() {
  MAINMENU record;
  std::memset(&record, ' ', sizeof(record));
  return record;
}

INT_PTR CMenuView::EditRecord(MAINMENU* pRecord) {
  CMenuPropertySheet sheet(this, pRecord, m_nMode);
  return sheet.DoModal();
}

int CMenuView::IndexOf(const MENUDRAWINFO* pInfo) const {
  const auto it = std::find(m_entries.begin(), m_entries.end(), pInfo);
  return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

int CMenuView::InsertEntry(int nIndex, const MAINMENU& record) {
  nIndex = std::clamp(nIndex, 0, GetEntryCount());
  auto* entry = new MENUDRAWINFO(record);
  entry->selected = 1;
  m_entries.insert(m_entries.begin() + nIndex, entry);
  if (record.kind != 'P') return 1;
  MAINMENU end = record;
  end.kind = 'X';
  std::memset(end.title, ' ', sizeof(end.title));
  m_entries.insert(m_entries.begin() + nIndex + 1, new MENUDRAWINFO(end));
  return 2;
}

int CMenuView::PopupEnd(int nIndex) const {
  int nest = 0;
  for (int i = nIndex + 1; i < GetEntryCount(); ++i) {
    const char kind = m_entries[static_cast<size_t>(i)]->Kind();
    if (kind == 'P') {
      ++nest;
    } else if (kind == 'X') {
      if (nest == 0) return i;
      --nest;
    }
  }
  return -1;
}

int CMenuView::MarkSelection(bool* pPopup) {
  int first = -1;
  if (pPopup) *pPopup = false;
  for (int i = 0; i < GetEntryCount(); ++i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (!p->selected || p->marked) continue;
    p->marked = 1;
    if (first < 0) first = i;
    if (p->Kind() != 'P') continue;
    if (pPopup) *pPopup = true;
    const int end = PopupEnd(i);
    const int last = end < 0 ? GetEntryCount() - 1 : end;
    for (int j = i + 1; j <= last; ++j) m_entries[static_cast<size_t>(j)]->marked = 1;
    i = last;
  }
  return first;
}

int CMenuView::IsExistMenu(void* pRecord) {
  const auto* m = static_cast<const MAINMENU*>(pRecord);
  if (m == nullptr) return 0;
  for (const MENUDRAWINFO* p : m_entries)
    if (p->record && std::memcmp(p->record->screenNo, m->screenNo, sizeof(m->screenNo)) == 0) return 1;
  return 0;
}

int CMenuView::CheckExistMenu(void* pRecord, int bAsk) {
  const auto* m = static_cast<const MAINMENU*>(pRecord);
  if (m == nullptr) return 0;
  if (m->kind != 'N') return 1;
  const bool clash = std::any_of(m_entries.begin(), m_entries.end(), [m](const MENUDRAWINFO* p) {
    return p->record && p->Kind() != 'N' && std::memcmp(p->record->screenNo, m->screenNo, 4) == 0;
  });
  if (!clash) return 1;
  if (!bAsk) return 0;
  return ScreenMsgBox(0, kDuplicateQuestion, this, MB_YESNO | MB_ICONINFORMATION) == IDYES ? 1 : 0;
}

// ---- Commands ----

BOOL CMenuView::EditNewRecord(MAINMENU& record) {
  if (EditRecord(&record) != IDOK) {
    m_bModified = 1;
    return FALSE;
  }
  DelSelect();
  return CheckExistMenu(&record, 1) ? TRUE : FALSE;
}

void CMenuView::OnInsert() {
  if (m_pCurrent == nullptr || m_nCurrentIndex == -1) return;
  MAINMENU record = BlankRecord();
  if (!EditNewRecord(record)) return;
  const int at = m_nCurrentIndex;
  InsertEntry(at, record);
  m_pCurrent = Entry(at);
  ReCalcRect(at, true);
  m_bModified = 1;
}

void CMenuView::OnAdd() {
  MAINMENU record = BlankRecord();
  if (!EditNewRecord(record)) return;
  const int at = (m_pCurrent == nullptr || m_nCurrentIndex < 0) ? 0 : m_nCurrentIndex + 1;
  InsertEntry(at, record);
  m_pCurrent = Entry(at);
  m_nCurrentIndex = at;
  ReCalcRect(at, true);
  m_bModified = 1;
}

void CMenuView::OnModify() {
  if (m_pCurrent == nullptr || m_nCurrentIndex < 0 || m_pCurrent->record == nullptr) return;
  const int index = IndexOf(m_pCurrent);
  if (index < 0) return;
  MAINMENU edited = *m_pCurrent->record;
  if (EditRecord(&edited) != IDOK) return;
  DelSelect();
  if (!CheckExistMenu(&edited, 1)) return;
  MENUDRAWINFO* entry = m_pCurrent;
  const MAINMENU before = *entry->record;
  if (before.kind == 'P' && edited.kind != 'P') {
    const int end = PopupEnd(index);
    for (int i = (end < 0 ? GetEntryCount() - 1 : end); i > index; --i) DelMenuInfo(i);
    m_openPopups.clear();
  } else if (before.kind == 'P') {
    const int end = PopupEnd(index);
    if (end >= 0 && std::memcmp(before.level, edited.level, sizeof(edited.level)) != 0)
      std::memcpy(&Entry(end)->record->viewMode, &edited.viewMode, 5);
  } else if (edited.kind == 'P') {
    MAINMENU close = edited;
    close.kind = 'X';
    std::memset(close.title, ' ', sizeof(close.title));
    m_entries.insert(m_entries.begin() + index + 1, new MENUDRAWINFO(close));
  }
  *entry->record = edited;
  entry->caption = MakeCaption(entry->record);
  entry->rect.right = entry->rect.left + CaptionWidth(entry->caption);
  entry->selected = 1;
  m_pCurrent = entry;
  m_nCurrentIndex = index;
  ReCalcRect(index, true);
  m_bModified = 1;
}

void CMenuView::OnDel() {
  bool popup = false;
  for (MENUDRAWINFO* p : m_entries) p->marked = 0;
  const int first = MarkSelection(&popup);
  if (first < 0) return;
  if (popup && ScreenMsgBox(0, kDeleteQuestion, this, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    for (MENUDRAWINFO* p : m_entries) p->marked = 0;
    return;
  }
  CloseAllPopups();
  int lowest = GetEntryCount();
  for (int i = GetEntryCount() - 1; i >= 0; --i) {
    if (!m_entries[static_cast<size_t>(i)]->marked) continue;
    DelMenuInfo(i);
    lowest = i;
  }
  m_bModified = 1;
  m_pCurrent = nullptr;
  m_nCurrentIndex = -1;
  ReCalcRect(lowest, true);
  m_pCurrent = nullptr;
  m_nCurrentIndex = -1;
}

void CMenuView::OnCancel() { DelSelect(); }

void CMenuView::EndAdd(void* pRecord) {
  if (pRecord == nullptr || m_pCurrent == nullptr || m_nCurrentIndex == -1) return;
  const MENUDRAWINFO* current = m_pCurrent;
  const int depth = current->Kind() == 'P' ? current->depth : current->depth - 1;
  int end = -1;
  for (int i = m_nCurrentIndex; i < GetEntryCount(); ++i) {
    const MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->Kind() == 'X' && p->depth == depth) {
      end = i;
      break;
    }
  }
  if (end < 0) return;
  DelSelect();
  if (!CheckExistMenu(pRecord, 1)) return;
  auto* entry = new MENUDRAWINFO(*static_cast<const MAINMENU*>(pRecord));
  entry->selected = 1;
  m_entries.insert(m_entries.begin() + end, entry);
  int index = end;
  NormalisePlaceholders(index);
  ReDrawMenu();
  m_bModified = 1;
}

void CMenuView::MoveMenu() {
  if (m_nTargetIndex < 0 || m_nTargetIndex >= GetEntryCount()) return;
  for (MENUDRAWINFO* p : m_entries) p->marked = 0;
  const int first = MarkSelection(nullptr);
  if (first < 0 || first == m_nTargetIndex) {
    for (MENUDRAWINFO* p : m_entries) p->marked = 0;
    return;
  }
  CloseAllPopups();
  m_openPopups.clear();
  int destination = m_nTargetIndex;
  std::vector<MENUDRAWINFO*> taken;
  for (int i = GetEntryCount() - 1; i >= 0; --i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (!p->marked) continue;
    taken.push_back(p);
    m_entries.erase(m_entries.begin() + i);
    if (i < destination) --destination;
  }
  std::reverse(taken.begin(), taken.end());
  for (MENUDRAWINFO* p : taken) p->marked = 0;
  m_entries.insert(m_entries.begin() + destination, taken.begin(), taken.end());
  m_bModified = 1;
  m_nCurrentIndex = m_pCurrent ? IndexOf(m_pCurrent) : -1;
  ReCalcRect(destination, true);
}

// ---- Mouse and keys ----

void CMenuView::DragEntry() {
  if (m_pCurrent == nullptr) return;
  CMenuDragItem item(MENU_DRAG_ENTRIES, m_pCurrent);
  HGLOBAL hGlobal = MakeMenuDragPayload(this, MENU_DRAG_ENTRIES, item.Id());
  if (hGlobal == nullptr) return;
  auto* source = new COleDataSource;  // frees the block with itself
  source->CacheGlobalData(MenuDragDropFormat(), hGlobal);
  CMenuOleDragDropSource dropSource(this);
  source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
  source->InternalRelease();
  // However the drag ended (dropped elsewhere, cancelled), no marker of it stays here.
  RemoveMarker();
  m_nTargetIndex = -1;
}

void CMenuView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  (void)nFlags;
  const int index = FindIdx(point);
  if (index < 0) return;
  if (m_pCurrent) m_pCurrent->selected = 0;
  MENUDRAWINFO* entry = Entry(index);
  m_pCurrent = entry;
  m_nCurrentIndex = index;
  entry->selected = 1;
  DrawMenu();
  if (entry->record) OnModify();
}

CMenu* CMenuView::PrepareContextMenu(CPoint point, CMenu& menu) {
  if (!menu.LoadMenu(kContextMenu)) return nullptr;
  CMenu* popup = menu.GetSubMenu(1);
  if (popup == nullptr) return nullptr;
  const int index = FindIdx(point);
  if (index < 0) {
    popup->RemoveMenu(ID_MENU_INSERT, MF_BYCOMMAND);
    if (point.y > m_nBarBottom && !m_entries.empty()) {
      popup->RemoveMenu(ID_MENU_ADD, MF_BYCOMMAND);
    } else {
      // Add then appends after the last entry.
      m_nTargetIndex = -1;
      m_nCurrentIndex = GetEntryCount() - 1;
      m_pCurrent = m_entries.empty() ? nullptr : m_entries.back();
    }
    popup->RemoveMenu(ID_MENU_DELETE, MF_BYCOMMAND);
    popup->RemoveMenu(ID_MENU_MODIFY, MF_BYCOMMAND);
  } else if (m_pCurrent == nullptr) {
    for (UINT id : {ID_MENU_INSERT, ID_MENU_ADD, ID_MENU_DELETE, ID_MENU_MODIFY}) popup->RemoveMenu(id, MF_BYCOMMAND);
  } else if (CountSelectMenu() > 1) {
    for (UINT id : {ID_MENU_INSERT, ID_MENU_ADD, ID_MENU_MODIFY}) popup->RemoveMenu(id, MF_BYCOMMAND);
  }
  return popup;
}

void CMenuView::OnRButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  CMenu menu;
  CMenu* popup = PrepareContextMenu(point, menu);
  if (popup == nullptr) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

BOOL CMenuView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYUP) {
    if (pMsg->wParam == VK_INSERT)
      OnInsert();
    else if (pMsg->wParam == VK_DELETE)
      OnDel();
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- Drops ----

BOOL CMenuView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  (void)dropEffect;
  MENU_DRAGDROP_INFO info{};
  if (!CMenuOleDragDropTarget::ReadMenuDragDropInfo(pDataObject, &info)) return FALSE;
  BOOL result = TRUE;
  if (info.nKind == MENU_DRAG_SCREENS) {
    CPtrArray* records = CMenuOleDragDropTarget::PayloadRecords(info);
    if (records == nullptr || m_pCurrent == nullptr || m_nCurrentIndex < 0) {
      result = FALSE;
    } else {
      const int first = m_nCurrentIndex;
      int at = first;
      for (INT_PTR i = 0; i < records->GetSize(); ++i) {
        auto* record = static_cast<MAINMENU*>(records->GetAt(i));
        DelSelect();
        if (!CheckExistMenu(record, 1)) {
          result = FALSE;
          break;
        }
        at += InsertEntry(at, *record);
      }
      // Screens inserted before a declined one stay, laid out and to be saved.
      if (at > first) {
        m_bModified = 1;
        m_pCurrent = Entry(first);
        ReCalcRect(first, true);
      }
    }
  } else if (info.nKind == MENU_DRAG_ENTRIES) {
    // Another view's entry names that view's list, not this one's.
    MENUDRAWINFO* entry = CMenuOleDragDropTarget::PayloadEntry(info);
    const int index = PayloadWindow(info.hSourceWnd) == GetSafeHwnd() ? IndexOf(entry) : -1;
    if (index < 0) {
      result = FALSE;
    } else if (FindIdxNear(point) < 0) {
      OnDel();
    } else {
      m_pCurrent = entry;
      m_nCurrentIndex = index;
      entry->selected = 1;
      MoveMenu();
    }
  } else {
    result = FALSE;
  }
  if (m_bMouseDown) ::ReleaseCapture();
  RemoveMarker();
  m_nTargetIndex = -1;
  return result;
}
