# SPDX-License-Identifier: GPL-3.0-or-later
"""Stillgate in the user's language, as the locale's variables name it: the
setup window, its message, the tray menu with the plural of "Lock In"'s
entries, the preferences' title and tabs and the plural of the timeout's
unit, read from outside; English
where the locale is C. The lock screen's painted buttons are on the
accessibility bus, named by what they do, in the language too."""

import unittest

from a11y import Accessibility
from harness import FIRST_RUN_SETTINGS, Session, wait_for

# The variables that choose a language, of which each case sets its own.
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")

ENGLISH = {
    "setup": "Welcome to Stillgate",
    "saved": "Password saved successfully!",
    "menu": ["Lock Screen", "Lock In", "Preferences…", "Help", "About Stillgate", "Stillgate Users' Page",
             "Quit Stillgate"],
    "lock in": ["5 minutes", "60 minutes"],
    "tabs": ["General", "Appearance", "Animations", "Security", "Shortcuts", "Remote Lock"],
    # English has no catalogue: its unit is the same for every number.
    "timeout": ("Minutes before the display turns off", "minutes", "minutes"),
}
GERMAN = {
    "setup": "Willkommen bei Stillgate",
    "saved": "Das Passwort wurde gespeichert!",
    "menu": ["Bildschirm sperren", "Sperren in", "Einstellungen …", "Hilfe", "Über Stillgate",
             "Stillgate-Benutzerseite", "Stillgate beenden"],
    "lock in": ["5 Minuten", "60 Minuten"],
    "tabs": ["Allgemein", "Darstellung", "Animationen", "Sicherheit", "Tastenkürzel", "Fernsperre"],
    "timeout": ("Minuten, bis der Bildschirm ausgeschaltet wird", "Minute", "Minuten"),
}
FRENCH = {
    "setup": "Bienvenue dans Stillgate",
    "saved": "Mot de passe enregistré\u00a0!",
    "menu": ["Verrouiller l’écran", "Verrouiller dans", "Préférences…", "Aide", "À propos de Stillgate",
             "Page des utilisateurs de Stillgate", "Quitter Stillgate"],
    "lock in": ["5 minutes", "60 minutes"],
    "tabs": ["Général", "Apparence", "Animations", "Sécurité", "Raccourcis", "À distance"],
    "timeout": ("Minutes avant l’extinction de l’écran", "minute", "minutes"),
}
SPANISH = {
    "setup": "Bienvenido a Stillgate",
    "saved": "¡Contraseña guardada!",
    "menu": ["Bloquear la pantalla", "Bloquear en", "Preferencias…", "Ayuda", "Acerca de Stillgate",
             "Página de usuarios de Stillgate", "Salir de Stillgate"],
    "lock in": ["5 minutos", "60 minutos"],
    "tabs": ["General", "Apariencia", "Animaciones", "Seguridad", "Atajos", "Bloqueo remoto"],
    "timeout": ("Minutos antes de que se apague la pantalla", "minuto", "minutos"),
}

CASES = [
    ("German", {"LANGUAGE": "de"}, GERMAN),
    ("French", {"LANGUAGE": "fr"}, FRENCH),
    ("Spanish", {"LANGUAGE": "es"}, SPANISH),
    # The first language of the list that we have.
    ("Spanish after a language we lack", {"LANGUAGE": "tlh:es", "LANG": "de_DE.UTF-8"}, SPANISH),
    ("Spanish by the messages' locale", {"LC_MESSAGES": "es_ES.UTF-8", "LANG": "de_DE.UTF-8"}, SPANISH),
    ("German by the locale", {"LANG": "de_DE.UTF-8"}, GERMAN),
    ("the C locale", {"LC_ALL": "C"}, ENGLISH),
]


