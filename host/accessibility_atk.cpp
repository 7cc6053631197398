// The menu on AT-SPI, through ATK and the at-spi2-atk bridge (the bridge GTK uses).
//
// The tree: the application "VOLKRANE" -> the frame "VOLKRANE", active while the window has the
// keyboard -> the screen: on the title a panel holding the logo image and the menu; on every other
// screen a dialog named by its head line and described by the line under it, holding the heading,
// that line, what else the screen shows (statistics, the controls) and the menu -> the menu
// "Menú principal" -> one menu item per entry. The selected entry is selected, active and, while
// the window has the keyboard, focused, and carries the attribute current:true. In play the frame
// holds nothing. A move is told as the focus leaving one entry and reaching another; the focused
// entry's new label (an option's value) as the focus reaching a new entry in its place.
//
// ATK and the bridge are not thread-safe: every ATK call, from building the objects to emitting
// their signals and answering the bridge, runs on the provider's thread, the one thread that runs
// GLib. The game thread only leaves the newest snapshot in the handoff and wakes GLib's context;
// the reader's requests wait there for the game's next frame.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/accessibility.h"
#include "host/accessibility_handoff.h"

namespace host {

namespace {

// What both threads touch.
struct Shared {
  // GLib's default context, run by the provider's thread alone (nothing else in the game runs
  // GLib): the bridge attaches to it whatever it sets up with no context named, among them every
  // reader's direct connection to the game, which would go unanswered on a context of its own.
  GMainContext* context = g_main_context_ref(g_main_context_default());
  Handoff handoff;
  std::atomic<bool> dirty{false}; // the handoff holds a model
  std::atomic<bool> listening{true};
  std::atomic<bool> looping{false}; // past the bridge's start, serving the tree
  std::atomic<bool> quit{false};
  ~Shared() { g_main_context_unref(context); }
};

class Tree;

enum class Kind : uint8_t { application, frame, container, heading, label, image, menu, item };

// An object's own data; ATK keeps the rest (role, name, description).
struct NodeData {
  Kind kind = Kind::container;
  Tree* tree = nullptr;
  AtkObject* parent = nullptr;          // not owned; cleared when the parent lets go
  std::vector<AtkObject*> children;     // owned
  int index = 0;                        // in the parent
  int entry = -1;                       // an item's entry
  ui::Screen screen = ui::Screen::main; // the menu's and its items' screen
  std::bitset<ATK_STATE_LAST_DEFINED> states;
};

struct VkNode {
  AtkObject parent;
  NodeData* d;
};
struct VkNodeClass {
  AtkObjectClass parent;
};

NodeData& data(AtkObject* o) { return *reinterpret_cast<VkNode*>(o)->d; }

// A new reference, as ATK's getters hand objects out.
AtkObject* refOf(AtkObject* o) {
  g_object_ref(o);
  return o;
}

// The tree on the provider's thread.
class Tree {
public:
  explicit Tree(Shared& shared);
  ~Tree() = delete; // lives as long as the process: the bridge holds its root to the end

  AtkObject* root() const { return app_; }
  void apply(const Snapshot& next);
  void request(ui::ReaderAsk ask, ui::Screen screen, int entry);
  const Snapshot& now() const { return now_; }
  int selected() const { return now_.menu.selected; }
  AtkObject* item(int i) const { return i >= 0 && i < static_cast<int>(items_.size()) ? items_[size_t(i)] : nullptr; }

private:
  AtkObject* make(GType type, Kind kind, AtkRole role, const std::string& name);
  void add(AtkObject* parent, AtkObject* child);
  AtkObject* buildScreen(const ui::AccessibleMenu& m);
  AtkObject* makeItem(const ui::AccessibleMenu& m, size_t i);
  void renewItem(const ui::AccessibleMenu& m, size_t i);
  void replaceScreen(const ui::AccessibleMenu& m);
  void updateScreen(const ui::AccessibleMenu& m);
  void moveFocus();

