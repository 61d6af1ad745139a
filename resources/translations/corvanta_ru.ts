<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>PluginUI</name>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed, and it was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush work is then lost)?</source>
        <translation>Картина была написана до того, как были изменены настройки мазков или линии направления мазков, и она подправлена кистями. Использовать картину как есть или написать её заново с текущими настройками (работа кистями тогда пропадёт)?</translation>
    </message>
    <message>
        <source>The painting was made before the stroke settings or the stroke-direction lines were changed. Use the painting as it is, or paint it again with the settings now set?</source>
        <translation>Картина была написана до того, как были изменены настройки мазков или линии направления мазков. Использовать картину как есть или написать её заново с текущими настройками?</translation>
    </message>
    <message>
        <source>&amp;Use it as it is</source>
        <translation>&amp;Использовать как есть</translation>
    </message>
    <message>
        <source>&amp;Paint again</source>
        <translation>&amp;Написать заново</translation>
    </message>
    <message>
        <source>The photo is read again at the new working size, and the painting and its brush work are lost. Read it again now? (Else the new size holds from the next start.)</source>
        <translation>Фото будет прочитано заново в новом рабочем размере, и картина и работа кистями пропадут. Прочитать заново сейчас? (Иначе новый размер действует со следующего запуска.)</translation>
    </message>
    <message>
        <source>There are no presets of your own to export. Save the settings as a preset first (Save under the list of presets).</source>
        <translation>Нет собственных наборов для экспорта. Сначала сохраните настройки как набор (кнопка «Сохранить» под списком наборов).</translation>
    </message>
    <message>
        <source>Delete the preset "%1"?</source>
        <translation>Удалить набор «%1»?</translation>
    </message>
    <message>
        <source>No preset: "%1" is deleted</source>
        <translation>Нет набора: «%1» удалён</translation>
    </message>
    <message>
        <source>Save the settings as the preset named:</source>
        <translation>Сохранить настройки как набор с именем:</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Сохранить набор</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Corvanta&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Выберите набор или настройте мазки; просмотр показывает прямоугольник. «Запуск» пишет всё изображение, «Применить» возвращает его.</translation>
    </message>
    <message>
        <source>Overwrite the preset "%1"?</source>
        <translation>Перезаписать набор «%1»?</translation>
    </message>
    <message>
        <source>The painting could not be written back to the image. The window stays open with the painting.</source>
        <translation>Не удалось записать картину обратно в изображение. Окно остаётся открытым вместе с картиной.</translation>
    </message>
    <message>
        <source>The painting cannot be written where it goes: %1. The window stays open with the painting: press Apply again once it can be written.</source>
        <translation>Картину нельзя записать туда, куда она должна попасть: %1. Окно остаётся открытым с картиной: нажмите «Применить» ещё раз, когда запись станет возможной.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Ошибка открытия библиотеки текстур</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Ошибка загрузки данных изображения из основного приложения</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_HistoryBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Архивная кисть&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Восстанавливает части картины или оригинала.</translation>
    </message>
    <message>
        <source>HINT_ArtBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Масляная кисть&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Пишет масляной краской выбранного цвета по результату.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Рука&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сдвигает видимую часть изображения. Двойной щелчок: всё изображение.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Масштаб&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щелчок увеличивает, с Alt уменьшает. Двойной щелчок: 100 %.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>History Brush</source>
        <translation>Архивная кисть</translation>
    </message>
    <message>
        <source>Oil Brush</source>
        <translation>Масляная кисть</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Рука</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Масштаб</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>HINT_AfterView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;После&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Показывает картину. Здесь её можно доработать кистями.</translation>
    </message>
    <message>
        <source>HINT_BeforeView</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;До&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Показывает фотографию как есть. Здесь выбирается рамка предпросмотра и рисуются направления мазков.</translation>
    </message>
    <message>
        <source>HINT_HomePage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сайт %1&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Открывает сайт %1 в вашем браузере.</translation>
    </message>
    <message>
        <source>Import presets</source>
        <comment>TOOLTIP</comment>
        <translation>Импорт наборов</translation>
    </message>
    <message>
        <source>Export presets</source>
        <comment>TOOLTIP</comment>
        <translation>Экспорт наборов</translation>
    </message>
    <message>
        <source>Import outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Импорт контуров</translation>
    </message>
    <message>
        <source>Export outlines</source>
        <comment>TOOLTIP</comment>
        <translation>Экспорт контуров</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Импорт наборов&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Читает наборы из файла и добавляет их к вашим.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Экспорт наборов&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Записывает выбранные наборы в файл.</translation>
    </message>
    <message>
        <source>BTN_LOAD_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Импорт контуров&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Читает линии направления мазков из файла; они подстраиваются под размер изображения.</translation>
    </message>
    <message>
        <source>BTN_SAVE_OUTLINES_HINT</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Экспорт контуров&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Записывает линии направления мазков в файл.</translation>
    </message>
    <message>
        <source>3D Brush</source>
        <translation>3D-кисть</translation>
    </message>
    <message>
        <source>HINT_3DBrush</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;3D-кисть&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кисть придаёт вашей картине объём и рельеф. Она рисует выпуклые мазки, не меняя цветов.</translation>
    </message>
    <message>
        <source>Painting</source>
        <translation>Живопись</translation>
    </message>
    <message>
        <source>Hint_Oilstr</source>
        <translation>&lt;b&gt;&lt;FONT COLOR="#18115A"&gt;Живопись&lt;/FONT&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметры масляных мазков: длина, толщина, изгиб и другие.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Быстрый просмотр&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Рамка просмотра: перетащите её по фото, чтобы увидеть эту часть написанной.</translation>
    </message>
    <message>
        <source>BTN_LINEPEN_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Направление штрихов&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Направление мазков: нарисуйте на фото линии, по которым пойдут мазки.</translation>
    </message>
    <message>
        <source>BTN_LINEDROP_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ластик&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ластик: удалите линии направления мазков.</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Показать/скрыть штрихи&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Показать или скрыть линии направления мазков.</translation>
    </message>
    <message>
        <source>BTN_SMUDGE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Палец&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кисть-растушёвка: размажьте краску картины.</translation>
    </message>
    <message>
        <source>HINT_LoadMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Загрузка файлов&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Открыть: импорт наборов или линий направления мазков.</translation>
    </message>
    <message>
        <source>HINT_SaveMenuBtn</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сохранение файлов&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сохранить: экспорт наборов или линий направления мазков.</translation>
    </message>
    <message>
        <source>HINT_OilstrTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Живопись&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Масло: как кладутся мазки: длина, толщина, насыщенность и изгиб.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Текст&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Подпись: подпишите картину текстом или изображением.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Холст&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Холст: подложите под краску фактуру холста, освещённую с выбранной стороны.</translation>
    </message>
    <message>
        <source>HINT_oilBrushColor</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Цвет масляной кисти&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Цвет масляной кисти; щёлкните, затем щёлкните по изображению, чтобы взять цвет.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Список наборов&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Наборы: выберите сохранённый набор всех настроек.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сохранить набор&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сохранить текущие настройки как набор.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Удалить набор&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Удалить выбранный набор.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сбросить набор&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Вернуть значения выбранного набора.</translation>
    </message>
    <message>
        <source>load files, presets or outlines</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>save files, presets or outlines</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Oil</source>
        <translation>Масло</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Холст</translation>
    </message>
    <message>
        <source>Varying</source>
        <translation>Вариации</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Наборы</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Быстрый просмотр</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Показать/скрыть штрихи (инструмент «Направление штрихов»)</translation>
    </message>
    <message>
        <source>Smudge tool</source>
        <translation>Палец</translation>
    </message>
    <message>
        <source>Stroke Direction</source>
        <translation>Направление штрихов</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Наборы пользователя</translation>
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
        <translation>%1 не является файлом наборов настроек этой программы: %2</translation>
    </message>
    <message>
        <source>%1 is not a presets file: it is empty</source>
        <translation>%1 не является файлом наборов настроек: он пуст</translation>
    </message>
    <message>
        <source>%1 is damaged: the file ends before its presets are complete (line %2)</source>
        <translation>%1 повреждён: файл заканчивается раньше, чем его наборы настроек (строка %2)</translation>
    </message>
    <message>
        <source>%1 is not a presets file</source>
        <translation>%1 не является файлом наборов настроек</translation>
    </message>
    <message>
        <source>%1 is damaged: it cannot be read past line %2</source>
        <translation>%1 повреждён: его нельзя прочитать дальше строки %2</translation>
    </message>
    <message>
        <source>Write error of file:
 %1
