# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows as assistive technology sees them, worked as a user
would: clicks and keys by xdotool where the widgets are on the screen, texts
and values through the accessibility interfaces.

    ui = Accessibility(session)          # a Session made with accessibility=True
    general = ui.window("General")       # waits until the window shows
    general.widget("check box", "Dim the display while locked, to").click()
    field = general.widget("text", "Brightness while locked")
    field.set_text("0.5")
    field.press("Return")
    general.widget("check box", "Appearance").click()     # the toolbar's button
    appearance = ui.window("Appearance")
    appearance.widget("combo box", "Lock image").choose("Blue")
    assert appearance.widget("radio button", "White").checked()

The accessibility library keeps one connection for its whole process, to the
first bus it finds, while every Session has a bus of its own; so the lookups
run in a helper process started in the session's environment, one per
Accessibility object. Run as a program, this file is that helper.

A widget is named by a path of (role, name) steps, each searched for among
the descendants of the one before, starting from a window found by its
title; roles are AT-SPI's role names ("check box", "push button", "text",
"password text", "combo box", "slider", "label", "spin button", "radio
button", ...). Qt 6.4 gives buttons that stay in, the toolbar's among them,
the role "check box", and never tells the text of a password field. It
names a combo box by the entry it shows: its name here is its description,
where the program puts what it is for. A combo box's entries are searched
for only below the combo box itself. Popup menus are in no window's tree.
"""

import json
import subprocess
import sys

from harness import FIRST_RUN_SETTINGS, HANG_GUARD, read_line, stop_process, wait_for

APPLICATION = "stillgate"
# Each look asks the program and the accessibility registry a few questions:
# polled slower than files, so that tests beside this one keep their CPU.
POLL = 0.1


def open_preferences(session, settings=FIRST_RUN_SETTINGS, password="ab", title="General"):
    """Starts the program with the tray and opens its preferences from the
    tray menu by keys: the menu is not on the accessibility bus. `title` is
    the first tab's in the program's language."""
    session.write_password(password)
    session.write_settings(settings)
    session.start_tray()
    session.start_program()
    ui = Accessibility(session)
    x, y, width, height = wait_for(session.status_icon, "the icon in the tray")
    # An icon just embedded in a busy tray may miss the first click; a user
    # clicks again.
    for attempt in range(3):
        session.xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "3")
        try:
            wait_for(lambda: session.grab_state("keyboard") == "held", "the menu to open", timeout=10)
            break
        except AssertionError:
            if attempt == 2:
                raise
    # Lock Screen, Lock In, then Preferences… past the separator.
    session.xdotool("key", "Down", "Down", "Down", "Return")
    return ui, ui.window(title)


class Accessibility:
    """A helper process on the accessibility bus of a Session made with
    accessibility=True; it ends with the session."""

    def __init__(self, session):
        self.session = session
        self._helper = subprocess.Popen(
            ["/usr/bin/python3", "-B", __file__], env=session.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True,
        )
        session._cleanup.callback(self._close)

    def _close(self):
        # Its input closed, the helper ends of itself.
        self._helper.stdin.close()
        try:
            self._helper.wait(HANG_GUARD)
        except subprocess.TimeoutExpired:
            stop_process(self._helper)
        self._helper.stdout.close()

    def ask(self, request):
        self._helper.stdin.write(json.dumps(request) + "\n")
        self._helper.stdin.flush()
        answer = json.loads(read_line(self._helper.stdout, "the accessibility helper") or "null")
        if answer is None:
            raise AssertionError("the accessibility helper ended")
        if "error" in answer:
            raise AssertionError(f"accessibility: {answer['error']}")
        return answer["value"]

    def watch_menus(self):
        """From now on, keeps each popup menu of the program that shows."""
        self.ask({"op": "watch_menus"})

    def menus(self):
        """The popup menus shown since watch_menus(), each as its entries'
        names, where an entry with a submenu is [name, [its entries]]."""
        return self.ask({"op": "menus"})

    def window(self, title):
        """The program's window of that title, once it shows."""
        wait_for(lambda: self.ask({"op": "window", "title": title}),
                 lambda: f"a window {title!r}; there are {self.ask({'op': 'windows'})}", interval=POLL)
        return Window(self, title)


class Window:
    """A window of the program, named by its title."""

    def __init__(self, accessibility, title):
        self.accessibility = accessibility
        self.title = title

    def widget(self, role, name):
        return Widget(self, ((role, name),))

    def widgets(self):
        """(role, name) of every widget of the window, in the tree's order."""
        listed = self.accessibility.ask({"op": "list", "title": self.title})
        return [tuple(widget) for widget in listed]


