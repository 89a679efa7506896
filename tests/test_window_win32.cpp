// The Win32 window's own details, read from the real windows: frame,
// fonts, colours, cursor, pictures, z-order, message boxes, the close
// during a run, and the common controls the manifest asks for.
#include "forms/win32/win32.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "forms/texts.h"
#include "fsys/win32/wide_names.h"
#include "tmpdir.h"
#include "window/driver.h"
#include "window/pixels_win32.h"

namespace {

using Strings = std::vector<std::string>;

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override { d = qmtest::MakeWindowDriver(); }
  void TearDown() override { d.reset(); }

  HWND Form() { return forms::win32::FormWindow(d->Frm().form()); }
  HWND Ctl(const char* name) {
    HWND h = forms::win32::ControlWindow(d->Frm().form(), name);
    EXPECT_NE(h, nullptr) << name;
    return h;
  }
  static int Px(int twips) { return static_cast<int>(std::lround(twips * 96 / 1440.0)); }

  std::unique_ptr<qmtest::WindowDriver> d;
};

TEST_F(Win32Window, FrameIsSizableWithoutMaximizeAndCentred) {
  const LONG style = GetWindowLongA(Form(), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(IsWindowVisible(Form()));

  RECT r;
  GetWindowRect(Form(), &r);
  EXPECT_NEAR(r.left + r.right, GetSystemMetrics(SM_CXSCREEN), 1);
  EXPECT_NEAR(r.top + r.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

TEST_F(Win32Window, FontsAreTahomaAtTheirSizes) {
  HDC dc = GetDC(nullptr);
  ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  for (const app::ControlRow& c : app::ControlTable()) {
    if (c.kind() == app::Kind::FileList || c.kind() == app::Kind::PictureBox) continue;
    HFONT f = reinterpret_cast<HFONT>(SendMessageA(Ctl(c.name), WM_GETFONT, 0, 0));
    ASSERT_NE(f, nullptr) << c.name;
    if (c.font.face.empty()) {
      EXPECT_EQ(f, GetStockObject(DEFAULT_GUI_FONT)) << c.name;
      continue;
    }
    LOGFONTA lf{};
    GetObjectA(f, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -static_cast<LONG>(std::lround(c.font.points * 96 / 72))) << c.name;
    EXPECT_EQ(lf.lfWeight, c.font.bold ? FW_BOLD : FW_NORMAL) << c.name;
    EXPECT_EQ(lf.lfUnderline != 0, c.font.underline) << c.name;
    EXPECT_STREQ(lf.lfFaceName, "Tahoma") << c.name;
  }
  ReleaseDC(nullptr, dc);
  // 8.25 pt and 15.75 pt at 96 DPI.
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Ctl("Label5"), WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -21);
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Ctl("txtInputFolder"), WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -11);
}

// The width a check box's caption needs, as the control measures it, and
// the pixel height of its font.
struct CaptionFit {
  LONG need = 0, width = 0, height = 0;
};
CaptionFit MeasureCheckBox(HWND h) {
  CaptionFit m;
  SIZE ideal{};
  EXPECT_TRUE(SendMessageA(h, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  m.need = ideal.cx;
  RECT rc{};
  GetClientRect(h, &rc);
  m.width = rc.right;
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  m.height = -lf.lfHeight;
  return m;
}

// A caption that would be cut off gets a smaller size, a quarter point at a
// time and 6 points at the least, as on Linux: the check box of the window
// where its face is missing (a Wine prefix without Tahoma), in a narrower
// box, and in a box too narrow for any size.
TEST(Win32Captions, ShrinkRatherThanBeCut) {
  auto rt = forms::win32::CreateRuntime();
  auto form = rt->CreateForm({"captions", 6000, 4000});
  enum Expect { Kept, Either, Shrunk, Least };
  struct {
    const char* face;
    int width;  // twips
    Expect expect;
  } cases[] = {
      {"Tahoma", 3405, Kept},          // the table: it fits
      {"No Such Face", 3405, Either},  // a stand-in, perhaps wider
      {"Tahoma", 2700, Shrunk},        // a narrower box
      {"Tahoma", 900, Least},          // 6 points, and cut all the same
  };
  int top = 0;
  for (const auto& c : cases) {
    const std::string what = std::string(c.face) + " in " + std::to_string(c.width);
    forms::CheckBoxArgs a;
    a.name = "check" + std::to_string(top);
    a.rect = {240, top += 300, c.width, 255};
    a.caption = " Open Master file after processing ";
    a.font = {c.face, 8.25, true, false};
    form->AddCheckBox(a);
    HWND h = forms::win32::ControlWindow(*form, a.name);
    const CaptionFit m = MeasureCheckBox(h);
    EXPECT_LE(m.height, 11) << what;  // 8.25 points at 96 DPI
    if (c.expect == Kept) {
      EXPECT_EQ(m.height, 11) << what;
    } else if (c.expect == Shrunk) {
      EXPECT_LT(m.height, 11) << what;
    }
    if (c.expect == Least) {
      EXPECT_EQ(m.height, 8) << what;  // 6 points
      continue;
    }
    EXPECT_LE(m.need, m.width) << what;
    if (m.height == 11) continue;
    // The largest size that fits: one pixel more would be cut.
    HFONT larger = CreateFontA(-(m.height + 1), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                               c.face);
    HFONT kept = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(larger), FALSE);
    EXPECT_GT(MeasureCheckBox(h).need, m.width) << what;
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(kept), FALSE);
    DeleteObject(larger);
  }
}

TEST_F(Win32Window, NoCaptionIsCut) {
  const CaptionFit m = MeasureCheckBox(Ctl("chkOpenMaster"));
  EXPECT_LE(m.need, m.width);
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
    HWND h = Ctl(name);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)));
    const std::string text = d->Text(name);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    RECT rc{};
    GetClientRect(h, &rc);
    EXPECT_LE(size.cx, rc.right) << name;
  }
}

