<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>La peinture a été faite avant que les réglages des traits ou les lignes de direction des traits soient modifiés, et elle a été retouchée au pinceau. Utiliser la peinture telle quelle, ou la peindre à nouveau avec les réglages actuels (le travail au pinceau est alors perdu) ?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>La peinture a été faite avant que les réglages des traits ou les lignes de direction des traits soient modifiés. Utiliser la peinture telle quelle, ou la peindre à nouveau avec les réglages actuels ?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;L'utiliser telle quelle</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Peindre à nouveau</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>La photo est relue à la nouvelle taille de travail, et la peinture et son travail au pinceau sont perdus. La relire maintenant ? (Sinon la nouvelle taille vaut dès le prochain démarrage.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>Vous n'avez aucun préréglage personnel à exporter. Enregistrez d'abord les réglages comme préréglage (Enregistrer, sous la liste des préréglages).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Supprimer le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Aucun préréglage : « %1 » est supprimé</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Enregistrer les réglages comme le préréglage nommé :</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Choisissez un préréglage ou réglez les traits ; l'aperçu montre le rectangle. Lancer peint toute l'image, Appliquer la renvoie.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Remplacer le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>La peinture n&apos;a pas pu être réécrite dans l&apos;image. La fenêtre reste ouverte avec la peinture.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>La peinture ne peut pas être écrite à son emplacement : %1. La fenêtre reste ouverte avec la peinture : appuyez de nouveau sur Appliquer dès qu'elle peut être écrite.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Erreur lors de l’ouverture de la bibliothèque de textures</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erreur lors du chargement des données d’image depuis l’application hôte</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigateur</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pinceau d'historique&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Restaure des parties de la peinture ou de l'original.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pinceau à huile&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Peint à l'huile avec la couleur choisie sur le résultat.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Outil Main&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Déplace la partie visible de l'image. Double-clic : toute l'image.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Outil Zoom&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez pour agrandir, avec Alt pour réduire. Double-clic : 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Pinceau d'historique</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Pinceau à huile</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Outil Main</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Outil Zoom</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Après&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Montre le tableau. Ici vous le retouchez avec les pinceaux.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Avant&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Montre la photo telle quelle. Ici vous choisissez le cadre d'aperçu et dessinez les directions des traits.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Site web de %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ouvre le site web de %1 dans votre navigateur.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Exporter des préréglages</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Importer des contours</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Exporter les contours</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importer des préréglages&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lit des préréglages dans un fichier et les ajoute aux vôtres.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exporter des préréglages&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Écrit les préréglages choisis dans un fichier.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importer des contours&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lit des lignes de direction des traits dans un fichier ; elles s'adaptent à la taille de l'image.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exporter les contours&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Écrit les lignes de direction des traits dans un fichier.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>Pinceau 3D</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pinceau 3D&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le pinceau donne du volume et du relief à votre tableau. Il trace des traits saillants sans changer les couleurs.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Peinture</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Peinture&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Les paramètres des traits à l'huile : longueur, épaisseur, courbure et plus.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aperçu rapide&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cadre d’aperçu : faites-le glisser sur la photo pour voir cette partie peinte.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Direction des traits&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Direction des touches : tracez sur la photo des lignes que les touches suivront.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Gomme&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Gomme : effacez des lignes de direction des touches.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Afficher/masquer les traits&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Afficher ou masquer les lignes de direction des touches.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Doigt&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinceau estompe : étalez la peinture du tableau.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Charger des fichiers&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ouvrir : importer des préréglages ou des lignes de direction.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Enregistrer des fichiers&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Enregistrer : exporter des préréglages ou des lignes de direction.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Peinture&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Huile : comment les touches sont posées : longueur, épaisseur, saturation et courbure.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Texte : signez la peinture d’un texte ou d’une image.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Toile&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Toile : placez une texture de toile sous la peinture, éclairée dans la direction choisie.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Couleur du pinceau à huile&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Couleur du pinceau à huile ; cliquez, puis cliquez dans l’image pour y prendre une couleur.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Liste des préréglages&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Préréglages : choisissez un jeu enregistré de tous les réglages.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Enregistrer le préréglage&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Enregistrer les réglages actuels comme préréglage.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Supprimer le préréglage&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Supprimer le préréglage choisi.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Réinitialiser le préréglage&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Rétablir les valeurs du préréglage choisi.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Huile</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Toile</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu rapide</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Afficher/masquer les traits (outil Direction des traits)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Outil Doigt</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Direction des traits</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Préréglages personnels</translation>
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
        <translation>%1 n&apos;est pas un fichier de préréglages de ce programme : %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 n&apos;est pas un fichier de préréglages : il est vide</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 est endommagé : le fichier se termine avant que ses préréglages soient complets (ligne %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 n&apos;est pas un fichier de préréglages</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 est endommagé : il ne peut pas être lu au-delà de la ligne %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Erreur d'écriture du fichier :
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Erreur de lecture du fichier :
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Contours</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Exporter les contours</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Importer des contours</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>Il n'y a rien à enregistrer</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompre le traitement de l’image ?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Les modifications apportées au résultat avec les pinceaux seront perdues. Continuer ?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Préréglage Corvanta</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exporter des préréglages</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>L'image de signature est plus grande que la peinture : elle est dessinée coupée au bord de la peinture</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>La signature en taille %1 ne tient pas sur l'image, même en taille %2 : elle est dessinée en taille %2, coupée au bord de l'image</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>La signature en taille %1 ne tient pas sur l'image : elle est dessinée coupée au bord de l'image</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>La fenêtre de l’éditeur a besoin d’un affichage : donnez à DISPLAY un affichage X et réessayez</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>La fenêtre de l'éditeur ne peut pas ouvrir l'écran X %1 : démarrez-y un serveur X ou donnez à DISPLAY un écran qui fonctionne</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>La fenêtre de l'éditeur ne peut pas ouvrir l'écran X %1 : il accepte la connexion mais ne répond pas en %2 secondes. Redémarrez-y le serveur X (ou la connexion ssh qui le transmet) ou donnez à DISPLAY un écran qui fonctionne</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME ne désigne aucun dossier, et le compte de l'utilisateur n'a pas non plus de dossier personnel : définissez HOME sur un dossier absolu</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; n'est pas un dossier absolu : la valeur n'est pas utilisée</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; n'est pas un chemin absolu : %3 est utilisé à la place</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; contient des entrées qui ne sont pas des chemins absolus : %3 est utilisé à la place</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; ne désigne aucun dossier : %3 est utilisé à la place</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>La fenêtre de l'éditeur ne peut pas joindre l'affichage Wayland %1 (WAYLAND_DISPLAY) : démarrez-y un compositeur Wayland, ou définissez WAYLAND_DISPLAY sur un affichage actif</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La fenêtre de l'éditeur a besoin d'un affichage, et QT_QPA_PLATFORM désigne %1, une plateforme que ce programme n'a pas : laissez QT_QPA_PLATFORM non défini, ou définissez-le sur xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>La fenêtre de l'éditeur a besoin d'un affichage, et QT_QPA_PLATFORM désigne %1, qui dessine sans rien montrer : laissez QT_QPA_PLATFORM non défini, ou définissez-le sur xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>La texture de toile %1 ne peut pas être lue : %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>La signature de taille %1 ne tient pas sur l&apos;image : elle est dessinée en taille %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>la bibliothèque de textures %1 ne peut pas être ouverte</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>la bibliothèque de textures ne contient pas cette texture</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>elle ne contient aucune image, ou une image au-delà de la taille limite des lecteurs</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>elle ne contient aucune image</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>Traitement de l'image</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erreur lors du chargement des données d'image depuis l'application hôte</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erreur lors de l'enregistrement des données d'image dans l'application hôte</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Espace disque insuffisant pour le fichier d’échange</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erreur lors de l'enregistrement des données d'image dans l'application hôte</translation>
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
        <translation>Veuillez faire glisser ce fichier dans le dossier Plugins de Photoshop ou de Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Transforme vos photos en peintures à l'huile, avec texture de toile et signature.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>Page d'accueil de %1</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Toile</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Utiliser la toile</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Propriétés de la texture</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Réflexion</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alignement</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Paramètres d'application de la texture</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Utiliser la toile&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Les réglages de cet onglet imitent une toile ou une autre surface irrégulière. Désactivé par défaut : l'image semble alors peinte sur du papier lisse.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texture&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Choisissez une texture dans la bibliothèque : double-cliquez sur le carré pour l'ouvrir.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Échelle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La taille du motif répété ; 100 % par défaut.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Répétition&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La toile répète simplement le motif.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Réflexion&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La toile répète le motif avec des bords en miroir.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Alignement&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Évite les raccords visibles d'un motif irrégulier.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Source de lumière&lt;/font&gt;&lt;/b&gt;&lt;br&gt;La position de la lumière sur la sphère façonne le relief. Réglez-la d'un clic.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Luminosité&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Des valeurs plus élevées donnent une texture et un résultat plus clairs.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relief&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Le relief de la texture ; plat à 0.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Distorsion&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Des valeurs plus élevées déforment et brouillent davantage l'image.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Charger votre texture</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Revenir au panneau des réglages</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Toiles</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>L'image sera remplacée par l'image par défaut. Êtes-vous sûr ?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Simplicité</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Longueur max. du trait</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Épaisseur du trait</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Intensité du trait</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Courbure du trait</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Traits larges en fond</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Traits aléatoires</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Simplicité&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre règle la simplification de l'image. Plus sa valeur est élevée, plus les traits de pinceau sont grossiers et plus les détails disparaissent. Les valeurs élevées donnent au résultat l'aspect d'un tableau, les faibles le gardent proche de la photo d'origine.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Saturation&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre teinte l'image de couleurs plus vives. À la valeur 0, les couleurs d'origine sont utilisées.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Longueur max. du trait&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre fixe la longueur maximale que peut avoir un trait.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Épaisseur du trait&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre règle la largeur des traits de pinceau.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensité du trait&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre donne du volume et du relief aux traits de pinceau, qui deviennent plus nets, plus perceptibles, plus accentués et plus expressifs.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Courbure du trait&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre change la forme des traits : droits ou courbes. La complexité et la courbure des traits dépendent de sa valeur. Plus les traits sont courts, plus ils peuvent se courber.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Traits larges en fond&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre élargit les traits de pinceau dans les zones uniformes, ce qui donne des résultats plus réalistes sur les fonds et les portraits en gros plan.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Traits aléatoires&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre dispose les traits de pinceau au hasard.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Touches d'huile</translation>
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
        <translation>Variation des touches</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Variation de couleur des touches</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Correction préalable de la photo</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Déformation préalable de la photo</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Nombre aléatoire</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Variation de couleur des touches&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La couleur de chaque touche s'écarte de celle de la photo jusqu'à cette valeur en teinte, saturation et luminosité, ce qui anime la peinture.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Correction préalable de la photo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Décale la teinte, la saturation et la luminosité de la photo avant de la peindre ; la photo elle-même n'est pas modifiée.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Déformation préalable de la photo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Déforme légèrement la photo avant de la peindre, pour que les touches ne suivent pas exactement chaque contour.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensité&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;L'ampleur de la déformation de la photo : 0 la laisse telle quelle.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Détail&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La taille des ondulations : les valeurs basses courbent la photo en larges vagues, les valeurs hautes en petites rides.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Nombre aléatoire&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Un autre nombre donne une autre déformation de même intensité et de même détail ; le même nombre donne toujours la même peinture.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Largeur du contour&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La largeur du halo autour des lettres, proportionnelle à la taille du texte ; à 0, il n'y en a aucun.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Étirement, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cochez la case &lt;b&gt;Texte&lt;/b&gt; et tapez le texte dans le champ.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Tapez ici les mots de la signature ; ils apparaissent sur le tableau dès que vous quittez le champ.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Couleur du texte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pour changer la couleur du texte, cliquez sur la pastille et choisissez une nouvelle couleur dans la boîte de dialogue.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Couleur du contour&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Vous changez la couleur du halo extérieur dans la boîte de dialogue qui s'ouvre d'un clic sur la pastille. &lt;br&gt;Un clic droit vide la pastille.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Police&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La liste déroulante contient les polices du système utilisables pour le texte.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Police&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La liste déroulante contient les polices du système utilisables pour le texte.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Italique&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Met le texte en italique.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Gras&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Met le texte en gras.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Souligné&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Taille&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre fixe la taille des caractères.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Étirement&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre resserre ou étire le texte en changeant l'espace entre les caractères.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cochez la case &lt;b&gt;Image&lt;/b&gt;. Double-cliquez sur le carré qui montre un exemple et chargez votre image.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Échelle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre change la taille de l'image insérée.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Niveaux de gris&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cochez la case pour passer l'image insérée en noir et blanc.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Opacité&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le paramètre définit la transparence du texte ou de l'image.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Position&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Les flèches fixent la position de l'inscription. Vous pouvez placer le texte ou l'image contre n'importe quel bord, dans un coin avec les flèches diagonales, ou au milieu de l'image.</translation>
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
        <translation>Taille, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Taille &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La largeur maximale d'une ligne tracée avec le pinceau.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Échantillon ponctuel</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Moyenne 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Moyenne 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Moyenne 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Moyenne 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Moyenne 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Afficher l'anneau de couleurs</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Dureté, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Force, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Étalement</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Taille, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Dureté, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Force, %</translation>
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
        <translation>Restaurer l'original</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureté&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le flou du bord du pinceau. Plus la valeur est élevée, plus le bord est dur.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Force&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La distance sur laquelle la couleur prélevée est entraînée le long du trait. À 100% elle est entraînée telle quelle ; aux faibles valeurs elle prend vite la couleur sous le pinceau.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rayon&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le rayon du flou là où le pinceau couvre entièrement l'image ; le flou faiblit vers le bord doux.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Étalement&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ce paramètre définit l'état de la peinture lorsqu'on peint avec le pinceau. À la valeur 0 les traits ne se mélangent pas. Plus la valeur est élevée, plus les traits sont étalés et mélangés.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Taille&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La largeur maximale d'un trait tracé avec le pinceau (en pixels).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureté&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le flou des bords de l'outil. Plus la valeur est élevée, plus le bord du pinceau est dur.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Force&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le degré de restauration de l'état d'origine. Aux valeurs faibles la restauration est moindre et le mélange avec l'effet plus grand ; à 100% l'image d'origine est restaurée plus complètement.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aspect&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La compression de la pointe du pinceau. À 1 l'outil est aplati en une ligne, à 100 c'est un cercle, et aux valeurs intermédiaires une ellipse.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Angle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;L'angle de rotation du pinceau (en degrés, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Restaurer l'original&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Si la case est cochée, l'outil permet d'atténuer l'effet de peinture à l'huile ainsi que le résultat des pinceaux de retouche (&lt;b&gt;Doigt&lt;/b&gt; et &lt;b&gt;Pinceau à huile&lt;/b&gt;). Si elle est décochée, l'outil ne modifie que ces pinceaux et n'affecte pas l'effet.</translation>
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
        <translation>Réserve de peinture, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Mélange des couleurs</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Nettoyage</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Pinceau plat</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relief&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le relief des détails du trait. Plus la valeur augmente, plus le motif laissé par les poils du pinceau est marqué et plus le relief des traits est fort.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Réserve de peinture&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La longueur du trait de pinceau. Quand la peinture est épuisée, le pinceau cesse de peindre et laisse un trait en relief et pâli.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mélange des couleurs&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cette option définit l'état de la peinture dans un trait. Cochée, les traits se mélangent comme si la peinture était fraîche. Décochée, la peinture se comporte comme si elle séchait et les traits ne se mélangent pas.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Nettoyage&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cette option n'agit que si le &lt;b&gt;Mélange des couleurs&lt;/b&gt; est actif. Cochée, le pinceau est nettoyé à chaque trait et commence avec la couleur choisie. Décochée, un nouveau trait commence avec la couleur du pinceau à la fin du trait précédent.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pinceau plat&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;La case change la forme des extrémités des traits. Cochée, les traits semblent tracés au pinceau plat ou au couteau. Décochée, ils semblent faits au pinceau rond ou pressés d'un tube.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Thème de l'interface</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Taille de la fenêtre d'aperçu (pixels)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Taille maximale de traitement (mégapixels)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Traitement animé</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Échelle initiale</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la vue</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panneau d'aide</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sous le panneau des réglages</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sous la fenêtre d'image</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Utiliser la boîte de dialogue du système</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Verrouiller le panneau de contrôle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Sombre</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>Aucune image de signature n'est indiquée</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>L'image de signature %1 ne peut pas être lue : %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>L'image de signature %1 est endommagée : %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>elle ne contient aucune image</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Tout supprimer avant l'importation</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Si le nom d'un préréglage existe déjà :</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Renommer et ajouter</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>La valeur %1 (%2) de l'action enregistrée vaut %3 : elle doit être comprise dans %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Aucun navigateur web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>Aucun navigateur web n'a pu être lancé pour afficher la page.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Ouvrez-la vous-même à cette adresse :
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>La texture de toile %1 n'est pas utilisée : %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>elle ne peut pas être lue</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>L'image est plus grande que la peinture : elle est coupée au bord de la peinture.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>Le texte ne tient pas sur l'image, même en taille %1 : il est coupé au bord de l'image.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>elle ne peut pas être lue</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>L'image de signature %1 n'est pas utilisée : %2</translation>
    </message>
</context>
</TS>