  Shared& shared_;
  AtkObject* app_;
  AtkObject* frame_;
  AtkObject* screen_ = nullptr; // the shown screen's container, the frame's one child
  AtkObject* menu_ = nullptr;
  std::vector<AtkObject*> items_;
  AtkObject* left_ = nullptr;    // the screen left last, detached: a reader still reads its context
  AtkObject* renewed_ = nullptr; // the entry last replaced by one with its new label, detached
  AtkObject* focused_ = nullptr; // the entry last said to be focused
  Snapshot now_;
};

void setState(AtkObject* o, AtkStateType s, bool on, bool notify = true) {
  NodeData& d = data(o);
  if (d.states.test(s) == on) return;
  d.states.set(s, on);
  if (notify) atk_object_notify_state_change(o, s, on);
}

constexpr AtkStateType kShownStates[] = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING};

// Lets go of an object's children, and of theirs: the parents they point to go with them.
void release(AtkObject* o) {
  NodeData& d = data(o);
  for (AtkObject* c : d.children) {
    data(c).parent = nullptr;
    release(c);
    g_object_unref(c);
  }
  d.children.clear();
}

void hide(AtkObject* o) {
  NodeData& d = data(o);
  d.states.reset(ATK_STATE_VISIBLE);
  d.states.reset(ATK_STATE_SHOWING);
  d.states.reset(ATK_STATE_FOCUSED);
  for (AtkObject* c : d.children) hide(c);
}

// ---- the ATK object types ----

void componentInit(AtkComponentIface* c) {
  // Entries stand in their boxes; every other object takes the window's.
  c->get_extents = [](AtkComponent* self, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
    const NodeData& d = data(ATK_OBJECT(self));
    const WindowPlace& win = d.tree->now().window;
    ui::EntryBox b{0, 0, double(win.w), double(win.h)};
    const auto& entries = d.tree->now().menu.entries;
    if (d.kind == Kind::item && d.entry >= 0 && d.entry < static_cast<int>(entries.size()))
      b = entries[size_t(d.entry)].box;
    if (type == ATK_XY_SCREEN) {
      b.x += win.x;
      b.y += win.y;
    }
    *x = static_cast<gint>(b.x);
    *y = static_cast<gint>(b.y);
    *w = static_cast<gint>(b.w);
    *h = static_cast<gint>(b.h);
  };
  c->grab_focus = [](AtkComponent* self) -> gboolean {
    const NodeData& d = data(ATK_OBJECT(self));
    if (d.kind != Kind::item) return FALSE;
    d.tree->request(ui::ReaderAsk::select, d.screen, d.entry);
    return TRUE;
  };
  c->get_layer = [](AtkComponent*) { return ATK_LAYER_WIDGET; };
}

G_DEFINE_TYPE_WITH_CODE(VkNode, vk_node, ATK_TYPE_OBJECT, G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, componentInit))

static void vk_node_init(VkNode* self) { self->d = new NodeData; }

static void vk_node_class_init(VkNodeClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = [](GObject* o) {
    release(ATK_OBJECT(o));
    delete reinterpret_cast<VkNode*>(o)->d;
    G_OBJECT_CLASS(vk_node_parent_class)->finalize(o);
  };
  AtkObjectClass* a = ATK_OBJECT_CLASS(klass);
  a->get_parent = [](AtkObject* o) { return data(o).parent; };
  a->get_n_children = [](AtkObject* o) { return static_cast<gint>(data(o).children.size()); };
  a->ref_child = [](AtkObject* o, gint i) -> AtkObject* {
    const auto& c = data(o).children;
    return i >= 0 && i < static_cast<gint>(c.size()) ? refOf(c[size_t(i)]) : nullptr;
  };
  a->get_index_in_parent = [](AtkObject* o) { return data(o).parent ? data(o).index : -1; };
  a->ref_state_set = [](AtkObject* o) {
    AtkStateSet* set = atk_state_set_new();
    const auto& s = data(o).states;
    for (int i = 0; i < ATK_STATE_LAST_DEFINED; ++i)
      if (s.test(size_t(i))) atk_state_set_add_state(set, static_cast<AtkStateType>(i));
    return set;
  };
  // The selected entry is the current one, as a browser marks aria-current.
  a->get_attributes = [](AtkObject* o) -> AtkAttributeSet* {
    const NodeData& d = data(o);
    if (d.kind != Kind::item || !d.states.test(ATK_STATE_SELECTED)) return nullptr;
    auto* current = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    current->name = g_strdup("current");
    current->value = g_strdup("true");
    return g_slist_prepend(nullptr, current);
  };
  a->get_object_locale = [](AtkObject*) -> const gchar* { return "es_ES"; };
}

