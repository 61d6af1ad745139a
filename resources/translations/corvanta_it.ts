<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>QObject</name>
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
</TS>
