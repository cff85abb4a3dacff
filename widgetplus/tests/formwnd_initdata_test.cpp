// The form window's combo and list entries from its template's initialisation data.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/forms_ids.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

// kForm is the template id handed to CFormWnd; the other three are controls in it. kMarket and
// kSorted must be combo boxes and kCodes a list box, because the helpers below cast without a
// check.
constexpr UINT kForm = 7800, kMarket = 7801, kCodes = 7802, kSorted = 7803;

// A missing control gives an empty vector instead of a crash, because n becomes 0 for a null
// pointer.
std::vector<CString> ComboTexts(CWnd* form, int id) {
  std::vector<CString> out;
  CComboBox* c = static_cast<CComboBox*>(form->GetDlgItem(id));
  for (int i = 0, n = c ? c->GetCount() : 0; i < n; ++i) {
    CString s;
    c->GetLBText(i, s);
    out.push_back(s);
  }
  return out;
}

std::vector<CString> ListTexts(CWnd* form, int id) {
  std::vector<CString> out;
  CListBox* l = static_cast<CListBox*>(form->GetDlgItem(id));
  for (int i = 0, n = l ? l->GetCount() : 0; i < n; ++i) {
    CString s;
    l->GetText(i, s);
    out.push_back(s);
  }
  return out;
}

// Sees the entries when its own initial update runs, and selects one by exchange.
class CMarketForm : public CFormWnd {
 public:
  CMarketForm() : CFormWnd(kForm) {}
  // Equals the second of the two expected entries, so a working exchange leaves selection 1, which
  // neither an empty selection (-1) nor the first entry would give.
  CString market = "上期所";
  size_t entriesAtUpdate = 0;
  void OnInitialUpdate() override {
    // Counted before the base call, so the number shows what creation put in, not what the update
    // adds.
    entriesAtUpdate = ComboTexts(this, kMarket).size();
    CFormWnd::OnInitialUpdate();
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_CBString(pDX, kMarket, market); }
};

class FormInitTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    bundle_ = std::make_unique<wqtest::BundleScope>();
    // The skip leaves SetUp before the screen exists, yet TearDown still runs; that is why it
    // tests the handle first.
    if (!bundle_->ok()) GTEST_SKIP() << "test dialogs not built (wqtest bundle)";
    screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 400, 260,
                    nullptr, nullptr);
  }
  void TearDown() override {
    if (screen.GetSafeHwnd()) screen.DestroyWindow();
    WpTest::TearDown();
    // Released last, after the windows made from the bundle's templates are gone.
    bundle_.reset();
  }
  CWnd screen;
  std::unique_ptr<wqtest::BundleScope> bundle_;
};

TEST_F(FormInitTest, TemplateEntriesAreThereBeforeTheInitialUpdate) {
  CMarketForm form;
  ASSERT_TRUE(form.Create(CRect(10, 10, 330, 210), &screen, 5));
  EXPECT_EQ(form.entriesAtUpdate, 2u);
  EXPECT_EQ(ComboTexts(&form, kMarket), (std::vector<CString>{"中金所", "上期所"}));
  EXPECT_EQ(ListTexts(&form, kCodes), (std::vector<CString>{"ag", "cu"}));
  // Added, not inserted: the sorted combo orders them itself.
  EXPECT_EQ(ComboTexts(&form, kSorted), (std::vector<CString>{"ma", "za"}));
  // The exchange of the initial update found its entry.
  EXPECT_EQ(static_cast<CComboBox*>(form.GetDlgItem(kMarket))->GetCurSel(), 1);
  Shot(&form, "form_initial_entries");
  form.DestroyWindow();
}

// A template that carries no entry data must not make Create fail, and its controls must still be
// there.
TEST_F(FormInitTest, TemplateWithoutEntriesStillMakesAForm) {
  CFormWnd form(IDD_WQ_FORM);
  ASSERT_TRUE(form.Create(CRect(0, 0, 300, 150), &screen, 6));
  EXPECT_NE(form.GetDlgItem(IDC_WQ_EDIT1), nullptr);
  form.DestroyWindow();
}

}  // namespace
