#!/usr/bin/python3
"""The real game read by a real AT-SPI client, as a screen reader reads it.

Run on an X display with a window manager (tests/on_desktop.sh) under a session bus of its own
(dbus-run-session), which starts the accessibility bus and its registry when first asked:
    dbus-run-session -- /usr/bin/python3 screen_reader_test.py [--turned-off] VOLKRANE_EXE
    /usr/bin/python3 screen_reader_test.py --no-bus|--no-service VOLKRANE_EXE

It finds the application by name, walks to the menu and holds the tree to what the menu shows
(roles, names, the one current entry, the logo, nothing else), moves the selection by a key and by
the reader and hears the focus move, chooses an entry by its click action and finds the next
screen, changes an option and hears its new label. With --turned-off, --no-bus or --no-service (a
session bus with no accessibility service on it): where no reader can be reached the game plays as
it would without one. Exit 77 where the client's tools are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:
    print(f"screen_reader: no AT-SPI client (python3-gi, gir1.2-atspi-2.0): {e}", file=sys.stderr)
    sys.exit(77)

if not shutil.which("xdotool"):
    print("screen_reader: no xdotool", file=sys.stderr)
    sys.exit(77)

# get_action_name's replacement, get_name, is shadowed by the accessible's own name in Python.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated", DeprecationWarning)

R = Atspi.Role
S = Atspi.StateType
TITLE = ["Nueva partida", "Opciones", "Controles"]


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


# Every event heard, as (type, source, detail1). Nothing is asked of the game from within the
# client's event handler: the names are read once the handler has returned.
heard = []


def on_event(ev):
    heard.append((ev.type, ev.source, ev.detail1))


def name_of(acc):
    try:
        return acc.get_name()
    except GLib.Error:
        return None


def pump(seconds):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, probe, timeout=10):
    """Pumps the client's events until probe() gives something true, and returns it."""
    print(f"screen_reader: waiting for {what}", flush=True)
    end = time.monotonic() + timeout
    while True:
        pump(0.02)
        try:
            got = probe()
        except GLib.Error:
            got = None
        if got:
            return got
        if time.monotonic() > end:
            raise Failure(f"waited {timeout} s for {what}")


def wait_heard(kind, name, detail1=1):
    def found():
        return any(t == kind and d == detail1 and name_of(src) == name for t, src, d in heard)

    return wait_for(f"{kind} {detail1} on {name!r}", found)