TEST_F(Win32Window, LabelColoursComeFromCtlColorStatic) {
  struct Case {
    const char* label;
    COLORREF text, back;
  };
  const Case cases[] = {
      {"Label1", GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)},
      {"lblWait", GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_3DLIGHT)},
      {"Label5", RGB(0, 0, 255), GetSysColor(COLOR_BTNFACE)},
  };
  ASSERT_NE(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNFACE));
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    SetTextColor(dc, RGB(1, 2, 3));
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(Form(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Ctl(c.label))));
    ASSERT_NE(brush, nullptr) << c.label;
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, c.back) << c.label;
    EXPECT_EQ(GetBkColor(dc), c.back) << c.label;
    EXPECT_EQ(GetTextColor(dc), c.text) << c.label;
  }
  DeleteDC(dc);
}

// The client area's pixels as the screen shows them, 0x00RRGGBB.
struct Shot {
  explicit Shot(HWND form) : px(qmtest::ClientPixels(form)) {
    RECT rc;
    GetClientRect(form, &rc);
    width = rc.right;
  }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y * width + x)]; }
  std::vector<uint32_t> px;
  int width = 0;
};

// Each label reaches 3 pixels into the field below it. Whatever repaints,
// the field's top border shows there as it does beyond the label's end.
TEST_F(Win32Window, LabelsNeverPaintOverTheFields) {
  const std::pair<const char*, const char*> pairs[] = {{"Label1", "txtInputFolder"},
                                                       {"Label2", "txtTargetFolder"},
                                                       {"Label3", "txtMasterFilename"},
                                                       {"Label4", "txtArticleSeparator"}};
  // A label repaints alone when its text changes, or when a window that
  // covered it goes away.
  const std::pair<const char*, std::function<void(HWND)>> repaints[] = {
      {"new caption",
       [&](HWND h) {
         SetWindowTextA(h, "changed");
         d->Settle();
       }},
      {"repaint", [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }},
  };
  for (const auto& [how, repaint] : repaints) {
    RedrawWindow(Form(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (const auto& [label, field] : pairs) {
      repaint(Ctl(label));
      const qmtest::PxRect l = d->ControlRect(label), f = d->ControlRect(field);
      ASSERT_GT(l.y + l.h, f.y) << label << " no longer reaches into " << field;
      const int beyond = l.x + l.w + 2;
      ASSERT_LT(beyond, f.x + f.w - 2) << field;
      const Shot shot(Form());
      int covered = 0;
      for (int y = f.y; y < l.y + l.h; ++y)
        for (int x = f.x + 1; x < l.x + l.w; ++x) covered += shot.At(x, y) != shot.At(beyond, y);
      EXPECT_EQ(covered, 0) << label << " over " << field << " after a " << how;
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      EXPECT_NE(shot.At(beyond, f.y),
                static_cast<DWORD>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)))
          << field << " shows no top border";
    }
  }
}