// The kinds with an interface of their own, each a node with nothing else of its own.
#define VK_NODE_KIND(Name, name, iface_type, iface_init)                                                               \
  struct Name {                                                                                                        \
    VkNode parent;                                                                                                     \
  };                                                                                                                   \
  struct Name##Class {                                                                                                 \
    VkNodeClass parent;                                                                                                \
  };                                                                                                                   \
  G_DEFINE_TYPE_WITH_CODE(Name, name, vk_node_get_type(), G_IMPLEMENT_INTERFACE(iface_type, iface_init))               \
  static void name##_init(Name*) {}                                                                                    \
  static void name##_class_init(Name##Class*) {}

void windowInit(AtkWindowIface*) {} // AtkWindow is its signals: activate, deactivate

void imageInit(AtkImageIface* i) {
  i->get_image_description = [](AtkImage*) -> const gchar* { return ui::kLogoText.data(); };
  i->get_image_locale = [](AtkImage*) -> const gchar* { return "es_ES"; };
}

// The menu's selection is the game's: a reader's choice is a request the next frame applies.
void selectionInit(AtkSelectionIface* s) {
  s->add_selection = [](AtkSelection* self, gint i) -> gboolean {
    const NodeData& d = data(ATK_OBJECT(self));
    if (i < 0 || i >= static_cast<gint>(d.children.size())) return FALSE;
    d.tree->request(ui::ReaderAsk::select, d.screen, i);
    return TRUE;
  };
  s->clear_selection = [](AtkSelection*) -> gboolean { return FALSE; }; // one entry is always selected
  s->remove_selection = [](AtkSelection*, gint) -> gboolean { return FALSE; };
  s->select_all_selection = [](AtkSelection*) -> gboolean { return FALSE; };
  s->get_selection_count = [](AtkSelection* self) -> gint {
    const Tree& t = *data(ATK_OBJECT(self)).tree;
    return t.item(t.selected()) ? 1 : 0;
  };
  s->is_child_selected = [](AtkSelection* self, gint i) -> gboolean {
    return i == data(ATK_OBJECT(self)).tree->selected();
  };
  s->ref_selection = [](AtkSelection* self, gint i) -> AtkObject* {
    const Tree& t = *data(ATK_OBJECT(self)).tree;
    AtkObject* it = t.item(t.selected());
    return i == 0 && it ? refOf(it) : nullptr;
  };
}

void actionInit(AtkActionIface* a) {
  a->get_n_actions = [](AtkAction*) -> gint { return 1; };
  a->do_action = [](AtkAction* self, gint i) -> gboolean {
    if (i != 0) return FALSE;
    const NodeData& d = data(ATK_OBJECT(self));
    d.tree->request(ui::ReaderAsk::choose, d.screen, d.entry);
    return TRUE;
  };
  a->get_name = [](AtkAction*, gint i) -> const gchar* { return i == 0 ? "click" : nullptr; };
  a->get_localized_name = [](AtkAction*, gint i) -> const gchar* { return i == 0 ? "pulsar" : nullptr; };
}

VK_NODE_KIND(VkFrame, vk_frame, ATK_TYPE_WINDOW, windowInit)
VK_NODE_KIND(VkImage, vk_image, ATK_TYPE_IMAGE, imageInit)
VK_NODE_KIND(VkMenu, vk_menu, ATK_TYPE_SELECTION, selectionInit)
VK_NODE_KIND(VkItem, vk_item, ATK_TYPE_ACTION, actionInit)

// ---- the tree ----

