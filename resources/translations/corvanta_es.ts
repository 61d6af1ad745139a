<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QObject</name>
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
</TS>