TEST_F(Win32Window, LinkLabelShowsTheHandCursorAndTakesClicks) {
  const LONG style = GetWindowLongA(Ctl("Label5"), GWL_STYLE);
  EXPECT_TRUE(style & SS_NOTIFY);
  EXPECT_EQ(style & SS_TYPEMASK, SS_CENTER);

  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_TRUE(SendMessageA(Form(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Ctl("Label5")),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(GetCursor(), &ii));
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  EXPECT_FALSE(ii.fIcon);
  EXPECT_EQ(ii.xHotspot, 12u);
  EXPECT_EQ(ii.yHotspot, 9u);

  // Other labels keep the arrow.
  EXPECT_FALSE(SendMessageA(Form(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Ctl("Label1")),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

// Reads one of the program's square pictures, `side` pixels, straight
// alpha, top row first.
std::vector<BYTE> ArtPixels(const std::string& name, int side) {
  HRSRC r = FindResourceA(nullptr, name.c_str(), reinterpret_cast<LPCSTR>(RT_BITMAP));
  if (!r) return {};
  const auto* bi = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, r)));
  if (bi->biWidth != side || bi->biHeight != side || bi->biBitCount != 32) return {};
  const BYTE* bits = reinterpret_cast<const BYTE*>(bi) + bi->biSize;
  const size_t row = static_cast<size_t>(side) * 4;
  std::vector<BYTE> out(row * side);
  for (int y = 0; y < side; ++y) std::memcpy(&out[y * row], bits + (side - 1 - y) * row, row);
  return out;
}

// Each picture is its art of the box's scale (24 pixels at 96 DPI, 36 at
// 144, as the box grows with the screen's DPI) blended over the
// background at the box's top left corner.
TEST_F(Win32Window, PicturesBlendTheirArtOverTheBackground) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (const char* want = std::getenv("QM_TEST_DPI")) {
    ASSERT_EQ(dpi, std::atoi(want)) << "the prefix's screen";
  }
  const int side = MulDiv(24, dpi, 96);
  ASSERT_TRUE(side == 24 || side == 36 || side == 48) << dpi << " DPI has no art of its own";
  const std::string suffix = side == 24 ? "" : "_" + std::to_string(side);
  const std::pair<const char*, const char*> pics[] = {{"Picture1", "PIC_INPUT"},
                                                      {"Picture2", "PIC_TARGET"},
                                                      {"Picture3", "PIC_MASTER"},
                                                      {"Picture4", "PIC_SEPARATOR"}};
  const COLORREF bg = GetSysColor(COLOR_BTNFACE);
  for (const auto& [pic, art] : pics) {
    const std::vector<BYTE> src = ArtPixels(art + suffix, side);
    ASSERT_EQ(src.size(), static_cast<size_t>(side) * side * 4) << art << suffix;
    const LONG style = GetWindowLongA(Ctl(pic), GWL_STYLE);
    EXPECT_TRUE(style & WS_TABSTOP) << pic;
    EXPECT_FALSE(style & WS_BORDER) << pic;

    RECT rc;
    GetClientRect(Ctl(pic), &rc);
    ASSERT_EQ(rc.right, static_cast<int>(std::lround(405 * dpi / 1440.0)));
    ASSERT_EQ(rc.bottom, static_cast<int>(std::lround(345 * dpi / 1440.0)));
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    SendMessageA(Ctl(pic), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const auto* out = static_cast<const BYTE*>(bits);
    int worst = 0;
    for (int y = 0; y < rc.bottom; ++y) {
      for (int x = 0; x < rc.right; ++x) {
        const BYTE* o = out + (y * rc.right + x) * 4;
        const BYTE back[3] = {GetBValue(bg), GetGValue(bg), GetRValue(bg)};
        for (int ch = 0; ch < 3; ++ch) {
          int want = back[ch];
          if (x < side && y < side) {
            const BYTE* s = &src[(y * side + x) * 4];
            want = (s[ch] * s[3] + back[ch] * (255 - s[3]) + 127) / 255;
          }
          worst = std::max(worst, std::abs(o[ch] - want));
        }
      }
    }
    EXPECT_LE(worst, 2) << pic << " at " << side << " pixels";
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
  }
}

// The dialog keyboard walks the z-order, and a screen reader names a field
// by the label just before it: the tab order, with each field's label
// moved to just before its field.
TEST_F(Win32Window, ZOrderIsTheTabOrderWithEachLabelBeforeItsField) {
  std::map<std::string, std::string> labelOf;
  for (const app::ControlRow& c : app::ControlTable())
    if (const auto* field = std::get_if<app::AsTextField>(&c.binding)) labelOf[c.name] = field->label;
  ASSERT_EQ(labelOf.size(), 4u);

  Strings names;
  for (HWND h = GetWindow(Form(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    names.push_back(forms::win32::ControlName(d->Frm().form(), h));
  EXPECT_EQ(names.size(), app::ControlTable().size() - 1);  // the file list has no window

  std::vector<int> tabs;
  for (size_t i = 0; i < names.size(); ++i) {
    auto it = labelOf.find(names[i]);
    if (it != labelOf.end()) {
      EXPECT_TRUE(i > 0 && names[i - 1] == it->second) << names[i] << " without its label before it";
    }
    bool isFieldLabel = false;
    for (const auto& [field, label] : labelOf) isFieldLabel |= label == names[i];
    if (isFieldLabel) continue;
    for (const app::ControlRow& c : app::ControlTable())
      if (names[i] == c.name) tabs.push_back(c.tabIndex);
  }
  EXPECT_EQ(tabs.size(), names.size() - labelOf.size());
  EXPECT_TRUE(std::is_sorted(tabs.begin(), tabs.end()));
}

TEST_F(Win32Window, BackspaceGoesThroughTheMessageLoop) {
  d->Focus("txtInputFolder");
  d->Type("ab");
  d->Press(qmtest::Key::Backspace);
  EXPECT_EQ(d->Text("txtInputFolder"), "a");
}

TEST_F(Win32Window, KeyboardFocusSurvivesARun) {
  qmtest::TempDir dir;
  d->Frm().txtInputFolder->SetText(dir.Sub("In"));
  d->Frm().txtTargetFolder->SetText(dir.Sub("Out"));
  qmtest::TempDir::WriteFile(dir.Sub("In") + "a.txt", "a");
  d->Click("cmdProcess");  // the click gives the button the focus, the run disables it
  EXPECT_EQ(qmtest::TempDir::ReadFile(dir.Sub("Out") + "Master.txt"), "<p>a</p>\r\n\r\n%BREAK%\r\n\r\n");
  const std::string focus = d->Focused();
  EXPECT_NE(focus, "");
  d->Press(qmtest::Key::Tab);
  EXPECT_NE(d->Focused(), "");
  EXPECT_NE(d->Focused(), focus);
}

// The name changes of the progress label that screen readers are told of.
HWND g_status = nullptr;
std::vector<std::string> g_statusNames;
void CALLBACK NoteNameChange(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG, DWORD, DWORD) {
  if (event != EVENT_OBJECT_NAMECHANGE || hwnd != g_status) return;
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  g_statusNames.push_back(text);
}

// A run over many articles tells screen readers of the progress label's
// new caption at most a few times a second, and of its last change, the
// cleared caption, always. The caption shown changes for every article.
TEST_F(Win32Window, ProgressReachesScreenReadersAFewTimesASecond) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  constexpr int kArticles = 1000;
  for (int i = 0; i < kArticles; ++i) qmtest::TempDir::WriteFile(in + std::to_string(10000 + i) + ".txt", "x");
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  g_status = Ctl("lblWait");
  g_statusNames.clear();
  std::vector<std::string> shown;
  d->OnPump([&] {
    const std::string c = d->Text("lblWait");
    if (shown.empty() || shown.back() != c) shown.push_back(c);
  });
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NoteNameChange,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  const DWORD start = GetTickCount();
  d->Click("cmdProcess");
  d->Settle();
  const DWORD took = GetTickCount() - start;
  d->Settle();
  UnhookWinEvent(hook);
  d->OnPump({});
  g_status = nullptr;

  EXPECT_EQ(shown.size(), static_cast<size_t>(kArticles));
  ASSERT_GE(g_statusNames.size(), 2u);
  EXPECT_EQ(g_statusNames.back(), "");
  // One each quarter of a second, the first and the last.
  EXPECT_LE(g_statusNames.size(), took / 250 + 3) << "over " << kArticles << " articles";
}

TEST_F(Win32Window, CloseDuringARunHidesFirstAndDestroysAfterTheHandler) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  for (const char* n : {"1.txt", "2.txt"}) qmtest::TempDir::WriteFile(in + n, "x");
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  HWND form = Form();
  bool hiddenAlive = false;
  int pumpsAfterClose = 0;
  bool closed = false;
  d->OnPump([&] {
    if (closed) {
      ++pumpsAfterClose;
      hiddenAlive = IsWindow(form) && !IsWindowVisible(form);
      return;
    }
    closed = true;
    d->Close();
    EXPECT_TRUE(d->Frm().form().Closed());
  });
  d->Click("cmdProcess");
  EXPECT_TRUE(hiddenAlive);
  EXPECT_GT(pumpsAfterClose, 0);
  d->Settle();
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n");
}

void CALLBACK QuitWith99(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

// Without the test driver: the program's own loop ends when the window is
// closed, or the session ends, when idle and during a run. A close lets
// the run finish the article it is on; the end of the session stops it
// there, with the master cut back to the blocks before that article.
// The program as it starts, on a runtime with test hooks, with its input
// and target folder fields set.
struct Program {
  Program(forms::win32::Hooks hooks, const std::string& in, const std::string& out)
      : rt(forms::win32::CreateRuntime(std::move(hooks))), main(*rt) {
    main.Initialize();
    main.Load();
    main.Show();
    main.txtInputFolder->SetText(in);
    main.txtTargetFolder->SetText(out);
  }
  std::unique_ptr<forms::Runtime> rt;
  app::FrmMain main;
};

TEST(Win32Program, RunEndsWhenTheWindowClosesOrTheSessionEnds) {
  const std::string block = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";
  struct {
    const char* what;
    bool duringRun;
    UINT msg;
    WPARAM wp;
    std::string master;
  } cases[] = {
      {"close when idle", false, WM_CLOSE, 0, ""},
      {"close inside article 2", true, WM_CLOSE, 0, block + block},
      {"session ends when idle", false, WM_ENDSESSION, TRUE, ""},
      {"session ends inside article 2", true, WM_QUERYENDSESSION, 0, block},
  };
  std::vector<std::string> reasons;
  for (const auto& c : cases) {
    qmtest::TempDir dir;
    const std::string in = dir.Sub("In"), out = dir.Sub("Out");
    for (const char* n : {"1.txt", "2.txt", "3.txt"}) qmtest::TempDir::WriteFile(in + n, "x");
    app::FrmMain* frm = nullptr;
    int pumps = 0;
    forms::win32::Hooks hooks;
    // Article 1: caption, two line pumps, end; article 2's caption is pump 5.
    hooks.pump = [&] {
      if (++pumps != 6) return;
      HWND form = forms::win32::FormWindow(frm->form());
      SendMessageA(form, c.msg, c.wp, 0);
      // The end goes through: WM_ENDSESSION follows once the program has
      // answered.
      if (c.msg == WM_QUERYENDSESSION) PostMessageA(form, WM_ENDSESSION, TRUE, 0);
    };
    reasons.clear();
    hooks.sessionEndReason = [&](const std::string& r) { reasons.push_back(r); };
    Program p(hooks, in, out);
    auto& rt = p.rt;
    auto& main = p.main;
    frm = &main;
    HWND form = forms::win32::FormWindow(main.form());
    if (c.duringRun) {
      PostMessageA(forms::win32::ControlWindow(main.form(), "cmdProcess"), BM_CLICK, 0, 0);
    } else {
      PostMessageA(form, c.msg, c.wp, 0);
    }
    // A loop that does not end by itself fails with 99 instead of hanging.
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, QuitWith99);
    EXPECT_EQ(rt->EventLoop(main.form()), 0) << c.what;
    KillTimer(nullptr, guard);
    forms::StopFlag() = 0;
    EXPECT_TRUE(main.form().Closed()) << c.what;
    EXPECT_FALSE(IsWindow(form)) << c.what;
    EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), c.master) << c.what;
    // While the articles were merged, the end of the session had a reason
    // to wait.
    if (c.duringRun) {
      EXPECT_EQ(reasons, (Strings{"Merging articles into the master file", ""})) << c.what;
    }
  }
}

