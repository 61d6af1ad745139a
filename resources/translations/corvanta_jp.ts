<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>QObject</name>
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
</TS>
