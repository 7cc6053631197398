// The menu on UI Automation, the way Narrator and NVDA read a window on Windows.
//
// The tree hangs under SDL's window, whose messages this file subclasses to answer WM_GETOBJECT:
// the window's fragment root (its host provider gives the window's own name and type) -> the
// screen: on the title a pane holding the logo image "Volkrane" and the menu; on every other screen
// a pane named by its head line and described by the line under it (FullDescription, HelpText),
// holding the heading, that line and what else the screen shows as Text, then the menu -> the menu
// "Menú principal" (Selection) -> one MenuItem per entry, named by its label (SelectionItem,
// Invoke). The selected entry is selected, has the keyboard focus while the window has it, and
// carries the ARIA property current=true, as a browser gives aria-current. In play the window
// holds nothing.
//
// Threads. UI Automation calls the providers on threads of its own: every answer comes from the
// screens held in Shared, under its mutex. The game thread only leaves the newest snapshot in the
// handoff and wakes the provider's thread, which turns it into screens and raises the events, so
// that a slow reader never stalls a frame; WM_GETOBJECT arrives on the game thread (SDL's message
// pump) and is answered at once. What a reader asks for (Select, Invoke, SetFocus) waits in the
// handoff for the game's next frame.
#include <SDL.h>
#include <SDL_syswm.h>

#include "host/uia_api.h"
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/accessibility.h"
#include "host/accessibility_handoff.h"
#include "host/accessibility_uia.h"

namespace host {

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

VARIANT text(const std::string& utf8) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(wide(utf8).c_str());
  return v;
}

enum class Kind : uint8_t { root, pane, image, heading, line, menu, item };

// One object of a screen: its place in the screen's tree and what it says.
struct Slot {
  Kind kind;
  int parent;            // the slot it hangs under; -1: the window's root
  std::vector<int> kids; // in order
  int entry = -1;        // an item's entry
  std::string name;      // an item's name is its entry's label, read from the menu
};

class Node;

// One screen as shown: the model it was built from (labels and the selection follow the game's
// while it is shown) and its objects, slot by slot.
struct ScreenTree {
  int id = 0; // the screen's part of its objects' runtime ids
  ui::AccessibleMenu menu;
  std::vector<Slot> slots;
  std::vector<Node*> nodes; // one reference each, let go with the screen
  int menuSlot = -1;
  int firstItem = -1; // items are the last slots, in entry order
  ~ScreenTree();
  Node* item(int entry) const {
    return entry >= 0 && entry < static_cast<int>(menu.entries.size()) ? nodes[size_t(firstItem + entry)] : nullptr;
  }
};

// The window's place in screen pixels: the client area's origin and the scale from the window's
// size (CSS px, as the entry boxes are) to pixels.
struct Geometry {
  bool focused = false;
  POINT origin{0, 0};
  double scale = 1;
  LONG w = 0, h = 0; // the client area, in pixels
};

// What the game thread, the provider's thread and UI Automation's threads share. Lives to the
// end of the process: a reader may call into the objects until then.
struct Shared {
  uia::Library uia;
  HWND hwnd = nullptr;
  Node* root = nullptr;
  bool structureEvents = true;

  Handoff handoff;
  std::mutex mutex;
  std::condition_variable wake;
  bool woken = false; // the handoff holds a model
  bool quit = false;
  bool raising = false; // the provider's thread is raising events, inside UI Automation
  // Under the mutex: the screen shown, the one left last (still answering, detached), the window.
  std::shared_ptr<ScreenTree> shown, left;
  Geometry geometry;
  int lastId = 0;

  // The screen an object belongs to, while it is still answered: under the mutex.
  ScreenTree* find(int id) const {
    if (shown && shown->id == id) return shown.get();
    if (left && left->id == id) return left.get();
    return nullptr;
  }
};

Shared* gShared = nullptr; // the one window's; the subclass procedure finds it here

