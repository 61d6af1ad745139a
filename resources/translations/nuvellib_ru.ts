<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>FileFormat</name>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>Не удаётся открыть %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture this program reads</source>
        <translation>%1 — не изображение, которое может прочитать эта программа</translation>
    </message>
    <message>
        <source>%1 is larger than this program reads (%2)</source>
        <translation>%1 больше, чем может прочитать эта программа (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: its data does not follow its format</source>
        <translation>%1 повреждён: его данные не соответствуют его формату</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before the image is complete</source>
        <translation>%1 повреждён: файл заканчивается раньше, чем изображение</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 повреждён: %2</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 не содержит изображения</translation>
    </message>
    <message>
        <source>The image's size cannot be read</source>
        <translation>Не удаётся прочитать размер изображения</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Типы изображений</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Показать параметры</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Скрыть параметры</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Неверный тег TIFF!</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>File too large: %1 is %2, the limit is %3</source>
        <translation>Файл слишком большой: %1 равно %2, предел %3</translation>
    </message>
    <message>
        <source>The text layer &quot;%1&quot; cannot be saved: its raster would hold %2 pixels, more than the %3 a file may hold</source>
        <translation>Текстовый слой &quot;%1&quot; не может быть сохранён: его растр содержал бы %2 пикселей, больше допустимых в файле %3</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Ошибка чтения!</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Ошибка позиционирования!</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Неизвестное исключение</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Ошибка записи!</translation>
    </message>
    <message>
        <source>%1 camera RAW files are not supported</source>
        <translation>RAW-файлы камер %1 не поддерживаются</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Файл повреждён!</translation>
    </message>
    <message>
        <source>Can not create ArwFileStruct!</source>
        <translation>Не удалось создать ArwFileStruct!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>Ширина изображения равна нулю!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>Высота изображения равна нулю!</translation>
    </message>
    <message>
        <source>The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.</source>
        <translation>Документ имеет размер %1 x %2 пикселей, а его сведённое изображение — %3 x %4 пикселей.</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Недопустимая разрядность!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Недопустимый тип цвета!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Неизвестный метод сжатия!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Неизвестный метод фильтрации!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Неизвестный метод чересстрочности!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Ошибка CRC!</translation>
    </message>
    <message>
        <source>Read beyond of file!</source>
        <translation>Чтение за концом файла!</translation>
    </message>
    <message>
        <source>Invalid block size!</source>
        <translation>Недопустимый размер блока!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Недопустимый размер палитры!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Отсутствует блок «IDAT»!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Отсутствует блок «IEND»!</translation>
    </message>
    <message>
        <source>Missing &apos;PLTE&apos; chunk!</source>
        <translation>Отсутствует блок «PLTE»!</translation>
    </message>
    <message>
        <source>The &apos;IHDR&apos; chunk must come first!</source>
        <translation>Блок «IHDR» должен идти первым!</translation>
    </message>
    <message>
        <source>Duplicate &apos;IHDR&apos; chunk!</source>
        <translation>Повторный блок «IHDR»!</translation>
    </message>
    <message>
        <source>Unknown critical chunk &apos;%1&apos;!</source>
        <translation>Неизвестный критический блок «%1»!</translation>
    </message>
    <message>
        <source>Invalid chunk type!</source>
        <translation>Недопустимый тип блока!</translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Неизвестный метод сжатия профиля!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Ошибка чтения</translation>
    </message>
    <message>
        <source>Corrupt PNG file: %1</source>
        <translation>Повреждённый файл PNG: %1</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Не удаётся открыть файл</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Неподдерживаемое цветовое пространство!</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Неподдерживаемая глубина цвета!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Неподдерживаемое сжатие: %1</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2.</source>
        <translation>Уровень белого %1 не выше уровня чёрного %2.</translation>
    </message>
    <message>
        <source>The white level %1 lies above the largest sample of %2 bits.</source>
        <translation>Уровень белого %1 превышает наибольшее значение %2-битного отсчёта.</translation>
    </message>
    <message>
        <source>The colour matrix cannot tell colours apart.</source>
        <translation>Цветовая матрица не различает цвета.</translation>
    </message>
    <message>
        <source>An analog balance of %1 is no gain.</source>
        <translation>Аналоговый баланс %1 не является усилением.</translation>
    </message>
    <message>
        <source>The baseline exposure is not a number.</source>
        <translation>Базовая экспозиция не является числом.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly white or black.</source>
        <translation>Лишь %1 из %2 уровней отсчётов лежат между уровнем чёрного и уровнем белого: изображение может получиться почти белым или чёрным.</translation>
    </message>
    <message>
        <source>The baseline exposure of %1 EV is extreme: the picture may come out nearly white or black.</source>
        <translation>Базовая экспозиция %1 EV экстремальна: изображение может получиться почти белым или чёрным.</translation>
    </message>
    <message>
        <source>The white point (%1 K, tint %2) lies outside the range of lights: the picture may come out in one colour.</source>
        <translation>Точка белого (%1 K, оттенок %2) лежит вне диапазона источников света: изображение может получиться одноцветным.</translation>
    </message>
    <message>
        <source>The tag %1 has no values.</source>
        <translation>У тега %1 нет значений.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the unknown field type %2.</source>
        <translation>Тег %1 записан с неизвестным типом поля %2.</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2, which does not hold text.</source>
        <translation>Тег %1 записан с типом поля %2, который не содержит текста.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2 to a directory of no entries.</source>
        <translation>Тег %1 указывает на %2, на каталог без записей.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) gives the borders %3 to %4 across and the top border %5, which do not lie inside its sensor of %6 by %7.</source>
        <translation>Запись %1 (0x%2) задаёт границы от %3 до %4 по горизонтали и верхнюю границу %5, которые не лежат внутри её сенсора %6 на %7.</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes.</source>
        <translation>Запись %1 (0x%2) помещает данные сенсора на %3 байт внутрь записи %4 (0x%5) размером %6 байт.</translation>
    </message>
    <message>
        <source>The root heap&apos;s record table has room for %1 records, and its count gives %2.</source>
        <translation>Таблица записей корневой кучи вмещает %1 записей, а её счётчик указывает %2.</translation>
    </message>
    <message>
        <source>its %1 bytes are no whole number of values of %2 bytes</source>
        <translation>её %1 байт не составляют целого числа значений по %2 байта</translation>
    </message>
    <message>
        <source>at %1, over the data of the record %2</source>
        <translation>по адресу %1, поверх данных записи %2</translation>
    </message>
    <message>
        <source>it leads back to a heap being read or lies deeper than %1 heaps</source>
        <translation>она ведёт обратно к читаемой куче или лежит глубже %1 куч</translation>
    </message>
    <message>
        <source>its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)</source>
        <translation>её куча размером %1 байт не содержит таблицы записей, пригодной для чтения (её последние четыре байта дают %2)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for a heap of records</source>
        <translation>её длина %1 байт, слишком мало для кучи записей</translation>
    </message>
    <message>
        <source>The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x 2 to 65535 x 65535.</source>
        <translation>Запись %1 (0x%2) оставляет видимую область %3 x %4 точек своего сенсора %5 на %6, а не от 2 x 2 до 65535 x 65535.</translation>
    </message>
    <message>
        <source>The tag %1, of %2 values, points with its value %3 at %4, past the end of the file of %5 bytes.</source>
        <translation>Тег %1 из %2 значений указывает своим значением %3 на %4, за концом файла размером %5 байт.</translation>
    </message>
    <message>
        <source>The header field %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Поле заголовка %1 указывает на %2, за концом файла размером %3 байт.</translation>
    </message>
    <message>
        <source>The header fields %1 and %2 give %3 bytes at %4, where no JPEG picture begins.</source>
        <translation>Поля заголовка %1 и %2 указывают %3 байт по смещению %4, где не начинается ни одно изображение JPEG.</translation>
    </message>
    <message>
        <source>The embedded JPEG of %1 bytes at %2 (the header fields %3 and %4) holds no metadata.</source>
        <translation>Встроенный JPEG размером %1 байт по смещению %2 (поля заголовка %3 и %4) не содержит метаданных.</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory of %2 bytes (the header field %3).</source>
        <translation>Запись %1 выходит за конец своего каталога размером %2 байт (поле заголовка %3).</translation>
    </message>
    <message>
        <source>The record %1 is in the Fuji directory twice, with other values.</source>
        <translation>Запись %1 встречается в каталоге Fuji дважды, с другими значениями.</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)</source>
        <translation>его значение %1 — цвет %2, не один из 0–3 (красный, зелёный, синий, зелёный)</translation>
    </message>
    <message>
        <source>its colours do not hold red, green and blue each at least once</source>
        <translation>его цвета не содержат красный, зелёный и синий хотя бы по одному разу</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).</source>
        <translation>Тег %1 сохранён с типом поля %2 (%3), которого у него нет (его тип %4).</translation>
    </message>
    <message>
        <source>or</source>
        <translation>или</translation>
    </message>
    <message>
        <source>The record %1 runs past the end of its directory.</source>
        <translation>Запись %1 выходит за конец своего каталога.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.</source>
        <translation>Точность JPEG без потерь в 15 бит означает малый RAW из 4–6 компонентов, но в кадре их %1.</translation>
    </message>
    <message>
        <source>The tag %1 is missing.</source>
        <translation>Тег %1 отсутствует.</translation>
    </message>
    <message>
        <source>Unsupported bit depth: %1</source>
        <translation>Неподдерживаемая битовая глубина: %1</translation>
    </message>
    <message>
        <source>The values of the tag %1 lie past the end of the file.</source>
        <translation>Значения тега %1 лежат за концом файла.</translation>
    </message>
    <message>
        <source>The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its strip.</source>
        <translation>Данные изображения повреждены: поток заканчивается до своей последней строки, внутри %1 байт своей полосы.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, where no lossless JPEG stream begins.</source>
        <translation>Тег %1 указывает на %2, где не начинается поток JPEG без потерь.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, to a lossless JPEG stream whose header cannot be read.</source>
        <translation>Тег %1 указывает на %2, на поток JPEG без потерь, заголовок которого не удаётся прочитать.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2: slices of %3 columns, where the sensor rows hold %4.</source>
        <translation>Тег %1 содержит %2: полосы из %3 столбцов, тогда как строки сенсора содержат %4.</translation>
    </message>
    <message>
        <source>The tag %1 gives a sensor of %2 x %3 sites, more than the %4 samples of the lossless JPEG stream.</source>
        <translation>Тег %1 задаёт сенсор из %2 x %3 ячеек, больше, чем %4 отсчётов потока JPEG без потерь.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose outer slices do not hold the sensor's margins of %3 and %4 columns.</source>
        <translation>Тег %1 содержит %2, но его крайние полосы не вмещают поля сенсора в %3 и %4 столбцов.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, whose slices do not hold whole units of %3 samples.</source>
        <translation>Тег %1 содержит %2, но его полосы не содержат целых блоков по %3 отсчётов.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6.</source>
        <translation>Тег %1 содержит %2 байт, тогда как %3 x %4 отсчётов по %5 бит занимают %6.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.</source>
        <translation>Тег %1 содержит %2 байт, тогда как блок до конца своего кадра из %3 x %4 отсчётов занимает %5.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, past the end of the file of %3 bytes.</source>
        <translation>Тег %1 указывает на %2, за концом файла размером %3 байт.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, which does not lie inside the image of %3 x %4.</source>
        <translation>Тег %1 содержит %2, что не лежит внутри изображения %3 x %4.</translation>
    </message>
    <message>
        <source>The tag %1 holds %2, outside %3 to %4.</source>
        <translation>Тег %1 содержит %2, вне диапазона от %3 до %4.</translation>
    </message>
    <message>
        <source>The directory %1 runs past the end of the file.</source>
        <translation>Каталог %1 выходит за конец файла.</translation>
    </message>
    <message>
        <source>The image of %1 x %2 sites is smaller than 2 x 2.</source>
        <translation>Изображение из %1 x %2 точек меньше 2 x 2.</translation>
    </message>
    <message>
        <source>The lossless JPEG precision of %1 bits lies outside 2 to 16.</source>
        <translation>Точность JPEG без потерь %1 бит лежит вне диапазона от 2 до 16.</translation>
    </message>
    <message>
        <source>The tag %1 has %2 values where %3 are needed.</source>
        <translation>У тега %1 %2 значений, а нужно %3.</translation>
    </message>
    <message>
        <source>The linearization table has no entries.</source>
        <translation>Таблица линеаризации не содержит записей.</translation>
    </message>
    <message>
        <source>The linearization table maps every sample to one level: the picture comes out in one colour.</source>
        <translation>Таблица линеаризации сводит все отсчёты к одному уровню: изображение получится одноцветным.</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the picture is developed without it.</source>
        <translation>Тег %1 нельзя использовать (%2): изображение проявляется без него.</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 are needed</source>
        <translation>он содержит %1 значений, а нужно %2</translation>
    </message>
    <message>
        <source>it holds 1 value where %1 are needed</source>
        <translation>содержит 1 значение, где нужно %1</translation>
    </message>
    <message>
        <source>it holds %1 values where 1 is needed</source>
        <translation>содержит %1 значений, где нужно 1</translation>
    </message>
    <message>
        <source>it holds %1 entries where at most %2 are read</source>
        <translation>содержит %1 записей, где читается не более %2</translation>
    </message>
    <message>
        <source>levels up to %1 only, where the white level is %2</source>
        <translation>уровни только до %1 при уровне белого %2</translation>
    </message>
    <message>
        <source>it points %1</source>
        <translation>указывает %1</translation>
    </message>
    <message>
        <source>to 0</source>
        <translation>на 0</translation>
    </message>
    <message>
        <source>to IFD0</source>
        <translation>на IFD0</translation>
    </message>
    <message>
        <source>back into the directory that holds it</source>
        <translation>назад в каталог, который его содержит</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>он содержит %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1</source>
        <translation>он записан с типом поля %1</translation>
    </message>
    <message>
        <source>a level of 0</source>
        <translation>уровень 0</translation>
    </message>
    <message>
        <source>the code lengths %1, which make no prefix code</source>
        <translation>длины кодов %1, которые не образуют префиксный код</translation>
    </message>
    <message>
        <source>at %1, where no Pentax maker note begins</source>
        <translation>на %1, где не начинается заметка производителя Pentax</translation>
    </message>
    <message>
        <source>The white balance leaves a colour plane almost no light: the picture may come out in one colour.</source>
        <translation>Баланс белого почти не оставляет света одной из цветовых плоскостей: изображение может получиться одноцветным.</translation>
    </message>
    <message>
        <source>A depth of %1 bits lies above the %2 bits the samples hold.</source>
        <translation>Глубина %1 бит превышает %2 бит, которые вмещают отсчёты.</translation>
    </message>
    <message>
        <source>The depth %1 lies below the %2 bits the samples hold at least.</source>
        <translation>Глубина %1 меньше минимальных %2 бит, которые содержат отсчёты.</translation>
    </message>
    <message>
        <source>The record %1 lies outside its heap.</source>
        <translation>Запись %1 находится вне своей кучи.</translation>
    </message>
    <message>
        <source>The record %1 lies past the end of the file.</source>
        <translation>Запись %1 находится за концом файла.</translation>
    </message>
    <message>
        <source>The record %1 overlaps its heap&apos;s record table.</source>
        <translation>Запись %1 перекрывает таблицу записей своей кучи.</translation>
    </message>
    <message>
        <source>The image data is corrupt (samples beyond their %1 bits: %2)</source>
        <translation>Данные изображения повреждены (отсчёты за пределами их %1 бит: %2)</translation>
    </message>
    <message>
        <source>The picture came out in one colour from sensor data that varies: the file's levels or colour tags may be damaged.</source>
        <translation>Из меняющихся данных сенсора получилось одноцветное изображение: уровни или цветовые теги файла, возможно, повреждены.</translation>
    </message>
    <message>
        <source>Unsupported samples per pixel: %1</source>
        <translation>Неподдерживаемое число отсчётов на пиксель: %1</translation>
    </message>
    <message>
        <source>Unsupported planar configuration</source>
        <translation>Неподдерживаемая организация плоскостей</translation>
    </message>
    <message>
        <source>Unsupported colour filter layout</source>
        <translation>Неподдерживаемая схема цветного фильтра</translation>
    </message>
    <message>
        <source>Unsupported photometric interpretation: %1</source>
        <translation>Неподдерживаемая фотометрическая интерпретация: %1</translation>
    </message>
    <message>
        <source>Saving in this format is not supported</source>
        <translation>Сохранение в этом формате не поддерживается</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Не удалось создать PsdFileStruct!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Не удалось создать RafFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Неверный тег!</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Не удалось создать Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Не удалось создать SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported image size!</source>
        <translation>Неподдерживаемый размер изображения!</translation>
    </message>
    <message>
        <source>Unsupported sample type!</source>
        <translation>Неподдерживаемый тип отсчётов!</translation>
    </message>
    <message>
        <source>The file ends inside its directory at byte %1 (of its %2 bytes): the tags whose values lie past the end were left out</source>
        <translation>Файл заканчивается внутри своего каталога с байта %1 (из %2 байт): теги, значения которых лежат за концом, пропущены</translation>
    </message>
    <message>
        <source>XResolution %1/%2 and YResolution %3/%4 are not resolutions (a numerator or denominator of 0): %5 pixels per inch were taken</source>
        <translation>XResolution %1/%2 и YResolution %3/%4 не являются разрешениями (числитель или знаменатель равен 0): взято %5 пикселей на дюйм</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its directory at byte %1 runs past the end of its %2 bytes)</source>
        <translation>Файл заканчивается раньше, чем изображение (его каталог с байта %1 выходит за конец его %2 байт)</translation>
    </message>
    <message>
        <source>Unsupported sample format: %1</source>
        <translation>Неподдерживаемый формат отсчётов: %1</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed palette indices</source>
        <translation>Неподдерживаемый тип отсчётов: знаковые индексы палитры</translation>
    </message>
    <message>
        <source>Unsupported sample type: signed integers of %1 bits</source>
        <translation>Неподдерживаемый тип отсчётов: знаковые целые по %1 бит</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>В папке:</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Выбор файла для открытия</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Выбор файлов для открытия</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>По возрастанию</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>По убыванию</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Переименовать</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Показывать &amp;скрытые файлы</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Новая папка</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует. Заменить?</translation>
    </message>
    <message>
        <source>The name %1 is too long: the file system of this folder takes names of at most %2 bytes, and this one has %3.</source>
        <translation>Имя %1 слишком длинное: файловая система этой папки допускает имена не длиннее %2 байт, а в этом %3.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Файл не найден.