// The end of the session called off after it stopped a run, or while the
// overwrite prompt waited: the prompt was answered Cancel (the master is
// as it was), the window comes back, and a stopped run says where it
// stopped.
struct CalledOff {
  HWND form = nullptr;
  int state = 0;
  bool prompt = false;              // the run begins at the prompt
  std::vector<std::string> boxes;   // the texts of the boxes seen
  bool backVisible = false;
  int idleTicks = 0;
};
CalledOff g_off;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM out);

HWND VisibleBox() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  return box;
}

std::string BoxText(HWND box) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  return fsys::win32::CoreText(text);
}

void CALLBACK DriveCalledOff(HWND, UINT, UINT_PTR, DWORD) {
  CalledOff& o = g_off;
  HWND box = VisibleBox();
  if (o.state == 0 && o.prompt) {
    if (!box) return;
    o.boxes.push_back(BoxText(box));
    o.state = 1;
    SendMessageA(o.form, WM_QUERYENDSESSION, 0, 0);  // while the prompt waits
    return;
  }
  if (o.state <= 1) {
    if (box || IsWindowVisible(o.form)) return;  // the end has not come, or a box waits
    o.state = 2;
    PostMessageA(o.form, WM_ENDSESSION, FALSE, 0);
    return;
  }
  if (box) {
    o.boxes.push_back(BoxText(box));
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return;
  }
  if (!IsWindowVisible(o.form)) return;
  o.backVisible = true;
  if (++o.idleTicks == 20) PostMessageA(o.form, WM_CLOSE, 0, 0);
}

