<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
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
</TS>