%2</source>
        <translation>Ошибка записи файла:
 %1
%2</translation>
    </message>
    <message>
        <source>Read error of file:
 %1
%2</source>
        <translation>Ошибка чтения файла:
 %1
%2</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Контуры</translation>
    </message>
    <message>
        <source>Export Outlines</source>
        <translation>Экспорт контуров</translation>
    </message>
    <message>
        <source>Import Outlines</source>
        <translation>Импорт контуров</translation>
    </message>
    <message>
        <source>There is nothing to save</source>
        <translation>Нечего сохранять</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Прервать обработку изображения?</translation>
    </message>
    <message>
        <source>Change the result by brushes will be lost, continue?</source>
        <translation>Изменения результата, сделанные кистями, будут потеряны. Продолжить?</translation>
    </message>
    <message>
        <source>Corvanta preset</source>
        <translation>Набор настроек Corvanta</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Импорт наборов настроек</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Экспорт наборов настроек</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The signature picture is larger than the painting: it is drawn cut at the painting's edge</source>
        <translation>Изображение подписи больше картины: оно нарисовано обрезанным по краю картины</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture, not even at size %2: it is drawn at size %2, cut at the picture's edge</source>
        <translation>Подпись размера %1 не помещается на изображении даже размером %2: она нарисована размером %2 и обрезана по краю изображения</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn cut at the picture's edge</source>
        <translation>Подпись размера %1 не помещается на изображении: она нарисована обрезанной по краю изображения</translation>
    </message>
    <message>
        <source>The editor window needs a display: set DISPLAY to an X display and try again</source>
        <translation>Окну редактора нужен дисплей: укажите X-дисплей в DISPLAY и повторите</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: start an X server there, or set DISPLAY to a display that runs</source>
        <translation>Окно редактора не может открыть X-дисплей %1: запустите там X-сервер или укажите в DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>The editor window cannot open the X display %1: it takes the connection but does not answer within %2 seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display that runs</source>
        <translation>Окно редактора не может открыть X-дисплей %1: он принимает соединение, но не отвечает в течение %2 секунд. Перезапустите там X-сервер (или ssh-соединение, которое его пересылает) или укажите в DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>HOME names no folder, and the user's account has no home folder either: set HOME to an absolute folder</source>
        <translation>HOME не указывает на папку, и у учётной записи пользователя тоже нет домашней папки: задайте в HOME абсолютный путь к папке</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute folder: it is not used</source>
        <translation>%1=&quot;%2&quot; — не абсолютный путь к папке: значение не используется</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not an absolute path: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; — не абсолютный путь: вместо него используется %3</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; holds entries that are not absolute paths: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; содержит элементы, которые не являются абсолютными путями: вместо этого используется %3</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; names no folder: %3 is used instead</source>
        <translation>%1=&quot;%2&quot; не указывает на папку: вместо этого используется %3</translation>
    </message>
    <message>
        <source>The editor window cannot reach the Wayland display %1 (WAYLAND_DISPLAY): start a Wayland compositor there, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>Окну редактора не удаётся подключиться к дисплею Wayland %1 (WAYLAND_DISPLAY): запустите там композитор Wayland или задайте в WAYLAND_DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, a platform this program does not have: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>Окну редактора нужен дисплей, а QT_QPA_PLATFORM указывает %1 — платформу, которой у этой программы нет: не задавайте QT_QPA_PLATFORM или задайте xcb</translation>
    </message>
    <message>
        <source>The editor window needs a display, and QT_QPA_PLATFORM names %1, which draws unseen: leave QT_QPA_PLATFORM unset, or set it to xcb</source>
        <translation>Окну редактора нужен дисплей, а QT_QPA_PLATFORM указывает %1, которая рисует без показа на экране: не задавайте QT_QPA_PLATFORM или задайте xcb</translation>
    </message>
    <message>
        <source>The canvas texture %1 cannot be read: %2</source>
        <translation>Не удаётся прочитать текстуру холста %1: %2</translation>
    </message>
    <message>
        <source>The signature at size %1 does not fit on the picture: it is drawn at size %2</source>
        <translation>Подпись размера %1 не помещается на изображении: она нарисована размером %2</translation>
    </message>
    <message>
        <source>the texture library %1 cannot be opened</source>
        <translation>не удаётся открыть библиотеку текстур %1</translation>
    </message>
    <message>
        <source>the texture library holds no such texture</source>
        <translation>в библиотеке текстур нет такой текстуры</translation>
    </message>
    <message>
        <source>it holds no picture, or one beyond the size limit of the readers</source>
        <translation>в ней нет изображения или оно превышает предел размера для чтения</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>в ней нет изображения</translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation>Обработка изображения</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Ошибка при загрузке данных изображения из основного приложения</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Ошибка при записи данных изображения обратно в основное приложение</translation>
    </message>
    <message>
        <source>Not enough disk space for the swap file</source>
        <translation>Недостаточно места на диске для файла подкачки</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Ошибка при записи данных изображения обратно в основное приложение</translation>
    </message>