// Every object of the tree: the window's root and the screens' objects, each answering the
// interfaces its kind has.
class Node final : public IRawElementProviderSimple,
                   public IRawElementProviderFragment,
                   public IRawElementProviderFragmentRoot,
                   public ISelectionProvider,
                   public ISelectionItemProvider,
                   public IInvokeProvider {
public:
  Node(Shared& s, Kind kind, int screen, int slot) : s_(s), kind_(kind), screen_(screen), slot_(slot) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
      *out = static_cast<IRawElementProviderSimple*>(this);
    else if (iid == __uuidof(IRawElementProviderFragment))
      *out = static_cast<IRawElementProviderFragment*>(this);
    else if (iid == __uuidof(IRawElementProviderFragmentRoot) && kind_ == Kind::root)
      *out = static_cast<IRawElementProviderFragmentRoot*>(this);
    else if (iid == __uuidof(ISelectionProvider) && kind_ == Kind::menu)
      *out = static_cast<ISelectionProvider*>(this);
    else if (iid == __uuidof(ISelectionItemProvider) && kind_ == Kind::item)
      *out = static_cast<ISelectionItemProvider*>(this);
    else if (iid == __uuidof(IInvokeProvider) && kind_ == Kind::item)
      *out = static_cast<IInvokeProvider*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
    if (!out) return E_POINTER;
    // Free-threaded: UI Automation calls in on its own threads, never waiting for the game's.
    *out = ProviderOptions_ServerSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (kind_ == Kind::menu && pattern == UIA_SelectionPatternId)
      *out = static_cast<ISelectionProvider*>(this);
    else if (kind_ == Kind::item && pattern == UIA_SelectionItemPatternId)
      *out = static_cast<ISelectionItemProvider*>(this);
    else if (kind_ == Kind::item && pattern == UIA_InvokePatternId)
      *out = static_cast<IInvokeProvider*>(this);
    if (*out) AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return kind_ == Kind::root ? s_.uia.HostProviderFromHwnd(s_.hwnd, out) : S_OK;
  }

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (kind_ == Kind::root) return S_OK; // the window's own, from its host provider
    *out = SafeArrayCreateVector(VT_I4, 0, 2);
    if (!*out) return E_OUTOFMEMORY;
    LONG at = 0;
    int part = uia::appendRuntimeId;
    SafeArrayPutElement(*out, &at, &part);
    at = 1;
    part = runtimePart();
    SafeArrayPutElement(*out, &at, &part);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFocus() override {
    if (kind_ == Kind::item) return ask(ui::ReaderAsk::select);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override {
    if (!out) return E_POINTER;
    *out = static_cast<IRawElementProviderFragmentRoot*>(s_.root);
    s_.root->AddRef();
    return S_OK;
  }

  // IRawElementProviderFragmentRoot (the root only)
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    const std::lock_guard lock(s_.mutex);
    if (s_.shown && s_.geometry.focused) give(s_.shown->item(s_.shown->menu.selected), out);
    return S_OK;
  }

  // ISelectionProvider (the menu)
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    const std::lock_guard lock(s_.mutex);
    const ScreenTree* t = s_.find(screen_);
    if (!t) return uia::elementNotAvailable;
    Node* selected = t->item(t->menu.selected);
    *out = SafeArrayCreateVector(VT_UNKNOWN, 0, selected ? 1 : 0);
    if (!*out) return E_OUTOFMEMORY;
    if (selected) {
      LONG at = 0;
      SafeArrayPutElement(*out, &at, static_cast<IUnknown*>(static_cast<IRawElementProviderSimple*>(selected)));
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* out) override {
    if (!out) return E_POINTER;
    *out = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* out) override {
    if (!out) return E_POINTER;
    *out = TRUE; // one entry is always selected
    return S_OK;
  }

  // ISelectionItemProvider (an item): the selection is the game's, a reader's choice a request.
  HRESULT STDMETHODCALLTYPE Select() override { return ask(ui::ReaderAsk::select); }
  HRESULT STDMETHODCALLTYPE AddToSelection() override { return ask(ui::ReaderAsk::select); }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return uia::invalidOperation; }
  HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* out) override {
    if (!out) return E_POINTER;
    const std::lock_guard lock(s_.mutex);
    const ScreenTree* t = s_.find(screen_);
    if (!t) return uia::elementNotAvailable;
    *out = t->slots[size_t(slot_)].entry == t->menu.selected;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    const std::lock_guard lock(s_.mutex);
    const ScreenTree* t = s_.find(screen_);
    if (!t) return uia::elementNotAvailable;
    *out = t->nodes[size_t(t->menuSlot)];
    (*out)->AddRef();
    return S_OK;
  }

  // IInvokeProvider (an item): chosen as a click chooses it.
  HRESULT STDMETHODCALLTYPE Invoke() override { return ask(ui::ReaderAsk::choose); }

  IRawElementProviderSimple* simple() { return this; }
  int runtimePart() const { return screen_ * 64 + slot_; }