class Widget:
    """A widget of a window, found again at each use."""

    def __init__(self, window, path):
        self.window = window
        self.path = path

    def widget(self, role, name):
        """A widget below this one, such as an entry of a combo box."""
        return Widget(self.window, self.path + ((role, name),))

    def _ask(self, op, **arguments):
        return self.window.accessibility.ask(
            {"op": op, "title": self.window.title, "path": [list(step) for step in self.path], **arguments})

    def look(self):
        """What the widget shows: role, name, states, extents (x, y, width,
        height on the screen), text and value where it has them; None while
        there is no such widget."""
        return self._ask("look")

    def find(self):
        """As look(), once the widget is on the screen."""
        return wait_for(
            lambda: (seen := self.look()) and "showing" in seen["states"] and seen,
            lambda: f"{list(self.path)} in {self.window.title!r}; it has {self.window.widgets()}",
            interval=POLL,
        )

    def states(self):
        return set(self.find()["states"])

    def checked(self):
        return "checked" in self.states()

    def enabled(self):
        return "enabled" in self.states()

    def text(self):
        """A field's text; the name of a widget without one, which for a
        label is its text."""
        seen = self.find()
        return seen["text"] if seen["text"] is not None else seen["name"]

    def value(self):
        return self.find()["value"]

    def click(self):
        """A click of the first button at the widget's centre."""
        x, y, width, height = self.find()["extents"]
        self.window.accessibility.session.xdotool(
            "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1")

    def choose(self, entry):
        """Opens the combo box with a click and goes to the entry by keys in
        the opened list, then Return: the list opens with an animation that
        a click may miss on a busy machine, and keys keep their order."""
        entries = self._ask("entries")
        self.click()
        self.widget("list item", entry).find()
        self.window.accessibility.session.xdotool(
            "key", "Home", *["Down"] * entries.index(entry), "Return")
        wait_for(lambda: self.look()["name"] == entry, f"{entry!r} chosen", interval=POLL)

    def set_text(self, text):
        """Replaces a line edit's text as assistive technology does: the
        program sees one change of the whole text."""
        self.find()
        self._ask("set_text", text=text)

    def set_value(self, value):
        self.find()
        self._ask("set_value", value=value)

    def press(self, *keys):
        """Gives the widget the keyboard focus and presses the keys there
        (xdotool's names: "Return", "KP_Enter", "ctrl+a")."""
        self.find()
        self._ask("focus")
        wait_for(lambda: "focused" in self.states(), f"{list(self.path)} to have the focus", interval=POLL)
        self.window.accessibility.session.xdotool("key", *keys)


# ---- the helper process ----

def _serve():
    import pyatspi  # only here: the test process never opens the bus itself
    from gi.repository import GLib

    # Entries of a combo box are in the tree whether it is open or not, and
    # their names repeat from one combo box to the next.
    closed = {"combo box"}

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == APPLICATION:
                return app
        return None

    def windows():
        app = application()
        return [] if app is None else [child for child in app if child is not None]

    # A search asks the program a few questions for every widget on its way,
    # a quarter of a millisecond each; a widget found before costs two, to
    # see that it is still the one.
    found = {}
    shown = {}

    def name_of(node, role):
        return node.description if role == "combo box" and node.description else node.name

    def same(node, role, name):
        """Whether a widget found before is still there as it was."""
        try:
            kind = node.getRoleName()
            return (role is None or kind == role) and name_of(node, kind) == name
        except Exception:  # gone with its widget
            return False

    def showing(node):
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def window(title):
        node = shown.get(title)
        if node is None or not same(node, None, title) or not showing(node):
            node = next((child for child in windows() if child.name == title and showing(child)), None)
            shown[title] = node
        return node

    def descendants(node):
        """(widget, role) of every widget below the node."""
        for child in node:
            if child is None:
                continue
            role = child.getRoleName()
            yield child, role
            if role not in closed:
                yield from descendants(child)

    def find(title, path):
        key = (title, tuple(map(tuple, path)))
        node = found.get(key)
        if node is not None and same(node, *path[-1]) and window(title) is not None:
            return node
        node = window(title)
        for role, name in path:
            if node is None:
                return None
            node = next((child for child, kind in descendants(node)
                         if kind == role and name_of(child, kind) == name), None)
        found[key] = node
        return node

    def look(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        seen = {
            "role": node.getRoleName(),
            "name": node.name,
            "states": [pyatspi.stateToString(state) for state in node.getState().getStates()],
            "extents": [extents.x, extents.y, extents.width, extents.height],
            "text": None,
            "value": None,
        }
        interfaces = node.get_interfaces()
        if "Text" in interfaces:
            seen["text"] = node.queryText().getText(0, -1)
        if "Value" in interfaces:
            seen["value"] = node.queryValue().currentValue
        return seen

    # A popup menu is in no window's tree: it is seen as it shows, by the
    # event that tells so, which waits for us among the bus's messages.
    menus = []

    def entries(node):
        listed = []
        for child in node:
            if child is not None:
                listed.append([child.name, entries(child)] if child.childCount else child.name)
        return listed

    def menu_shown(event):
        try:
            if event.detail1 and event.source.getRoleName() == "popup menu":
                menus.append(entries(event.source))
        except Exception:  # gone before we looked
            pass

    def answer(request):
        op = request["op"]
        if op == "watch_menus":
            pyatspi.Registry.registerEventListener(menu_shown, "object:state-changed:showing")
            return None
        if op == "menus":
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return menus
        if op == "windows":
            return [child.name for child in windows()]
        if op == "window":
            return window(request["title"]) is not None
        if op == "list":
            node = window(request["title"])
            return [] if node is None else [(role, name_of(child, role)) for child, role in descendants(node)]
        node = find(request["title"], request["path"])
        if op == "look":
            return None if node is None else look(node)
        if op == "entries":
            return [] if node is None else [child.name for child, role in descendants(node) if role == "list item"]
        if node is None:
            raise LookupError(f"no {request['path']} in {request['title']!r}")
        if op == "set_text":
            node.queryEditableText().setTextContents(request["text"])
        elif op == "set_value":
            node.queryValue().currentValue = request["value"]
        elif op == "focus":
            node.queryComponent().grabFocus()
        else:
            raise ValueError(f"no operation {op!r}")
        return None

    for line in sys.stdin:
        try:
            reply = {"value": answer(json.loads(line))}
        except Exception as error:  # told to the test, which fails with it
            reply = {"error": f"{type(error).__name__}: {error}"}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    _serve()
