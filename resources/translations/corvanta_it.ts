<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>Il dipinto è stato fatto prima che le impostazioni dei tratti o le linee di direzione dei tratti fossero cambiate, ed è stato ritoccato con i pennelli. Usare il dipinto così com'è o dipingerlo di nuovo con le impostazioni attuali (il lavoro a pennello va allora perso)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>Il dipinto è stato fatto prima che le impostazioni dei tratti o le linee di direzione dei tratti fossero cambiate. Usare il dipinto così com'è o dipingerlo di nuovo con le impostazioni attuali?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;Usarlo così com'è</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Dipingere di nuovo</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>La foto viene riletta alla nuova dimensione di lavoro, e il dipinto e il suo lavoro a pennello vanno persi. Rileggerla ora? (Altrimenti la nuova dimensione vale dal prossimo avvio.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>Non ci sono preset propri da esportare. Salva prima le impostazioni come preset (Salva, sotto l'elenco dei preset).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Eliminare il preset «%1»?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Nessun preset: «%1» è stato eliminato</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Salva le impostazioni come il preset di nome:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Salva preset</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Scegli un preset o regola i tratti; l'anteprima mostra il rettangolo. Esegui dipinge l'intera immagine, Applica la restituisce.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Sovrascrivere il preset «%1»?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>Non è stato possibile riscrivere il dipinto nell&apos;immagine. La finestra resta aperta con il dipinto.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>Il dipinto non può essere scritto nella sua destinazione: %1. La finestra resta aperta con il dipinto: premi di nuovo Applica quando potrà essere scritto.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Errore nell’apertura della libreria di texture</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Errore nel caricamento dei dati immagine dall’applicazione host</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pennello storia&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ripristina parti del dipinto o dell'originale.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pennello a olio&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Dipinge a olio con il colore scelto sul risultato.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Strumento Mano&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Sposta la parte visibile dell'immagine. Doppio clic: tutta l'immagine.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Strumento Zoom&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clic per ingrandire, con Alt per ridurre. Doppio clic: 100%.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Pennello storia</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Pennello a olio</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Strumento Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Strumento Zoom</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dopo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra il dipinto. Qui lo ritoccate con i pennelli.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Prima&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra la foto così com'è. Qui scegliete la cornice di anteprima e disegnate le direzioni delle pennellate.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sito web di %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apre il sito web di %1 nel vostro browser.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Importa preset</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Esporta preset</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Importa contorni</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Esporta contorni</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importa preset&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Legge i preset da un file e li aggiunge ai tuoi.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Esporta preset&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Scrive i preset scelti in un file.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importa contorni&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Legge le linee di direzione dei tratti da un file; si adattano alle dimensioni dell'immagine.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Esporta contorni&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Scrive le linee di direzione dei tratti in un file.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>Pennello 3D</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pennello 3D&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pennello dà volume e rilievo al vostro dipinto. Traccia pennellate in risalto senza cambiare i colori.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Pittura</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pittura&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;I parametri dei tratti a olio: lunghezza, spessore, curvatura e altro.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Anteprima rapida&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cornice di anteprima: trascinala sulla foto per vedere quella parte dipinta.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Direzione dei tratti&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Direzione delle pennellate: disegna sulla foto linee che le pennellate seguiranno.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Gomma&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Gomma: cancella le linee di direzione delle pennellate.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mostra/nascondi tratti&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra o nascondi le linee di direzione delle pennellate.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sfumino&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pennello sfumino: spalma il colore del dipinto.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Carica file&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Apri: importa preimpostazioni o linee di direzione.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Salva file&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Salva: esporta preimpostazioni o linee di direzione.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pittura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Olio: come vengono stese le pennellate: lunghezza, spessore, saturazione e curvatura.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Testo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Testo: firma il dipinto con un testo o un’immagine.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tela&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Tela: stendi una trama di tela sotto il colore, illuminata dalla direzione scelta.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Colore del pennello a olio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Colore del pennello a olio; fai clic, poi clic sull’immagine per prelevarne un colore.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Elenco dei preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Preimpostazioni: scegli un insieme salvato di tutte le impostazioni.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Salva preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Salva le impostazioni attuali come preimpostazione.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Elimina preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Elimina la preimpostazione scelta.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ripristina preset&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ripristina i valori della preimpostazione scelta.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Carica</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Olio</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Variazione</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima rapida</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostra/nascondi tratti (strumento Direzione dei tratti)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Strumento Sfumino</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Direzione dei tratti</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Preimpostazioni utente</translation>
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
        <translation>%1 non è un file di preimpostazioni di questo programma: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 non è un file di preimpostazioni: è vuoto</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 è danneggiato: il file finisce prima che le sue preimpostazioni siano complete (riga %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 non è un file di preimpostazioni</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 è danneggiato: non può essere letto oltre la riga %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Errore di scrittura del file:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Errore di lettura del file:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Contorni</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Esporta contorni</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Importa contorni</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>Non c'è nulla da salvare</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompere l’elaborazione dell’immagine?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Le modifiche al risultato fatte con i pennelli andranno perse. Continuare?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Preimpostazione Corvanta</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importa preimpostazioni</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Esporta preimpostazioni</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>L'immagine della firma è più grande del dipinto: viene disegnata tagliata al bordo del dipinto</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>La firma di dimensione %1 non sta nell'immagine, nemmeno a dimensione %2: viene disegnata a dimensione %2, tagliata al bordo dell'immagine</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>La firma di dimensione %1 non sta nell'immagine: viene disegnata tagliata al bordo dell'immagine</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>La finestra dell’editor richiede uno schermo: imposta DISPLAY su uno schermo X e riprova</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>La finestra dell'editor non può aprire il display X %1: avviare lì un server X o impostare DISPLAY su un display attivo</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>La finestra dell'editor non può aprire il display X %1: accetta la connessione ma non risponde entro %2 secondi. Riavviare lì il server X (o la connessione ssh che lo inoltra) o impostare DISPLAY su un display attivo</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME non indica alcuna cartella e nemmeno l'account dell'utente ha una cartella home: impostare HOME su una cartella assoluta</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; non è una cartella assoluta: non viene usato</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; non è un percorso assoluto: viene usato %3</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; contiene voci che non sono percorsi assoluti: viene usato %3</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; non indica alcuna cartella: viene usato %3</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>La finestra dell'editor non raggiunge il display Wayland %1 (WAYLAND_DISPLAY): avviare lì un compositor Wayland oppure impostare WAYLAND_DISPLAY su un display attivo</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La finestra dell'editor ha bisogno di un display, e QT_QPA_PLATFORM indica %1, una piattaforma che questo programma non ha: lasciare QT_QPA_PLATFORM non impostato oppure impostarlo su xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La finestra dell'editor ha bisogno di un display, e QT_QPA_PLATFORM indica %1, che disegna senza mostrare nulla: lasciare QT_QPA_PLATFORM non impostato oppure impostarlo su xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>Impossibile leggere la texture della tela %1: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>La firma di dimensione %1 non entra nell&apos;immagine: viene disegnata con dimensione %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>impossibile aprire la libreria di texture %1</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>la libreria di texture non contiene questa texture</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>non contiene alcuna immagine, o una oltre il limite di dimensione dei lettori</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>non contiene alcuna immagine</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>Elaborazione dell'immagine</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Errore durante il caricamento dei dati dell'immagine dall'applicazione host</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Errore durante il salvataggio dei dati dell'immagine nell'applicazione host</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Spazio su disco insufficiente per il file di swap</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Errore durante il salvataggio dei dati dell'immagine nell'applicazione host</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>Installazione</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>Trascinare questo file nella cartella Plugins di Photoshop o Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>Informazioni su %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Build %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Trasforma le tue fotografie in dipinti a olio, con trama della tela e firma.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>Home page di %1</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Tutti i diritti riservati.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Usa la tela</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Proprietà della texture</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Ripetizione</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Riflessione</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Allineamento</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Parametri di applicazione della texture</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distorsione</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Usa la tela&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Le impostazioni di questa scheda imitano una tela o un'altra superficie irregolare. Disattivato per impostazione predefinita: l'immagine sembra allora dipinta su carta liscia.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texture&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Scegliete una texture dalla libreria: fate doppio clic sul riquadro per aprirla.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Scala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La dimensione del motivo ripetuto; 100% per impostazione predefinita.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ripetizione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La tela ripete semplicemente il motivo.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Riflessione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La tela ripete il motivo con i bordi specchiati.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Allineamento&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Aiuta contro le giunture visibili di un motivo irregolare.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sorgente di luce&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La posizione della luce sulla sfera modella il rilievo. Impostatela con un clic.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Luminosità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Valori più alti danno una texture e un risultato più chiari.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rilievo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Il rilievo della texture; piatto a 0.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Distorsione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Valori più alti distorcono e sfocano di più l'immagine.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Libreria</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carica la vostra texture</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Torna al pannello delle impostazioni</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Tele</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>L'immagine sarà sostituita da quella predefinita. Siete sicuri?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Semplicità</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Lunghezza max del tratto</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Spessore del tratto</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Intensità del tratto</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Curvatura del tratto</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Tratti larghi di sfondo</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Tratti casuali</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Semplicità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro regola la semplificazione dell'immagine. Più alto è il valore, più grossolane sono le pennellate e più dettagli scompaiono. I valori alti danno al risultato l'aspetto di un dipinto, quelli bassi lo tengono vicino alla foto originale.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Saturazione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro tonalizza l'immagine con colori più vivaci. Con il valore 0 si usano i colori originali.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lunghezza max del tratto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro fissa la lunghezza massima che può avere una pennellata.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Spessore del tratto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro regola la larghezza delle pennellate.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensità del tratto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro dà volume e rilievo alle pennellate, rendendole più nitide, percepibili, accentuate ed espressive.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Curvatura del tratto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro cambia la forma delle pennellate: diritte o curve. La complessità e la curvatura delle pennellate dipendono dal suo valore. Più sono corte, più possono piegarsi.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tratti larghi di sfondo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro allarga le pennellate nelle zone uniformi, il che dà risultati più realistici sugli sfondi e nei ritratti in primo piano.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tratti casuali&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro dispone le pennellate in modo casuale.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Pennellate a olio</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Variazione delle pennellate</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Variazione di colore delle pennellate</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Correzione preliminare della foto</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Deformazione preliminare della foto</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantità</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Dettaglio</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Numero casuale</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Variazione di colore delle pennellate&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il colore di ogni pennellata si scosta da quello della foto fino a questo valore in tonalità, saturazione e luminosità, rendendo la pittura più viva.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Correzione preliminare della foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Sposta tonalità, saturazione e luminosità della foto prima di dipingerla; la foto stessa non cambia.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Deformazione preliminare della foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Deforma leggermente la foto prima di dipingerla, così le pennellate non seguono esattamente ogni contorno.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Quantità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Quanto viene deformata la foto: 0 la lascia com'è.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dettaglio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La grandezza delle onde: valori bassi piegano la foto in onde ampie, valori alti in piccole increspature.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Numero casuale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Un altro numero dà un'altra deformazione con la stessa quantità e lo stesso dettaglio; lo stesso numero dà sempre lo stesso dipinto.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Larghezza del contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La larghezza del bagliore intorno alle lettere, in proporzione alla dimensione del testo; a 0 non ce n'è.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Corsivo</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Grassetto</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sottolineato</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Allungamento, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Scala di grigi</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Testo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Attivate la casella &lt;b&gt;Testo&lt;/b&gt; e scrivete nel campo.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Testo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Scrivete qui le parole della firma; compaiono sul dipinto non appena lasciate il campo.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Colore del testo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Per cambiare il colore del testo, fate clic sul riquadro e scegliete un nuovo colore nella finestra di dialogo.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Colore del contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il colore del bagliore esterno si cambia nella finestra di dialogo che si apre con un clic sul riquadro. &lt;br&gt;Un clic destro svuota il riquadro.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Carattere&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;L'elenco a discesa contiene i caratteri del sistema utilizzabili per il testo.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Carattere&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;L'elenco a discesa contiene i caratteri del sistema utilizzabili per il testo.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Corsivo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Applica il formato corsivo.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Grassetto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Applica il formato grassetto.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sottolineato&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dimensione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro fissa la dimensione dei caratteri.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Allungamento&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro stringe o allunga il testo cambiando lo spazio tra i caratteri.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Immagine&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Attivate la casella &lt;b&gt;Immagine&lt;/b&gt;. Fate doppio clic sul riquadro con l'esempio e caricate la vostra immagine.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Scala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro cambia la dimensione dell'immagine inserita.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Scala di grigi&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Attivate la casella per rendere in bianco e nero l'immagine inserita.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Opacità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro definisce la trasparenza del testo o dell'immagine.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Posizione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le frecce fissano la posizione dell'iscrizione. Potete portare il testo o l'immagine su qualsiasi lato, in un angolo con le frecce diagonali o al centro dell'immagine.</translation>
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
        <translation>Dimensione, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dimensione &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La larghezza massima di una linea tracciata con il pennello.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Campione puntiforme</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Media 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Media 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Media 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Media 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Media 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostra anello dei colori</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Durezza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Intensità, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Raggio</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Sfumatura</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Dimensione, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Durezza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensità, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Proporzioni, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Angolo,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Ripristina l'originale</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Durezza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La sfocatura del bordo del pennello. Più alto è il valore, più duro è il bordo.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Quanto lontano il colore raccolto viene trascinato lungo il tratto. Al 100% viene trascinato invariato; con valori bassi assume presto il colore sotto il pennello.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Raggio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il raggio di sfocatura dove il pennello copre completamente l'immagine; verso il bordo morbido la sfocatura è più debole.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sfumatura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il parametro definisce lo stato del colore quando si dipinge con il pennello. Con valore 0 i tratti non si mescolano. Più alto è il valore, più i tratti vengono sfumati e mescolati.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dimensione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La larghezza massima di una linea tracciata con il pennello (in pixel).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Durezza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La sfocatura dei bordi dello strumento. Più alto è il valore, più duro è il bordo del pennello.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensità&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il grado di ripristino dello stato originale. Con valori bassi il ripristino è minore e la fusione con l'effetto maggiore; al 100% l'immagine originale viene ripristinata più completamente.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Proporzioni&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La compressione della punta del pennello. A 1 lo strumento è appiattito in una linea, a 100 è un cerchio e ai valori intermedi un'ellisse.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Angolo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;L'angolo di rotazione del pennello (in gradi, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ripristina l'originale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Se la casella è attiva, lo strumento permette di attenuare l'effetto pittura a olio e il risultato dei pennelli di ritocco (&lt;b&gt;Sfumino&lt;/b&gt; e &lt;b&gt;Pennello a olio&lt;/b&gt;). Se è disattivata, lo strumento modifica solo questi pennelli e non tocca l'effetto.</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>Rilievo, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>Riserva di colore, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Miscelazione colori</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Pulizia</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Pennello piatto</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rilievo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il risalto dei dettagli del tratto. Aumentando il valore, il segno lasciato dalle setole nel colore è più marcato e il rilievo dei tratti più forte.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Riserva di colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La lunghezza della pennellata. Quando il colore finisce, il pennello smette di dipingere e lascia un tratto in rilievo e sbiadito.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Miscelazione colori&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Questa opzione definisce lo stato del colore in un tratto. Attiva, i tratti si mescolano come se il colore fosse bagnato. Disattiva, il colore si comporta come se si stesse asciugando e i tratti non si mescolano.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pulizia&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Questa opzione funziona solo con la &lt;b&gt;Miscelazione colori&lt;/b&gt; attiva. Attiva, il pennello viene pulito a ogni tratto e inizia con il colore scelto. Disattiva, il nuovo tratto inizia con il colore che il pennello aveva alla fine del precedente.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pennello piatto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La casella cambia la forma delle estremità dei tratti. Attiva, i tratti sembrano fatti con un pennello piatto o una spatola. Disattiva, sembrano fatti con un pennello tondo o con colore spremuto dal tubetto.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema dell'interfaccia</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Dimensione della finestra di anteprima (pixel)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Dimensione massima di elaborazione (megapixel)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Elaborazione animata</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Scala iniziale</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Adatta alla vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Pannello dei suggerimenti</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sotto il pannello delle impostazioni</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sotto la finestra dell'immagine</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usa la finestra di dialogo del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Blocca il pannello di controllo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Chiaro</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Scuro</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>Non è indicata alcuna immagine di firma</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>Impossibile leggere l'immagine di firma %1: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>L'immagine di firma %1 è danneggiata: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>non contiene alcuna immagine</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preimpostazioni</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Elimina tutto prima di importare</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Se il nome di una preimpostazione esiste già:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Rinomina e aggiungi</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>Il valore %1 (%2) dell'azione registrata è %3: deve essere compreso in %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Nessun browser web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>Non è stato possibile avviare un browser web per mostrare la pagina.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Apritela voi stessi a questo indirizzo:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>La texture della tela %1 non viene usata: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>non può essere letta</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>L'immagine è più grande del dipinto: è tagliata al bordo del dipinto.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>Il testo non sta nell'immagine, nemmeno a dimensione %1: è tagliato al bordo dell'immagine.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>non può essere letta</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>L'immagine della firma %1 non viene usata: %2</translation>
    </message>
</context>
</TS>