private:
  ~Node() = default;

  // Hands out another reference to n as a fragment.
  static void give(Node* n, IRawElementProviderFragment** out) {
    if (!n) return;
    *out = n;
    n->AddRef();
  }
  HRESULT ask(ui::ReaderAsk what) {
    ui::Screen screen;
    int entry;
    {
      const std::lock_guard lock(s_.mutex);
      const ScreenTree* t = s_.find(screen_);
      if (!t) return uia::elementNotAvailable;
      screen = t->menu.screen;
      entry = t->slots[size_t(slot_)].entry;
    }
    s_.handoff.request({what, screen, entry});
    return S_OK;
  }
  // The box of a slot of t in screen pixels: an entry its own, the menu all of them, the rest the
  // window's client area.
  UiaRect boxOf(const ScreenTree& t, const Slot& slot) const;

  Shared& s_;
  const Kind kind_;
  const int screen_, slot_; // unused by the root
  std::atomic<long> refs_{1};
};

ScreenTree::~ScreenTree() {
  for (Node* n : nodes) n->Release();
}

HRESULT Node::GetPropertyValue(PROPERTYID id, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  const auto integer = [&](LONG v) {
    out->vt = VT_I4;
    out->lVal = v;
  };
  const auto boolean = [&](bool v) {
    out->vt = VT_BOOL;
    out->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  };
  if (id == UIA_CulturePropertyId) {
    integer(uia::cultureSpanish);
    return S_OK;
  }
  if (kind_ == Kind::root) return S_OK; // the rest is the window's own
  const std::lock_guard lock(s_.mutex);
  const ScreenTree* t = s_.find(screen_);
  if (!t) return uia::elementNotAvailable;
  const Slot& slot = t->slots[size_t(slot_)];
  const bool selected = kind_ == Kind::item && slot.entry == t->menu.selected;
  const bool live = t == s_.shown.get();
  switch (id) {
  case UIA_ControlTypePropertyId: {
    static constexpr CONTROLTYPEID types[] = {uia::windowControl,  uia::paneControl, uia::imageControl,
                                              uia::textControl,    uia::textControl, uia::menuControl,
                                              uia::menuItemControl};
    integer(types[size_t(kind_)]);
    break;
  }
  case UIA_NamePropertyId:
    *out = text(kind_ == Kind::item ? t->menu.entries[size_t(slot.entry)].label : slot.name);
    break;
  case UIA_FullDescriptionPropertyId:
  case UIA_HelpTextPropertyId:
    if (kind_ == Kind::pane && !t->menu.text.empty()) *out = text(t->menu.text);
    break;
  case UIA_AriaPropertiesPropertyId:
    if (selected) *out = text("current=true");
    break;
  case UIA_AriaRolePropertyId:
    if (kind_ == Kind::menu) *out = text("menu");
    if (kind_ == Kind::item) *out = text("menuitem");
    if (kind_ == Kind::heading) *out = text("heading");
    break;
  case UIA_HasKeyboardFocusPropertyId: boolean(selected && live && s_.geometry.focused); break;
  case UIA_IsKeyboardFocusablePropertyId: boolean(kind_ == Kind::item); break;
  case UIA_IsEnabledPropertyId:
  case UIA_IsControlElementPropertyId:
  case UIA_IsContentElementPropertyId: boolean(true); break;
  case UIA_IsOffscreenPropertyId: boolean(!live); break;
  case UIA_IsSelectionItemPatternAvailablePropertyId:
  case UIA_IsInvokePatternAvailablePropertyId: boolean(kind_ == Kind::item); break;
  case UIA_IsSelectionPatternAvailablePropertyId: boolean(kind_ == Kind::menu); break;
  case UIA_SelectionItemIsSelectedPropertyId:
    if (kind_ == Kind::item) boolean(selected);
    break;
  case UIA_PositionInSetPropertyId:
    if (kind_ == Kind::item) integer(slot.entry + 1);
    break;
  case UIA_SizeOfSetPropertyId:
    if (kind_ == Kind::item) integer(static_cast<LONG>(t->menu.entries.size()));
    break;
  default: break;
  }
  return S_OK;
}

