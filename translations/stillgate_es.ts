<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Stillgate</name>
    <message>
        <source>Right click to open the menu.</source>
        <translation>Haga clic con el botón derecho para abrir el menú.</translation>
    </message>
    <message>
        <source>Welcome to Stillgate</source>
        <translation>Bienvenido a Stillgate</translation>
    </message>
    <message>
        <source>Choose the password that unlocks your screen.</source>
        <translation>Elija la contraseña que desbloquea su pantalla.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Bloquear la pantalla</translation>
    </message>
    <message>
        <source>Lock In</source>
        <translation>Bloquear en</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>About Stillgate</source>
        <translation>Acerca de Stillgate</translation>
    </message>
    <message>
        <source>Stillgate Users&apos; Page</source>
        <translation>Página de usuarios de Stillgate</translation>
    </message>
    <message>
        <source>Quit Stillgate</source>
        <translation>Salir de Stillgate</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stillgate Help</source>
        <translation>Ayuda de Stillgate</translation>
    </message>
    <message>
        <source>Click the lock in the status area to lock every screen.</source>
        <translation>Haga clic en el candado del área de estado para bloquear todas las pantallas.</translation>
    </message>
    <message>
        <source>Right-click it, or Control-click it, for the menu.</source>
        <translation>Haga clic derecho, o Ctrl-clic, en él para abrir el menú.</translation>
    </message>
    <message>
        <source>To unlock, type your password; nothing shows as you type.</source>
        <translation>Para desbloquear, escriba su contraseña; no se muestra nada al escribir.</translation>
    </message>
    <message>
        <source>The moon button shows and hides a field to type it into.</source>
        <translation>El botón de la luna muestra y oculta un campo donde escribirla.</translation>
    </message>
    <message>
        <source>A screen locker for the status area.</source>
        <translation>Un bloqueador de pantalla para el área de estado.</translation>
    </message>
    <message>
        <source>Open Stillgate at login</source>
        <translation>Abrir Stillgate al iniciar sesión</translation>
    </message>
    <message>
        <source>Lock the screen when the computer goes to sleep</source>
        <translation>Bloquear la pantalla cuando el equipo entre en suspensión</translation>
    </message>
    <message>
        <source>Lock the screen every day at</source>
        <translation>Bloquear la pantalla cada día a las</translation>
    </message>
    <message>
        <source>Time of the daily lock</source>
        <translation>Hora del bloqueo diario</translation>
    </message>
    <message>
        <source>Turn the display off after</source>
        <translation>Apagar la pantalla tras</translation>
    </message>
    <message>
        <source>Minutes before the display turns off</source>
        <translation>Minutos antes de que se apague la pantalla</translation>
    </message>
    <message numerus="yes">
        <source>minutes</source>
        <translation>
            <numerusform>minuto</numerusform>
            <numerusform>minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Dim the display while locked, to</source>
        <translation>Atenuar la pantalla bloqueada, a</translation>
    </message>
    <message>
        <source>Brightness while locked</source>
        <translation>Brillo durante el bloqueo</translation>
    </message>
    <message>
        <source>(0 to 1)</source>
        <translation>(de 0 a 1)</translation>
    </message>
    <message>
        <source>Press Return in a number field to take its value.</source>
        <translation>Pulse Intro en un campo numérico para aplicar su valor.</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Color del texto</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Lock image</source>
        <translation>Imagen del candado</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>White Minimal</source>
        <translation>Blanco sencillo</translation>
    </message>
    <message>
        <source>Black Minimal</source>
        <translation>Negro sencillo</translation>
    </message>
    <message>
        <source>Custom Image…</source>
        <translation>Imagen personalizada…</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Desktop Picture</source>
        <translation>Fondo del escritorio</translation>
    </message>
    <message>
        <source>Linen</source>
        <translation>Lino</translation>
    </message>
    <message>
        <source>Custom Picture…</source>
        <translation>Imagen personalizada…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Transparente</translation>
    </message>
    <message>
        <source>Flat look, without shadows</source>
        <translation>Aspecto plano, sin sombras</translation>
    </message>
    <message>
        <source>Show on the lock screen</source>
        <translation>Mostrar en la pantalla de bloqueo</translation>
    </message>
    <message>
        <source>The time</source>
        <translation>La hora</translation>
    </message>
    <message>
        <source>The playing track</source>
        <translation>La pista en reproducción</translation>
    </message>
    <message>
        <source>The battery</source>
        <translation>La batería</translation>
    </message>
    <message>
        <source>Unread mail</source>
        <translation>El correo sin leer</translation>
    </message>
    <message>
        <source>The Caps Lock notice</source>
        <translation>El aviso de Bloq Mayús</translation>
    </message>
    <message>
        <source>The do-not-disturb button</source>
        <translation>El botón «No molestar»</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Fundido</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Lock Fade</source>
        <translation>Bloqueo: fundido</translation>
    </message>
    <message>
        <source>Lock Up</source>
        <translation>Bloqueo: arriba</translation>
    </message>
    <message>
        <source>Lock Down</source>
        <translation>Bloqueo: abajo</translation>
    </message>
    <message>
        <source>Lock Right</source>
        <translation>Bloqueo: derecha</translation>
    </message>
    <message>
        <source>Lock Left</source>
        <translation>Bloqueo: izquierda</translation>
    </message>
    <message>
        <source>Unlock Fade</source>
        <translation>Desbloqueo: fundido</translation>
    </message>
    <message>
        <source>Unlock Up</source>
        <translation>Desbloqueo: arriba</translation>
    </message>
    <message>
        <source>Unlock Down</source>
        <translation>Desbloqueo: abajo</translation>
    </message>
    <message>
        <source>Unlock Right</source>
        <translation>Desbloqueo: derecha</translation>
    </message>
    <message>
        <source>Unlock Left</source>
        <translation>Desbloqueo: izquierda</translation>
    </message>
    <message>
        <source>Lock transition</source>
        <translation>Transición al bloquear</translation>
    </message>
    <message>
        <source>Unlock transition</source>
        <translation>Transición al desbloquear</translation>
    </message>
    <message>
        <source>Wiggle the lock image at each key</source>
        <translation>Sacudir el candado con cada tecla</translation>
    </message>
    <message>
        <source>Screen wiggle</source>
        <translation>Sacudir la pantalla</translation>
    </message>
    <message>
        <source>Change the password</source>
        <translation>Cambiar la contraseña</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Contraseña actual</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Contraseña nueva</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Cambiar contraseña</translation>
    </message>
    <message>
        <source>The password must be typed in order</source>
        <translation>La contraseña debe escribirse en orden</translation>
    </message>
    <message>
        <source>Lock the screen with a keyboard shortcut</source>
        <translation>Bloquear la pantalla con un atajo de teclado</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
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
        <translation>Mayús</translation>
    </message>
    <message>
        <source>First modifier</source>
        <translation>Primer modificador</translation>
    </message>
    <message>
        <source>Second modifier</source>
        <translation>Segundo modificador</translation>
    </message>
    <message>
        <source>Third modifier</source>
        <translation>Tercer modificador</translation>
    </message>
    <message>
        <source>Shortcut key</source>
        <translation>Tecla del atajo</translation>
    </message>
    <message>
        <source>A letter or a digit; press Return to take it.</source>
        <translation>Una letra o un dígito; pulse Intro para aplicarlo.</translation>
    </message>
    <message>
        <source>Lock this screen from a script, a key binding or another machine (over ssh):</source>
        <translation>Bloquee esta pantalla desde un script, un atajo o desde otro equipo (por ssh):</translation>
    </message>
    <message>
        <source>Show an unread-mail count on the lock screen (0 hides it):</source>
        <translation>Mostrar el número de correos sin leer en la pantalla de bloqueo (0 lo oculta):</translation>
    </message>
    <message>
        <source>Select a line and copy it.</source>
        <translation>Seleccione una línea y cópiela.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animaciones</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Seguridad</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atajos</translation>
    </message>
    <message>
        <source>Remote Lock</source>
        <translation>Bloqueo remoto</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Password saved successfully!</source>
        <translation>¡Contraseña guardada!</translation>
    </message>
    <message>
        <source>The password could not be saved. It works until Stillgate quits.</source>
        <translation>No se pudo guardar la contraseña. Sirve hasta que Stillgate se cierre.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Las contraseñas no coinciden.</translation>
    </message>
    <message>
        <source>Are you sure you want to continue without setting a password?</source>
        <translation>¿Seguro que quiere continuar sin establecer una contraseña?</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Previous password incorrect.</source>
        <translation>La contraseña anterior es incorrecta.</translation>
    </message>
    <message>
        <source>Password do not match.</source>
        <translation>Las contraseñas no coinciden.</translation>
    </message>
    <message>
        <source>Another program holds the keyboard. Stillgate keeps trying.</source>
        <translation>Otro programa retiene el teclado. Stillgate sigue intentándolo.</translation>
    </message>
    <message>
        <source>Another program holds the pointer. Stillgate keeps trying.</source>
        <translation>Otro programa retiene el puntero. Stillgate sigue intentándolo.</translation>
    </message>
    <message>
        <source>Select a custom background image.</source>
        <translation>Elija una imagen de fondo personalizada.</translation>
    </message>
    <message>
        <source>Your background image could not be loaded, please make sure it is in your pictures folder.</source>
        <translation>No se pudo cargar su imagen de fondo; compruebe que está en su carpeta de imágenes.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>No keyboard shortcut locks the screen.</source>
        <translation>Ningún atajo de teclado bloquea la pantalla.</translation>
    </message>
    <message>
        <source>%1 locks the screen from anywhere.</source>
        <translation>%1 bloquea la pantalla desde cualquier lugar.</translation>
    </message>
    <message>
        <source>Select a custom lock image.</source>
        <translation>Elija una imagen de candado personalizada.</translation>
    </message>
    <message>
        <source>If your desktop is set to lock the screen with its own locker on wake, Stillgate will not be activated.  Please make sure this is disabled in your desktop&apos;s settings before continuing.</source>
        <translation>Si su escritorio bloquea la pantalla con su propio bloqueador al reanudar, Stillgate no se activará. Desactívelo en la configuración de su escritorio antes de continuar.</translation>
    </message>
    <message>
        <source>Your settings could not be saved: %1. Your changes apply until Stillgate quits, and are saved with the next change that can be written.</source>
        <translation>No se pudo guardar su configuración: %1. Sus cambios se aplican hasta que Stillgate se cierre y se guardan con el próximo cambio que pueda escribirse.</translation>
    </message>
    <message>
        <source>Caps Lock Is On.</source>
        <translation>Bloq Mayús está activado.</translation>
    </message>
    <message>
        <source>Show or hide the password field</source>
        <translation>Mostrar u ocultar el campo de la contraseña</translation>
    </message>
    <message>
        <source>Caps Lock Is On</source>
        <translation>Bloq Mayús está activado</translation>
    </message>
    <message>
        <source>Now Playing: </source>
        <translation>Reproduciendo: </translation>
    </message>
    <message>
        <source>Now Paused: </source>
        <translation>En pausa: </translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opción desconocida %1</translation>
    </message>
    <message>
        <source>--preferences goes alone</source>
        <translation>--preferences va sola</translation>
    </message>
    <message>
        <source>--wait goes with --lock</source>
        <translation>--wait va con --lock</translation>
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
        <translation>Uso: stillgate [--lock [--wait] | --preferences]