Проверьте правильность указанного имени файла.</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <comment>Attention</comment>
        <translation>Внимание! Будут потеряны:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made: %2</source>
        <translation>Не удаётся создать папку %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a trash folder that may be used</source>
        <translation>%1 — не папка корзины, которую можно использовать</translation>
    </message>
    <message>
        <source>The trash information cannot be written: %1</source>
        <translation>Не удаётся записать сведения корзины: %1</translation>
    </message>
    <message>
        <source>The trash holds too many entries of that name</source>
        <translation>В корзине слишком много элементов с таким именем</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 не существует</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 находится в корзине</translation>
    </message>
    <message>
        <source>%1 could not be deleted completely</source>
        <translation>%1 не удалось удалить полностью</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The layer records are damaged; the merged image was loaded as one layer.</source>
        <translation>Записи слоёв повреждены; сведённое изображение загружено как один слой.</translation>
    </message>
    <message>
        <source>Some layer records are damaged and were left out.</source>
        <translation>Некоторые записи слоёв повреждены и пропущены.</translation>
    </message>
    <message>
        <source>Layers kept only as their pixels (adjustment, fill, shape, smart object or type layers): %1</source>
        <translation>Слои, сохранённые только как пиксели (корректирующие, заливки, фигуры, смарт-объекты или текстовые слои): %1</translation>
    </message>
    <message>
        <source>Artboards kept as layer groups: %1</source>
        <translation>Монтажные области, сохранённые как группы слоёв: %1</translation>
    </message>
    <message>
        <source>Layers kept without their vector masks: %1</source>
        <translation>Слои, сохранённые без векторных масок: %1</translation>
    </message>
    <message>
        <source>Layers kept without their clipping masks: %1</source>
        <translation>Слои, сохранённые без обтравочных масок: %1</translation>
    </message>
    <message>
        <source>Text layers drawn again from their text, differing from the file&apos;s pixels: %1</source>
        <translation>Текстовые слои, заново нарисованные по их тексту и отличающиеся от пикселей файла: %1</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: a damaged channel was left out.</source>
        <translation>Слой &quot;%1&quot;: повреждённый канал пропущен.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its extra data hold a block without a signature at byte %2: what follows it was left out.</source>
        <translation>Слой &quot;%1&quot;: его дополнительные данные содержат блок без подписи в байте %2: всё, что следует за ним, пропущено.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section kind is %2, which the format does not define: it was taken as a group.</source>
        <translation>Слой &quot;%1&quot;: его вид раздела равен %2, что формат не определяет: слой принят как группа.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its section block holds no signature before its blend key: the key was left out.</source>
        <translation>Слой &quot;%1&quot;: его блок раздела не содержит подписи перед ключом режима наложения: ключ пропущен.</translation>
    </message>
    <message>
        <source>The layer info gives its length as %1 bytes where its records and channel data take %2, which no padding explains: what follows it was read from where that length ends.</source>
        <translation>Информация о слоях указывает длину %1 байт, тогда как её записи и данные каналов занимают %2, чего не объясняет никакое выравнивание: то, что следует за ней, прочитано с того места, где кончается эта длина.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a block without a signature at byte %1: what follows it was left out.</source>
        <translation>Раздел слоёв и масок содержит блок без подписи в байте %1: всё, что следует за ним, пропущено.</translation>
    </message>
    <message>
        <source>The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what follows it was left out.</source>
        <translation>Раздел слоёв и масок содержит в байте %1 длину, выходящую за его конец в байте %2: всё, что следует за ней, пропущено.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its adjustment (kind %2) cannot be read; the layer was loaded without it.</source>
        <translation>Слой &quot;%1&quot;: его коррекцию (вид %2) невозможно прочитать; слой загружен без неё.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: blend mode %2 is unknown; the layer blends as Normal.</source>
        <translation>Слой &quot;%1&quot;: режим наложения %2 неизвестен; слой накладывается как «Обычный».</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: an effect&apos;s blend mode %2 is unknown; the effect blends as Normal.</source>
        <translation>Слой &quot;%1&quot;: режим наложения %2 эффекта неизвестен; эффект накладывается как «Обычный».</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Не удалось создать CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create PefFileStruct!</source>
        <translation>Не удалось создать PefFileStruct!</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>Неверный размер изображения!</translation>
    </message>
    <message>
        <source>Bad resolution line!</source>
        <translation>Неверная строка разрешения!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Не удаётся создать JpegFileStruct!</translation>
    </message>
    <message>
        <source>Corrupt BMP file: the info header of %1 bytes runs past the end of the file</source>
        <translation>Повреждённый файл BMP: информационный заголовок размером %1 байт выходит за конец файла</translation>
    </message>
    <message>
        <source>The strip %1 holds %2 bytes of the %3 its rows take.</source>
        <translation>Полоса %1 содержит %2 байт из %3, нужных её строкам.</translation>
    </message>
    <message>
        <source>The tile %1 holds %2 bytes of the %3 its samples take.</source>
        <translation>Плитка %1 содержит %2 байт из %3, нужных её отсчётам.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 is not one run of bits.</source>
        <translation>Маска битового поля 0x%1 не является одной непрерывной серией битов.</translation>
    </message>
    <message>
        <source>The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.</source>
        <translation>Маска битового поля 0x%1 выходит за %2 бит пикселя.</translation>
    </message>
    <message>
        <source>The bit-field masks 0x%1 and 0x%2 overlap.</source>
        <translation>Маски битовых полей 0x%1 и 0x%2 перекрываются.</translation>
    </message>
    <message>
        <source>The image data is corrupt (%1; warnings: %2)</source>
        <translation>Данные изображения повреждены (%1; предупреждений: %2)</translation>
    </message>
    <message>
        <source>the directory stores %1 strips where its size takes %2</source>
        <translation>каталог хранит %1 полос, тогда как его размеру нужно %2</translation>
    </message>
    <message>
        <source>the directory stores %1 tiles where its size takes %2</source>
        <translation>каталог хранит %1 плиток, тогда как его размеру нужно %2</translation>
    </message>
    <message>
        <source>Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels</source>
        <translation>Повреждённый файл JPEG: %1 байт не могут вместить сканы изображения %2 x %3 пикселей</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Файл последовательный!</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (a scan of its %1 rows is cut short)</source>
        <translation>Файл заканчивается раньше, чем изображение (скан из %1 строк обрывается)</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (rows %1 to %2 of %2 are missing)</source>
        <translation>Файл заканчивается раньше, чем изображение (отсутствуют строки с %1 по %2 из %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libjpeg: &quot;%1&quot;; warnings: %2)</source>
        <translation>Данные изображения повреждены (libjpeg: «%1»; предупреждений: %2)</translation>
    </message>
    <message>
        <source>The image data is corrupt (libtiff: &quot;%1&quot;; warnings: %2)</source>
        <translation>Данные изображения повреждены (libtiff: «%1»; предупреждений: %2)</translation>
    </message>
    <message>
        <source>The strip %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>Полосу %1 невозможно декодировать её сжатием %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>The tile %1 cannot be decoded by its compression %2 (libtiff: &quot;%3&quot;)</source>
        <translation>Плитку %1 невозможно декодировать её сжатием %2 (libtiff: «%3»)</translation>
    </message>
    <message>
        <source>(libtiff: &quot;%1&quot;)</source>
        <translation>(libtiff: «%1»)</translation>
    </message>
    <message>
        <source>The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; pixels: %3)</source>
        <translation>Данные изображения повреждены (индексы цветов за пределами %1 записей палитры, до %2; пикселей: %3)</translation>
    </message>
    <message>
        <source>The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)</source>
        <translation>Данные изображения повреждены (коды длин серий за концом своей строки, пропущены; строк: %1)</translation>
    </message>
    <message>
        <source>Unsupported BMP header!</source>
        <translation>Неподдерживаемый заголовок BMP!</translation>
    </message>
    <message>
        <source>Unsupported compression!</source>
        <translation>Неподдерживаемое сжатие!</translation>
    </message>
    <message>
        <source>The embedded colour profile cannot be read (%1): it was not used, and the colours may be wrong.</source>
        <translation>Не удаётся прочитать встроенный цветовой профиль (%1): он не использован, и цвета могут быть неверными.</translation>
    </message>
    <message>
        <source>it is not an ICC profile</source>
        <translation>это не профиль ICC</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>его заголовок повреждён</translation>
    </message>
    <message>
        <source>its tag table is damaged</source>
        <translation>его таблица тегов повреждена</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; runs past its end</source>
        <translation>его тег &apos;%1&apos; выходит за его конец</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is damaged</source>
        <translation>его тег &apos;%1&apos; повреждён</translation>
    </message>
    <message>
        <source>it holds no tags</source>
        <translation>в нём нет тегов</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>в нём нет данных</translation>
    </message>
    <message>
        <source>it describes %1 colours, not %2</source>
        <extracomment>%1 and %2 are colour spaces (&quot;grey&quot;, &quot;RGB&quot;, &quot;CMYK&quot;, &quot;Lab&quot;): the profile&apos;s and the image&apos;s.</extracomment>
        <translation>он описывает цвета %1, а не %2</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>в оттенках серого</translation>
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
        <translation>он обрезан: есть %1 из его %2 байт</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>его сжатые данные повреждены</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes the readers take</source>
        <translation>он больше %1 байт, которые принимают программы чтения</translation>
    </message>
    <message>
        <source>The resolution of %1 by %2 pixels per inch is beyond what the %3 field holds: it was written as %4 by %5 pixels per inch</source>
        <translation>Разрешение %1 на %2 пикселей на дюйм превышает то, что вмещает поле %3: оно записано как %4 на %5 пикселей на дюйм</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order</source>
        <translation>его сегменты JPEG пронумерованы против правил, сегмент %1 из %2, и не в порядке их хранения</translation>
    </message>
    <message>
        <source>its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 its header gives</source>
        <translation>его сегменты JPEG пронумерованы против правил, сегмент %1 из %2, и содержат %3 байт, а не %4, указанных в его заголовке</translation>
    </message>
    <message>
        <source>it starts at byte %1, past the %2 bytes of the file</source>
        <translation>он начинается с байта %1, за пределами %2 байт файла</translation>
    </message>
    <message>
        <source>Layers kept without their fill opacity: %1</source>
        <translation>Слои, сохранённые без непрозрачности заливки: %1</translation>
    </message>
    <message>
        <source>Layers kept without their knockout: %1</source>
        <translation>Слои, сохранённые без выбивки: %1</translation>
    </message>
    <message>
        <source>The EXIF metadata was left out: %1</source>
        <translation>Метаданные EXIF не прочитаны: %1</translation>
    </message>
    <message>
        <source>The GPS metadata was left out: %1</source>
        <translation>Метаданные GPS не прочитаны: %1</translation>
    </message>
    <message>
        <source>The EXIF Interoperability metadata was left out: %1</source>
        <translation>Метаданные совместимости EXIF не прочитаны: %1</translation>
    </message>
    <message>
        <source>Layers kept without their layer effects: %1</source>
        <translation>Слои, сохранённые без эффектов слоя: %1</translation>
    </message>
    <message>
        <source>the resolution</source>
        <translation>разрешение</translation>
    </message>
    <message>
        <source>the transparency</source>
        <translation>прозрачность</translation>
    </message>
    <message>
        <source>the background colour</source>
        <translation>цвет фона</translation>
    </message>
    <message>
        <source>the modification time</source>
        <translation>время изменения</translation>
    </message>
    <message>
        <source>its text</source>
        <translation>его текст</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk fails its CRC check: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;), %2 what it gives the picture (&quot;the transparency&quot;).</extracomment>
        <translation>блок «%1» не проходит проверку CRC; не использовано: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has a wrong length (%2 bytes): %3 was not used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 its length, %3 what it gives the picture (&quot;the resolution&quot;).</extracomment>
        <translation>у блока «%1» неверная длина (%2 байт); не использовано: %3</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk holds an invalid value: %2 was not used</source>
        <extracomment>%1 is a chunk type (&quot;tIME&quot;), %2 what it gives the picture (&quot;the modification time&quot;).</extracomment>
        <translation>блок «%1» содержит недопустимое значение; не использовано: %2</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk appears %2 times: only the first was used</source>
        <extracomment>%1 is a chunk type (&quot;pHYs&quot;), %2 how often it appears.</extracomment>
        <translation>блок «%1» встречается %2 раз(а); использован только первый</translation>
    </message>
    <message>
        <source>The file is damaged (%1)</source>
        <extracomment>%1 lists what is damaged, separated by &quot;; &quot;.</extracomment>
        <translation>Файл повреждён (%1)</translation>
    </message>
    <message>
        <source>the image data holds more than the picture&apos;s rows</source>
        <translation>данные изображения содержат больше, чем строки изображения</translation>
    </message>
    <message>
        <source>data follows the end of the compressed image data</source>
        <translation>после конца сжатых данных изображения следуют данные</translation>
    </message>
    <message>
        <source>Corrupt PNG file: a row of the image data has the unknown filter type %1</source>
        <extracomment>%1 is the filter type stored at the start of the row.</extracomment>
        <translation>Повреждённый файл PNG: строка данных изображения имеет неизвестный тип фильтра %1</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk that ends the file is damaged: nothing of the picture depends on it</source>
        <extracomment>%1 is the chunk type (&quot;IEND&quot;).</extracomment>
        <translation>блок «%1», завершающий файл, повреждён; ничто в изображении от него не зависит</translation>
    </message>
    <message>
        <source>the compressed image data ends before its check value</source>
        <translation>сжатые данные изображения заканчиваются раньше своего контрольного значения</translation>
    </message>
    <message>
        <source>Layers kept without their blend modes: %1</source>
        <translation>Слои, сохранённые без режимов наложения: %1</translation>
    </message>
    <message>
        <source>Layers kept without their mask density or feather: %1</source>
        <translation>Слои, сохранённые без плотности или растушёвки маски: %1</translation>
    </message>
    <message>
        <source>its pixel data start at byte %1, inside its headers, which end at byte %2</source>
        <translation>его пиксельные данные начинаются с байта %1, внутри заголовков, которые заканчиваются на байте %2</translation>
    </message>
    <message>
        <source>The file ends before the image is complete (its last row is cut short)</source>
        <translation>Файл заканчивается раньше, чем изображение (его последняя строка обрезана)</translation>
    </message>
    <message>
        <source>its image resources stop at byte %1, before their section ends at byte %2</source>
        <translation>его ресурсы изображения обрываются на байте %1, раньше конца их раздела на байте %2</translation>
    </message>
    <message>
        <source>its image resources do not add up: those from byte %1 on were left out</source>
        <translation>его ресурсы изображения не сходятся: ресурсы начиная с байта %1 пропущены</translation>
    </message>
    <message>
        <source>its merged image has the compression code %1, which is none of the format's; its data were read as they stand</source>
        <translation>у его сведённого изображения код сжатия %1, которого нет в формате; его данные прочитаны как есть</translation>
    </message>
    <message>
        <source>its tag &apos;%1&apos; is listed %2 times</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 how often the profile&apos;s tag table lists it.</extracomment>
        <translation>его тег &apos;%1&apos; указан %2 раз(а)</translation>
    </message>
    <message>
        <source>it is a profile of class &apos;%1&apos;, which describes no image&apos;s colours</source>
        <extracomment>%1 is a profile class (&quot;device link&quot;, &quot;abstract&quot;, &quot;named colour&quot;).</extracomment>
        <translation>это профиль класса «%1», который не описывает цвета изображения</translation>
    </message>
    <message>
        <source>its connection space &apos;%1&apos; is neither XYZ nor Lab</source>
        <extracomment>%1 is the profile&apos;s connection space by its signature (&quot;RGB&quot;).</extracomment>
        <translation>его пространство связи «%1» — не XYZ и не Lab</translation>
    </message>
    <message>
        <source>it has no tag &apos;%1&apos;, which a profile of class &apos;%2&apos; needs for %3 colours</source>
        <extracomment>%1 is a tag signature (&quot;rTRC&quot;), %2 a profile class (&quot;display&quot;), %3 a colour space (&quot;RGB&quot;).</extracomment>
        <translation>в нём нет тега &apos;%1&apos;, который нужен профилю класса «%2» для цветов %3</translation>
    </message>
    <message>
        <source>input</source>
        <translation>ввод</translation>
    </message>
    <message>
        <source>display</source>
        <translation>дисплей</translation>
    </message>
    <message>
        <source>output</source>
        <translation>вывод</translation>
    </message>
    <message>
        <source>colour space</source>
        <translation>цветовое пространство</translation>
    </message>
    <message>
        <source>device link</source>
        <translation>связь устройств</translation>
    </message>
    <message>
        <source>abstract</source>
        <translation>абстрактный</translation>
    </message>
    <message>
        <source>named colour</source>
        <translation>именованные цвета</translation>
    </message>
    <message>
        <source>the colour space</source>
        <translation>цветовое пространство</translation>
    </message>
    <message>
        <source>the gamma</source>
        <translation>гамма</translation>
    </message>
    <message>
        <source>the colour profile</source>
        <translation>цветовой профиль</translation>
    </message>
    <message>
        <source>the suggested palette</source>
        <translation>предлагаемая палитра</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a grey picture: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;PLTE&quot;).</extracomment>
        <translation>блоку «%1» не место в изображении в оттенках серого; он не использован</translation>
    </message>
    <message>
        <source>the &apos;%1&apos; chunk has no place in a picture with an alpha channel: it was not used</source>
        <extracomment>%1 is a chunk type (&quot;tRNS&quot;).</extracomment>
        <translation>блоку «%1» не место в изображении с альфа-каналом; он не использован</translation>
    </message>
    <message>
        <source>the rendering intent</source>
        <translation>цель рендеринга</translation>
    </message>
    <message>
        <source>row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives</source>
        <translation>строка %1 канала %2 его сведённого изображения не декодируется из %3 байт, указанных её счётчиком байт</translation>
    </message>
    <message>
        <source>its merged image's zip data %1</source>
        <translation>zip-данные его сведённого изображения: %1</translation>
    </message>
    <message>
        <source>do not inflate (%1)</source>
        <translation>не распаковываются (%1)</translation>
    </message>
    <message>
        <source>inflate to more than the %1 bytes its rows need</source>
        <translation>распаковываются в больше, чем %1 байт, нужных его строкам</translation>
    </message>
    <message>
        <source>end before their stream does, after %1 of the %2 bytes its rows need</source>
        <translation>обрываются раньше своего потока, после %1 из %2 байт, нужных его строкам</translation>
    </message>
    <message>
        <source>inflate to %1 bytes, where its rows need %2</source>
        <translation>распаковываются в %1 байт, тогда как его строкам нужно %2</translation>
    </message>
    <message>
        <source>its merged image holds %1 bytes of rows where its channels need %2</source>
        <translation>его сведённое изображение содержит %1 байт строк, тогда как его каналам нужно %2</translation>
    </message>
    <message>
        <source>its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out</source>
        <translation>его ресурс изображения %1 содержит %2 байт, меньше %3, которые занимают его поля; он пропущен</translation>
    </message>
    <message>
        <source>The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given were filled with the palette's first colour.</source>
        <translation>Данные изображения заканчиваются раньше своим кодом конца растра, после %1 из %2 строк: недостающие строки заполнены первым цветом палитры.</translation>
    </message>
    <message>
        <source>the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the first %3 were not used</source>
        <translation>блок «%1» содержит %2 записей, больше %3 для %4-битного изображения: записи после первых %3 не использованы</translation>
    </message>
    <message>
        <source>the '%1' chunk's compression method %2 is unknown: %3 was not used</source>
        <translation>метод сжатия %2 блока «%1» неизвестен: %3 не использован</translation>
    </message>
    <message>
        <source>The embedded colour profile is ambiguous (%1): the colours may be wrong.</source>
        <translation>Встроенный цветовой профиль неоднозначен (%1): цвета могут быть неверными.</translation>
    </message>
    <message>
        <source>its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in the file was used</source>
        <translation>его сегменты JPEG содержат сегмент %1 из %2 более одного раза с разными данными; использован первый из каждых в файле</translation>
    </message>
    <message>
        <source>The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side</source>
        <translation>Изображение имеет размер %1 x %2 пикселей: %3 допускает не более %4 пикселей по стороне</translation>
    </message>
    <message>
        <source> (%1 holds it)</source>
        <translation> (%1 его допускает)</translation>
    </message>
    <message>
        <source> (%1 hold it)</source>
        <translation> (%1 его допускают)</translation>
    </message>
    <message>
        <source>The %1 writer failed: %2</source>
        <translation>Запись в %1 не удалась: %2</translation>
    </message>
    <message>
        <source>The file embeds %1 colour profiles where it holds one: %2 was used, and the colours may be wrong.</source>
        <translation>Файл содержит %1 цветовых профилей там, где допустим один: использован %2, и цвета могут быть неверными.</translation>
    </message>
    <message>
        <source>the last of them</source>
        <translation>последний из них</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which it does not have (it is %2)</source>
        <translation>он записан с типом поля %1, которого у него нет (его тип %2)</translation>
    </message>
    <message>
        <source>it holds %1 values where %2 to %3 are needed</source>
        <translation>он содержит %1 значений, где нужно от %2 до %3</translation>
    </message>
    <message>
        <source>at %1, inside the file's header</source>
        <translation>на %1, внутрь заголовка файла</translation>
    </message>
    <message>
        <source>at %1, inside its own directory</source>
        <translation>на %1, внутрь собственного каталога</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, not a whole number from %3 to %4</source>
        <translation>он записан с типом поля %1 и содержит %2 — не целое число от %3 до %4</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2).</source>
        <translation>Тег %1 нельзя использовать (%2).</translation>
    </message>
    <message>
        <source>its values lie past the end of the file</source>
        <translation>его значения лежат за концом файла</translation>
    </message>
    <message>
        <source>it is stored with the unknown field type %1</source>
        <translation>он записан с неизвестным типом поля %1</translation>
    </message>
    <message>
        <source>it is stored with the field type %1, which does not hold text</source>
        <translation>он записан с типом поля %1, который не содержит текста</translation>
    </message>
    <message>
        <source>The tag %1 is stored with the field type %2: its whole values are taken.</source>
        <translation>Тег %1 записан с типом поля %2: его целые значения приняты.</translation>
    </message>
    <message>
        <source>The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies above the largest sample of %3 bits.</source>
        <translation>Тег LinearizationTable нельзя использовать (%1), а без него уровень белого %2 превышает наибольшее значение %3-битного отсчёта.</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).</source>
        <translation>Уровень белого %1 (тег WhiteLevel) не выше уровня чёрного %2 (тег BlackLevel).</translation>
    </message>
    <message>
        <source>The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits.</source>
        <translation>Уровень белого %1 (тег WhiteLevel) превышает наибольшее значение %2-битного отсчёта.</translation>
    </message>
    <message>
        <source>The tag %1 points at %2, inside the file's header.</source>
        <translation>Тег %1 указывает на %2, внутрь заголовка файла.</translation>
    </message>
    <message>
        <source>a grid of %1 x %2 x %3 divisions</source>
        <translation>сетку из %1 x %2 x %3 делений</translation>
    </message>
    <message>
        <source>it is stored with the field type %1 and holds %2, which is no number the tag takes</source>
        <translation>он записан с типом поля %1 и содержит %2 — число, которого тег не принимает</translation>
    </message>
    <message>
        <source>it holds %1, outside %2 to %3</source>
        <translation>он содержит %1, вне диапазона от %2 до %3</translation>
    </message>
    <message>
        <source>it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits</source>
        <translation>указано %1 бит, тогда как единственная полоса из %2 байт содержит %3 x %4 отсчётов по 12 бит</translation>
    </message>
    <message>
        <source>The white level %1 is not above the black level %2 (tag %3).</source>
        <translation>Уровень белого %1 не выше уровня чёрного %2 (тег %3).</translation>
    </message>
    <message>
        <source>The value of the tag %1 (directory %2) lies past the end of the file: it was left out</source>
        <translation>Значение тега %1 (каталог %2) находится за концом файла: оно не прочитано</translation>
    </message>
    <message>
        <source>the value of its tag ICCProfile lies past the end of the file</source>
        <translation>значение его тега ICCProfile находится за концом файла</translation>
    </message>
    <message>
        <source>ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per inch were taken</source>
        <translation>ResolutionUnit %1 не является единицей разрешения (1 нет, 2 дюйм, 3 сантиметр): взято %2 пикселей на дюйм</translation>
    </message>
    <message>
        <source>%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken</source>
        <translation>%1 %2/%3 не является разрешением (значение меньше 0): взято %4 пикселей на дюйм</translation>
    </message>
    <message>
        <source>The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken</source>
        <translation>Значение %1 находится за концом блока EXIF: взято %2 пикселей на дюйм</translation>
    </message>
    <message>
        <source>The layer and mask section gives its length as %1 bytes where its contents take %2: it was read by its contents</source>
        <translation>Раздел слоёв и масок указывает длину %1 байт, тогда как его содержимое занимает %2: он прочитан по содержимому</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours this program does not read</source>
        <translation>Неподдерживаемое цветовое пространство: %1 (фотометрия %2, сжатие %3) — цвета CIE XYZ с плавающей точкой, которые эта программа не читает</translation>
    </message>
    <message>
        <source>Unsupported color space: %1 (photometric %2), pictures this program does not read</source>
        <translation>Неподдерживаемое цветовое пространство: %1 (фотометрия %2), изображения, которые эта программа не читает</translation>
    </message>
    <message>
        <source>its value %1 is stored as %2/0, which is no number</source>
        <translation>его значение %1 записано как %2/0, а это не число</translation>
    </message>
    <message>
        <source>its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)</source>
        <translation>его значение %1 — цвет %2, а не один из 0–2 (красный, зелёный, синий)</translation>
    </message>
    <message>
        <source>The tag %1 cannot be used (%2): the camera white balance cannot be used.</source>
        <translation>Тег %1 нельзя использовать (%2): баланс белого камеры использовать нельзя.</translation>
    </message>
    <message>
        <source>its x %1 and y %2 are no colour's (each above 0, their sum below 1)</source>
        <translation>его x %1 и y %2 не задают цвета (каждое больше 0, их сумма меньше 1)</translation>
    </message>
    <message>
        <source>The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take %7.</source>
        <translation>Тег %1 содержит %2 байт, тогда как %3 x %4 отсчётов по %5 бит, каждый в слове из %6 бит, занимают %7.</translation>
    </message>
    <message>
        <source>Bogus marker length</source>
        <translation>Неверная длина маркера</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Не удалось создать Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create OrfFileStruct!</source>
        <translation>Не удалось создать OrfFileStruct!</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Не удалось создать TiffFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported tile size!</source>
        <translation>Неподдерживаемый размер плитки!</translation>
    </message>
    <message>
        <source>The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 (PhotometricInterpretation %3)</source>
        <extracomment>%1: the samples a pixel holds; %2: the interpretation&apos;s name (BlackIsZero, RGB, CMYK); %3: its number.</extracomment>
        <translation>Тег PhotometricInterpretation отсутствует: его отсчёты (%1 на пиксель) прочитаны как %2 (PhotometricInterpretation %3)</translation>
    </message>
    <message>
        <source>The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, without the prediction undone</source>
        <extracomment>%1: the Predictor stored; %2: the file&apos;s Compression.</extracomment>
        <translation>Тег Predictor %1 не относится к Compression %2: отсчёты прочитаны так, как они сохранены, без отмены предсказания</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its clipping byte is %2, which the format does not define: it was taken as clipped.</source>
        <translation>Слой &quot;%1&quot;: его байт обтравки равен %2, что формат не определяет: слой принят как обтравленный.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blend mode key %2 is none the format defines: it was drawn as normal.</source>
        <translation>Слой &quot;%1&quot;: его ключ режима наложения %2 не определён форматом: слой нарисован в обычном режиме.</translation>
    </message>
    <message>
        <source>Layer &quot;%1&quot;: its blending ranges take %2 bytes, no whole number of ranges: %3 bytes of them were left unread.</source>
        <translation>Слой &quot;%1&quot;: его диапазоны наложения занимают %2 байт, что не является целым числом диапазонов: %3 байт из них не прочитаны.</translation>
    </message>
    <message>
        <source>row %1 of the CCITT RLEW strip %2 holds bits that are no run&apos;s code</source>
        <translation>строка %1 полосы CCITT RLEW %2 содержит биты, не являющиеся кодом ни одной серии</translation>
    </message>
    <message>
        <source>the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels</source>
        <translation>серии строки %1 полосы CCITT RLEW %2 выходят за её %3 пикселей</translation>
    </message>
    <message>
        <source>the CCITT RLEW strip %2 ends inside its row %1</source>
        <translation>полоса CCITT RLEW %2 заканчивается внутри своей строки %1</translation>
    </message>
    <message>
        <source>its version %1 is later than the last ICC release (5.0), whose tags it may not hold</source>
        <translation>его версия %1 новее последней версии ICC (5.0), теги которой он может не содержать</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Слой %1</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Выделение %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>копия</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Контрольная точка %1</translation>
    </message>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Удалить группу «%1» вместе с содержимым или только группу ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Группу и содержимое</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Только группу</translation>
    </message>
