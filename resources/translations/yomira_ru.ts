<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Yomira</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Открыть...</translation>
    </message>
    <message>
        <source>Open Location</source>
        <translation>Открыть адрес</translation>
    </message>
    <message>
        <source>Export Dictionaries...</source>
        <translation>Экспорт словарей...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>Закрыть все</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>Convert Text File...</source>
        <translation>Перекодировать текстовый файл...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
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
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить все</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Найти...</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Найти далее</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>Найти ранее</translation>
    </message>
    <message>
        <source>Use Selection for Find</source>
        <translation>Искать выделенное</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Start Speaking</source>
        <translation>Начать чтение вслух</translation>
    </message>
    <message>
        <source>Romaji To Hiragana</source>
        <translation>Ромадзи в хирагану</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Показать панель инструментов</translation>
    </message>
    <message>
        <source>Make Text Bigger</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <source>Make Text Smaller</source>
        <translation>Мельче</translation>
    </message>
    <message>
        <source>Reload Page</source>
        <translation>Обновить страницу</translation>
    </message>
    <message>
        <source>Show Downloads</source>
        <translation>Показать загрузки</translation>
    </message>
    <message>
        <source>Show Cache</source>
        <translation>Показать кэш</translation>
    </message>
    <message>
        <source>Text Encoding</source>
        <translation>Кодировка текста</translation>
    </message>
    <message>
        <source>Web Browser</source>
        <translation>Веб-браузер</translation>
    </message>
    <message>
        <source>Empty Cache...</source>
        <translation>Очистить кэш...</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Очистить историю</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Закладки</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Изменить масштаб</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Yomira Help</source>
        <translation>Справка Yomira</translation>
    </message>
    <message>
        <source>Yomira Web Site</source>
        <translation>Сайт Yomira</translation>
    </message>
    <message>
        <source>Dictionaries</source>
        <translation>Словари</translation>
    </message>
    <message>
        <source>Download Dictionaries</source>
        <translation>Загрузить словари</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Проверить обновления...</translation>
    </message>
    <message>
        <source>About Yomira</source>
        <translation>О программе Yomira</translation>
    </message>
    <message>
        <source>Downloads are in progress.</source>
        <translation>Идёт загрузка.</translation>
    </message>
    <message>
        <source>Yomira is currently downloading %1 files. Are you sure you want to quit?</source>
        <translation>Yomira сейчас загружает файлы: %1. Завершить работу?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Are you sure you want to empty the cache?</source>
        <translation>Очистить кэш?</translation>
    </message>
    <message>
        <source>Yomira saves the contents of web pages you open in a cache so that it’s faster to visit them again.</source>
        <translation>Yomira сохраняет открытые веб-страницы в кэше, чтобы повторно они открывались быстрее.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Convert Text File</source>
        <translation>Перекодировать текстовый файл</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>«%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>The converted text cannot replace the file it is read from. Choose another output file name.</source>
        <translation>Перекодированный текст не может заменить исходный файл. Выберите другое имя выходного файла.</translation>
    </message>
    <message>
        <source>The input and output encodings are the same: nothing to convert.</source>
        <translation>Входная и выходная кодировки совпадают: перекодировать нечего.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be converted (error %2).</source>
        <translation>Не удалось перекодировать «%1» (ошибка %2).</translation>
    </message>
</context>
<context>
    <name>YomiraLookup</name>
    <message>
        <source>Search in Yomira: %1</source>
        <translation>Искать в Yomira: %1</translation>
    </message>
    <message>
        <source>Yomira did not start.</source>
        <translation>Yomira не запустилась.</translation>
    </message>
</context>
<context>
    <name>UserDictTableModel</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Слово</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Part of Speech</source>
        <translation>Часть речи</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Перевод</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
</context>
<context>
    <name>UserDictPanel</name>
    <message>
        <source>Add Word</source>
        <translation>Добавить слово</translation>
    </message>
    <message>
        <source>Adds a row (Ctrl+K)</source>
        <translation>Добавляет строку (Ctrl+K)</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
</context>
<context>
    <name>UserDictView</name>
    <message>
        <source>1 word</source>
        <translation>1 слово</translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n слово</numerusform>
            <numerusform>%n слова</numerusform>
            <numerusform>%n слов</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>Нечего импортировать</translation>
    </message>
    <message>
        <source>One word is succsesfully imported</source>
        <translation>Импортировано одно слово</translation>
    </message>
    <message>
        <source>%1 words are succsesfully imported</source>
        <translation>Импортировано слов: %1</translation>
    </message>
    <message>
        <source>Save UserDict</source>
        <translation>Сохранить словарь</translation>
    </message>
    <message>
        <source>Save later</source>
        <translation>Сохранить позже</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation>Добавить слово</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Import User Dictionary</source>
        <translation>Импорт пользовательского словаря</translation>
    </message>
    <message>
        <source>User dictionaries (*.utf8);;All files (*)</source>
        <translation>Пользовательские словари (*.utf8);;Все файлы (*)</translation>
    </message>
</context>
</TS>
