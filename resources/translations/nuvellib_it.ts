<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>Impossibile aprire %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 non è un'immagine che questo programma sa leggere</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 è più grande di quanto questo programma sappia leggere (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 è danneggiato: i suoi dati non seguono il suo formato</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 è danneggiato: il file finisce prima che l'immagine sia completa</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 è danneggiato: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 non contiene alcuna immagine</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>Impossibile leggere le dimensioni dell'immagine</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Tipi di immagine</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostra opzioni</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Nascondi opzioni</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato di file non valido</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Tag TIFF non valido!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annullato dall'utente</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>File troppo grande: %1 è %2, il limite è %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>Il livello di testo &quot;%1&quot; non può essere salvato: il suo raster conterrebbe %2 pixel, più dei %3 che un file può contenere</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Errore di lettura!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Errore di posizionamento!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Eccezione sconosciuta</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Errore di scrittura!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>I file RAW della fotocamera %1 non sono supportati</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>File danneggiato!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>Impossibile creare ArwFileStruct!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>La larghezza dell’immagine è zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>L’altezza dell’immagine è zero!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>Il documento misura %1 x %2 pixel, ma la sua immagine unita misura %3 x %4 pixel.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profondità di bit non valida!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Tipo di colore non valido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Metodo di compressione sconosciuto!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Metodo di filtro sconosciuto!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Metodo di interlacciamento sconosciuto!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Errore CRC!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Lettura oltre la fine del file!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Dimensione del blocco non valida!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Dimensione della tavolozza non valida!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Manca il blocco «IDAT»!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Manca il blocco «IEND»!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Manca il blocco «PLTE»!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>Il blocco «IHDR» deve venire per primo!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Blocco «IHDR» duplicato!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Blocco critico sconosciuto «%1»!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Tipo di blocco non valido!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Metodo di compressione del profilo sconosciuto!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Errore di lettura</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>File PNG danneggiato: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Spazio colore non supportato!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profondità di bit non supportata!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compressione non supportata: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>Il livello del bianco %1 non è sopra il livello del nero %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>Il livello del bianco %1 supera il valore massimo di un campione a %2 bit.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>La matrice dei colori non distingue i colori.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Un bilanciamento analogico di %1 non è un guadagno.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>L'esposizione di base non è un numero.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Solo %1 dei %2 livelli di campionamento cadono tra il livello del nero e quello del bianco: l'immagine può risultare quasi bianca o nera.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>L'esposizione di base di %1 EV è estrema: l'immagine può risultare quasi bianca o nera.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>Il punto di bianco (%1 K, tinta %2) è fuori dalla gamma delle luci: l'immagine può risultare di un solo colore.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>Il tag %1 non ha valori.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>Il tag %1 è memorizzato con il tipo di campo sconosciuto %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>Il tag %1 è memorizzato con il tipo di campo %2, che non contiene testo.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>Il tag %1 punta a %2, a una directory senza voci.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>Il record %1 (0x%2) indica i bordi da %3 a %4 in orizzontale e il bordo superiore %5, che non stanno dentro il suo sensore di %6 per %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>Il record %1 (0x%2) pone i dati del sensore a %3 byte dentro il record %4 (0x%5) di %6 byte.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>La tabella dei record dello heap radice ha spazio per %1 record, e il suo conteggio indica %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>i suoi %1 byte non sono un numero intero di valori di %2 byte</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>a %1, sopra i dati del record %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>riporta a un heap in lettura o si trova a più di %1 heap di profondità</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>il suo heap di %1 byte non contiene una tabella dei record utilizzabile dal lettore (i suoi ultimi quattro byte indicano %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>è lungo %1 byte, troppo poco per un heap di record</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>Il record %1 (0x%2) lascia un’area visibile di %3 x %4 siti del suo sensore di %5 per %6, non da 2 x 2 a 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>Il tag %1, di %2 valori, punta con il suo valore %3 a %4, oltre la fine del file di %5 byte.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Il campo di intestazione %1 punta a %2, oltre la fine del file di %3 byte.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>I campi di intestazione %1 e %2 indicano %3 byte a %4, dove non inizia alcuna immagine JPEG.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>Il JPEG incorporato di %1 byte a %2 (i campi di intestazione %3 e %4) non contiene metadati.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>Il record %1 va oltre la fine della sua directory di %2 byte (il campo di intestazione %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>Il record %1 compare due volte nella directory Fuji, con altri valori.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>il suo valore %1 è il colore %2, non uno da 0 a 3 (rosso, verde, blu, verde)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>i suoi colori non contengono rosso, verde e blu almeno una volta ciascuno</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>Il tag %1 è memorizzato con il tipo di campo %2 (%3), che non ha (è %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>Il record %1 va oltre la fine della sua directory.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>La precisione di 15 bit del JPEG senza perdita indica un raw piccolo di 4-6 componenti, ma il frame ne ha %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>Manca il tag %1.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Profondità di bit non supportata: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>I valori del tag %1 si trovano oltre la fine del file.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>I dati dell’immagine sono danneggiati: il flusso termina prima della sua ultima riga, all’interno dei %1 byte della sua striscia.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>Il tag %1 punta a %2, dove non inizia alcun flusso JPEG senza perdita.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>Il tag %1 punta a %2, a un flusso JPEG senza perdita la cui intestazione non si può leggere.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>Il tag %1 contiene %2: fasce di %3 colonne, dove le righe del sensore ne contengono %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>Il tag %1 indica un sensore di %2 x %3 siti, più dei %4 campioni del flusso JPEG senza perdita.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>Il tag %1 contiene %2, le cui fasce esterne non contengono i margini del sensore di %3 e %4 colonne.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>Il tag %1 contiene %2, le cui fasce non contengono unità intere di %3 campioni.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>Il tag %1 contiene %2 byte, dove %3 x %4 campioni di %5 bit ne occupano %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>Il tag %1 contiene %2 byte, dove il blocco fino alla fine del suo fotogramma di %3 x %4 campioni ne occupa %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Il tag %1 punta a %2, oltre la fine del file di %3 byte.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>Il tag %1 contiene %2, che non si trova all’interno dell’immagine di %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>Il tag %1 contiene %2, fuori dall’intervallo da %3 a %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>La directory %1 va oltre la fine del file.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>L’immagine di %1 x %2 punti è più piccola di 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>La precisione JPEG senza perdita di %1 bit è fuori da 2 a 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>Il tag %1 ha %2 valori dove ne servono %3.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>La tabella di linearizzazione non ha voci.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>La tabella di linearizzazione porta ogni campione a un solo livello: l'immagine risulta di un solo colore.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>Il tag %1 non può essere usato (%2): l'immagine viene sviluppata senza di esso.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>contiene %1 valori dove ne servono %2</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>contiene 1 valore dove ne servono %1</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>contiene %1 valori dove ne serve 1</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>contiene %1 voci dove se ne leggono al massimo %2</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>livelli solo fino a %1, con un livello del bianco di %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>punta %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>a 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>a IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>indietro nella directory che lo contiene</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>contiene %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>è memorizzato con il tipo di campo %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>un livello di 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>le lunghezze di codice %1, che non formano un codice prefisso</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>a %1, dove non inizia alcuna nota del produttore Pentax</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>Il bilanciamento del bianco lascia a un piano di colore quasi nessuna luce: l'immagine può risultare di un solo colore.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Una profondità di %1 bit supera i %2 bit che i campioni contengono.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>La profondità %1 è inferiore ai %2 bit minimi contenuti nei campioni.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>Il record %1 si trova fuori dal suo heap.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>Il record %1 si trova oltre la fine del file.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>Il record %1 si sovrappone alla tabella dei record del suo heap.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>I dati dell’immagine sono danneggiati (campioni oltre i loro %1 bit: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>L'immagine è risultata di un solo colore da dati del sensore che variano: i livelli o i tag di colore del file potrebbero essere danneggiati.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Campioni per pixel non supportati: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Configurazione planare non supportata</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Disposizione del filtro colore non supportata</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Interpretazione fotometrica non supportata: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Il salvataggio in questo formato non è supportato</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Impossibile creare PsdFileStruct!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Impossibile creare RafFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Tag non valido!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Impossibile creare Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Impossibile creare SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Dimensione dell’immagine non supportata!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Tipo di campione non supportato!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>Il file termina all’interno della sua directory al byte %1 (dei suoi %2 byte): i tag i cui valori sono oltre la fine sono stati tralasciati</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 e YResolution %3/%4 non sono risoluzioni (un numeratore o un denominatore pari a 0): sono stati presi %5 pixel per pollice</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>Il file termina prima che l’immagine sia completa (la sua directory al byte %1 va oltre la fine dei suoi %2 byte)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Formato dei campioni non supportato: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Tipo di campione non supportato: indici di tavolozza con segno</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Tipo di campione non supportato: interi con segno a %1 bit</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Nella cartella:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Seleziona il file da aprire</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Seleziona i file da aprire</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Crescente</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Decrescente</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rinomina</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostra file &amp;nascosti</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>Nuova &amp;cartella</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 esiste già. Sostituirlo?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>Il nome %1 è troppo lungo: il file system di questa cartella accetta nomi di al massimo %2 byte, e questo ne ha %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File non trovato.
Verificare che il nome del file indicato sia corretto.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Attenzione! Dati persi:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>Impossibile creare la cartella %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 non è un cestino utilizzabile</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>Impossibile scrivere le informazioni del cestino: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>Il cestino contiene troppi elementi con quel nome</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 non esiste</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 è nel cestino</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 non è stato eliminato del tutto</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>I record dei livelli sono danneggiati; l'immagine unita è stata caricata come un solo livello.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Alcuni record dei livelli sono danneggiati e sono stati omessi.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Livelli conservati solo come pixel (livelli di regolazione, riempimento, forma, oggetto avanzato o testo): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Tavole da disegno conservate come gruppi di livelli: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Livelli conservati senza le loro maschere vettoriali: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Livelli conservati senza le loro maschere di ritaglio: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Livelli di testo ridisegnati dal loro testo, diversi dai pixel del file: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Livello &quot;%1&quot;: un canale danneggiato è stato omesso.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Livello &quot;%1&quot;: i suoi dati aggiuntivi contengono un blocco senza firma al byte %2: ciò che segue è stato omesso.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Livello &quot;%1&quot;: il suo tipo di sezione è %2, che il formato non definisce: è stato preso come gruppo.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Livello &quot;%1&quot;: il suo blocco di sezione non contiene una firma prima della sua chiave del metodo di fusione: la chiave è stata omessa.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>Le informazioni dei livelli indicano una lunghezza di %1 byte dove i loro record e i dati dei canali ne occupano %2, cosa che nessun riempimento spiega: ciò che segue è stato letto dal punto in cui finisce quella lunghezza.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>La sezione dei livelli e delle maschere contiene un blocco senza firma al byte %1: ciò che segue è stato omesso.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>La sezione dei livelli e delle maschere contiene al byte %1 una lunghezza che oltrepassa la sua fine al byte %2: ciò che segue è stato omesso.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Livello &quot;%1&quot;: la sua regolazione (tipo %2) non può essere letta; il livello è stato caricato senza di essa.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Livello &quot;%1&quot;: il metodo di fusione %2 è sconosciuto; il livello viene fuso come Normale.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Livello &quot;%1&quot;: il metodo di fusione %2 di un effetto è sconosciuto; l&apos;effetto viene fuso come Normale.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Impossibile creare CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>Impossibile creare PefFileStruct!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Dimensione dell’immagine errata!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Riga della risoluzione errata!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Impossibile creare JpegFileStruct!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>File BMP danneggiato: l’intestazione informativa di %1 byte va oltre la fine del file</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>La striscia %1 contiene %2 byte dei %3 richiesti dalle sue righe.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>Il riquadro %1 contiene %2 byte dei %3 richiesti dai suoi campioni.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>La maschera di campo di bit 0x%1 non è una sola sequenza di bit.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>La maschera di campo di bit 0x%1 va oltre i %2 bit di un pixel.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>Le maschere di campo di bit 0x%1 e 0x%2 si sovrappongono.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>I dati dell’immagine sono danneggiati (%1; avvisi: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>la directory memorizza %1 strisce dove la sua dimensione ne richiede %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>la directory memorizza %1 riquadri dove la sua dimensione ne richiede %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>File JPEG danneggiato: %1 byte non possono contenere le scansioni di %2 x %3 pixel</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Il file è sequenziale!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>Il file termina prima che l’immagine sia completa (una scansione delle sue %1 righe è troncata)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>Il file termina prima che l’immagine sia completa (mancano le righe da %1 a %2 di %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>I dati dell’immagine sono danneggiati (libjpeg: «%1»; avvisi: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>I dati dell’immagine sono danneggiati (libtiff: «%1»; avvisi: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>La striscia %1 non può essere decodificata con la sua compressione %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>Il riquadro %1 non può essere decodificato con la sua compressione %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: «%1»)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>I dati dell’immagine sono danneggiati (indici di colore oltre le %1 voci della tavolozza, fino a %2; pixel: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>I dati dell’immagine sono danneggiati (codici run-length oltre la fine della loro riga, tralasciati; righe: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>Intestazione BMP non supportata!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Compressione non supportata!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>Il profilo colore incorporato non può essere letto (%1): non è stato usato e i colori potrebbero essere errati.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>non è un profilo ICC</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>la sua intestazione è danneggiata</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>la sua tabella dei tag è danneggiata</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>il suo tag &apos;%1&apos; va oltre la sua fine</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>il suo tag &apos;%1&apos; è danneggiato</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>non contiene tag</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>non contiene dati</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>descrive colori %1, non %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>in scala di grigi</translation>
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
        <translation>è troncato: ci sono %1 dei suoi %2 byte</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>i suoi dati compressi sono danneggiati</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>supera i %1 byte accettati dai lettori</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>La risoluzione di %1 per %2 pixel per pollice supera ciò che il campo %3 contiene: è stata scritta come %4 per %5 pixel per pollice</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>i suoi segmenti JPEG sono numerati contro le regole, segmento %1 di %2, e fuori dal loro ordine di memorizzazione</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>i suoi segmenti JPEG sono numerati contro le regole, segmento %1 di %2, e contengono %3 byte, non i %4 indicati dalla sua intestazione</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>inizia al byte %1, oltre i %2 byte del file</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Livelli conservati senza la loro opacità riempimento: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Livelli conservati senza la loro foratura: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>I metadati EXIF sono stati tralasciati: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>I metadati GPS sono stati tralasciati: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>I metadati di interoperabilità EXIF sono stati tralasciati: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Livelli conservati senza i loro effetti livello: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>la risoluzione</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>la trasparenza</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>il colore di sfondo</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>la data di modifica</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>il suo testo</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>il blocco &apos;%1&apos; non supera il controllo CRC; non usato: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>il blocco &apos;%1&apos; ha una lunghezza errata (%2 byte); non usato: %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>il blocco &apos;%1&apos; contiene un valore non valido; non usato: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>il blocco &apos;%1&apos; compare %2 volte; è stato usato solo il primo</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>Il file è danneggiato (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>i dati dell’immagine contengono più delle righe dell’immagine</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>seguono dati dopo la fine dei dati d’immagine compressi</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>File PNG danneggiato: una riga dei dati dell’immagine ha il tipo di filtro sconosciuto %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>il blocco «%1» che chiude il file è danneggiato: nulla dell’immagine dipende da esso</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>i dati dell’immagine compressi finiscono prima del loro valore di controllo</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Livelli conservati senza i loro metodi di fusione: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Livelli conservati senza la densità o la sfumatura della loro maschera: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>i suoi dati dei pixel iniziano al byte %1, dentro le sue intestazioni, che finiscono al byte %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>Il file finisce prima che l’immagine sia completa (la sua ultima riga è troncata)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>le sue risorse d’immagine si fermano al byte %1, prima che la loro sezione finisca al byte %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>le sue risorse d’immagine non tornano: quelle dal byte %1 in poi sono state tralasciate</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>la sua immagine unita ha il codice di compressione %1, che non è nessuno di quelli del formato; i suoi dati sono stati letti così come sono</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>il suo tag &apos;%1&apos; compare %2 volte</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>è un profilo della classe &apos;%1&apos;, che non descrive i colori di un&apos;immagine</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>il suo spazio di connessione &apos;%1&apos; non è né XYZ né Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>non ha il tag &apos;%1&apos;, che un profilo della classe &apos;%2&apos; richiede per colori %3</translation>
    </message>
    <message>
        <source>input</source>
        <translation>ingresso</translation>
    </message>
    <message>
        <source>display</source>
        <translation>monitor</translation>
    </message>
    <message>
        <source>output</source>
        <translation>uscita</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>spazio colore</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>collegamento dispositivi</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>astratto</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>colori con nome</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>lo spazio colore</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>la gamma</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>il profilo colore</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>la tavolozza suggerita</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>il blocco &apos;%1&apos; non ha posto in un&apos;immagine in scala di grigi; non è stato usato</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>il blocco &apos;%1&apos; non ha posto in un&apos;immagine con canale alfa; non è stato usato</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>l&apos;intento di rendering</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>la riga %1 del canale %2 della sua immagine unita non si decodifica dai %3 byte indicati dal suo conteggio di byte</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>i dati zip della sua immagine unita: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>non si decomprimono (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>si decomprimono in più dei %1 byte che servono alle sue righe</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>finiscono prima del loro flusso, dopo %1 dei %2 byte che servono alle sue righe</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>si decomprimono in %1 byte, dove le sue righe ne richiedono %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>la sua immagine unita contiene %1 byte di righe dove i suoi canali ne richiedono %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>la sua risorsa immagine %1 contiene %2 byte, meno dei %3 occupati dai suoi campi; è stata tralasciata</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>I dati dell'immagine finiscono prima con il loro codice di fine bitmap, dopo %1 delle %2 righe: le righe non date sono state riempite con il primo colore della tavolozza.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>il blocco '%1' ha %2 voci, più delle %3 di un'immagine a %4 bit: le voci dopo le prime %3 non sono state usate</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>il metodo di compressione %2 del blocco '%1' è sconosciuto: %3 non è stato usato</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>Il profilo colore incorporato è ambiguo (%1): i colori potrebbero essere errati.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>i suoi segmenti JPEG contengono il segmento %1 di %2 più di una volta, con dati diversi; è stato usato il primo di ciascuno nel file</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>L&apos;immagine è di %1 x %2 pixel: %3 ammette al massimo %4 pixel per lato</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 la ammette)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 la ammettono)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>La scrittura in %1 non è riuscita: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>Il file incorpora %1 profili colore dove ne contiene uno: è stato usato %2, e i colori potrebbero essere errati.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>l&apos;ultimo di essi</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>è memorizzato con il tipo di campo %1, che non ha (è %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>contiene %1 valori dove ne servono da %2 a %3</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>a %1, dentro l’intestazione del file</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>a %1, dentro la propria directory</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>è memorizzato con il tipo di campo %1 e contiene %2, che non è un intero da %3 a %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>Il tag %1 non può essere usato (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>i suoi valori si trovano oltre la fine del file</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>è memorizzato con il tipo di campo sconosciuto %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>è memorizzato con il tipo di campo %1, che non contiene testo</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>Il tag %1 è memorizzato con il tipo di campo %2: se ne prendono i valori interi.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>Il tag LinearizationTable non può essere usato (%1), e senza di esso il livello del bianco %2 supera il valore massimo di un campione a %3 bit.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>Il livello del bianco %1 (tag WhiteLevel) non è sopra il livello del nero %2 (tag BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>Il livello del bianco %1 (tag WhiteLevel) supera il valore massimo di un campione a %2 bit.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>Il tag %1 punta a %2, dentro l’intestazione del file.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>una griglia di %1 x %2 x %3 divisioni</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>è memorizzato con il tipo di campo %1 e contiene %2, che non è un numero ammesso dal tag</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>contiene %1, fuori dall’intervallo da %2 a %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>indica %1 bit mentre l’unica striscia di %2 byte contiene %3 x %4 campioni da 12 bit</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>Il livello del bianco %1 non è sopra il livello del nero %2 (tag %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>Il valore del tag %1 (directory %2) si trova oltre la fine del file: è stato tralasciato</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>il valore del suo tag ICCProfile si trova oltre la fine del file</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 non è un'unità di risoluzione (1 nessuna, 2 pollice, 3 centimetro): sono stati presi %2 pixel per pollice</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 non è una risoluzione (un valore minore di 0): sono stati presi %4 pixel per pollice</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>Il valore di %1 si trova oltre la fine del blocco EXIF: sono stati presi %2 pixel per pollice</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>La sezione dei livelli e delle maschere indica una lunghezza di %1 byte dove il suo contenuto ne occupa %2: è stata letta secondo il suo contenuto</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Spazio colore non supportato: %1 (fotometria %2, compressione %3), colori CIE XYZ in virgola mobile che questo programma non legge</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Spazio colore non supportato: %1 (fotometria %2), immagini che questo programma non legge</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>il suo valore %1 è memorizzato come %2/0, che non è un numero</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>il suo valore %1 è il colore %2, non uno da 0 a 2 (rosso, verde, blu)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>Il tag %1 non può essere usato (%2): il bilanciamento del bianco della fotocamera non può essere usato.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>la sua x %1 e la sua y %2 non sono di alcun colore (ciascuna sopra 0, la loro somma sotto 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>Il tag %1 contiene %2 byte, dove %3 x %4 campioni di %5 bit, ciascuno in una parola di %6 bit, ne occupano %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Lunghezza del marcatore non valida</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Impossibile creare Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>Impossibile creare OrfFileStruct!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Impossibile creare TiffFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Dimensione del riquadro non supportata!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>Manca il tag PhotometricInterpretation: i suoi campioni (%1 per pixel) sono stati letti come %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>Il tag Predictor %1 non appartiene alla Compression %2: i campioni sono stati letti come sono memorizzati, senza annullare la predizione</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Livello &quot;%1&quot;: il suo byte di ritaglio è %2, che il formato non definisce: è stato preso come ritagliato.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Livello &quot;%1&quot;: la sua chiave del metodo di fusione %2 non è nessuna di quelle definite dal formato: è stato disegnato come normale.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Livello &quot;%1&quot;: i suoi intervalli di fusione occupano %2 byte, non un numero intero di intervalli: %3 byte non sono stati letti.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>la riga %1 della striscia CCITT RLEW %2 contiene bit che non sono il codice di alcuna sequenza</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>le sequenze della riga %1 della striscia CCITT RLEW %2 vanno oltre i suoi %3 pixel</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>la striscia CCITT RLEW %2 termina all’interno della sua riga %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>la sua versione %1 è successiva all’ultima versione dell’ICC (5.0), di cui potrebbe non contenere i tag</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Livello %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppo %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Selezione %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Punto di controllo %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Eliminare il gruppo «%1» e il suo contenuto o solo il gruppo ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Gruppo e contenuto</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Solo gruppo</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Modalità '%1' non supportata.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>Il file non è un file di preimpostazioni.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>Il file non è un file di preimpostazioni della versione 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>Il file contiene più di %1 preimpostazioni.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Una preimpostazione contiene più di %1 opzioni.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>Il file non è un file di contorni.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>il file non è un file di contorni</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>il file è danneggiato: finisce prima che i contorni siano completi</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>il file è danneggiato alla riga %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salva immagine con nome</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Informazioni sul programma</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in serie</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Condividi</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Apri immagine&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apre un file immagine da dipingere.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Salva immagine con nome&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Salva l'immagine dipinta in un file.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Stampa&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Stampa l'immagine dipinta.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guida&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apre la guida del programma.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Informazioni sul programma&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra la versione e il produttore del programma.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Applica&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Applica il dipinto all'immagine e chiude la finestra.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preferenze&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apre le impostazioni del programma.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Esegui&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Dipinge l'intera immagine con le impostazioni attuali.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Annulla&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Annulla l'ultima modifica.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ripeti&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ripete la modifica annullata.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Elaborazione in serie&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Dipinge un intero gruppo di file immagine con le stesse impostazioni.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Condividi&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pubblica l'immagine dipinta su un servizio web.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferenze...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Aiuto...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>Sito web di NUVEL</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>Informazioni su NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Vai al sito di %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nuovo...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salva...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>S&amp;tampa...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Elaborazione in serie...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Cancella recenti</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Condividi su %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>si è bloccato</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>L&apos;accesso a un servizio web richiede un account utente normale: il browser di accesso non viene eseguito come root (l&apos;amministratore) e la sua protezione non viene mai disattivata. Avvia il programma con il tuo utente per condividere il dipinto.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>Il browser di accesso non è disponibile: non è possibile caricare il suo modulo %1.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>Non è stato possibile avviare il browser di accesso (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>manca il programma %1</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>non si è avviato entro 45 secondi</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>è terminato con lo stato %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>La condivisione su %1 richiede l&apos;id client che %1 assegna a questo programma, e non ne è impostato nessuno. Imposta &quot;clientId&quot; (e &quot;clientSecret&quot; dove %1 lo fornisce) nel gruppo [%1] di %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Scrivi qualcosa:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Seleziona il blog:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Seleziona l&apos;album:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creazione di un nuovo album...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Realizzato con </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Pubblicazione su %1</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>Il servizio non ha risposto in tempo.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>La risposta del servizio era troppo grande.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annullato dall&apos;utente</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>Impossibile verificare il certificato del servizio.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>Impossibile raggiungere il servizio.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparazione dell&apos;immagine...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Premi «Accedi» per accedere a %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Si è verificato un errore!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connessione...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Cartella di destinazione</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Immagine pubblicata. Premi «Mostra» per vederla</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Accesso effettuato come </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Questo prodotto usa l&apos;API di Flickr ma non è approvato né certificato da Flickr.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Pubblica per conto di </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>Il programma richiede l&apos;accesso ai tuoi album fotografici e il permesso di pubblicazione per caricare foto per tuo conto</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Ferma</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Non applicare</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Applica</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Applicare le modifiche a %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Applicare le modifiche?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Non salvare</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Salvare le modifiche?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Seleziona colore</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Adatta immagine</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navigatore&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Qui puoi spostarti nell'immagine e scalarla. La cornice mostra la parte dell'immagine ora visibile nella finestra immagine.&lt;/p&gt;&lt;p&gt;Trascina la cornice per rendere visibili altre parti dell'immagine.&lt;/p&gt;&lt;p&gt;Usa il cursore o i pulsanti &lt;b&gt;+&lt;/b&gt; e &lt;b&gt;-&lt;/b&gt; per scalare l'immagine.&lt;/p&gt;&lt;p&gt;Il menu a tendina mostra alcuni coefficienti usati di frequente.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Riduci scala</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Aumenta scala</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data modifica</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Proprietà immagine</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Pubblicazione</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Carica</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passante</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolvi</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Scurisci</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Moltiplica</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Brucia colore</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Schiarisci</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Scolora</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Scherma colore</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Scherma lineare</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sovrapponi</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luce soffusa</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luce intensa</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenza</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Esclusione</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividi</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Livello superiore</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nuova cartella</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Elenco</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniature</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>Spostare davvero «%1» nel cestino?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Spostare davvero %n elemento nel cestino?</numerusform>
            <numerusform>Spostare davvero %n elementi nel cestino?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>«%1» non è stato spostato nel cestino: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>«%1» non può essere spostato nel cestino (%2).
Eliminarlo definitivamente? L'operazione non si può annullare.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>«%1» non è stato eliminato: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Sovrapposizione colore</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombra esterna</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombra interna</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satina</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Bagliore esterno</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Bagliore interno</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Traccia colore</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Smusso</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Smusso esterno</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombra prospettica</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Annulla %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Ripeti %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Alterna stato</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Salvataggio automatico</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Elimina stati</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Termina gruppo</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Nuove guide</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Trasformazione libera</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Dati della selezione bloccati</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Tutti i dati del livello bloccati</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Livello non accessibile</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>I dati del livello non sono raster</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Dati colore del livello bloccati</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Canale colore disattivato in «Opzioni di fusione»</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Canale alfa del livello bloccato</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Maschera di livello bloccata</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacità ombra</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacità luce</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smussa</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitudine</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondità</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Soglia</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posizione</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Sovrapposizione colore</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombra esterna</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Satina</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverti</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Bagliore esterno</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombra interna</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Bagliore interno</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Traccia colore</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smussa</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Soglia</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posizione</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombra prospettica</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Colore attuale: fai clic per sceglierne un altro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Attenuazione</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitudine</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smussa</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Smusso</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Smusso esterno</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canali</translation>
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
        <translation>Fondi se</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Questo livello</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Livello sottostante</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>Opzioni Nuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleziona</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Riseleziona</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverti selezione</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Elimina selezione</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Copia selezione</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Aggiungi alfa alla selezione</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Sottrai alfa dalla selezione</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Interseca alfa con la selezione</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Aggiungi maschera alla selezione</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Sottrai maschera dalla selezione</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Interseca maschera con la selezione</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Cancella guide</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Riempi canali</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Nuovo livello</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Raggruppa livelli</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Nuovo gruppo</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Nuovo livello artistico</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Nuovo livello «%1»</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Nuova maschera di livello</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Aggiungi effetto di livello «%1»</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Duplica livello</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Duplica livelli</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Copia livello</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Copia livelli</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Duplica effetto di livello</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Duplica effetti di livello</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Copia effetto di livello</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Copia effetti di livello</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Copia maschera di livello</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Rimuovi livelli</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Rimuovi maschera di livello</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Rimuovi effetto di livello</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Rimuovi effetti di livello</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Rimuovi livello</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Separa livelli</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Unisci tutto</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Unisci visibili</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Unisci gruppo</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Unisci livelli</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>Porta in primo piano</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Porta avanti</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Porta indietro</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>Porta in fondo</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Rasterizza livello</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Applica maschera di livello</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Blocca selezione</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Sblocca selezione</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Blocco modificato</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Disattiva maschera di livello</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Attiva maschera di livello</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Collega maschera</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Scollega maschera</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Disattiva effetto</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Attiva effetto</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Disattiva tutti gli effetti</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Attiva tutti gli effetti</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Mostra livello</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Nascondi livello</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Mostra livelli</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Nascondi livelli</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Nuovo livello tramite taglio</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Nuovo livello tramite copia</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Area di lavoro non definita</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Area di lavoro in una transazione</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transizione</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Domanda</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Domanda, avviso o messaggio</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preimpostazioni</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Carica preimpostazione...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Salva preimpostazione...</translation>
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
        <translation>Pollici</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimetri</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimetri</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punti</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Pica</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Percentuale</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 byte</translation>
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
        <translation>La scheda grafica &lt;%1&gt; non offre ciò che serve alla vista:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Dimensione delle texture troppo piccola: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Unità di texture insufficienti: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato di texture non supportato: %1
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
        <translation>Impossibile inizializzare l&apos;acceleratore grafico:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Non è stato trovato alcun acceleratore grafico 3D.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Invia il file di registro &quot;%1&quot; a %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>non è stato possibile scrivere il file</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Tutte le immagini (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Scegli il file da aprire</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Scegli uno o più file da aprire</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Salva file</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>Il salvataggio in questo formato perde: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Profilo colore</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadati EXIF, IPTC e XMP</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Dati specifici del programma</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Istantanee</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profondità di bit cambia</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Lo spazio colore cambia</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Informazioni Nuvel</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Istantanee</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Spazio colore</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profondità di bit</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Contenuto dei livelli</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Effetti di livello</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Trasparenza bloccata</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selezioni</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Formattazione del testo</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Parte dei metadati</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Stato di modifica</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Profilo colore</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadati EXIF, IPTC e XMP</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Dati specifici del programma</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Istantanee</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Lo spazio colore cambia</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profondità di bit cambia</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Livelli di regolazione, di pittura e vettoriali (mantenuti come pixel o livelli vuoti)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Effetti di livello</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Trasparenza bloccata dei livelli</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Selezioni</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Formattazione del testo (sopralineato, spaziatura tra le parole, testi vuoti, una risoluzione del testo diversa da quella del documento)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Parte dei metadati (valori che il formato non contiene)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>La maschera in modifica e gli effetti di livello selezionati</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Luminosità/Contrasto</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Bilanciamento colore</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Tonalità/Saturazione</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverti</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizza</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Soglia</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Comprimi (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Inverti l’ordine delle righe</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>Opzioni BMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>Opzioni HDR</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualità</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>Opzioni JPEG</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Compressione</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlacciato</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>Opzioni PNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Ordine dei byte</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compressione</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Suddivisione</translation>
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
        <translation>Interfogliato (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualità JPEG</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Per canale (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Ordine dei pixel</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Righe per striscia</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>A strisce</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Altezza del riquadro</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Larghezza del riquadro</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>A riquadri</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Intera</translation>
    </message>
</context>
</TS>
