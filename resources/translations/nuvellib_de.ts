<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 ist kein Bild, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 ist größer, als dieses Programm lesen kann (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 ist beschädigt: Die Daten entsprechen nicht dem Dateiformat</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 ist beschädigt: Die Datei endet, bevor das Bild vollständig ist</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 enthält kein Bild</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>Die Größe des Bildes kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Bildtypen</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Optionen anzeigen</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Optionen ausblenden</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Ungültiges TIFF-Tag!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>Datei zu groß: %1 ist %2, die Grenze ist %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>Die Textebene &quot;%1&quot; kann nicht gespeichert werden: ihr Raster hätte %2 Pixel, mehr als die %3, die eine Datei haben darf</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Lesefehler!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Positionierungsfehler!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Unbekannte Ausnahme</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Schreibfehler!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>Kamera-RAW-Dateien im Format %1 werden nicht unterstützt</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Beschädigte Datei!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>ArwFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>Die Bildbreite ist null!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>Die Bildhöhe ist null!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>Das Dokument ist %1 x %2 Pixel groß, sein flaches Bild aber %3 x %4 Pixel.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Ungültige Bittiefe!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Ungültiger Farbtyp!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Unbekanntes Komprimierungsverfahren!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Unbekanntes Filterverfahren!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Unbekanntes Zeilensprungverfahren!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>CRC-Fehler!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Lesen über das Dateiende hinaus!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Ungültige Blockgröße!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Ungültige Palettengröße!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Der Block „IDAT“ fehlt!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Der Block „IEND“ fehlt!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Der Block „PLTE“ fehlt!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>Der Block „IHDR“ muss als erster stehen!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Doppelter Block „IHDR“!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Unbekannter kritischer Block „%1“!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Ungültiger Blocktyp!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Unbekanntes Komprimierungsverfahren des Profils!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Beschädigte PNG-Datei: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Nicht unterstützter Farbraum!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Nicht unterstützte Bittiefe!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Nicht unterstützte Kompression: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>Der Weißpegel %1 liegt nicht über dem Schwarzpegel %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>Der Weißpegel %1 liegt über dem größten Wert eines Abtastwerts mit %2 Bit.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>Die Farbmatrix kann Farben nicht unterscheiden.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Ein Analogabgleich von %1 ist keine Verstärkung.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>Die Basisbelichtung ist keine Zahl.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Nur %1 der %2 Abtaststufen liegen zwischen Schwarz- und Weißpegel: Das Bild kann fast weiß oder schwarz werden.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>Die Basisbelichtung von %1 EV ist extrem: Das Bild kann fast weiß oder schwarz werden.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>Der Weißpunkt (%1 K, Tönung %2) liegt außerhalb des Bereichs von Lichtquellen: Das Bild kann einfarbig werden.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>Das Tag %1 hat keine Werte.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>Das Tag %1 ist mit dem unbekannten Feldtyp %2 gespeichert.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>Das Tag %1 ist mit dem Feldtyp %2 gespeichert, der keinen Text enthält.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>Das Tag %1 zeigt auf %2, auf ein Verzeichnis ohne Einträge.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>Der Datensatz %1 (0x%2) gibt die Ränder %3 bis %4 quer und den oberen Rand %5 an, die nicht innerhalb seines Sensors von %6 mal %7 liegen.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>Der Datensatz %1 (0x%2) legt die Sensordaten %3 Bytes tief in den Datensatz %4 (0x%5) von %6 Bytes.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>Die Eintragstabelle des Wurzel-Heaps bietet Platz für %1 Einträge, und ihre Anzahl nennt %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>seine %1 Bytes sind keine ganze Zahl von Werten zu %2 Bytes</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>bei %1, über den Daten des Datensatzes %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>er führt zurück zu einem Heap, der gerade gelesen wird, oder liegt tiefer als %1 Heaps</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>sein Heap von %1 Bytes enthält keine Datensatztabelle, die der Leser verwenden kann (seine letzten vier Bytes geben %2 an)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>er ist %1 Bytes lang, zu kurz für einen Heap von Datensätzen</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>Der Datensatz %1 (0x%2) lässt von seinem Sensor von %5 mal %6 eine sichtbare Fläche von %3 x %4 Sensorstellen, nicht 2 x 2 bis 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>Das Tag %1 mit %2 Werten zeigt mit seinem Wert %3 auf %4, hinter das Ende der Datei von %5 Bytes.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Das Kopffeld %1 zeigt auf %2, hinter das Ende der Datei von %3 Bytes.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>Die Kopffelder %1 und %2 geben %3 Bytes bei %4 an, wo kein JPEG-Bild beginnt.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>Das eingebettete JPEG von %1 Bytes bei %2 (die Kopffelder %3 und %4) enthält keine Metadaten.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>Der Eintrag %1 reicht über das Ende seines Verzeichnisses von %2 Bytes hinaus (das Kopffeld %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>Der Eintrag %1 steht zweimal im Fuji-Verzeichnis, mit anderen Werten.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>sein Wert %1 ist die Farbe %2, keine von 0 bis 3 (Rot, Grün, Blau, Grün)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>seine Farben enthalten nicht jede von Rot, Grün und Blau mindestens einmal</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>Das Tag %1 ist mit dem Feldtyp %2 (%3) gespeichert, den es nicht hat (es ist %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>Der Eintrag %1 reicht über das Ende seines Verzeichnisses hinaus.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>Die Genauigkeit des verlustfreien JPEG von 15 Bit kennzeichnet ein kleines Raw mit 4 bis 6 Komponenten, doch der Frame hat %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>Das Tag %1 fehlt.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Nicht unterstützte Bittiefe: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>Die Werte des Tags %1 liegen hinter dem Ende der Datei.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>Die Bilddaten sind beschädigt: Der Datenstrom endet vor seiner letzten Zeile, innerhalb der %1 Bytes seines Streifens.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>Das Tag %1 zeigt auf %2, wo kein verlustfreier JPEG-Datenstrom beginnt.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>Das Tag %1 zeigt auf %2, auf einen verlustfreien JPEG-Datenstrom, dessen Kopf sich nicht lesen lässt.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>Das Tag %1 enthält %2: Streifen von %3 Spalten, wo die Sensorzeilen %4 enthalten.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>Das Tag %1 gibt einen Sensor von %2 x %3 Stellen an, mehr als die %4 Werte des verlustfreien JPEG-Datenstroms.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>Das Tag %1 enthält %2, dessen äußere Streifen die Sensorränder von %3 und %4 Spalten nicht fassen.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>Das Tag %1 enthält %2, dessen Streifen keine ganzen Einheiten von %3 Werten enthalten.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>Das Tag %1 enthält %2 Bytes, wo %3 x %4 Werte zu %5 Bit %6 belegen.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>Das Tag %1 enthält %2 Bytes, wo der Block bis zum Ende seines Bildes von %3 x %4 Werten %5 belegt.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Das Tag %1 zeigt auf %2, hinter das Ende der Datei von %3 Bytes.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>Das Tag %1 enthält %2, was nicht innerhalb des Bildes von %3 x %4 liegt.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>Das Tag %1 enthält %2, außerhalb von %3 bis %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>Das Verzeichnis %1 reicht über das Ende der Datei hinaus.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>Das Bild aus %1 x %2 Stellen ist kleiner als 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>Die Genauigkeit des verlustfreien JPEG von %1 Bit liegt außerhalb von 2 bis 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>Das Tag %1 hat %2 Werte, wo %3 nötig sind.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>Die Linearisierungstabelle hat keine Einträge.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>Die Linearisierungstabelle bildet jeden Abtastwert auf einen einzigen Pegel ab: Das Bild wird einfarbig.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>Das Tag %1 kann nicht verwendet werden (%2): Das Bild wird ohne es entwickelt.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>es enthält %1 Werte, wo %2 nötig sind</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>es enthält 1 Wert, wo %1 nötig sind</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>es enthält %1 Werte, wo 1 nötig ist</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>es enthält %1 Einträge, wo höchstens %2 gelesen werden</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>Stufen nur bis %1, wo der Weißpunkt %2 ist</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>er zeigt %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>auf 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>auf IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>zurück in das Verzeichnis, das ihn enthält</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>es enthält %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>es ist mit dem Feldtyp %1 gespeichert</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>einen Pegel von 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>die Codelängen %1, die keinen Präfixcode ergeben</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>auf %1, wo keine Pentax-Herstellernotiz beginnt</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>Der Weißabgleich lässt einer Farbebene fast kein Licht: Das Bild kann einfarbig werden.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Eine Tiefe von %1 Bit liegt über den %2 Bit, die die Abtastwerte fassen.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>Die Tiefe %1 liegt unter den mindestens %2 Bit, die die Abtastwerte fassen.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>Der Eintrag %1 liegt außerhalb seines Heaps.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>Der Eintrag %1 liegt hinter dem Ende der Datei.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>Der Eintrag %1 überlappt die Eintragstabelle seines Heaps.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>Die Bilddaten sind beschädigt (Abtastwerte jenseits ihrer %1 Bit: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>Das Bild ist aus wechselnden Sensordaten einfarbig geworden: Die Pegel oder Farbangaben der Datei sind womöglich beschädigt.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Nicht unterstützte Anzahl Abtastwerte je Pixel: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Nicht unterstützte Ebenenanordnung</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Nicht unterstützte Farbfilteranordnung</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Nicht unterstützte fotometrische Interpretation: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Speichern in diesem Format wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>PsdFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>RafFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Ungültiges Tag!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Rw2FileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>SrwFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Nicht unterstützte Bildgröße!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Nicht unterstützter Sampletyp!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>Die Datei endet innerhalb ihres Verzeichnisses bei Byte %1 (von ihren %2 Bytes): die Tags, deren Werte hinter dem Ende liegen, wurden ausgelassen</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 und YResolution %3/%4 sind keine Auflösungen (ein Zähler oder Nenner von 0): %5 Pixel pro Zoll wurden genommen</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>Die Datei endet, bevor das Bild vollständig ist (ihr Verzeichnis bei Byte %1 reicht über das Ende ihrer %2 Bytes hinaus)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Nicht unterstütztes Sample-Format: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Nicht unterstützter Sample-Typ: vorzeichenbehaftete Palettenindizes</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Nicht unterstützter Sample-Typ: vorzeichenbehaftete Ganzzahlen mit %1 Bit</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Im Ordner:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Zu öffnende Datei auswählen</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Zu öffnende Dateien auswählen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Neuer Ordner</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>Der Name %1 ist zu lang: Das Dateisystem dieses Ordners nimmt Namen von höchstens %2 Bytes an, dieser hat %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Datei nicht gefunden.
Bitte prüfen Sie, ob der richtige Dateiname angegeben wurde.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Achtung! Verlorene Daten:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>Der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 ist kein Papierkorb, der benutzt werden darf</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>Die Papierkorb-Informationen können nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>Der Papierkorb enthält zu viele Einträge dieses Namens</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 existiert nicht</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 liegt im Papierkorb</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 konnte nicht vollständig gelöscht werden</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>Die Ebenendaten sind beschädigt; das zusammengefügte Bild wurde als eine Ebene geladen.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Einige Ebenendaten sind beschädigt und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Nur als ihre Pixel behaltene Ebenen (Einstellungs-, Füll-, Form-, Smartobjekt- oder Textebenen): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Als Ebenengruppen behaltene Zeichenflächen: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Ohne ihre Vektormasken behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Ohne ihre Schnittmasken behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Aus ihrem Text neu gezeichnete Textebenen, abweichend von den Pixeln der Datei: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Ebene &quot;%1&quot;: ein beschädigter Kanal wurde ausgelassen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Ebene &quot;%1&quot;: ihre Zusatzdaten enthalten bei Byte %2 einen Block ohne Signatur: was darauf folgt, wurde ausgelassen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Ebene &quot;%1&quot;: ihre Abschnittsart ist %2, was das Format nicht definiert: sie wurde als Gruppe genommen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Ebene &quot;%1&quot;: ihr Abschnittsblock enthält vor seinem Füllmethoden-Schlüssel keine Signatur: der Schlüssel wurde ausgelassen.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>Die Ebeneninformation gibt ihre Länge mit %1 Byte an, wo ihre Datensätze und Kanaldaten %2 einnehmen, was keine Auffüllung erklärt: was darauf folgt, wurde ab dem Ende gelesen, das diese Länge angibt.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>Der Ebenen- und Maskenabschnitt enthält bei Byte %1 einen Block ohne Signatur: was darauf folgt, wurde ausgelassen.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>Der Ebenen- und Maskenabschnitt enthält bei Byte %1 eine Länge, die über sein Ende bei Byte %2 hinausreicht: was darauf folgt, wurde ausgelassen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Ebene &quot;%1&quot;: ihre Korrektur (Art %2) kann nicht gelesen werden; die Ebene wurde ohne sie geladen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Ebene &quot;%1&quot;: der Füllmodus %2 ist unbekannt; die Ebene wird als „Normal“ verrechnet.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Ebene &quot;%1&quot;: der Füllmodus %2 eines Effekts ist unbekannt; der Effekt wird als „Normal“ verrechnet.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>CrwFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>PefFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Ungültige Bildgröße!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Ungültige Auflösungszeile!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>JpegFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Beschädigte BMP-Datei: Der Infoheader von %1 Bytes reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>Der Streifen %1 enthält %2 Bytes der %3, die seine Zeilen brauchen.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>Die Kachel %1 enthält %2 Bytes der %3, die ihre Samples brauchen.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>Die Bitfeldmaske 0x%1 ist keine zusammenhängende Folge von Bits.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>Die Bitfeldmaske 0x%1 reicht über die %2 Bits eines Pixels hinaus.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>Die Bitfeldmasken 0x%1 und 0x%2 überschneiden sich.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>Die Bilddaten sind beschädigt (%1; Warnungen: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>das Verzeichnis speichert %1 Streifen, wo seine Größe %2 braucht</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>das Verzeichnis speichert %1 Kacheln, wo seine Größe %2 braucht</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Beschädigte JPEG-Datei: %1 Bytes können die Scans von %2 x %3 Pixeln nicht enthalten</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Die Datei ist sequenziell!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>Die Datei endet, bevor das Bild vollständig ist (ein Scan seiner %1 Zeilen bricht ab)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>Die Datei endet, bevor das Bild vollständig ist (die Zeilen %1 bis %2 von %2 fehlen)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>Die Bilddaten sind beschädigt (libjpeg: „%1“; Warnungen: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>Die Bilddaten sind beschädigt (libtiff: „%1“; Warnungen: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>Der Streifen %1 lässt sich mit seiner Kompression %2 nicht dekodieren (libtiff: „%3“)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>Die Kachel %1 lässt sich mit ihrer Kompression %2 nicht dekodieren (libtiff: „%3“)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: „%1“)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>Die Bilddaten sind beschädigt (Farbindizes jenseits der %1 Einträge der Palette, bis %2; Pixel: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>Die Bilddaten sind beschädigt (Lauflängencodes über das Ende ihrer Zeile hinaus, weggelassen; Zeilen: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>Nicht unterstützter BMP-Header!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Nicht unterstützte Kompression!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>Das eingebettete Farbprofil kann nicht gelesen werden (%1): Es wurde nicht verwendet, die Farben können falsch sein.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>es ist kein ICC-Profil</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>sein Kopf ist beschädigt</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>seine Tag-Tabelle ist beschädigt</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>sein Tag &apos;%1&apos; reicht über sein Ende hinaus</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>sein Tag &apos;%1&apos; ist beschädigt</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>es enthält keine Tags</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>es enthält keine Daten</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>es ist für %1 gemacht, nicht für %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMYK</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>it is cut short: %1 of its %2 bytes are there</source>
        <translation>es ist abgeschnitten: %1 seiner %2 Bytes sind vorhanden</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>seine komprimierten Daten sind beschädigt</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>es ist größer als die %1 Bytes, die die Leseprogramme annehmen</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>Die Auflösung von %1 mal %2 Pixel pro Zoll übersteigt, was das Feld %3 fasst: sie wurde als %4 mal %5 Pixel pro Zoll geschrieben</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>seine JPEG-Segmente sind regelwidrig nummeriert, Segment %1 von %2, und nicht in ihrer gespeicherten Reihenfolge</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>seine JPEG-Segmente sind regelwidrig nummeriert, Segment %1 von %2, und enthalten %3 Bytes, nicht die %4, die sein Kopf angibt</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>es beginnt bei Byte %1, hinter den %2 Bytes der Datei</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Ohne ihre Flächendeckkraft behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Ohne ihre Aussparung behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>Die EXIF-Metadaten wurden weggelassen: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>Die GPS-Metadaten wurden weggelassen: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>Die EXIF-Interoperabilitäts-Metadaten wurden weggelassen: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Ohne ihre Ebeneneffekte behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>die Auflösung</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>die Transparenz</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>die Hintergrundfarbe</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>die Änderungszeit</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>sein Text</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>der Chunk „%1“ besteht die CRC-Prüfung nicht; nicht verwendet: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>der Chunk „%1“ hat eine falsche Länge (%2 Bytes); nicht verwendet: %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>der Chunk „%1“ enthält einen ungültigen Wert; nicht verwendet: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>der Chunk „%1“ kommt %2-mal vor; nur der erste wurde verwendet</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>Die Datei ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>die Bilddaten enthalten mehr als die Zeilen des Bildes</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>nach dem Ende der komprimierten Bilddaten folgen weitere Daten</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Beschädigte PNG-Datei: eine Zeile der Bilddaten hat den unbekannten Filtertyp %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>der Chunk „%1“, der die Datei beendet, ist beschädigt; nichts vom Bild hängt von ihm ab</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>die komprimierten Bilddaten enden vor ihrem Prüfwert</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Ohne ihre Füllmethoden behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Ohne Dichte oder weiche Kante ihrer Maske behaltene Ebenen: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>ihre Pixeldaten beginnen bei Byte %1, innerhalb ihrer Header, die bei Byte %2 enden</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>Die Datei endet, bevor das Bild vollständig ist (ihre letzte Zeile ist abgeschnitten)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>ihre Bildressourcen enden bei Byte %1, bevor ihr Abschnitt bei Byte %2 endet</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>ihre Bildressourcen gehen nicht auf: die ab Byte %1 wurden ausgelassen</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>sein zusammengefügtes Bild hat den Kompressionscode %1, den das Format nicht kennt; seine Daten wurden unverändert gelesen</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>sein Tag &apos;%1&apos; ist %2-mal aufgeführt</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>es ist ein Profil der Klasse „%1“, das keine Bildfarben beschreibt</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>sein Verbindungsfarbraum „%1“ ist weder XYZ noch Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>es hat kein Tag &apos;%1&apos;, das ein Profil der Klasse „%2“ für %3-Farben braucht</translation>
    </message>
    <message>
        <source>input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>Geräteverknüpfung</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>abstrakt</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>benannte Farben</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>der Farbraum</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>das Gamma</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>das Farbprofil</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>die vorgeschlagene Palette</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>der Chunk „%1“ gehört nicht in ein Graustufenbild; er wurde nicht verwendet</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>der Chunk „%1“ gehört nicht in ein Bild mit Alphakanal; er wurde nicht verwendet</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>die Rendering-Priorität</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>Zeile %1 von Kanal %2 seines zusammengefügten Bildes lässt sich nicht aus den %3 Bytes dekodieren, die ihre Byteanzahl angibt</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>die Zip-Daten seines zusammengefügten Bildes: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>lassen sich nicht entpacken (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>ergeben entpackt mehr als die %1 Bytes, die seine Zeilen brauchen</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>enden vor ihrem Datenstrom, nach %1 der %2 Bytes, die seine Zeilen brauchen</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>ergeben entpackt %1 Bytes, wo seine Zeilen %2 brauchen</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>sein zusammengefügtes Bild enthält %1 Bytes an Zeilen, wo seine Kanäle %2 brauchen</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>seine Bildressource %1 enthält %2 Bytes, weniger als die %3, die ihre Felder belegen; sie wurde ausgelassen</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>Die Bilddaten enden vorzeitig mit ihrem Bitmap-Endcode, nach %1 der %2 Zeilen: Die nicht angegebenen Zeilen wurden mit der ersten Farbe der Palette gefüllt.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>der Chunk „%1“ hat %2 Einträge, mehr als die %3 eines %4-Bit-Bildes: die Einträge nach den ersten %3 wurden nicht verwendet</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>die Kompressionsmethode %2 des Chunks „%1“ ist unbekannt: %3 wurde nicht verwendet</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>Das eingebettete Farbprofil ist mehrdeutig (%1): Die Farben können falsch sein.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>seine JPEG-Segmente enthalten Segment %1 von %2 mehr als einmal, mit verschiedenen Daten; das jeweils erste in der Datei wurde verwendet</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>Das Bild hat %1 x %2 Pixel: %3 fasst höchstens %4 Pixel je Seite</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 fasst es)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 fassen es)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>Das Schreiben als %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>Die Datei bettet %1 Farbprofile ein, wo sie eines fasst: %2 wurde verwendet, und die Farben können falsch sein.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>das letzte davon</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>es ist mit dem Feldtyp %1 gespeichert, den es nicht hat (es ist %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>es enthält %1 Werte, wo %2 bis %3 nötig sind</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>auf %1, in den Dateikopf</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>auf %1, in sein eigenes Verzeichnis</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>es ist mit dem Feldtyp %1 gespeichert und enthält %2, keine ganze Zahl von %3 bis %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>Das Tag %1 kann nicht verwendet werden (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>seine Werte liegen hinter dem Ende der Datei</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>es ist mit dem unbekannten Feldtyp %1 gespeichert</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>es ist mit dem Feldtyp %1 gespeichert, der keinen Text enthält</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>Das Tag %1 ist mit dem Feldtyp %2 gespeichert: Seine ganzzahligen Werte werden übernommen.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>Das Tag LinearizationTable kann nicht verwendet werden (%1), und ohne es liegt der Weißpegel %2 über dem größten Wert eines Abtastwerts mit %3 Bit.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>Der Weißpegel %1 (Tag WhiteLevel) liegt nicht über dem Schwarzpegel %2 (Tag BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>Der Weißpegel %1 (Tag WhiteLevel) liegt über dem größten Wert eines Abtastwerts mit %2 Bit.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>Das Tag %1 zeigt auf %2, in den Dateikopf.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>ein Raster aus %1 x %2 x %3 Teilungen</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>es ist mit dem Feldtyp %1 gespeichert und enthält %2, keine Zahl, die das Tag annimmt</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>es enthält %1, außerhalb von %2 bis %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>es gibt %1 Bit an, wo der eine Streifen von %2 Byte %3 x %4 Werte von 12 Bit enthält</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>Der Weißpegel %1 liegt nicht über dem Schwarzpegel %2 (Tag %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>Der Wert des Tags %1 (Verzeichnis %2) liegt hinter dem Ende der Datei: er wurde weggelassen</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>der Wert seines Tags ICCProfile liegt hinter dem Ende der Datei</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 ist keine Einheit der Auflösung (1 keine, 2 Zoll, 3 Zentimeter): %2 Pixel pro Zoll wurden genommen</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 ist keine Auflösung (ein Wert unter 0): %4 Pixel pro Zoll wurden genommen</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>Der Wert von %1 liegt hinter dem Ende des EXIF-Blocks: %2 Pixel pro Zoll wurden genommen</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>Der Ebenen- und Maskenabschnitt gibt seine Länge mit %1 Byte an, wo sein Inhalt %2 einnimmt: er wurde nach seinem Inhalt gelesen</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Nicht unterstützter Farbraum: %1 (Photometrie %2, Kompression %3), CIE-XYZ-Gleitkommafarben, die dieses Programm nicht liest</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Nicht unterstützter Farbraum: %1 (Photometrie %2), Bilder, die dieses Programm nicht liest</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>sein Wert %1 ist als %2/0 gespeichert, was keine Zahl ist</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>sein Wert %1 ist die Farbe %2, keine von 0 bis 2 (Rot, Grün, Blau)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>Das Tag %1 kann nicht verwendet werden (%2): Der Weißabgleich der Kamera kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>sein x %1 und y %2 ergeben keine Farbe (jedes über 0, ihre Summe unter 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>Das Tag %1 enthält %2 Bytes, wo %3 x %4 Abtastwerte zu %5 Bit, jeder in einem Wort zu %6 Bit, %7 belegen.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Ungültige Markerlänge</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Cr2FileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>OrfFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>TiffFileStruct kann nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Nicht unterstützte Kachelgröße!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>Das Tag PhotometricInterpretation fehlt: seine Samples (%1 je Pixel) wurden als %2 gelesen (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>Das Tag Predictor %1 gehört nicht zur Compression %2: die Samples wurden so gelesen, wie sie gespeichert sind, ohne die Vorhersage rückgängig zu machen</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Ebene &quot;%1&quot;: ihr Schnittmasken-Byte ist %2, was das Format nicht definiert: sie wurde als Schnittmaske genommen.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Ebene &quot;%1&quot;: ihr Füllmethoden-Schlüssel %2 ist keiner, den das Format definiert: sie wurde als Normal gezeichnet.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Ebene &quot;%1&quot;: ihre Mischbereiche belegen %2 Bytes, keine ganze Zahl von Bereichen: %3 Bytes davon wurden nicht gelesen.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>Zeile %1 des CCITT-RLEW-Streifens %2 enthält Bits, die kein Code einer Lauflänge sind</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>die Lauflängen der Zeile %1 des CCITT-RLEW-Streifens %2 reichen über ihre %3 Pixel hinaus</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>der CCITT-RLEW-Streifen %2 endet innerhalb seiner Zeile %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>seine Version %1 ist neuer als die letzte ICC-Version (5.0), deren Tags es womöglich nicht enthält</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Auswahl %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Prüfpunkt %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Die Gruppe „%1“ mit ihrem Inhalt löschen oder nur die Gruppe ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Gruppe und Inhalt</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Nur Gruppe</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Nicht unterstützter Modus „%1“.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>Die Datei ist keine Vorgabendatei.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>Die Datei ist keine Vorgabendatei der Version 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>Die Datei enthält mehr als %1 Vorgaben.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Eine Vorgabe enthält mehr als %1 Optionen.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>Die Datei ist keine Umriss-Datei.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>die Datei ist keine Umriss-Datei</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>die Datei ist beschädigt: Sie endet, bevor die Umrisse vollständig sind</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>die Datei ist in Zeile %1 beschädigt</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Bild öffnen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öffnet eine Bilddatei zum Malen.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Bild speichern unter&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Speichert das gemalte Bild in einer Datei.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Drucken&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Druckt das gemalte Bild.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Hilfe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öffnet die Hilfe des Programms.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Über das Programm&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Zeigt Version und Hersteller des Programms.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Anwenden&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Überträgt das Gemälde auf das Bild und schließt das Fenster.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Einstellungen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Öffnet die Einstellungen des Programms.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ausführen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Malt das ganze Bild mit den aktuellen Einstellungen.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rückgängig&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Nimmt die letzte Änderung zurück.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Wiederholen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Führt die zurückgenommene Änderung erneut aus.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stapelverarbeitung&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Malt eine ganze Reihe von Bilddateien mit denselben Einstellungen.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Teilen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Veröffentlicht das gemalte Bild bei einem Webdienst.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>NUVEL-Website</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>Über NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Zur Homepage von %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Liste leeren</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Auf %1 teilen</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>er stürzte ab</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Die Anmeldung bei einem Webdienst braucht ein gewöhnliches Benutzerkonto: Der Anmeldebrowser läuft nicht als root (Administrator), und sein Schutz wird nie abgeschaltet. Starten Sie das Programm als Ihr eigener Benutzer, um das Gemälde zu teilen.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>Der Anmeldebrowser ist nicht verfügbar: Sein Modul %1 kann nicht geladen werden.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>Der Anmeldebrowser konnte nicht gestartet werden (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>das Programm %1 fehlt</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>er startete nicht innerhalb von 45 Sekunden</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>er endete mit Status %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Das Teilen auf %1 braucht die Client-ID, die %1 diesem Programm gibt, und es ist keine eingestellt. Setzen Sie &quot;clientId&quot; (und &quot;clientSecret&quot;, wo %1 eines vergibt) in der Gruppe [%1] von %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Schreiben Sie etwas:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Blog auswählen:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Album auswählen:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Neues Album wird erstellt...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Erstellt mit </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Auf %1 veröffentlichen</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>Der Dienst hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>Die Antwort des Dienstes war zu groß.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>Das Zertifikat des Dienstes konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>Der Dienst ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Bild wird vorbereitet...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Drücken Sie „Anmelden“, um sich bei %1 anzumelden</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Ein Fehler ist aufgetreten!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Wird hochgeladen...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Bild veröffentlicht. Drücken Sie „Anzeigen“, um es anzusehen</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Angemeldet als </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Dieses Produkt verwendet die Flickr-API, ist aber nicht von Flickr unterstützt oder zertifiziert.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Veröffentlichen im Namen von </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>Das Programm braucht Zugriff auf Ihre Fotoalben und die Berechtigung zum Veröffentlichen, um Fotos in Ihrem Namen hochzuladen</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Nicht anwenden</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Möchten Sie die Änderungen auf %1 anwenden?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Möchten Sie die Änderungen anwenden?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Nicht speichern</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Farbe wählen</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Bild einpassen</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navigator&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Hier können Sie im Bild navigieren und es skalieren. Der Rahmen zeigt den Teil des Bildes, der gerade im Bildfenster sichtbar ist.&lt;/p&gt;&lt;p&gt;Ziehen Sie den Rahmen, um andere Teile des Bildes sichtbar zu machen.&lt;/p&gt;&lt;p&gt;Mit dem Schieberegler oder den Schaltflächen &lt;b&gt;+&lt;/b&gt; und &lt;b&gt;-&lt;/b&gt; skalieren Sie das Bild.&lt;/p&gt;&lt;p&gt;Das Aufklappmenü zeigt einige häufig verwendete Faktoren.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Vergrößern</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Art</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Bildeigenschaften</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Hindurchwirken</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Sprenkeln</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Ineinanderkopieren</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividieren</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Eine Ebene nach oben</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniaturansichten</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>Möchten Sie „%1“ wirklich in den Papierkorb verschieben?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Möchten Sie %n Objekt wirklich in den Papierkorb verschieben?</numerusform>
            <numerusform>Möchten Sie %n Objekte wirklich in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>„%1“ wurde nicht in den Papierkorb gelegt: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>„%1“ kann nicht in den Papierkorb gelegt werden (%2).
Endgültig löschen? Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>„%1“ wurde nicht gelöscht: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Farbüberlagerung</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Schlagschatten</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Schatten nach innen</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Glanz</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Schein nach außen</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Schein nach innen</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Abgeflachte Kante</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Kante außen</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspektivischer Schatten</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 wiederholen</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Zustand wechseln</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Automatisch gespeichert</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Zustände löschen</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Gruppe beenden</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Neue Hilfslinien</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Frei transformieren</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Auswahldaten gesperrt</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Alle Ebenendaten gesperrt</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Ebene nicht zugänglich</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Ebenendaten sind keine Rasterdaten</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Farbdaten der Ebene gesperrt</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Farbkanal in den „Fülloptionen“ deaktiviert</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Alphakanal der Ebene gesperrt</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Ebenenmaske gesperrt</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Deckkraft Schatten</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Deckkraft Lichter</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Schwelle</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Farbüberlagerung</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Schlagschatten</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Glanz</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Schein nach außen</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Schatten nach innen</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Unterfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Schein nach innen</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Unterfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Schwelle</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspektivischer Schatten</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Aktuelle Farbe: klicken, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Dämpfung</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Abgeflachte Kante</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Kante außen</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Diese Ebene</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Darunter liegende Ebene</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPSDClass</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Ebenen</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>Nuvel-Optionen</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Erneut auswählen</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Auswahl kopieren</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Alpha zur Auswahl hinzufügen</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Alpha von der Auswahl abziehen</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Alpha mit Auswahl schneiden</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Maske zur Auswahl hinzufügen</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Maske von der Auswahl abziehen</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Maske mit Auswahl schneiden</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Hilfslinien löschen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Kanäle füllen</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Neue Ebene</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Ebenen gruppieren</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Neue künstlerische Ebene</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Neue Ebene „%1“</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Neue Ebenenmaske</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Ebeneneffekt „%1“ hinzufügen</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Ebene duplizieren</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Ebenen duplizieren</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Ebene kopieren</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Ebenen kopieren</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Ebeneneffekt duplizieren</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Ebeneneffekte duplizieren</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Ebeneneffekt kopieren</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Ebeneneffekte kopieren</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Ebenenmaske kopieren</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Ebenen entfernen</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Ebenenmaske entfernen</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Ebeneneffekt entfernen</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Ebeneneffekte entfernen</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Ebene entfernen</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Gruppierung aufheben</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Alle zusammenfügen</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Sichtbare zusammenfügen</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Gruppe zusammenfügen</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Ebenen zusammenfügen</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>In den Vordergrund</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Nach vorne</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Nach hinten</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>In den Hintergrund</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Ebene rastern</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Ebenenmaske anwenden</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Auswahl fixieren</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Auswahl lösen</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Fixierung geändert</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Ebenenmaske deaktivieren</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Ebenenmaske aktivieren</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Maske verbinden</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Maskenverbindung lösen</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Effekt deaktivieren</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Effekt aktivieren</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Alle Effekte deaktivieren</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Alle Effekte aktivieren</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Ebene einblenden</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Ebene ausblenden</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Ebenen einblenden</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Ebenen ausblenden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Neue Ebene durch Ausschneiden</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Neue Ebene durch Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Arbeitsbereich nicht festgelegt</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Arbeitsbereich in einer Transaktion</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Übergang</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Frage, Warnung oder Meldung</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Vorgabe laden...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Vorgabe speichern...</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Zentimeter</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Pica</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
</context>
<context>
    <name>Nuvel::GPU::FastViewport</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Die Grafikkarte &lt;%1&gt; bietet nicht, was die Ansicht braucht:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Zu kleine Texturgröße: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Zu wenige Textureinheiten: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Texturformat nicht unterstützt: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Der Grafikbeschleuniger lässt sich nicht starten:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Es wurde kein 3D-Grafikbeschleuniger gefunden.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Bitte senden Sie die Protokolldatei &quot;%1&quot; an %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Alle Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Zu öffnende Datei wählen</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Eine oder mehrere zu öffnende Dateien wählen</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>Beim Speichern in diesem Format geht verloren: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Farbprofil</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF-, IPTC- und XMP-Metadaten</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Programmspezifische Daten</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Schnappschüsse</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>Die Bittiefe ändert sich</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Der Farbraum ändert sich</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Nuvel-Informationen</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Schnappschüsse</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Bittiefe</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Ebeneninhalt</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Ebeneneffekte</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Gesperrte Transparenz</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Auswahlen</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Textformatierung</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Teile der Metadaten</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Bearbeitungszustand</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Farbprofil</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF-, IPTC- und XMP-Metadaten</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Programmspezifische Daten</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Schnappschüsse</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Der Farbraum ändert sich</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>Die Bittiefe ändert sich</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Einstellungs-, Mal- und Vektorebenen (als Pixel oder leere Ebenen erhalten)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Ebeneneffekte</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Gesperrte Transparenz von Ebenen</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Auswahlen</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Textformatierung (Überstrich, Wortabstand, leere Texte, eine andere Textauflösung als die des Dokuments)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Teile der Metadaten (Werte, die das Format nicht aufnimmt)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>Die bearbeitete Maske und die ausgewählten Ebeneneffekte</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Helligkeit/Kontrast</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Gradationskurven</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Farbton/Sättigung</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Tonwertkorrektur</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Schwellenwert</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Komprimieren (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Zeilenreihenfolge umkehren</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>BMP-Optionen</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>HDR-Optionen</translation>
    </message>
</context>
<context>
    <name>SaveOptionsJpegClass</name>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>JPEG-Optionen</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced (Zeilensprung)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>PNG-Optionen</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Bytereihenfolge</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Aufteilung</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Intel (LSB)</source>
        <translation>Intel (LSB)</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Verschachtelt (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG-Qualität</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Pro Kanal (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Pixelreihenfolge</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Zeilen pro Streifen</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>In Streifen</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Kachelhöhe</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Kachelbreite</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>In Kacheln</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Ganz</translation>
    </message>
</context>
</TS>
