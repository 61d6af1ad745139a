<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 is not a picture this program reads</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 is larger than this program reads (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 is damaged: its data does not follow its format</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 is damaged: the file ends before the image is complete</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 is damaged: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 holds no picture</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>The image's size cannot be read</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Image types</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Show Options</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Hide Options</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Bad File Format</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Bad TIFF tag!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>File too large: %1 is %2, the limit is %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Read error!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Seek error!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Unknown exception</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Write error!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>%1 camera RAW files are not supported</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Damaged file!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>Can not create ArwFileStruct!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>Image width is zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>Image height is zero!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Invalid bit depth!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Invalid color type!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Unknown compression method!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Unknown filter method!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Unknown interlace method!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>CRC error!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Read beyond of file!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Invalid block size!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Invalid palette size!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Missing &apos;IDAT&apos; chunk!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Missing &apos;IEND&apos; chunk!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Missing &apos;PLTE&apos; chunk!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>The &apos;IHDR&apos; chunk must come first!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Duplicate &apos;IHDR&apos; chunk!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Unknown critical chunk &apos;%1&apos;!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Invalid chunk type!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Unknown profile compression method!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Read Error</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Corrupt PNG file: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Can not open file</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Unsupported color space!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Unsupported bit depth!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Unsupported compression: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>The white level %1 is not above the black level %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>The white level %1 lies above the largest sample of %2 bits.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>The colour matrix cannot tell colours apart.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>An analog balance of %1 is no gain.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>The baseline exposure is not a number.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>The tag %1 has no values.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>The tag %1 is stored with the unknown field type %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>The tag %1 is stored with the field type %2, which does not hold text.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>The tag %1 points at %2 to a directory of no entries.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>The root heap&apos;s record table has room for %1 records, and its count gives %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>its %1 bytes are no whole number of values of %2 bytes</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>at %1, over the data of the record %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>it leads back to a heap being read or lies deeper than %1 heaps</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>it is %1 bytes long, too short for a heap of records</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>The header field %1 points at %2, past the end of the file of %3 bytes.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>The record %1 is in the Fuji directory twice, with other values.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>its colours do not hold red, green and blue each at least once</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>or</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>The record %1 runs past the end of its directory.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>The tag %1 is missing.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Unsupported bit depth: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>The values of the tag %1 lie past the end of the file.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>The tag %1 points at %2, where no lossless JPEG stream begins.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>The tag %1 points at %2, past the end of the file of %3 bytes.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>The tag %1 holds %2, outside %3 to %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>The directory %1 runs past the end of the file.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>The image of %1 x %2 sites is smaller than 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>The lossless JPEG precision of %1 bits lies outside 2 to 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>The tag %1 has %2 values where %3 are needed.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>The linearization table has no entries.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>The linearization table maps every sample to one level: the picture comes out in one colour.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>The tag %1 cannot be used (%2): the picture is developed without it.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>it holds %1 values where %2 are needed</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>it holds 1 value where %1 are needed</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>it holds %1 values where 1 is needed</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>it holds %1 entries where at most %2 are read</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>levels up to %1 only, where the white level is %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>it points %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>to 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>to IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>back into the directory that holds it</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>it holds %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>it is stored with the field type %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>a level of 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>the code lengths %1, which make no prefix code</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>at %1, where no Pentax maker note begins</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>A depth of %1 bits lies above the %2 bits the samples hold.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>The depth %1 lies below the %2 bits the samples hold at least.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>The record %1 lies outside its heap.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>The record %1 lies past the end of the file.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>The record %1 overlaps its heap&apos;s record table.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>The image data is corrupt (samples beyond their %1 bits: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Unsupported samples per pixel: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Unsupported planar configuration</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Unsupported colour filter layout</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Unsupported photometric interpretation: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Saving in this format is not supported</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Can not create PsdFileStruct!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Can not create RafFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Bad tag!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Can not create Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Can not create SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Unsupported image size!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Unsupported sample type!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Unsupported sample format: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Unsupported sample type: signed palette indices</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Unsupported sample type: signed integers of %1 bits</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>In Folder:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Select File To Open</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Select Files To Open</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Show &amp;hidden files</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;New Folder</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File not found.
Please verify the correct file name was given.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Attention! Lost data:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>The folder %1 cannot be made: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 is not a trash folder that may be used</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>The trash information cannot be written: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>The trash holds too many entries of that name</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 is in the trash</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 could not be deleted completely</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>The layer records are damaged; the merged image was loaded as one layer.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Some layer records are damaged and were left out.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Artboards kept as layer groups: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Layers kept without their vector masks: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Layers kept without their clipping masks: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Layer &quot;%1&quot;: a damaged channel was left out.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Can not create CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>Can not create PefFileStruct!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Bad image size!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Bad resolution line!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Can not create JpegFileStruct!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>The strip %1 holds %2 bytes of the %3 its rows take.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>The tile %1 holds %2 bytes of the %3 its samples take.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>The bit-field mask 0x%1 is not one run of bits.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>The bit-field masks 0x%1 and 0x%2 overlap.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>The image data is corrupt (%1; warnings: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>the directory stores %1 strips where its size takes %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>the directory stores %1 tiles where its size takes %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>File is sequential!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>The file ends before the image is complete (a scan of its %1 rows is cut short)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>Unsupported BMP header!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Unsupported compression!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>it is not an ICC profile</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>its header is damaged</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>its tag table is damaged</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>its tag &apos;%1&apos; runs past its end</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>its tag &apos;%1&apos; is damaged</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>it holds no tags</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>it holds no data</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>it describes %1 colours, not %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>grey</translation>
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
        <translation>it is cut short: %1 of its %2 bytes are there</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>its compressed data is damaged</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>it is larger than the %1 bytes the readers take</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>it starts at byte %1, past the %2 bytes of the file</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Layers kept without their fill opacity: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Layers kept without their knockout: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>The EXIF metadata was left out: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>The GPS metadata was left out: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>The EXIF Interoperability metadata was left out: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Layers kept without their layer effects: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>the resolution</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>the transparency</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>the background colour</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>the modification time</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>its text</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>the &apos;%1&apos; chunk appears %2 times: only the first was used</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>The file is damaged (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>the image data holds more than the picture&apos;s rows</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>data follows the end of the compressed image data</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Corrupt PNG file: a row of the image data has the unknown filter type %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>the compressed image data ends before its check value</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Layers kept without their blend modes: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Layers kept without their mask density or feather: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>its pixel data start at byte %1, inside its headers, which end at byte %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>The file ends before the image is complete (its last row is cut short)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>its image resources stop at byte %1, before their section ends at byte %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>its image resources do not add up: those from byte %1 on were left out</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>its tag &apos;%1&apos; is listed %2 times</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>its connection space &apos;%1&apos; is neither XYZ nor Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</translation>
    </message>
    <message>
        <source>input</source>
        <translation>input</translation>
    </message>
    <message>
        <source>display</source>
        <translation>display</translation>
    </message>
    <message>
        <source>output</source>
        <translation>output</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>colour space</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>device link</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>abstract</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>named colour</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>the colour space</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>the gamma</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>the colour profile</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>the suggested palette</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>the rendering intent</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>its merged image's zip data %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>do not inflate (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>inflate to more than the %1 bytes its rows need</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>end before their stream does, after %1 of the %2 bytes its rows need</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>inflate to %1 bytes, where its rows need %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>its merged image holds %1 bytes of rows where its channels need %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>the '%1' chunk's compression method %2 is unknown: %3 was not used</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>The embedded colour profile is ambiguous (%1): the colours may be wrong.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 holds it)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 hold it)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>The %1 writer failed: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>the last of them</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>it is stored with the field type %1, which it does not have (it is %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>it holds %1 values where %2 to %3 are needed</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>at %1, inside the file's header</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>at %1, inside its own directory</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>The tag %1 cannot be used (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>its values lie past the end of the file</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>it is stored with the unknown field type %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>it is stored with the field type %1, which does not hold text</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>The tag %1 is stored with the field type %2: its whole values are taken.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>The tag %1 points at %2, inside the file's header.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>a grid of %1 x %2 x %3 divisions</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>it is stored with the field type %1 and holds %2, which is no number the tag takes</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>it holds %1, outside %2 to %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>The white level %1 is not above the black level %2 (tag %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>the value of its tag ICCProfile lies past the end of the file</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Unsupported color space: %1 (photometric %2), pictures this program does not read</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>its value %1 is stored as %2/0, which is no number</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>The tag %1 cannot be used (%2): the camera white balance cannot be used.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Bogus marker length</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Can not create Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>Can not create OrfFileStruct!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Can not create TiffFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Unsupported tile size!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>the CCITT RLEW strip %2 ends inside its row %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Selection %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Checkpoint %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Delete the group &apos;%1&apos; and its contents or delete only the group ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Group and Contents</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Group Only</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Unsupported mode '%1'.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>The file is not a 'preset_list' file.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>The file is not a 'preset_list' version 1.0 file.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>The file holds more than %1 presets.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>A preset holds more than %1 options.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>The file is not an 'outlines' file.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>the file is not an outlines file</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>the file is damaged: it ends before the outlines are complete</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>the file is damaged at line %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save Image As</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>About the Program</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Open Image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Opens an image file to paint.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Save Image As&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Saves the painted image into a file.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Print&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Prints the painted image.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Help&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Opens the program's help.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;About the Program&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Shows the program's version and maker.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Apply&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Applies the painting to the image and closes the window.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preferences&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Opens the program's settings.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Run&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Paints the whole image with the current settings.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Undo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Takes back the last change.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Redo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Makes the change taken back again.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Batch Processing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Paints a whole set of image files with the same settings.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Share&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Publishes the painted image on a web service.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Help...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>NUVEL web-site</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>About NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Go To %1 Home Page</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Batch Processing...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Clear Recent</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Share on %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>it crashed</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>The sign-in browser is not available: its module %1 cannot be loaded.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>The sign-in browser could not be started (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>the program %1 is missing</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>it did not start within 45 seconds</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>it ended with status %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Write something:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Select Blog:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Select album:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creating new album...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Made with </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>%1 Publishing</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>The service did not answer in time.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>The service&apos;s answer was too large.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>The service&apos;s certificate could not be verified.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>The service could not be reached.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparing image...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Press &apos;Login&apos; to log in %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Upload Directory</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Image published. Press &apos;Show&apos; to check it out</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>You&apos;ve signed in as </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>This product uses the Flickr API but is not endorsed or certified by Flickr.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Publish on behalf of </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>The Program requires access to your photo albums and publish permission to upload photos on your behalf</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Don't apply</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Do you want to apply the changes to %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Do you want to apply the changes?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Don't save</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Fit image</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Navigator&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Here you can navigate and scale the image. The frame shows the part of the image that is now visible in the Image Window.&lt;/p&gt;&lt;p&gt;Drag the frame to make other parts of the image visible.&lt;/p&gt;&lt;p&gt;Use the slider or the &lt;b&gt;+&lt;/b&gt; and &lt;b&gt;-&lt;/b&gt; buttons to scale the image.&lt;/p&gt;&lt;p&gt;The fall-down menu shows some frequently used coefficients.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reduce Scale</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Increase Scale</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Image Properties</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publishing</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pass Through</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Color Burn</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Color Dodge</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Linear Dodge</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Soft Light</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Hard Light</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Divide</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Up One Level</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Thumbnails</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>Are you sure you want to move '%1' to the trash?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Are you sure you want to move %n item to the trash?</numerusform>
            <numerusform>Are you sure you want to move %n items to the trash?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>'%1' was not moved to the trash: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>'%1' was not deleted: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Color Overlay</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Drop Shadow</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Inner Shadow</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Outer Glow</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Inner Glow</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Color Stroke</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Bevel</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Scarf</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspective Shadow</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Flip State</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Auto Save</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Delete States</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>End Group</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Position State</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>New Guidelines</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Free Transform</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Selection data locked</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>All layer data locked</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Layer inaccessible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Layer data has non-raster type</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Layer color data locked</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Color channel disabled in 'Blending Options'</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Layer alpha channel locked</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Layer mask data locked</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Shadow Opacity</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Highlight Opacity</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Color Overlay</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Drop Shadow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Outer Glow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Inner Shadow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Choke</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Inner Glow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Choke</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Color Stroke</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspective Shadow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>The current colour: click to choose another</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Damp</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Bevel</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Scarf</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Channels</translation>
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
        <translation>Blend If</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>This Layer</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Underlying Layer</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>SaveOptionsNuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Reselect</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverse select</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Delete Selection</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Copy Selection</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Include Alpha to Selection</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Exclude Alpha from Selection</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Intersect Alpha with Selection</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Include Mask to Selection</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Exclude Mask from Selection</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Intersect Mask with Selection</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Clear Guidelines</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Clear Channels</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>New Layer</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Group Layers</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>New Group</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>New Artistic</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>New Layer &quot;%1&quot;</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>New Layer Mask</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Add Layer Effect &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Duplicate Layer</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Duplicate Layers</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Copy Layer</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Copy Layers</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Duplicate Layer Effect</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Duplicate Layer Effects</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Copy Layer Effect</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Copy Layer Effects</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Copy Layer Mask</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Remove Layers</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Remove Layer Mask</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Remove Layer Effect</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Remove Layer Effects</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Remove Layer</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Ungroup Layers</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Merge All</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Merge Visible</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Merge Group</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Merge Layers</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>Bring To Front</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Bring Forward</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Send Backward</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>Send To Back</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Rasterize Layer</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Apply Layer Mask</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Lock Selection</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Unlock Selection</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Lock State Changed</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Disable Layer Mask</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Enable Layer Mask</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Layer Link Mask</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Layer Unlink Mask</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Disable Effect</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Enable Effect</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Disable All Effects</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Enable All Effects</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Show Layer</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Hide Layer</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Show Layers</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Hide Layers</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>New Layer By Cut</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>New Layer By Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Work Space not defined</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Work Space in transaction</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Select Colour</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Question, warning or message</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Load Preset...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Save Preset...</translation>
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
        <translation>Inches</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimetres</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimetres</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Percent</translation>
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
        <translation>The graphics card &lt;%1&gt; lacks what the viewport needs:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Textures too small: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Too few texture units: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Texture format not supported: %1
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
        <translation>The graphics accelerator cannot be started:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No 3D graphics accelerator was found.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Please send the log file &quot;%1&quot; to %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>the file could not be written</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>All images (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Select file to open</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Select one or more files to open</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>Saving in this format loses: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Colour profile</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF, IPTC and XMP metadata</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Program-specific data</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Snapshots</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>The bit depth changes</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>The colour space changes</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Nuvel Info</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Snapshots</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Bit Depth</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Layer Content</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Layer Effects</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Blocked Transparency</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selections</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Text Formatting</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Metadata Parts</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Editing State</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Colour profile</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>EXIF, IPTC and XMP metadata</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Program-specific data</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Snapshots</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>The colour space changes</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>The bit depth changes</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Adjustment, painting and vector layers (kept as pixels or empty layers)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Layer effects</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Blocked transparency of layers</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Selections</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Part of the metadata (values the format does not hold)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>The edited mask and the selected layer effects</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Brightness/Contrast</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Color Balance</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Hue/Saturation</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Compress (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Flip row order</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>SaveOptionsBMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>SaveOptionsHDR</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>SaveOptionsJpeg</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>SaveOptionsPNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Byte order</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Division</translation>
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
        <translation>Interleaved (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG Quality</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>Pack bits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Per channel (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Pixel order</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Rows per strip</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Stripped</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Tile height</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Tile width</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Tiled</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Whole</translation>
    </message>
</context>
</TS>
