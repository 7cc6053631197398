// The real game read by a UI Automation client in another process, as a screen reader reads it on
// Windows (the Windows build only; it runs under Wine in the Windows suite):
//     uia_reader_tests VOLKRANE_EXE
// It starts the game with a fresh per-user folder, finds its window, walks the tree to the menu
// and holds it to what the menu shows (control types, names, the one current entry, the logo,
// nothing else), moves the selection by a key and sees the focus move, chooses an entry and reads
// the next screen (a pane named by its head, described by the line under it), changes an option
// and reads its new name, and finds a left screen's objects still answering until the next change.
//
// The client speaks UI Automation's node API (UiaNodeFromHandle, UiaNavigate, UiaGetPropertyValue),
// the part of it Wine 8 carries between processes. On Windows it also moves the selection and
// chooses an entry through the items' SelectionItem and Invoke and hears the focus events. Wine 8
// has none of that for a client (no IUIAutomation object; UiaGetPatternProvider ends the caller,
// UiaAddEvent is not implemented and a provider's events go nowhere; no bounding rectangles
// through UiaGetPropertyValue): there the keys choose, and the client says which checks it could
// not make. The provider's patterns, rectangles and events are held to account in-process
// (uia_provider_test.cpp).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/uia_api.h"
#include "system.h"