HRESULT Node::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::lock_guard lock(s_.mutex);
  if (kind_ == Kind::root) {
    if ((direction == NavigateDirection_FirstChild || direction == NavigateDirection_LastChild) && s_.shown)
      give(s_.shown->nodes[0], out);
    return S_OK;
  }
  const ScreenTree* t = s_.find(screen_);
  if (!t) return uia::elementNotAvailable;
  const Slot& slot = t->slots[size_t(slot_)];
  if (direction == NavigateDirection_Parent) {
    // A left screen hangs under nothing: it is no longer the window's.
    if (slot.parent >= 0)
      give(t->nodes[size_t(slot.parent)], out);
    else if (t == s_.shown.get())
      give(s_.root, out);
    return S_OK;
  }
  if (direction == NavigateDirection_FirstChild || direction == NavigateDirection_LastChild) {
    if (!slot.kids.empty())
      give(t->nodes[size_t(direction == NavigateDirection_FirstChild ? slot.kids.front() : slot.kids.back())], out);
    return S_OK;
  }
  if (slot.parent < 0) return S_OK; // the screen has no siblings
  const std::vector<int>& kin = t->slots[size_t(slot.parent)].kids;
  const auto at = std::find(kin.begin(), kin.end(), slot_);
  if (direction == NavigateDirection_NextSibling && at + 1 < kin.end()) give(t->nodes[size_t(*(at + 1))], out);
  if (direction == NavigateDirection_PreviousSibling && at > kin.begin()) give(t->nodes[size_t(*(at - 1))], out);
  return S_OK;
}

UiaRect Node::boxOf(const ScreenTree& t, const Slot& slot) const {
  const Geometry& g = s_.geometry;
  const auto place = [&](const ui::EntryBox& b) {
    return UiaRect{g.origin.x + b.x * g.scale, g.origin.y + b.y * g.scale, b.w * g.scale, b.h * g.scale};
  };
  if (slot.kind == Kind::item) return place(t.menu.entries[size_t(slot.entry)].box);
  if (slot.kind == Kind::menu && !t.menu.entries.empty()) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const ui::AccessibleEntry& e : t.menu.entries) {
      x0 = std::min(x0, e.box.x);
      y0 = std::min(y0, e.box.y);
      x1 = std::max(x1, e.box.x + e.box.w);
      y1 = std::max(y1, e.box.y + e.box.h);
    }
    return place({x0, y0, x1 - x0, y1 - y0});
  }
  return UiaRect{double(g.origin.x), double(g.origin.y), double(g.w), double(g.h)};
}

