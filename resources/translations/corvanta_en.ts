<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>Processing image</source>
        <translation>Processing image</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error loading image data from host application</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error saving image data back to host application</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Not enough disk space for the swap file</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error saving image data back to host application</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Build %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Turns your photographs into oil paintings, with canvas texture and signature.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>%1 home page</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Canvas</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Use Canvas</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Texture Properties</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Repetition</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Texture Application Parameters</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Embossing</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Use Canvas&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The settings of this tab imitate a canvas or another uneven surface. Off by default: the picture then looks drawn on plain paper.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texture&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Choose a texture from the library: double-click the square box to open it.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Scale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The size of the repeated pattern; 100% by default.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Repetition&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The canvas repeats the pattern plainly.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reflection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The canvas repeats the pattern with mirrored borders.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Alignment&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Helps against visible seams of an uneven pattern.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Light source&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The position of the light on the ball shapes the relief. Set it with a click.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Brightness&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Higher values give a lighter texture and a lighter result.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Embossing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;The relief of the texture; flat at 0.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Distortion&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Higher values distort and blur the image more.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Load your texture</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Return to the Settings Panel</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Canvas</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>The image will be replaced by the default one. Are you sure?</translation>
    </message>
</context>
</TS>
