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
