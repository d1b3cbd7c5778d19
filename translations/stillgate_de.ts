<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Stillgate</name>
    <message>
        <source>Right click to open the menu.</source>
        <translation>Klicken Sie mit der rechten Maustaste, um das Menü zu öffnen.</translation>
    </message>
    <message>
        <source>Welcome to Stillgate</source>
        <translation>Willkommen bei Stillgate</translation>
    </message>
    <message>
        <source>Choose the password that unlocks your screen.</source>
        <translation>Wählen Sie Ihr Passwort zum Entsperren.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Bildschirm sperren</translation>
    </message>
    <message>
        <source>Lock In</source>
        <translation>Sperren in</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About Stillgate</source>
        <translation>Über Stillgate</translation>
    </message>
    <message>
        <source>Stillgate Users&apos; Page</source>
        <translation>Stillgate-Benutzerseite</translation>
    </message>
    <message>
        <source>Quit Stillgate</source>
        <translation>Stillgate beenden</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stillgate Help</source>
        <translation>Stillgate-Hilfe</translation>
    </message>
    <message>
        <source>Click the lock in the status area to lock every screen.</source>
        <translation>Klicken Sie auf das Schloss im Statusbereich, um alle Bildschirme zu sperren.</translation>
    </message>
    <message>
        <source>Right-click it, or Control-click it, for the menu.</source>
        <translation>Ein Rechtsklick oder Strg-Klick darauf öffnet das Menü.</translation>
    </message>
    <message>
        <source>To unlock, type your password; nothing shows as you type.</source>
        <translation>Zum Entsperren tippen Sie Ihr Passwort; beim Tippen wird nichts angezeigt.</translation>
    </message>
    <message>
        <source>The moon button shows and hides a field to type it into.</source>
        <translation>Der Mond-Knopf blendet ein Feld zum Eintippen ein und aus.</translation>
    </message>
    <message>
        <source>A screen locker for the status area.</source>
        <translation>Eine Bildschirmsperre für den Statusbereich.</translation>
    </message>
    <message>
        <source>Open Stillgate at login</source>
        <translation>Stillgate bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Lock the screen when the computer goes to sleep</source>
        <translation>Bildschirm sperren, wenn der Rechner in den Ruhezustand geht</translation>
    </message>
    <message>
        <source>Lock the screen every day at</source>
        <translation>Bildschirm täglich sperren um</translation>
    </message>
    <message>
        <source>Time of the daily lock</source>
        <translation>Uhrzeit der täglichen Sperre</translation>
    </message>
    <message>
        <source>Turn the display off after</source>
        <translation>Bildschirm ausschalten nach</translation>
    </message>
    <message>
        <source>Minutes before the display turns off</source>
        <translation>Minuten, bis der Bildschirm ausgeschaltet wird</translation>
    </message>
    <message numerus="yes">
        <source>minutes</source>
        <translation>
            <numerusform>Minute</numerusform>
            <numerusform>Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>Dim the display while locked, to</source>
        <translation>Bildschirm in der Sperre dimmen auf</translation>
    </message>
    <message>
        <source>Brightness while locked</source>
        <translation>Helligkeit während der Sperre</translation>
    </message>
    <message>
        <source>(0 to 1)</source>
        <translation>(0 bis 1)</translation>
    </message>
    <message>
        <source>Press Return in a number field to take its value.</source>
        <translation>Drücken Sie in einem Zahlenfeld die Eingabetaste, um den Wert zu übernehmen.</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Lock image</source>
        <translation>Schlossbild</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>White Minimal</source>
        <translation>Weiß, schlicht</translation>
    </message>
    <message>
        <source>Black Minimal</source>
        <translation>Schwarz, schlicht</translation>
    </message>
    <message>
        <source>Custom Image…</source>
        <translation>Eigenes Bild …</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Desktop Picture</source>
        <translation>Hintergrundbild der Arbeitsfläche</translation>
    </message>
    <message>
        <source>Linen</source>
        <translation>Leinen</translation>
    </message>
    <message>
        <source>Custom Picture…</source>
        <translation>Eigenes Bild …</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Durchsichtig</translation>
    </message>
    <message>
        <source>Flat look, without shadows</source>
        <translation>Flaches Aussehen, ohne Schatten</translation>
    </message>
    <message>
        <source>Show on the lock screen</source>
        <translation>Auf dem Sperrbildschirm anzeigen</translation>
    </message>
    <message>
        <source>The time</source>
        <translation>Die Uhrzeit</translation>
    </message>
    <message>
        <source>The playing track</source>
        <translation>Den laufenden Titel</translation>
    </message>
    <message>
        <source>The battery</source>
        <translation>Den Akku</translation>
    </message>
    <message>
        <source>Unread mail</source>
        <translation>Ungelesene E-Mails</translation>
    </message>
    <message>
        <source>The Caps Lock notice</source>
        <translation>Den Feststelltasten-Hinweis</translation>
    </message>
    <message>
        <source>The do-not-disturb button</source>
        <translation>Den Knopf „Nicht stören“</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Blenden</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Lock Fade</source>
        <translation>Sperren: Blenden</translation>
    </message>
    <message>
        <source>Lock Up</source>
        <translation>Sperren: Hoch</translation>
    </message>
    <message>
        <source>Lock Down</source>
        <translation>Sperren: Runter</translation>
    </message>
    <message>
        <source>Lock Right</source>
        <translation>Sperren: Rechts</translation>
    </message>
    <message>
        <source>Lock Left</source>
        <translation>Sperren: Links</translation>
    </message>
    <message>
        <source>Unlock Fade</source>
        <translation>Entsperren: Blenden</translation>
    </message>
    <message>
        <source>Unlock Up</source>
        <translation>Entsperren: Hoch</translation>
    </message>
    <message>
        <source>Unlock Down</source>
        <translation>Entsperren: Runter</translation>
    </message>
    <message>
        <source>Unlock Right</source>
        <translation>Entsperren: Rechts</translation>
    </message>
    <message>
        <source>Unlock Left</source>
        <translation>Entsperren: Links</translation>
    </message>
    <message>
        <source>Lock transition</source>
        <translation>Übergang beim Sperren</translation>
    </message>
    <message>
        <source>Unlock transition</source>
        <translation>Übergang beim Entsperren</translation>
    </message>
    <message>
        <source>Wiggle the lock image at each key</source>
        <translation>Schlossbild bei jeder Taste wackeln lassen</translation>
    </message>
    <message>
        <source>Screen wiggle</source>
        <translation>Bildschirm wackeln</translation>
    </message>
    <message>
        <source>Change the password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Aktuelles Passwort</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>The password must be typed in order</source>
        <translation>Das Passwort muss in der richtigen Reihenfolge getippt werden</translation>
    </message>
    <message>
        <source>Lock the screen with a keyboard shortcut</source>
        <translation>Bildschirm mit einem Tastenkürzel sperren</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>First modifier</source>
        <translation>Erste Zusatztaste</translation>
    </message>
    <message>
        <source>Second modifier</source>
        <translation>Zweite Zusatztaste</translation>
    </message>
    <message>
        <source>Third modifier</source>
        <translation>Dritte Zusatztaste</translation>
    </message>
    <message>
        <source>Shortcut key</source>
        <translation>Taste des Kürzels</translation>
    </message>
    <message>
        <source>A letter or a digit; press Return to take it.</source>
        <translation>Ein Buchstabe oder eine Ziffer; mit der Eingabetaste übernehmen.</translation>
    </message>
    <message>
        <source>Lock this screen from a script, a key binding or another machine (over ssh):</source>
        <translation>Diesen Bildschirm aus einem Skript, per Tastenbelegung oder von einem anderen Rechner (über ssh) sperren:</translation>
    </message>
    <message>
        <source>Show an unread-mail count on the lock screen (0 hides it):</source>
        <translation>Die Zahl ungelesener E-Mails auf dem Sperrbildschirm zeigen (0 blendet sie aus):</translation>
    </message>
    <message>
        <source>Select a line and copy it.</source>
        <translation>Wählen Sie eine Zeile aus und kopieren Sie sie.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animationen</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Remote Lock</source>
        <translation>Fernsperre</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>Password saved successfully!</source>
        <translation>Das Passwort wurde gespeichert!</translation>
    </message>
    <message>
        <source>The password could not be saved. It works until Stillgate quits.</source>
        <translation>Das Passwort konnte nicht gespeichert werden. Es gilt, bis Stillgate beendet wird.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Die Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>Are you sure you want to continue without setting a password?</source>
        <translation>Wollen Sie wirklich fortfahren, ohne ein Passwort festzulegen?</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Previous password incorrect.</source>
        <translation>Das bisherige Passwort ist falsch.</translation>
    </message>
    <message>
        <source>Password do not match.</source>
        <translation>Die Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>Another program holds the keyboard. Stillgate keeps trying.</source>
        <translation>Ein anderes Programm belegt die Tastatur. Stillgate versucht es weiter.</translation>
    </message>
    <message>
        <source>Another program holds the pointer. Stillgate keeps trying.</source>
        <translation>Ein anderes Programm belegt den Mauszeiger. Stillgate versucht es weiter.</translation>
    </message>
    <message>
        <source>Select a custom background image.</source>
        <translation>Wählen Sie ein eigenes Hintergrundbild.</translation>
    </message>
    <message>
        <source>Your background image could not be loaded, please make sure it is in your pictures folder.</source>
        <translation>Ihr Hintergrundbild konnte nicht geladen werden. Bitte prüfen Sie, ob es in Ihrem Bilderordner liegt.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No keyboard shortcut locks the screen.</source>
        <translation>Kein Tastenkürzel sperrt den Bildschirm.</translation>
    </message>
    <message>
        <source>%1 locks the screen from anywhere.</source>
        <translation>%1 sperrt den Bildschirm von überall.</translation>
    </message>
    <message>
        <source>Select a custom lock image.</source>
        <translation>Wählen Sie ein eigenes Schlossbild.</translation>
    </message>
    <message>
        <source>If your desktop is set to lock the screen with its own locker on wake, Stillgate will not be activated.  Please make sure this is disabled in your desktop&apos;s settings before continuing.</source>
        <translation>Wenn Ihre Arbeitsumgebung den Bildschirm beim Aufwachen mit ihrer eigenen Sperre sperrt, wird Stillgate nicht aktiviert. Bitte schalten Sie dies in den Einstellungen Ihrer Arbeitsumgebung aus, bevor Sie fortfahren.</translation>
    </message>
    <message>
        <source>Your settings could not be saved: %1. Your changes apply until Stillgate quits, and are saved with the next change that can be written.</source>
        <translation>Ihre Einstellungen konnten nicht gespeichert werden: %1. Ihre Änderungen gelten, bis Stillgate beendet wird, und werden mit der nächsten Änderung gespeichert, die sich schreiben lässt.</translation>
    </message>
    <message>
        <source>Caps Lock Is On.</source>
        <translation>Die Feststelltaste ist aktiv.</translation>
    </message>
    <message>
        <source>Show or hide the password field</source>
        <translation>Passwortfeld ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Caps Lock Is On</source>
        <translation>Die Feststelltaste ist aktiv</translation>
    </message>
    <message>
        <source>Now Playing: </source>
        <translation>Es läuft: </translation>
    </message>
    <message>
        <source>Now Paused: </source>
        <translation>Angehalten: </translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>--preferences goes alone</source>
        <translation>--preferences steht allein</translation>
    </message>
    <message>
        <source>--wait goes with --lock</source>
        <translation>--wait geht nur mit --lock</translation>
    </message>
    <message>
        <source>Usage: stillgate [--lock [--wait] | --preferences]