namespace {

namespace uia = host::uia;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void check(bool ok, const std::string& what) {
  if (!ok) throw Failure(what);
}

std::string utf8(const wchar_t* w) {
  if (!w || !*w) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.pop_back();
  return s;
}

const uia::Library& api() {
  static const uia::Library lib;
  return lib;
}

// A node of the game's tree, as the client holds it.
class Node {
public:
  explicit Node(uia::HNode h = nullptr) : h_(h) {}
  Node(Node&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Node& operator=(Node&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  ~Node() {
    if (h_) api().NodeRelease(h_);
  }
  explicit operator bool() const { return h_ != nullptr; }
  uia::HNode handle() const { return h_; }

  // A property's value, or nothing where the provider does not give it (or the object is gone).
  std::optional<VARIANT> value(PROPERTYID id) const {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(api().GetPropertyValue(h_, id, &v))) return std::nullopt;
    if (v.vt == VT_UNKNOWN || v.vt == VT_EMPTY) { // UI Automation's "not supported"
      VariantClear(&v);
      return std::nullopt;
    }
    return v;
  }
  // Whether the object still says its name: one let go says nothing (UI Automation gives the
  // provider's "not available", or Wine its "not supported").
  bool answers() const {
    std::optional<VARIANT> v = value(UIA_NamePropertyId);
    if (v) VariantClear(&*v);
    return v.has_value();
  }
  std::string text(PROPERTYID id) const {
    std::optional<VARIANT> v = value(id);
    if (!v) return {};
    std::string s = v->vt == VT_BSTR ? utf8(v->bstrVal) : std::string();
    VariantClear(&*v);
    return s;
  }
  long integer(PROPERTYID id) const {
    std::optional<VARIANT> v = value(id);
    return v && v->vt == VT_I4 ? v->lVal : -1;
  }
  bool flag(PROPERTYID id) const {
    std::optional<VARIANT> v = value(id);
    return v && v->vt == VT_BOOL && v->boolVal == VARIANT_TRUE;
  }
  std::string name() const { return text(UIA_NamePropertyId); }
  long type() const { return integer(UIA_ControlTypePropertyId); }

  Node go(NavigateDirection d) const {
    uia::Condition all{uia::conditionTrue};
    uia::CacheRequest request{&all, uia::element, nullptr, 0, nullptr, 0, 1};
    SAFEARRAY* data = nullptr;
    BSTR tree = nullptr;
    Node found;
    if (SUCCEEDED(api().Navigate(h_, d, &all, &request, &data, &tree)) && data) {
      LONG at[2] = {0, 0};
      VARIANT v;
      VariantInit(&v);
      uia::HNode n = nullptr;
      if (SUCCEEDED(SafeArrayGetElement(data, at, &v)) && SUCCEEDED(api().HUiaNodeFromVariant(&v, &n))) found = Node(n);
      SafeArrayDestroy(data);
    }
    SysFreeString(tree);
    return found;
  }
  std::vector<Node> children() const {
    std::vector<Node> out;
    for (Node n = go(NavigateDirection_FirstChild); n;) {
      Node next = n.go(NavigateDirection_NextSibling);
      out.push_back(std::move(n));
      n = std::move(next);
    }
    return out;
  }

private:
  uia::HNode h_;
};

std::string typeName(long t) {
  switch (t) {
  case uia::paneControl: return "pane";
  case uia::imageControl: return "image";
  case uia::textControl: return "text";
  case uia::menuControl: return "menu";
  case uia::menuItemControl: return "menu item";
  case uia::windowControl: return "window";
  default: return std::to_string(t);
  }
}

std::string typesOf(const std::vector<Node>& nodes) {
  std::string s;
  for (const Node& n : nodes) s += (s.empty() ? "" : ", ") + typeName(n.type());
  return s;
}

// Asks probe() again until it holds, or fails after a while (the game answers within a frame or
// two; the bound only keeps a broken game from hanging the suite).
void waitFor(const std::string& what, const std::function<bool()>& probe) {
  std::printf("uia_reader: waiting for %s\n", what.c_str());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!probe()) {
    check(std::chrono::steady_clock::now() < end, "waited 20 s for " + what);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The key as the window gets it from the keyboard: its virtual key and its scan code.
void key(HWND window, const char* name, WORD vk, UINT scan, bool extended) {
  std::printf("uia_reader: key %s\n", name);
  const LPARAM down = LPARAM(1 | (scan << 16) | (extended ? 1u << 24 : 0u));
  PostMessageW(window, WM_KEYDOWN, vk, down);
  PostMessageW(window, WM_KEYUP, vk, down | LPARAM(3u << 30));
}
void keyDown(HWND w) { key(w, "Down", VK_DOWN, 0x50, true); }
void keyRight(HWND w) { key(w, "Right", VK_RIGHT, 0x4d, true); }
void keyEnter(HWND w) { key(w, "Enter", VK_RETURN, 0x1c, false); }
void keyEscape(HWND w) { key(w, "Escape", VK_ESCAPE, 0x01, false); }
void keyP(HWND w) { key(w, "P", 'P', 0x19, false); }

const std::vector<std::string> kTitle = {"Nueva partida", "Opciones", "Controles"};
const std::vector<std::string> kOptions = {"Volumen 80%", "Sensibilidad 5", "Invertir ratón: no", "Volver"};
const std::vector<std::string> kPause = {"Continuar", "Reiniciar nivel", "Opciones", "Controles", "Salir al menú"};

std::vector<std::string> namesOf(const std::vector<Node>& nodes) {
  std::vector<std::string> out;
  for (const Node& n : nodes) out.push_back(n.name());
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " | ") + x;
  return s;
}

// Which entry is current, by its ARIA properties; -1 for none, -2 for more than one.
int currentOf(const std::vector<Node>& items) {
  int found = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text(UIA_AriaPropertiesPropertyId) == "current=true") found = found == -1 ? int(i) : -2;
  return found;
}
// Which entry has the keyboard focus, as currentOf.
int focusedOf(const std::vector<Node>& items) {
  int found = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].flag(UIA_HasKeyboardFocusPropertyId)) found = found == -1 ? int(i) : -2;
  return found;
}

// The menu and its items: control types, names, the one current entry, which has the focus.
std::vector<Node> checkMenu(const Node& menu, const std::vector<std::string>& labels, int selected) {
  check(menu.type() == uia::menuControl, "the list is a " + typeName(menu.type()));
  check(menu.name() == "Menú principal", "the list is named '" + menu.name() + "'");
  std::vector<Node> items = menu.children();
  check(namesOf(items) == labels, "entries " + joined(namesOf(items)) + ", not " + joined(labels));
  for (const Node& item : items) {
    check(item.type() == uia::menuItemControl, "'" + item.name() + "' is a " + typeName(item.type()));
    check(!item.go(NavigateDirection_FirstChild), "'" + item.name() + "' holds something");
    check(item.integer(UIA_CulturePropertyId) == uia::cultureSpanish, "'" + item.name() + "' is not in es-ES");
  }
  check(currentOf(items) == selected,
        "the current entry is " + std::to_string(currentOf(items)) + ", not " + std::to_string(selected));
  check(focusedOf(items) == selected,
        "the focused entry is " + std::to_string(focusedOf(items)) + ", not " + std::to_string(selected));
  return items;
}

