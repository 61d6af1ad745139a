<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>QObject</name>
    <message>
        <source>Processing image</source>
        <translation>Processando a imagem</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erro ao carregar os dados da imagem do aplicativo hospedeiro</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erro ao gravar os dados da imagem de volta no aplicativo hospedeiro</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Espaço em disco insuficiente para o arquivo de troca</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erro ao gravar os dados da imagem de volta no aplicativo hospedeiro</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>Instalação</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>Arraste este arquivo para a pasta Plugins do Photoshop ou do Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>Sobre o %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Compilação %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Transforma suas fotografias em pinturas a óleo, com textura de tela e assinatura.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>Página inicial do %1</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Todos os direitos reservados.</translation>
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
        <translation>Usar tela</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Propriedades da textura</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Repetição</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Reflexão</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alinhamento</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Parâmetros de aplicação da textura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distorção</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Usar tela&lt;/font&gt;&lt;/b&gt;&lt;br&gt;As definições deste separador imitam uma tela ou outra superfície irregular. Desligado por omissão: a imagem parece então pintada em papel liso.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Textura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Escolha uma textura da biblioteca: faça duplo clique no quadrado para a abrir.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Escala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;O tamanho do padrão repetido; 100% por omissão.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Repetição&lt;/font&gt;&lt;/b&gt;&lt;br&gt;A tela repete o padrão tal como é.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reflexão&lt;/font&gt;&lt;/b&gt;&lt;br&gt;A tela repete o padrão com as margens espelhadas.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Alinhamento&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Ajuda a evitar as junções visíveis de um padrão irregular.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fonte de luz&lt;/font&gt;&lt;/b&gt;&lt;br&gt;A posição da luz na esfera dá forma ao relevo. Defina-a com um clique.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Brilho&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Valores mais altos dão uma textura e um resultado mais claros.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relevo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;O relevo da textura; plano em 0.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Distorção&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Valores mais altos distorcem e desfocam mais a imagem.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carregar a sua textura</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Voltar ao painel de definições</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Telas</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>A imagem será substituída pela predefinida. Tem a certeza?</translation>
    </message>
</context>
</TS>