TEST(Win32Program, SessionEndCalledOffDuringARunOrAtThePrompt) {
  const std::string block = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";
  for (const bool prompt : {false, true}) {
    qmtest::TempDir dir;
    const std::string in = dir.Sub("In"), out = dir.Sub("Out");
    for (const char* n : {"1.txt", "2.txt", "3.txt"}) qmtest::TempDir::WriteFile(in + n, "x");
    if (prompt) qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    app::FrmMain* frm = nullptr;
    int pumps = 0;
    forms::win32::Hooks hooks;
    hooks.pump = [&] {
      if (!prompt && ++pumps == 6) SendMessageA(forms::win32::FormWindow(frm->form()), WM_QUERYENDSESSION, 0, 0);
    };
    Program p(hooks, in, out);
    auto& rt = p.rt;
    auto& main = p.main;
    frm = &main;
    g_off = {};
    g_off.form = forms::win32::FormWindow(main.form());
    g_off.prompt = prompt;
    g_off.state = prompt ? 0 : 1;
    PostMessageA(forms::win32::ControlWindow(main.form(), "cmdProcess"), BM_CLICK, 0, 0);
    const UINT_PTR drive = SetTimer(nullptr, 0, 10, DriveCalledOff);
    const UINT_PTR guard = SetTimer(nullptr, 0, 8000, QuitWith99);
    EXPECT_EQ(rt->EventLoop(main.form()), 0) << prompt;
    KillTimer(nullptr, guard);
    KillTimer(nullptr, drive);
    EXPECT_EQ(forms::StopSignal(), 0) << "the called-off stop is over";
    forms::StopFlag() = 0;
    EXPECT_TRUE(g_off.backVisible) << prompt;
    if (prompt) {
      ASSERT_EQ(g_off.boxes.size(), 1u) << "the prompt alone";
      EXPECT_EQ(g_off.boxes[0].rfind("Master File ", 0), 0u);
      EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), "old");
    } else {
      EXPECT_EQ(g_off.boxes, Strings{texts::StoppedAtArticle(2, 3)});
      EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), block);
    }
  }
}