// A screen with a head: a pane named by it and described by the line under it, holding the
// heading, that line, what else the screen shows, then the menu.
Node checkScreen(const Node& pane, const std::string& head, const std::string& line,
                 const std::vector<std::string>& details = {}) {
  check(pane.type() == uia::paneControl, "the '" + head + "' screen is a " + typeName(pane.type()));
  check(pane.name() == head, "the screen is named '" + pane.name() + "'");
  check(pane.text(UIA_FullDescriptionPropertyId) == line,
        "the screen is described as '" + pane.text(UIA_FullDescriptionPropertyId) + "'");
  check(pane.text(UIA_HelpTextPropertyId) == line, "the screen's help is '" + pane.text(UIA_HelpTextPropertyId) + "'");
  std::vector<Node> kids = pane.children();
  std::vector<std::string> lines = {head};
  if (!line.empty()) lines.push_back(line);
  lines.insert(lines.end(), details.begin(), details.end());
  check(kids.size() == lines.size() + 1, "the screen holds " + typesOf(kids));
  for (size_t i = 0; i < lines.size(); ++i) {
    check(kids[i].type() == uia::textControl, "the screen holds " + typesOf(kids));
    check(kids[i].name() == lines[i], "the screen says '" + kids[i].name() + "', not '" + lines[i] + "'");
  }
  return std::move(kids.back());
}

// The one object the window holds, once it is a screen named so (any name where head is empty).
std::function<bool()> screenNamed(const Node& window, const std::string& head, std::optional<Node>& out) {
  return [&window, head, &out] {
    std::vector<Node> kids = window.children();
    if (kids.size() != 1 || kids[0].type() != uia::paneControl || kids[0].name() != head) return false;
    out = std::move(kids[0]);
    return true;
  };
}

// Wine's uiautomationcore (8.0) exports the client's pattern calls as stubs that end the caller.
bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// A control pattern of a node, where the client can have one: on Windows always, under Wine never
// (named as a gap when it is asked for).
class Pattern {
public:
  static Pattern of(const Node& n, PATTERNID id) {
    if (underWine()) {
      std::printf("uia_reader: not checked here: pattern %d through the client (Wine 8 has no "
                  "UiaGetPatternProvider); the provider's own is held to account in-process\n",
                  int(id));
      return Pattern(nullptr);
    }
    uia::HPattern p = nullptr;
    check(SUCCEEDED(api().GetPatternProvider(n.handle(), id, &p)) && p,
          "'" + n.name() + "' has no pattern " + std::to_string(id));
    return Pattern(p);
  }
  Pattern(Pattern&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~Pattern() {
    if (p_) api().PatternRelease(p_);
  }
  explicit operator bool() const { return p_ != nullptr; }
  uia::HPattern handle() const { return p_; }

private:
  explicit Pattern(uia::HPattern p) : p_(p) {}
  uia::HPattern p_;
};

// The focus events a reader in another process hears, by the name of the object focused. Wine 8
// carries none (UiaAddEvent is not implemented): there it says so, and the provider's events are
// held to account in-process; on Windows a refused listener is a failure.
class FocusEvents {
public:
  explicit FocusEvents(const Node& window) {
    PROPERTYID name = UIA_NamePropertyId;
    uia::CacheRequest request{&all_, uia::element, &name, 1, nullptr, 0, 1};
    const HRESULT hr =
        api().AddEvent(window.handle(), uia::focusChangedEvent, heard, uia::subtree, nullptr, 0, &request, &event_);
    if (SUCCEEDED(hr)) return;
    event_ = nullptr;
    check(underWine(), "no focus events: UiaAddEvent gave " + std::to_string(hr));
    std::printf("uia_reader: not checked here: the focus events (Wine 8's UiaAddEvent gives 0x%lx); "
                "the provider's are held to account in-process\n",
                static_cast<unsigned long>(hr));
  }
  ~FocusEvents() {
    if (event_) api().RemoveEvent(event_);
  }
  void waitFor(const std::string& name) {
    if (!event_) return;
    ::waitFor("the focus event on '" + name + "'", [&] {
      const std::lock_guard lock(mutex());
      for (const std::string& n : names())
        if (n == name) return true;
      return false;
    });
  }

private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& names() {
    static std::vector<std::string> n;
    return n;
  }
  static void WINAPI heard(uia::EventArgs*, SAFEARRAY* requested, BSTR) {
    if (!requested) return;
    LONG at[2] = {0, 1}; // the object, then its name
    VARIANT v;
    VariantInit(&v);
    if (FAILED(SafeArrayGetElement(requested, at, &v))) return;
    const std::lock_guard lock(mutex());
    if (v.vt == VT_BSTR) names().push_back(utf8(v.bstrVal));
    VariantClear(&v);
  }

