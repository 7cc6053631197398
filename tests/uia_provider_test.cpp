// The Windows provider's objects read in-process, through their own COM interfaces: what a reader
// in another process reaches on Windows but not under Wine 8, whose UI Automation carries no
// control patterns, no bounding rectangles and no focus look-ups for a client
// (uia_reader_test.cpp reads the real game across processes as far as Wine carries it). A hidden
// window of SDL's own driver, the provider serving it, and menus handed over as the game hands
// them over.
#include <SDL.h>
#include <SDL_syswm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/accessibility.h"
#include "host/accessibility_uia.h"

namespace host {
// How a failed comparison shows an event.
void PrintTo(const UiaRaised& r, std::ostream* os) {
  *os << "{" << r.event << " on '" << r.on << "' was '" << r.was << "' change " << r.change << "}";
}
} // namespace host

namespace {

namespace uia = host::uia;
using host::IInvokeProvider;
using host::ISelectionItemProvider;
using ui::ReaderAsk;
using ui::ReaderRequest;
using ui::Screen;

// A COM reference of the test's own.
template <typename T> class Ref {
public:
  Ref() = default;
  // Adopts the pointer without AddRef, taking over a reference the caller already holds, such as
  // one a COM out-parameter hands back; the destructor gives it back.
  explicit Ref(T* p) : p_(p) {}
  // A copy adds its own reference, so each copy releases exactly one.
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  // Takes its argument by value and swaps, so the old pointer is released when the parameter is
  // destroyed, and assigning a Ref to itself leaves the count unchanged.
  Ref& operator=(Ref o) {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Asks the object for another interface and adopts the reference QueryInterface returns; an
  // empty Ref or a refused interface yields an empty Ref, which is how the tests check that a
  // pattern is absent.
  template <typename U> Ref<U> as() const {
    U* u = nullptr;
    if (p_) p_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(&u));
    return Ref<U>(u);
  }

private:
  T* p_ = nullptr;
};
using Fragment = Ref<IRawElementProviderFragment>;

// A null fragment or a direction with nothing there gives an empty Fragment, which ends the walk
// in children().
Fragment go(const Fragment& f, NavigateDirection d) {
  IRawElementProviderFragment* out = nullptr;
  if (f) f->Navigate(d, &out);
  return Fragment(out);
}

// Walks from the first child through its next siblings until navigation yields nothing; an empty
// vector when f is empty or has no children.
std::vector<Fragment> children(const Fragment& f) {
  std::vector<Fragment> out;
  for (Fragment c = go(f, NavigateDirection_FirstChild); c; c = go(c, NavigateDirection_NextSibling)) out.push_back(c);
  return out;
}

// A property as the provider gives it; VT_EMPTY where it gives none, VT_ERROR with the result where
// it refuses.
struct Value {
  VARIANT v;
  // VariantInit runs before the call so the destructor's VariantClear is valid even when the
  // provider writes nothing; a failed HRESULT is kept as VT_ERROR with the code in scode, which
  // tests compare against uia::elementNotAvailable.
  Value(const Fragment& f, PROPERTYID id) {
    VariantInit(&v);
    const HRESULT hr = f.as<IRawElementProviderSimple>()->GetPropertyValue(id, &v);
    if (FAILED(hr)) {
      v.vt = VT_ERROR;
      v.scode = hr;
    }
  }
  ~Value() { VariantClear(&v); }
  // Any non-string value reads "(none)", the text tests expect for an absent property.
  std::string text() const {
    if (v.vt != VT_BSTR) return "(none)";
    // With a length of -1 the first call counts the terminator too: for "Pausa" n is 6, the second
    // call fills all 6, and pop_back leaves the 5 characters.
    const int n = WideCharToMultiByte(CP_UTF8, 0, v.bstrVal, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, v.bstrVal, -1, s.data(), n, nullptr, nullptr);
    s.pop_back();
    return s;
  }
};
std::string name(const Fragment& f) { return Value(f, UIA_NamePropertyId).text(); }
// -1 when the provider gives no integer, whether absent or refused.
long type(const Fragment& f) {
  const Value v(f, UIA_ControlTypePropertyId);
  return v.v.vt == VT_I4 ? v.v.lVal : -1;
}
// Only a boolean VARIANT_TRUE counts; an absent or refused property reads false.
bool flag(const Fragment& f, PROPERTYID id) {
  const Value v(f, id);
  return v.v.vt == VT_BOOL && v.v.boolVal == VARIANT_TRUE;
}
// Compares COM identities: the IUnknown pointers of two interfaces on one object are equal even
// when the fragment pointers differ.
bool same(const Fragment& a, const Fragment& b) { return a.as<IUnknown>().get() == b.as<IUnknown>().get(); }

// The title screen: a logo, no head, three entries whose boxes shift 1 px right and 40 px down
// each, 180 by 36 CSS px.
ui::AccessibleMenu titleMenu(int selected) {
  ui::AccessibleMenu m;
  m.shown = true;
  m.logo = true;
  const char* labels[] = {"Nueva partida", "Opciones", "Controles"};
  for (int i = 0; i < 3; ++i) m.entries.push_back({labels[i], {100.0 + i, 200.0 + 40 * i, 180, 36}});
  m.selected = selected;
  return m;
}

// The options screen with the volume label first, so a test can change that label in place; both
// entries share one box.
ui::AccessibleMenu optionsMenu(const std::string& volume) {
  ui::AccessibleMenu m;
  m.shown = true;
  m.screen = Screen::options;
  m.head = "Opciones";
  for (const std::string& label : {volume, std::string("Volver")}) m.entries.push_back({label, {50, 300, 120, 30}});
  m.selected = 0;
  return m;
}

// The pause screen: a head, a line of text and one detail line, entries with empty boxes, and the
// second entry selected.
ui::AccessibleMenu pauseMenu() {
  ui::AccessibleMenu m;
  m.shown = true;
  m.screen = Screen::pause;
  m.head = "Pausa";
  m.text = "Nivel 1: La cripta.";
  m.details = {"Bajas 3/10"};
  m.entries = {{"Continuar", {}}, {"Salir al menú", {}}};
  m.selected = 1;
  return m;
}

class UiaProvider : public ::testing::Test {
protected:
  // One hidden window and one Accessibility serve the whole suite; SetUp returns them to play
  // before each case.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // 800 px wide while place() reports 400 CSS px, giving the factor of 2 the box tests multiply
    // by.
    window_ = SDL_CreateWindow("VOLKRANE", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    access_ = new host::Accessibility(window_);
  }
  static void TearDownTestSuite() {
    delete access_;
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  void SetUp() override {
    ASSERT_TRUE(access_->listening()) << "no provider serves the window";
    // The root is given an extra reference before Ref adopts it, as the temporary Ref releases one
    // when the statement ends; root_ keeps the reference its QueryInterface returned.
    IRawElementProviderFragmentRoot* root = host::uiaRoot();
    ASSERT_NE(root, nullptr);
    root->AddRef();
    root_ = Ref<IRawElementProviderFragmentRoot>(root).as<IRawElementProviderFragment>();
    // Each case starts from play: the window holding nothing, no request waiting.
    showNamed(ui::AccessibleMenu{});
    // Drops requests left queued by an earlier case, so each case's expectations start from none.
    access_->takeRequests();
  }

  // The window's client area on the screen: the boxes are CSS px from its top left; the window
  // is half as wide in CSS px as in pixels, so every box is twice its size on the screen.
  static host::WindowPlace place(bool focused) { return {focused, 0, 0, 400, 300}; }

  // Hands the menu over and waits for the provider's thread to have taken it.
  void show(const ui::AccessibleMenu& m, bool focused, const std::function<bool()>& taken) {
    // The menu goes to the provider's thread; the check is polled every 5 ms for up to 10 s.
    access_->publish(m, place(focused));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!taken()) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the provider never took the menu";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // For a shown menu it waits until the window's first child carries the head, or an empty name
  // for the title; for a menu not shown, until the window has no child.
  void showNamed(const ui::AccessibleMenu& m, bool focused = true) {
    const std::string want = m.logo ? std::string() : m.head; // the title's pane is unnamed
    show(m, focused, [&] {
      const Fragment screen = go(root_, NavigateDirection_FirstChild);
      return m.shown ? screen && name(screen) == want : !screen;
    });
  }
  // The pane is the window's only child and the menu is the pane's last child, after its lines.
  Fragment screen() const { return go(root_, NavigateDirection_FirstChild); }
  Fragment menu() const { return go(screen(), NavigateDirection_LastChild); }

  static inline SDL_Window* window_ = nullptr;
  static inline host::Accessibility* access_ = nullptr;
  Fragment root_;
};

// For each screen the window holds exactly one pane; its children's control types and names, in
// order, are the lines then the menu, and the pane's description and help text are the menu's text
// where it has one.
TEST_F(UiaProvider, EachScreenHangsItsLinesAndItsMenuUnderOnePane) {
  struct Case {
    ui::AccessibleMenu menu;
    std::vector<long> types;
    std::vector<std::string> names;
    std::string description;
  };
  const Case cases[] = {
      {titleMenu(0), {uia::imageControl, uia::menuControl}, {"Volkrane", "Menú principal"}, "(none)"},
      {optionsMenu("Volumen 80%"), {uia::textControl, uia::menuControl}, {"Opciones", "Menú principal"}, "(none)"},
      {pauseMenu(),
       {uia::textControl, uia::textControl, uia::textControl, uia::menuControl},
       {"Pausa", "Nivel 1: La cripta.", "Bajas 3/10", "Menú principal"},
       "Nivel 1: La cripta."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu.head);
    showNamed(c.menu);
    const std::vector<Fragment> screens = children(root_);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(type(screens[0]), uia::paneControl);
    EXPECT_EQ(Value(screens[0], UIA_FullDescriptionPropertyId).text(), c.description);
    EXPECT_EQ(Value(screens[0], UIA_HelpTextPropertyId).text(), c.description);
    const std::vector<Fragment> kids = children(screens[0]);
    std::vector<long> types;
    std::vector<std::string> names;
    for (const Fragment& k : kids) {
      types.push_back(type(k));
      names.push_back(name(k));
      EXPECT_TRUE(same(go(k, NavigateDirection_Parent), screens[0]));
      // Every child of the pane reports the Spanish culture; the value is read as a long without a
      // type check.
      EXPECT_EQ(Value(k, UIA_CulturePropertyId).v.lVal, uia::cultureSpanish);
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(names, c.names);
    EXPECT_TRUE(same(go(screens[0], NavigateDirection_Parent), root_));
    // The menu's items: named by the labels, the selected one current and selected.
    const std::vector<Fragment> items = children(kids.back());
    ASSERT_EQ(items.size(), c.menu.entries.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const bool selected = int(i) == c.menu.selected;
      EXPECT_EQ(type(items[i]), uia::menuItemControl);
      EXPECT_EQ(name(items[i]), c.menu.entries[i].label);
      // Only the selected item carries "current=true" and keyboard focus, since these menus are
      // shown with the window focused.
      EXPECT_EQ(Value(items[i], UIA_AriaPropertiesPropertyId).text(), selected ? "current=true" : "(none)") << i;
      EXPECT_EQ(flag(items[i], UIA_HasKeyboardFocusPropertyId), selected) << i;
      // Starts as the opposite of the expected answer, so a provider that leaves it unset fails.
      BOOL isSelected = !selected;
      items[i].as<ISelectionItemProvider>()->get_IsSelected(&isSelected);
      EXPECT_EQ(bool(isSelected), selected) << i;
      EXPECT_FALSE(go(items[i], NavigateDirection_FirstChild));
    }
    // The menu's selection comes as a SAFEARRAY whose first element must be the selected item's
    // IUnknown; the array is unlocked before it is destroyed.
    SAFEARRAY* selection = nullptr;
    ASSERT_EQ(kids.back().as<host::ISelectionProvider>()->GetSelection(&selection), S_OK);
    IUnknown** held = nullptr;
    SafeArrayAccessData(selection, reinterpret_cast<void**>(&held));
    EXPECT_EQ(held[0], items[size_t(c.menu.selected)].as<IUnknown>().get());
    SafeArrayUnaccessData(selection);
    SafeArrayDestroy(selection);
  }
}

TEST_F(UiaProvider, EntriesStandInTheirBoxesOnTheScreen) {
  showNamed(titleMenu(0));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL_GetWindowWMInfo needs the version filled in by SDL_VERSION first.
  ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
  POINT origin{0, 0};
  // The screen position of the client area's top left, from which the boxes are measured.
  ClientToScreen(info.info.win.window, &origin);
  const std::vector<Fragment> items = children(menu());
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < items.size(); ++i) {
    UiaRect r{};
    ASSERT_EQ(items[i]->get_BoundingRectangle(&r), S_OK);
    // Entry 1: left is origin.x plus 2 × 101 = 202 and top origin.y plus 2 × 240 = 480; every box
    // is 2 × 180 = 360 by 2 × 36 = 72.
    EXPECT_DOUBLE_EQ(r.left, origin.x + 2 * (100.0 + double(i))) << i;
    EXPECT_DOUBLE_EQ(r.top, origin.y + 2 * (200.0 + 40 * double(i))) << i;
    EXPECT_DOUBLE_EQ(r.width, 360) << i;
    EXPECT_DOUBLE_EQ(r.height, 72) << i;
  }
  // A point finds the entry under it; the root's focus is the selected entry.
  Ref<IRawElementProviderFragmentRoot> root = root_.as<IRawElementProviderFragmentRoot>();
  IRawElementProviderFragment* hit = nullptr;
  // A point 10 px inside entry 1's box, at y 490 from the origin: entry 0 ends at 400 + 72 = 472
  // and entry 2 starts at 560, so only entry 1 holds it.
  ASSERT_EQ(root->ElementProviderFromPoint(origin.x + 2 * 101.0 + 10, origin.y + 2 * 240.0 + 10, &hit), S_OK);
  EXPECT_TRUE(same(Fragment(hit), items[1]));
  IRawElementProviderFragment* focus = nullptr;
  // The focus is entry 0, the one selected in titleMenu(0) with the window focused.
  ASSERT_EQ(root->GetFocus(&focus), S_OK);
  EXPECT_TRUE(same(Fragment(focus), items[0]));
}

TEST_F(UiaProvider, WithoutTheKeyboardNoEntryHasTheFocus) {
  // Waits on entry 2 being marked current, as the pane's name alone would not show that this
  // selection has been taken.
  show(titleMenu(2), false, [&] {
    const std::vector<Fragment> items = children(menu());
    return items.size() == 3 && Value(items[2], UIA_AriaPropertiesPropertyId).text() == "current=true";
  });
  for (const Fragment& item : children(menu())) EXPECT_FALSE(flag(item, UIA_HasKeyboardFocusPropertyId));
  IRawElementProviderFragment* focus = nullptr;
  ASSERT_EQ(root_.as<IRawElementProviderFragmentRoot>()->GetFocus(&focus), S_OK);
  // The call succeeds but names no element when the window lacks the keyboard.
  EXPECT_EQ(focus, nullptr);
}

TEST_F(UiaProvider, AReadersSelectionAndInvokeWaitForTheGamesNextFrame) {
  showNamed(optionsMenu("Volumen 80%"));
  const std::vector<Fragment> items = children(menu());
  ASSERT_EQ(items.size(), 2u);
  struct Case {
    const char* what;
    std::function<HRESULT()> ask;
    std::vector<ReaderRequest> want;
  };
  // Select and SetFocus queue a select of the item, AddToSelection a select of entry 0 and Invoke
  // a choose; each request names the screen and the entry's index.
  const Case cases[] = {
      {"Select",
       [&] { return items[1].as<ISelectionItemProvider>()->Select(); },
       {{ReaderAsk::select, Screen::options, 1}}},
      {"AddToSelection",
       [&] { return items[0].as<ISelectionItemProvider>()->AddToSelection(); },
       {{ReaderAsk::select, Screen::options, 0}}},
      {"SetFocus", [&] { return items[1]->SetFocus(); }, {{ReaderAsk::select, Screen::options, 1}}},
      {"Invoke", [&] { return items[1].as<IInvokeProvider>()->Invoke(); }, {{ReaderAsk::choose, Screen::options, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.ask(), S_OK);
    // takeRequests hands the queue over and empties it, so a second call gives nothing.
    EXPECT_EQ(access_->takeRequests(), c.want);
    EXPECT_TRUE(access_->takeRequests().empty()); // taken once
  }
  // One entry is always selected: none can be taken out of the selection.
  EXPECT_EQ(items[0].as<ISelectionItemProvider>()->RemoveFromSelection(), uia::invalidOperation);
  EXPECT_TRUE(access_->takeRequests().empty());
  // The patterns belong to the items alone.
  EXPECT_FALSE(menu().as<IInvokeProvider>());
  EXPECT_FALSE(screen().as<ISelectionItemProvider>());
}

TEST_F(UiaProvider, ALabelChangedInPlaceKeepsItsObject) {
  showNamed(optionsMenu("Volumen 80%"));
  const Fragment volume = children(menu()).at(0);
  // Polls the name of the object held from before, which only changes if that same object is
  // updated in place.
  show(optionsMenu("Volumen 90%"), true, [&] { return name(volume) == "Volumen 90%"; });
  EXPECT_TRUE(same(children(menu()).at(0), volume));
}

// A pane replaced by one change stays readable, and its entries still take Invoke; after a second
// change every call on it gives elementNotAvailable and queues nothing.
TEST_F(UiaProvider, ALeftScreenAnswersUntilTheNextChange) {
  showNamed(titleMenu(1));
  const Fragment titleScreen = screen();
  const Fragment entry = children(menu()).at(1);
  showNamed(optionsMenu("Volumen 80%"));
  // Detached, it still says what it said, and a reader's choice there names its own screen.
  EXPECT_EQ(name(entry), "Opciones");
  // Detached from the window, the old pane has no parent.
  EXPECT_FALSE(go(titleScreen, NavigateDirection_Parent));
  EXPECT_EQ(entry.as<IInvokeProvider>()->Invoke(), S_OK);
  // The choice names the screen the entry belonged to, main, not the options screen now shown.
  EXPECT_EQ(access_->takeRequests(), (std::vector<ReaderRequest>{{ReaderAsk::choose, Screen::main, 1}}));
  // One change later it is gone.
  showNamed(pauseMenu());
  EXPECT_EQ(Value(entry, UIA_NamePropertyId).v.scode, uia::elementNotAvailable);
  EXPECT_EQ(entry.as<IInvokeProvider>()->Invoke(), uia::elementNotAvailable);
  EXPECT_TRUE(access_->takeRequests().empty());
}

// What a reader is told of each change: the events raised once the provider has applied it.
class UiaProviderEvents : public UiaProvider {
protected:
  // The listener is installed after the base SetUp, so the return to play there is not recorded;
  // heard_ is guarded by mutex_ since batches arrive from the provider's thread.
  void SetUp() override {
    UiaProvider::SetUp();
    host::hearUiaEvents([this](const std::vector<host::UiaRaised>& events) {
      const std::lock_guard lock(mutex_);
      heard_.push_back(events);
    });
  }
  // Removes the listener, whose callback holds this fixture.
  void TearDown() override { host::hearUiaEvents(nullptr); }

  // Hands the menu over and gives what was raised for it.
  std::vector<host::UiaRaised> step(const ui::AccessibleMenu& m, bool focused) {
    // Each publish the provider applies yields one batch, even an empty one, so the new batch is
    // awaited by its count; if none arrives in 10 s the expectation fails and an empty list is
    // returned.
    const size_t before = batches();
    access_->publish(m, place(focused));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (batches() == before && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::lock_guard lock(mutex_);
    EXPECT_EQ(heard_.size(), before + 1) << "the provider never took the menu";
    return heard_.size() > before ? heard_.back() : std::vector<host::UiaRaised>{};
  }
  size_t batches() {
    const std::lock_guard lock(mutex_);
    return heard_.size();
  }

  std::mutex mutex_;
  std::vector<std::vector<host::UiaRaised>> heard_;
};

TEST_F(UiaProviderEvents, EveryMoveANewScreenAndANewLabelIsTold) {
  using R = host::UiaRaised;
  // Structure changes of the title pane carry empty names, and a removed screen carries none.
  const R titleAdded{uia::structureChangedEvent, "", "", uia::childAdded};
  const R screenRemoved{uia::structureChangedEvent, "", "", uia::childRemoved};
  struct Step {
    ui::AccessibleMenu menu;
    bool focused;
  };
  struct Case {
    const char* what;
    std::vector<Step> before; // from play
    Step change;
    std::vector<R> told;
  };
  // Each case steps from play through its earlier menus and compares only the batch raised by its
  // last step; losing the keyboard raises nothing, while gaining it raises a focus change to the
  // selected entry.
  const Case cases[] = {
      {"the title opens with the keyboard",
       {},
       {titleMenu(0), true},
       {titleAdded, {uia::focusChangedEvent, "Nueva partida"}}},
      {"the title opens without it", {}, {titleMenu(0), false}, {titleAdded}},
      {"a screen replaces another",
       {{titleMenu(1), true}},
       {optionsMenu("Volumen 80%"), true},
       {screenRemoved,
        {uia::structureChangedEvent, "Opciones", "", uia::childAdded},
        {uia::focusChangedEvent, "Volumen 80%"}}},
      {"a move with the keyboard",
       {{titleMenu(0), true}},
       {titleMenu(1), true},
       {{uia::elementSelectedEvent, "Opciones"}, {uia::focusChangedEvent, "Opciones"}}},
      {"a move without it", {{titleMenu(0), false}}, {titleMenu(2), false}, {{uia::elementSelectedEvent, "Controles"}}},
      {"a label changed in place",
       {{optionsMenu("Volumen 80%"), true}},
       {optionsMenu("Volumen 90%"), true},
       {{uia::propertyChangedEvent, "Volumen 90%", "Volumen 80%"}}},
      {"the window gains the keyboard",
       {{titleMenu(1), false}},
       {titleMenu(1), true},
       {{uia::focusChangedEvent, "Opciones"}}},
      {"the window loses it", {{titleMenu(1), true}}, {titleMenu(1), false}, {}},
      {"play", {{pauseMenu(), true}}, {ui::AccessibleMenu{}, true}, {screenRemoved}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The return to play records batches too, but step counts only those arriving after its own
    // publish.
    showNamed(ui::AccessibleMenu{});
    for (const Step& s : c.before) step(s.menu, s.focused);
    EXPECT_EQ(step(c.change.menu, c.change.focused), c.told);
  }
}

// Returning to play empties the window, and the pause pane it held is detached with no parent.
TEST_F(UiaProvider, InPlayTheWindowHoldsNothing) {
  showNamed(pauseMenu());
  const Fragment pause = screen();
  showNamed(ui::AccessibleMenu{});
  EXPECT_TRUE(children(root_).empty());
  EXPECT_FALSE(go(pause, NavigateDirection_Parent)); // left, not the window's
}

} // namespace