// Message boxes, inspected while they are up.
struct BoxSeen {
  std::string title;
  std::vector<int> buttons;  // visible push buttons
  bool icon = false;
  int focus = 0;
};
BoxSeen g_box;
UINT g_boxKey = 0;  // the key to press, or 0 to click g_boxButton
int g_boxButton = 0;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM out) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(out) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK InspectBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, id);
  char title[64] = {};
  GetWindowTextA(box, title, sizeof title);
  g_box.title = title;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    char cls[16] = {};
    GetClassNameA(c, cls, sizeof cls);
    if (lstrcmpiA(cls, "Button") == 0) g_box.buttons.push_back(GetDlgCtrlID(c));
    if (lstrcmpiA(cls, "Static") == 0 && (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageA(c, STM_GETICON, 0, 0) != 0)
      g_box.icon = true;
  }
  g_box.focus = GetDlgCtrlID(GetFocus());
  if (g_boxKey) {
    PostMessageA(GetFocus(), WM_KEYDOWN, g_boxKey, 1);
    PostMessageA(GetFocus(), WM_KEYUP, g_boxKey, 1 | (3u << 30));
  } else {
    SendMessageA(GetDlgItem(box, g_boxButton), BM_CLICK, 0, 0);
  }
}

TEST(Win32MessageBox, StylesTitleAndAnswers) {
  auto rt = forms::win32::CreateRuntime();
  struct Case {
    forms::MsgStyle style;
    UINT key;
    int button;
    std::vector<int> buttons;
    forms::Answer answer;
  };
  const Case cases[] = {
      {forms::MsgStyle::YesNoCancel, 0, IDNO, {IDYES, IDNO, IDCANCEL}, forms::Answer::No},
      {forms::MsgStyle::YesNoCancel, 0, IDYES, {IDYES, IDNO, IDCANCEL}, forms::Answer::Yes},
      {forms::MsgStyle::YesNoCancel, VK_ESCAPE, 0, {IDYES, IDNO, IDCANCEL}, forms::Answer::Cancel},
      {forms::MsgStyle::YesNoCancel, VK_RETURN, 0, {IDYES, IDNO, IDCANCEL}, forms::Answer::Yes},
      {forms::MsgStyle::Ok, VK_ESCAPE, 0, {IDOK}, forms::Answer::Ok},
  };
  for (const Case& c : cases) {
    g_box = {};
    g_boxKey = c.key;
    g_boxButton = c.button;
    SetTimer(nullptr, 0, 10, InspectBox);
    const forms::Answer a = rt->ShowMessage("Question", c.style, "Quillmoss");
    EXPECT_EQ(a, c.answer);
    EXPECT_EQ(g_box.title, "Quillmoss");
    std::vector<int> got = g_box.buttons;
    std::sort(got.begin(), got.end());
    std::vector<int> want = c.buttons;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_FALSE(g_box.icon);
    EXPECT_EQ(g_box.focus, c.buttons.front());  // Yes is the default
  }
}

// On Windows the first picker opens at the program's folder.
TEST(Win32Runtime, FirstPickerFolderHoldsTheExecutable) {
  auto rt = forms::win32::CreateRuntime();
  const std::string folder = rt->FirstPickerFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string path = self;
  EXPECT_EQ(path.substr(0, folder.size()), folder);
  EXPECT_EQ(path.find('\\', folder.size()), std::string::npos);
}

TEST_F(Win32Window, LoadGivesTheWindowTheIconsOfAAA) {
  struct Case {
    WPARAM which;
    int cx, cy;
  };
  for (const Case c : {Case{ICON_BIG, SM_CXICON, SM_CYICON}, Case{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    const int w = GetSystemMetrics(c.cx), h = GetSystemMetrics(c.cy);
    // Shared icons: the same group at the same size is the same handle.
    HANDLE want = LoadImageA(GetModuleHandleA(nullptr), "AAA", IMAGE_ICON, w, h, LR_SHARED);
    ASSERT_NE(want, nullptr);
    auto got = reinterpret_cast<HICON>(SendMessageA(Form(), WM_GETICON, c.which, 0));
    EXPECT_EQ(got, want) << c.which;
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(got, &ii));
    BITMAP bm{};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    EXPECT_EQ(bm.bmWidth, w) << c.which;
  }
}

// The shell's folder picker, looked at and answered while it is up.
struct PickerSeen {
  bool up = false;
  std::vector<std::string> texts;  // of its static controls
  bool mainEnabled = false;
};
PickerSeen g_picker;
HWND g_pickerMain = nullptr;
int g_pickerButton = IDCANCEL;

BOOL CALLBACK FindPicker(HWND hwnd, LPARAM out) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd) &&
      FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr)) {
    *reinterpret_cast<HWND*>(out) = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectStatic(HWND hwnd, LPARAM) {
  char cls[16] = {}, text[256] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(hwnd, text, sizeof text) > 0) g_picker.texts.push_back(text);
  return TRUE;
}

