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
</TS>
