<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>A pintura foi feita antes de as configurações dos traços ou as linhas de direção dos traços serem alteradas, e foi retocada com pincéis. Usar a pintura como está ou pintá-la de novo com as configurações atuais (o trabalho de pincel é então perdido)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>A pintura foi feita antes de as configurações dos traços ou as linhas de direção dos traços serem alteradas. Usar a pintura como está ou pintá-la de novo com as configurações atuais?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;Usá-la como está</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Pintar de novo</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>A foto é lida de novo no novo tamanho de trabalho, e a pintura e o seu trabalho de pincel são perdidos. Ler de novo agora? (Senão, o novo tamanho vale a partir do próximo início.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>Não há predefinições próprias para exportar. Guarde primeiro as definições como predefinição (Guardar, por baixo da lista de predefinições).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Eliminar a predefinição «%1»?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Nenhuma predefinição: «%1» foi eliminada</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Guardar as definições como a predefinição com o nome:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Guardar predefinição</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escolha uma predefinição ou ajuste os traços; a pré-visualização mostra o retângulo. Executar pinta a imagem inteira, Aplicar devolve-a.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Substituir a predefinição «%1»?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>Não foi possível gravar a pintura de volta na imagem. A janela continua aberta com a pintura.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>A pintura não pode ser gravada no seu destino: %1. A janela continua aberta com a pintura: carregue novamente em Aplicar quando ela puder ser gravada.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Erro ao abrir a biblioteca de texturas</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erro ao carregar os dados da imagem da aplicação anfitriã</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel de histórico&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Restaura partes da pintura ou do original.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel de óleo&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pinta a óleo com a cor escolhida sobre o resultado.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Ferramenta Mão&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Desloca a parte visível da imagem. Duplo clique: imagem inteira.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Ferramenta Zoom&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique para ampliar, com Alt para reduzir. Duplo clique: 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Pincel de histórico</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Pincel de óleo</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Ferramenta Mão</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Ferramenta Zoom</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Depois&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra a pintura. Aqui retoca-a com os pincéis.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Antes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostra a foto tal como é. Aqui escolhe a moldura de pré-visualização e desenha as direções das pinceladas.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Página web de %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abre o sítio web de %1 no seu navegador.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Importar predefinições</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Exportar predefinições</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Importar contornos</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Exportar contornos</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importar predefinições&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lê predefinições de um ficheiro e junta-as às suas.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exportar predefinições&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escreve as predefinições escolhidas num ficheiro.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Importar contornos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Lê linhas de direção dos traços de um ficheiro; ajustam-se ao tamanho da imagem.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Exportar contornos&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escreve as linhas de direção dos traços num ficheiro.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>Pincel 3D</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pincel 3D&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O pincel dá volume e relevo à sua pintura. Traça pinceladas salientes sem mudar as cores.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Pintura</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Pintura&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Os parâmetros dos traços a óleo: comprimento, espessura, curvatura e mais.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pré-visualização rápida&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Moldura de pré-visualização: arraste-a sobre a foto para ver essa parte pintada.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Direção dos traços&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Direção dos traços: desenhe linhas na foto que os traços seguirão.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Borracha&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Borracha: remova linhas de direção dos traços.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mostrar/ocultar traços&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Mostrar ou ocultar as linhas de direção dos traços.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Borrar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Pincel esfumar: espalhe a tinta da pintura.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Carregar ficheiros&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Abrir: importar predefinições ou linhas de direção.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guardar ficheiros&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Salvar: exportar predefinições ou linhas de direção.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pintura&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Óleo: como os traços são aplicados: comprimento, espessura, saturação e curvatura.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Texto: assine a pintura com um texto ou uma imagem.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tela&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Tela: coloque uma textura de tela sob a tinta, iluminada na direção escolhida.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cor do pincel a óleo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cor do pincel a óleo; clique e depois clique na imagem para tirar uma cor dela.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Lista de predefinições&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Predefinições: escolha um conjunto guardado de todas as definições.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Guardar predefinição&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Guardar as definições atuais como predefinição.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Eliminar predefinição&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Eliminar a predefinição escolhida.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Repor predefinição&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Repor os valores da predefinição escolhida.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Carregar</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Depois</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Óleo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Variação</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Pré-visualização rápida</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostrar/ocultar traços (ferramenta Direção dos traços)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Ferramenta Borrar</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Direção dos traços</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Predefinições do usuário</translation>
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
        <translation>%1 não é um arquivo de predefinições deste programa: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 não é um arquivo de predefinições: está vazio</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 está danificado: o arquivo termina antes de suas predefinições estarem completas (linha %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 não é um arquivo de predefinições</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 está danificado: não pode ser lido além da linha %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Erro ao gravar o arquivo:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Erro ao ler o arquivo:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Contornos</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Exportar contornos</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Importar contornos</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>Não há nada para guardar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interromper o processamento da imagem?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>As alterações feitas ao resultado com os pincéis serão perdidas. Continuar?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Predefinição do Corvanta</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importar predefinições</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar predefinições</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>A imagem da assinatura é maior que a pintura: é desenhada cortada na borda da pintura</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>A assinatura no tamanho %1 não cabe na imagem, nem mesmo no tamanho %2: é desenhada no tamanho %2, cortada na borda da imagem</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>A assinatura no tamanho %1 não cabe na imagem: é desenhada cortada na borda da imagem</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>A janela do editor precisa de um ecrã: defina DISPLAY para um ecrã X e tente de novo</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>A janela do editor não consegue abrir o ecrã X %1: inicie aí um servidor X ou defina DISPLAY para um ecrã em funcionamento</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>A janela do editor não consegue abrir o ecrã X %1: aceita a ligação mas não responde em %2 segundos. Reinicie aí o servidor X (ou a ligação ssh que o reencaminha) ou defina DISPLAY para um ecrã em funcionamento</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME não indica nenhuma pasta, e a conta do usuário também não tem pasta pessoal: defina HOME como uma pasta absoluta</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; não é uma pasta absoluta: não é usado</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; não é um caminho absoluto: %3 é usado no lugar</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; contém entradas que não são caminhos absolutos: %3 é usado no lugar</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; não indica nenhuma pasta: %3 é usado no lugar</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>A janela do editor não consegue alcançar a tela Wayland %1 (WAYLAND_DISPLAY): inicie um compositor Wayland nela ou defina WAYLAND_DISPLAY como uma tela em execução</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>A janela do editor precisa de uma tela, e QT_QPA_PLATFORM indica %1, uma plataforma que este programa não tem: deixe QT_QPA_PLATFORM sem definir ou defina-o como xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>A janela do editor precisa de uma tela, e QT_QPA_PLATFORM indica %1, que desenha sem mostrar nada: deixe QT_QPA_PLATFORM sem definir ou defina-o como xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>Não é possível ler a textura de tela %1: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>A assinatura no tamanho %1 não cabe na imagem: é desenhada no tamanho %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>não é possível abrir a biblioteca de texturas %1</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>a biblioteca de texturas não contém essa textura</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>não contém nenhuma imagem, ou uma além do limite de tamanho dos leitores</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>não contém nenhuma imagem</translation>
    </message>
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
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Simplicidade</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Comprimento máx. do traço</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Espessura do traço</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Intensidade do traço</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Curvatura do traço</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Traços largos de fundo</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Traços aleatórios</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Simplicidade&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro ajusta a simplificação da imagem. Quanto maior o valor, mais grosseiras são as pinceladas e mais detalhes desaparecem. Valores altos dão ao resultado o aspeto de uma pintura; valores baixos mantêm-no próximo da foto original.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Saturação&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro tonaliza a imagem com cores mais vivas. Com o valor 0 são usadas as cores originais.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Comprimento máx. do traço&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro define o comprimento máximo que uma pincelada pode ter.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Espessura do traço&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro ajusta a largura das pinceladas.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidade do traço&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro dá volume e relevo às pinceladas, tornando-as mais nítidas, percetíveis, acentuadas e expressivas.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Curvatura do traço&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro muda a forma das pinceladas: retas ou curvas. A complexidade e a curvatura das pinceladas dependem do seu valor. Quanto mais curtas forem, mais se podem curvar.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Traços largos de fundo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro alarga as pinceladas nas zonas uniformes, o que dá resultados mais realistas em fundos e retratos em grande plano.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Traços aleatórios&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro dispõe as pinceladas ao acaso.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Pinceladas a óleo</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Variação das pinceladas</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Variação de cor das pinceladas</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Correção prévia da foto</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Deformação prévia da foto</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminosidade</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensidade</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalhe</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Número aleatório</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Variação de cor das pinceladas&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A cor de cada pincelada se afasta da cor da foto até este valor em matiz, saturação e luminosidade, o que dá vida à pintura.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Correção prévia da foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Desloca o matiz, a saturação e a luminosidade da foto antes de pintá-la; a foto em si não muda.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Deformação prévia da foto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Deforma levemente a foto antes de pintá-la, para que as pinceladas não sigam exatamente cada borda.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidade&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Quanto a foto é deformada: 0 a deixa como está.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Detalhe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O tamanho das ondas: valores baixos curvam a foto em ondas largas, valores altos em pequenas ondulações.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Número aleatório&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Outro número dá outra deformação com a mesma intensidade e detalhe; o mesmo número sempre dá a mesma pintura.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Largura do contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A largura do brilho à volta das letras, em proporção ao tamanho do texto; a 0 não há nenhum.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Itálico</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Negrito</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sublinhado</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Estiramento, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Tons de cinza</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ative a caixa &lt;b&gt;Texto&lt;/b&gt; e escreva no campo.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escreva aqui as palavras da assinatura; aparecem na pintura assim que sair do campo.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cor do texto&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Para mudar a cor do texto, clique na amostra e escolha uma nova cor na caixa de diálogo.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Cor do contorno&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A cor do brilho exterior muda-se na caixa de diálogo que se abre com um clique na amostra. &lt;br&gt;Um clique direito esvazia a amostra.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fonte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A lista pendente contém as fontes do sistema que podem ser usadas no texto.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Fonte&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A lista pendente contém as fontes do sistema que podem ser usadas no texto.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Itálico&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica o formato itálico.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Negrito&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Aplica o formato negrito.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Sublinhado&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamanho&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro define o tamanho dos caracteres.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Estiramento&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro aperta ou estica o texto, mudando o espaço entre os caracteres.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Imagem&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ative a caixa &lt;b&gt;Imagem&lt;/b&gt;. Faça duplo clique no quadrado com o exemplo e carregue a sua imagem.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Escala&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro muda o tamanho da imagem inserida.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tons de cinza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ative a caixa para passar a imagem inserida a preto e branco.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Opacidade&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro define a transparência do texto ou da imagem.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Posição&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;As setas definem a posição da inscrição. Pode levar o texto ou a imagem para qualquer lado, para um canto com as setas diagonais ou para o centro da imagem.</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>Assinatura</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>Tamanho, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamanho &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A largura máxima de uma linha traçada com o pincel.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Amostra de ponto</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Média 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Média 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Média 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Média 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Média 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostrar anel de cores</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Dureza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Intensidade, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Raio</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Esfregaço</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Tamanho, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Dureza, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidade, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Proporção, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Ângulo,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Restaurar o original</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A suavidade da borda do pincel. Quanto maior o valor, mais dura é a borda.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidade&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Até onde a cor recolhida é arrastada ao longo do traço. A 100% é arrastada sem alteração; com valores baixos logo assume a cor sob o pincel.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Raio&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O raio de desfoque onde o pincel cobre a imagem por inteiro; o desfoque é mais fraco em direção à borda suave.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Esfregaço&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O parâmetro define o estado da tinta ao pintar com o pincel. Com o valor 0 os traços não se misturam. Quanto maior o valor, mais os traços são esfregados e misturados.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Tamanho&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A largura máxima de uma linha traçada com o pincel (em pixels).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Dureza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A suavidade das bordas da ferramenta. Quanto maior o valor, mais dura é a borda do pincel.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Intensidade&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O grau de restauração do estado original. Com valores baixos há menos restauração e mais mistura com o efeito; a 100% a imagem original é restaurada mais completamente.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Proporção&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A compressão da ponta do pincel. Em 1 a ferramenta é achatada numa linha, em 100 é um círculo e em valores intermediários uma elipse.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ângulo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O ângulo de rotação do pincel (em graus, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Restaurar o original&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Se a caixa estiver ativada, a ferramenta permite atenuar o efeito de pintura a óleo e o resultado dos pincéis de retoque (&lt;b&gt;Borrar&lt;/b&gt; e &lt;b&gt;Pincel de óleo&lt;/b&gt;). Se estiver desativada, a ferramenta edita apenas esses pincéis e não afeta o efeito.</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>Relevo, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>Reserva de tinta, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Mistura de cores</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Limpeza</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Pincel chato</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Relevo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A proeminência dos detalhes do traço. Ao aumentar o valor, o padrão deixado pelas cerdas na tinta fica mais marcado e o relevo dos traços mais forte.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Reserva de tinta&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O comprimento da pincelada. Quando a tinta acaba, o pincel deixa de pintar e deixa um traço em relevo e desbotado.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Mistura de cores&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Esta opção define o estado da tinta num traço. Ativada, os traços misturam-se como se a tinta estivesse molhada. Desativada, a tinta comporta-se como se estivesse a secar e os traços não se misturam.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Limpeza&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Esta opção só funciona com a &lt;b&gt;Mistura de cores&lt;/b&gt; ativa. Ativada, o pincel é limpo a cada traço e começa com a cor definida. Desativada, o novo traço começa com a cor que o pincel tinha no fim do anterior.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Pincel chato&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;A caixa muda a forma das pontas dos traços. Ativada, os traços parecem feitos com pincel chato ou espátula. Desativada, parecem feitos com pincel redondo ou com tinta espremida do tubo.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema da interface</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamanho da janela de pré-visualização (pixels)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Tamanho máximo de processamento (megapixels)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Processamento animado</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Painel de dicas</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sob o painel de ajustes</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sob a janela da imagem</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Arquivos recentes</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar a caixa de diálogo do sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear o painel de controle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Escuro</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>Nenhuma imagem de assinatura foi indicada</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>Não é possível ler a imagem de assinatura %1: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>A imagem de assinatura %1 está danificada: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>não contém nenhuma imagem</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Excluir tudo antes de importar</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Se o nome de uma predefinição já existir:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Renomear e adicionar</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>O valor %1 (%2) da ação gravada é %3: tem de estar dentro de %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Nenhum navegador web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>Não foi possível iniciar nenhum navegador web para mostrar a página.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Abra-a você mesmo neste endereço:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>A textura de tela %1 não é usada: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>não pode ser lida</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>A imagem é maior que a pintura: fica cortada na borda da pintura.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>O texto não cabe na imagem, nem mesmo no tamanho %1: fica cortado na borda da imagem.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>não pode ser lida</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>A imagem de assinatura %1 não é usada: %2</translation>
    </message>
</context>
</TS>
