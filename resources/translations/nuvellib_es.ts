<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>No se puede abrir %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 no es una imagen que este programa pueda leer</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 es más grande de lo que este programa puede leer (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 está dañado: sus datos no siguen su formato</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 está dañado: el archivo termina antes de que la imagen esté completa</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 está dañado: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 no contiene ninguna imagen</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>No se puede leer el tamaño de la imagen</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Tipos de imagen</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostrar opciones</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Ocultar opciones</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de archivo incorrecto</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>¡Etiqueta TIFF incorrecta!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>Archivo demasiado grande: %1 es %2, el límite es %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>La capa de texto &quot;%1&quot; no se puede guardar: su trama tendría %2 píxeles, más de los %3 que puede contener un archivo</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>¡Error de lectura!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>¡Error de posicionamiento!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Excepción desconocida</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>¡Error de escritura!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>Los archivos RAW de cámara %1 no son compatibles</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>¡Archivo dañado!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>¡No se puede crear ArwFileStruct!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>¡El ancho de la imagen es cero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>¡La altura de la imagen es cero!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>El documento mide %1 x %2 píxeles, pero su imagen aplanada mide %3 x %4 píxeles.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>¡Profundidad de bits no válida!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>¡Tipo de color no válido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>¡Método de compresión desconocido!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>¡Método de filtro desconocido!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>¡Método de entrelazado desconocido!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>¡Error de CRC!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>¡Lectura más allá del final del archivo!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>¡Tamaño de bloque no válido!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>¡Tamaño de paleta no válido!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>¡Falta el bloque «IDAT»!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>¡Falta el bloque «IEND»!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>¡Falta el bloque «PLTE»!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>¡El bloque «IHDR» debe ir primero!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>¡Bloque «IHDR» duplicado!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>¡Bloque crítico desconocido «%1»!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>¡Tipo de bloque no válido!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>¡Método de compresión del perfil desconocido!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Error de lectura</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Archivo PNG dañado: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>¡Espacio de color no compatible!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>¡Profundidad de bits no compatible!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compresión no admitida: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>El nivel de blanco %1 no está por encima del nivel de negro %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>El nivel de blanco %1 supera el mayor valor de una muestra de %2 bits.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>La matriz de color no distingue los colores.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Un balance analógico de %1 no es una ganancia.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>La exposición base no es un número.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Solo %1 de los %2 niveles de muestra quedan entre el nivel de negro y el de blanco: la imagen puede salir casi blanca o negra.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>La exposición base de %1 EV es extrema: la imagen puede salir casi blanca o negra.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>El punto blanco (%1 K, matiz %2) está fuera del rango de las luces: la imagen puede salir de un solo color.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>La etiqueta %1 no tiene valores.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>La etiqueta %1 está guardada con el tipo de campo desconocido %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>La etiqueta %1 está guardada con el tipo de campo %2, que no contiene texto.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>La etiqueta %1 apunta a %2, a un directorio sin entradas.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>El registro %1 (0x%2) da los bordes %3 a %4 en horizontal y el borde superior %5, que no quedan dentro de su sensor de %6 por %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>El registro %1 (0x%2) sitúa los datos del sensor a %3 bytes dentro del registro %4 (0x%5) de %6 bytes.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>La tabla de registros del montón raíz tiene espacio para %1 registros, y su recuento indica %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>sus %1 bytes no son un número entero de valores de %2 bytes</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>en %1, sobre los datos del registro %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>lleva de vuelta a un montón que se está leyendo o está a más de %1 montones de profundidad</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>su montón de %1 bytes no contiene ninguna tabla de registros que el lector pueda usar (sus últimos cuatro bytes indican %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>mide %1 bytes, demasiado poco para un montón de registros</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>El registro %1 (0x%2) deja un área visible de %3 x %4 puntos de su sensor de %5 por %6, no de 2 x 2 a 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>La etiqueta %1, de %2 valores, apunta con su valor %3 a %4, más allá del final del archivo de %5 bytes.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>El campo de cabecera %1 apunta a %2, más allá del final del archivo de %3 bytes.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>Los campos de cabecera %1 y %2 indican %3 bytes en %4, donde no comienza ninguna imagen JPEG.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>El JPEG incrustado de %1 bytes en %2 (los campos de cabecera %3 y %4) no contiene metadatos.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>El registro %1 sobrepasa el final de su directorio de %2 bytes (el campo de cabecera %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>El registro %1 está dos veces en el directorio Fuji, con otros valores.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>su valor %1 es el color %2, no uno de 0 a 3 (rojo, verde, azul, verde)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>sus colores no contienen rojo, verde y azul al menos una vez cada uno</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>La etiqueta %1 está guardada con el tipo de campo %2 (%3), que no tiene (es %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>El registro %1 sobrepasa el final de su directorio.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>La precisión de 15 bits del JPEG sin pérdida indica un raw pequeño de 4 a 6 componentes, pero el fotograma tiene %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>Falta la etiqueta %1.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Profundidad de bits no admitida: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>Los valores de la etiqueta %1 están más allá del final del archivo.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>Los datos de la imagen están dañados: el flujo termina antes de su última fila, dentro de los %1 bytes de su tira.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>La etiqueta %1 apunta a %2, donde no comienza ningún flujo JPEG sin pérdida.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>La etiqueta %1 apunta a %2, a un flujo JPEG sin pérdida cuya cabecera no se puede leer.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>La etiqueta %1 contiene %2: franjas de %3 columnas, donde las filas del sensor contienen %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>La etiqueta %1 indica un sensor de %2 x %3 puntos, más que las %4 muestras del flujo JPEG sin pérdida.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>La etiqueta %1 contiene %2, cuyas franjas exteriores no abarcan los márgenes del sensor de %3 y %4 columnas.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>La etiqueta %1 contiene %2, cuyas franjas no contienen unidades completas de %3 muestras.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>La etiqueta %1 contiene %2 bytes, donde %3 x %4 muestras de %5 bits ocupan %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>La etiqueta %1 contiene %2 bytes, donde el bloque hasta el final de su fotograma de %3 x %4 muestras ocupa %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>La etiqueta %1 apunta a %2, más allá del final del archivo de %3 bytes.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>La etiqueta %1 contiene %2, que no está dentro de la imagen de %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>La etiqueta %1 contiene %2, fuera de %3 a %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>El directorio %1 se extiende más allá del final del archivo.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>La imagen de %1 x %2 puntos es menor que 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>La precisión del JPEG sin pérdida de %1 bits está fuera de 2 a 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>La etiqueta %1 tiene %2 valores donde se necesitan %3.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>La tabla de linealización no tiene entradas.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>La tabla de linealización asigna todas las muestras a un solo nivel: la imagen sale de un solo color.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>La etiqueta %1 no se puede usar (%2): la imagen se revela sin ella.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>contiene %1 valores donde se necesitan %2</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>contiene 1 valor donde se necesitan %1</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>contiene %1 valores donde se necesita 1</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>contiene %1 entradas donde se leen como máximo %2</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>niveles solo hasta %1, con un nivel de blanco de %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>apunta %1</translation>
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
        <translation>de vuelta al directorio que lo contiene</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>contiene %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>está guardada con el tipo de campo %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>un nivel de 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>las longitudes de código %1, que no forman un código prefijo</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>a %1, donde no empieza ninguna nota del fabricante de Pentax</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>El balance de blancos deja un plano de color casi sin luz: la imagen puede salir de un solo color.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Una profundidad de %1 bits supera los %2 bits que admiten las muestras.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>La profundidad %1 es inferior a los %2 bits como mínimo que contienen las muestras.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>El registro %1 está fuera de su montón.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>El registro %1 está más allá del final del archivo.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>El registro %1 se solapa con la tabla de registros de su montón.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>Los datos de la imagen están dañados (muestras más allá de sus %1 bits: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>La imagen ha salido de un solo color a partir de datos de sensor que varían: los niveles o las etiquetas de color del archivo pueden estar dañados.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Muestras por píxel no admitidas: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Configuración planar no admitida</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Disposición del filtro de color no admitida</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Interpretación fotométrica no admitida: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>No se admite guardar en este formato</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>¡No se puede crear PsdFileStruct!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>¡No se puede crear RafFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>¡Etiqueta no válida!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>¡No se puede crear Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>¡No se puede crear SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>¡Tamaño de imagen no compatible!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>¡Tipo de muestra no compatible!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>El archivo termina dentro de su directorio en el byte %1 (de sus %2 bytes): se omitieron las etiquetas cuyos valores quedan tras el final</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 e YResolution %3/%4 no son resoluciones (un numerador o denominador de 0): se tomaron %5 píxeles por pulgada</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>El archivo termina antes de que la imagen esté completa (su directorio en el byte %1 pasa del final de sus %2 bytes)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Formato de muestra no admitido: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Tipo de muestra no admitido: índices de paleta con signo</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Tipo de muestra no admitido: enteros con signo de %1 bits</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>En la carpeta:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Directorio</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Seleccionar el archivo que se abrirá</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Seleccionar los archivos que se abrirán</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Ascendente</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Cambiar &amp;nombre</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar archivos &amp;ocultos</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>Nueva &amp;carpeta</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>El nombre %1 es demasiado largo: el sistema de archivos de esta carpeta admite nombres de %2 bytes como máximo, y este tiene %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
No se encontró el archivo.
Compruebe que el nombre de archivo indicado es correcto.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>¡Atención! Datos que se perderán:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>No se puede crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 no es una papelera que se pueda usar</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>No se puede escribir la información de la papelera: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>La papelera contiene demasiados elementos con ese nombre</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 no existe</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 está en la papelera</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 no se pudo eliminar por completo</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>Los registros de capas están dañados; la imagen combinada se cargó como una sola capa.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Algunos registros de capas están dañados y se omitieron.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Capas conservadas solo como sus píxeles (capas de ajuste, relleno, forma, objeto inteligente o texto): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Mesas de trabajo conservadas como grupos de capas: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Capas conservadas sin sus máscaras vectoriales: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Capas conservadas sin sus máscaras de recorte: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Capas de texto dibujadas de nuevo a partir de su texto, distintas de los píxeles del archivo: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Capa &quot;%1&quot;: se omitió un canal dañado.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Capa &quot;%1&quot;: sus datos adicionales contienen un bloque sin firma en el byte %2: se omitió lo que le sigue.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Capa &quot;%1&quot;: su tipo de sección es %2, que el formato no define: se tomó como grupo.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Capa &quot;%1&quot;: su bloque de sección no contiene firma antes de su clave de modo de fusión: se omitió la clave.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>La información de capas indica una longitud de %1 bytes donde sus registros y datos de canal ocupan %2, lo que ningún relleno explica: lo que le sigue se leyó desde donde termina esa longitud.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>La sección de capas y máscaras contiene un bloque sin firma en el byte %1: se omitió lo que le sigue.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>La sección de capas y máscaras contiene en el byte %1 una longitud que sobrepasa su final en el byte %2: se omitió lo que le sigue.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Capa &quot;%1&quot;: su ajuste (tipo %2) no se puede leer; la capa se cargó sin él.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Capa &quot;%1&quot;: el modo de fusión %2 es desconocido; la capa se fusiona como Normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Capa &quot;%1&quot;: el modo de fusión %2 de un efecto es desconocido; el efecto se fusiona como Normal.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>¡No se puede crear CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>¡No se puede crear PefFileStruct!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>¡Tamaño de imagen incorrecto!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>¡Línea de resolución incorrecta!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>¡No se puede crear JpegFileStruct!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Archivo BMP dañado: el encabezado de información de %1 bytes va más allá del final del archivo</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>La tira %1 contiene %2 bytes de los %3 que ocupan sus filas.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>El mosaico %1 contiene %2 bytes de los %3 que ocupan sus muestras.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>La máscara de campo de bits 0x%1 no es una sola serie de bits.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>La máscara de campo de bits 0x%1 va más allá de los %2 bits de un píxel.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>Las máscaras de campo de bits 0x%1 y 0x%2 se solapan.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>Los datos de la imagen están dañados (%1; advertencias: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>el directorio guarda %1 tiras donde su tamaño ocupa %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>el directorio guarda %1 mosaicos donde su tamaño ocupa %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Archivo JPEG dañado: %1 bytes no pueden contener los barridos de %2 x %3 píxeles</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>¡El archivo es secuencial!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>El archivo termina antes de que la imagen esté completa (un barrido de sus %1 filas está cortado)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>El archivo termina antes de que la imagen esté completa (faltan las filas %1 a %2 de %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>Los datos de la imagen están dañados (libjpeg: «%1»; advertencias: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>Los datos de la imagen están dañados (libtiff: «%1»; advertencias: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>La franja %1 no se puede descodificar con su compresión %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>El mosaico %1 no se puede descodificar con su compresión %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: «%1»)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>Los datos de la imagen están dañados (índices de color más allá de las %1 entradas de la paleta, hasta %2; píxeles: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>Los datos de la imagen están dañados (códigos de longitud de serie más allá del final de su fila, omitidos; filas: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>¡Encabezado BMP no admitido!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>¡Compresión no admitida!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>No se puede leer el perfil de color incrustado (%1): no se ha utilizado y los colores pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>no es un perfil ICC</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>su cabecera está dañada</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>su tabla de etiquetas está dañada</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>su etiqueta &apos;%1&apos; sobrepasa su final</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>su etiqueta &apos;%1&apos; está dañada</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>no contiene etiquetas</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>no contiene datos</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>describe colores %1, no %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>en escala de grises</translation>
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
        <translation>está cortado: hay %1 de sus %2 bytes</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>sus datos comprimidos están dañados</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>supera los %1 bytes que admiten los lectores</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>La resolución de %1 por %2 píxeles por pulgada supera lo que admite el campo %3: se escribió como %4 por %5 píxeles por pulgada</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>sus segmentos JPEG están numerados contra las reglas, segmento %1 de %2, y fuera de su orden almacenado</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>sus segmentos JPEG están numerados contra las reglas, segmento %1 de %2, y contienen %3 bytes, no los %4 que indica su cabecera</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>empieza en el byte %1, más allá de los %2 bytes del archivo</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Capas conservadas sin su opacidad de relleno: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Capas conservadas sin su extracción: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>Se omitieron los metadatos EXIF: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>Se omitieron los metadatos GPS: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>Se omitieron los metadatos de interoperabilidad EXIF: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Capas conservadas sin sus efectos de capa: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>la resolución</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>la transparencia</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>el color de fondo</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>la fecha de modificación</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>su texto</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>el bloque &apos;%1&apos; no supera la comprobación CRC; no se usó: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>el bloque &apos;%1&apos; tiene una longitud errónea (%2 bytes); no se usó: %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>el bloque &apos;%1&apos; contiene un valor no válido; no se usó: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>el bloque &apos;%1&apos; aparece %2 veces; solo se usó el primero</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>El archivo está dañado (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>los datos de imagen contienen más que las filas de la imagen</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>hay datos tras el final de los datos de imagen comprimidos</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Archivo PNG dañado: una fila de los datos de imagen tiene el tipo de filtro desconocido %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>el bloque «%1» que cierra el archivo está dañado: nada de la imagen depende de él</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>los datos de imagen comprimidos terminan antes de su valor de comprobación</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Capas conservadas sin sus modos de fusión: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Capas conservadas sin la densidad ni el desvanecimiento de su máscara: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>sus datos de píxeles empiezan en el byte %1, dentro de sus encabezados, que terminan en el byte %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>El archivo termina antes de que la imagen esté completa (su última fila está cortada)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>sus recursos de imagen se detienen en el byte %1, antes de que su sección termine en el byte %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>sus recursos de imagen no cuadran: se omitieron los que empiezan en el byte %1</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>su imagen combinada tiene el código de compresión %1, que no es ninguno del formato; sus datos se leyeron tal cual</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>su etiqueta &apos;%1&apos; figura %2 veces</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>es un perfil de la clase &apos;%1&apos;, que no describe los colores de ninguna imagen</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>su espacio de conexión &apos;%1&apos; no es ni XYZ ni Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>no tiene la etiqueta &apos;%1&apos;, que un perfil de la clase &apos;%2&apos; necesita para colores %3</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <source>display</source>
        <translation>pantalla</translation>
    </message>
    <message>
        <source>output</source>
        <translation>salida</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>espacio de color</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>enlace de dispositivos</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>abstracto</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>colores con nombre</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>el espacio de color</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>la gamma</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>el perfil de color</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>la paleta sugerida</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>el bloque &apos;%1&apos; no cabe en una imagen en escala de grises; no se usó</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>el bloque &apos;%1&apos; no cabe en una imagen con canal alfa; no se usó</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>el propósito de representación</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>la fila %1 del canal %2 de su imagen combinada no se decodifica a partir de los %3 bytes que indica su recuento de bytes</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>los datos zip de su imagen combinada: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>no se descomprimen (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>se descomprimen en más de los %1 bytes que necesitan sus filas</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>terminan antes que su flujo, tras %1 de los %2 bytes que necesitan sus filas</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>se descomprimen en %1 bytes, donde sus filas necesitan %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>su imagen combinada contiene %1 bytes de filas donde sus canales necesitan %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>su recurso de imagen %1 contiene %2 bytes, menos que los %3 que ocupan sus campos; se ha omitido</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>Los datos de la imagen terminan antes con su código de fin de mapa de bits, tras %1 de las %2 filas: las filas no dadas se rellenaron con el primer color de la paleta.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>el bloque '%1' tiene %2 entradas, más que las %3 de una imagen de %4 bits: las entradas tras las primeras %3 no se usaron</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>el método de compresión %2 del bloque '%1' es desconocido: %3 no se usó</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>El perfil de color incrustado es ambiguo (%1): los colores pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>sus segmentos JPEG contienen el segmento %1 de %2 más de una vez, con datos distintos; se usó el primero de cada uno en el archivo</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>La imagen mide %1 x %2 píxeles: %3 admite como máximo %4 píxeles de lado</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 la admite)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 la admiten)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>La escritura en %1 ha fallado: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>El archivo incrusta %1 perfiles de color donde contiene uno: se usó %2, y los colores pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>el último de ellos</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>está guardada con el tipo de campo %1, que no tiene (es %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>contiene %1 valores donde se necesitan de %2 a %3</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>a %1, dentro de la cabecera del archivo</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>a %1, dentro de su propio directorio</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>está guardada con el tipo de campo %1 y contiene %2, que no es un entero de %3 a %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>La etiqueta %1 no se puede usar (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>sus valores están más allá del final del archivo</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>está guardada con el tipo de campo desconocido %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>está guardada con el tipo de campo %1, que no contiene texto</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>La etiqueta %1 está guardada con el tipo de campo %2: se toman sus valores enteros.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>La etiqueta LinearizationTable no se puede usar (%1), y sin ella el nivel de blanco %2 supera el mayor valor de una muestra de %3 bits.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>El nivel de blanco %1 (etiqueta WhiteLevel) no está por encima del nivel de negro %2 (etiqueta BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>El nivel de blanco %1 (etiqueta WhiteLevel) supera el mayor valor de una muestra de %2 bits.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>La etiqueta %1 apunta a %2, dentro de la cabecera del archivo.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>una cuadrícula de %1 x %2 x %3 divisiones</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>está guardada con el tipo de campo %1 y contiene %2, que no es un número que admita la etiqueta</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>contiene %1, fuera de %2 a %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>indica %1 bits, mientras que la única franja de %2 bytes contiene %3 x %4 muestras de 12 bits</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>El nivel de blanco %1 no está por encima del nivel de negro %2 (etiqueta %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>El valor de la etiqueta %1 (directorio %2) está más allá del final del archivo: se omitió</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>el valor de su etiqueta ICCProfile está más allá del final del archivo</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 no es una unidad de resolución (1 ninguna, 2 pulgada, 3 centímetro): se tomaron %2 píxeles por pulgada</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 no es una resolución (un valor menor que 0): se tomaron %4 píxeles por pulgada</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>El valor de %1 está más allá del final del bloque EXIF: se tomaron %2 píxeles por pulgada</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>La sección de capas y máscaras indica una longitud de %1 bytes donde su contenido ocupa %2: se leyó según su contenido</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Espacio de color no admitido: %1 (fotometría %2, compresión %3), colores CIE XYZ de coma flotante que este programa no lee</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Espacio de color no compatible: %1 (fotométrica %2), imágenes que este programa no lee</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>su valor %1 está guardado como %2/0, que no es un número</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>su valor %1 es el color %2, que no es uno de 0 a 2 (rojo, verde, azul)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>La etiqueta %1 no se puede usar (%2): no se puede usar el balance de blancos de la cámara.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>su x %1 y su y %2 no son de ningún color (cada uno mayor que 0, su suma menor que 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>La etiqueta %1 contiene %2 bytes, donde %3 x %4 muestras de %5 bits, cada una en una palabra de %6 bits, ocupan %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Longitud de marcador no válida</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>¡No se puede crear Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>¡No se puede crear OrfFileStruct!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>¡No se puede crear TiffFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>¡Tamaño de mosaico no compatible!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>Falta la etiqueta PhotometricInterpretation: sus muestras (%1 por píxel) se leyeron como %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>La etiqueta Predictor %1 no corresponde a la Compression %2: las muestras se leyeron tal como están guardadas, sin deshacer la predicción</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Capa &quot;%1&quot;: su byte de recorte es %2, que el formato no define: se tomó como recortada.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Capa &quot;%1&quot;: su clave de modo de fusión %2 no es ninguna de las que define el formato: se dibujó como normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Capa &quot;%1&quot;: sus rangos de fusión ocupan %2 bytes, que no son un número entero de rangos: %3 bytes de ellos no se leyeron.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>la fila %1 de la tira CCITT RLEW %2 contiene bits que no son el código de ninguna racha</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>las rachas de la fila %1 de la tira CCITT RLEW %2 van más allá de sus %3 píxeles</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>la tira CCITT RLEW %2 termina dentro de su fila %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>su versión %1 es posterior a la última versión del ICC (5.0), cuyas etiquetas puede no contener</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Capa %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Grupo %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Selección %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Punto de control %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> ¿Eliminar el grupo «%1» y su contenido o solo el grupo ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Grupo y contenido</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Solo el grupo</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Modo «%1» no admitido.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>El archivo no es un archivo de ajustes preestablecidos.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>El archivo no es un archivo de ajustes de la versión 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>El archivo contiene más de %1 ajustes.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Un ajuste contiene más de %1 opciones.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>El archivo no es un archivo de contornos.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>el archivo no es un archivo de contornos</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>el archivo está dañado: termina antes de que los contornos estén completos</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>el archivo está dañado en la línea %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar imagen como</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Abrir imagen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre un archivo de imagen para pintar.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guardar imagen como&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Guarda la imagen pintada en un archivo.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Imprimir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Imprime la imagen pintada.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ayuda&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre la ayuda del programa.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Acerca del programa&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Muestra la versión y el fabricante del programa.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aplicar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica la pintura a la imagen y cierra la ventana.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preferencias&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre los ajustes del programa.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ejecutar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta toda la imagen con los ajustes actuales.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Deshacer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Deshace el último cambio.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Rehacer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Rehace el cambio deshecho.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Procesamiento por lotes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta todo un conjunto de archivos de imagen con los mismos ajustes.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Compartir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Publica la imagen pintada en un servicio web.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ejecutar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferencias...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;yuda...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>Sitio web de NUVEL</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>Acerca de NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir a la página de %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nuevo...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Procesamiento por lotes...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Borrar recientes</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Compartir en %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>se bloqueó</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Para iniciar sesión en un servicio web hace falta una cuenta de usuario normal: el navegador de inicio de sesión no se ejecuta como root (el administrador) y su protección nunca se desactiva. Inicie el programa con su propio usuario para compartir la pintura.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>El navegador de inicio de sesión no está disponible: no se puede cargar su módulo %1.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>No se pudo iniciar el navegador de inicio de sesión (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>falta el programa %1</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>no arrancó en 45 segundos</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>terminó con el estado %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Compartir en %1 requiere el id de cliente que %1 da a este programa, y no hay ninguno. Establezca &quot;clientId&quot; (y &quot;clientSecret&quot; si %1 lo da) en el grupo [%1] de %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Escriba algo:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Seleccione el blog:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Seleccione el álbum:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creando un álbum nuevo...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Hecho con </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Álbum nuevo</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publicar en %1</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>El servicio no respondió a tiempo.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>La respuesta del servicio era demasiado grande.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>No se pudo verificar el certificado del servicio.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>No se pudo contactar con el servicio.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparando la imagen...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Pulse «Iniciar sesión» para entrar en %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>¡Se ha producido un error!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Subiendo...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Imagen publicada. Pulse «Mostrar» para verla</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Ha iniciado sesión como </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Este producto usa la API de Flickr, pero Flickr no lo respalda ni lo certifica.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Publicar en nombre de </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>El programa necesita acceso a sus álbumes de fotos y permiso de publicación para subir fotos en su nombre</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;No aplicar</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>¿Desea aplicar los cambios a %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>¿Desea aplicar los cambios?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;No guardar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>¿Desea guardar los cambios?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Seleccionar color</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Ajustar imagen</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navegador&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Aquí puede desplazarse por la imagen y escalarla. El marco muestra la parte de la imagen que ahora es visible en la ventana de imagen.&lt;/p&gt;&lt;p&gt;Arrastre el marco para ver otras partes de la imagen.&lt;/p&gt;&lt;p&gt;Escale la imagen con el deslizador o con los botones &lt;b&gt;+&lt;/b&gt; y &lt;b&gt;-&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;El menú desplegable muestra algunos factores de uso frecuente.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reducir escala</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Aumentar escala</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Clase</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propiedades de imagen</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publicación</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Álbum nuevo</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pasar</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Disolver</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Oscurecer</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicar</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Subexposición de color</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Aclarar</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Trama</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Sobreexposición de color</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Sobreexposición lineal</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz fuerte</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusión</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividir</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Subir un nivel</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniaturas</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>¿Seguro que desea mover «%1» a la papelera?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>¿Seguro que desea mover %n elemento a la papelera?</numerusform>
            <numerusform>¿Seguro que desea mover %n elementos a la papelera?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>«%1» no se movió a la papelera: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>«%1» no se puede mover a la papelera (%2).
¿Eliminarlo definitivamente? No se podrá deshacer.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>«%1» no se eliminó: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Superposición de color</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra paralela</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interior</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satinado</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Resplandor exterior</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Resplandor interior</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Trazo de color</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Bisel</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Bisel exterior</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra en perspectiva</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Deshacer %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rehacer %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Alternar estado</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Guardado automático</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Eliminar estados</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Terminar grupo</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Nuevas guías</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Transformación libre</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Datos de la selección bloqueados</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Todos los datos de la capa bloqueados</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Capa inaccesible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Los datos de la capa no son de trama</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Datos de color de la capa bloqueados</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Canal de color desactivado en «Opciones de fusión»</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Canal alfa de la capa bloqueado</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Máscara de capa bloqueada</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacidad de sombra</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacidad de iluminación</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitud</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profundidad</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Umbral</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Superposición de color</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra paralela</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Satinado</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertir</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Resplandor exterior</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interior</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Estrangular</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Resplandor interior</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Estrangular</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Trazo de color</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Umbral</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra en perspectiva</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Color actual: haga clic para elegir otro</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Atenuación</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitud</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Bisel</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Bisel exterior</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canales</translation>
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
        <translation>Fusionar si</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta capa</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Capa subyacente</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>Opciones de Nuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleccionar</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Volver a seleccionar</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Eliminar selección</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Copiar selección</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Añadir alfa a la selección</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Restar alfa de la selección</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Intersecar alfa con la selección</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Añadir máscara a la selección</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Restar máscara de la selección</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Intersecar máscara con la selección</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Borrar guías</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Rellenar canales</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Nueva capa</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Agrupar capas</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Nuevo grupo</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Nueva capa artística</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Nueva capa «%1»</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Nueva máscara de capa</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Añadir efecto de capa «%1»</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Duplicar capa</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Duplicar capas</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Copiar capa</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Copiar capas</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Duplicar efecto de capa</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Duplicar efectos de capa</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Copiar efecto de capa</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Copiar efectos de capa</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Copiar máscara de capa</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Eliminar capas</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Eliminar máscara de capa</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Eliminar efecto de capa</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Eliminar efectos de capa</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Eliminar capa</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Desagrupar capas</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Combinar todo</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Combinar visibles</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Combinar grupo</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Combinar capas</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>Traer al frente</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Traer adelante</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Enviar atrás</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>Enviar al fondo</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Rasterizar capa</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Aplicar máscara de capa</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Bloquear selección</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Desbloquear selección</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Bloqueo cambiado</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Desactivar máscara de capa</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Activar máscara de capa</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Vincular máscara</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Desvincular máscara</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Desactivar efecto</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Activar efecto</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Desactivar todos los efectos</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Activar todos los efectos</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Mostrar capa</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Ocultar capa</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Mostrar capas</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Ocultar capas</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Nueva capa vía cortar</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Nueva capa vía copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Espacio de trabajo no definido</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espacio de trabajo en una transacción</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transición</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Pregunta</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Pregunta, advertencia o mensaje</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Cargar ajuste...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Guardar ajuste...</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Píxeles</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pulgadas</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centímetros</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Milímetros</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Puntos</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentaje</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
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
        <translation>La tarjeta gráfica &lt;%1&gt; no ofrece lo que la vista necesita:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamaño de textura demasiado pequeño: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Unidades de textura insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura no admitido: %1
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
        <translation>No se puede inicializar el acelerador gráfico:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No se ha encontrado ningún acelerador gráfico 3D.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Envíe el archivo de registro &quot;%1&quot; a %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>no se pudo escribir el archivo</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Todas las imágenes (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Elija el archivo que abrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Elija uno o más archivos que abrir</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>Al guardar en este formato se pierde: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Perfil de color</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadatos EXIF, IPTC y XMP</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Datos propios del programa</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantáneas</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profundidad de bits cambia</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>El espacio de color cambia</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Información de Nuvel</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Instantáneas</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espacio de color</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profundidad de bits</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Contenido de capas</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Efectos de capa</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Transparencia bloqueada</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selecciones</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Formato de texto</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Parte de los metadatos</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Estado de edición</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Perfil de color</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadatos EXIF, IPTC y XMP</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Datos propios del programa</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantáneas</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>El espacio de color cambia</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>La profundidad de bits cambia</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Capas de ajuste, de pintura y vectoriales (se conservan como píxeles o capas vacías)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Efectos de capa</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Transparencia bloqueada de las capas</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Selecciones</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Formato de texto (sobrerrayado, espaciado entre palabras, textos vacíos, una resolución de texto distinta de la del documento)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Parte de los metadatos (valores que el formato no admite)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>La máscara en edición y los efectos de capa seleccionados</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Brillo/Contraste</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Equilibrio de color</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curvas</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Tono/Saturación</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Niveles</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizar</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Umbral</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Comprimir (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Invertir el orden de las filas</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>Opciones de BMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>Opciones de HDR</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>Opciones de JPEG</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelazado</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>Opciones de PNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Orden de bytes</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>División</translation>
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
        <translation>Entrelazado (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Calidad JPEG</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Por canal (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Orden de los píxeles</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Filas por tira</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>En tiras</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Alto del mosaico</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Ancho del mosaico</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>En mosaicos</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Entera</translation>
    </message>
</context>
</TS>