</context>
<context>
    <name>PluginErrorMessage</name>
    <message>
        <source>Installation</source>
        <translation>Установка</translation>
    </message>
    <message>
        <source>Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.</source>
        <translation>Перетащите этот файл в папку Plugins программы Photoshop или Photoshop Elements.</translation>
    </message>
</context>
<context>
    <name>Nuvel::AboutWindow</name>
    <message>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message>
        <source>Build %1</source>
        <translation>Сборка %1</translation>
    </message>
    <message>
        <source>Turns your photographs into oil paintings, with canvas texture and signature.</source>
        <translation>Превращает ваши фотографии в картины маслом с текстурой холста и подписью.</translation>
    </message>
    <message>
        <source>%1 home page</source>
        <translation>Домашняя страница %1</translation>
    </message>
    <message>
        <source>Copyright %1 %2. All rights reserved.</source>
        <translation>Copyright %1 %2. Все права защищены.</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUIClass</name>
    <message>
        <source>Canvas</source>
        <translation>Холст</translation>
    </message>
    <message>
        <source>Use Canvas</source>
        <translation>Использовать холст</translation>
    </message>
    <message>
        <source>Texture Properties</source>
        <translation>Свойства текстуры</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Repetition</source>
        <translation>Повторение</translation>
    </message>
    <message>
        <source>Reflection</source>
        <translation>Отражение</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Texture Application Parameters</source>
        <translation>Параметры наложения текстуры</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Embossment</source>
        <translation>Рельеф</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Искажение</translation>
    </message>
    <message>
        <source>page_Face Use Canvas</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Использовать холст&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Настройки этой вкладки имитируют холст или другую неровную поверхность. По умолчанию выключено: изображение выглядит нарисованным на гладкой бумаге.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Текстура&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Выберите текстуру из библиотеки: двойной щелчок по квадрату открывает её.</translation>
    </message>
    <message>
        <source>page_Face Scale Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Масштаб&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Размер повторяющегося узора; по умолчанию 100%.</translation>
    </message>
    <message>
        <source>page_Face Repetition</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Повторение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Холст просто повторяет узор.</translation>
    </message>
    <message>
        <source>page_Face Reflection</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Отражение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Холст повторяет узор с зеркально отражёнными краями.</translation>
    </message>
    <message>
        <source>page_Face Alignment</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Выравнивание&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Помогает против заметных швов неравномерного узора.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Источник света&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Положение света на шаре определяет рельеф. Задаётся щелчком.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Яркость&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Большие значения дают более светлую текстуру и более светлый результат.</translation>
    </message>
    <message>
        <source>page_Face Embossment Hint</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Рельеф&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Рельеф текстуры; при 0 плоский.</translation>
    </message>
    <message>
        <source>pageFace Distortion HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Искажение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;Большие значения сильнее искажают и размывают изображение.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Загрузить свою текстуру</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Вернуться к панели настроек</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>3-Surface</source>
        <translation>Холсты</translation>
    </message>