void CALLBACK AnswerPicker(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPicker, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, id);
  g_picker.up = true;
  EnumChildWindows(box, CollectStatic, 0);
  g_picker.mainEnabled = IsWindowEnabled(g_pickerMain) != FALSE;
  SendMessageA(GetDlgItem(box, g_pickerButton), BM_CLICK, 0, 0);
}

// The first pick starts at the program's folder, which the picker selects;
// OK writes it into the field as folder text, Cancel changes nothing.
TEST_F(Win32Window, FolderPickerStartsAtTheProgramFolder) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string folder = self;
  folder.erase(folder.rfind('\\') + 1);

  struct Case {
    const char* button;
    const char* field;
    const char* prompt;
    int answer;
    const char* text;
  };
  const Case cases[] = {{"cmdInputFolder", "txtInputFolder", "Select Input Folder", IDCANCEL, ""},
                        {"cmdTargetFolder", "txtTargetFolder", "Select Target Folder", IDOK, folder.c_str()}};
  for (const Case& c : cases) {
    g_picker = {};
    g_pickerMain = Form();
    g_pickerButton = c.answer;
    SetTimer(nullptr, 0, 10, AnswerPicker);
    d->Click(c.button);
    ASSERT_TRUE(g_picker.up) << c.button;
    EXPECT_NE(std::find(g_picker.texts.begin(), g_picker.texts.end(), c.prompt), g_picker.texts.end()) << c.button;
    EXPECT_TRUE(g_picker.mainEnabled) << c.button;
    EXPECT_EQ(d->Text(c.field), c.text) << c.button;
    EXPECT_EQ(d->Frm().lastFolder, folder) << c.button;
  }
}

// The manifest linked into this executable, as into the program, brings
// the side-by-side common controls of version 6: their buttons know
// BCM_GETIDEALSIZE, which the older controls do not.
TEST_F(Win32Window, ManifestBringsCommonControls6) {
  HMODULE cc = GetModuleHandleA("comctl32.dll");
  ASSERT_NE(cc, nullptr);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(cc, path, sizeof path);
  CharLowerA(path);
  EXPECT_NE(std::string(path).find("\\winsxs\\"), std::string::npos) << path;
  SIZE ideal{};
  EXPECT_TRUE(SendMessageA(Ctl("cmdProcess"), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  EXPECT_GT(ideal.cx, 0);
}

// Closing the window while a picker is open closes the picker too, and the
// program's loop ends.
HWND g_closeUnderPicker = nullptr;
bool g_pickerWasOpen = false;
bool g_pickerTimedOut = false;

// Ends every loop, the picker's too, and says so.
void CALLBACK PickerTimedOut(HWND, UINT, UINT_PTR, DWORD) {
  g_pickerTimedOut = true;
  PostQuitMessage(99);
}

void CALLBACK CloseFormUnderPicker(HWND, UINT, UINT_PTR id, DWORD) {
  HWND picker = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPicker, reinterpret_cast<LPARAM>(&picker));
  if (!picker) return;
  KillTimer(nullptr, id);
  g_pickerWasOpen = true;
  PostMessageA(g_closeUnderPicker, WM_CLOSE, 0, 0);
}

TEST(Win32Program, ClosingWithAPickerOpenClosesItAndEnds) {
  auto rt = forms::win32::CreateRuntime();
  app::FrmMain main(*rt);
  main.Initialize();
  main.Load();
  main.Show();
  g_closeUnderPicker = forms::win32::FormWindow(main.form());
  g_pickerWasOpen = false;
  g_pickerTimedOut = false;
  PostMessageA(forms::win32::ControlWindow(main.form(), "cmdInputFolder"), BM_CLICK, 0, 0);
  const UINT_PTR poll = SetTimer(nullptr, 0, 10, CloseFormUnderPicker);
  // A picker left open would keep the loop running.
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, PickerTimedOut);
  EXPECT_EQ(rt->EventLoop(main.form()), 0);
  KillTimer(nullptr, guard);
  KillTimer(nullptr, poll);
  EXPECT_FALSE(g_pickerTimedOut);
  EXPECT_TRUE(g_pickerWasOpen);
  HWND left = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPicker, reinterpret_cast<LPARAM>(&left));
  EXPECT_EQ(left, nullptr);
  EXPECT_TRUE(main.form().Closed());
  EXPECT_EQ(main.txtInputFolder->Text(), "");
}

// A file's bytes at a wide path, or "<missing>".
std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buf[256];
  DWORD n = 0;
  ReadFile(h, buf, sizeof buf, &n, nullptr);
  CloseHandle(h);
  return std::string(buf, n);
}