</context>
<context>
    <name>XPresetReader</name>
    <message>
        <source>Unsupported mode '%1'.</source>
        <translation>Режим «%1» не поддерживается.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' file.</source>
        <translation>Файл не является файлом наборов настроек.</translation>
    </message>
    <message>
        <source>The file is not a 'preset_list' version 1.0 file.</source>
        <translation>Файл не является файлом наборов настроек версии 1.0.</translation>
    </message>
    <message>
        <source>The file holds more than %1 presets.</source>
        <translation>В файле больше %1 наборов настроек.</translation>
    </message>
    <message>
        <source>A preset holds more than %1 options.</source>
        <translation>Набор содержит больше %1 параметров.</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesReader</name>
    <message>
        <source>The file is not an 'outlines' file.</source>
        <translation>Файл не является файлом контуров.</translation>
    </message>
    <message>
        <source>the file is not an outlines file</source>
        <translation>файл не является файлом контуров</translation>
    </message>
    <message>
        <source>the file is damaged: it ends before the outlines are complete</source>
        <translation>файл повреждён: он заканчивается раньше, чем контуры завершены</translation>
    </message>
    <message>
        <source>the file is damaged at line %1</source>
        <translation>файл повреждён в строке %1</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Сохранить изображение как</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Открыть изображение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Открывает файл изображения для рисования.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сохранить изображение как&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сохраняет нарисованное изображение в файл.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Печать&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Печатает нарисованное изображение.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Справка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Открывает справку программы.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;О программе&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Показывает версию и производителя программы.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Применить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Применяет картину к изображению и закрывает окно.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Настройки&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Открывает настройки программы.</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Запуск&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Рисует всё изображение с текущими настройками.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Отменить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Отменяет последнее изменение.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Повторить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Повторяет отменённое изменение.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Пакетная обработка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Рисует целый набор файлов изображений с одними и теми же настройками.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Поделиться&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Публикует нарисованное изображение в веб-сервисе.</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Выполнить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Справка...</translation>
    </message>
    <message>
        <source>NUVEL web-site</source>
        <translation>Сайт NUVEL</translation>
    </message>
    <message>
        <source>About NUVEL</source>
        <translation>О программе NUVEL</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Перейти на сайт %1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Создать...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Пакетная обработка...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Очистить список</translation>
    </message>
