<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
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
</TS>
