<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QObject</name>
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
</TS>