</context>
<context>
    <name>Nuvel::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Поделиться в %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>он аварийно завершился</translation>
    </message>
    <message>
        <source>Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root (the administrator), and its protection is never switched off. Start the program as your own user to share the painting.</source>
        <translation>Для входа в веб-службу нужна обычная учётная запись: браузер входа не запускается от имени root (администратора), а его защита никогда не отключается. Запустите программу от своего пользователя, чтобы поделиться картиной.</translation>
    </message>
    <message>
        <source>The sign-in browser is not available: its module %1 cannot be loaded.</source>
        <translation>Браузер входа недоступен: не удаётся загрузить его модуль %1.</translation>
    </message>
    <message>
        <source>The sign-in browser could not be started (%1).</source>
        <translation>Не удалось запустить браузер входа (%1).</translation>
    </message>
    <message>
        <source>the program %1 is missing</source>
        <translation>отсутствует программа %1</translation>
    </message>
    <message>
        <source>it did not start within 45 seconds</source>
        <translation>он не запустился за 45 секунд</translation>
    </message>
    <message>
        <source>it ended with status %1</source>
        <translation>он завершился с кодом %1</translation>
    </message>
    <message>
        <source>Sharing on %1 needs the client id that %1 gives this program, and none is set. Set &quot;clientId&quot; (and &quot;clientSecret&quot; where %1 gives one) in the group [%1] of %2.</source>
        <translation>Для публикации в %1 нужен идентификатор клиента, который %1 выдаёт этой программе, а он не задан. Задайте &quot;clientId&quot; (и &quot;clientSecret&quot;, если %1 его выдаёт) в группе [%1] файла %2.</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Напишите что-нибудь:</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Выберите блог:</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Выберите альбом:</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Создание нового альбома...</translation>
    </message>
    <message>
        <source>Made with </source>
        <translation>Сделано в </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Новый альбом</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Публикация в %1</translation>
    </message>
    <message>
        <source>The service did not answer in time.</source>
        <translation>Сервис не ответил вовремя.</translation>
    </message>
    <message>
        <source>The service&apos;s answer was too large.</source>
        <translation>Ответ сервиса слишком велик.</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
    <message>
        <source>The service&apos;s certificate could not be verified.</source>
        <translation>Не удалось проверить сертификат сервиса.</translation>
    </message>
    <message>
        <source>The service could not be reached.</source>
        <translation>Сервис недоступен.</translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Подготовка изображения...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Нажмите «Войти», чтобы войти в %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Произошла ошибка!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Upload Directory</source>
        <translation>Папка для загрузки</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Изображение опубликовано. Нажмите «Показать», чтобы посмотреть</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Вы вошли как </translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Этот продукт использует API Flickr, но не одобрен и не сертифицирован Flickr.</translation>
    </message>
    <message>
        <source>Publish on behalf of </source>
        <translation>Опубликовать от имени </translation>
    </message>
    <message>
        <source>The Program requires access to your photo albums and publish permission to upload photos on your behalf</source>
        <translation>Программе нужен доступ к вашим фотоальбомам и разрешение на публикацию, чтобы загружать фотографии от вашего имени</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Не применять</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Применить изменения к %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Применить изменения?</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>&amp;Не сохранять</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Сохранить изменения?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>Nuvel::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;&lt;span style="color:#18115A"&gt;Навигатор&lt;/span&gt;&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Здесь можно перемещаться по изображению и менять масштаб. Рамка показывает часть изображения, видимую сейчас в окне изображения.&lt;/p&gt;&lt;p&gt;Перетащите рамку, чтобы увидеть другие части изображения.&lt;/p&gt;&lt;p&gt;Масштаб меняется ползунком или кнопками &lt;b&gt;+&lt;/b&gt; и &lt;b&gt;-&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;В раскрывающемся меню есть часто используемые коэффициенты.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Увеличить</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Дата изменения</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Свойства изображения</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Публикация</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Новый альбом</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Растворение</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Затемнение</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Умножение</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Затемнение основы</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Замена светлым</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Осветление основы</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Линейный осветлитель</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Перекрытие</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Мягкий свет</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Жёсткий свет</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разница</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Исключение</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Вычитание</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Деление</translation>
    </message>
