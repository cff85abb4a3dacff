#pragma once
// Support of the text-object tests: a canvas of 32-bit pixels to draw objects on, and a
// trip of one object through a saved and reloaded form file.
#include <functional>
#include <memory>
#include <string>

#include "formparts/textobjects.h"
#include "formtest.h"
#include "platform/afxwin.h"

namespace textobjectstest {

// A bitmap of paper in a memory DC.
class Canvas {
 public:
  static constexpr COLORREF kPaper = RGB(255, 0, 255);  // what no object draws

  Canvas(int width, int height) : width_(width), height_(height) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc, bitmap_);
    dc.FillSolidRect(0, 0, width, height, kPaper);
  }
  ~Canvas() {
    ::SelectObject(dc, old_);
    ::DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  // How many pixels of the rectangle have the colour.
  int Count(COLORREF colour, CRect area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
    return n;
  }
  int Count(COLORREF colour) { return Count(colour, CRect(0, 0, width_, height_)); }
  HBITMAP Bitmap() const { return bitmap_; }

  CDC dc;

 private:
  int width_, height_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A form that makes the real object classes of the kind table.
class KindForm : public formtest::CTestForm {
 public:
  formparts::CBaseObject* GetNewBaseObject(CString strType) override {
    return formparts::CBaseForm::GetNewBaseObject(strType);
  }
};

// Saves a new T, set up by build, as the one object of a form file at path, reads the file
// into loaded and returns its first object as a T (null when missing or of another class).
template <class T>
T* SavedAndLoaded(const std::function<void(T&)>& build, const std::string& path, std::unique_ptr<KindForm>& loaded) {
  KindForm saving;
  saving.SetScriptLanguage("JavaScript");
  auto* object = new T;
  saving.AddBaseObject(object);
  build(*object);
  saving.SaveForm(path.c_str());
  loaded = std::make_unique<KindForm>();
  loaded->LoadForm(path.c_str());
  return dynamic_cast<T*>(loaded->GetBaseObject(0));
}

}  // namespace textobjectstest
