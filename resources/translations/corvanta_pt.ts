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
</TS>