</context>
<context>
    <name>NuvelFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>На уровень вверх</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Подробно</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Эскизы</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::NuvelFileDialog</name>
    <message>
        <source>Are you sure you want to move &apos;%1&apos; to the trash?</source>
        <translation>Переместить «%1» в корзину?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move %n items to the trash?</source>
        <translation>
            <numerusform>Переместить %n объект в корзину?</numerusform>
            <numerusform>Переместить %n объекта в корзину?</numerusform>
            <numerusform>Переместить %n объектов в корзину?</numerusform>
        </translation>
    </message>
    <message>
        <source>'%1' was not moved to the trash: %2</source>
        <translation>«%1» не перемещён в корзину: %2</translation>
    </message>
    <message>
        <source>'%1' cannot be moved to the trash (%2).
Delete it for good? This cannot be undone.</source>
        <translation>«%1» нельзя переместить в корзину (%2).
Удалить навсегда? Это действие нельзя отменить.</translation>
    </message>
    <message>
        <source>'%1' was not deleted: %2</source>
        <translation>«%1» не удалён: %2</translation>
    </message>
</context>
<context>
    <name>LayerEffects</name>
    <message>
        <source>Emboss</source>
        <translation>Тиснение</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Наложение цвета</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Внутренняя тень</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Глянец</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Внешнее свечение</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Внутреннее свечение</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Обводка</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Скос</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Внешний скос</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Перспективная тень</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Undo %1</source>
        <translation>Отменить %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторить %1</translation>
    </message>
    <message>
        <source>Flip State</source>
        <translation>Переключить состояние</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>Автосохранение</translation>
    </message>
    <message>
        <source>Delete States</source>
        <translation>Удалить состояния</translation>
    </message>
    <message>
        <source>End Group</source>
        <translation>Завершить группу</translation>
    </message>
    <message>
        <source>Position State</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>New Guidelines</source>
        <translation>Новые направляющие</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>Свободное трансформирование</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Selection data locked</source>
        <translation>Данные выделения заблокированы</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Все данные слоя заблокированы</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Слой недоступен</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Данные слоя не растровые</translation>
    </message>
    <message>
        <source>Layer color data locked</source>
        <translation>Цветовые данные слоя заблокированы</translation>
    </message>
    <message>
        <source>Color channel disabled in 'Blending Options'</source>
        <translation>Цветовой канал отключён в «Параметрах наложения»</translation>
    </message>
    <message>
        <source>Layer alpha channel locked</source>
        <translation>Альфа-канал слоя заблокирован</translation>
    </message>
    <message>
        <source>Layer mask data locked</source>
        <translation>Маска слоя заблокирована</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Emboss</source>
        <translation>Тиснение</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Непрозрачность тени</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Непрозрачность света</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Порог</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Color Overlay</source>
        <translation>Наложение цвета</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Drop Shadow</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Расстояние</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Satin</source>
        <translation>Глянец</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Расстояние</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Инвертировать</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Outer Glow</source>
        <translation>Внешнее свечение</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Inner Shadow</source>
        <translation>Внутренняя тень</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Расстояние</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Стягивание</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Inner Glow</source>
        <translation>Внутреннее свечение</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Стягивание</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Обводка</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Порог</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Перспективная тень</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>Текущий цвет: щёлкните, чтобы выбрать другой</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Затухание</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаживание</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Скос</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Тиснение</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Внешний скос</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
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
        <translation>Наложение если</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Этот слой</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Нижележащий слой</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
