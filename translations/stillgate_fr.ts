<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Stillgate</name>
    <message>
        <source>Right click to open the menu.</source>
        <translation>Faites un clic droit pour ouvrir le menu.</translation>
    </message>
    <message>
        <source>Welcome to Stillgate</source>
        <translation>Bienvenue dans Stillgate</translation>
    </message>
    <message>
        <source>Choose the password that unlocks your screen.</source>
        <translation>Choisissez le mot de passe de déverrouillage.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Verrouiller l’écran</translation>
    </message>
    <message>
        <source>Lock In</source>
        <translation>Verrouiller dans</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About Stillgate</source>
        <translation>À propos de Stillgate</translation>
    </message>
    <message>
        <source>Stillgate Users&apos; Page</source>
        <translation>Page des utilisateurs de Stillgate</translation>
    </message>
    <message>
        <source>Quit Stillgate</source>
        <translation>Quitter Stillgate</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stillgate Help</source>
        <translation>Aide de Stillgate</translation>
    </message>
    <message>
        <source>Click the lock in the status area to lock every screen.</source>
        <translation>Cliquez sur le cadenas de la zone de notification pour verrouiller les écrans.</translation>
    </message>
    <message>
        <source>Right-click it, or Control-click it, for the menu.</source>
        <translation>Un clic droit ou un Ctrl-clic dessus ouvre le menu.</translation>
    </message>
    <message>
        <source>To unlock, type your password; nothing shows as you type.</source>
        <translation>Pour déverrouiller, tapez votre mot de passe&#xa0;; rien ne s’affiche.</translation>
    </message>
    <message>
        <source>The moon button shows and hides a field to type it into.</source>
        <translation>Le bouton lune affiche ou masque un champ où le saisir.</translation>
    </message>
    <message>
        <source>A screen locker for the status area.</source>
        <translation>Un verrouilleur d’écran pour la zone de notification.</translation>
    </message>
    <message>
        <source>Open Stillgate at login</source>
        <translation>Ouvrir Stillgate à la connexion</translation>
    </message>
    <message>
        <source>Lock the screen when the computer goes to sleep</source>
        <translation>Verrouiller l’écran à la mise en veille de l’ordinateur</translation>
    </message>
    <message>
        <source>Lock the screen every day at</source>
        <translation>Verrouiller l’écran chaque jour à</translation>
    </message>
    <message>
        <source>Time of the daily lock</source>
        <translation>Heure du verrouillage quotidien</translation>
    </message>
    <message>
        <source>Turn the display off after</source>
        <translation>Éteindre l’écran après</translation>
    </message>
    <message>
        <source>Minutes before the display turns off</source>
        <translation>Minutes avant l’extinction de l’écran</translation>
    </message>
    <message numerus="yes">
        <source>minutes</source>
        <translation>
            <numerusform>minute</numerusform>
            <numerusform>minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Dim the display while locked, to</source>
        <translation>Assombrir l’écran verrouillé, à</translation>
    </message>
    <message>
        <source>Brightness while locked</source>
        <translation>Luminosité pendant le verrouillage</translation>
    </message>
    <message>
        <source>(0 to 1)</source>
        <translation>(de 0 à 1)</translation>
    </message>
    <message>
        <source>Press Return in a number field to take its value.</source>
        <translation>Appuyez sur Entrée dans un champ numérique pour en prendre la valeur.</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Lock image</source>
        <translation>Image du cadenas</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>White Minimal</source>
        <translation>Blanc épuré</translation>
    </message>
    <message>
        <source>Black Minimal</source>
        <translation>Noir épuré</translation>
    </message>
    <message>
        <source>Custom Image…</source>
        <translation>Image personnalisée…</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Desktop Picture</source>
        <translation>Fond d’écran du bureau</translation>
    </message>
    <message>
        <source>Linen</source>
        <translation>Lin</translation>
    </message>
    <message>
        <source>Custom Picture…</source>
        <translation>Image personnalisée…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Flat look, without shadows</source>
        <translation>Aspect plat, sans ombres</translation>
    </message>
    <message>
        <source>Show on the lock screen</source>
        <translation>Afficher sur l’écran de verrouillage</translation>
    </message>
    <message>
        <source>The time</source>
        <translation>L’heure</translation>
    </message>
    <message>
        <source>The playing track</source>
        <translation>Le morceau en cours</translation>
    </message>
    <message>
        <source>The battery</source>
        <translation>La batterie</translation>
    </message>
    <message>
        <source>Unread mail</source>
        <translation>Les courriels non lus</translation>
    </message>
    <message>
        <source>The Caps Lock notice</source>
        <translation>L’avis «&#xa0;Verr. Maj&#xa0;»</translation>
    </message>
    <message>
        <source>The do-not-disturb button</source>
        <translation>Le bouton «&#xa0;Ne pas déranger&#xa0;»</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Lock Fade</source>
        <translation>Verrouillage&#xa0;: fondu</translation>
    </message>
    <message>
        <source>Lock Up</source>
        <translation>Verrouillage&#xa0;: haut</translation>
    </message>
    <message>
        <source>Lock Down</source>
        <translation>Verrouillage&#xa0;: bas</translation>
    </message>
    <message>
        <source>Lock Right</source>
        <translation>Verrouillage&#xa0;: droite</translation>
    </message>
    <message>
        <source>Lock Left</source>
        <translation>Verrouillage&#xa0;: gauche</translation>
    </message>
    <message>
        <source>Unlock Fade</source>
        <translation>Déverrouillage&#xa0;: fondu</translation>
    </message>
    <message>
        <source>Unlock Up</source>
        <translation>Déverrouillage&#xa0;: haut</translation>
    </message>
    <message>
        <source>Unlock Down</source>
        <translation>Déverrouillage&#xa0;: bas</translation>
    </message>
    <message>
        <source>Unlock Right</source>
        <translation>Déverrouillage&#xa0;: droite</translation>
    </message>
    <message>
        <source>Unlock Left</source>
        <translation>Déverrouillage&#xa0;: gauche</translation>
    </message>
    <message>
        <source>Lock transition</source>
        <translation>Transition au verrouillage</translation>
    </message>
    <message>
        <source>Unlock transition</source>
        <translation>Transition au déverrouillage</translation>
    </message>
    <message>
        <source>Wiggle the lock image at each key</source>
        <translation>Faire trembler le cadenas à chaque touche</translation>
    </message>
    <message>
        <source>Screen wiggle</source>
        <translation>Secousse de l’écran</translation>
    </message>
    <message>
        <source>Change the password</source>
        <translation>Changer le mot de passe</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Mot de passe actuel</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Changer le mot de passe</translation>
    </message>
    <message>
        <source>The password must be typed in order</source>
        <translation>Le mot de passe doit être tapé dans l’ordre</translation>
    </message>
    <message>
        <source>Lock the screen with a keyboard shortcut</source>
        <translation>Verrouiller l’écran avec un raccourci clavier</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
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
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>First modifier</source>
        <translation>Premier modificateur</translation>
    </message>
    <message>
        <source>Second modifier</source>
        <translation>Deuxième modificateur</translation>
    </message>
    <message>
        <source>Third modifier</source>
        <translation>Troisième modificateur</translation>
    </message>
    <message>
        <source>Shortcut key</source>
        <translation>Touche du raccourci</translation>
    </message>
    <message>
        <source>A letter or a digit; press Return to take it.</source>
        <translation>Une lettre ou un chiffre&#xa0;; appuyez sur Entrée pour le prendre.</translation>
    </message>
    <message>
        <source>Lock this screen from a script, a key binding or another machine (over ssh):</source>
        <translation>Verrouiller cet écran depuis un script, un raccourci ou une autre machine (par ssh)&#xa0;:</translation>
    </message>
    <message>
        <source>Show an unread-mail count on the lock screen (0 hides it):</source>
        <translation>Afficher le nombre de courriels non lus sur l’écran de verrouillage (0 le masque)&#xa0;:</translation>
    </message>
    <message>
        <source>Select a line and copy it.</source>
        <translation>Sélectionnez une ligne et copiez-la.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>Remote Lock</source>
        <translation>À distance</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Password saved successfully!</source>
        <translation>Mot de passe enregistré&#xa0;!</translation>
    </message>
    <message>
        <source>The password could not be saved. It works until Stillgate quits.</source>
        <translation>Le mot de passe n’a pas pu être enregistré. Il reste valable jusqu’à ce que Stillgate quitte.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Les mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>Are you sure you want to continue without setting a password?</source>
        <translation>Voulez-vous vraiment continuer sans définir de mot de passe&#xa0;?</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Revenir</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Previous password incorrect.</source>
        <translation>L’ancien mot de passe est incorrect.</translation>
    </message>
    <message>
        <source>Password do not match.</source>
        <translation>Les mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>Another program holds the keyboard. Stillgate keeps trying.</source>
        <translation>Un autre programme retient le clavier. Stillgate continue d’essayer.</translation>
    </message>
    <message>
        <source>Another program holds the pointer. Stillgate keeps trying.</source>
        <translation>Un autre programme retient le pointeur. Stillgate continue d’essayer.</translation>
    </message>
    <message>
        <source>Select a custom background image.</source>
        <translation>Choisissez une image d’arrière-plan personnalisée.</translation>
    </message>
    <message>
        <source>Your background image could not be loaded, please make sure it is in your pictures folder.</source>
        <translation>Votre image d’arrière-plan n’a pas pu être chargée&#xa0;; vérifiez qu’elle se trouve dans votre dossier Images.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No keyboard shortcut locks the screen.</source>
        <translation>Aucun raccourci clavier ne verrouille l’écran.</translation>
    </message>
    <message>
        <source>%1 locks the screen from anywhere.</source>
        <translation>%1 verrouille l’écran depuis n’importe où.</translation>
    </message>
    <message>
        <source>Select a custom lock image.</source>
        <translation>Choisissez une image de cadenas personnalisée.</translation>
    </message>
    <message>
        <source>If your desktop is set to lock the screen with its own locker on wake, Stillgate will not be activated.  Please make sure this is disabled in your desktop&apos;s settings before continuing.</source>
        <translation>Si votre bureau verrouille l’écran avec son propre verrouilleur au réveil, Stillgate ne sera pas activé. Désactivez cette option dans les paramètres de votre bureau avant de continuer.</translation>
    </message>
    <message>
        <source>Your settings could not be saved: %1. Your changes apply until Stillgate quits, and are saved with the next change that can be written.</source>
        <translation>Vos réglages n’ont pas pu être enregistrés&#xa0;: %1. Vos modifications s’appliquent jusqu’à ce que Stillgate quitte, et sont enregistrées avec la prochaine modification qui peut être écrite.</translation>
    </message>
    <message>
        <source>Caps Lock Is On.</source>
        <translation>Le verrouillage des majuscules est activé.</translation>
    </message>
    <message>
        <source>Show or hide the password field</source>
        <translation>Afficher ou masquer le champ du mot de passe</translation>
    </message>
    <message>
        <source>Caps Lock Is On</source>
        <translation>Le verrouillage des majuscules est activé</translation>
    </message>
    <message>
        <source>Now Playing: </source>
        <translation>En cours de lecture&#xa0;: </translation>
    </message>
    <message>
        <source>Now Paused: </source>
        <translation>En pause&#xa0;: </translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>--preferences goes alone</source>
        <translation>--preferences s’emploie seule</translation>
    </message>
    <message>
        <source>--wait goes with --lock</source>
        <translation>--wait s’emploie avec --lock</translation>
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
        <translation>Usage&#xa0;: stillgate [--lock [--wait] | --preferences]