Tree* gTree = nullptr; // the one tree, the root the bridge asks ATK for

Tree::Tree(Shared& shared)
    : shared_(shared), app_(make(vk_node_get_type(), Kind::application, ATK_ROLE_APPLICATION, "VOLKRANE")),
      frame_(make(vk_frame_get_type(), Kind::frame, ATK_ROLE_FRAME, "VOLKRANE")) {
  for (AtkStateType s : kShownStates) setState(frame_, s, true, false);
  setState(frame_, ATK_STATE_RESIZABLE, true, false);
  add(app_, frame_);
}

AtkObject* Tree::make(GType type, Kind kind, AtkRole role, const std::string& name) {
  auto* o = ATK_OBJECT(g_object_new(type, nullptr));
  NodeData& d = data(o);
  d.kind = kind;
  d.tree = this;
  atk_object_set_role(o, role);
  if (!name.empty()) atk_object_set_name(o, name.c_str());
  if (kind != Kind::application && kind != Kind::frame)
    for (AtkStateType s : kShownStates) d.states.set(s);
  return o;
}

void Tree::add(AtkObject* parent, AtkObject* child) {
  NodeData& p = data(parent);
  data(child).parent = parent;
  data(child).index = static_cast<int>(p.children.size());
  p.children.push_back(child);
}

void Tree::request(ui::ReaderAsk ask, ui::Screen screen, int entry) { shared_.handoff.request({ask, screen, entry}); }

AtkObject* Tree::buildScreen(const ui::AccessibleMenu& m) {
  AtkObject* screen;
  if (m.logo) {
    screen = make(vk_node_get_type(), Kind::container, ATK_ROLE_PANEL, "");
    add(screen, make(vk_image_get_type(), Kind::image, ATK_ROLE_IMAGE, std::string(ui::kLogoText)));
  } else {
    screen = make(vk_node_get_type(), Kind::container, ATK_ROLE_DIALOG, m.head);
    if (!m.text.empty()) atk_object_set_description(screen, m.text.c_str());
    if (!m.head.empty()) add(screen, make(vk_node_get_type(), Kind::heading, ATK_ROLE_HEADING, m.head));
    if (!m.text.empty()) add(screen, make(vk_node_get_type(), Kind::label, ATK_ROLE_LABEL, m.text));
    for (const std::string& line : m.details) add(screen, make(vk_node_get_type(), Kind::label, ATK_ROLE_LABEL, line));
  }
  menu_ = make(vk_menu_get_type(), Kind::menu, ATK_ROLE_MENU, std::string(ui::kMenuListName));
  data(menu_).screen = m.screen;
  add(screen, menu_);
  items_.clear();
  for (size_t i = 0; i < m.entries.size(); ++i) {
    AtkObject* item = makeItem(m, i);
    add(menu_, item);
    items_.push_back(item);
  }
  return screen;
}

AtkObject* Tree::makeItem(const ui::AccessibleMenu& m, size_t i) {
  AtkObject* item = make(vk_item_get_type(), Kind::item, ATK_ROLE_MENU_ITEM, m.entries[i].label);
  NodeData& d = data(item);
  d.entry = static_cast<int>(i);
  d.screen = m.screen;
  d.states.set(ATK_STATE_FOCUSABLE);
  d.states.set(ATK_STATE_SELECTABLE);
  if (static_cast<int>(i) == m.selected) {
    d.states.set(ATK_STATE_SELECTED);
    d.states.set(ATK_STATE_ACTIVE);
  }
  return item;
}

// The focused entry's label changed in place (an option's new value). Readers do not speak a
// focused menu item's new name (Orca drops name changes of menu items), but every reader speaks a
// focus that moves: the entry is replaced by one with the new label, and the focus moves to it.
// The old one stays alive, detached, until the next such change or screen.
void Tree::renewItem(const ui::AccessibleMenu& m, size_t i) {
  AtkObject* old = items_[i];
  AtkObject* fresh = makeItem(m, i);
  NodeData& menu = data(menu_);
  data(fresh).parent = menu_;
  data(fresh).index = static_cast<int>(i);
  menu.children[i] = fresh;
  items_[i] = fresh;
  setState(old, ATK_STATE_FOCUSED, false);
  focused_ = nullptr;
  data(old).parent = nullptr;
  hide(old);
  g_signal_emit_by_name(menu_, "children-changed::remove", guint(i), old);
  g_signal_emit_by_name(menu_, "children-changed::add", guint(i), fresh);
  if (renewed_) g_object_unref(renewed_);
  renewed_ = old;
}