def entries_of(menu):
    """The names of a menu's entries, separators left out, and the entries
    of its submenus by the name of the entry that opens them."""
    names, submenus = [], {}
    for entry in menu:
        if isinstance(entry, list):
            name, (submenu,) = entry
            names.append(name)
            submenus[name] = [item for item in submenu[1] if item]
        elif entry:
            names.append(entry)
    return names, submenus


class Languages(unittest.TestCase):
    def test_the_windows_and_the_menu_are_in_the_language_of_the_locale(self):
        for name, variables, texts in CASES:
            with self.subTest(name), Session(accessibility=True) as session:
                for variable in LANGUAGE_VARIABLES:
                    session.env.pop(variable, None)
                session.env.update(variables)
                # A display turned off after one minute, for the plural of
                # the unit after it.
                session.write_settings(dict(FIRST_RUN_SETTINGS, timeoutTime=1))
                session.start_tray()
                session.start_program()
                ui = Accessibility(session)

                # The setup window, and the message of a password saved.
                setup = wait_for(lambda: session.find_windows(texts["setup"]),
                                 lambda: f"the setup window {texts['setup']!r}")[0]
                session.xdotool("windowfocus", "--sync", str(setup))
                session.xdotool("type", "ab")
                session.xdotool("key", "Tab")
                session.xdotool("type", "ab")
                session.xdotool("key", "Return")
                wait_for(lambda: session.dialog_texts() == [texts["saved"]],
                         lambda: f"{texts['saved']!r}, shown: {session.dialog_texts()}")
                box = wait_for(lambda: session.find_windows("Stillgate"), "the message box")[0]
                session.xdotool("windowfocus", "--sync", str(box))
                session.xdotool("key", "Return")
                wait_for(lambda: session.dialog_texts() == [], "the message box to close")

                # The tray menu, by a right click on the icon.
                ui.watch_menus()
                x, y, width, height = wait_for(session.status_icon, "the icon in the tray")
                session.xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "3")
                menu = wait_for(ui.menus, "the tray menu")[0]
                names, submenus = entries_of(menu)
                self.assertEqual(names, texts["menu"])
                lock_in = submenus[texts["menu"][1]]
                self.assertEqual([lock_in[0], lock_in[-1]], texts["lock in"])

                # Preferences…, past the separator: the first tab's title and the tabs.
                session.xdotool("key", "Down", "Down", "Down", "Return")
                general = ui.window(texts["tabs"][0])
                for tab in texts["tabs"]:
                    general.widget("check box", tab).find()

                # The unit after the timeout, in the form of one and of many.
                field, one, many = texts["timeout"]
                general.widget("label", one).find()
                general.widget("text", field).set_text("5")
                general.widget("text", field).press("Return")
                general.widget("label", many).find()

    def test_the_lock_screens_buttons_are_named_for_assistive_technology(self):
        # The moon button says what it does.
        for variables, names in [
            ({"LC_ALL": "C"}, ["Shut Down", "Cancel", "Show or hide the password field"]),
            ({"LANGUAGE": "de"}, ["Ausschalten", "Abbrechen", "Passwortfeld ein- oder ausblenden"]),
        ]:
            with self.subTest(variables), Session(accessibility=True) as session:
                for variable in LANGUAGE_VARIABLES:
                    session.env.pop(variable, None)
                session.env.update(variables)
                session.write_password("ab")
                session.write_settings(dict(FIRST_RUN_SETTINGS, showDoNotDisturb=True, showShutDown=True))
                session.start_program()
                ui = Accessibility(session)
                session.lock()
                # The lock window has no title.
                screen = ui.window("")
                moon = screen.widget("push button", names[-1]).find()
                # A button's place on the screen, where its 25 points are
                # painted in the top-right corner of 1280 x 800.
                x, y, width, height = moon["extents"]
                self.assertEqual((width, height), (25, 25))
                self.assertTrue(1280 / 2 < x < 1280 and 0 <= y < 800 / 2, moon["extents"])
                self.assertEqual([name for role, name in screen.widgets() if role == "push button"], names)


if __name__ == "__main__":
    unittest.main()