</context>
<context>
    <name>Nuvel::GUI::NuvelImage</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>Quorbel</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Изображение будет заменено изображением по умолчанию. Вы уверены?</translation>
    </message>
</context>
<context>
    <name>OilstrUIClass</name>
    <message>
        <source>Simplicity</source>
        <translation>Упрощение</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Max Stroke Length</source>
        <translation>Макс. длина мазка</translation>
    </message>
    <message>
        <source>Stroke Thickness</source>
        <translation>Толщина мазка</translation>
    </message>
    <message>
        <source>Stroke Intensity</source>
        <translation>Интенсивность мазка</translation>
    </message>
    <message>
        <source>Stroke Curvature</source>
        <translation>Кривизна мазка</translation>
    </message>
    <message>
        <source>Stroke Width Multiplier</source>
        <translation>Широкие мазки фона</translation>
    </message>
    <message>
        <source>Limiting of Randomize</source>
        <translation>Случайные мазки</translation>
    </message>
    <message>
        <source>oilSimplicity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Упрощение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт степень упрощения изображения. Чем больше значение, тем грубее мазки и тем больше деталей исчезает. Большие значения делают результат похожим на картину, малые оставляют его ближе к исходной фотографии.</translation>
    </message>
    <message>
        <source>oilSaturation TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Насыщенность&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр тонирует изображение более яркими цветами. При значении 0 используются исходные цвета.</translation>
    </message>
    <message>
        <source>oilStrokeLengthMax TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Макс. длина мазка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт наибольшую длину, которую может иметь мазок.</translation>
    </message>
    <message>
        <source>oilStrokeThickness TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Толщина мазка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр регулирует ширину мазков.</translation>
    </message>
    <message>
        <source>oilStrokeIntensity TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Интенсивность мазка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр придаёт мазкам объём и рельеф, делая их более чёткими, ощутимыми, выразительными и акцентированными.</translation>
    </message>
    <message>
        <source>oilStrokeCurvature TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Кривизна мазка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр меняет форму мазков: прямые или изогнутые. Сложность и кривизна мазков зависят от значения. Чем короче мазки, тем сильнее они могут изгибаться.</translation>
    </message>
    <message>
        <source>oilStrokeWidthMult TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Широкие мазки фона&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр увеличивает ширину мазков на однородных участках, что даёт более реалистичный результат на фоне и на крупных портретах.</translation>
    </message>
    <message>
        <source>oilLimitingRandom TEXT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Случайные мазки&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр располагает мазки случайным образом.</translation>
    </message>
    <message>
        <source>OilstrUI</source>
        <translation>Мазки маслом</translation>
    </message>
