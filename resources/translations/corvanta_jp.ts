<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>この絵は、ストロークの設定またはストローク方向の線を変更する前に描かれ、ブラシで修正されています。絵をそのまま使いますか、それとも現在の設定で描き直しますか(その場合ブラシでの作業は失われます)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>この絵は、ストロークの設定またはストローク方向の線を変更する前に描かれました。絵をそのまま使いますか、それとも現在の設定で描き直しますか?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>そのまま使う(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>描き直す(&amp;P)</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>写真を新しい作業サイズで読み直すと、絵とそのブラシでの作業は失われます。今すぐ読み直しますか?(読み直さない場合、新しいサイズは次回の起動から有効になります。)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>書き出す独自のプリセットがありません。まず設定をプリセットとして保存してください(プリセット一覧の下の「保存」)。</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>プリセット「%1」を削除しますか?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>プリセットなし: 「%1」は削除されました</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>設定を保存するプリセットの名前:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>プリセットを保存</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プリセットを選ぶかストロークを調整してください。プレビューは四角形の中に表示されます。実行で画像全体を描き、適用で戻します。</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>プリセット「%1」を上書きしますか?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>絵画を画像に書き戻せませんでした。ウィンドウは絵画を表示したまま開いています。</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>絵画を保存先に書き込めません: %1。ウィンドウは絵画を表示したまま開いています。書き込めるようになったら、もう一度「適用」を押してください。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>テクスチャライブラリを開けません</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>ホストアプリケーションから画像データを読み込めません</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;ヒストリーブラシ&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;絵や元の画像の一部を元に戻します。</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;油彩ブラシ&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選んだ色の油絵の具で結果に描きます。</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;手のひらツール&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;画像の表示部分を動かします。ダブルクリックで全体表示。</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;ズームツール&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;クリックで拡大、Alt を押しながらで縮小。ダブルクリックで 100%。</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>ヒストリーブラシ</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>油彩ブラシ</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズームツール</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;処理後&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;絵を表示します。ここでブラシを使って手直しします。</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;処理前&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;写真をそのまま表示します。ここでプレビュー枠を選び、筆致の方向を描きます。</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;%1 ホームページ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;%1 のウェブサイトをブラウザで開きます。</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>プリセットを読み込む</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>プリセットを書き出す</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>アウトラインを読み込む</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>アウトラインを書き出す</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;プリセットを読み込む&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ファイルからプリセットを読み込み、ユーザープリセットに追加します。</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;プリセットを書き出す&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選んだユーザープリセットをファイルに書き出します。</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;アウトラインを読み込む&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ファイルからストローク方向の線を読み込みます。線は画像サイズに合わせられます。</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;アウトラインを書き出す&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストローク方向の線をファイルに書き出します。</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>3D ブラシ</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;3D ブラシ&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;絵に量感と凹凸を与えるブラシです。色を変えずに盛り上がった筆致を描きます。</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>ペイント</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;ペイント&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;油彩ストロークのパラメーター: 長さ、太さ、曲がりなど。</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;クイックプレビュー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プレビュー枠: 写真の上でドラッグすると、その部分が描かれます。</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの方向&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストロークの方向: ストロークが沿う線を写真に描きます。</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;消しゴム&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;消しゴム: ストロークの方向線を消します。</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの表示/非表示&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストロークの方向線を表示または非表示にします。</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;指先ツール&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;指先ブラシ: 絵の絵の具をこすってぼかします。</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ファイルの読み込み&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;開く: プリセットまたはストロークの方向線を読み込みます。</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ファイルの保存&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;保存: プリセットまたはストロークの方向線を書き出します。</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ペイント&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;油彩: ストロークの長さ、太さ、彩度、曲がり具合を設定します。</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;テキスト&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;テキスト: 文字または画像で絵に署名します。</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;キャンバス&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;キャンバス: 選んだ方向から照らしたキャンバスの質感を絵の具の下に敷きます。</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;油彩ブラシの色&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;油彩ブラシの色。クリックしてから画像をクリックすると、その色を取り込みます。</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;プリセット一覧&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プリセット: 保存したすべての設定の組を選びます。</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;プリセットを保存&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;現在の設定をプリセットとして保存します。</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;プリセットを削除&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選んだプリセットを削除します。</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;プリセットをリセット&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選んだプリセットの値に戻します。</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>処理前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>処理後</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>油彩</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>キャンバス</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>変化</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>クイックプレビュー</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>ストロークの表示/非表示（ストロークの方向ツール）</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>指先ツール</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>ストロークの方向</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>ユーザー プリセット</translation>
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
        <translation>%1 はこのプログラムのプリセットファイルではありません: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 はプリセットファイルではありません: 空です</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 は破損しています: プリセットが揃う前にファイルが終わっています (%2 行目)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 はプリセットファイルではありません</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 は破損しています: %2 行目より先を読み取れません</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>ファイルの書き込みエラー:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>ファイルの読み込みエラー:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>アウトライン</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>アウトラインを書き出す</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>アウトラインを読み込む</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>保存するものがありません</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>画像処理を中断しますか？</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>ブラシで加えた結果への変更は失われます。続行しますか？</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Corvanta プリセット</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>プリセットの読み込み</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>プリセットの書き出し</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>署名の画像が絵より大きいため、絵の端で切れて描画されます</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>サイズ %1 の署名は、サイズ %2 でも画像に収まりません: サイズ %2 で描画し、画像の端で切れます</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>サイズ %1 の署名は画像に収まりません: 画像の端で切れて描画されます</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>エディターウィンドウにはディスプレイが必要です。DISPLAY に X ディスプレイを設定して、もう一度お試しください</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>エディタウィンドウは X ディスプレイ %1 を開けません: そこで X サーバーを起動するか、動作中のディスプレイを DISPLAY に設定してください</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>エディタウィンドウは X ディスプレイ %1 を開けません: 接続は受け付けますが、%2 秒以内に応答しません。そこで X サーバー（またはそれを転送する ssh 接続）を再起動するか、動作中のディスプレイを DISPLAY に設定してください</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME はフォルダーを指しておらず、ユーザーのアカウントにもホームフォルダーがありません。HOME に絶対パスのフォルダーを設定してください</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; は絶対パスのフォルダーではないため、使用されません</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; は絶対パスではありません。代わりに %3 を使用します</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; には絶対パスでない項目が含まれています。代わりに %3 を使用します</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; はフォルダーを指していません。代わりに %3 を使用します</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>エディターウィンドウは Wayland ディスプレイ %1 (WAYLAND_DISPLAY) に接続できません。そこで Wayland コンポジターを起動するか、WAYLAND_DISPLAY に動作中のディスプレイを設定してください</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>エディターウィンドウにはディスプレイが必要ですが、QT_QPA_PLATFORM が指す %1 はこのプログラムにないプラットフォームです。QT_QPA_PLATFORM を未設定にするか、xcb を設定してください</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>エディターウィンドウにはディスプレイが必要ですが、QT_QPA_PLATFORM が指す %1 は画面に表示せずに描画します。QT_QPA_PLATFORM を未設定にするか、xcb を設定してください</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>キャンバステクスチャ %1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>サイズ %1 の署名は画像に収まりません: サイズ %2 で描画します</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>テクスチャライブラリ %1 を開けません</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>テクスチャライブラリにそのテクスチャはありません</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>画像が含まれていないか、読み込みのサイズ上限を超えています</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>画像が含まれていません</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>画像を処理しています</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>ホストアプリケーションから画像データを読み込めませんでした</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>ホストアプリケーションに画像データを書き戻せませんでした</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>スワップファイル用のディスク容量が不足しています</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>ホストアプリケーションに画像データを書き戻せませんでした</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>このファイルを Photoshop または Photoshop Elements の Plugins フォルダーにドラッグしてください。</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>%1 について</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>ビルド %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>写真をキャンバスの質感とサイン付きの油絵に変えます。</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>%1 ホームページ</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>キャンバス</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>キャンバスを使用</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>テクスチャのプロパティ</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>スケール</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>整列</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>テクスチャ適用パラメータ</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>歪み</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;キャンバスを使用&lt;/font&gt;&lt;/b&gt;&lt;br&gt;このタブの設定はキャンバスなどの凹凸のある面を再現します。既定ではオフで、その場合は画像が普通の紙に描かれたように見えます。</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;テクスチャ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;ライブラリからテクスチャを選びます。四角い枠をダブルクリックすると開きます。</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;スケール&lt;/font&gt;&lt;/b&gt;&lt;br&gt;繰り返し模様の大きさです。既定は 100% です。</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;繰り返し&lt;/font&gt;&lt;/b&gt;&lt;br&gt;模様をそのまま繰り返します。</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;反転&lt;/font&gt;&lt;/b&gt;&lt;br&gt;境界を鏡像にして模様を繰り返します。</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;整列&lt;/font&gt;&lt;/b&gt;&lt;br&gt;不均一な模様の継ぎ目を目立たなくします。</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;光源&lt;/font&gt;&lt;/b&gt;&lt;br&gt;球の上の光の位置が凹凸の見え方を決めます。クリックで設定します。</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;明るさ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;値を大きくするとテクスチャと結果が明るくなります。</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;エンボス&lt;/font&gt;&lt;/b&gt;&lt;br&gt;テクスチャの凹凸です。0 で平らになります。</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;歪み&lt;/font&gt;&lt;/b&gt;&lt;br&gt;値を大きくすると画像の歪みとぼけが強くなります。</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>自分のテクスチャを読み込む</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>設定パネルに戻る</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>キャンバス</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>画像を既定の画像に戻します。よろしいですか?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>シンプルさ</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>最大ストローク長</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>ストロークの太さ</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>ストロークの強さ</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>ストロークの曲がり</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>背景の太いストローク</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>ランダムなストローク</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;シンプルさ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;画像をどれだけ単純化するかを調整します。値が大きいほど筆致は粗くなり、細部が消えていきます。大きな値では絵画らしい仕上がりに、小さな値では元の写真に近い仕上がりになります。</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;彩度&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;画像をより鮮やかな色で色付けします。値が 0 のときは元の色が使われます。</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;最大ストローク長&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;一つの筆致が取りうる最大の長さを設定します。</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの太さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;筆致の幅を調整します。</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの強さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;筆致に量感と凹凸を加え、よりくっきりと、はっきり感じられる、メリハリのある表情豊かな筆致にします。</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの曲がり&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;筆致の形を、まっすぐにするか曲げるかを変えます。筆致の複雑さと曲がり具合は値によって決まります。筆致が短いほど大きく曲がることができます。</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;背景の太いストローク&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;均一な部分で筆致の幅を広げます。背景や顔のアップの肖像画で、より自然な仕上がりになります。</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ランダムなストローク&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;筆致の並びをランダムにします。</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>油彩のストローク</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>ストロークの変化</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>ストロークの色の変化</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>描画前の写真の補正</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>描画前の写真の変形</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>輝度</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>量</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>細かさ</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>乱数</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ストロークの色の変化&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;各ストロークの色が、色相・彩度・輝度でこの値まで写真の色からずれ、絵に生気を与えます。</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;描画前の写真の補正&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描く前に写真の色相・彩度・輝度をずらします。写真そのものは変わりません。</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;描画前の写真の変形&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描く前に写真をわずかにゆがめ、ストロークが輪郭を正確になぞらないようにします。</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;量&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;写真をゆがめる大きさです。0 ではそのままです。</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;細かさ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ゆがみの波の大きさです。小さい値は大きな波、大きい値は細かい波で写真を曲げます。</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;乱数&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;別の数値にすると、同じ量と細かさで別のゆがみになります。同じ数値なら常に同じ絵になります。</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;輪郭の幅&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字のまわりの光彩の幅です。文字の大きさに比例し、0 では光彩はありません。</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>輪郭</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下線</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>字間, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>拡大率</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;テキスト&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;テキスト&lt;/b&gt; のチェックボックスをオンにして、欄に文字を入力します。</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;テキスト&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ここにサインの文字を入力します。欄を離れるとすぐに絵の上に現れます。</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;文字の色&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字の色を変えるには、色見本をクリックし、ダイアログで新しい色を選びます。</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;輪郭の色&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;外側の光彩の色は、色見本をクリックすると開くダイアログで変えられます。&lt;br&gt;右クリックで色見本を空にします。</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;フォント&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ドロップダウンリストには、文字に使えるシステムのフォントが並びます。</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;フォント&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ドロップダウンリストには、文字に使えるシステムのフォントが並びます。</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;斜体&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字を斜体にします。</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;太字&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字を太字にします。</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;下線&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;サイズ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字の大きさを設定します。</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;字間&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字の間隔を変えて、文字列を詰めたり広げたりします。</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;画像&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;画像&lt;/b&gt; のチェックボックスをオンにします。見本の入った四角い枠をダブルクリックして、自分の画像を読み込みます。</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;拡大率&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;挿入した画像の大きさを変えます。</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;グレースケール&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;チェックボックスをオンにすると、挿入した画像が白黒になります。</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;不透明度&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;文字や画像の透明度を決めます。</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;位置&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;矢印でサインの位置を決めます。文字や画像をどの辺にも寄せられ、斜めの矢印で角に合わせたり、画像の中央に置いたりできます。</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>サイン</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>サイズ, px</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;サイズ &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシで描く線の最大の幅です。</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>ポイントサンプル</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 平均</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 平均</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 平均</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 平均</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 平均</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>カラーリングを表示</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>硬さ, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>強さ, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>ぼかし塗り</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>サイズ, px</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>硬さ, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>強さ, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>縦横比, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>角度,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>元の画像に戻す</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;硬さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシの縁のぼかしです。値が大きいほど縁が硬くなります。</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;強さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;拾った色をストロークに沿ってどこまで運ぶかを決めます。100%では色をそのまま引きずり、小さな値ではすぐにブラシの下の色になります。</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;半径&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシが画像を完全に覆う部分のぼかし半径です。柔らかい縁に向かって弱くなります。</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ぼかし塗り&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシで描くときの絵の具の状態を決めます。値が0のときストロークは混ざりません。値が大きいほどストロークがこすれて混ざります。</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;サイズ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシで描く線の最大の幅です（ピクセル単位）。</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;硬さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ツールの縁のぼかしです。値が大きいほどブラシの縁が硬くなります。</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;強さ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;元の状態に戻す度合いです。値が小さいほど戻し方が弱く効果と混ざり、100%では元の画像がより完全に戻ります。</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;縦横比&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシ先端のつぶれ具合です。1では線になり、100では円、その間の値では楕円になります。</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;角度&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ブラシの回転角度です（度、0-180）。</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;元の画像に戻す&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;チェックすると、油絵効果と仕上げ用ブラシ（&lt;b&gt;指先&lt;/b&gt;と&lt;b&gt;油彩ブラシ&lt;/b&gt;）の結果を弱めることができます。チェックしないと、これらのブラシの結果だけを戻し、油絵効果には影響しません。</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>レリーフ, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>絵の具の量, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>色の混合</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>洗浄</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>平筆</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;レリーフ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストロークの細部の立体感です。値を大きくするほど、筆の毛が絵の具に残す模様がはっきりし、ストロークの凹凸が強くなります。</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;絵の具の量&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストロークの長さです。絵の具がなくなると、ブラシは塗るのをやめ、盛り上がった薄いストロークを残します。</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;色の混合&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストローク中の絵の具の状態を決めます。チェックすると、絵の具が濡れているようにストロークが混ざります。チェックしないと、乾きかけの絵の具のようにストロークは混ざりません。</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;洗浄&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;色の混合&lt;/b&gt;が有効なときだけ働きます。チェックすると、ストロークごとにブラシが洗われ、指定した色で描き始めます。チェックしないと、前のストロークの終わりの色で描き始めます。</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;平筆&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ストロークの端の形を変えます。チェックすると平筆やペインティングナイフで描いたように、チェックしないと丸筆で描いたり、チューブから絞り出したようになります。</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>インターフェースのテーマ</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>プレビューウィンドウのサイズ（ピクセル）</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>処理サイズの上限（メガピクセル）</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>処理のアニメーション表示</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>初期表示倍率</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>ヒントパネル</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>設定パネルの下</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>画像ウィンドウの下</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>表示しない</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>OS のファイルダイアログを使う</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>コントロールパネルを固定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>ダーク</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>署名画像が指定されていません</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>署名画像 %1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>署名画像 %1 は破損しています: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>画像が含まれていません</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>読み込む前にすべて削除</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>プリセット名が既にある場合:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>名前を変えて追加</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>記録されたアクションの %1 (%2) が %3 です: %4..%5 の範囲内でなければなりません</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>ウェブブラウザがありません</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>ページを表示するウェブブラウザを起動できませんでした。</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>次のアドレスをご自分で開いてください:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>キャンバステクスチャ %1 は使用されません: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>読み込めません</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>画像が絵より大きいため、絵の端で切れます。</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>テキストはサイズ %1 でも画像に収まりません: 画像の端で切れます。</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>署名画像 %1 は使用されません: %2</translation>
    </message>
</context>
</TS>