HRESULT Node::get_BoundingRectangle(UiaRect* out) {
  if (!out) return E_POINTER;
  *out = UiaRect{0, 0, 0, 0};
  if (kind_ == Kind::root) return S_OK; // the window's own
  const std::lock_guard lock(s_.mutex);
  const ScreenTree* t = s_.find(screen_);
  if (!t) return uia::elementNotAvailable;
  if (t == s_.shown.get()) *out = boxOf(*t, t->slots[size_t(slot_)]); // a left screen is nowhere
  return S_OK;
}

HRESULT Node::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::lock_guard lock(s_.mutex);
  const ScreenTree* t = s_.shown.get();
  if (!t) return S_OK;
  for (size_t i = 0; i < t->menu.entries.size(); ++i) {
    const Slot& slot = t->slots[size_t(t->firstItem) + i];
    const UiaRect r = boxOf(*t, slot);
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) {
      give(t->nodes[size_t(t->firstItem) + i], out);
      return S_OK;
    }
  }
  give(t->nodes[0], out);
  return S_OK;
}

// ---- the provider's thread ----

std::shared_ptr<ScreenTree> build(Shared& s, const ui::AccessibleMenu& m) {
  auto t = std::make_shared<ScreenTree>();
  t->id = ++s.lastId;
  t->menu = m;
  const auto add = [&](Kind kind, int parent, std::string name) {
    const int at = static_cast<int>(t->slots.size());
    t->slots.push_back({kind, parent, {}, -1, std::move(name)});
    if (parent >= 0) t->slots[size_t(parent)].kids.push_back(at);
    return at;
  };
  const int pane = add(Kind::pane, -1, m.logo ? std::string() : m.head);
  if (m.logo) add(Kind::image, pane, std::string(ui::kLogoText));
  if (!m.logo && !m.head.empty()) add(Kind::heading, pane, m.head);
  if (!m.logo && !m.text.empty()) add(Kind::line, pane, m.text);
  if (!m.logo)
    for (const std::string& line : m.details) add(Kind::line, pane, line);
  t->menuSlot = add(Kind::menu, pane, std::string(ui::kMenuListName));
  t->firstItem = static_cast<int>(t->slots.size());
  for (size_t i = 0; i < m.entries.size(); ++i) t->slots[size_t(add(Kind::item, t->menuSlot, {}))].entry = int(i);
  for (size_t i = 0; i < t->slots.size(); ++i) t->nodes.push_back(new Node(s, t->slots[i].kind, t->id, int(i)));
  return t;
}

Geometry measure(HWND hwnd, const WindowPlace& place) {
  Geometry g;
  g.focused = place.focused;
  RECT client{};
  if (GetClientRect(hwnd, &client)) {
    g.w = client.right - client.left;
    g.h = client.bottom - client.top;
  }
  ClientToScreen(hwnd, &g.origin);
  if (place.w > 0 && g.w > 0) g.scale = double(g.w) / place.w;
  return g;
}

// An event to raise once the mutex is let go, on an object kept alive until then.
struct Raise {
  enum What : uint8_t { focus, selected, name, added, removed } what;
  Node* node; // a reference of its own
  std::string was = {}, now = {};
  int removedId = 0;
};

bool isNewScreen(const ui::AccessibleMenu& was, const ui::AccessibleMenu& m) {
  return m.shown != was.shown || m.screen != was.screen || m.logo != was.logo || m.head != was.head ||
         m.text != was.text || m.details != was.details || m.entries.size() != was.entries.size();
}

