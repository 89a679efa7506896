#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "app/window_icons.h"
#include "forms/headless/headless.h"

namespace {

// Records every call, in order, as text.
class FakeIcons : public forms::IconApi {
 public:
  std::map<forms::Hwnd, forms::Hwnd> owners;
  bool haveGroup = true;
  std::vector<std::string> calls;

  forms::Hwnd GetWindow(forms::Hwnd h, uint32_t cmd) override {
    calls.push_back("GetWindow " + Name(h) + " " + std::to_string(cmd));
    auto it = owners.find(h);
    return it == owners.end() ? nullptr : it->second;
  }
  int GetSystemMetrics(int index) override {
    calls.push_back("Metrics " + std::to_string(index));
    return (index == forms::kSmCxIcon || index == forms::kSmCyIcon) ? 32 : 16;
  }
  void* ModuleHandle() override { return &module; }
  void* LoadImageA(void* m, const char* name, uint32_t type, int cx, int cy, uint32_t flags) override {
    EXPECT_EQ(m, &module);
    calls.push_back("Load " + std::string(name) + " " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                    std::to_string(cy) + " " + std::to_string(flags));
    if (!haveGroup) return nullptr;
    return cx == 32 ? &big : &small;
  }
  intptr_t SendMessageA(forms::Hwnd h, uint32_t msg, intptr_t wp, intptr_t lp) override {
    const auto icon = reinterpret_cast<void*>(lp);
    calls.push_back("Send " + Name(h) + " " + std::to_string(msg) + " " + std::to_string(wp) + " " +
                    (icon == &big ? "big" : icon == &small ? "small" : icon == nullptr ? "null" : "?"));
    return 0;
  }

  int win = 0, a = 0, b = 0, module = 0, big = 0, small = 0;
  std::string Name(forms::Hwnd h) {
    return h == &win ? "W" : h == &a ? "A" : h == &b ? "B" : h == nullptr ? "null" : "?";
  }
};

using Calls = std::vector<std::string>;

TEST(SetWindowIcons, CallSequences) {
  struct {
    const char* what;
    bool alsoOwner;
    bool chain;
    bool haveGroup;
    Calls expect;
  } cases[] = {
      {"flag false: two messages to the window", false, true, true,
       {"Metrics 11", "Metrics 12", "Load AAA 1 32x32 32768", "Send W 128 1 big", "Metrics 49", "Metrics 50",
        "Load AAA 1 16x16 32768", "Send W 128 0 small"}},
      {"no owner: the window is its own topmost owner", true, false, true,
       {"GetWindow W 4", "Metrics 11", "Metrics 12", "Load AAA 1 32x32 32768", "Send W 128 1 big",
        "Send W 128 1 big", "Metrics 49", "Metrics 50", "Load AAA 1 16x16 32768", "Send W 128 0 small",
        "Send W 128 0 small"}},
      {"chain W, A, B: B and the window, A nothing", true, true, true,
       {"GetWindow W 4", "GetWindow A 4", "GetWindow B 4", "Metrics 11", "Metrics 12", "Load AAA 1 32x32 32768",
        "Send B 128 1 big", "Send W 128 1 big", "Metrics 49", "Metrics 50", "Load AAA 1 16x16 32768",
        "Send B 128 0 small", "Send W 128 0 small"}},
      {"missing group: null handles sent", false, false, false,
       {"Metrics 11", "Metrics 12", "Load AAA 1 32x32 32768", "Send W 128 1 null", "Metrics 49", "Metrics 50",
        "Load AAA 1 16x16 32768", "Send W 128 0 null"}},
  };
  for (const auto& c : cases) {
    FakeIcons api;
    if (c.chain) api.owners = {{&api.win, &api.a}, {&api.a, &api.b}};
    api.haveGroup = c.haveGroup;
    app::SetWindowIcons(&api.win, "AAA", c.alsoOwner, api);
    EXPECT_EQ(api.calls, c.expect) << c.what;
  }
}

TEST(SetWindowIcons, LoadGivesIconsBeforeColouringTheLink) {
  forms::headless::HeadlessRuntime rt;
  FakeIcons api;
  rt.icons = &api;
  app::FrmMain frm(rt);
  frm.Initialize();
  EXPECT_TRUE(api.calls.empty());
  frm.Load();
  ASSERT_EQ(api.calls.size(), 11u);  // flag true, no owner
  EXPECT_EQ(api.calls[0], "GetWindow ? 4");
  EXPECT_EQ(frm.Label5->ForeColor(), app::kLinkBlue);
}

}  // namespace