</context>
<context>
    <name>VaryingUIClass</name>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>VaryingUI</source>
        <translation>Вариации мазков</translation>
    </message>
    <message>
        <source>Online Stroke Variation</source>
        <translation>Вариации цвета мазков</translation>
    </message>
    <message>
        <source>Prior Image Correction</source>
        <translation>Предварительная коррекция фото</translation>
    </message>
    <message>
        <source>Prior Image Deformation</source>
        <translation>Предварительная деформация фото</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Тон</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сила</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Детализация</translation>
    </message>
    <message>
        <source>Random Number</source>
        <translation>Случайное число</translation>
    </message>
    <message>
        <source>HINT_varyingStroke</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Вариации цвета мазков&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Цвет каждого мазка отклоняется от цвета фото по тону, насыщенности и яркости не больше чем на это значение; краска становится живее.</translation>
    </message>
    <message>
        <source>HINT_correctImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Предварительная коррекция фото&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сдвигает тон, насыщенность и яркость фото перед рисованием; само фото не меняется.</translation>
    </message>
    <message>
        <source>HINT_deformImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Предварительная деформация фото&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Слегка искажает фото перед рисованием, чтобы мазки не повторяли точно каждый контур.</translation>
    </message>
    <message>
        <source>HINT_deformAmount</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сила&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Насколько сильно искажается фото: 0 оставляет его без изменений.</translation>
    </message>
    <message>
        <source>HINT_deformDetail</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Детализация&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Размер волн искажения: малые значения изгибают фото широкими волнами, большие — мелкой рябью.</translation>
    </message>
    <message>
        <source>HINT_deformRandom</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Случайное число&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Другое число даёт другое искажение той же силы и детализации; одно и то же число всегда даёт ту же картину.</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUIClass</name>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Ширина контура&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Ширина свечения вокруг букв, пропорционально размеру текста; при 0 свечения нет.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Контур</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Растяжение, %</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Image Scale</source>
        <comment>Font</comment>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Текст&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Включите флажок &lt;b&gt;Текст&lt;/b&gt; и введите текст в поле.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Текст&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Введите здесь слова подписи; они появятся на картине, как только вы покинете поле.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Цвет текста&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Чтобы изменить цвет текста, щёлкните по образцу и выберите новый цвет в диалоге.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Цвет контура&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Цвет внешнего свечения меняется в диалоге, который открывается щелчком по образцу. &lt;br&gt;Щелчок правой кнопкой очищает образец.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Шрифт&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Раскрывающийся список содержит системные шрифты, которыми можно набрать текст.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Шрифт&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Раскрывающийся список содержит системные шрифты, которыми можно набрать текст.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Курсив&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Применяет курсивное начертание.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Полужирный&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Применяет полужирное начертание.</translation>
    </message>
    <message>
        <source>HINT_signFontUnderline</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Подчёркнутый&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Размер&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт размер символов.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Растяжение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр сжимает или растягивает текст, меняя расстояние между символами.</translation>
    </message>
    <message>
        <source>HINT_signImageBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Изображение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Включите флажок &lt;b&gt;Изображение&lt;/b&gt;. Дважды щёлкните по квадрату с образцом и загрузите своё изображение.</translation>
    </message>
    <message>
        <source>HINT_signImgScale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Масштаб&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр меняет размер вставленного изображения.</translation>
    </message>
    <message>
        <source>HINT_signImgGrayscale</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Оттенки серого&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Включите флажок, чтобы сделать вставленное изображение чёрно-белым.</translation>
    </message>
    <message>
        <source>HINT_signOpacity</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Непрозрачность&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт прозрачность текста или изображения.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Расположение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Стрелками задаётся положение надписи. Текст или изображение можно сдвинуть к любой стороне, выровнять по углу диагональными стрелками или поместить в центр картины.</translation>
    </message>
    <message>
        <source>Artsign</source>
        <translation>Подпись</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Brush size, px</source>
        <translation>Размер, пикс.</translation>
    </message>
    <message>
        <source>BRUSH_SIZE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Размер &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Наибольшая ширина линии, проводимой кистью.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Одна точка</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Среднее 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Среднее 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Среднее 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Среднее 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Среднее 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Показывать цветовое кольцо</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <translation>Жёсткость, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <translation>Сила, %</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Радиус</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>3DBrush</comment>
        <translation>Размазывание</translation>
    </message>
    <message>
        <source>Diameter, pixels</source>
        <comment>HistoryBrush</comment>
        <translation>Размер, пикс.</translation>
    </message>
    <message>
        <source>Hardness, %</source>
        <comment>HistoryBrush</comment>
        <translation>Жёсткость, %</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Сила, %</translation>
    </message>
    <message>
        <source>Aspect, %</source>
        <comment>Common</comment>
        <translation>Сжатие, %</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <comment>Common</comment>
        <translation>Угол,°</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Восстановить оригинал</translation>
    </message>
    <message>
        <source>HARDNESS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Жёсткость&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Размытость края кисти. Чем больше значение, тем жёстче край.</translation>
    </message>
    <message>
        <source>STRENGTH_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сила&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Насколько далеко захваченный цвет переносится вдоль мазка. При 100% он тянется без изменений; при малых значениях быстро принимает цвет под кистью.</translation>
    </message>
    <message>
        <source>RADIUS_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Радиус&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Радиус размытия там, где кисть полностью покрывает изображение; к мягкому краю размытие слабее.</translation>
    </message>
    <message>
        <source>3DBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Размазывание&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт состояние краски при рисовании кистью. При значении 0 мазки не смешиваются. Чем больше значение, тем сильнее мазки размазываются и смешиваются.</translation>
    </message>
    <message>
        <source>All_HINT_Diameter</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Размер&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Наибольшая ширина линии, проводимой кистью (в пикселях).</translation>
    </message>
    <message>
        <source>All_HINT_Hardness</source>
        <comment>HistoryBrush</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Жёсткость&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Размытость краёв инструмента. Чем больше значение, тем жёстче край кисти.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сила&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Степень восстановления исходного состояния. При малых значениях восстановление слабее и больше смешивания с эффектом; при 100% исходное изображение восстанавливается полнее.</translation>
    </message>
    <message>
        <source>All_HINT_Aspect</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Сжатие&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Сжатие кончика кисти. При 1 инструмент сплющен в линию, при 100 это круг, при промежуточных значениях — эллипс.</translation>
    </message>
    <message>
        <source>All_HINT_Angle</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Угол&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Угол поворота кисти (в градусах, 0-180).</translation>
    </message>
    <message>
        <source>RESTORE_PARAM_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Восстановить оригинал&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, инструмент ослабляет эффект масляной живописи и результат кистей доработки (&lt;b&gt;Палец&lt;/b&gt; и &lt;b&gt;Масляная кисть&lt;/b&gt;). Если флажок снят, инструмент отменяет только работу этих кистей и не затрагивает эффект.</translation>
    </message>