// Applies the newest snapshot under the mutex and says what to tell the readers.
std::vector<Raise> apply(Shared& s, const Snapshot& next, Snapshot& now) {
  std::vector<Raise> out;
  const auto hold = [](Node* n) {
    n->AddRef();
    return n;
  };
  const std::lock_guard lock(s.mutex);
  const ui::AccessibleMenu& m = next.menu;
  const bool gained = next.window.focused && !now.window.focused;
  s.geometry = measure(s.hwnd, next.window);
  bool moved = false;
  if (isNewScreen(now.menu, m)) {
    if (s.shown) out.push_back({Raise::removed, hold(s.root), {}, {}, s.shown->nodes[0]->runtimePart()});
    s.left = std::move(s.shown); // what went before it is let go
    if (m.shown) {
      s.shown = build(s, m);
      out.push_back({Raise::added, hold(s.shown->nodes[0])});
      moved = true;
    }
  } else if (s.shown) {
    ScreenTree& t = *s.shown;
    for (size_t i = 0; i < m.entries.size(); ++i)
      if (m.entries[i].label != t.menu.entries[i].label)
        out.push_back({Raise::name, hold(t.item(int(i))), t.menu.entries[i].label, m.entries[i].label});
    moved = m.selected != t.menu.selected;
    t.menu = m;
    if (moved)
      if (Node* n = t.item(m.selected)) out.push_back({Raise::selected, hold(n)});
  }
  // The entry selected has the focus: said on every move, on a new screen and when the window
  // gains the keyboard.
  if (s.shown && next.window.focused && (moved || gained))
    if (Node* n = s.shown->item(m.selected)) out.push_back({Raise::focus, hold(n)});
  now = next;
  return out;
}

void raise(Shared& s, const Raise& r) {
  IRawElementProviderSimple* p = r.node->simple();
  switch (r.what) {
  case Raise::focus: s.uia.RaiseAutomationEvent(p, uia::focusChangedEvent); break;
  case Raise::selected: s.uia.RaiseAutomationEvent(p, uia::elementSelectedEvent); break;
  case Raise::name:
    if (s.uia.RaiseAutomationPropertyChangedEvent) {
      VARIANT was = text(r.was), now = text(r.now);
      s.uia.RaiseAutomationPropertyChangedEvent(p, UIA_NamePropertyId, was, now);
      VariantClear(&was);
      VariantClear(&now);
    }
    break;
  case Raise::added:
  case Raise::removed:
    if (s.structureEvents && s.uia.RaiseStructureChangedEvent) {
      int id[2] = {uia::appendRuntimeId, r.what == Raise::added ? r.node->runtimePart() : r.removedId};
      s.uia.RaiseStructureChangedEvent(p, r.what == Raise::added ? uia::childAdded : uia::childRemoved, id, 2);
    }
    break;
  }
}

std::mutex gListenerMutex;
UiaListener gListener;

UiaListener listener() {
  const std::lock_guard lock(gListenerMutex);
  return gListener;
}

std::vector<UiaRaised> described(const std::vector<Raise>& events) {
  std::vector<UiaRaised> out;
  for (const Raise& r : events) {
    static constexpr EVENTID ids[] = {uia::focusChangedEvent, uia::elementSelectedEvent, uia::propertyChangedEvent,
                                      uia::structureChangedEvent, uia::structureChangedEvent};
    VARIANT name;
    VariantInit(&name);
    r.node->GetPropertyValue(UIA_NamePropertyId, &name);
    const int n =
        name.vt == VT_BSTR ? WideCharToMultiByte(CP_UTF8, 0, name.bstrVal, -1, nullptr, 0, nullptr, nullptr) : 1;
    std::string on(size_t(n), '\0');
    if (name.vt == VT_BSTR) WideCharToMultiByte(CP_UTF8, 0, name.bstrVal, -1, on.data(), n, nullptr, nullptr);
    on.pop_back();
    VariantClear(&name);
    const int change = r.what == Raise::added ? uia::childAdded : r.what == Raise::removed ? uia::childRemoved : -1;
    out.push_back({ids[r.what], on, r.what == Raise::name ? r.was : std::string(), change});
  }
  return out;
}