  uia::Condition all_{uia::conditionTrue};
  uia::HEvent event_ = nullptr;
};

struct Game {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  ~Game() {
    if (!process.hProcess) return;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
};

BOOL CALLBACK findWindow(HWND w, LPARAM param) {
  auto* game = reinterpret_cast<Game*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  wchar_t title[32] = {};
  GetWindowTextW(w, title, 32);
  if (pid != game->process.dwProcessId || std::wstring(title) != L"VOLKRANE" || !IsWindowVisible(w)) return TRUE;
  game->window = w;
  return FALSE;
}

void run(const std::string& exe) {
  const tests::UserFolder folder(std::filesystem::temp_directory_path()); // the title with no level unlocked
  folder.useHere();
  SetEnvironmentVariableW(L"VOLKRANE_NO_MESSAGE_BOX", L"1");
  Game game;
  std::wstring line = L"\"" + std::filesystem::path(exe).wstring() + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  check(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &game.process),
        "cannot start " + exe);
  waitFor("the game's window", [&] {
    EnumWindows(findWindow, LPARAM(&game));
    return game.window != nullptr;
  });
  SetForegroundWindow(game.window);

  uia::HNode handle = nullptr;
  check(SUCCEEDED(api().NodeFromHandle(game.window, &handle)) && handle, "the window gives no UI Automation node");
  const Node window(handle);
  // The title: a pane holding the logo and the menu, and nothing else.
  std::optional<Node> title;
  waitFor("the title", screenNamed(window, "", title));
  check(window.children().size() == 1, "the window holds more than the screen");
  std::vector<Node> kids = title->children();
  check(kids.size() == 2 && kids[0].type() == uia::imageControl && kids[1].type() == uia::menuControl,
        "the title holds " + typesOf(kids));
  check(kids[0].name() == "Volkrane", "the logo is named '" + kids[0].name() + "'");
  check(!kids[0].go(NavigateDirection_FirstChild), "the logo holds something");
  check(kids[1].go(NavigateDirection_Parent).type() == uia::paneControl, "the menu does not hang under the title");
  const Node& menu = kids[1];
  waitFor("the focus on the first entry", [&] { return focusedOf(menu.children()) == 0; });
  std::vector<Node> items = checkMenu(menu, kTitle, 0);

  // What a reader hears: the focus events, where the system carries them to another process.
  FocusEvents heard(window);

  // A key moves the selection, the focus with it.
  keyDown(game.window);
  waitFor("the focus on 'Opciones'", [&] { return focusedOf(items) == 1; });
  checkMenu(menu, kTitle, 1);
  heard.waitFor("Opciones");