def game_window(timeout=20):
    """The game's window, once shown. A search ends on an X error when a window it looks at goes
    meanwhile (SDL makes and drops one of its own while it starts), so it is asked again."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^VOLKRANE$"], capture_output=True, text=True
        ).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise Failure("no window named VOLKRANE appeared")


def children(acc):
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def states(acc):
    s = acc.get_state_set()
    return {st for st in (S.FOCUSED, S.SELECTED, S.ACTIVE, S.SHOWING, S.FOCUSABLE) if s.contains(st)}


def key(name):
    print(f"screen_reader: key {name}", flush=True)
    subprocess.run(["xdotool", "key", name], check=True)


def screen_of(frame):
    kids = children(frame)
    return kids[0] if len(kids) == 1 else None


def check_menu(menu, labels, selected):
    """The menu and its items: names, roles, the one current entry, selected, active and focused."""
    check(menu.get_role() == R.MENU, f"the list's role is {menu.get_role()}")
    check(menu.get_name() == "Menú principal", f"the list is named {menu.get_name()!r}")
    items = children(menu)
    check([i.get_name() for i in items] == labels, f"entries {[i.get_name() for i in items]}, not {labels}")
    for n, item in enumerate(items):
        check(item.get_role() == R.MENU_ITEM, f"{item.get_name()!r} has the role {item.get_role()}")
        check(item.get_child_count() == 0, f"{item.get_name()!r} holds something")
        check(item.get_action_name(0) == "click", f"{item.get_name()!r}'s action is {item.get_action_name(0)!r}")
        current = item.get_attributes().get("current")
        st = states(item)
        if n == selected:
            check(current == "true", f"the selected {item.get_name()!r} is not current")
            check({S.FOCUSED, S.SELECTED, S.ACTIVE} <= st, f"the selected {item.get_name()!r} is only {st}")
        else:
            check(current is None, f"{item.get_name()!r} is current too")
            check(not st & {S.FOCUSED, S.SELECTED}, f"{item.get_name()!r} is {st}")
    check(menu.get_n_selected_children() == 1, "the menu does not have one selected entry")
    check(menu.get_selected_child(0).get_name() == labels[selected], "the menu's selection is another entry")
    return items


def check_dialog(screen, head, text, details=()):
    """A screen with a head: a dialog named by it, described by the line under it, holding the
    heading, that line, what else the screen shows, and the menu."""
    check(screen.get_role() == R.DIALOG, f"the {head!r} screen's role is {screen.get_role()}")
    check(screen.get_name() == head, f"the dialog is named {screen.get_name()!r}")
    check(screen.get_description() == text, f"the dialog is described as {screen.get_description()!r}")
    kids = children(screen)
    lines = ([text] if text else []) + list(details)
    want = [R.HEADING] + [R.LABEL] * len(lines) + [R.MENU]
    check([k.get_role() for k in kids] == want, f"the dialog holds {[k.get_role() for k in kids]}")
    check(kids[0].get_name() == head, f"the heading says {kids[0].get_name()!r}")
    said = [k.get_name() for k in kids[1:-1]]
    check(said == lines, f"under the heading: {said}, not {lines}")
    return kids[-1]


def dialog_named(frame, head):
    s = screen_of(frame)
    return s if s and s.get_role() == R.DIALOG and s.get_name() == head else None


def run(exe):
    listener = Atspi.EventListener.new(on_event)
    # What a reader listens for. The client keeps what it has read and follows these events, as
    # Orca does, so a change the game does not tell is a change the test does not see.
    for kind in ("object:state-changed", "object:property-change", "object:children-changed", "window:activate"):
        listener.register(kind)

    home = tempfile.mkdtemp()
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy")
    env.pop("NO_AT_BRIDGE", None)
    game = subprocess.Popen([exe], env=env)
    try:
        desktop = Atspi.get_desktop(0)
        app = wait_for(
            "an application named VOLKRANE",
            lambda: next((a for a in children(desktop) if a and a.get_name() == "VOLKRANE"), None),
            timeout=30,
        )
        check(app.get_role() == R.APPLICATION, f"the application's role is {app.get_role()}")
        check(app.get_toolkit_name() == "VOLKRANE", f"the toolkit is {app.get_toolkit_name()!r}")
        check(app.get_toolkit_version(), "no toolkit version")
        check(app.get_process_id() == game.pid, "the application is another process")
        frames = children(app)
        check(len(frames) == 1, f"the application holds {len(frames)} objects")
        frame = frames[0]
        check(frame.get_role() == R.FRAME and frame.get_name() == "VOLKRANE", "no frame VOLKRANE")

        # The first announcement follows the window gaining focus: the frame active, the entry focused.
        window = game_window()
        subprocess.run(["timeout", "10", "xdotool", "windowactivate", "--sync", window], check=False)
        wait_for("the frame to be active", lambda: S.ACTIVE in states(frame))
        wait_heard("object:state-changed:focused", "Nueva partida")

        # The title: a panel with the logo and the menu, and nothing else.
        panel = screen_of(frame)
        check(panel is not None, "the frame does not hold one screen")
        check(panel.get_role() == R.PANEL, f"the title's role is {panel.get_role()}")
        logo, menu = children(panel)
        check(logo.get_role() == R.IMAGE and logo.get_name() == "Volkrane", "no logo image named Volkrane")
        check(logo.get_image_description() == "Volkrane", "the logo's description is not Volkrane")
        check(logo.get_child_count() == 0, "the logo holds something")
        items = check_menu(menu, TITLE, 0)
        check(items[0].get_object_locale() == "es_ES", f"the locale is {items[0].get_object_locale()!r}")
        x, y, w, h = (lambda e: (e.x, e.y, e.width, e.height))(items[0].get_extents(Atspi.CoordType.WINDOW))
        check(w > 0 and h > 0 and x >= 0 and y >= 0, f"the first entry stands at {x},{y} {w}x{h}")

        # A key moves the selection: the old entry loses the focus, the new one has it.
        key("Down")
        wait_heard("object:state-changed:focused", "Opciones")
        wait_heard("object:state-changed:focused", "Nueva partida", 0)
        check_menu(menu, TITLE, 1)

        # So does the reader, through the menu's selection.
        check(menu.select_child(2), "the menu refused to select an entry")
        wait_heard("object:state-changed:focused", "Controles")
        check_menu(menu, TITLE, 2)

        # The click action chooses an entry: the options screen replaces the title.
        check(items[1].do_action(0), "the entry refused its click")
        options = wait_for("the options dialog", lambda: dialog_named(frame, "Opciones"))
        option_labels = ["Volumen 80%", "Sensibilidad 5", "Invertir ratón: no", "Volver"]
        omenu = check_dialog(options, "Opciones", "")
        wait_heard("object:state-changed:focused", "Volumen 80%")
        check_menu(omenu, option_labels, 0)

        # An option's new value is heard as the focus reaching the entry with the new label (a
        # reader does not speak a focused menu item's change of name).
        heard.clear()
        key("Right")
        wait_heard("object:state-changed:focused", "Volumen 90%")
        check_menu(omenu, ["Volumen 90%"] + option_labels[1:], 0)
        heard.clear()
        key("Left")
        wait_heard("object:state-changed:focused", "Volumen 80%")
        check_menu(omenu, option_labels, 0)

        # Back to the title, then play: the frame holds no menu.
        key("Escape")
        panel = wait_for("the title again", lambda: (s := screen_of(frame)) and s.get_role() == R.PANEL and s)
        items = check_menu(children(panel)[1], TITLE, 0)
        check(items[0].do_action(0), "the entry refused its click")
        wait_for("the menu to go in play", lambda: frame.get_child_count() == 0)

        # The pause screen: a dialog named by its head, described by the level's line.
        key("p")
        pause = wait_for("the pause dialog", lambda: dialog_named(frame, "Pausa"))
        text = pause.get_description()
        check(text, "the pause dialog has no description")
        pmenu = check_dialog(pause, "Pausa", text)
        wait_heard("object:state-changed:focused", "Continuar")
        pitems = check_menu(pmenu, ["Continuar", "Reiniciar nivel", "Opciones", "Controles", "Salir al menú"], 0)

        # The controls screen reads its table, row by row.
        check(pitems[3].do_action(0), "the entry refused its click")
        controls = wait_for("the controls dialog", lambda: dialog_named(frame, "Controles"))
        rows = ["WASD: moverte (Shift para correr)", "Ratón: apuntar, clic para disparar", "Espacio: también dispara",
                "1 a 7: cambiar de arma (o rueda)", "← →: girar con el teclado", "P / Esc: pausa"]
        check_menu(check_dialog(controls, "Controles", "", rows), ["Volver"], 0)
        check(game.poll() is None, "the game is no longer running")
    finally:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            raise Failure("the game did not end when asked")
        shutil.rmtree(home, ignore_errors=True)


def bare_session_bus(folder):
    """A session bus that can start no service at all: the accessibility bus is not to be had."""
    config = os.path.join(folder, "bare-bus.conf")
    with open(config, "w") as f:
        f.write(
            '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
            ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
            f"<busconfig><type>session</type><listen>unix:dir={folder}</listen><auth>EXTERNAL</auth>"
            '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>'
            '<allow own="*"/></policy></busconfig>\n'
        )
    bus = subprocess.Popen(
        ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
    )
    bus.address = bus.stdout.readline().strip()
    check(bus.address.startswith("unix:"), f"the bare session bus did not start: {bus.address!r}")
    return bus


def run_without_reader(exe, mode):
    """Where no reader can be reached the game plays as it would without the provider: it shows
    its title, says nothing on standard error, and ends at once when asked. Turned off
    (NO_AT_BRIDGE=1, under a session bus with the accessibility bus on it) it never appears there;
    with no session bus at all there is nothing to appear on; on a session bus that has no
    accessibility service (a desktop without at-spi2-core) there is nothing to reach either."""
    home = tempfile.mkdtemp()
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy")
    env.pop("NO_AT_BRIDGE", None)
    bus = None
    if mode == "--turned-off":
        env["NO_AT_BRIDGE"] = "1"
        desktop = Atspi.get_desktop(0)
    elif mode == "--no-service":
        bus = bare_session_bus(home)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    else:
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    game = subprocess.Popen([exe], env=env, stderr=subprocess.PIPE, text=True)
    try:
        game_window()
        # Left on, the bridge would be on the bus within milliseconds of the window opening.
        pump(1)
        if mode == "--turned-off":
            names = [name_of(a) for a in children(desktop) if a]
            check("VOLKRANE" not in names, f"turned off, the game is on the bus: {names}")
        check(game.poll() is None, "the game is no longer running")
    finally:
        game.terminate()
        try:
            _, err = game.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            raise Failure("the game did not end when asked")
        finally:
            if bus:
                bus.terminate()
                bus.wait()
            shutil.rmtree(home, ignore_errors=True)
    check(game.returncode == 0, f"the game ended with {game.returncode}, saying: {err}")
    check(err == "", f"the game said: {err}")


if __name__ == "__main__":
    try:
        if sys.argv[1] in ("--turned-off", "--no-bus", "--no-service"):
            run_without_reader(sys.argv[2], sys.argv[1])
            print(f"screen_reader: {sys.argv[1][2:]}, the game plays as it would without a reader")
        else:
            run(sys.argv[1])
            print("screen_reader: the menu reads as it shows")
    except Failure as f:
        print(f"screen_reader: {f}", file=sys.stderr)
        sys.exit(1)