void serve(Shared* s) {
  // The providers' events are raised from here, in the process's multithreaded apartment.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  Snapshot now;
  for (;;) {
    {
      std::unique_lock lock(s->mutex);
      s->wake.wait(lock, [&] { return s->quit || s->woken; });
      if (s->quit) break;
      s->woken = false;
    }
    const std::optional<Snapshot> next = s->handoff.take();
    if (!next) continue;
    const std::vector<Raise> events = apply(*s, *next, now);
    if (const UiaListener hear = listener()) hear(described(events));
    bool ending;
    {
      const std::lock_guard lock(s->mutex);
      ending = s->quit;
      s->raising = !ending; // from here on the end does not wait for the thread
    }
    const bool listening = !ending && (!s->uia.ClientsAreListening || s->uia.ClientsAreListening());
    for (const Raise& r : events) {
      if (listening) raise(*s, r);
      r.node->Release();
    }
    if (ending) break;
    const std::lock_guard lock(s->mutex);
    s->raising = false;
  }
  if (com) CoUninitialize();
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  // UI Automation asks for the window's root; it is at hand, nothing waits here.
  if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == uia::rootObjectId && gShared)
    return gShared->uia.ReturnRawElementProvider(hwnd, wp, lp, gShared->root->simple());
  if (msg == WM_DESTROY && gShared) gShared->uia.ReturnRawElementProvider(hwnd, 0, 0, nullptr);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

constexpr UINT_PTR kSubclassId = 0x564b; // "VK"

HWND windowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

// Wine's uiautomationcore (8.0) exports the structure event as a stub that ends the process.
bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

} // namespace

IRawElementProviderFragmentRoot* uiaRoot() { return gShared ? gShared->root : nullptr; }

void hearUiaEvents(UiaListener listener) {
  const std::lock_guard lock(gListenerMutex);
  gListener = std::move(listener);
}

struct Accessibility::Impl {
  Shared* shared = nullptr; // never freed: readers may hold its objects to the end
  std::thread thread;
};

Accessibility::Accessibility(SDL_Window* window) : impl_(std::make_unique<Impl>()) {
  const HWND hwnd = windowOf(window);
  if (!hwnd || gShared) return;
  auto* s = new Shared;
  if (!s->uia.serves()) {
    delete s;
    return;
  }
  s->hwnd = hwnd;
  s->structureEvents = !underWine();
  s->root = new Node(*s, Kind::root, 0, 0);
  gShared = s;
  if (!SetWindowSubclass(hwnd, windowProc, kSubclassId, 0)) {
    gShared = nullptr;
    return; // s stays: nothing reached it, but nothing is gained by a second path to free it
  }
  impl_->shared = s;
  impl_->thread = std::thread(serve, s);
}

Accessibility::~Accessibility() {
  Shared* s = impl_->shared;
  if (!s) return;
  RemoveWindowSubclass(s->hwnd, windowProc, kSubclassId);
  s->uia.ReturnRawElementProvider(s->hwnd, 0, 0, nullptr); // readers let go of the window's root
  gShared = nullptr;                                       // another may serve a window now
  bool busy;
  {
    const std::lock_guard lock(s->mutex);
    s->quit = true;
    busy = s->raising;
  }
  s->wake.notify_one();
  // Between events the thread ends at once; raising them, it may be inside a reader's call, and
  // ends with the process.
  if (busy)
    impl_->thread.detach();
  else
    impl_->thread.join();
}

bool Accessibility::listening() const { return impl_->shared != nullptr; }

void Accessibility::publish(const ui::AccessibleMenu& menu, const WindowPlace& window) {
  if (!listening() || !impl_->shared->handoff.offer(menu, window)) return;
  Shared& s = *impl_->shared;
  {
    const std::lock_guard lock(s.mutex);
    s.woken = true;
  }
  s.wake.notify_one();
}

std::vector<ui::ReaderRequest> Accessibility::takeRequests() {
  return impl_->shared ? impl_->shared->handoff.takeRequests() : std::vector<ui::ReaderRequest>{};
}

} // namespace host