</context>
<context>
    <name>BrushesArtistic</name>
    <message>
        <source>Relief, %</source>
        <comment>Common</comment>
        <translation>Рельеф, %</translation>
    </message>
    <message>
        <source>Paint Reserve, %</source>
        <comment>Common</comment>
        <translation>Запас краски, %</translation>
    </message>
    <message>
        <source>Color Mixing</source>
        <comment>Common</comment>
        <translation>Смешивание цветов</translation>
    </message>
    <message>
        <source>Washing</source>
        <comment>Common</comment>
        <translation>Очистка</translation>
    </message>
    <message>
        <source>Flat Brush</source>
        <translation>Плоская кисть</translation>
    </message>
    <message>
        <source>All_HINT_Relief</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Рельеф&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Выраженность деталей мазка. Чем больше значение, тем заметнее след щетинок кисти в краске и сильнее рельеф мазков.</translation>
    </message>
    <message>
        <source>All_HINT_PaintReserve</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Запас краски&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Длина мазка. Когда краска кончается, кисть перестаёт рисовать и оставляет рельефный, бледнеющий след.</translation>
    </message>
    <message>
        <source>All_HINT_ColorMixing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Смешивание цветов&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт состояние краски в мазке. Если флажок установлен, мазки смешиваются, как по сырой краске. Если снят, краска ведёт себя как подсыхающая, и мазки не смешиваются.</translation>
    </message>
    <message>
        <source>All_HINT_Washing</source>
        <comment>Common</comment>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Очистка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Параметр действует, только если включено &lt;b&gt;Смешивание цветов&lt;/b&gt;. Если флажок установлен, кисть очищается перед каждым мазком и начинает заданным цветом. Если снят, новый мазок начинается цветом, который был у кисти в конце предыдущего.</translation>
    </message>
    <message>
        <source>All_HINT_FlatBrush</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Плоская кисть&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Флажок меняет форму концов мазков. Если он установлен, мазки выглядят как сделанные плоской кистью или мастихином. Если снят — как круглой кистью или выдавленные из тюбика.</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Тема интерфейса</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Размер окна предпросмотра (пикселы)</translation>
    </message>
    <message>
        <source>Processing size limit (megapixels)</source>
        <translation>Предельный размер обработки (мегапикселы)</translation>
    </message>
    <message>
        <source>Animated Processing</source>
        <translation>Анимированная обработка</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Начальный масштаб</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Вписать в окно</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Панель подсказок</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Под панелью настроек</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Под окном изображения</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Системный диалог файлов</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Закрепить панель управления</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>NuvelStyle</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Тёмная</translation>
    </message>
