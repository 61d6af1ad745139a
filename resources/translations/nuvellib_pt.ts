<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>Não é possível abrir %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 não é uma imagem que este programa consiga ler</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 é maior do que este programa consegue ler (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Não é possível ler %1: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 está danificado: os seus dados não seguem o seu formato</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 está danificado: o arquivo termina antes de a imagem estar completa</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 está danificado: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 não contém nenhuma imagem</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>Não é possível ler o tamanho da imagem</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Tipos de imagem</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostrar opções</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Ocultar opções</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de arquivo inválido</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Marca TIFF inválida!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado pelo usuário</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>Arquivo grande demais: %1 é %2, o limite é %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>A camada de texto &quot;%1&quot; não pode ser salva: seu raster teria %2 pixels, mais do que os %3 que um arquivo pode conter</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Erro de leitura!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Erro de posicionamento!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Exceção desconhecida</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Erro de gravação!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>Os arquivos RAW de câmera %1 não são suportados</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Arquivo danificado!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>Não é possível criar ArwFileStruct!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>A largura da imagem é zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>A altura da imagem é zero!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>O documento tem %1 x %2 pixels, mas a sua imagem achatada tem %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profundidade de bits inválida!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Tipo de cor inválido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Método de compressão desconhecido!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Método de filtro desconhecido!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Método de entrelaçamento desconhecido!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Erro de CRC!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Leitura além do fim do arquivo!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Tamanho de bloco inválido!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Tamanho de paleta inválido!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Falta o bloco “IDAT”!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Falta o bloco “IEND”!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Falta o bloco “PLTE”!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>O bloco “IHDR” tem de vir primeiro!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Bloco “IHDR” duplicado!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Bloco crítico desconhecido “%1”!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Tipo de bloco inválido!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Método de compressão do perfil desconhecido!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Erro de leitura</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Arquivo PNG danificado: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Não é possível abrir o arquivo</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Espaço de cor não suportado!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profundidade de bits não suportada!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compressão não suportada: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>O nível de branco %1 não está acima do nível de preto %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>O nível de branco %1 excede o maior valor de uma amostra de %2 bits.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>A matriz de cores não distingue as cores.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Um balanço analógico de %1 não é um ganho.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>A exposição de base não é um número.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Apenas %1 dos %2 níveis de amostra ficam entre o nível de preto e o de branco: a imagem pode sair quase branca ou preta.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>A exposição de base de %1 EV é extrema: a imagem pode sair quase branca ou preta.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>O ponto branco (%1 K, matiz %2) está fora da faixa das luzes: a imagem pode sair de uma só cor.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>A etiqueta %1 não tem valores.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>A etiqueta %1 está guardada com o tipo de campo desconhecido %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>A etiqueta %1 está guardada com o tipo de campo %2, que não contém texto.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>A etiqueta %1 aponta para %2, para um diretório sem entradas.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>O registo %1 (0x%2) indica as margens %3 a %4 na horizontal e a margem superior %5, que não ficam dentro do seu sensor de %6 por %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>O registo %1 (0x%2) coloca os dados do sensor a %3 bytes dentro do registo %4 (0x%5) de %6 bytes.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>A tabela de registros do heap raiz tem espaço para %1 registros, e sua contagem indica %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>os seus %1 bytes não são um número inteiro de valores de %2 bytes</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>em %1, sobre os dados do registo %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>leva de volta a um monte que está a ser lido ou está a mais de %1 montes de profundidade</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>o seu monte de %1 bytes não contém nenhuma tabela de registos que o leitor possa usar (os seus últimos quatro bytes indicam %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>tem %1 bytes, pouco demais para um monte de registos</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>O registo %1 (0x%2) deixa uma área visível de %3 x %4 pontos do seu sensor de %5 por %6, não de 2 x 2 a 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>A etiqueta %1, de %2 valores, aponta com o seu valor %3 para %4, além do fim do ficheiro de %5 bytes.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>O campo de cabeçalho %1 aponta para %2, além do fim do ficheiro de %3 bytes.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>Os campos de cabeçalho %1 e %2 indicam %3 bytes em %4, onde não começa nenhuma imagem JPEG.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>O JPEG incorporado de %1 bytes em %2 (os campos de cabeçalho %3 e %4) não contém metadados.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>O registo %1 ultrapassa o fim do seu diretório de %2 bytes (o campo de cabeçalho %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>O registro %1 aparece duas vezes no diretório Fuji, com outros valores.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>seu valor %1 é a cor %2, nenhuma de 0 a 3 (vermelho, verde, azul, verde)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>suas cores não contêm vermelho, verde e azul ao menos uma vez cada</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>A etiqueta %1 está guardada com o tipo de campo %2 (%3), que não tem (é %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>O registo %1 ultrapassa o fim do seu diretório.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>A precisão de 15 bits do JPEG sem perdas indica um raw pequeno de 4 a 6 componentes, mas o quadro tem %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>Falta a etiqueta %1.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Profundidade de bits não suportada: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>Os valores da etiqueta %1 estão além do fim do arquivo.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>Os dados da imagem estão corrompidos: o fluxo termina antes da sua última linha, dentro dos %1 bytes da sua faixa.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>A etiqueta %1 aponta para %2, onde não começa nenhum fluxo JPEG sem perdas.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>A etiqueta %1 aponta para %2, para um fluxo JPEG sem perda cujo cabeçalho não pode ser lido.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>A etiqueta %1 contém %2: faixas de %3 colunas, onde as linhas do sensor contêm %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>A etiqueta %1 indica um sensor de %2 x %3 pontos, mais do que as %4 amostras do fluxo JPEG sem perda.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>A etiqueta %1 contém %2, cujas faixas exteriores não abrangem as margens do sensor de %3 e %4 colunas.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>A etiqueta %1 contém %2, cujas faixas não contêm unidades inteiras de %3 amostras.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>A etiqueta %1 contém %2 bytes, onde %3 x %4 amostras de %5 bits ocupam %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>A etiqueta %1 contém %2 bytes, onde o bloco até ao fim do seu quadro de %3 x %4 amostras ocupa %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>A etiqueta %1 aponta para %2, além do fim do arquivo de %3 bytes.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>A etiqueta %1 contém %2, que não está dentro da imagem de %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>A etiqueta %1 contém %2, fora de %3 a %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>O diretório %1 vai além do fim do arquivo.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>A imagem de %1 x %2 pontos é menor que 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>A precisão do JPEG sem perdas de %1 bits está fora de 2 a 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>A etiqueta %1 tem %2 valores onde são necessários %3.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>A tabela de linearização não tem entradas.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>A tabela de linearização leva todas as amostras a um só nível: a imagem sai de uma só cor.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>A etiqueta %1 não pode ser usada (%2): a imagem é revelada sem ela.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>contém %1 valores onde são precisos %2</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>contém 1 valor onde são necessários %1</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>contém %1 valores onde é necessário 1</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>contém %1 entradas onde são lidas no máximo %2</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>níveis só até %1, com um nível de branco de %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>aponta %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>para 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>para IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>de volta ao diretório que o contém</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>contém %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>está gravada com o tipo de campo %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>um nível de 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>os comprimentos de código %1, que não formam um código de prefixo</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>para %1, onde não começa nenhuma nota do fabricante Pentax</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>O balanço de brancos deixa um plano de cor quase sem luz: a imagem pode sair de uma só cor.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Uma profundidade de %1 bits excede os %2 bits que as amostras comportam.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>A profundidade %1 fica abaixo dos %2 bits, no mínimo, que as amostras contêm.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>O registro %1 está fora do seu heap.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>O registro %1 está além do fim do arquivo.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>O registro %1 sobrepõe-se à tabela de registros do seu heap.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>Os dados da imagem estão corrompidos (amostras além dos seus %1 bits: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>A imagem saiu de uma só cor a partir de dados do sensor que variam: os níveis ou as etiquetas de cor do arquivo podem estar danificados.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Amostras por pixel não suportadas: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Configuração planar não suportada</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Disposição do filtro de cor não suportada</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Interpretação fotométrica não suportada: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Salvar neste formato não é suportado</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Não é possível criar PsdFileStruct!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Não é possível criar RafFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Etiqueta inválida!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Não é possível criar Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Não é possível criar SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Tamanho de imagem não suportado!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Tipo de amostra não suportado!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>O arquivo termina dentro de seu diretório no byte %1 (de seus %2 bytes): as etiquetas cujos valores ficam após o fim foram deixadas de fora</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 e YResolution %3/%4 não são resoluções (um numerador ou denominador de 0): foram usados %5 pixels por polegada</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>O arquivo termina antes de a imagem estar completa (seu diretório no byte %1 passa do fim de seus %2 bytes)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Formato de amostra não suportado: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Tipo de amostra não suportado: índices de paleta com sinal</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Tipo de amostra não suportado: inteiros com sinal de %1 bits</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Na pasta:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Diretório</translation>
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
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Selecionar o arquivo a abrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Selecionar os arquivos a abrir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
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
        <translation>&amp;Renomear</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Excluir</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar arquivos &amp;ocultos</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nova pasta</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 já existe. Deseja substituí-lo?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>O nome %1 é longo demais: o sistema de arquivos desta pasta aceita nomes de no máximo %2 bytes, e este tem %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Arquivo não encontrado.
Verifique se o nome do arquivo informado está correto.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Atenção! Dados perdidos:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>Não é possível criar a pasta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 não é uma lixeira que possa ser usada</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>Não é possível gravar as informações da lixeira: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>A lixeira contém itens demais com esse nome</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 não existe</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 está na lixeira</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 não pôde ser excluído por completo</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>Os registos das camadas estão danificados; a imagem combinada foi carregada como uma só camada.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Alguns registos de camadas estão danificados e foram omitidos.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Camadas mantidas apenas como seus pixels (camadas de ajuste, preenchimento, forma, objeto inteligente ou texto): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Pranchetas mantidas como grupos de camadas: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Camadas mantidas sem as suas máscaras vetoriais: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Camadas mantidas sem as suas máscaras de recorte: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Camadas de texto desenhadas de novo a partir do seu texto, diferentes dos pixels do ficheiro: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Camada &quot;%1&quot;: um canal danificado foi omitido.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Camada &quot;%1&quot;: os seus dados adicionais contêm um bloco sem assinatura no byte %2: o que se segue foi omitido.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Camada &quot;%1&quot;: o seu tipo de seção é %2, que o formato não define: foi tomada como grupo.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Camada &quot;%1&quot;: o seu bloco de seção não contém assinatura antes da sua chave de modo de mistura: a chave foi omitida.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>A informação das camadas indica um comprimento de %1 bytes onde seus registros e dados de canal ocupam %2, o que nenhum preenchimento explica: o que se segue foi lido a partir de onde esse comprimento termina.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>A seção de camadas e máscaras contém um bloco sem assinatura no byte %1: o que se segue foi omitido.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>A seção de camadas e máscaras contém no byte %1 um comprimento que ultrapassa seu fim no byte %2: o que se segue foi omitido.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Camada &quot;%1&quot;: o seu ajuste (tipo %2) não pode ser lido; a camada foi carregada sem ele.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Camada &quot;%1&quot;: o modo de mesclagem %2 é desconhecido; a camada é mesclada como Normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Camada &quot;%1&quot;: o modo de mesclagem %2 de um efeito é desconhecido; o efeito é mesclado como Normal.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Não é possível criar CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>Não é possível criar PefFileStruct!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Tamanho de imagem incorreto!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Linha de resolução incorreta!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Não é possível criar JpegFileStruct!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Arquivo BMP danificado: o cabeçalho de informações de %1 bytes ultrapassa o fim do arquivo</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>A faixa %1 contém %2 bytes dos %3 que suas linhas ocupam.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>O bloco %1 contém %2 bytes dos %3 que suas amostras ocupam.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>A máscara de campo de bits 0x%1 não é uma única sequência de bits.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>A máscara de campo de bits 0x%1 ultrapassa os %2 bits de um pixel.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>As máscaras de campo de bits 0x%1 e 0x%2 se sobrepõem.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>Os dados da imagem estão danificados (%1; avisos: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>o diretório armazena %1 faixas onde seu tamanho ocupa %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>o diretório armazena %1 blocos onde seu tamanho ocupa %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Arquivo JPEG danificado: %1 bytes não comportam as varreduras de %2 x %3 pixels</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>O arquivo é sequencial!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>O arquivo termina antes de a imagem estar completa (uma varredura das suas %1 linhas está cortada)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>O arquivo termina antes de a imagem estar completa (faltam as linhas %1 a %2 de %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>Os dados da imagem estão corrompidos (libjpeg: “%1”; avisos: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>Os dados da imagem estão corrompidos (libtiff: “%1”; avisos: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>A faixa %1 não pode ser decodificada pela sua compressão %2 (libtiff: “%3”)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>O bloco %1 não pode ser decodificado pela sua compressão %2 (libtiff: “%3”)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: “%1”)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>Os dados da imagem estão corrompidos (índices de cor além das %1 entradas da paleta, até %2; pixels: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>Os dados da imagem estão corrompidos (códigos de comprimento de sequência além do fim da sua linha, omitidos; linhas: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>Cabeçalho BMP não suportado!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Compressão não suportada!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>O perfil de cor incorporado não pode ser lido (%1): não foi usado e as cores podem estar erradas.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>não é um perfil ICC</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>seu cabeçalho está danificado</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>sua tabela de tags está danificada</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>sua tag &apos;%1&apos; ultrapassa o seu fim</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>sua tag &apos;%1&apos; está danificada</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>não contém tags</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>não contém dados</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>descreve cores %1, não %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>em tons de cinza</translation>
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
        <translation>está cortado: há %1 dos seus %2 bytes</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>seus dados compactados estão danificados</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>é maior que os %1 bytes que os leitores aceitam</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>A resolução de %1 por %2 pixels por polegada excede o que o campo %3 comporta: foi escrita como %4 por %5 pixels por polegada</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>os seus segmentos JPEG estão numerados contra as regras, segmento %1 de %2, e fora da sua ordem armazenada</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>os seus segmentos JPEG estão numerados contra as regras, segmento %1 de %2, e contêm %3 bytes, não os %4 que o seu cabeçalho indica</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>começa no byte %1, além dos %2 bytes do arquivo</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Camadas mantidas sem a sua opacidade de preenchimento: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Camadas mantidas sem a sua extração: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>Os metadados EXIF foram deixados de fora: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>Os metadados GPS foram deixados de fora: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>Os metadados de interoperabilidade EXIF foram deixados de fora: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Camadas mantidas sem os seus efeitos de camada: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>a resolução</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>a transparência</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>a cor de fundo</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>a data de modificação</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>o seu texto</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>o bloco &apos;%1&apos; falha a verificação CRC; não usado: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>o bloco &apos;%1&apos; tem um comprimento errado (%2 bytes); não usado: %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>o bloco &apos;%1&apos; contém um valor inválido; não usado: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>o bloco &apos;%1&apos; aparece %2 vezes; só o primeiro foi usado</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>O ficheiro está danificado (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>os dados de imagem contêm mais do que as linhas da imagem</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>há dados após o fim dos dados de imagem comprimidos</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Ficheiro PNG danificado: uma linha dos dados da imagem tem o tipo de filtro desconhecido %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>o bloco «%1» que termina o ficheiro está danificado: nada da imagem depende dele</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>os dados de imagem comprimidos terminam antes do seu valor de verificação</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Camadas mantidas sem os seus modos de mistura: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Camadas mantidas sem a densidade ou a suavização da sua máscara: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>seus dados de pixels começam no byte %1, dentro de seus cabeçalhos, que terminam no byte %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>O arquivo termina antes de a imagem estar completa (sua última linha está cortada)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>seus recursos de imagem param no byte %1, antes de sua seção terminar no byte %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>seus recursos de imagem não fecham: os a partir do byte %1 foram deixados de fora</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>sua imagem mesclada tem o código de compressão %1, que não é nenhum dos do formato; seus dados foram lidos como estão</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>sua tag &apos;%1&apos; aparece %2 vezes</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>é um perfil da classe &apos;%1&apos;, que não descreve as cores de nenhuma imagem</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>seu espaço de conexão &apos;%1&apos; não é XYZ nem Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>não tem a tag &apos;%1&apos;, de que um perfil da classe &apos;%2&apos; precisa para cores %3</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <source>display</source>
        <translation>monitor</translation>
    </message>
    <message>
        <source>output</source>
        <translation>saída</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>espaço de cor</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>ligação de dispositivos</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>abstrato</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>cores nomeadas</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>o espaço de cor</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>a gama</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>o perfil de cor</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>a paleta sugerida</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>o bloco &apos;%1&apos; não cabe numa imagem em tons de cinza; não foi usado</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>o bloco &apos;%1&apos; não cabe numa imagem com canal alfa; não foi usado</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>a intenção de renderização</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>a linha %1 do canal %2 da sua imagem mesclada não se decodifica a partir dos %3 bytes que a sua contagem de bytes indica</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>os dados zip da sua imagem mesclada: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>não se descomprimem (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>descomprimem-se em mais do que os %1 bytes de que as suas linhas precisam</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>terminam antes do seu fluxo, após %1 dos %2 bytes de que as suas linhas precisam</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>descomprimem-se em %1 bytes, onde as suas linhas precisam de %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>a sua imagem mesclada contém %1 bytes de linhas onde os seus canais precisam de %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>o seu recurso de imagem %1 contém %2 bytes, menos do que os %3 que os seus campos ocupam; foi deixado de fora</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>Os dados da imagem terminam cedo pelo seu código de fim de bitmap, após %1 das %2 linhas: as linhas não dadas foram preenchidas com a primeira cor da paleta.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>o bloco '%1' tem %2 entradas, mais do que as %3 de uma imagem de %4 bits: as entradas após as primeiras %3 não foram usadas</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>o método de compressão %2 do bloco '%1' é desconhecido: %3 não foi usado</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>O perfil de cor incorporado é ambíguo (%1): as cores podem estar erradas.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>os seus segmentos JPEG contêm o segmento %1 de %2 mais de uma vez, com dados diferentes; foi usado o primeiro de cada um no ficheiro</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>A imagem tem %1 x %2 pixels: %3 admite no máximo %4 pixels por lado</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 a admite)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 a admitem)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>A escrita em %1 falhou: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>O ficheiro incorpora %1 perfis de cor onde contém um: foi usado %2, e as cores podem estar erradas.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>o último deles</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>está gravada com o tipo de campo %1, que não tem (é %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>contém %1 valores onde são necessários de %2 a %3</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>para %1, dentro do cabeçalho do arquivo</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>para %1, dentro do seu próprio diretório</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>está gravada com o tipo de campo %1 e contém %2, que não é um inteiro de %3 a %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>A etiqueta %1 não pode ser usada (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>os seus valores estão além do fim do arquivo</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>está gravada com o tipo de campo desconhecido %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>está gravada com o tipo de campo %1, que não contém texto</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>A etiqueta %1 está gravada com o tipo de campo %2: os seus valores inteiros são usados.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>A etiqueta LinearizationTable não pode ser usada (%1), e sem ela o nível de branco %2 excede o maior valor de uma amostra de %3 bits.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>O nível de branco %1 (etiqueta WhiteLevel) não está acima do nível de preto %2 (etiqueta BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>O nível de branco %1 (etiqueta WhiteLevel) excede o maior valor de uma amostra de %2 bits.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>A etiqueta %1 aponta para %2, dentro do cabeçalho do arquivo.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>uma grelha de %1 x %2 x %3 divisões</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>está gravada com o tipo de campo %1 e contém %2, que não é um número que a etiqueta admita</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>contém %1, fora de %2 a %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>indica %1 bits, enquanto a única faixa de %2 bytes contém %3 x %4 amostras de 12 bits</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>O nível de branco %1 não está acima do nível de preto %2 (etiqueta %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>O valor da etiqueta %1 (diretório %2) fica além do fim do arquivo: foi deixado de fora</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>o valor da sua etiqueta ICCProfile fica além do fim do arquivo</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 não é uma unidade de resolução (1 nenhuma, 2 polegada, 3 centímetro): foram usados %2 pixels por polegada</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 não é uma resolução (um valor abaixo de 0): foram usados %4 pixels por polegada</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>O valor de %1 fica além do fim do bloco EXIF: foram usados %2 pixels por polegada</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>A seção de camadas e máscaras indica um comprimento de %1 bytes onde seu conteúdo ocupa %2: foi lida pelo seu conteúdo</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Espaço de cor não suportado: %1 (fotometria %2, compressão %3), cores CIE XYZ de ponto flutuante que este programa não lê</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Espaço de cor não suportado: %1 (fotométrica %2), imagens que este programa não lê</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>o seu valor %1 está guardado como %2/0, que não é um número</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>o seu valor %1 é a cor %2, que não é uma de 0 a 2 (vermelho, verde, azul)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>A etiqueta %1 não pode ser usada (%2): o equilíbrio de brancos da câmara não pode ser usado.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>o seu x %1 e o seu y %2 não são de nenhuma cor (cada um acima de 0, a sua soma abaixo de 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>A etiqueta %1 contém %2 bytes, onde %3 x %4 amostras de %5 bits, cada uma numa palavra de %6 bits, ocupam %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Comprimento de marcador inválido</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Não é possível criar Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>Não é possível criar OrfFileStruct!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Não é possível criar TiffFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Tamanho de bloco não suportado!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>Falta a etiqueta PhotometricInterpretation: as suas amostras (%1 por píxel) foram lidas como %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>A etiqueta Predictor %1 não pertence à Compression %2: as amostras foram lidas tal como estão guardadas, sem desfazer a predição</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Camada &quot;%1&quot;: o seu byte de recorte é %2, que o formato não define: foi tomada como recortada.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Camada &quot;%1&quot;: a sua chave de modo de mistura %2 não é nenhuma das que o formato define: foi desenhada como normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Camada &quot;%1&quot;: os seus intervalos de mistura ocupam %2 bytes, que não são um número inteiro de intervalos: %3 bytes deles não foram lidos.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>a linha %1 da faixa CCITT RLEW %2 contém bits que não são o código de nenhuma sequência</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>as sequências da linha %1 da faixa CCITT RLEW %2 vão além dos seus %3 pixels</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>a faixa CCITT RLEW %2 termina dentro da sua linha %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>sua versão %1 é posterior à última versão do ICC (5.0), cujas tags pode não conter</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Fundo</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Camada %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Grupo %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Seleção %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>cópia</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Ponto de verificação %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Excluir o grupo &quot;%1&quot; e seu conteúdo ou somente o grupo ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Grupo e conteúdo</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Somente o grupo</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Modo '%1' não suportado.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>O arquivo não é um arquivo de predefinições.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>O arquivo não é um arquivo de predefinições da versão 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>O arquivo contém mais de %1 predefinições.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Uma predefinição contém mais de %1 opções.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>O arquivo não é um arquivo de contornos.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>o arquivo não é um arquivo de contornos</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>o arquivo está danificado: termina antes de os contornos estarem completos</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>o arquivo está danificado na linha %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salvar imagem como</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Sobre o programa</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Abrir imagem&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre um arquivo de imagem para pintar.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Salvar imagem como&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Salva a imagem pintada em um arquivo.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Imprimir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Imprime a imagem pintada.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ajuda&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre a ajuda do programa.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sobre o programa&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra a versão e o fabricante do programa.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Aplicar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica a pintura à imagem e fecha a janela.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preferências&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre as configurações do programa.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Executar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta a imagem inteira com as configurações atuais.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Desfazer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Desfaz a última alteração.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Refazer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Refaz a alteração desfeita.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Processamento em lote&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta todo um conjunto de arquivos de imagem com as mesmas configurações.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Compartilhar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Publica a imagem pintada em um serviço da web.</translation>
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
        <translation>&amp;Executar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferências...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;juda...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>Site da NUVEL</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>Sobre a NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir para a página de %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Novo...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salvar...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Processamento em lote...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Limpar recentes</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Compartilhar no %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>falhou abruptamente</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Entrar num serviço web requer uma conta de utilizador comum: o navegador de entrada não é executado como root (o administrador), e a sua proteção nunca é desligada. Inicie o programa com o seu próprio utilizador para partilhar a pintura.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>O navegador de entrada não está disponível: não é possível carregar o seu módulo %1.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>Não foi possível iniciar o navegador de entrada (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>falta o programa %1</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>não arrancou em 45 segundos</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>terminou com o estado %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Partilhar no %1 requer o id de cliente que o %1 dá a este programa, e nenhum está definido. Defina &quot;clientId&quot; (e &quot;clientSecret&quot; quando o %1 o fornece) no grupo [%1] de %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Escreva algo:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Selecione o blog:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Selecione o álbum:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Criando um novo álbum...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Feito com </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publicar no %1</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>O serviço não respondeu a tempo.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>A resposta do serviço era grande demais.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado pelo usuário</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>Não foi possível verificar o certificado do serviço.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>Não foi possível contatar o serviço.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>A preparar a imagem...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Prima «Iniciar sessão» para entrar em %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Ocorreu um erro!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>A ligar...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>A enviar...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Imagem publicada. Prima «Mostrar» para a ver</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Sessão iniciada como </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Este produto usa a API do Flickr, mas não é aprovado nem certificado pelo Flickr.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Publicar em nome de </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>O programa precisa de acesso aos seus álbuns de fotos e de permissão de publicação para enviar fotos em seu nome</translation>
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
        <translation>Parar</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Não aplicar</translation>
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
        <translation>Deseja aplicar as alterações a %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Deseja aplicar as alterações?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Não salvar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Deseja salvar as alterações?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Selecionar cor</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Ajustar imagem</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navegador&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Aqui você pode navegar pela imagem e ajustar a escala. O quadro mostra a parte da imagem que está visível na janela de imagem.&lt;/p&gt;&lt;p&gt;Arraste o quadro para ver outras partes da imagem.&lt;/p&gt;&lt;p&gt;Use o controle deslizante ou os botões &lt;b&gt;+&lt;/b&gt; e &lt;b&gt;-&lt;/b&gt; para ajustar a escala da imagem.&lt;/p&gt;&lt;p&gt;O menu suspenso mostra alguns coeficientes usados com frequência.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>Reduzir escala</translation>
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
        <translation>Depois</translation>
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
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propriedades da imagem</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publicação</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passagem</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolver</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Escurecer</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicação</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Subexposição de cores</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Clarear</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Superexposição de cores</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Superexposição linear</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sobrepor</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz direta</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferença</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusão</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrair</translation>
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
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Subir um nível</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Detalhes</translation>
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
        <translation>Tem certeza de que deseja mover “%1” para a lixeira?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Tem certeza de que deseja mover %n item para a lixeira?</numerusform>
            <numerusform>Tem certeza de que deseja mover %n itens para a lixeira?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>“%1” não foi movido para a lixeira: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>“%1” não pode ser movido para a lixeira (%2).
Excluir definitivamente? Isso não pode ser desfeito.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>“%1” não foi excluído: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Sobreposição de cor</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra projetada</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interna</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Cetim</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Brilho externo</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Brilho interno</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Traçado de cor</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Bisel</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Bisel externo</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra em perspectiva</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Desfazer %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Refazer %1</translation>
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
        <translation>Salvamento automático</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Excluir estados</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Terminar grupo</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Novas guias</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Transformação livre</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Dados da seleção bloqueados</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Todos os dados da camada bloqueados</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Camada inacessível</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Os dados da camada não são raster</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Dados de cor da camada bloqueados</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Canal de cor desativado em «Opções de mesclagem»</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Canal alfa da camada bloqueado</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Máscara da camada bloqueada</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacidade da sombra</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacidade do realce</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profundidade</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Limiar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Sobreposição de cor</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra projetada</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Cetim</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverter</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Brilho externo</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interna</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Estrangular</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Brilho interno</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Estrangular</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Traçado de cor</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Limiar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra em perspectiva</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Cor atual: clique para escolher outra</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Atenuação</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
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
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Bisel externo</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canais</translation>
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
        <translation>Mesclar se</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta camada</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Camada subjacente</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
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
        <translation>Camadas</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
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
        <translation>Opções de Nuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Selecionar novamente</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverter seleção</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Excluir seleção</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Copiar seleção</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Incluir alfa na seleção</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Excluir alfa da seleção</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Interseccionar alfa com a seleção</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Incluir máscara na seleção</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Excluir máscara da seleção</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Interseccionar máscara com a seleção</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Limpar guias</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Preencher canais</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Nova camada</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Agrupar camadas</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Novo grupo</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Nova camada artística</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Nova camada &quot;%1&quot;</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Nova máscara de camada</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Adicionar efeito de camada &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Duplicar camada</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Duplicar camadas</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Copiar camada</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Copiar camadas</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Duplicar efeito de camada</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Duplicar efeitos de camada</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Copiar efeito de camada</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Copiar efeitos de camada</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Copiar máscara de camada</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Remover camadas</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Remover máscara de camada</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Remover efeito de camada</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Remover efeitos de camada</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Remover camada</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Desagrupar camadas</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Mesclar tudo</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Mesclar visíveis</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Mesclar grupo</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Mesclar camadas</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>Trazer para a frente</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Trazer para diante</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Enviar para trás</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>Enviar para o fundo</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Rasterizar camada</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Aplicar máscara de camada</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Bloquear seleção</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Desbloquear seleção</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Bloqueio alterado</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Desativar máscara de camada</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Ativar máscara de camada</translation>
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
        <translation>Desativar efeito</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Ativar efeito</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Desativar todos os efeitos</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Ativar todos os efeitos</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Mostrar camada</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Ocultar camada</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Mostrar camadas</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Ocultar camadas</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Nova camada via recorte</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Nova camada via cópia</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Espaço de trabalho não definido</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espaço de trabalho em transação</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Fundo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transição</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Pergunta</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Pergunta, aviso ou mensagem</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Carregar predefinição...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Salvar predefinição...</translation>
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
        <translation>Polegadas</translation>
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
        <translation>Pontos</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Paicas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentagem</translation>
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
        <translation>A placa de vídeo &lt;%1&gt; não oferece o que a visualização precisa:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamanho de textura pequeno demais: %1x%1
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
        <translation> Formato de textura não suportado: %1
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
        <translation>Não é possível inicializar o acelerador gráfico:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Nenhum acelerador gráfico 3D foi encontrado.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Envie o arquivo de log &quot;%1&quot; para %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>não foi possível gravar o arquivo</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Todas as imagens (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Escolha o arquivo a abrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Escolha um ou mais arquivos a abrir</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Salvar arquivo</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>Salvar neste formato perde: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Perfil de cor</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadados EXIF, IPTC e XMP</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Dados específicos do programa</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantâneos</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>A profundidade de bits muda</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>O espaço de cores muda</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparência</translation>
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
        <translation>Informações do Nuvel</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Instantâneos</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espaço de cores</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profundidade de bits</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Conteúdo das camadas</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Efeitos de camada</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Transparência bloqueada</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Seleções</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Formatação de texto</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Parte dos metadados</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Estado de edição</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Perfil de cor</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Metadados EXIF, IPTC e XMP</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Dados específicos do programa</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Instantâneos</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Camadas</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>O espaço de cor muda</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>A profundidade de bits muda</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Camadas de ajuste, de pintura e vetoriais (mantidas como pixels ou camadas vazias)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Efeitos de camada</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Transparência bloqueada das camadas</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Seleções</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Formatação de texto (sobrelinhado, espaçamento entre palavras, textos vazios, uma resolução de texto diferente da do documento)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Parte dos metadados (valores que o formato não comporta)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>A máscara em edição e os efeitos de camada selecionados</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Brilho/Contraste</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Equilíbrio de cores</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curvas</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Matiz/Saturação</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverter</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Níveis</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizar</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Limiar</translation>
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
        <translation>Inverter a ordem das linhas</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>Opções de BMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>Opções de HDR</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>Opções de JPEG</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Compressão</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelaçado</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>Opções de PNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Ordem dos bytes</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compressão</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Divisão</translation>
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
        <translation>Intercalado (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualidade JPEG</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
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
        <translation>Ordem dos pixels</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Linhas por faixa</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Em faixas</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Altura do bloco</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Largura do bloco</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Em blocos</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Inteira</translation>
    </message>
</context>
</TS>