</context>
<context>
    <name>SaveOptionsNuvelClass</name>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>SaveOptionsNuvel</source>
        <translation>Параметры Nuvel</translation>
    </message>
</context>
<context>
    <name>UserCommands</name>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>Выделить снова</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Инвертировать выделение</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>Удалить выделение</translation>
    </message>
    <message>
        <source>Copy Selection</source>
        <translation>Копировать выделение</translation>
    </message>
    <message>
        <source>Include Alpha to Selection</source>
        <translation>Добавить альфу к выделению</translation>
    </message>
    <message>
        <source>Exclude Alpha from Selection</source>
        <translation>Вычесть альфу из выделения</translation>
    </message>
    <message>
        <source>Intersect Alpha with Selection</source>
        <translation>Пересечь альфу с выделением</translation>
    </message>
    <message>
        <source>Include Mask to Selection</source>
        <translation>Добавить маску к выделению</translation>
    </message>
    <message>
        <source>Exclude Mask from Selection</source>
        <translation>Вычесть маску из выделения</translation>
    </message>
    <message>
        <source>Intersect Mask with Selection</source>
        <translation>Пересечь маску с выделением</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Удалить направляющие</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clear Channels</source>
        <translation>Заполнить каналы</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>Новый слой</translation>
    </message>
    <message>
        <source>Group Layers</source>
        <translation>Сгруппировать слои</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Новая группа</translation>
    </message>
    <message>
        <source>New Artistic</source>
        <translation>Новый художественный слой</translation>
    </message>
    <message>
        <source>New Layer &quot;%1&quot;</source>
        <translation>Новый слой «%1»</translation>
    </message>
    <message>
        <source>New Layer Mask</source>
        <translation>Новая маска слоя</translation>
    </message>
    <message>
        <source>Add Layer Effect &quot;%1&quot;</source>
        <translation>Добавить эффект слоя «%1»</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>Дублировать слой</translation>
    </message>
    <message>
        <source>Duplicate Layers</source>
        <translation>Дублировать слои</translation>
    </message>
    <message>
        <source>Copy Layer</source>
        <translation>Копировать слой</translation>
    </message>
    <message>
        <source>Copy Layers</source>
        <translation>Копировать слои</translation>
    </message>
    <message>
        <source>Duplicate Layer Effect</source>
        <translation>Дублировать эффект слоя</translation>
    </message>
    <message>
        <source>Duplicate Layer Effects</source>
        <translation>Дублировать эффекты слоя</translation>
    </message>
    <message>
        <source>Copy Layer Effect</source>
        <translation>Копировать эффект слоя</translation>
    </message>
    <message>
        <source>Copy Layer Effects</source>
        <translation>Копировать эффекты слоя</translation>
    </message>
    <message>
        <source>Copy Layer Mask</source>
        <translation>Копировать маску слоя</translation>
    </message>
    <message>
        <source>Remove Layers</source>
        <translation>Удалить слои</translation>
    </message>
    <message>
        <source>Remove Layer Mask</source>
        <translation>Удалить маску слоя</translation>
    </message>
    <message>
        <source>Remove Layer Effect</source>
        <translation>Удалить эффект слоя</translation>
    </message>
    <message>
        <source>Remove Layer Effects</source>
        <translation>Удалить эффекты слоя</translation>
    </message>
    <message>
        <source>Remove Layer</source>
        <translation>Удалить слой</translation>
    </message>
    <message>
        <source>Ungroup Layers</source>
        <translation>Разгруппировать слои</translation>
    </message>
    <message>
        <source>Merge All</source>
        <translation>Объединить все</translation>
    </message>
    <message>
        <source>Merge Visible</source>
        <translation>Объединить видимые</translation>
    </message>
    <message>
        <source>Merge Group</source>
        <translation>Объединить группу</translation>
    </message>
    <message>
        <source>Merge Layers</source>
        <translation>Объединить слои</translation>
    </message>
    <message>
        <source>Bring To Front</source>
        <translation>На передний план</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Переместить вперёд</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Переместить назад</translation>
    </message>
    <message>
        <source>Send To Back</source>
        <translation>На задний план</translation>
    </message>
    <message>
        <source>Rasterize Layer</source>
        <translation>Растрировать слой</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>Применить маску слоя</translation>
    </message>
    <message>
        <source>Lock Selection</source>
        <translation>Закрепить выделение</translation>
    </message>
    <message>
        <source>Unlock Selection</source>
        <translation>Открепить выделение</translation>
    </message>
    <message>
        <source>Lock State Changed</source>
        <translation>Закрепление изменено</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>Отключить маску слоя</translation>
    </message>
    <message>
        <source>Enable Layer Mask</source>
        <translation>Включить маску слоя</translation>
    </message>
    <message>
        <source>Layer Link Mask</source>
        <translation>Связать маску</translation>
    </message>
    <message>
        <source>Layer Unlink Mask</source>
        <translation>Отвязать маску</translation>
    </message>
    <message>
        <source>Disable Effect</source>
        <translation>Отключить эффект</translation>
    </message>
    <message>
        <source>Enable Effect</source>
        <translation>Включить эффект</translation>
    </message>
    <message>
        <source>Disable All Effects</source>
        <translation>Отключить все эффекты</translation>
    </message>
    <message>
        <source>Enable All Effects</source>
        <translation>Включить все эффекты</translation>
    </message>
    <message>
        <source>Show Layer</source>
        <translation>Показать слой</translation>
    </message>
    <message>
        <source>Hide Layer</source>
        <translation>Скрыть слой</translation>
    </message>
    <message>
        <source>Show Layers</source>
        <translation>Показать слои</translation>
    </message>
    <message>
        <source>Hide Layers</source>
        <translation>Скрыть слои</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>New Layer By Cut</source>
        <translation>Новый слой вырезанием</translation>
    </message>
    <message>
        <source>New Layer By Copy</source>
        <translation>Новый слой копированием</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Work Space not defined</source>
        <translation>Рабочая область не задана</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Рабочая область в транзакции</translation>
    </message>
