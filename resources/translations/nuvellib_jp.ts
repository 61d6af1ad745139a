<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="jp">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 はこのプログラムで読める画像ではありません</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 はこのプログラムで読める大きさを超えています (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 は壊れています: データが形式に従っていません</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 は壊れています: 画像が完成する前にファイルが終わっています</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 は壊れています: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 には画像がありません</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>画像のサイズを読み取れません</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>画像の種類</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>オプションを表示</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>オプションを隠す</translation>
    </message>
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
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>テキストレイヤー「%1」は保存できません: ラスターが %2 ピクセルになり、ファイルが保持できる %3 を超えます</translation>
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
        <source>%1 camera RAW files are not supported</source>
        <translation>%1 カメラRAWファイルには対応していません</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>ファイルが破損しています。</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>ArwFileStruct を作成できません!</translation>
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
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>文書は %1 x %2 ピクセルですが、統合画像は %3 x %4 ピクセルです。</translation>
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
        <source>Read beyond of file!</source>
        <translation>ファイルの終わりを越えて読み取りました。</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>ブロックサイズが無効です。</translation>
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
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>「IHDR」チャンクは先頭になければなりません。</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>「IHDR」チャンクが重複しています。</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>不明な必須チャンク「%1」があります。</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>チャンクの種類が無効です。</translation>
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
        <source>Unsupported bit depth!</source>
        <translation>サポートされていないビット深度です。</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>サポートされていない圧縮方式です: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>白レベル %1 が黒レベル %2 より大きくありません。</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>白レベル %1 が %2 ビットのサンプルの最大値を超えています。</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>カラーマトリクスで色を区別できません。</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>アナログバランス %1 はゲインではありません。</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>ベースライン露出が数値ではありません。</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>%2 段階のサンプル値のうち、黒レベルと白レベルの間にあるのは %1 段階だけです: 画像がほぼ白または黒になる可能性があります。</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>ベースライン露出 %1 EV は極端です: 画像がほぼ白または黒になる可能性があります。</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>白色点 (%1 K、色かぶり補正 %2) が光源の範囲外です: 画像が単色になる可能性があります。</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>タグ %1 に値がありません。</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>タグ %1 は未知のフィールド型 %2 で保存されています。</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>タグ %1 はテキストを保持しないフィールド型 %2 で保存されています。</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>タグ %1 は %2 を指していますが、そこはエントリのないディレクトリです。</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>レコード %1 (0x%2) は横 %3 から %4 の境界と上端 %5 を示していますが、これは %6 x %7 のセンサーの内側にありません。</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>レコード %1 (0x%2) はセンサーデータを %6 バイトのレコード %4 (0x%5) の %3 バイト目に置いています。</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>ルートヒープのレコード表には %1 件分の領域があり、その件数は %2 を示しています。</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>その %1 バイトは %2 バイトの値の整数個になっていません</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>%1 の位置、レコード %2 のデータと重なる場所</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>読み込み中のヒープに戻るか、%1 段より深いヒープにあります</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>その %1 バイトのヒープには読み取りに使えるレコード表がありません（最後の 4 バイトの値は %2）</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>長さが %1 バイトで、レコードのヒープとしては短すぎます</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>レコード %1 (0x%2) は %5 x %6 のセンサーに %3 x %4 サイトの可視領域を残しますが、これは 2 x 2 から 65535 x 65535 の範囲にありません。</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>%2 個の値を持つタグ %1 は、その値 %3 で %4 を指していますが、これは %5 バイトのファイルの終わりより後です。</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>ヘッダーのフィールド %1 は %2 を指していますが、これは %3 バイトのファイルの終わりより後です。</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>ヘッダーのフィールド %1 と %2 は %4 の %3 バイトを示していますが、そこから始まる JPEG 画像はありません。</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>%2 にある %1 バイトの埋め込み JPEG (ヘッダーのフィールド %3 と %4) にはメタデータがありません。</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>レコード %1 が %2 バイトのディレクトリの終わりを越えています (ヘッダーのフィールド %3)。</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>レコード %1 が Fuji ディレクトリに異なる値で二度あります。</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>値 %1 は色 %2 で、0 から 3 (赤、緑、青、緑) のいずれでもありません</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>その色には赤、緑、青がそれぞれ少なくとも一度含まれていません</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>タグ %1 は、そのタグにはないフィールド型 %2 (%3) で保存されています (正しくは %4)。</translation>
    </message>
    <message>
        <source>or</source>
        <translation>または</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>レコード %1 がディレクトリの終わりを越えています。</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>ロスレス JPEG の精度 15 ビットは 4～6 成分の小さな RAW を示しますが、フレームの成分は %1 です。</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>タグ %1 がありません。</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>サポートされていないビット深度: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>タグ %1 の値がファイルの終わりより後ろにあります。</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>画像データが破損しています。ストリームは、そのストリップの %1 バイトの内側で、最後の行より前に終わっています。</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>タグ %1 は %2 を指していますが、そこで可逆 JPEG ストリームは始まっていません。</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>タグ %1 は %2 を指していますが、そこにある可逆 JPEG ストリームのヘッダーを読み取れません。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>タグ %1 の値は %2 です。スライスは合わせて %3 列ですが、センサーの行は %4 列です。</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>タグ %1 が示すセンサーは %2 x %3 サイトで、可逆 JPEG ストリームの %4 サンプルより多くなっています。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>タグ %1 の値は %2 ですが、その外側のスライスには %3 列と %4 列のセンサーの余白が収まりません。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>タグ %1 の値は %2 ですが、そのスライスには %3 サンプルの単位が丸ごと収まりません。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>タグ %1 は %2 バイトですが、%5 ビットのサンプル %3 x %4 個には %6 バイト必要です。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>タグ %1 は %2 バイトですが、%3 x %4 個のサンプルのフレームの終わりまでのブロックには %5 バイト必要です。</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>タグ %1 は %2 を指していますが、これは %3 バイトのファイルの終わりより後ろです。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>タグ %1 の値 %2 は %3 x %4 の画像の内側にありません。</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>タグ %1 の値 %2 は %3 から %4 の範囲外です。</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>ディレクトリ %1 がファイルの終わりを越えています。</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>%1 x %2 サイトの画像は 2 x 2 より小さいです。</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>可逆 JPEG の精度 %1 ビットは 2 から 16 の範囲外です。</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>タグ %1 の値は %2 個ですが、%3 個必要です。</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>線形化テーブルに項目がありません。</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>線形化テーブルがすべてのサンプルを一つのレベルに割り当てます: 画像は単色になります。</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>タグ %1 は使用できません (%2): 画像はそれなしで現像されます。</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>%2 個必要なところ %1 個の値しかありません</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>%1 個必要なところ値が 1 個しかありません</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>1 個必要なところ値が %1 個あります</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>最大 %2 個まで読むところ項目が %1 個あります</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>白レベル %2 に対してレベルが %1 までしかありません</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>%1 を指しています</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>それを含むディレクトリ内</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>%1 を含みます</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>フィールド型 %1 で保存されています</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>レベル 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>プレフィックス符号にならない符号長 %1</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>Pentax のメーカーノートが始まらない %1</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>ホワイトバランスにより、ある色プレーンにほとんど光が残りません: 画像が単色になる可能性があります。</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>%1 ビットの深度は、サンプルが保持できる %2 ビットを超えています。</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>深度 %1 は、サンプルが最低限保持する %2 ビットを下回っています。</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>レコード %1 がそのヒープの外にあります。</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>レコード %1 がファイルの終わりより後ろにあります。</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>レコード %1 がそのヒープのレコードテーブルに重なっています。</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>画像データが破損しています (%1 ビットを超えるサンプル: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>変化のあるセンサーデータから単色の画像になりました: ファイルのレベルまたは色情報タグが破損している可能性があります。</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>サポートされていないピクセルあたりのサンプル数です: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>サポートされていないプレーン構成です</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>サポートされていないカラーフィルター配列です</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>サポートされていない測光解釈です: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>この形式での保存はサポートされていません。</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>PsdFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>RafFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>不正なタグです。</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Rw2FileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>SrwFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>サポートされていない画像サイズです。</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>サポートされていないサンプル型です。</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>ファイルはバイト %1 のディレクトリの途中で終わっています (全 %2 バイト): 値が終わりより後にあるタグは省かれました</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 と YResolution %3/%4 は解像度ではありません (分子または分母が 0): 1 インチあたり %5 ピクセルを使用しました</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>画像が完成する前にファイルが終わっています (バイト %1 のディレクトリがファイルの %2 バイトの終わりを越えています)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>サポートされていないサンプル形式です: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>サポートされていないサンプル型です: 符号付きのパレット索引</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>サポートされていないサンプル型です: %1 ビットの符号付き整数</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>場所:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>開くファイルを選択</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>開くファイルを選択 (複数可)</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>昇順</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>降順</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>名前の変更(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>隠しファイルを表示(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>新しいフォルダー(&amp;N)</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 は既に存在します。置き換えますか?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>名前 %1 は長すぎます。このフォルダーのファイルシステムで使える名前は最大 %2 バイトですが、この名前は %3 バイトです。</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
ファイルが見つかりません。
ファイル名が正しいか確認してください。</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>注意! 失われるデータ:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>フォルダ %1 を作成できません: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 は使用できるごみ箱フォルダではありません</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>ごみ箱の情報を書き込めません: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>ごみ箱に同じ名前の項目が多すぎます</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 は存在しません</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 はごみ箱の中にあります</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 を完全には削除できませんでした</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>レイヤーレコードが破損しています。統合画像を 1 つのレイヤーとして読み込みました。</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>一部のレイヤーレコードが破損しているため省略しました。</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>ピクセルとしてのみ保持されたレイヤー（調整、塗りつぶし、シェイプ、スマートオブジェクト、テキストレイヤー）: %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>レイヤーグループとして保持されたアートボード: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>ベクトルマスクなしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>クリッピングマスクなしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>テキストから描き直され、ファイルのピクセルと異なるテキストレイヤー: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>レイヤー &quot;%1&quot;: 破損したチャンネルを省略しました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>レイヤー &quot;%1&quot;: 追加データのバイト %2 にシグネチャのないブロックがあります。それ以降を省略しました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>レイヤー &quot;%1&quot;: セクションの種類が %2 で、これは形式が定めていない値です。グループとして読み込みました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>レイヤー &quot;%1&quot;: セクションブロックの描画モードのキーの前にシグネチャがありません。キーを省略しました。</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>レイヤー情報は長さを %1 バイトとしていますが、そのレコードとチャンネルデータは %2 バイトで、パディングでは説明できません: それ以降はこの長さの終わりから読み込みました。</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>レイヤーとマスクのセクションのバイト %1 にシグネチャのないブロックがあります。それ以降を省略しました。</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>レイヤーとマスクのセクションのバイト %1 にある長さが、バイト %2 にあるセクションの終わりを越えています。それ以降を省略しました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>レイヤー &quot;%1&quot;: その調整（種類 %2）を読み込めないため、調整なしでレイヤーを読み込みました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>レイヤー &quot;%1&quot;: 描画モード %2 は不明なため、通常として合成します。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>レイヤー &quot;%1&quot;: 効果の描画モード %2 は不明なため、通常として合成します。</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>CrwFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>PefFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>画像サイズが正しくありません。</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>解像度の行が正しくありません。</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>JpegFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>BMP ファイルが破損しています: %1 バイトの情報ヘッダーがファイルの末尾を越えています</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>ストリップ %1 には、その行に必要な %3 バイトのうち %2 バイトしかありません。</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>タイル %1 には、そのサンプルに必要な %3 バイトのうち %2 バイトしかありません。</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>ビットフィールドのマスク 0x%1 が連続したビットではありません。</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>ビットフィールドのマスク 0x%1 がピクセルの %2 ビットを越えています。</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>ビットフィールドのマスク 0x%1 と 0x%2 が重なっています。</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>画像データが破損しています (%1、警告: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>ディレクトリには、そのサイズに必要な %2 個に対して %1 個のストリップが格納されています</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>ディレクトリには、そのサイズに必要な %2 個に対して %1 個のタイルが格納されています</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>JPEG ファイルが破損しています: %1 バイトでは %2 x %3 ピクセルのスキャンを格納できません</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>ファイルがシーケンシャルです。</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>画像が完成する前にファイルが終わっています (%1 行のスキャンが途中で切れています)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>画像が完成する前にファイルが終わっています (%2 行中 %1 行目から %2 行目までがありません)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>画像データが破損しています (libjpeg: 「%1」、警告: %2 件)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>画像データが破損しています (libtiff: 「%1」、警告: %2 件)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>ストリップ %1 はその圧縮方式 %2 でデコードできません (libtiff: 「%3」)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>タイル %1 はその圧縮方式 %2 でデコードできません (libtiff: 「%3」)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: 「%1」)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>画像データが破損しています (パレットの %1 項目を超える色インデックス、最大 %2、ピクセル数: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>画像データが破損しています (行の終わりを越えるランレングス符号、省略、行数: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>サポートされていない BMP ヘッダーです。</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>サポートされていない圧縮方式です。</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>埋め込まれたカラープロファイルを読み込めません（%1）。使用されなかったため、色が正しくない可能性があります。</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>ICC プロファイルではありません</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>ヘッダーが破損しています</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>タグテーブルが破損しています</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>タグ &apos;%1&apos; が終端を越えています</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>タグ &apos;%1&apos; が破損しています</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>タグがありません</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>データがありません</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>%1 の色を記述しており、%2 の色ではありません</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>グレースケール</translation>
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
        <translation>途中で切れています（%2 バイト中 %1 バイト）</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>圧縮データが破損しています</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>読み込み可能な %1 バイトを超えています</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>%1 × %2 ピクセル/インチの解像度は %3 フィールドに収まりません: %4 × %5 ピクセル/インチとして書き込みました</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>JPEG セグメントの番号付けが規則に反しており (セグメント %1/%2)、保存順とも合いません</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>JPEG セグメントの番号付けが規則に反しており (セグメント %1/%2)、ヘッダーが示す %4 バイトではなく %3 バイトしかありません</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>ファイルの %2 バイトを越えたバイト %1 から始まっています</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>塗りの不透明度なしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>ノックアウトなしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>EXIF メタデータは読み込まれませんでした: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>GPS メタデータは読み込まれませんでした: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>EXIF 互換性情報のメタデータは読み込まれませんでした: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>レイヤー効果なしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>そのテキスト</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>チャンク &apos;%1&apos; は CRC 検査に失敗しました: %2 は使用されませんでした</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>チャンク &apos;%1&apos; の長さが不正です（%2 バイト）: %3 は使用されませんでした</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>チャンク &apos;%1&apos; に不正な値があります: %2 は使用されませんでした</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>チャンク &apos;%1&apos; が %2 回現れます: 最初のものだけを使用しました</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>ファイルが破損しています（%1）</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>画像データに画像の行より多くのデータがあります</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>圧縮画像データの終わりの後にデータが続いています</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>PNGファイルが破損しています: 画像データの行に不明なフィルター種類 %1 があります</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>ファイルを終える「%1」チャンクが破損しています。画像はこれに依存しません</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>圧縮画像データがチェック値の前で終わっています</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>描画モードなしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>マスクの濃度やぼかしなしで保持されたレイヤー: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>ピクセルデータがバイト %1 から始まり、バイト %2 で終わるヘッダーの内側にあります</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>画像が完成する前にファイルが終わっています (最後の行が途中で切れています)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>画像リソースがバイト %1 で途切れ、そのセクションの終わり (バイト %2) に届いていません</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>画像リソースの長さが合いません: バイト %1 以降のリソースは読み込まれませんでした</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>統合画像の圧縮コード %1 はこの形式のどのコードでもありません。データはそのまま読み込まれました</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>タグ &apos;%1&apos; が %2 回記載されています</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>クラス「%1」のプロファイルで、画像の色を記述しません</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>接続色空間 &apos;%1&apos; は XYZ でも Lab でもありません</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>タグ &apos;%1&apos; がありません。クラス「%2」のプロファイルには %3 の色のためにこのタグが必要です</translation>
    </message>
    <message>
        <source>input</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>display</source>
        <translation>ディスプレイ</translation>
    </message>
    <message>
        <source>output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>色空間</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>デバイスリンク</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>抽象</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>名前付きカラー</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>色空間</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>ガンマ</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>カラープロファイル</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>推奨パレット</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>チャンク &apos;%1&apos; はグレースケール画像には置けません: 使用されませんでした</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>チャンク &apos;%1&apos; はアルファチャンネルのある画像には置けません: 使用されませんでした</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>レンダリングインテント</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>統合画像のチャンネル %2 の行 %1 が、バイト数が示す %3 バイトからデコードできません</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>統合画像の zip データ: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>展開できません (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>展開すると、行に必要な %1 バイトを超えます</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>ストリームの終わりより前に途切れています (行に必要な %2 バイトのうち %1 バイトの後)</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>展開すると %1 バイトですが、行には %2 バイト必要です</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>統合画像の行データは %1 バイトですが、チャンネルには %2 バイト必要です</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>画像リソース %1 は %2 バイトしかなく、フィールドに必要な %3 バイトに足りません。読み込まれませんでした</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>画像データはビットマップ終了コードにより早く終わっています (%2 行のうち %1 行の後): 与えられていない行はパレットの最初の色で埋められました。</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>'%1' チャンクには %2 個のエントリがあり、%4 ビット画像の %3 個を超えています: 最初の %3 個より後のエントリは使われませんでした</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>'%1' チャンクの圧縮方式 %2 は不明です: %3 は使われませんでした</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>埋め込まれたカラープロファイルはあいまいです (%1): 色が正しくない可能性があります。</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>JPEG セグメントに %2 個中のセグメント %1 が異なるデータで複数回含まれています; ファイル内で各番号の最初のものが使われました</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>画像は %1 x %2 ピクセルです。%3 の一辺は最大 %4 ピクセルです</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation>（%1 なら保存できます）</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation>（%1 なら保存できます）</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>%1 の書き込みに失敗しました: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>ファイルには 1 つであるべきカラープロファイルが %1 個埋め込まれています。%2 が使用されたため、色が正しくない可能性があります。</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>最後のもの</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>そのタグにはないフィールド型 %1 で保存されています (正しくは %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>%2 から %3 個の値が必要なところに %1 個の値を含みます</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>ファイルのヘッダー内の %1</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>自身のディレクトリ内の %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>フィールド型 %1 で保存され、%3 から %4 の整数ではない %2 を含みます</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>タグ %1 は使用できません (%2)。</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>値がファイルの終わりより後ろにあります</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>不明なフィールド型 %1 で保存されています</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>テキストを保持しないフィールド型 %1 で保存されています</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>タグ %1 はフィールド型 %2 で保存されています: その整数値を使用します。</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>タグ LinearizationTable は使用できません (%1)。それがないと、白レベル %2 が %3 ビットのサンプルの最大値を超えます。</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>白レベル %1 (タグ WhiteLevel) が黒レベル %2 (タグ BlackLevel) より大きくありません。</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>白レベル %1 (タグ WhiteLevel) が %2 ビットのサンプルの最大値を超えています。</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>タグ %1 はファイルのヘッダー内の %2 を指しています。</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>%1 x %2 x %3 分割のグリッド</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>フィールド型 %1 で保存され、タグが取り得ない数 %2 を含みます</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>値 %1 は %2 から %3 の範囲外です</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>%1 ビットとされていますが、%2 バイトの唯一のストリップには 12 ビットのサンプルが %3 x %4 個入っています</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>白レベル %1 が黒レベル %2（タグ %3）より大きくありません。</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>タグ %1 (ディレクトリ %2) の値がファイルの終わりより後ろにあります: 読み込まれませんでした</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>そのタグ ICCProfile の値がファイルの終わりより後ろにあります</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 は解像度の単位ではありません (1 なし、2 インチ、3 センチメートル): 1 インチあたり %2 ピクセルを使用しました</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 は解像度ではありません (0 未満の値): 1 インチあたり %4 ピクセルを使用しました</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>%1 の値が EXIF ブロックの終わりより後ろにあります: 1 インチあたり %2 ピクセルを使用しました</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>レイヤーとマスクのセクションは長さを %1 バイトとしていますが、その内容は %2 バイトです: 内容に従って読み込みました</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>サポートされていない色空間: %1 (測光 %2、圧縮 %3)。このプログラムが読み込まない CIE XYZ 浮動小数点の色です</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>サポートされていない色空間: %1 (測光 %2)。このプログラムが読み込まない画像です</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>値 %1 は %2/0 として保存されており、数値ではありません</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>値 %1 は色 %2 で、0 から 2 (赤、緑、青) のいずれでもありません</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>タグ %1 は使用できません (%2): カメラのホワイトバランスは使用できません。</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>x %1 と y %2 はどの色でもありません (それぞれ 0 より大きく、和は 1 未満)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>タグ %1 は %2 バイトですが、%5 ビットのサンプル %3 x %4 個は、それぞれ %6 ビットのワードに入り、%7 バイトを占めます。</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>不正なマーカー長です。</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Cr2FileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>OrfFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>TiffFileStruct を作成できません。</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>サポートされていないタイルサイズです。</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>タグ PhotometricInterpretation がありません: サンプル (1 ピクセルあたり %1 個) を %2 として読み込みました (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>タグ Predictor %1 は Compression %2 に属しません: サンプルは保存されたまま読み込まれ、予測は元に戻されていません</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>レイヤー &quot;%1&quot;: クリッピングのバイトが %2 で、これは形式が定めていない値です。クリッピングありとして読み込みました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>レイヤー &quot;%1&quot;: 描画モードのキー %2 は形式が定めるどのキーでもありません。通常として描画しました。</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>レイヤー &quot;%1&quot;: ブレンド範囲が %2 バイトで、範囲の整数個になっていません。そのうち %3 バイトは読み込まれませんでした。</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>CCITT RLEW ストリップ %2 の行 %1 に、どのランの符号でもないビットがあります</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>CCITT RLEW ストリップ %2 の行 %1 のランが、その %3 ピクセルを超えています</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>CCITT RLEW ストリップ %2 が、その行 %1 の途中で終わっています</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>バージョン %1 は ICC の最新版 (5.0) より新しく、そのタグを含んでいない可能性があります</translation>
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
    <message>
        <source>Group %1</source>
        <translation>グループ %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>選択範囲 %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>チェックポイント %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> グループ「%1」を内容ごと削除しますか、それともグループのみ削除しますか ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>グループと内容</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>グループのみ</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>モード '%1' はサポートされていません。</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>このファイルはプリセット ファイルではありません。</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>このファイルはバージョン 1.0 のプリセット ファイルではありません。</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>ファイルに %1 個を超えるプリセットがあります。</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>プリセットに %1 個を超えるオプションがあります。</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>このファイルはアウトラインファイルではありません。</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>このファイルはアウトラインファイルではありません</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>ファイルが破損しています: アウトラインが完成する前にファイルが終わっています</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>ファイルの %1 行目が破損しています</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>名前を付けて画像を保存</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>プログラムについて</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;画像を開く&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描く画像ファイルを開きます。</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;名前を付けて画像を保存&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描いた画像をファイルに保存します。</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;印刷&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描いた画像を印刷します。</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;ヘルプ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プログラムのヘルプを開きます。</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;プログラムについて&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プログラムのバージョンと製造元を表示します。</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;適用&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;絵を画像に適用してウィンドウを閉じます。</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;環境設定&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プログラムの設定を開きます。</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;実行&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;現在の設定で画像全体を描きます。</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;元に戻す&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;最後の変更を取り消します。</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;やり直し&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;取り消した変更をもう一度行います。</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;バッチ処理&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;複数の画像ファイルを同じ設定で描きます。</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;共有&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;描いた画像をウェブサービスで公開します。</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>NUVEL ウェブサイト</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>NUVEL について</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 のホームページへ</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>新規(&amp;N)...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>プリント(&amp;P)...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>一括処理...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>履歴を消去</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>%1 で共有</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>異常終了しました</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Web サービスへのサインインには通常のユーザーアカウントが必要です。サインイン用ブラウザーは root（管理者）では動作せず、その保護が無効にされることはありません。絵画を共有するには、ご自分のユーザーでプログラムを起動してください。</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>サインイン用ブラウザーを利用できません。モジュール %1 を読み込めません。</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>サインイン用ブラウザーを起動できませんでした（%1）。</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>プログラム %1 がありません</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>45 秒以内に起動しませんでした</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>終了ステータス %1 で終了しました</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>%1 で共有するには %1 がこのプログラムに発行するクライアント ID が必要ですが、設定されていません。%2 のグループ [%1] に &quot;clientId&quot;（%1 が発行する場合は &quot;clientSecret&quot; も）を設定してください。</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>メッセージを入力:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>ブログを選択:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>アルバムを選択:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>新しいアルバムを作成しています...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>作成: </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新しいアルバム</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>%1 に公開</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>サービスが時間内に応答しませんでした。</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>サービスの応答が大きすぎます。</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーによりキャンセルされました</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>サービスの証明書を検証できませんでした。</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>サービスに接続できませんでした。</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>画像を準備しています...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>%1 にログインするには「ログイン」を押してください</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>エラーが発生しました!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>接続しています...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>アップロードしています...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>アップロード先フォルダー</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>画像を公開しました。「表示」を押して確認してください</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>サインイン中のユーザー: </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>この製品は Flickr API を使用していますが、Flickr による承認や認定は受けていません。</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>投稿者: </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>あなたの代わりに写真をアップロードするには、フォトアルバムへのアクセスと投稿の許可が必要です</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>適用しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>%1 に変更を適用しますか?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>変更を適用しますか?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>保存しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>変更を保存しますか?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>色の選択</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>画像に合わせる</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;ナビゲーター&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;ここで画像を移動したり拡大・縮小したりできます。枠は画像ウィンドウに現在表示されている部分を示します。&lt;/p&gt;&lt;p&gt;枠をドラッグすると画像の別の部分が表示されます。&lt;/p&gt;&lt;p&gt;スライダーまたは &lt;b&gt;+&lt;/b&gt; と &lt;b&gt;-&lt;/b&gt; ボタンで画像を拡大・縮小します。&lt;/p&gt;&lt;p&gt;ドロップダウンメニューにはよく使う倍率があります。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>拡大率</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>拡大</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>処理後</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>処理前</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>種類</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>変更日</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>画像のプロパティ</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>公開</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>サインアウト</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新しいアルバム</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>通過</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>ディザ合成</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>比較（暗）</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乗算</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>焼き込みカラー</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>比較（明）</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>スクリーン</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>覆い焼きカラー</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>覆い焼き（リニア）</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>オーバーレイ</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>ソフトライト</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>ハードライト</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差の絶対値</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>減算</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除算</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>1 つ上の階層へ</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>一覧</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>サムネイル</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>「%1」をゴミ箱に移動しますか?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>%n 個の項目をゴミ箱に移動しますか?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>「%1」はごみ箱に移動されませんでした: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>「%1」はごみ箱に移動できません (%2)。
完全に削除しますか? 元に戻すことはできません。</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>「%1」は削除されませんでした: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ（内側）</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>光彩（外側）</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>光彩（内側）</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>ベベル</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>ベベル（外側）</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>遠近法シャドウ</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>取り消し %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>やり直し %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>状態の切り替え</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>自動保存</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>状態を削除</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>グループを終了</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>新しいガイド</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>自由変形</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>選択範囲のデータはロックされています</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>レイヤーのすべてのデータはロックされています</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>レイヤーにアクセスできません</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>レイヤーのデータはラスターではありません</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>レイヤーのカラーデータはロックされています</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>「ブレンドオプション」でカラーチャンネルが無効です</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>レイヤーのアルファチャンネルはロックされています</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>レイヤーマスクはロックされています</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>シャドウの不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>ハイライトの不透明度</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>深さ</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>境界</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反転</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>光彩（外側）</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ（内側）</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>光彩（内側）</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>境界</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>遠近法シャドウ</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>現在の色: クリックして別の色を選択</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>減衰</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>ベベル</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>ベベル（外側）</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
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
        <translation>ブレンド条件</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>このレイヤー</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>下になっているレイヤー</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>Nuvel オプション</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>再選択</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>選択範囲を削除</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>選択範囲をコピー</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>アルファを選択範囲に追加</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>アルファを選択範囲から除外</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>アルファと選択範囲の共通部分</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>マスクを選択範囲に追加</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>マスクを選択範囲から除外</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>マスクと選択範囲の共通部分</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>チャンネルを塗りつぶし</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>新規レイヤー</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>レイヤーをグループ化</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>新規グループ</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>新規アーティスティック</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>新規レイヤー「%1」</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>新規レイヤーマスク</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>レイヤー効果「%1」を追加</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>レイヤーをコピー</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>レイヤーをコピー</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>レイヤー効果を複製</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>レイヤー効果を複製</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>レイヤー効果をコピー</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>レイヤー効果をコピー</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>レイヤーマスクをコピー</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>レイヤーマスクを削除</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>レイヤー効果を削除</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>レイヤー効果を削除</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>レイヤーのグループ解除</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>すべてを結合</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>表示レイヤーを結合</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>グループを結合</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>レイヤーを結合</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>最前面へ</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>前面へ</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>背面へ</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>最背面へ</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>レイヤーをラスタライズ</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>レイヤーマスクを適用</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>選択範囲をロック</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>選択範囲のロックを解除</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>ロック状態を変更</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>レイヤーマスクを無効化</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>レイヤーマスクを有効化</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>マスクをリンク</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>マスクのリンクを解除</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>効果を無効化</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>効果を有効化</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>すべての効果を無効化</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>すべての効果を有効化</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>レイヤーを表示</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>レイヤーを非表示</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>レイヤーを表示</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>レイヤーを非表示</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>カットしたレイヤー</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>コピーしたレイヤー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>ワークスペースが定義されていません</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>ワークスペースはトランザクション中です</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>推移</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>確認・警告・お知らせ</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>プリセットを読み込む...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>プリセットを保存...</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>インチ</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>センチメートル</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>ミリメートル</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>パイカ</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>パーセント</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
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
        <translation>グラフィックス カード &lt;%1&gt; には、表示に必要な機能がありません:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> テクスチャ サイズが小さすぎます: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> テクスチャ ユニットが足りません: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> このテクスチャ形式には対応していません: %1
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
        <translation>グラフィックス アクセラレータを初期化できません:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D グラフィックス アクセラレータが見つかりません。
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>ログ ファイル &quot;%1&quot; を %2 に送ってください。
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>ファイルを書き込めませんでした</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>すべての画像 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>開くファイルを選択</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>開くファイルを1つ以上選択</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>この形式で保存すると失われるもの: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>カラープロファイル</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF、IPTC、XMP メタデータ</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>プログラム固有のデータ</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>ビット深度が変わります</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>色空間が変わります</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Nuvel 情報</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>色空間</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>ビット深度</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>レイヤーの内容</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>レイヤー効果</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>ロックされた透明度</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>テキストの書式</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>メタデータの一部</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>編集状態</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>カラープロファイル</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF・IPTC・XMP メタデータ</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>プログラム固有のデータ</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>カラースペースが変わります</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>ビット深度が変わります</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>調整レイヤー、ペイントレイヤー、ベクターレイヤー（ピクセルまたは空のレイヤーとして保持）</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>レイヤー効果</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>レイヤーのロックされた透明度</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>テキストの書式（上線、単語間隔、空のテキスト、ドキュメントと異なるテキスト解像度）</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>メタデータの一部（この形式が保持できない値）</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>編集中のマスクと選択中のレイヤー効果</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>明るさ・コントラスト</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>トーンカーブ</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>色相・彩度</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>階調の反転</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>レベル補正</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>ポスタリゼーション</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>2 階調化</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>圧縮 (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>行の順序を反転</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>BMP オプション</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>HDR オプション</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>画質</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>JPEG オプション</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>圧縮</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>インターレース</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>PNG オプション</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>バイト順</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>圧縮</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>分割</translation>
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
        <translation>インターリーブ (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 画質</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>チャンネルごと (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>ピクセル順</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>ストリップあたりの行数</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>ストリップ</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>タイルの高さ</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>タイルの幅</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>タイル</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>分割なし</translation>
    </message>
</context>
</TS>
