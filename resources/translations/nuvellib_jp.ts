<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="jp">
<context>
    <name>FileFormat</name>
    <message>
        <source>Bad File Format</source>
        <translation>不正なファイル形式</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>不正な TIFF タグです。</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーによってキャンセルされました</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>ファイルが大きすぎます: %1 は %2、上限は %3 です</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>読み込みエラーです。</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>シークエラーです。</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>不明な例外</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>書き込みエラーです。</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>ファイルが破損しています。</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>画像の幅が0です。</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>画像の高さが0です。</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>ビット深度が無効です。</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>カラータイプが無効です。</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>不明な圧縮方式です。</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>不明なフィルター方式です。</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>不明なインターレース方式です。</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>CRCエラーです。</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>パレットのサイズが無効です。</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>「IDAT」チャンクがありません。</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>「IEND」チャンクがありません。</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>「PLTE」チャンクがありません。</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>プロファイルの圧縮方式が不明です。</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>読み込みエラー</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>PNGファイルが破損しています: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>サポートされていない色空間です。</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>サポートされていない画像サイズです。</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>サポートされていないサンプル型です。</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>レイヤー %1</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>モード '%1' はサポートされていません。</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>このファイルはアウトラインファイルではありません。</translation>
    </message>
</context>
</TS>