</context>
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Переход</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Вопрос, предупреждение или сообщение</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Наборы настроек</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Загрузить набор...</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Сохранить набор...</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Пиксели</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Дюймы</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Сантиметры</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Миллиметры</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Пункты</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Пики</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Проценты</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 ТБ</translation>
    </message>
</context>
<context>
    <name>Nuvel::GPU::FastViewport</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Видеокарта &lt;%1&gt; не поддерживает то, что нужно для просмотра:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Слишком малый размер текстур: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Недостаточно текстурных блоков: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Формат текстур не поддерживается: %1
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
        <translation>Не удаётся инициализировать графический ускоритель:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Графический 3D-ускоритель не найден.
</translation>
    </message>
    <message>
        <source>Please send the log file &quot;%1&quot; to %2.
</source>
        <translation>Отправьте файл журнала &quot;%1&quot; по адресу %2.
</translation>
    </message>
</context>
<context>
    <name>xmlOutlinesWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>не удалось записать файл</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainLoadFileDialog</name>
    <message>
        <source>All images (%1)</source>
        <translation>Все изображения (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Выберите файл для открытия</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Выберите один или несколько файлов для открытия</translation>
    </message>
</context>
<context>
    <name>Nuvel::Document::FileFormat::PlainSaveFileDialog</name>
    <message>
        <source>Save file</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Saving in this format loses: %1</source>
        <translation>При сохранении в этом формате теряется: %1</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Цветовой профиль</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Метаданные EXIF, IPTC и XMP</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Данные, специфичные для программы</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>Меняется разрядность</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Меняется цветовое пространство</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
</context>
<context>
    <name>LostFeatures</name>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Nuvel Info</source>
        <comment>Attention</comment>
        <translation>Данные Nuvel</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <comment>Attention</comment>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Цветовое пространство</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Разрядность</translation>
    </message>
    <message>
        <source>Layer Content</source>
        <comment>Attention</comment>
        <translation>Содержимое слоёв</translation>
    </message>
    <message>
        <source>Layer Effects</source>
        <comment>Attention</comment>
        <translation>Эффекты слоёв</translation>
    </message>
    <message>
        <source>Blocked Transparency</source>
        <comment>Attention</comment>
        <translation>Заблокированная прозрачность</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Выделения</translation>
    </message>
    <message>
        <source>Text Formatting</source>
        <comment>Attention</comment>
        <translation>Форматирование текста</translation>
    </message>
    <message>
        <source>Metadata Parts</source>
        <comment>Attention</comment>
        <translation>Часть метаданных</translation>
    </message>
    <message>
        <source>Editing State</source>
        <comment>Attention</comment>
        <translation>Состояние редактирования</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Цветовой профиль</translation>
    </message>
    <message>
        <source>EXIF, IPTC and XMP metadata</source>
        <translation>Метаданные EXIF, IPTC и XMP</translation>
    </message>
    <message>
        <source>Program-specific data</source>
        <translation>Данные, особые для программы</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>The colour space changes</source>
        <translation>Цветовое пространство меняется</translation>
    </message>
    <message>
        <source>The bit depth changes</source>
        <translation>Глубина цвета меняется</translation>
    </message>
    <message>
        <source>Adjustment, painting and vector layers (kept as pixels or empty layers)</source>
        <translation>Корректирующие, живописные и векторные слои (сохранены как пиксели или пустые слои)</translation>
    </message>
    <message>
        <source>Layer effects</source>
        <translation>Эффекты слоёв</translation>
    </message>
    <message>
        <source>Blocked transparency of layers</source>
        <translation>Заблокированная прозрачность слоёв</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Выделения</translation>
    </message>
    <message>
        <source>Text formatting (overline, word spacing, empty texts, a text resolution other than the document&apos;s)</source>
        <translation>Форматирование текста (надчёркивание, межсловный интервал, пустые тексты, разрешение текста, отличное от разрешения документа)</translation>
    </message>
    <message>
        <source>Part of the metadata (values the format does not hold)</source>
        <translation>Часть метаданных (значения, которые формат не хранит)</translation>
    </message>
    <message>
        <source>The edited mask and the selected layer effects</source>
        <translation>Редактируемая маска и выбранные эффекты слоя</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Brigtness/Contrast</source>
        <translation>Яркость/Контраст</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>Цветовой баланс</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>Тон/Насыщенность</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Инверсия</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Постеризация</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Порог</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>Compress (RLE)</source>
        <translation>Сжимать (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Обратный порядок строк</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>Параметры BMP</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>Параметры HDR</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>Параметры JPEG</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>Compression</source>
        <translation>Сжатие</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Чересстрочно</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>Параметры PNG</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>Byte order</source>
        <translation>Порядок байтов</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Сжатие</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Разбиение</translation>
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
        <translation>Чередование (RGBRGB)</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Качество JPEG</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>По каналам (RRGGBB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Порядок пикселей</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Строк на полосу</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Полосами</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Высота плитки</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Ширина плитки</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Плитками</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Целиком</translation>
    </message>
</context>
</TS>