Un verrouilleur d’écran qui vit dans la zone de notification. Sans option, il
démarre, sauf s’il tourne déjà sur cet affichage&#xa0;: celui-ci ouvre alors ses
préférences.

  --lock     verrouiller l’écran par le Stillgate de cet affichage, en en
             démarrant un s’il n’y en a pas&#xa0;; rend la main dès que chaque
             écran est couvert et la saisie retenue&#xa0;; refusé, avec le code
             de sortie 1, tant qu’aucun mot de passe n’a été choisi
  --wait     avec --lock, ne rendre la main qu’une fois l’écran de nouveau
             déverrouillé (pour xss-lock)
  --preferences
             ouvrir les préférences du Stillgate de cet affichage, en en
             démarrant un s’il n’y en a pas (pour un bureau sans zone de
             notification)&#xa0;; refusé, avec le code de sortie 1, tant que
             l’écran est verrouillé
  --help     afficher cette aide
  --version  afficher la version
</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Onglets</translation>
    </message>
    <message>
        <source>More tabs</source>
        <translation>Autres onglets</translation>
    </message>
    <message>
        <source>Also unlock with my account password, typed into the field</source>
        <translation>Déverrouiller aussi avec le mot de passe de mon compte, saisi dans le champ</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>On Wayland the compositor binds keys for every program. Bind your shortcut to stillgate --lock in its configuration, for example in sway: bindsym Mod4+Mod1+l exec stillgate --lock</source>
        <translation>Sous Wayland, le compositeur attribue les raccourcis de tous les programmes. Associez votre raccourci à stillgate --lock dans sa configuration, par exemple dans sway&#xa0;: bindsym Mod4+Mod1+l exec stillgate --lock</translation>
    </message>
</context>
</TS>