Un bloqueador de pantalla que vive en el área de estado. Sin opciones se
inicia, salvo que ya se ejecute en esta pantalla: entonces esa abre sus
preferencias.

  --lock     bloquear la pantalla mediante el Stillgate de esta pantalla, e
             iniciar uno si no hay ninguno; vuelve en cuanto cada pantalla
             está cubierta y la entrada retenida; se rechaza, con estado de
             salida 1, mientras no se haya elegido una contraseña
  --wait     con --lock, volver solo cuando la pantalla se desbloquee de
             nuevo (para xss-lock)
  --preferences
             abrir las preferencias del Stillgate de esta pantalla, e iniciar
             uno si no hay ninguno (para un escritorio sin área de estado);
             se rechaza, con estado de salida 1, mientras la pantalla esté
             bloqueada
  --help     mostrar esta ayuda
  --version  mostrar la versión
</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Pestañas</translation>
    </message>
    <message>
        <source>More tabs</source>
        <translation>Más pestañas</translation>
    </message>
    <message>
        <source>Also unlock with my account password, typed into the field</source>
        <translation>Desbloquear también con la contraseña de mi cuenta, escrita en el campo</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>On Wayland the compositor binds keys for every program. Bind your shortcut to stillgate --lock in its configuration, for example in sway: bindsym Mod4+Mod1+l exec stillgate --lock</source>
        <translation>En Wayland, el compositor asigna los atajos de todos los programas. Asigne su atajo a stillgate --lock en su configuración, por ejemplo en sway: bindsym Mod4+Mod1+l exec stillgate --lock</translation>
    </message>
</context>
</TS>