// A new screen replaces the old one in the frame; the old one stays alive, detached and hidden,
// until the next change, so that a reader moving from an entry there still finds its context.
void Tree::replaceScreen(const ui::AccessibleMenu& m) {
  if (focused_) {
    setState(focused_, ATK_STATE_FOCUSED, false);
    focused_ = nullptr;
  }
  if (left_) {
    release(left_);
    g_object_unref(left_);
    left_ = nullptr;
  }
  if (renewed_) {
    g_object_unref(renewed_);
    renewed_ = nullptr;
  }
  NodeData& frame = data(frame_);
  if (screen_) {
    frame.children.clear();
    g_signal_emit_by_name(frame_, "children-changed::remove", 0u, screen_);
    data(screen_).parent = nullptr;
    hide(screen_);
    atk_object_notify_state_change(screen_, ATK_STATE_SHOWING, false);
    left_ = screen_;
    screen_ = nullptr;
  }
  menu_ = nullptr;
  items_.clear();
  if (!m.shown) return;
  screen_ = buildScreen(m);
  add(frame_, screen_);
  g_signal_emit_by_name(frame_, "children-changed::add", 0u, screen_);
}

// The same screen: labels changed in place and the selection moved.
void Tree::updateScreen(const ui::AccessibleMenu& m) {
  for (size_t i = 0; i < items_.size() && i < m.entries.size(); ++i) {
    const std::string& label = m.entries[i].label;
    const char* was = atk_object_get_name(items_[i]);
    if (was && label == was) continue;
    if (items_[i] == focused_)
      renewItem(m, i);
    else
      atk_object_set_name(items_[i], label.c_str());
  }
  const int before = now_.menu.selected;
  if (before == m.selected) return;
  if (AtkObject* old = item(before)) {
    if (old == focused_) {
      setState(old, ATK_STATE_FOCUSED, false);
      focused_ = nullptr;
    }
    setState(old, ATK_STATE_SELECTED, false);
    setState(old, ATK_STATE_ACTIVE, false);
  }
  if (AtkObject* now = item(m.selected)) {
    setState(now, ATK_STATE_SELECTED, true);
    setState(now, ATK_STATE_ACTIVE, true);
  }
  g_signal_emit_by_name(menu_, "selection-changed");
}

// The selected entry has the focus while the window has the keyboard.
void Tree::moveFocus() {
  AtkObject* want = now_.window.focused ? item(now_.menu.selected) : nullptr;
  if (want == focused_) return;
  if (focused_) setState(focused_, ATK_STATE_FOCUSED, false);
  focused_ = want;
  if (want) setState(want, ATK_STATE_FOCUSED, true);
}

void Tree::apply(const Snapshot& next) {
  const ui::AccessibleMenu& was = now_.menu;
  const ui::AccessibleMenu& m = next.menu;
  const bool newScreen = m.shown != was.shown || m.screen != was.screen || m.logo != was.logo || m.head != was.head ||
                         m.text != was.text || m.details != was.details || m.entries.size() != was.entries.size();
  const bool gained = next.window.focused && !now_.window.focused;
  const bool lost = !next.window.focused && now_.window.focused;
  if (newScreen)
    replaceScreen(m);
  else
    updateScreen(m);
  now_ = next; // the extents and the selection are read from here
  if (lost) {
    if (focused_) setState(focused_, ATK_STATE_FOCUSED, false);
    focused_ = nullptr;
    setState(frame_, ATK_STATE_ACTIVE, false);
    g_signal_emit_by_name(frame_, "deactivate");
  }
  if (gained) {
    setState(frame_, ATK_STATE_ACTIVE, true);
    g_signal_emit_by_name(frame_, "activate");
  }
  moveFocus();
}

