#pragma once
// CXTOutBarCtrl: a bar of folders, each a caption button; the selected folder's caption
// sits under the captions before it and its contents (a child window, or a column of
// items with large or small icons) fill the space down to the captions after it.
// Clicking a caption selects its folder; the parent is told about folder changes and
// item clicks.
#include "toolkitex/xtglobals.h"

// Styles.
#define OBS_XT_SMALLICON 0x0001
#define OBS_XT_LARGEICON 0x0002
#define OBS_XT_SELHIGHLIGHT 0x0004
#define OBS_XT_ANIMATION 0x0008
#define OBS_XT_DEFAULT (OBS_XT_LARGEICON | OBS_XT_SELHIGHLIGHT)
// Notification to the parent: wParam the code, lParam the folder or item index.
#define WM_XT_OUTBAR_NOTIFY (WM_USER + 0x3A1)
#define OBN_XT_FOLDERCHANGE 1
#define OBN_XT_ITEMCLICK 2
// Hit-test areas.
#define OB_XT_HTNOTHING -1
#define OB_XT_HTFOLDER 0
#define OB_XT_HTITEM 1

class TOOLKITEX_API CXTBarItem {
 public:
  CXTBarItem(LPCSTR lpszName, int nImage, DWORD dwData) : m_strName(lpszName), m_nImage(nImage), m_dwData(dwData) {}
  CString m_strName;
  int m_nImage;
  DWORD m_dwData;
};

class TOOLKITEX_API CXTBarFolder {
 public:
  CXTBarFolder(LPCSTR lpszName, DWORD dwData);
  ~CXTBarFolder();
  int InsertItem(int nIndex, LPCSTR lpszName, int nImage, DWORD dwData);
  int GetItemCount() const { return static_cast<int>(m_arItems.GetSize()); }
  CXTBarItem* GetItem(int nIndex) const;
  void RemoveItem(int nIndex);

  CString m_strName;
  DWORD m_dwData;
  CWnd* m_pChild;      // the folder's window, or nullptr for items
  CPtrArray m_arItems;  // CXTBarItem*, owned
};

class TOOLKITEX_API CXTOutBarCtrl : public CWnd {
  DECLARE_DYNCREATE(CXTOutBarCtrl)
 public:
  CXTOutBarCtrl();
  ~CXTOutBarCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlag = OBS_XT_DEFAULT);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        DWORD dwFlag = OBS_XT_DEFAULT);

  int AddFolder(LPCSTR lpszFolderName, DWORD dwData);
  // A folder whose contents are a window (made a child of the bar).
  int AddFolderBar(LPCSTR lpszFolderName, CWnd* pWndChild, DWORD dwData = 0);
  void RemoveFolder(int nFolder);
  int GetFolderCount() const { return static_cast<int>(m_arFolder.GetSize()); }
  CXTBarFolder* GetBarFolder(int nFolder) const;
  CString GetFolderText(int nFolder = -1) const;
  void SetFolderText(int nFolder, LPCSTR lpszText);
  DWORD GetFolderData(int nFolder = -1) const;
  CWnd* GetFolderChild(int nFolder = -1) const;

  int InsertItem(int nFolder, int nIndex, LPCSTR lpszItemName, int nImage = -1, DWORD dwData = 0);
  void RemoveItem(int nIndex);   // of the selected folder
  int GetItemCount() const;      // of the selected folder

  void SetSelFolder(int nFolder);
  int GetSelFolder() const { return m_nSelFolder; }

  CImageList* SetImageList(CImageList* pImageList, DWORD dwImageList);
  CImageList* GetImageList(DWORD dwImageList) const;
  void SetAnimationTickCount(long lValue) { m_lAnimationTickCount = lValue; }
  long GetAnimationTickCount() const { return m_lAnimationTickCount; }
  DWORD GetFlag() const { return m_dwFlags; }
  void ModifyFlag(DWORD dwRemove, DWORD dwAdd) { m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd; }
  int GetFolderHeight() const { return m_nFolderHeight; }

  // The caption rectangle of a folder (client coordinates).
  virtual void GetFolderRect(int nFolder, CRect& rect) const;
  // The area under the selected folder's caption.
  void GetInsideRect(CRect& rect) const;
  // The rectangle of an item of the selected folder (empty when it is not shown).
  void GetItemRect(int nIndex, CRect& rect) const;
  // OB_XT_HTFOLDER with the folder, OB_XT_HTITEM with the item, or OB_XT_HTNOTHING.
  int HitTestEx(const CPoint& point, int& nIndex) const;

  // Folder names, datas and the selection.
  void Serialize(CArchive& ar) override;

 protected:
  virtual void DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bHot);
  virtual void DrawItem(CDC* pDC, int nIndex, CRect rect, BOOL bHot);
  void PlaceChildren();
  void Notify(int nCode, int nIndex);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CPtrArray m_arFolder;   // CXTBarFolder*, owned
  int m_nSelFolder;
  int m_nFolderHeight;
  DWORD m_dwFlags;
  long m_lAnimationTickCount;
  CImageList* m_pLargeImageList;
  CImageList* m_pSmallImageList;
  int m_nHotFolder;
  int m_nHotItem;
  int m_nPressedFolder;
  BOOL m_bTracking;
};
