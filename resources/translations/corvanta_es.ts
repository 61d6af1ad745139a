<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>La pintura se hizo antes de cambiar los ajustes de los trazos o las líneas de dirección de los trazos, y se retocó con pinceles. ¿Usar la pintura tal como está o pintarla de nuevo con los ajustes actuales (el trabajo de pincel se pierde entonces)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>La pintura se hizo antes de cambiar los ajustes de los trazos o las líneas de dirección de los trazos. ¿Usar la pintura tal como está o pintarla de nuevo con los ajustes actuales?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;Usarla tal como está</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Pintar de nuevo</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>La foto se vuelve a leer con el nuevo tamaño de trabajo, y la pintura y su trabajo de pincel se pierden. ¿Volver a leerla ahora? (Si no, el nuevo tamaño rige desde el próximo inicio.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>No hay ajustes preestablecidos propios que exportar. Guarde primero los ajustes como un ajuste preestablecido (Guardar, bajo la lista de ajustes preestablecidos).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>¿Eliminar el ajuste preestablecido «%1»?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Ningún ajuste preestablecido: «%1» se ha eliminado</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Guardar los ajustes como el ajuste preestablecido llamado:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Guardar ajuste preestablecido</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Elija un ajuste o ajuste los trazos; la vista previa muestra el rectángulo. Ejecutar pinta toda la imagen, Aplicar la devuelve.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>¿Sobrescribir el ajuste preestablecido «%1»?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>No se pudo escribir la pintura de vuelta en la imagen. La ventana sigue abierta con la pintura.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>La pintura no se puede escribir en su destino: %1. La ventana sigue abierta con la pintura: pulse Aplicar de nuevo cuando se pueda escribir.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Error al abrir la biblioteca de texturas</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error al cargar los datos de imagen de la aplicación anfitriona</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel de historia&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Restaura partes de la pintura o del original.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel de óleo&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta al óleo con el color elegido sobre el resultado.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Herramienta Mano&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Desplaza la parte visible de la imagen. Doble clic: ver toda la imagen.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Herramienta Zoom&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clic para ampliar, con Alt para reducir. Doble clic: 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Pincel de historia</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Pincel de óleo</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Herramienta Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Herramienta Zoom</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Después&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Muestra el cuadro. Aquí lo retoca con los pinceles.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Antes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Muestra la foto tal cual. Aquí elige el marco de vista previa y dibuja las direcciones de las pinceladas.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Página web de %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre el sitio web de %1 en su navegador.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Importar ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Exportar ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Importar contornos</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Exportar contornos</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importar ajustes preestablecidos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lee ajustes de un archivo y los añade a sus ajustes.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exportar ajustes preestablecidos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escribe los ajustes propios elegidos en un archivo.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importar contornos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lee líneas de dirección de trazo de un archivo; se ajustan al tamaño de la imagen.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exportar contornos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escribe las líneas de dirección de trazo en un archivo.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>Pincel 3D</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel 3D&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El pincel da volumen y relieve a su cuadro. Traza pinceladas marcadas sin cambiar los colores.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Pintura</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pintura&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Los parámetros de los trazos al óleo: longitud, grosor, curvatura y más.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vista previa rápida&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Marco de vista previa: arrástrelo sobre la foto para ver esa parte pintada.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dirección del trazo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Dirección de trazo: dibuje líneas en la foto que los trazos seguirán.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Borrador&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Borrador: quite líneas de dirección de trazo.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mostrar/ocultar trazos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostrar u ocultar las líneas de dirección de trazo.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dedo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pincel difuminar: extienda la pintura del cuadro.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cargar archivos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abrir: importar ajustes o líneas de dirección de trazo.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guardar archivos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Guardar: exportar ajustes o líneas de dirección de trazo.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pintura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Óleo: cómo se aplican los trazos: longitud, grosor, saturación y curvatura.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Texto: firme la pintura con un texto o una imagen.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lienzo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lienzo: ponga una textura de lienzo bajo la pintura, iluminada desde la dirección elegida.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Color del pincel de óleo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Color del pincel de óleo; haga clic y luego en la imagen para tomar un color.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lista de ajustes preestablecidos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ajustes: elija un conjunto guardado de todos los ajustes.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guardar ajuste preestablecido&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Guardar los ajustes actuales como un ajuste preestablecido.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Eliminar ajuste preestablecido&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Eliminar el ajuste elegido.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Restablecer ajuste preestablecido&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Restablecer los valores del ajuste elegido.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Cargar</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Óleo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Lienzo</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Variación</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa rápida</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostrar/ocultar trazos (herramienta Dirección del trazo)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Herramienta Dedo</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Dirección del trazo</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Ajustes del usuario</translation>
    </message>
    <message>
        <source>PluginUI</source>
        <translation>Corvanta</translation>
    </message>
</context>
<context>
    <name>Corvanta</name>
    <message>
        <source>%1 is not a presets file of this program: %2</source>
        <translation>%1 no es un archivo de ajustes preestablecidos de este programa: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 no es un archivo de ajustes preestablecidos: está vacío</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 está dañado: el archivo termina antes de que sus ajustes preestablecidos estén completos (línea %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 no es un archivo de ajustes preestablecidos</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 está dañado: no se puede leer más allá de la línea %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Error al escribir el archivo:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Error al leer el archivo:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Contornos</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Exportar contornos</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Importar contornos</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>No hay nada que guardar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>¿Interrumpir el procesamiento de la imagen?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Se perderán los cambios hechos al resultado con los pinceles. ¿Continuar?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Ajuste preestablecido de Corvanta</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importar ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar ajustes preestablecidos</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>La imagen de la firma es mayor que la pintura: se dibuja cortada en el borde de la pintura</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>La firma de tamaño %1 no cabe en la imagen, ni siquiera con tamaño %2: se dibuja con tamaño %2, cortada en el borde de la imagen</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>La firma de tamaño %1 no cabe en la imagen: se dibuja cortada en el borde de la imagen</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>La ventana del editor necesita una pantalla: asigne a DISPLAY una pantalla X e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>La ventana del editor no puede abrir la pantalla X %1: inicie allí un servidor X o defina DISPLAY con una pantalla en funcionamiento</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>La ventana del editor no puede abrir la pantalla X %1: acepta la conexión pero no responde en %2 segundos. Reinicie allí el servidor X (o la conexión ssh que lo reenvía) o defina DISPLAY con una pantalla en funcionamiento</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME no designa ninguna carpeta y la cuenta del usuario tampoco tiene carpeta personal: establezca HOME en una carpeta absoluta</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; no es una carpeta absoluta: no se utiliza</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; no es una ruta absoluta: se utiliza %3 en su lugar</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; contiene entradas que no son rutas absolutas: se utiliza %3 en su lugar</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; no designa ninguna carpeta: se utiliza %3 en su lugar</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>La ventana del editor no puede alcanzar la pantalla Wayland %1 (WAYLAND_DISPLAY): inicie allí un compositor Wayland o establezca WAYLAND_DISPLAY en una pantalla que funcione</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La ventana del editor necesita una pantalla, y QT_QPA_PLATFORM designa %1, una plataforma que este programa no tiene: deje QT_QPA_PLATFORM sin definir o establézcalo en xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La ventana del editor necesita una pantalla, y QT_QPA_PLATFORM designa %1, que dibuja sin mostrar nada: deje QT_QPA_PLATFORM sin definir o establézcalo en xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>No se puede leer la textura de lienzo %1: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>La firma de tamaño %1 no cabe en la imagen: se dibuja con tamaño %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>no se puede abrir la biblioteca de texturas %1</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>la biblioteca de texturas no contiene esa textura</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>no contiene ninguna imagen, o una que supera el límite de tamaño de los lectores</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>no contiene ninguna imagen</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>Procesando la imagen</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error al cargar los datos de imagen desde la aplicación anfitriona</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error al guardar los datos de imagen en la aplicación anfitriona</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>No hay suficiente espacio en disco para el archivo de intercambio</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error al guardar los datos de imagen en la aplicación anfitriona</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>Instalación</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>Arrastre este archivo a la carpeta Plugins de Photoshop o Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Compilación %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Convierte sus fotografías en pinturas al óleo, con textura de lienzo y firma.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>Página de inicio de %1</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Todos los derechos reservados.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Lienzo</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Usar lienzo</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Propiedades de la textura</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Repetición</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Reflejo</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alineación</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Parámetros de aplicación de la textura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distorsión</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Usar lienzo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Los ajustes de esta pestaña imitan un lienzo u otra superficie irregular. Desactivado por defecto: la imagen parece entonces pintada sobre papel liso.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Textura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Elija una textura de la biblioteca: haga doble clic en el cuadro para abrirla.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Escala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;El tamaño del patrón repetido; 100 % por defecto.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Repetición&lt;/font&gt;&lt;/b&gt;&lt;br&gt;El lienzo repite el patrón tal cual.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reflejo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;El lienzo repite el patrón con los bordes reflejados.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Alineación&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Ayuda a evitar las costuras visibles de un patrón irregular.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fuente de luz&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La posición de la luz sobre la esfera da forma al relieve. Fíjela con un clic.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Brillo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Los valores más altos dan una textura y un resultado más claros.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relieve&lt;/font&gt;&lt;/b&gt;&lt;br&gt;El relieve de la textura; plano en 0.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Distorsión&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Los valores más altos distorsionan y difuminan más la imagen.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Cargar su textura</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Volver al panel de ajustes</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Lienzos</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>La imagen se sustituirá por la predeterminada. ¿Está seguro?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Simplicidad</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Longitud máx. del trazo</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Grosor del trazo</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Intensidad del trazo</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Curvatura del trazo</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Trazos anchos de fondo</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Trazos aleatorios</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Simplicidad&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro ajusta la simplificación de la imagen. Cuanto mayor es su valor, más toscas son las pinceladas y más detalles desaparecen. Los valores altos dan al resultado el aspecto de un cuadro; los bajos lo mantienen cerca de la foto original.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Saturación&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro tiñe la imagen con colores más vivos. Con el valor 0 se usan los colores originales.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Longitud máx. del trazo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro fija la longitud máxima que puede tener una pincelada.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Grosor del trazo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro ajusta la anchura de las pinceladas.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidad del trazo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro da volumen y relieve a las pinceladas, que se vuelven más nítidas, perceptibles, acentuadas y expresivas.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Curvatura del trazo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro cambia la forma de las pinceladas: rectas o curvas. La complejidad y la curvatura de las pinceladas dependen de su valor. Cuanto más cortas son, más pueden curvarse.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Trazos anchos de fondo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro ensancha las pinceladas en las zonas uniformes, lo que da resultados más realistas en fondos y retratos en primer plano.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Trazos aleatorios&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro distribuye las pinceladas al azar.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Trazos de óleo</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Variación de trazos</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Variación de color de los trazos</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Corrección previa de la foto</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Deformación previa de la foto</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminosidad</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalle</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Número aleatorio</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Variación de color de los trazos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El color de cada trazo se aparta del de la foto hasta este valor en tono, saturación y luminosidad, lo que da vida a la pintura.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Corrección previa de la foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Desplaza el tono, la saturación y la luminosidad de la foto antes de pintarla; la foto en sí no cambia.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Deformación previa de la foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Deforma ligeramente la foto antes de pintarla, para que los trazos no sigan exactamente cada borde.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cantidad&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cuánto se deforma la foto: 0 la deja como está.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Detalle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El tamaño de las ondas: los valores bajos curvan la foto en ondas amplias, los altos en ondas pequeñas.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Número aleatorio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Otro número da otra deformación con la misma cantidad y detalle; el mismo número da siempre la misma pintura.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ancho del contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El ancho del resplandor alrededor de las letras, en proporción al tamaño del texto; con 0 no hay ninguno.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Cursiva</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Negrita</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Subrayado</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Estiramiento, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Escala de grises</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Active la casilla &lt;b&gt;Texto&lt;/b&gt; y escriba en el campo.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escriba aquí las palabras de la firma; aparecen en el cuadro en cuanto sale del campo.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Color del texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Para cambiar el color del texto, haga clic en la muestra y elija un color nuevo en el cuadro de diálogo.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Color del contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El color del resplandor exterior se cambia en el cuadro de diálogo que se abre con un clic en la muestra. &lt;br&gt;Un clic derecho vacía la muestra.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fuente&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La lista desplegable contiene las fuentes del sistema con las que se puede escribir el texto.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fuente&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La lista desplegable contiene las fuentes del sistema con las que se puede escribir el texto.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cursiva&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica el formato cursiva.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Negrita&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica el formato negrita.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Subrayado&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamaño&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro fija el tamaño de los caracteres.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Estiramiento&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro estrecha o estira el texto cambiando el espacio entre los caracteres.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Imagen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Active la casilla &lt;b&gt;Imagen&lt;/b&gt;. Haga doble clic en el cuadro con la muestra y cargue su imagen.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Escala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro cambia el tamaño de la imagen insertada.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Escala de grises&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Active la casilla para pasar la imagen insertada a blanco y negro.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Opacidad&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro define la transparencia del texto o de la imagen.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Posición&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Las flechas fijan la posición de la inscripción. Puede llevar el texto o la imagen a cualquier lado, a una esquina con las flechas diagonales o al centro de la imagen.</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>Firma</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>Tamaño, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamaño &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La anchura máxima de una línea trazada con el pincel.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Muestra puntual</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Promedio 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Promedio 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Promedio 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Promedio 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Promedio 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostrar anillo de color</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Dureza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Intensidad, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Difuminado</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Tamaño, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Dureza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidad, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Aspecto, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Ángulo,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Restaurar el original</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La suavidad del borde del pincel. Cuanto mayor es el valor, más duro es el borde.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidad&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Hasta dónde se arrastra el color recogido a lo largo del trazo. Al 100% se arrastra sin cambios; con valores bajos pronto toma el color bajo el pincel.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Radio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El radio de desenfoque donde el pincel cubre la imagen por completo; el desenfoque es menor hacia el borde suave.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Difuminado&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El parámetro define el estado de la pintura al pintar con el pincel. Con el valor 0 los trazos no se mezclan. Cuanto mayor es el valor, más se difuminan y mezclan los trazos.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamaño&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El ancho máximo de una línea trazada con el pincel (en píxeles).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La suavidad de los bordes de la herramienta. Cuanto mayor es el valor, más duro es el borde del pincel.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidad&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El grado de restauración del estado original. Con valores bajos hay menos restauración y más mezcla con el efecto; al 100% la imagen original se restaura más completamente.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aspecto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La compresión de la punta del pincel. En 1 la herramienta se aplana en una línea, en 100 es un círculo y en valores intermedios una elipse.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ángulo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El ángulo de rotación del pincel (en grados, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Restaurar el original&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Si la casilla está activada, la herramienta permite atenuar el efecto de pintura al óleo y el resultado de los pinceles de retoque (&lt;b&gt;Dedo&lt;/b&gt; y &lt;b&gt;Pincel de óleo&lt;/b&gt;). Si está desactivada, la herramienta solo edita esos pinceles y no afecta al efecto.</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>Relieve, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>Reserva de pintura, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Mezcla de colores</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Limpieza</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Pincel plano</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relieve&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La prominencia de los detalles del trazo. Al aumentar el valor, el dibujo que dejan las cerdas en la pintura es más marcado y el relieve de los trazos más fuerte.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reserva de pintura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La longitud del trazo. Cuando se acaba la pintura, el pincel deja de pintar y deja un trazo en relieve y desvaído.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mezcla de colores&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Esta opción define el estado de la pintura en un trazo. Activada, los trazos se mezclan como si la pintura estuviera húmeda. Desactivada, la pintura se comporta como si se secara y los trazos no se mezclan.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Limpieza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Esta opción solo funciona con la &lt;b&gt;Mezcla de colores&lt;/b&gt; activa. Activada, el pincel se limpia en cada trazo y empieza con el color definido. Desactivada, el trazo nuevo empieza con el color que tenía el pincel al final del anterior.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pincel plano&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La casilla cambia la forma de los extremos de los trazos. Activada, los trazos parecen hechos con pincel plano o espátula. Desactivada, parecen hechos con pincel redondo o con pintura exprimida del tubo.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema de la interfaz</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamaño de la ventana de vista previa (píxeles)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Tamaño máximo de procesamiento (megapíxeles)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Procesamiento animado</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar a la vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panel de sugerencias</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Bajo el panel de ajustes</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Bajo la ventana de imagen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar el diálogo de archivos del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear el panel de control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Oscuro</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>No se ha indicado ninguna imagen de firma</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>No se puede leer la imagen de firma %1: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>La imagen de firma %1 está dañada: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>no contiene ninguna imagen</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Eliminar todo antes de importar</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Si el nombre de un ajuste ya existe:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Cambiar el nombre y añadir</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>El valor %1 (%2) de la acción grabada es %3: debe estar dentro de %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Ningún navegador web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>No se pudo iniciar ningún navegador web para mostrar la página.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Ábrala usted mismo en esta dirección:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>La textura de lienzo %1 no se usa: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>La imagen es mayor que la pintura: queda cortada en el borde de la pintura.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>El texto no cabe en la imagen, ni siquiera con tamaño %1: queda cortado en el borde de la imagen.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>La imagen de firma %1 no se usa: %2</translation>
    </message>
</context>
</TS>
