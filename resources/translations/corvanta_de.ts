<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>Das Gemälde entstand, bevor die Pinselstrich-Einstellungen oder die Strichrichtungslinien geändert wurden, und es wurde mit Pinseln nachbearbeitet. Das Gemälde so verwenden, wie es ist, oder es mit den jetzt gesetzten Einstellungen neu malen (die Pinselarbeit geht dann verloren)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>Das Gemälde entstand, bevor die Pinselstrich-Einstellungen oder die Strichrichtungslinien geändert wurden. Das Gemälde so verwenden, wie es ist, oder es mit den jetzt gesetzten Einstellungen neu malen?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;So verwenden, wie es ist</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Neu malen</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>Das Foto wird in der neuen Arbeitsgröße neu gelesen, und das Gemälde und seine Pinselarbeit gehen verloren. Jetzt neu lesen? (Sonst gilt die neue Größe ab dem nächsten Start.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>Es gibt keine eigenen Vorgaben zum Exportieren. Speichern Sie die Einstellungen zuerst als Vorgabe (Speichern unter der Liste der Vorgaben).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Die Vorgabe „%1“ löschen?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Keine Vorgabe: „%1“ ist gelöscht</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Die Einstellungen als Vorgabe speichern unter dem Namen:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Vorgabe speichern</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wählen Sie eine Vorgabe oder stellen Sie die Striche ein; die Vorschau zeigt das Rechteck. Ausführen malt das ganze Bild, Anwenden gibt es zurück.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Die Vorgabe „%1“ überschreiben?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>Das Gemälde konnte nicht in das Bild zurückgeschrieben werden. Das Fenster bleibt mit dem Gemälde geöffnet.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>Das Gemälde kann nicht dorthin geschrieben werden, wohin es gehört: %1. Das Fenster bleibt mit dem Gemälde geöffnet: Drücken Sie erneut auf Anwenden, sobald es geschrieben werden kann.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Fehler beim Öffnen der Texturbibliothek</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Fehler beim Laden der Bilddaten aus der Host-Anwendung</translation>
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
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Protokollpinsel&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Stellt Teile des Gemäldes oder des Originals wieder her.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Ölpinsel&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Malt mit Ölfarbe in der gewählten Farbe auf das Ergebnis.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Hand-Werkzeug&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Verschiebt den sichtbaren Bildausschnitt. Doppelklick: ganzes Bild zeigen.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Zoom-Werkzeug&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken vergrößert, mit Alt verkleinert. Doppelklick: 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Protokollpinsel</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Ölpinsel</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom-Werkzeug</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Nachher&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Zeigt das Gemälde. Hier überarbeiten Sie es mit den Pinseln.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorher&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Zeigt das Foto, wie es ist. Hier wählen Sie den Vorschaurahmen und zeichnen die Strichrichtungen.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Homepage von %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öffnet die Website von %1 in Ihrem Browser.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Vorgaben importieren</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Vorgaben exportieren</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Umrisse importieren</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Umrisse exportieren</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Vorgaben importieren&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Liest Vorgaben aus einer Vorgabendatei und fügt sie Ihren Vorgaben hinzu.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Vorgaben exportieren&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Schreibt ausgewählte eigene Vorgaben in eine Vorgabendatei.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Umrisse importieren&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Liest Strichrichtungslinien aus einer Datei; sie passen sich der Bildgröße an.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Umrisse exportieren&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Schreibt die Strichrichtungslinien in eine Datei.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>3D-Pinsel</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;3D-Pinsel&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mit dem Pinsel geben Sie Ihrem Gemälde Volumen und Relief. Er zieht plastische Striche, ohne die Farben zu ändern.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Malen</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Malen&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Parameter der Ölstriche: Länge, Dicke, Krümmung und mehr.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Schnellvorschau&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Vorschaurahmen: über das Foto ziehen, um diesen Teil gemalt zu sehen.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strichrichtung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Strichrichtung: Linien auf das Foto zeichnen, denen die Striche folgen.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Radiergummi&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Radierer: Linien der Strichrichtung entfernen.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Striche zeigen/verbergen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Linien der Strichrichtung zeigen oder verbergen.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Wischfinger&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wischpinsel: die Farbe des Gemäldes verwischen.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dateien laden&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öffnen: Vorgaben oder Linien der Strichrichtung importieren.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dateien speichern&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Speichern: Vorgaben oder Linien der Strichrichtung exportieren.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Malen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öl: wie die Striche gesetzt werden: Länge, Dicke, Sättigung und Krümmung.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Text: das Gemälde mit einem Text oder Bild signieren.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Leinwand&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Leinwand: eine Leinwandstruktur unter die Farbe legen, aus der gewählten Richtung beleuchtet.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Farbe des Ölpinsels&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Farbe des Ölpinsels; klicken, dann ins Bild klicken, um dort eine Farbe aufzunehmen.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorgabenliste&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Vorgaben: einen gespeicherten Satz aller Einstellungen wählen.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorgabe speichern&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die aktuellen Einstellungen als Vorgabe speichern.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorgabe löschen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die gewählte Vorgabe löschen.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorgabe zurücksetzen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Werte der gewählten Vorgabe wiederherstellen.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Öl</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Leinwand</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Schnellvorschau</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Striche zeigen/verbergen (Strichrichtungswerkzeug)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Wischfinger</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Strichrichtung</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Eigene Vorgaben</translation>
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
        <translation>%1 ist keine Vorgabendatei dieses Programms: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 ist keine Vorgabendatei: sie ist leer</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 ist beschädigt: die Datei endet, bevor ihre Vorgaben vollständig sind (Zeile %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 ist keine Vorgabendatei</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 ist beschädigt: sie kann nicht über Zeile %2 hinaus gelesen werden</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Fehler beim Schreiben der Datei:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Fehler beim Lesen der Datei:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Umrisse</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Umrisse exportieren</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Umrisse importieren</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>Es gibt nichts zu speichern</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Bildverarbeitung abbrechen?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Mit den Pinseln vorgenommene Änderungen am Ergebnis gehen verloren. Fortfahren?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Corvanta-Vorgabe</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Vorgaben importieren</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Vorgaben exportieren</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>Das Signaturbild ist größer als das Gemälde: es wird am Rand des Gemäldes abgeschnitten gezeichnet</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>Die Signatur passt in Größe %1 nicht auf das Bild, auch nicht in Größe %2: sie wird in Größe %2 gezeichnet und am Bildrand abgeschnitten</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>Die Signatur passt in Größe %1 nicht auf das Bild: sie wird am Bildrand abgeschnitten gezeichnet</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>Das Editorfenster braucht einen Bildschirm: DISPLAY auf einen X-Bildschirm setzen und erneut versuchen</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>Das Editorfenster kann den X-Bildschirm %1 nicht öffnen: dort einen X-Server starten oder DISPLAY auf einen laufenden Bildschirm setzen</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>Das Editorfenster kann den X-Bildschirm %1 nicht öffnen: er nimmt die Verbindung an, antwortet aber nicht innerhalb von %2 Sekunden. Den X-Server dort (oder die ssh-Verbindung, die ihn weiterleitet) neu starten oder DISPLAY auf einen laufenden Bildschirm setzen</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME nennt keinen Ordner, und das Benutzerkonto hat auch keinen Home-Ordner: HOME auf einen absoluten Ordner setzen</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; ist kein absoluter Ordner: der Wert wird nicht verwendet</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; ist kein absoluter Pfad: stattdessen wird %3 verwendet</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; enthält Einträge, die keine absoluten Pfade sind: stattdessen wird %3 verwendet</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; nennt keinen Ordner: stattdessen wird %3 verwendet</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>Das Editorfenster erreicht den Wayland-Bildschirm %1 (WAYLAND_DISPLAY) nicht: dort einen Wayland-Compositor starten oder WAYLAND_DISPLAY auf einen laufenden Bildschirm setzen</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>Das Editorfenster braucht einen Bildschirm, und QT_QPA_PLATFORM nennt %1, eine Plattform, die dieses Programm nicht hat: QT_QPA_PLATFORM nicht setzen oder auf xcb setzen</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>Das Editorfenster braucht einen Bildschirm, und QT_QPA_PLATFORM nennt %1, das unsichtbar zeichnet: QT_QPA_PLATFORM nicht setzen oder auf xcb setzen</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>Die Leinwandtextur %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>Die Signatur passt in Größe %1 nicht auf das Bild: sie wird in Größe %2 gezeichnet</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>die Texturbibliothek %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>die Texturbibliothek enthält keine solche Textur</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>sie enthält kein Bild oder eines jenseits der Größengrenze der Leser</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>sie enthält kein Bild</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>Bild wird verarbeitet</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Fehler beim Laden der Bilddaten aus der Host-Anwendung</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Fehler beim Zurückschreiben der Bilddaten in die Host-Anwendung</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Nicht genug Speicherplatz auf dem Datenträger für die Auslagerungsdatei</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Fehler beim Zurückschreiben der Bilddaten in die Host-Anwendung</translation>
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
        <translation>Bitte ziehen Sie diese Datei in den Ordner „Plugins“ von Photoshop oder Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Build %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Verwandelt Ihre Fotos in Ölgemälde, mit Leinwandstruktur und Signatur.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>%1-Homepage</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Leinwand</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Leinwand verwenden</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Struktureigenschaften</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Spiegelung</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Angleichung</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Parameter der Strukturanwendung</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Prägung</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Leinwand verwenden&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Die Einstellungen dieser Seite ahmen eine Leinwand oder eine andere unebene Oberfläche nach. Standardmäßig aus: das Bild wirkt dann wie auf glattes Papier gemalt.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Struktur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Wählen Sie eine Struktur aus der Bibliothek: ein Doppelklick auf das quadratische Feld öffnet sie.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Maßstab&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Die Größe des wiederholten Musters; standardmäßig 100 %.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Wiederholung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Die Leinwand wiederholt das Muster einfach.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Spiegelung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Die Leinwand wiederholt das Muster mit gespiegelten Rändern.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Angleichung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Hilft gegen sichtbare Nähte eines ungleichmäßigen Musters.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lichtquelle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Die Lage des Lichts auf der Kugel formt das Relief. Mit einem Klick setzen.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Helligkeit&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Höhere Werte ergeben eine hellere Struktur und ein helleres Ergebnis.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Prägung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Das Relief der Struktur; bei 0 flach.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Verzerrung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Höhere Werte verzerren und verwischen das Bild stärker.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Eigene Struktur laden</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Zurück zu den Einstellungen</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Leinwände</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Das Bild wird durch das Standardbild ersetzt. Sind Sie sicher?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Vereinfachung</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Max. Strichlänge</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Strichstärke</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Strichintensität</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Strichkrümmung</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Breite Hintergrundstriche</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Zufällige Striche</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vereinfachung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter steuert, wie stark das Bild vereinfacht wird. Je höher der Wert, desto gröber sind die Pinselstriche und desto mehr Details verschwinden. Hohe Werte lassen das Ergebnis wie ein Gemälde aussehen, niedrige halten es näher am Originalfoto.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sättigung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter tönt das Bild mit kräftigeren Farben. Beim Wert 0 werden die Originalfarben verwendet.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Max. Strichlänge&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter legt die größte Länge fest, die ein Pinselstrich haben kann.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strichstärke&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter stellt die Breite der Pinselstriche ein.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strichintensität&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter gibt den Pinselstrichen Volumen und Relief, so dass sie deutlicher, spürbarer, betonter und ausdrucksvoller werden.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Strichkrümmung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter ändert die Form der Striche: gerade oder gebogen. Vielschichtigkeit und Krümmung der Striche hängen vom Wert ab. Je kürzer die Striche sind, desto stärker können sie sich biegen.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Breite Hintergrundstriche&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter verbreitert die Pinselstriche in einheitlichen Flächen; das ergibt natürlichere Hintergründe und Nahaufnahmen von Porträts.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Zufällige Striche&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter ordnet die Pinselstriche zufällig an.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Ölstriche</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Strichvariation</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Farbvariation der Striche</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Vorab-Korrektur des Fotos</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Vorab-Verformung des Fotos</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Zufallszahl</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Farbvariation der Striche&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Farbe jedes Strichs weicht in Farbton, Sättigung und Helligkeit bis zu diesem Maß von der des Fotos ab; das belebt die Farbe.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorab-Korrektur des Fotos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Verschiebt Farbton, Sättigung und Helligkeit des Fotos, bevor es gemalt wird; das Foto selbst bleibt unverändert.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Vorab-Verformung des Fotos&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Verzerrt das Foto leicht, bevor es gemalt wird, damit die Striche nicht jeder Kante genau folgen.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stärke&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wie stark das Foto verzerrt wird: 0 lässt es, wie es ist.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Detail&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Größe der Verzerrungswellen: niedrige Werte biegen das Foto in breiten Wellen, hohe in kleinen Kräuseln.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Zufallszahl&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Eine andere Zahl ergibt eine andere Verzerrung gleicher Stärke und gleichen Details; dieselbe Zahl ergibt immer dasselbe Gemälde.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Konturbreite&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Breite des Leuchtens um die Buchstaben, im Verhältnis zur Größe des Textes; bei 0 gibt es keines.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Dehnung, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Schalten Sie das Feld &lt;b&gt;Text&lt;/b&gt; ein und tippen Sie den Text in das Eingabefeld.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Text&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Tippen Sie hier die Worte der Signatur; sie erscheinen auf dem Gemälde, sobald Sie das Feld verlassen.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Textfarbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Um die Farbe des Textes zu ändern, klicken Sie auf das Farbfeld und wählen Sie im Dialog eine neue Farbe.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Konturfarbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Farbe des äußeren Leuchtens ändern Sie im Dialog, der sich mit einem Klick auf das Farbfeld öffnet. &lt;br&gt;Ein Rechtsklick leert das Farbfeld.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Schrift&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Liste enthält die Schriften des Systems, mit denen der Text geschrieben werden kann.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Schrift&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Liste enthält die Schriften des Systems, mit denen der Text geschrieben werden kann.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Kursiv&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Setzt den Text kursiv.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fett&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Setzt den Text fett.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Unterstrichen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Größe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter legt die Größe der Zeichen fest.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dehnung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter zieht den Text zusammen oder dehnt ihn, indem er den Abstand zwischen den Zeichen ändert.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Bild&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Schalten Sie das Feld &lt;b&gt;Bild&lt;/b&gt; ein. Doppelklicken Sie auf das quadratische Feld mit dem Muster und laden Sie Ihr Bild.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Skalierung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter ändert die Größe des eingefügten Bildes.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Graustufen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Schalten Sie das Feld ein, um das eingefügte Bild schwarzweiß zu machen.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Deckkraft&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter legt fest, wie durchscheinend Text oder Bild sind.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Position&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mit den Pfeilen legen Sie die Lage der Signatur fest. Sie können Text oder Bild an jede Seite rücken, mit den schrägen Pfeilen in eine Ecke setzen oder in die Mitte des Bildes stellen.</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>Signatur</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>Größe, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Größe &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die größte Breite einer mit dem Pinsel gezogenen Linie.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Einzelner Punkt</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 Durchschnitt</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 Durchschnitt</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 Durchschnitt</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 Durchschnitt</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 Durchschnitt</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Farbring anzeigen</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Härte, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Stärke, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Verwischen</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Größe, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Härte, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Stärke, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Seitenverhältnis, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Winkel,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Original wiederherstellen</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Härte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Weichheit des Pinselrands. Je höher der Wert, desto härter der Rand.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stärke&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wie weit die aufgenommene Farbe entlang des Strichs getragen wird. Bei 100% wird sie unverändert gezogen; bei kleinen Werten nimmt sie bald die Farbe unter dem Pinsel an.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Radius&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Weichzeichnungsradius, wo der Pinsel das Bild ganz bedeckt; zum weichen Rand hin ist er schwächer.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Verwischen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Parameter bestimmt den Zustand der Farbe beim Malen mit dem Pinsel. Beim Wert 0 vermischen sich die Striche nicht. Je höher der Wert, desto stärker werden die Striche verwischt und vermischt.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Größe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die größte Breite einer mit dem Pinsel gezogenen Linie (in Pixeln).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Härte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Weichheit der Werkzeugränder. Je höher der Wert, desto härter der Pinselrand.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stärke&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Grad der Wiederherstellung des Ausgangszustands. Bei kleineren Werten wird weniger wiederhergestellt und mehr mit dem Effekt gemischt; bei 100% wird das Originalbild vollständiger wiederhergestellt.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Seitenverhältnis&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Stauchung der Pinselspitze. Bei 1 ist das Werkzeug zu einer Linie abgeflacht, bei 100 ist es ein Kreis, bei Zwischenwerten eine Ellipse.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Winkel&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Der Drehwinkel des Pinsels (in Grad, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Original wiederherstellen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ist das Kästchen aktiviert, schwächt das Werkzeug den Ölmalerei-Effekt ab, ebenso das Ergebnis der Nachbearbeitungspinsel (&lt;b&gt;Wischfinger&lt;/b&gt; und &lt;b&gt;Ölpinsel&lt;/b&gt;). Ist es deaktiviert, bearbeitet das Werkzeug nur diese Pinsel und lässt den Öleffekt unberührt.</translation>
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
        <translation>Farbvorrat, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Farbmischung</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Reinigen</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Flachpinsel</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relief&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Ausprägung der Strichdetails. Je höher der Wert, desto deutlicher das Muster der Pinselhaare in der Farbe und desto stärker das Relief der Striche.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Farbvorrat&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Länge des Pinselstrichs. Geht die Farbe aus, malt der Pinsel nicht mehr und hinterlässt einen erhabenen, verblassten Farbstrich.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Farbmischung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Diese Option bestimmt den Zustand der Farbe im Strich. Ist sie aktiviert, vermischen sich die Striche wie nasse Farbe. Ist sie deaktiviert, verhält sich die Farbe wie trocknend, und die Striche vermischen sich nicht.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reinigen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Diese Option wirkt nur bei aktiver &lt;b&gt;Farbmischung&lt;/b&gt;. Ist sie aktiviert, wird der Pinsel vor jedem Strich gereinigt und beginnt mit der eingestellten Farbe. Ist sie deaktiviert, beginnt ein neuer Strich mit der Farbe, die der Pinsel am Ende des vorigen hatte.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Flachpinsel&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das Kästchen ändert die Form der Strichenden. Ist es aktiviert, wirken die Striche wie mit einem Flachpinsel oder Spachtel gemalt. Ist es deaktiviert, wirken sie wie mit einem Rundpinsel gemalt oder wie aus der Tube gedrückt.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Oberflächendesign</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Größe des Vorschaufensters (Pixel)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Maximale Verarbeitungsgröße (Megapixel)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Animierte Verarbeitung</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Anfangsmaßstab</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hinweisfeld</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Unter den Einstellungen</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Unter dem Bildfenster</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Dateidialog des Systems verwenden</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bedienleiste fixieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Dunkel</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>Es ist kein Signaturbild angegeben</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>Das Signaturbild %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>Das Signaturbild %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>sie enthält kein Bild</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Vor dem Import alle löschen</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Wenn der Name einer Vorgabe schon vergeben ist:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Umbenennen und hinzufügen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>Der Wert %1 (%2) der aufgezeichneten Aktion ist %3: er muss im Bereich %4..%5 liegen</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Kein Webbrowser</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>Es ließ sich kein Webbrowser starten, der die Seite zeigt.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Öffnen Sie sie selbst unter dieser Adresse:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>Die Leinwandstruktur %1 wird nicht verwendet: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>Das Bild ist größer als das Gemälde: es wird am Rand des Gemäldes abgeschnitten.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>Der Text passt nicht auf das Bild, auch nicht in Größe %1: er wird am Bildrand abgeschnitten.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>Das Signaturbild %1 wird nicht verwendet: %2</translation>
    </message>
</context>
</TS>
