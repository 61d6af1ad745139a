<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;Use it as it is</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Paint again</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Delete the preset "%1"?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>No preset: "%1" is deleted</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Save the settings as the preset named:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Choose a preset or set the strokes; the preview shows the rectangle. Run paints the whole image, Apply hands it back.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Overwrite the preset "%1"?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>The painting could not be written back to the image. The window stays open with the painting.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Error opening Texture Library</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error loading image data from host application</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;History Brush&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Restores parts of the painting or of the original.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Oil Brush&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Paints oil colour of the chosen colour onto the result.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Hand Tool&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Moves the visible part of the image. Double-click: the whole image.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Zoom Tool&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click to zoom in, with Alt to zoom out. Double-click: 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>History Brush</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Oil Brush</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand Tool</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom Tool</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;After&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Shows the painting. Here you touch it up with the brushes.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Before&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Shows the photo as it is. Here you choose the preview frame and draw the stroke directions.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;%1 Home Page&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Opens the %1 web site in your browser.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Export presets</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Import outlines</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Export outlines</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Import presets&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Reads presets from a preset file and adds them to your presets.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Export presets&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Writes chosen presets of your own to a preset file.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Import outlines&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Reads stroke-direction lines from a file; they fit the image whatever its size.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Export outlines&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Writes the stroke-direction lines to a file.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>3D Brush</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;3D Brush&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The brush lets you bring volume and relief to your painting. It draws prominent strokes without changing colors.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Painting</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Painting&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The oil strokes' parameters: length, thickness, curvature and more.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Quick Preview&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Drag the preview frame over the photo to see that part painted.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stroke Direction&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Draw lines on the photo that the strokes follow.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Eraser&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Removes stroke direction lines.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Show/Hide Strokes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Shows or hides the stroke direction lines.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Smudge&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Smears the paint of the painting.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Load Files&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Import presets or stroke direction lines.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Save Files&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Export presets or stroke direction lines.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Painting&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;How the strokes are laid: their length, thickness, saturation and curvature.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Sign the painting with a text or a picture.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Canvas&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lay a canvas texture under the paint, lit from the direction you choose.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Oil Brush Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The colour of the oil brush: click it, then click the image to pick a colour from it.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preset List&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Choose a stored set of all settings.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Save Preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Stores the current settings as a preset.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Delete Preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Deletes the chosen preset.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reset Preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Puts back the values of the chosen preset.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Oil</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Canvas</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Varying</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Quick Preview</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Show/Hide Strokes (Stroke Direction Tool)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Smudge</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Stroke Direction</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>User presets</translation>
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
        <translation>%1 is not a presets file of this program: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 is not a presets file: it is empty</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 is damaged: the file ends before its presets are complete (line %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 is not a presets file</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 is damaged: it cannot be read past line %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Write error of file:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Read error of file:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Outlines</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Export Outlines</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Import Outlines</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>There is nothing to save</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrupt image processing?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Changes made to the result with the brushes will be lost. Continue?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Corvanta preset</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Export presets</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>The signature picture is larger than the painting: it is drawn cut at the painting's edge</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>The editor window needs a display: set DISPLAY to an X display and try again</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; is not an absolute folder: it is not used</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; names no folder: %3 is used instead</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>The canvas texture %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>The signature at size %1 does not fit on the picture: it is drawn at size %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>the texture library %1 cannot be opened</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>the texture library holds no such texture</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>it holds no picture, or one beyond the size limit of the readers</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>it holds no picture</translation>
    </message>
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
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Simplicity</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Max Stroke Length</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Stroke Thickness</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Stroke Intensity</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Stroke Curvature</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Wide Background Strokes</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Random Strokes</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Simplicity&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter adjusts the simplification of the image. The higher the value of the parameter, the rougher the brush strokes are, and the more details disappear. Higher values make the result look like a painting, lower values keep it closer to the original photo.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Saturation&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter lets toning the image with brighter colors. At the value = 0 the original colors are used.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Max Stroke Length&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter sets the maximum length that a stroke can have.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stroke Thickness&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter adjusts the width of the brush strokes.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stroke Intensity&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter adds volume and relief to the brush strokes making them more distinct and perceptible, accentuated and expressive.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stroke Curvature&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter changes the stroke form - straight or curved. The complexity and curvature of the strokes depend on the parameter value. The shorter the strokes are, the more they can bend.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Wide Background Strokes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter lets you increase the width of the brush strokes in uniform areas, that helps to get more realistic results on backgrounds and close-up portraits.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Random Strokes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter randomizes the arrangement of the brush strokes.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Oil strokes</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Stroke variation</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Stroke Colour Variation</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Photo Correction First</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Photo Deformation First</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Random Seed</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stroke Colour Variation&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Each stroke's colour strays from the photo's by up to this much in hue, saturation and luminance, which makes the paint livelier.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Photo Correction First&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Shifts the photo's hue, saturation and luminance before it is painted; the photo itself is not changed.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Photo Deformation First&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Warps the photo slightly before it is painted, so that the strokes do not follow every edge exactly.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Amount&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;How far the photo is warped: 0 leaves it as it is.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Detail&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The size of the warp's waves: low values bend the photo in broad waves, high values in small ripples.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Random Seed&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Another number gives another warp of the same amount and detail; the same number always gives the same painting.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Outline Width&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The width of the glow around the letters, in proportion to the size of the text; at 0 there is none.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Italic Style</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Bold Style</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Stretch, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Enable the &lt;b&gt;Text&lt;/b&gt; check-box and type into the field.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Type the words of the signature here; they appear on the painting as soon as you leave the field.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;To change the color of the text, click on the plate and select a new color from the dialog.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Outline Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;You can change the color of the outer glow in the dialog that opens with a click on the plate. &lt;br&gt;Right-click to clear the color plate.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Font&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The drop-down list contains a set of system fonts that can be used when typing the text.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Font&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The drop-down list contains a set of system fonts that can be used when typing the text.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Italic Style&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apply the italic formatting.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Bold Style&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apply the bold formatting.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Underline&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Size&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter sets the size of the characters.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stretch&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter allows tightening or stretching the text by changing the interval between characters.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Enable the &lt;b&gt;Image&lt;/b&gt; check-box.  Double-click on the square box with a sample and load your picture.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Scale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter allows you resize the inserted image.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Grayscale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Activate the check box to turn the inserted image in black and white.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Opacity&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter defines the transparency of the text/image.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Location&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use the arrows to define the position of the inscription. You can move the text/image to any side and align it with the diagonal arrows or place it in the middle of the picture.</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>Signature</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>Size, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Size &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line drawn with the brush.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Point Sample</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 Average</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 Average</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 Average</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 Average</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 Average</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Show Color Ring</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Hardness, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Strength, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Smearing</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Size, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Hardness, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Strength, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Aspect, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Angle,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Restore to Original</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Hardness&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The blurriness of the brush edge. The higher the value, the harder the edge.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strength&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;How far the picked-up colour is carried along the stroke. At 100% it is dragged unchanged; at low values it soon takes the colour under the brush.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Radius&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The blur radius where the brush covers the picture fully; the blur is weaker toward the soft edge.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Smearing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The parameter defines the state of the paint when drawing with the brush. At value = 0 the strokes do not mix together. The higher the value, the more strokes will be smeared and mix.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Size&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line drawn with the brush (in pixels).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Hardness&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The blurriness of the tool's edges. The higher the value, the harder the brush edge is. </translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strength&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The degree of restoration to the original state. At lower values there will be less restoration and more blending with the effect; at value 100% the original image will be restored more completely.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aspect&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The compression of the brush tip. At 1 the tool  is flattened into a line, at 100 it is a circle, and at intermediary values it is an elipse.  </translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Angle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The rotation angle of the brush (in degree, 0-180). </translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Restore to Original&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;If the check-box is enabled, the tool lets weakening the oil painting effect, as well as the result of the post-processing brushes (&lt;b&gt;Smudge&lt;/b&gt; and &lt;b&gt;Oil Brush&lt;/b&gt;). If the check-box is disabled, the tool edits only these brushes but does not affect the oil effect.</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>Relief, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>Paint Reserve, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Color Mixing</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Cleaning</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Flat Brush</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relief&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The prominence of stroke details. As this parameter is increased, the pattern left by the brush's hairs in the paint is more pronounced and the relief of strokes is stronger.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Paint Reserve&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The length of the brush stroke. When the paint runs out, the brush stops painting on the surface and leaves a raised, faded stroke of paint.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Color Mixing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;This option defines the state of the paint in a stroke. When the check-box is enabled, the brush strokes will mix together as if the paint is wet. If the check-box is disabled, the paint will behave as if it is drying, and the strokes will not mix.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cleaning&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;This option works only if &lt;b&gt;Color Mixing&lt;/b&gt; is active. If the check-box is enabled, the brush will clean for each new stroke, a new line will start with the defined color. When it is disabled, a new stroke will be drawn with the color that brush had at the end of the previous stroke.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Flat Brush&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The check-box changes the shape of the edges of the brush strokes. If it is enabled, the strokes look like drawn with a flat brush or a palette knife. When this option is disabled, the brush strokes look like created with a round brush or as if the paint squeezed out of a tube.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Interface Theme</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Preview window size (pixels)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Processing size limit (megapixels)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Animated Processing</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Initial Scale</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hints Panel</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Under Settings Panel</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Under Image Window</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Use OS File Dialog</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Lock the Control Panel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Dark</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>No signature picture is named</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>The signature picture %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>The signature picture %1 is damaged: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>it holds no picture</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Delete all before import</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>If a preset name is already used:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Rename and add</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>The recorded action's %1 (%2) is %3: it must be within %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>No Web Browser</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>No web browser could be started to show the page.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Open it yourself at this address:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>The canvas texture %1 is not used: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>it cannot be read</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>The picture is larger than the painting: it is cut at the painting's edge.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>The signature picture %1 is not used: %2</translation>
    </message>
</context>
</TS>
