<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>Impossible d'ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 n'est pas une image que ce programme sait lire</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 est plus grand que ce que ce programme sait lire (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 est endommagé : ses données ne suivent pas son format</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 est endommagé : le fichier se termine avant que l'image soit complète</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 est endommagé : %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 ne contient aucune image</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>La taille de l'image ne peut pas être lue</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Types d&apos;images</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Afficher les options</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Masquer les options</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Format de fichier incorrect</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Balise TIFF incorrecte !</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annulé par l'utilisateur</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>Fichier trop volumineux : %1 vaut %2, la limite est %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>Le calque de texte &quot;%1&quot; ne peut pas être enregistré : sa trame compterait %2 pixels, plus que les %3 qu’un fichier peut contenir</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Erreur de lecture !</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Erreur de positionnement !</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Exception inconnue</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Erreur d'écriture !</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>Les fichiers RAW d’appareil photo %1 ne sont pas pris en charge</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Fichier endommagé !</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>Impossible de créer ArwFileStruct !</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>La largeur de l’image est nulle !</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>La hauteur de l’image est nulle !</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>Le document mesure %1 x %2 pixels, mais son image aplatie mesure %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profondeur de bits non valide !</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Type de couleur non valide !</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Méthode de compression inconnue !</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Méthode de filtrage inconnue !</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Méthode d’entrelacement inconnue !</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Erreur de CRC !</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Lecture au-delà de la fin du fichier !</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Taille de bloc non valide !</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Taille de palette non valide !</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Le bloc « IDAT » est manquant !</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Le bloc « IEND » est manquant !</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Le bloc « PLTE » est manquant !</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>Le bloc « IHDR » doit venir en premier !</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Bloc « IHDR » en double !</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Bloc critique inconnu « %1 » !</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Type de bloc non valide !</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Méthode de compression du profil inconnue !</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Fichier PNG endommagé : %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Espace colorimétrique non pris en charge !</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profondeur de bits non prise en charge !</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compression non prise en charge : %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>Le niveau de blanc %1 n’est pas au-dessus du niveau de noir %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>Le niveau de blanc %1 dépasse la plus grande valeur d’un échantillon de %2 bits.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>La matrice de couleurs ne distingue pas les couleurs.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Une balance analogique de %1 n’est pas un gain.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>L’exposition de base n’est pas un nombre.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Seuls %1 des %2 niveaux d’échantillon se trouvent entre le niveau de noir et celui de blanc : l’image risque d’être presque blanche ou noire.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>L’exposition de base de %1 IL est extrême : l’image risque d’être presque blanche ou noire.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>Le point blanc (%1 K, teinte %2) est hors de la plage des éclairages : l’image risque d’être d’une seule couleur.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>La balise %1 n’a aucune valeur.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>La balise %1 est enregistrée avec le type de champ inconnu %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>La balise %1 est enregistrée avec le type de champ %2, qui ne contient pas de texte.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>La balise %1 pointe sur %2, vers un répertoire sans entrées.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>L’enregistrement %1 (0x%2) donne les bords %3 à %4 en largeur et le bord supérieur %5, qui ne tiennent pas dans son capteur de %6 sur %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>L’enregistrement %1 (0x%2) place les données du capteur à %3 octets dans l’enregistrement %4 (0x%5) de %6 octets.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>La table des enregistrements du tas racine a de la place pour %1 enregistrements, et son nombre indique %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>ses %1 octets ne sont pas un nombre entier de valeurs de %2 octets</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>à %1, sur les données de l’enregistrement %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>il ramène à un tas en cours de lecture ou se trouve à plus de %1 tas de profondeur</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>son tas de %1 octets ne contient aucune table d’enregistrements utilisable par le lecteur (ses quatre derniers octets indiquent %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>il fait %1 octets, trop peu pour un tas d’enregistrements</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>L’enregistrement %1 (0x%2) laisse une zone visible de %3 x %4 sites de son capteur de %5 sur %6, pas de 2 x 2 à 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>La balise %1, de %2 valeurs, pointe par sa valeur %3 sur %4, au-delà de la fin du fichier de %5 octets.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Le champ d’en-tête %1 pointe sur %2, au-delà de la fin du fichier de %3 octets.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>Les champs d’en-tête %1 et %2 donnent %3 octets à %4, où ne commence aucune image JPEG.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>Le JPEG incorporé de %1 octets à %2 (les champs d’en-tête %3 et %4) ne contient aucune métadonnée.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>L’enregistrement %1 dépasse la fin de son répertoire de %2 octets (le champ d’en-tête %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>L’enregistrement %1 figure deux fois dans le répertoire Fuji, avec d’autres valeurs.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>sa valeur %1 est la couleur %2, aucune de 0 à 3 (rouge, vert, bleu, vert)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>ses couleurs ne contiennent pas chacune du rouge, du vert et du bleu au moins une fois</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>La balise %1 est enregistrée avec le type de champ %2 (%3), qu’elle n’a pas (elle est %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>L’enregistrement %1 dépasse la fin de son répertoire.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>La précision de 15 bits du JPEG sans perte désigne un petit raw de 4 à 6 composantes, mais la trame en a %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>La balise %1 est absente.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Profondeur de bits non prise en charge : %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>Les valeurs de la balise %1 se trouvent au-delà de la fin du fichier.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>Les données de l’image sont corrompues : le flux se termine avant sa dernière ligne, à l’intérieur des %1 octets de sa bande.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>La balise %1 pointe vers %2, où ne commence aucun flux JPEG sans perte.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>La balise %1 pointe vers %2, sur un flux JPEG sans perte dont l'en-tête ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>La balise %1 contient %2 : des tranches de %3 colonnes, là où les lignes du capteur en contiennent %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>La balise %1 indique un capteur de %2 x %3 sites, plus que les %4 échantillons du flux JPEG sans perte.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>La balise %1 contient %2, dont les tranches extérieures ne contiennent pas les marges du capteur de %3 et %4 colonnes.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>La balise %1 contient %2, dont les tranches ne contiennent pas d'unités entières de %3 échantillons.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>La balise %1 contient %2 octets, là où %3 x %4 échantillons de %5 bits en occupent %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>La balise %1 contient %2 octets, là où le bloc jusqu&apos;à la fin de sa trame de %3 x %4 échantillons en occupe %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>La balise %1 pointe vers %2, au-delà de la fin du fichier de %3 octets.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>La balise %1 contient %2, qui ne se trouve pas à l’intérieur de l’image de %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>La balise %1 contient %2, hors de l’intervalle %3 à %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>Le répertoire %1 dépasse la fin du fichier.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>L’image de %1 x %2 sites est plus petite que 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>La précision JPEG sans perte de %1 bits est hors de 2 à 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>La balise %1 a %2 valeurs là où il en faut %3.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>La table de linéarisation n’a aucune entrée.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>La table de linéarisation ramène tous les échantillons à un seul niveau : l’image sera d’une seule couleur.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>La balise %1 ne peut pas être utilisée (%2) : l'image est développée sans elle.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>elle contient %1 valeurs là où il en faut %2</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>elle contient 1 valeur là où %1 sont nécessaires</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>elle contient %1 valeurs là où 1 est nécessaire</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>elle contient %1 entrées là où %2 au plus sont lues</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>des niveaux jusqu’à %1 seulement, pour un niveau de blanc de %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>il pointe %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>sur 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>sur IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>en arrière dans le répertoire qui le contient</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>elle contient %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>elle est enregistrée avec le type de champ %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>un niveau de 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>les longueurs de code %1, qui ne forment pas un code préfixe</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>vers %1, où ne commence aucune note du fabricant Pentax</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>La balance des blancs ne laisse presque aucune lumière à un plan de couleur : l’image risque d’être d’une seule couleur.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Une profondeur de %1 bits dépasse les %2 bits que contiennent les échantillons.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>La profondeur %1 est inférieure aux %2 bits au moins que contiennent les échantillons.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>L’enregistrement %1 se trouve hors de son tas.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>L’enregistrement %1 se trouve au-delà de la fin du fichier.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>L’enregistrement %1 chevauche la table des enregistrements de son tas.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>Les données de l’image sont corrompues (échantillons au-delà de leurs %1 bits : %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>L’image est sortie d’une seule couleur à partir de données de capteur variées : les niveaux ou les balises de couleur du fichier sont peut-être endommagés.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Nombre d’échantillons par pixel non pris en charge : %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Configuration planaire non prise en charge</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Disposition du filtre de couleur non prise en charge</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Interprétation photométrique non prise en charge : %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>L'enregistrement dans ce format n'est pas pris en charge</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Impossible de créer PsdFileStruct !</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Impossible de créer RafFileStruct !</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Balise incorrecte !</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Impossible de créer Rw2FileStruct !</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Impossible de créer SrwFileStruct !</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Taille d’image non prise en charge !</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Type d’échantillon non pris en charge !</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>Le fichier se termine dans son répertoire à l’octet %1 (sur ses %2 octets) : les balises dont les valeurs sont au-delà de la fin ont été omises</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 et YResolution %3/%4 ne sont pas des résolutions (un numérateur ou un dénominateur de 0) : %5 pixels par pouce ont été pris</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>Le fichier se termine avant que l’image soit complète (son répertoire à l’octet %1 dépasse la fin de ses %2 octets)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Format d’échantillon non pris en charge : %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Type d’échantillon non pris en charge : indices de palette signés</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Type d’échantillon non pris en charge : entiers signés de %1 bits</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Dans le dossier :</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Répertoire</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Sélectionner le fichier à ouvrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Sélectionner les fichiers à ouvrir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Croissant</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Afficher les fichiers &amp;cachés</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>Le nom %1 est trop long : le système de fichiers de ce dossier accepte des noms d’au plus %2 octets, celui-ci en a %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichier introuvable.
Veuillez vérifier que le nom de fichier indiqué est correct.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Attention ! Données perdues :</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>Le dossier %1 ne peut pas être créé : %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 n'est pas une corbeille utilisable</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>Les informations de la corbeille ne peuvent pas être écrites : %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>La corbeille contient trop d'éléments de ce nom</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 n'existe pas</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 est dans la corbeille</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 n'a pas pu être supprimé entièrement</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>Les enregistrements de calques sont endommagés ; l'image fusionnée a été chargée comme un seul calque.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Certains enregistrements de calques sont endommagés et ont été ignorés.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Calques conservés uniquement sous forme de pixels (calques de réglage, de remplissage, de forme, objets dynamiques ou calques de texte) : %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Plans de travail conservés comme groupes de calques : %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Calques conservés sans leurs masques vectoriels : %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Calques conservés sans leurs masques d’écrêtage : %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Calques de texte redessinés à partir de leur texte, différents des pixels du fichier : %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Calque &quot;%1&quot; : un canal endommagé a été ignoré.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Calque &quot;%1&quot; : ses données supplémentaires contiennent un bloc sans signature à l&apos;octet %2 : ce qui le suit a été ignoré.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Calque &quot;%1&quot; : son type de section vaut %2, ce que le format ne définit pas : il a été pris comme groupe.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Calque &quot;%1&quot; : son bloc de section ne contient pas de signature avant sa clé de mode de fusion : la clé a été ignorée.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>Les informations de calques indiquent une longueur de %1 octets là où leurs enregistrements et leurs données de canaux en occupent %2, ce qu&apos;aucun remplissage n&apos;explique : ce qui les suit a été lu à partir de la fin que donne cette longueur.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>La section des calques et des masques contient un bloc sans signature à l&apos;octet %1 : ce qui le suit a été ignoré.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>La section des calques et des masques contient à l&apos;octet %1 une longueur qui dépasse sa fin à l&apos;octet %2 : ce qui la suit a été ignoré.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Calque &quot;%1&quot; : son réglage (type %2) ne peut pas être lu ; le calque a été chargé sans lui.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Calque &quot;%1&quot; : le mode de fusion %2 est inconnu ; le calque est fusionné en mode Normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Calque &quot;%1&quot; : le mode de fusion %2 d&apos;un effet est inconnu ; l&apos;effet est fusionné en mode Normal.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Impossible de créer CrwFileStruct !</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>Impossible de créer PefFileStruct !</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Taille d’image incorrecte !</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Ligne de résolution incorrecte !</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Impossible de créer JpegFileStruct !</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Fichier BMP endommagé : l’en-tête d’informations de %1 octets dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>La bande %1 contient %2 octets des %3 que prennent ses lignes.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>La tuile %1 contient %2 octets des %3 que prennent ses échantillons.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>Le masque de champ de bits 0x%1 n’est pas une suite continue de bits.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>Le masque de champ de bits 0x%1 dépasse les %2 bits d’un pixel.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>Les masques de champ de bits 0x%1 et 0x%2 se chevauchent.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>Les données de l’image sont endommagées (%1 ; avertissements : %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>le répertoire stocke %1 bandes là où sa taille en prend %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>le répertoire stocke %1 tuiles là où sa taille en prend %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Fichier JPEG endommagé : %1 octets ne peuvent pas contenir les balayages de %2 x %3 pixels</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Le fichier est séquentiel !</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>Le fichier se termine avant que l’image soit complète (un balayage de ses %1 lignes est tronqué)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>Le fichier se termine avant que l’image soit complète (les lignes %1 à %2 sur %2 manquent)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>Les données de l’image sont corrompues (libjpeg : « %1 » ; avertissements : %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>Les données de l’image sont corrompues (libtiff : « %1 » ; avertissements : %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>La bande %1 ne peut pas être décodée par sa compression %2 (libtiff : « %3 »)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>La tuile %1 ne peut pas être décodée par sa compression %2 (libtiff : « %3 »)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff : « %1 »)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>Les données de l’image sont corrompues (indices de couleur au-delà des %1 entrées de la palette, jusqu’à %2 ; pixels : %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>Les données de l’image sont corrompues (codes de plages au-delà de la fin de leur ligne, omis ; lignes : %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>En-tête BMP non pris en charge !</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Compression non prise en charge !</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>Le profil colorimétrique incorporé ne peut pas être lu (%1) : il n&apos;a pas été utilisé, et les couleurs peuvent être fausses.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>ce n&apos;est pas un profil ICC</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>son en-tête est endommagé</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>sa table des balises est endommagée</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>sa balise &apos;%1&apos; dépasse sa fin</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>sa balise &apos;%1&apos; est endommagée</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>il ne contient aucune balise</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>il ne contient aucune donnée</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>il décrit des couleurs %1, et non %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>en niveaux de gris</translation>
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
        <translation>il est tronqué : %1 de ses %2 octets sont présents</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>ses données compressées sont endommagées</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>il dépasse les %1 octets que les lecteurs acceptent</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>La résolution de %1 sur %2 pixels par pouce dépasse ce que contient le champ %3 : elle a été écrite comme %4 sur %5 pixels par pouce</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>ses segments JPEG sont numérotés contre les règles, segment %1 sur %2, et hors de leur ordre d’enregistrement</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>ses segments JPEG sont numérotés contre les règles, segment %1 sur %2, et contiennent %3 octets, et non les %4 qu’indique son en-tête</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>il commence à l’octet %1, au-delà des %2 octets du fichier</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Calques conservés sans leur opacité du fond : %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Calques conservés sans leur masquage : %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>Les métadonnées EXIF ont été laissées de côté : %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>Les métadonnées GPS ont été laissées de côté : %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>Les métadonnées d’interopérabilité EXIF ont été laissées de côté : %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Calques conservés sans leurs effets de calque : %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>la résolution</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>la transparence</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>la couleur de fond</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>la date de modification</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>son texte</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>le bloc « %1 » échoue au contrôle CRC ; élément non utilisé : %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>le bloc « %1 » a une longueur erronée (%2 octets) ; élément non utilisé : %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>le bloc « %1 » contient une valeur non valide ; élément non utilisé : %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>le bloc « %1 » apparaît %2 fois ; seul le premier a été utilisé</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>Le fichier est endommagé (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>les données d’image contiennent plus que les lignes de l’image</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>des données suivent la fin des données d’image compressées</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Fichier PNG endommagé : une ligne des données d’image a le type de filtre inconnu %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>le bloc « %1 » qui termine le fichier est endommagé : rien de l’image n’en dépend</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>les données d’image compressées s’arrêtent avant leur valeur de contrôle</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Calques conservés sans leurs modes de fusion : %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Calques conservés sans la densité ni le contour progressif de leur masque : %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>ses données de pixels commencent à l’octet %1, à l’intérieur de ses en-têtes, qui se terminent à l’octet %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>Le fichier se termine avant que l’image soit complète (sa dernière ligne est tronquée)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>ses ressources d’image s’arrêtent à l’octet %1, avant la fin de leur section à l’octet %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>ses ressources d’image ne concordent pas : celles à partir de l’octet %1 ont été laissées de côté</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>son image fusionnée a le code de compression %1, qui n’est aucun de ceux du format ; ses données ont été lues telles quelles</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>sa balise &apos;%1&apos; est listée %2 fois</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>c&apos;est un profil de la classe « %1 », qui ne décrit les couleurs d&apos;aucune image</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>son espace de connexion « %1 » n&apos;est ni XYZ ni Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>il n&apos;a pas de balise &apos;%1&apos;, nécessaire à un profil de la classe « %2 » pour des couleurs %3</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrée</translation>
    </message>
    <message>
        <source>display</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>output</source>
        <translation>sortie</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>espace colorimétrique</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>liaison de périphériques</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>abstrait</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>couleurs nommées</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>l&apos;espace colorimétrique</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>le gamma</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>le profil colorimétrique</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>la palette suggérée</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>le bloc « %1 » n&apos;a pas sa place dans une image en niveaux de gris ; il n&apos;a pas été utilisé</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>le bloc « %1 » n&apos;a pas sa place dans une image avec couche alpha ; il n&apos;a pas été utilisé</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>l&apos;intention de rendu</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>la ligne %1 du canal %2 de son image fusionnée ne se décode pas à partir des %3 octets qu'indique son nombre d'octets</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>les données zip de son image fusionnée : %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>ne se décompressent pas (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>se décompressent en plus que les %1 octets dont ses lignes ont besoin</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>s'arrêtent avant la fin de leur flux, après %1 des %2 octets dont ses lignes ont besoin</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>se décompressent en %1 octets, là où ses lignes en demandent %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>son image fusionnée contient %1 octets de lignes là où ses canaux en demandent %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>sa ressource d'image %1 contient %2 octets, moins que les %3 qu'occupent ses champs ; elle a été ignorée</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>Les données de l'image s'arrêtent tôt par leur code de fin de bitmap, après %1 des %2 lignes : les lignes non données ont été remplies avec la première couleur de la palette.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>le bloc « %1 » a %2 entrées, plus que les %3 d'une image de %4 bits : les entrées après les %3 premières n'ont pas été utilisées</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>la méthode de compression %2 du bloc « %1 » est inconnue : %3 n'a pas été utilisé</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>Le profil colorimétrique incorporé est ambigu (%1) : les couleurs peuvent être fausses.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>ses segments JPEG contiennent le segment %1 sur %2 plus d'une fois, avec des données différentes ; le premier de chacun dans le fichier a été utilisé</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>L&apos;image fait %1 x %2 pixels : %3 admet au plus %4 pixels de côté</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 l&apos;admet)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 l&apos;admettent)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>L&apos;écriture en %1 a échoué : %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>Le fichier incorpore %1 profils colorimétriques là où il en contient un : %2 a été utilisé, et les couleurs peuvent être fausses.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>le dernier d&apos;entre eux</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>elle est enregistrée avec le type de champ %1, qu’elle n’a pas (elle est %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>elle contient %1 valeurs là où il en faut de %2 à %3</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>vers %1, dans l’en-tête du fichier</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>vers %1, dans son propre répertoire</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>elle est enregistrée avec le type de champ %1 et contient %2, qui n’est pas un entier de %3 à %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>La balise %1 ne peut pas être utilisée (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>ses valeurs se trouvent au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>elle est enregistrée avec le type de champ inconnu %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>elle est enregistrée avec le type de champ %1, qui ne contient pas de texte</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>La balise %1 est enregistrée avec le type de champ %2 : ses valeurs entières sont reprises.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>La balise LinearizationTable ne peut pas être utilisée (%1), et sans elle le niveau de blanc %2 dépasse la plus grande valeur d’un échantillon de %3 bits.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>Le niveau de blanc %1 (balise WhiteLevel) n’est pas au-dessus du niveau de noir %2 (balise BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>Le niveau de blanc %1 (balise WhiteLevel) dépasse la plus grande valeur d’un échantillon de %2 bits.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>La balise %1 pointe vers %2, dans l’en-tête du fichier.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>une grille de %1 x %2 x %3 divisions</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>elle est enregistrée avec le type de champ %1 et contient %2, qui n’est pas un nombre que la balise admet</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>elle contient %1, hors de l’intervalle %2 à %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>elle indique %1 bits alors que l’unique bande de %2 octets contient %3 x %4 échantillons de 12 bits</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>Le niveau de blanc %1 n’est pas au-dessus du niveau de noir %2 (balise %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>La valeur de la balise %1 (répertoire %2) se trouve au-delà de la fin du fichier : elle a été laissée de côté</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>la valeur de sa balise ICCProfile se trouve au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 n'est pas une unité de résolution (1 aucune, 2 pouce, 3 centimètre) : %2 pixels par pouce ont été pris</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 n'est pas une résolution (une valeur inférieure à 0) : %4 pixels par pouce ont été pris</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>La valeur de %1 se trouve au-delà de la fin du bloc EXIF : %2 pixels par pouce ont été pris</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>La section des calques et des masques indique une longueur de %1 octets là où son contenu en occupe %2 : elle a été lue d'après son contenu</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Espace colorimétrique non pris en charge : %1 (photométrie %2, compression %3), des couleurs CIE XYZ en virgule flottante que ce programme ne lit pas</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Espace colorimétrique non pris en charge : %1 (photométrie %2), images que ce programme ne lit pas</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>sa valeur %1 est enregistrée comme %2/0, ce qui n'est pas un nombre</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>sa valeur %1 est la couleur %2, qui n'est pas l'une de 0 à 2 (rouge, vert, bleu)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>La balise %1 ne peut pas être utilisée (%2) : la balance des blancs de l'appareil ne peut pas être utilisée.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>son x %1 et son y %2 ne sont ceux d'aucune couleur (chacun au-dessus de 0, leur somme sous 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>La balise %1 contient %2 octets, là où %3 x %4 échantillons de %5 bits, chacun dans un mot de %6 bits, en occupent %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Longueur de marqueur incorrecte</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Impossible de créer Cr2FileStruct !</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>Impossible de créer OrfFileStruct !</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Impossible de créer TiffFileStruct !</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Taille de tuile non prise en charge !</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>La balise PhotometricInterpretation manque : ses échantillons (%1 par pixel) ont été lus comme %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>La balise Predictor %1 n’appartient pas à la Compression %2 : les échantillons ont été lus tels qu’ils sont stockés, sans annuler la prédiction</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Calque &quot;%1&quot; : son octet d’écrêtage vaut %2, ce que le format ne définit pas : il a été pris comme écrêté.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Calque &quot;%1&quot; : sa clé de mode de fusion %2 n’est aucune de celles que le format définit : il a été dessiné en mode normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Calque &quot;%1&quot; : ses plages de fusion occupent %2 octets, pas un nombre entier de plages : %3 octets n’en ont pas été lus.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>la ligne %1 de la bande CCITT RLEW %2 contient des bits qui ne sont le code d’aucune plage</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>les plages de la ligne %1 de la bande CCITT RLEW %2 dépassent ses %3 pixels</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>la bande CCITT RLEW %2 se termine à l’intérieur de sa ligne %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>sa version %1 est postérieure à la dernière version de l’ICC (5.0), dont il ne contient peut-être pas les balises</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Calque %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Groupe %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Sélection %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copie</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Point de contrôle %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Supprimer le groupe « %1 » et son contenu ou seulement le groupe ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Groupe et contenu</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Groupe seulement</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Mode « %1 » non pris en charge.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>Le fichier n'est pas un fichier de préréglages.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>Le fichier n'est pas un fichier de préréglages de version 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>Le fichier contient plus de %1 préréglages.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Un préréglage contient plus de %1 options.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>Le fichier n'est pas un fichier de contours.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>le fichier n'est pas un fichier de contours</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>le fichier est endommagé : il se termine avant que les contours soient complets</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>le fichier est endommagé à la ligne %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Enregistrer l'image sous</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ouvrir une image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ouvre un fichier image à peindre.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Enregistrer l'image sous&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Enregistre l'image peinte dans un fichier.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Imprimer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Imprime l'image peinte.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aide&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ouvre l'aide du programme.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;À propos du programme&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Affiche la version et l'éditeur du programme.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Appliquer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Applique la peinture à l'image et ferme la fenêtre.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Préférences&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ouvre les réglages du programme.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lancer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Peint toute l'image avec les réglages actuels.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Annuler&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Annule la dernière modification.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rétablir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Rétablit la modification annulée.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Traitement par lots&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Peint toute une série de fichiers image avec les mêmes réglages.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Partager&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Publie l'image peinte sur un service web.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Lancer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Aide...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>Site web de NUVEL</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>À propos de NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Aller au site de %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nouveau...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Traitement par lots...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Effacer la liste</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Partager sur %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>il a planté</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>La connexion à un service web demande un compte utilisateur ordinaire : le navigateur de connexion ne s&apos;exécute pas en tant que root (l&apos;administrateur), et sa protection n&apos;est jamais désactivée. Lancez le programme avec votre propre utilisateur pour partager la peinture.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>Le navigateur de connexion n&apos;est pas disponible : son module %1 ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>Le navigateur de connexion n&apos;a pas pu être démarré (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>le programme %1 est absent</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>il n&apos;a pas démarré en 45 secondes</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>il s&apos;est terminé avec le code %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Le partage sur %1 demande l&apos;identifiant client que %1 donne à ce programme, et aucun n&apos;est défini. Définissez &quot;clientId&quot; (et &quot;clientSecret&quot; si %1 en donne un) dans le groupe [%1] de %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Écrivez quelque chose :</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Choisir le blog :</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Choisir l&apos;album :</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Création d&apos;un nouvel album...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Réalisé avec </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publication sur %1</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>Le service n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>La réponse du service était trop volumineuse.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annulé par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>Le certificat du service n&apos;a pas pu être vérifié.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>Le service est injoignable.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Préparation de l&apos;image...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Appuyez sur « Connexion » pour vous connecter à %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Une erreur s&apos;est produite !</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Envoi en cours...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Image publiée. Appuyez sur « Afficher » pour la voir</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Connecté en tant que </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Ce produit utilise l&apos;API Flickr mais n&apos;est ni approuvé ni certifié par Flickr.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Publier au nom de </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>Le programme a besoin d&apos;accéder à vos albums photo et de l&apos;autorisation de publier pour envoyer des photos en votre nom</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Ne pas appliquer</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Voulez-vous appliquer les modifications à %1 ?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Voulez-vous appliquer les modifications ?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Voulez-vous enregistrer les modifications ?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Choisir une couleur</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Ajuster l'image</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navigateur&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Ici, vous pouvez parcourir l'image et la mettre à l'échelle. Le cadre montre la partie de l'image actuellement visible dans la fenêtre d'image.&lt;/p&gt;&lt;p&gt;Faites glisser le cadre pour rendre visibles d'autres parties de l'image.&lt;/p&gt;&lt;p&gt;Utilisez le curseur ou les boutons &lt;b&gt;+&lt;/b&gt; et &lt;b&gt;-&lt;/b&gt; pour mettre l'image à l'échelle.&lt;/p&gt;&lt;p&gt;Le menu déroulant propose quelques coefficients fréquemment utilisés.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigateur</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Réduire l'échelle</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Augmenter l'échelle</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propriétés de l&apos;image</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publication</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Obscurcir</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Densité couleur +</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Éclaircir</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Superposition</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Densité couleur -</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Densité linéaire -</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Lumière crue</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Soustraction</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Division</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Vignettes</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>Voulez-vous vraiment placer « %1 » dans la corbeille ?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Voulez-vous vraiment placer %n élément dans la corbeille ?</numerusform>
            <numerusform>Voulez-vous vraiment placer %n éléments dans la corbeille ?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>« %1 » n'a pas été placé dans la corbeille : %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>« %1 » ne peut pas être placé dans la corbeille (%2).
Le supprimer définitivement ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>« %1 » n'a pas été supprimé : %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Estampage</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Incrustation couleur</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombre interne</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Lueur externe</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Lueur interne</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Contour coloré</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Biseau</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Biseau externe</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombre en perspective</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Annuler %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Basculer l’état</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Enregistrement automatique</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Supprimer les états</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Terminer le groupe</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Nouveaux repères</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Transformation manuelle</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Données de la sélection verrouillées</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Toutes les données du calque verrouillées</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Calque inaccessible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Les données du calque ne sont pas matricielles</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Données de couleur du calque verrouillées</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Couche de couleur désactivée dans « Options de fusion »</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Couche alpha du calque verrouillée</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Masque de calque verrouillé</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Estampage</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacité de l'ombre</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacité de la lumière</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondeur</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Seuil</translation>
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
        <translation>Incrustation couleur</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverser</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Lueur externe</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombre interne</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Maigri</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Lueur interne</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Maigri</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Contour coloré</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Seuil</translation>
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
        <translation>Ombre en perspective</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Couleur actuelle : cliquez pour en choisir une autre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Atténuation</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Biseau</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Estampage</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Biseau externe</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Couches</translation>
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
        <translation>Fusion si</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Ce calque</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Calque sous-jacent</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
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
        <translation>Calques</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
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
        <translation>Options Nuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Désélectionner</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Resélectionner</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverser la sélection</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Supprimer la sélection</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Copier la sélection</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Ajouter l&apos;alpha à la sélection</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Soustraire l&apos;alpha de la sélection</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Intersecter l&apos;alpha avec la sélection</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Ajouter le masque à la sélection</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Soustraire le masque de la sélection</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Intersecter le masque avec la sélection</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Effacer les repères</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Remplir les couches</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Nouveau calque</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Grouper les calques</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Nouveau calque artistique</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Nouveau calque « %1 »</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Nouveau masque de fusion</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Ajouter l&apos;effet de calque « %1 »</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Dupliquer le calque</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Dupliquer les calques</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Copier le calque</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Copier les calques</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Dupliquer l&apos;effet de calque</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Dupliquer les effets de calque</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Copier l&apos;effet de calque</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Copier les effets de calque</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Copier le masque de fusion</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Supprimer les calques</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Supprimer le masque de fusion</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Supprimer l&apos;effet de calque</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Supprimer les effets de calque</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Supprimer le calque</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Dissocier les calques</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Tout fusionner</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Fusionner les calques visibles</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Fusionner le groupe</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Fusionner les calques</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>Premier plan</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>En avant</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>En arrière</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Pixelliser le calque</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Appliquer le masque de fusion</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Verrouiller la sélection</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Déverrouiller la sélection</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Verrouillage modifié</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Désactiver le masque de fusion</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Activer le masque de fusion</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Lier le masque</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Délier le masque</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Désactiver l&apos;effet</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Activer l&apos;effet</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Désactiver tous les effets</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Activer tous les effets</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Afficher le calque</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Masquer le calque</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Afficher les calques</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Masquer les calques</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Nouveau calque par découpage</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Nouveau calque par copie</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Espace de travail non défini</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espace de travail en cours de transaction</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Question, avertissement ou message</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Charger un préréglage...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Enregistrer le préréglage...</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimètres</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pour cent</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
</context>
<context>
    <name>Nuvel::GPU::FastViewport</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La carte graphique &lt;%1&gt; n'offre pas ce dont la vue a besoin :
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Taille de texture trop petite : %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Pas assez d&apos;unités de texture : %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Format de texture non pris en charge : %1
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
        <translation>Impossible d&apos;initialiser l&apos;accélérateur graphique :
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Aucun accélérateur graphique 3D n&apos;a été trouvé.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Veuillez envoyer le fichier journal &quot;%1&quot; à %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>le fichier n'a pas pu être écrit</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Toutes les images (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Choisir le fichier à ouvrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Choisir un ou plusieurs fichiers à ouvrir</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>L&apos;enregistrement dans ce format perd : %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Profil colorimétrique</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Métadonnées EXIF, IPTC et XMP</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Données propres au programme</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantanés</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profondeur de bits change</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>L’espace colorimétrique change</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparence</translation>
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
        <translation>Informations Nuvel</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Instantanés</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Calques</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espace colorimétrique</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profondeur de bits</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Contenu des calques</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Effets de calque</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Transparence verrouillée</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Sélections</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Mise en forme du texte</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Partie des métadonnées</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>État d&apos;édition</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Profil de couleur</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Métadonnées EXIF, IPTC et XMP</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Données propres au programme</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantanés</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>L&apos;espace colorimétrique change</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profondeur de bits change</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Calques de réglage, de peinture et vectoriels (conservés comme pixels ou calques vides)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Effets de calque</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Transparence verrouillée des calques</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Sélections</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Mise en forme du texte (surlignement, espacement des mots, textes vides, une résolution de texte autre que celle du document)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Une partie des métadonnées (valeurs que le format ne contient pas)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>Le masque en cours d&apos;édition et les effets de calque sélectionnés</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Luminosité/Contraste</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Courbes</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Teinte/Saturation</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Négatif</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Isohélie</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Compresser (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Inverser l’ordre des lignes</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>Options BMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>Options HDR</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>Options JPEG</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelacé</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>Options PNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Ordre des octets</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Découpage</translation>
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
        <translation>Entrelacé (RVBRVB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualité JPEG</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Par canal (RRVVBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Ordre des pixels</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Lignes par bande</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>En bandes</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Hauteur des tuiles</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Largeur des tuiles</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>En tuiles</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Entière</translation>
    </message>
</context>
</TS>