</context>
<context>
    <name>ArtSign</name>
    <message>
        <source>No signature picture is named</source>
        <translation>Изображение подписи не указано</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>Не удаётся прочитать изображение подписи %1: %2</translation>
    </message>
    <message>
        <source>The signature picture %1 is damaged: %2</source>
        <translation>Изображение подписи %1 повреждено: %2</translation>
    </message>
    <message>
        <source>it holds no picture</source>
        <translation>в нём нет изображения</translation>
    </message>
</context>
<context>
    <name>PresetsUIClass</name>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Наборы настроек</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Удалить все перед импортом</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Если имя набора уже занято:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Переименовать и добавить</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>OptionsBlock</name>
    <message>
        <source>The recorded action's %1 (%2) is %3: it must be within %4..%5</source>
        <translation>Значение %1 (%2) в записанном действии равно %3: оно должно быть в пределах %4..%5</translation>
    </message>
</context>
<context>
    <name>Nuvel::AppVars</name>
    <message>
        <source>No Web Browser</source>
        <translation>Нет веб-браузера</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page.</source>
        <translation>Не удалось запустить веб-браузер, чтобы показать страницу.</translation>
    </message>
    <message>
        <source>Open it yourself at this address:
%1</source>
        <translation>Откройте её сами по этому адресу:
%1</translation>
    </message>
</context>
<context>
    <name>SurfacePanelUI</name>
    <message>
        <source>The canvas texture %1 is not used: %2</source>
        <translation>Текстура холста %1 не используется: %2</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>её не удаётся прочитать</translation>
    </message>
</context>
<context>
    <name>ArtsignPanelUI</name>
    <message>
        <source>The picture is larger than the painting: it is cut at the painting's edge.</source>
        <translation>Изображение больше картины: оно обрезано по краю картины.</translation>
    </message>
    <message>
        <source>The text does not fit on the picture, not even at size %1: it is cut at the picture's edge.</source>
        <translation>Текст не помещается на изображении даже размером %1: он обрезан по краю изображения.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>его не удаётся прочитать</translation>
    </message>
    <message>
        <source>The signature picture %1 is not used: %2</source>
        <translation>Изображение подписи %1 не используется: %2</translation>
    </message>
</context>
</TS>