void WriteWide(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

std::wstring FieldText(HWND field) {
  wchar_t buf[1024] = {};
  GetWindowTextW(field, buf, 1024);
  return buf;
}

// Folders named in any script, one beside the name that the code page's
// best fit makes of it, reach the input field typed, pasted, picked and
// dropped, letter for letter, and each run merges its own folder.
TEST_F(Win32Window, FoldersInAnyScriptTypedPastedPickedAndDropped) {
  qmtest::TempDir dir;
  const std::string base = dir.Folder();
  const std::wstring root(base.begin(), base.end());
  const std::wstring folders[] = {L"\u0141\u00F3d\u017A in", L"L\u00F3dz in", L"\u041F\u0440\u0438\u0432\u0435\u0442",
                                  L"\u6771\u4EAC", L"\U0001F600"};
  for (size_t i = 0; i < std::size(folders); ++i) {
    ASSERT_TRUE(CreateDirectoryW((root + folders[i]).c_str(), nullptr));
    WriteWide(root + folders[i] + L"\\a.txt", "f" + std::to_string(i));
  }
  const std::string out = dir.Sub("Out");
  const std::wstring master = std::wstring(out.begin(), out.end()) + L"Master.txt";
  d->Frm().txtTargetFolder->SetText(out);
  HWND field = Ctl("txtInputFolder");
  const char* ways[] = {"typed", "pasted", "picked", "dropped"};
  for (size_t i = 0; i < std::size(folders); ++i) {
    const std::wstring folder = root + folders[i];
    for (const char* way : ways) {
      SetWindowTextW(field, L"");
      d->Settle();
      if (way == ways[0]) {
        SetFocus(field);
        for (const wchar_t u : folder + L"\\") PostMessageW(field, WM_CHAR, u, 1);
        d->Settle();
      } else if (way == ways[1]) {
        const std::wstring text = folder + L"\\";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(Form()));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
        SendMessageW(field, WM_PASTE, 0, 0);
        d->Settle();
      } else if (way == ways[2]) {
        // The picker opens at the last folder and confirms it. On a busy
        // machine Wine's picker now and then leaves its selection on the
        // desktop: the pick is made again then, at most three times.
        d->AnswerPickers(forms::Answer::Ok);
        const std::wstring folderText = folder + L"\\";
        for (int attempt = 0; attempt < 3 && FieldText(field) != folderText; ++attempt) {
          d->Frm().lastFolder = fsys::win32::CoreText(folderText);
          d->Click("cmdInputFolder");
        }
        d->AnswerPickers(forms::Answer::Cancel);
      } else {
        // The shell's block of wide paths: a header, each path and its NUL,
        // one NUL more.
        const size_t bytes = sizeof(DROPFILES) + (folder.size() + 2) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        auto* df = static_cast<DROPFILES*>(GlobalLock(block));
        df->pFiles = sizeof(DROPFILES);
        df->fWide = TRUE;
        memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), folder.c_str(), (folder.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        SendMessageW(field, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
        d->Settle();
      }
      EXPECT_TRUE(FieldText(field) == folder + L"\\") << way << " " << i << ": " << d->Frm().txtInputFolder->Text();
      DeleteFileW(master.c_str());
      d->Click("cmdProcess");
      d->Settle();
      EXPECT_EQ(ReadWide(master), "<p>f" + std::to_string(i) + "</p>\r\n\r\n%BREAK%\r\n\r\n") << way << " " << i;
    }
  }
  EXPECT_TRUE(d->MessagesSeen().empty());
}

// A master named in any script, beside the name that the code page's best
// fit makes of it: the prompt shows its exact name, Yes replaces it alone,
// and the twin stays as it was.
TEST_F(Win32Window, MasterInAnyScriptBesideItsBestFitTwin) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  qmtest::TempDir::WriteFile(in + "x.txt", "x");
  const std::wstring wout(out.begin(), out.end());
  WriteWide(wout + L"L\u00F3dz.txt", "twin");
  WriteWide(wout + L"Master.txt", "twin");
  const std::wstring masters[] = {L"\u0141\u00F3d\u017A.txt", L"\uFF2D\uFF41\uFF53\uFF54\uFF45\uFF52.txt",
                                  L"\u041F\u0440\u0438.txt", L"\u6771\u4EAC.txt", L"\U0001F600.txt"};
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  HWND field = Ctl("txtMasterFilename");
  for (const std::wstring& m : masters) {
    WriteWide(wout + m, "old");
    SetWindowTextW(field, m.c_str());
    d->AnswerNextMessageBox(forms::Answer::Yes);
    d->Click("cmdProcess");
    d->Settle();
    ASSERT_FALSE(d->MessagesSeen().empty());
    const std::wstring prompt = fsys::win32::WideText(d->MessagesSeen().back());
    EXPECT_EQ(prompt.rfind(L"Master File " + wout + m + L" already exists\r\n", 0), 0u);
    EXPECT_EQ(ReadWide(wout + m), "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n");
    EXPECT_EQ(ReadWide(wout + L"L\u00F3dz.txt"), "twin");
    EXPECT_EQ(ReadWide(wout + L"Master.txt"), "twin");
  }
  EXPECT_EQ(d->MessagesSeen().size(), std::size(masters));
}

}  // namespace