A screen locker that lives in the tray. Without options it starts, unless
it already runs on this display: then that one opens its preferences.

  --lock     lock the screen through the Stillgate of this display, starting
             one if none runs; returns once every screen is covered and the
             input is held; refused, with exit status 1, until a password
             has been chosen
  --wait     with --lock, return only once the screen is unlocked again
             (for xss-lock)
  --preferences
             open the preferences of the Stillgate of this display,
             starting one if none runs (for a desktop without a tray);
             refused, with exit status 1, while the screen is locked
  --help     show this help
  --version  show the version
</source>
        <translation>Aufruf: stillgate [--lock [--wait] | --preferences]
Eine Bildschirmsperre, die im Systembereich der Leiste wohnt. Ohne Optionen
startet sie, außer sie läuft schon auf dieser Anzeige: dann öffnet jene ihre
Einstellungen.

  --lock     den Bildschirm durch das Stillgate dieser Anzeige sperren und
             eines starten, wenn keines läuft; kehrt zurück, sobald jeder
             Bildschirm bedeckt ist und die Eingabe gehalten wird; abgelehnt,
             mit Rückgabewert 1, solange kein Passwort gewählt ist
  --wait     mit --lock erst zurückkehren, wenn der Bildschirm wieder
             entsperrt ist (für xss-lock)
  --preferences
             die Einstellungen des Stillgate dieser Anzeige öffnen und eines
             starten, wenn keines läuft (für eine Arbeitsumgebung ohne
             Systembereich); abgelehnt, mit Rückgabewert 1, solange der
             Bildschirm gesperrt ist
  --help     diese Hilfe zeigen
  --version  die Version zeigen
</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Reiter</translation>
    </message>
    <message>
        <source>More tabs</source>
        <translation>Weitere Reiter</translation>
    </message>
    <message>
        <source>Also unlock with my account password, typed into the field</source>
        <translation>Auch mit meinem Benutzerpasswort entsperren, in das Feld eingegeben</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>On Wayland the compositor binds keys for every program. Bind your shortcut to stillgate --lock in its configuration, for example in sway: bindsym Mod4+Mod1+l exec stillgate --lock</source>
        <translation>Unter Wayland legt der Compositor die Tastenkürzel für alle Programme fest. Binden Sie Ihr Tastenkürzel in seiner Konfiguration an stillgate --lock, zum Beispiel in sway: bindsym Mod4+Mod1+l exec stillgate --lock</translation>
    </message>
</context>
</TS>