  // So does the reader, through the entry's SelectionItem; and its Invoke chooses an entry as a
  // click does: the options screen replaces the title. Where the client has no patterns (Wine),
  // the keys choose. The title's objects still answer, detached (a reader finishing with them
  // finds them), until the next screen.
  if (Pattern select = Pattern::of(items[2], UIA_SelectionItemPatternId)) {
    check(SUCCEEDED(api().SelectionItemPatternSelect(select.handle())), "the entry refused its selection");
    waitFor("the focus on 'Controles'", [&] { return focusedOf(items) == 2; });
    checkMenu(menu, kTitle, 2);
    heard.waitFor("Controles");
    Pattern invoke = Pattern::of(items[1], UIA_InvokePatternId);
    check(bool(invoke), "the entry has no Invoke");
    check(SUCCEEDED(api().InvokePatternInvoke(invoke.handle())), "the entry refused its Invoke");
  } else
    keyEnter(game.window);
  std::optional<Node> options;
  waitFor("the options screen", screenNamed(window, "Opciones", options));
  const Node optionsMenu = checkScreen(*options, "Opciones", "");
  std::vector<Node> optionItems = checkMenu(optionsMenu, kOptions, 0);
  check(items[1].name() == "Opciones", "the title's entry left behind says '" + items[1].name() + "'");
  check(!title->go(NavigateDirection_Parent), "the title left behind still hangs under the window");

  // An option's value changes its name in place.
  keyRight(game.window);
  waitFor("the new volume", [&] { return optionItems[0].name() == "Volumen 90%"; });
  checkMenu(optionsMenu, {"Volumen 90%", kOptions[1], kOptions[2], kOptions[3]}, 0);

  // Back to the title: the first title's objects are gone now, the options' still answer.
  keyEscape(game.window);
  waitFor("the title again", screenNamed(window, "", title));
  check(!items[0].answers(), "the first title's entry still answers two screens later");
  check(optionItems[0].name() == "Volumen 90%", "the options' entry left behind says '" + optionItems[0].name() + "'");
  items = checkMenu(title->children().at(1), kTitle, 0);

  // Play: the window holds nothing.
  keyEnter(game.window);
  waitFor("the menu to go in play", [&] { return window.children().empty(); });

  // The pause screen: a pane named by its head, described by the level's line.
  keyP(game.window);
  std::optional<Node> pause;
  waitFor("the pause screen", screenNamed(window, "Pausa", pause));
  const std::string intro = pause->text(UIA_FullDescriptionPropertyId);
  check(!intro.empty(), "the pause screen has no description");
  const Node pauseMenu = checkScreen(*pause, "Pausa", intro);
  checkMenu(pauseMenu, kPause, 0);

  // The controls screen reads its table, row by row.
  for (int i = 0; i < 3; ++i) keyDown(game.window);
  waitFor("the focus on 'Controles'", [&] { return focusedOf(pauseMenu.children()) == 3; });
  keyEnter(game.window);
  std::optional<Node> controls;
  waitFor("the controls screen", screenNamed(window, "Controles", controls));
  const std::vector<std::string> rows = {"WASD: moverte (Shift para correr)", "Ratón: apuntar, clic para disparar",
                                         "Espacio: también dispara",          "1 a 7: cambiar de arma (o rueda)",
                                         "← →: girar con el teclado",         "P / Esc: pausa"};
  checkMenu(checkScreen(*controls, "Controles", "", rows), {"Volver"}, 0);
  check(WaitForSingleObject(game.process.hProcess, 0) == WAIT_TIMEOUT, "the game is no longer running");

  // Closed while a reader holds its objects, the game ends at once, and well.
  PostMessageW(game.window, WM_CLOSE, 0, 0);
  check(WaitForSingleObject(game.process.hProcess, 20000) == WAIT_OBJECT_0, "the game did not end when closed");
  DWORD status = 1;
  GetExitCodeProcess(game.process.hProcess, &status);
  check(status == 0, "the game ended with " + std::to_string(status));
}

} // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: uia_reader_tests VOLKRANE_EXE\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  try {
    check(api().NodeFromHandle && api().Navigate && api().GetPropertyValue && api().HUiaNodeFromVariant,
          "this system's uiautomationcore.dll has no node API");
    run(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "uia_reader: %s\n", e.what());
    return 1;
  }
  std::printf("uia_reader: the menu reads as it shows\n");
  return 0;
}