// ---- the provider's thread ----

struct WakeSource {
  GSource base;
  Shared* shared;
  Tree* tree;
};

gboolean wakeReady(GSource* source) { return reinterpret_cast<WakeSource*>(source)->shared->dirty.load(); }

GSourceFuncs kWakeFuncs = {
    [](GSource* source, gint* timeout) {
      *timeout = -1;
      return wakeReady(source);
    },
    wakeReady,
    [](GSource* source, GSourceFunc, gpointer) -> gboolean {
      auto* w = reinterpret_cast<WakeSource*>(source);
      w->shared->dirty = false; // before taking: a model left meanwhile wakes the source again
      if (const std::optional<Snapshot> next = w->shared->handoff.take()) w->tree->apply(*next);
      return G_SOURCE_CONTINUE;
    },
    nullptr,
    nullptr,
    nullptr,
};

void serve(std::shared_ptr<Shared> shared) {
  if (!g_main_context_acquire(shared->context)) {
    shared->listening = false; // someone else runs GLib in this process: leave it to them
    return;
  }
  g_main_context_push_thread_default(shared->context);
  gTree = new Tree(*shared);
  auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = [] { return gTree->root(); };
  util->get_toolkit_name = []() -> const gchar* { return "VOLKRANE"; };
  util->get_toolkit_version = []() -> const gchar* { return VOLKRANE_VERSION; };
  // Where no reader can be reached (a session bus with no accessibility service, a stale address)
  // the bridge and its D-Bus layer say so in warnings; the game plays on as it would without a
  // reader, and the player's terminal hears nothing of it. Their criticals, a misuse, still show.
  for (const char* domain : {"dbind", "atk-bridge"})
    g_log_set_handler(
        domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  // No key listener: the bridge would then hold every key for the reader, up to half a second.
  // A synchronous call on the session bus; here it keeps the game from waiting on it.
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    shared->listening = false;
    return;
  }
  atk_bridge_set_event_context(shared->context);
  GSource* wake = g_source_new(&kWakeFuncs, sizeof(WakeSource));
  reinterpret_cast<WakeSource*>(wake)->shared = shared.get();
  reinterpret_cast<WakeSource*>(wake)->tree = gTree;
  g_source_attach(wake, shared->context);
  shared->looping = true;
  while (!shared->quit) g_main_context_iteration(shared->context, TRUE);
  // The bridge stays as it is: shutting it down from this context only logs trouble, and the
  // process is ending.
}

bool bridgeTurnedOff() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  return off && std::atoi(off) == 1;
}

} // namespace

struct Accessibility::Impl {
  std::shared_ptr<Shared> shared;
  std::thread thread;
};

// The tree needs nothing of the window but what publish() hands over.
Accessibility::Accessibility(SDL_Window*) : impl_(std::make_unique<Impl>()) {
  if (bridgeTurnedOff()) return;
  impl_->shared = std::make_shared<Shared>();
  impl_->thread = std::thread(serve, impl_->shared);
}

Accessibility::~Accessibility() {
  if (!impl_->thread.joinable()) return;
  Shared& s = *impl_->shared;
  s.quit = true;
  g_main_context_wakeup(s.context);
  // Serving, the thread ends at once; still reaching the bus, it ends with the process.
  if (s.looping)
    impl_->thread.join();
  else
    impl_->thread.detach();
}

bool Accessibility::listening() const { return impl_->shared && impl_->shared->listening; }

void Accessibility::publish(const ui::AccessibleMenu& menu, const WindowPlace& window) {
  if (!listening() || !impl_->shared->handoff.offer(menu, window)) return;
  impl_->shared->dirty = true;
  g_main_context_wakeup(impl_->shared->context);
}

std::vector<ui::ReaderRequest> Accessibility::takeRequests() {
  return impl_->shared ? impl_->shared->handoff.takeRequests() : std::vector<ui::ReaderRequest>{};
}

} // namespace host
