<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Bookmark</name>
    <message>
        <location filename="../../src/browser/Bookmark.cpp" line="79"/>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="56"/>
        <source>Bookmarks Bar</source>
        <translation>Панель закладок</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="51"/>
        <source>Bookmarks</source>
        <translation>Закладки</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="67"/>
        <source>Other Browser&apos;s Bookmarks</source>
        <translation>Закладки другого браузера</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="73"/>
        <source>Bookmarks Menu</source>
        <translation>Меню закладок</translation>
    </message>
</context>
<context>
    <name>ButtonCell</name>
    <message>
        <location filename="../../src/kanji/gui/ButtonCell.cpp" line="158"/>
        <source>Clear clipboard</source>
        <translation>Очистить буфер обмена</translation>
    </message>
</context>
<context>
    <name>Compressor</name>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="40"/>
        <source>Dictionary Export Window</source>
        <translation>Экспорт словарей</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="43"/>
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="43"/>
        <source>Dictionary</source>
        <translation>Словарь</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="55"/>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="56"/>
        <source>Select None</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="57"/>
        <source>Export</source>
        <translation>Экспортировать</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="166"/>
        <source>No dictionary is checked.</source>
        <translation>Не отмечен ни один словарь.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="169"/>
        <source>The dictionaries could not be exported to %1.</source>
        <translation>Не удалось экспортировать словари в %1.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="176"/>
        <source>%1 is exported as last saved: its unsaved changes are not in the archive.</source>
        <translation>%1 экспортирован в последнем сохранённом виде: несохранённых изменений в архиве нет.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="179"/>
        <source>The dictionaries were exported to %1.</source>
        <translation>Словари экспортированы в %1.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="180"/>
        <source>No dictionary was exported to %1.</source>
        <translation>Ни один словарь не экспортирован в %1.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="192"/>
        <source>%1 was left out: it is no longer in the dictionary list.</source>
        <translation>%1 не экспортирован: его больше нет в списке словарей.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="194"/>
        <source>%1 was left out: the user dictionary has never been saved.</source>
        <translation>%1 не экспортирован: пользовательский словарь ещё ни разу не сохранялся.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="196"/>
        <source>%1 was left out: its file is missing.</source>
        <translation>%1 не экспортирован: его файл не найден.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="200"/>
        <source>%1 was left out: it has not been indexed yet.</source>
        <translation>%1 не экспортирован: он ещё не проиндексирован.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="169"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DictionariesPage</name>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="105"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="106"/>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="108"/>
        <source>Re-index</source>
        <translation>Переиндексировать</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="110"/>
        <source>Install...</source>
        <translation>Установить...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="219"/>
        <source>The dictionary was unloaded, but its file could not be moved or deleted: %1</source>
        <translation>Словарь выгружен, но его файл не удалось переместить или удалить: %1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="220"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DictListData</name>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="44"/>
        <source>#</source>
        <translation>№</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="45"/>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="46"/>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="47"/>
        <source>Words</source>
        <translation>Слов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="48"/>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="49"/>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="50"/>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="51"/>
        <source>Lang</source>
        <translation>Язык</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="52"/>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="112"/>
        <source>Do you want to delete &apos;%1&apos; dictionary or  moved it into subdirectory &apos;Dicts/Unused&apos;?</source>
        <translation>Удалить словарь «%1» или переместить его в подпапку «Dicts/Unused»?</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="118"/>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="119"/>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="120"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>DictTableMenu</name>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="113"/>
        <source>Show in File Manager</source>
        <translation>Показать в файловом менеджере</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="118"/>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="122"/>
        <source>Open in Yomira</source>
        <translation>Открыть в Yomira</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="126"/>
        <source>Open in Text Editor</source>
        <translation>Открыть в текстовом редакторе</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="132"/>
        <source>Re-index</source>
        <translation>Переиндексировать</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>%1 all selected</source>
        <translation>%1 все выбранные</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>Disable</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="140"/>
        <source>Update %1</source>
        <translation>Обновить %1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="273"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <location filename="../../src/documents/Document.cpp" line="41"/>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="104"/>
        <source>Documents of type %1 cannot be read.</source>
        <translation>Документы типа %1 не могут быть прочитаны.</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="123"/>
        <source>Documents of type %1 cannot be written.</source>
        <translation>Документы типа %1 не могут быть записаны.</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="160"/>
        <source>The document &quot;%1&quot; could not be saved as &quot;%2&quot;. %3</source>
        <translation>Не удалось сохранить документ «%1» как «%2». %3</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="211"/>
        <source>The document &quot;%1&quot; could not be reverted. %2</source>
        <translation>Не удалось вернуть документ «%1» к сохранённому. %2</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="162"/>
        <location filename="../../src/documents/Document.cpp" line="212"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DocumentController</name>
    <message>
        <location filename="../../src/documents/DocumentController.cpp" line="191"/>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentController.cpp" line="330"/>
        <source>The document &quot;%1&quot; could not be opened. It is not a readable PDF file.</source>
        <translation>Не удалось открыть документ «%1». Это не читаемый файл PDF.</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentController.cpp" line="332"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DocumentWindow</name>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="63"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="71"/>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="74"/>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="77"/>
        <source>Revert to Saved</source>
        <translation>Вернуть к сохранённому</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="79"/>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="82"/>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="97"/>
        <source>Do you want to save the changes you made in the document &quot;%1&quot;?</source>
        <translation>Сохранить изменения в документе «%1»?</translation>
    </message>
</context>
<context>
    <name>EditableHeaderView</name>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="30"/>
        <source>Rename column</source>
        <translation>Переименовать столбец</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="33"/>
        <source>No Header Line</source>
        <translation>Без строки заголовков</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="33"/>
        <source>Has Header Line</source>
        <translation>Со строкой заголовков</translation>
    </message>
</context>
<context>
    <name>Encodings</name>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="18"/>
        <source>Mac Roman</source>
        <translation>Mac (западноевропейская)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="20"/>
        <source>Mac Japanese</source>
        <translation>Mac (японская)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="22"/>
        <source>Mac Korean</source>
        <translation>Mac (корейская)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="24"/>
        <source>Mac Cyrillic</source>
        <translation>Mac (кириллица)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="26"/>
        <source>Mac Central European</source>
        <translation>Mac (центральноевропейская)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="28"/>
        <source>Mac Ukrainian</source>
        <translation>Mac (украинская)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="30"/>
        <source>Unicode (UTF-16)</source>
        <translation>Unicode (UTF-16)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="32"/>
        <source>ISO Latin 1</source>
        <translation>ISO латиница 1</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="34"/>
        <source>ISO Latin 2</source>
        <translation>ISO латиница 2</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="36"/>
        <source>ISO Latin 3</source>
        <translation>ISO латиница 3</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="38"/>
        <source>ISO Latin 4</source>
        <translation>ISO латиница 4</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="40"/>
        <source>ISO Latin Cyrillic</source>
        <translation>ISO кириллица</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="42"/>
        <source>ISO Arabic</source>
        <translation>ISO арабская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="44"/>
        <source>ISO Greek</source>
        <translation>ISO греческая</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="46"/>
        <source>ISO Hebrew</source>
        <translation>ISO иврит</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="48"/>
        <source>ISO Latin 5</source>
        <translation>ISO латиница 5</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="50"/>
        <source>ISO Latin 6</source>
        <translation>ISO латиница 6</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="52"/>
        <source>ISO Thai</source>
        <translation>ISO тайская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="54"/>
        <source>ISO Latin 7</source>
        <translation>ISO латиница 7</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="56"/>
        <source>ISO Latin 8</source>
        <translation>ISO латиница 8</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="58"/>
        <source>ISO Latin 9</source>
        <translation>ISO латиница 9</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="60"/>
        <source>DOS Arabic</source>
        <translation>DOS арабская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="62"/>
        <source>DOS Thai</source>
        <translation>DOS тайская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="64"/>
        <source>DOS Japanese</source>
        <translation>DOS японская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="66"/>
        <source>DOS Korean</source>
        <translation>DOS корейская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="68"/>
        <source>DOS Traditional Chinese</source>
        <translation>DOS китайская традиционная</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="70"/>
        <source>Windows Latin 1</source>
        <translation>Windows латиница 1</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="72"/>
        <source>Windows Latin 2</source>
        <translation>Windows латиница 2</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="74"/>
        <source>Windows Cyrillic</source>
        <translation>Windows кириллица</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="76"/>
        <source>Windows Greek</source>
        <translation>Windows греческая</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="78"/>
        <source>Windows Latin 5</source>
        <translation>Windows латиница 5</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="80"/>
        <source>Windows Hebrew</source>
        <translation>Windows иврит</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="82"/>
        <source>Windows Arabic</source>
        <translation>Windows арабская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="84"/>
        <source>Windows Baltic</source>
        <translation>Windows балтийская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="86"/>
        <source>Windows Vietnamese</source>
        <translation>Windows вьетнамская</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="88"/>
        <source>JIS X0208-1983</source>
        <translation>JIS X0208-1983</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="90"/>
        <source>JIS X0208-1990</source>
        <translation>JIS X0208-1990</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="92"/>
        <source>JIS X0212-1990</source>
        <translation>JIS X0212-1990</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="94"/>
        <source>JIS C6226-1978</source>
        <translation>JIS C6226-1978</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="96"/>
        <source>Shift_JIS X0213</source>
        <translation>Shift_JIS X0213</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="98"/>
        <source>GB 2312-80</source>
        <translation>GB 2312-80</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="100"/>
        <source>GB 18030</source>
        <translation>GB 18030</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="102"/>
        <source>ISO-2022-JP</source>
        <translation>ISO-2022-JP</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="104"/>
        <source>ISO-2022-KR</source>
        <translation>ISO-2022-KR</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="105"/>
        <source>EUC-JP</source>
        <translation>EUC-JP</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="107"/>
        <source>Shift_JIS</source>
        <translation>Shift_JIS</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="108"/>
        <source>KOI8-R</source>
        <translation>KOI8-R</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="109"/>
        <source>Big5</source>
        <translation>Big5</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="111"/>
        <source>HZ-GB-2312</source>
        <translation>HZ-GB-2312</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="113"/>
        <source>Big5-HKSCS</source>
        <translation>Big5-HKSCS</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="115"/>
        <source>NextStep Latin</source>
        <translation>NextStep латиница</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="117"/>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="119"/>
        <source>UTF-16 big-endian</source>
        <translation>UTF-16, прямой порядок байтов</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="121"/>
        <source>UTF-16 little-endian</source>
        <translation>UTF-16, обратный порядок байтов</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="19"/>
        <source>Auto detect</source>
        <translation>Автоопределение</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="201"/>
        <source>encoding</source>
        <translation>кодировка</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="243"/>
        <source>Dictionary encoding:</source>
        <translation>Кодировка словаря:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="259"/>
        <source>Text encoding:</source>
        <translation>Кодировка текста:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="273"/>
        <source>Input encoding:</source>
        <translation>Входная кодировка:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="274"/>
        <source>Output encoding:</source>
        <translation>Выходная кодировка:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="275"/>
        <source>Output file:</source>
        <translation>Выходной файл:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="285"/>
        <source>First language:</source>
        <translation>Первый язык:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="286"/>
        <source>Second language:</source>
        <translation>Второй язык:</translation>
    </message>
</context>
<context>
    <name>ExtTextView</name>
    <message>
        <location filename="../../src/documents/ExtTextView.cpp" line="197"/>
        <source>Change Font</source>
        <translation>Изменить шрифт</translation>
    </message>
</context>
<context>
    <name>ExtraView</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/ExtraView.cpp" line="469"/>
        <source>Handwriting</source>
        <translation>Рукописный ввод</translation>
    </message>
</context>
<context>
    <name>FileController</name>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Lines</source>
        <translation>Строки</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Entries</source>
        <translation>Статьи</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Hexadecimal</source>
        <translation>Шестнадцатеричный</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="25"/>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
</context>
<context>
    <name>FontPanel</name>
    <message>
        <location filename="../../src/documents/FontPanel.cpp" line="21"/>
        <source>Fonts</source>
        <translation>Шрифты</translation>
    </message>
</context>
<context>
    <name>HWView</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="397"/>
        <source>Segment database</source>
        <translation>База сегментов</translation>
    </message>
</context>
<context>
    <name>HandWriter</name>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="80"/>
        <source>erase last stroke</source>
        <translation>стереть последнюю черту</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="81"/>
        <source>recognize</source>
        <translation>распознать</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="82"/>
        <source>erase all</source>
        <translation>стереть всё</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriterDrawing.cpp" line="51"/>
        <source>Draw Here</source>
        <translation>Пишите тут</translation>
    </message>
</context>
<context>
    <name>InstallPanel</name>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="26"/>
        <source>Install Dictionary</source>
        <translation>Установка словаря</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="44"/>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="44"/>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
</context>
<context>
    <name>JLPTPage</name>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="360"/>
        <source>No JLPT data file</source>
        <translation>Нет файла данных JLPT</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="362"/>
        <source>%1 has no words</source>
        <translation>В %1 нет слов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="390"/>
        <source>%1 [%2] of %3</source>
        <translation>%1 [%2] из %3</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="394"/>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="307"/>
        <source>Do you want to clear the learned marks of the list &quot;%1&quot;?</source>
        <translation>Снять все отметки «выучено» в списке «%1»?</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="308"/>
        <source>Clear Marks</source>
        <translation>Снять отметки</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="311"/>
        <source>Marked learned: %1 of its %2 words. The marks cannot be restored.</source>
        <translation>Отмечено как выученные: %1 из %2 слов. Снятые отметки восстановить нельзя.</translation>
    </message>
</context>
<context>
    <name>JLPTPlayer</name>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="38"/>
        <source>JLPT Player</source>
        <translation>Проигрыватель JLPT</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="64"/>
        <source>JLPT %1</source>
        <translation>JLPT %1</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="67"/>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="202"/>
        <source>Play</source>
        <translation>Играть</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="74"/>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="75"/>
        <source>Pause after each recording</source>
        <translation>Пауза после каждой записи</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="81"/>
        <source>Entries played before the block starts again, one earlier</source>
        <translation>Сколько записей играть, прежде чем начать блок снова на одну раньше</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="88"/>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="94"/>
        <source>Pause:</source>
        <translation>Пауза:</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="96"/>
        <source>Block:</source>
        <translation>Блок:</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="202"/>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>JMDictPrefs</name>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="37"/>
        <source>JMDict Langiage Selector</source>
        <translation>Выбор языков JMDict</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="52"/>
        <source>All active</source>
        <translation>Все включены</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="59"/>
        <source>English language is always active.

&lt;All active&gt; check box status does not affect the on-off state of other boxes.

When  &lt;All active&gt; check box is unselected, active languages are defined by the individual boxes.  </source>
        <translation>Английский язык включён всегда.

Флажок &lt;Все включены&gt; не меняет состояние остальных флажков.

Когда флажок &lt;Все включены&gt; снят, включённые языки задаются отдельными флажками.</translation>
    </message>
</context>
<context>
    <name>KvgView</name>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="112"/>
        <source>colorize the strokes</source>
        <translation>раскрасить черты</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="113"/>
        <source>show stroke indices</source>
        <translation>показать номера черт</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="114"/>
        <source>animate stroke drawing</source>
        <translation>анимировать порядок черт</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="115"/>
        <source>previous kanji</source>
        <translation>предыдущий иероглиф</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="116"/>
        <source>next kanji</source>
        <translation>следующий иероглиф</translation>
    </message>
</context>
<context>
    <name>LineSpacingView</name>
    <message>
        <location filename="../../src/documents/LineSpacingView.cpp" line="21"/>
        <source>Extra Line Spacing :</source>
        <translation>Дополнительный межстрочный интервал:</translation>
    </message>
</context>
<context>
    <name>PdfDocument</name>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="30"/>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="33"/>
        <source>Previous</source>
        <translation>Назад</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="36"/>
        <source>Next</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="41"/>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="43"/>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="46"/>
        <source>Translate</source>
        <translation>Перевести</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="47"/>
        <source>Edit Annotations</source>
        <translation>Править примечания</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="50"/>
        <source>New Annotation</source>
        <translation>Новое примечание</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Free Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Highlight</source>
        <translation>Выделение цветом</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Square</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Circle</source>
        <translation>Круг</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Ink</source>
        <translation>Рисунок от руки</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="60"/>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="73"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="74"/>
        <source>Save As…</source>
        <translation>Сохранить как…</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="75"/>
        <source>Save As Text</source>
        <translation>Сохранить как текст</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="76"/>
        <source>Print…</source>
        <translation>Печать…</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="78"/>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="97"/>
        <source> %1 / %2 </source>
        <translation> %1 / %2 </translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="122"/>
        <source>The file is not a readable PDF document.</source>
        <translation>Этот файл не является читаемым документом PDF.</translation>
    </message>
</context>
<context>
    <name>PdfViewEdit</name>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="34"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="36"/>
        <source>Select All</source>
        <translation>Выделить все</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="37"/>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="97"/>
        <source>Translate</source>
        <translation>Перевести</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="52"/>
        <source>Search in Yomira: %1</source>
        <translation>Искать в Yomira: %1</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="145"/>
        <source>The document could not be saved as &quot;%1&quot;.</source>
        <translation>Не удалось сохранить документ как «%1».</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="162"/>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="162"/>
        <source>PDF documents (*.pdf)</source>
        <translation>Документы PDF (*.pdf)</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="179"/>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>«%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="180"/>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="180"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="189"/>
        <source>The text could not be saved as &quot;%1&quot;. %2</source>
        <translation>Не удалось сохранить текст как «%1». %2</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="218"/>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="229"/>
        <source>The document could not be printed.</source>
        <translation>Не удалось напечатать документ.</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="224"/>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <location filename="../../src/engine/gui/ProgressWindow.cpp" line="63"/>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
    <message>
        <location filename="../../src/engine/gui/ProgressWindow.cpp" line="69"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <location filename="../../src/documents/DocumentPanels.cpp" line="60"/>
        <source>File format:</source>
        <translation>Формат файла:</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentPanels.cpp" line="65"/>
        <source>Text encoding:</source>
        <translation>Кодировка текста:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="24"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="119"/>
        <source>Recogniser (developer)</source>
        <translation>Распознаватель (для разработчика)</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="127"/>
        <source>Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="175"/>
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="176"/>
        <source>Database</source>
        <translation>База данных</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="184"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Копировать &amp;адрес ссылки</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <location filename="../../src/documents/RtfReader.cpp" line="345"/>
        <source>The file is not in the RTF format.</source>
        <translation>Файл не в формате RTF.</translation>
    </message>
    <message>
        <location filename="../../src/documents/RtfReader.cpp" line="353"/>
        <source>The RTF groups are nested too deeply.</source>
        <translation>Слишком глубокая вложенность групп RTF.</translation>
    </message>
</context>
<context>
    <name>SaveChangesQuestion</name>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Don&apos;t Save</source>
        <translation>Не сохранять</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="14"/>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
</context>
<context>
    <name>StrokeAnanlyzer</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/StrokeAnanlyzer.cpp" line="195"/>
        <source>Stroke Analyser (developer)</source>
        <translation>Анализ черт (для разработчика)</translation>
    </message>
</context>
<context>
    <name>StrokeView</name>
    <message>
        <location filename="../../src/kanji/gui/StrokeView.cpp" line="182"/>
        <source>Stroke order N/A</source>
        <translation>Порядок черт недоступен</translation>
    </message>
</context>
<context>
    <name>StrokeViewer</name>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="55"/>
        <source>not traced</source>
        <translation>не прослежено</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="72"/>
        <source>Stroke Colours</source>
        <translation>Цвета черт</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="78"/>
        <source>Kanji</source>
        <translation>Кандзи</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="82"/>
        <source>Process</source>
        <translation>Обработать</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="84"/>
        <source>Process All</source>
        <translation>Обработать все</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="86"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="115"/>
        <source>No pages.</source>
        <translation>Нет страниц.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="130"/>
        <source>%n kanji in the catalogue.</source>
        <translation>
            <numerusform>В каталоге %n кандзи.</numerusform>
            <numerusform>В каталоге %n кандзи.</numerusform>
            <numerusform>В каталоге %n кандзи.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="159"/>
        <source>%1 is not in the catalogue.</source>
        <translation>%1 нет в каталоге.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="207"/>
        <source>%1: colour %2 learnt, %n stroke(s) traced.</source>
        <translation>
            <numerusform>%1: цвет %2 изучен, прослежена %n черта.</numerusform>
            <numerusform>%1: цвет %2 изучен, прослежены %n черты.</numerusform>
            <numerusform>%1: цвет %2 изучен, прослежено %n черт.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="212"/>
        <source>%1: %n stroke(s) traced.</source>
        <translation>
            <numerusform>%1: прослежена %n черта.</numerusform>
            <numerusform>%1: прослежены %n черты.</numerusform>
            <numerusform>%1: прослежено %n черт.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="215"/>
        <source>%1 refused: its cell holds not exactly one colour more than the %2 known.</source>
        <translation>%1 отклонён: в его ячейке не ровно на один цвет больше, чем %2 известных.</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="264"/>
        <source>no data folder</source>
        <translation>нет папки данных</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="266"/>
        <source>Saved %n kanji to %1.</source>
        <translation>
            <numerusform>%n кандзи сохранён в %1.</numerusform>
            <numerusform>%n кандзи сохранены в %1.</numerusform>
            <numerusform>%n кандзи сохранено в %1.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="268"/>
        <source>Not saved: %1</source>
        <translation>Не сохранено: %1</translation>
    </message>
</context>
<context>
    <name>TabBarClippedPopUpButton</name>
    <message>
        <location filename="../../src/widgets/tabs/TabBarClippedPopUpButton.cpp" line="15"/>
        <source>More tabs</source>
        <translation>Другие вкладки</translation>
    </message>
</context>
<context>
    <name>TabBarView</name>
    <message>
        <location filename="../../src/widgets/tabs/TabBarView.cpp" line="75"/>
        <source>Tabs</source>
        <translation>Вкладки</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabBarView.cpp" line="89"/>
        <source>New Tab</source>
        <translation>Новая вкладка</translation>
    </message>
</context>
<context>
    <name>TextDocument</name>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="133"/>
        <source>Flat RTFD data cannot be read; open the .rtfd package instead.</source>
        <translation>Плоские данные RTFD прочитать нельзя; откройте вместо них пакет .rtfd.</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="138"/>
        <source>Documents of type %1 cannot be read.</source>
        <translation>Документы типа %1 не могут быть прочитаны.</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="151"/>
        <source>A text document is read from a file.</source>
        <translation>Текстовый документ читается только из файла.</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="159"/>
        <source>The text is in none of the encodings tried.</source>
        <translation>Текст не подходит ни к одной из опробованных кодировок.</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="173"/>
        <source>The file holds no HTML text that can be shown.</source>
        <translation>В файле нет HTML-текста, который можно показать.</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="336"/>
        <source>&quot;%1&quot; holds characters that %2 cannot hold: %3
Do you want to save it in UTF-8?</source>
        <translation>В «%1» есть символы, которых нет в кодировке %2: %3
Сохранить его в UTF-8?</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="340"/>
        <source>Save in UTF-8</source>
        <translation>Сохранить в UTF-8</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="341"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UnzipThread</name>
    <message>
        <location filename="../../src/dictmanager/archive/UnzipThread.cpp" line="19"/>
        <source>Unpacking</source>
        <translation>Распаковка</translation>
    </message>
</context>
<context>
    <name>UserDictModel</name>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="391"/>
        <location filename="../../src/study/UserDictModel.cpp" line="107"/>
        <source>The user dictionary could not be saved to %1.</source>
        <translation>Не удалось сохранить пользовательский словарь в %1.</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="101"/>
        <source>User dictionary was modified. Do you want to save it?</source>
        <translation>Пользовательский словарь изменён. Сохранить его?</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="274"/>
        <source>Maximal size of userDict is 6000 entries.</source>
        <translation>В пользовательском словаре может быть не более 6000 записей.</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="281"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictFile.cpp" line="183"/>
        <source>Some text of the user dictionary file could not be read (text that is not UTF-8, a NUL byte, a line too long or a sixth field): the file as it was is kept as %1.</source>
        <translation>Часть текста файла пользовательского словаря не удалось прочитать (текст не в UTF-8, байт NUL, слишком длинная строка или шестое поле): прежний файл сохранён как %1.</translation>
    </message>
</context>
<context>
    <name>UserDictPanel</name>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="23"/>
        <source>Add Word</source>
        <translation>Добавить слово</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="24"/>
        <source>Adds a row (Ctrl+K)</source>
        <translation>Добавляет строку (Ctrl+K)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="25"/>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="26"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="32"/>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
</context>
<context>
    <name>UserDictTableModel</name>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="17"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="18"/>
        <source>Word</source>
        <translation>Слово</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="19"/>
        <source>Reading</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="20"/>
        <source>Part of Speech</source>
        <translation>Часть речи</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="21"/>
        <source>Translation</source>
        <translation>Перевод</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="22"/>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="66"/>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
</context>
<context>
    <name>UserDictView</name>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="254"/>
        <source>1 word</source>
        <translation>1 слово</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/study/gui/UserDictView.cpp" line="256"/>
        <source>%n words</source>
        <translation>
            <numerusform>%n слово</numerusform>
            <numerusform>%n слова</numerusform>
            <numerusform>%n слов</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="374"/>
        <source>Nothing to import</source>
        <translation>Нечего импортировать</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="392"/>
        <source>One line reads neither as UTF-8 nor in the file&apos;s encoding and is not imported.</source>
        <translation>Одна строка не читается ни как UTF-8, ни в кодировке файла и не импортирована.</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="392"/>
        <source>%1 lines read neither as UTF-8 nor in the file&apos;s encoding and are not imported.</source>
        <translation>%1 строк не читаются ни как UTF-8, ни в кодировке файла и не импортированы.</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="379"/>
        <source>Lines longer than the user dictionary holds (%1 bytes) are not imported: </source>
        <translation>Строки длиннее, чем вмещает пользовательский словарь (%1 байт), не импортированы: </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="379"/>
        <source>One word is successfully imported</source>
        <translation>Импортировано одно слово</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="380"/>
        <source>%1 words are successfully imported</source>
        <translation>Импортировано слов: %1</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="381"/>
        <source>Save UserDict</source>
        <translation>Сохранить словарь</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="381"/>
        <source>Save later</source>
        <translation>Сохранить позже</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="374"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="448"/>
        <source>Add Word</source>
        <translation>Добавить слово</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="455"/>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="456"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="457"/>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="458"/>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="365"/>
        <source>Import User Dictionary</source>
        <translation>Импорт пользовательского словаря</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="365"/>
        <source>User dictionaries (*.utf8);;All files (*)</source>
        <translation>Пользовательские словари (*.utf8);;Все файлы (*)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="83"/>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="400"/>
        <source>The user dictionary takes new words up to %1 entries; one line is not imported: </source>
        <translation>В пользовательский словарь добавляются новые слова, пока в нём меньше %1 записей; не импортирована одна строка: </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="403"/>
        <source>The user dictionary takes new words up to %1 entries; %2 lines are not imported: </source>
        <translation>В пользовательский словарь добавляются новые слова, пока в нём меньше %1 записей; не импортировано строк — %2: </translation>
    </message>
</context>
<context>
    <name>ViewerView</name>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="148"/>
        <source>The path is too long for the viewer.</source>
        <translation>Путь слишком длинный для просмотрщика.</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="179"/>
        <source>Can not be shown in viewer</source>
        <translation>Невозможно показать в просмотрщике</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="291"/>
        <source>error in line %1。Try to re-index dictionary.</source>
        <translation>ошибка в строке %1. Попробуйте переиндексировать словарь.</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="369"/>
        <source>Length=%1 (%2), line %3 of %4</source>
        <translation>Длина=%1 (%2), строка %3 из %4</translation>
    </message>
</context>
<context>
    <name>WebErrors</name>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="21"/>
        <source>An unknown error occurred.</source>
        <translation>Произошла неизвестная ошибка.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="23"/>
        <source>URL is not valid.</source>
        <translation>Неверный URL.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="24"/>
        <location filename="../../src/gui/core/WebErrors.cpp" line="26"/>
        <source>ErrorUnsupportedURL</source>
        <translation>Этот URL не поддерживается.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="25"/>
        <location filename="../../src/gui/core/WebErrors.cpp" line="27"/>
        <source>ErrorUnsupportedURLInfo</source>
        <translation>Yomira не умеет открывать URL такого вида.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="29"/>
        <source>Network connection is lost</source>
        <translation>Сетевое соединение потеряно</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="30"/>
        <source>DNS lookup failed</source>
        <translation>Ошибка DNS-запроса</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="31"/>
        <source>Too many HTTP redirects.</source>
        <translation>Слишком много HTTP-перенаправлений.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="33"/>
        <source>Resource is unavailable.</source>
        <translation>Ресурс недоступен.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="36"/>
        <source>Not connected to Internet.</source>
        <translation>Нет подключения к Интернету.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="38"/>
        <source>Redirect to non existent location.</source>
        <translation>Перенаправление на несуществующий адрес.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="39"/>
        <source>Server response is bad.</source>
        <translation>Неверный ответ сервера.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="42"/>
        <source>Authentication cancelled.</source>
        <translation>Аутентификация отменена.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="44"/>
        <source>Authentication is required.</source>
        <translation>Требуется аутентификация.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="45"/>
        <source>File does not exist.</source>
        <translation>Файл не существует.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="47"/>
        <source>File is a directory.</source>
        <translation>Файл является папкой.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="50"/>
        <source>No permissions to read file.</source>
        <translation>Нет прав на чтение файла.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="52"/>
        <source>The certificate for this server has expired or is not yet valid.</source>
        <translation>Сертификат этого сервера просрочен или ещё не действует.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="54"/>
        <source>The certificate for this server has expired or is not yet valid. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>Сертификат этого сервера просрочен или ещё не действует. Возможно, вы подключаетесь к серверу, который выдаёт себя за другой, и ваши конфиденциальные данные под угрозой. Всё равно подключиться к серверу?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="59"/>
        <source>The certificate for this server is invalid.</source>
        <translation>Сертификат этого сервера недействителен.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="60"/>
        <source>The certificate for this server is invalid. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>Сертификат этого сервера недействителен. Возможно, вы подключаетесь к серверу, который выдаёт себя за другой, и ваши конфиденциальные данные под угрозой. Всё равно подключиться к серверу?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="65"/>
        <source>The certificate for this server was signed by an unknown certifying authority.</source>
        <translation>Сертификат этого сервера подписан неизвестным удостоверяющим центром.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="67"/>
        <source>The certificate for this server was signed by an unknown certifying authority. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>Сертификат этого сервера подписан неизвестным удостоверяющим центром. Возможно, вы подключаетесь к серверу, который выдаёт себя за другой, и ваши конфиденциальные данные под угрозой. Всё равно подключиться к серверу?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="73"/>
        <source>Could not load from network.</source>
        <translation>Не удалось загрузить из сети.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="77"/>
        <source>Can’t show MIME type.</source>
        <translation>Невозможно показать этот тип MIME.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="78"/>
        <source>Can’t show URL.</source>
        <translation>Невозможно показать этот URL.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="79"/>
        <source>Java is unavailable.</source>
        <translation>Java недоступна.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="99"/>
        <source>(Unknown URL)</source>
        <translation>(неизвестный URL)</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="106"/>
        <source>Request is cancelled.</source>
        <translation>Запрос отменён.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="108"/>
        <source>Request is timed out.</source>
        <translation>Время ожидания запроса истекло.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="109"/>
        <source>Yomira can’t open the page “%1” because of timeout.</source>
        <translation>Yomira не может открыть страницу «%1»: истекло время ожидания.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="114"/>
        <source>Can’t find the host.</source>
        <translation>Не удаётся найти сервер.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="115"/>
        <source>Yomira can’t open the page “%1” because it can’t find the host “%2”.</source>
        <translation>Yomira не может открыть страницу «%1»: не удаётся найти сервер «%2».</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="120"/>
        <source>Can’t connect to host.</source>
        <translation>Не удаётся подключиться к серверу.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="121"/>
        <source>Yomira can’t connect to the page “%1” becuase it can’t connect to the host “%2”.</source>
        <translation>Yomira не может открыть страницу «%1»: не удаётся подключиться к серверу «%2».</translation>
    </message>
</context>
<context>
    <name>WordList</name>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="44"/>
        <source>The file is empty</source>
        <translation>Файл пуст</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="46"/>
        <source>The file is too large</source>
        <translation>Файл слишком большой</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="48"/>
        <source>The numbered list could not be converted</source>
        <translation>Не удалось преобразовать нумерованный список</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="51"/>
        <source>The file cannot be read</source>
        <translation>Не удаётся прочитать файл</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="150"/>
        <source>List name</source>
        <translation>Название списка</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="175"/>
        <source>Word List</source>
        <translation>Список слов</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="194"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="195"/>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="197"/>
        <source>Save &amp;As…</source>
        <translation>Сохранить &amp;как…</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="200"/>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="202"/>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="203"/>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="205"/>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="211"/>
        <source>Cu&amp;t</source>
        <translation>Вы&amp;резать</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="213"/>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="216"/>
        <source>Change &amp;Font…</source>
        <translation>Изменить &amp;шрифт…</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="327"/>
        <source>Words=%1 (%2 undecoded)</source>
        <translation>Слов=%1 (не декодировано: %2)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="328"/>
        <source>Words=%1</source>
        <translation>Слов: %1</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="329"/>
        <source>Lines that did not decode are shown with � and saved as they were read.</source>
        <translation>Строки, которые не удалось декодировать, показаны с � и сохраняются в прочитанном виде.</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="339"/>
        <location filename="../../src/study/gui/WordList.cpp" line="357"/>
        <source>The word list could not be saved to %1.</source>
        <translation>Не удалось сохранить список слов в %1.</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="444"/>
        <source>Row %1 of the word list &quot;%2&quot; holds characters that %3 cannot hold: %4
Do you want to save the list in UTF-8?</source>
        <translation>Строка %1 списка слов «%2» содержит символы, которых нет в кодировке %3: %4
Сохранить список в UTF-8?</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="450"/>
        <source>Save in UTF-8</source>
        <translation>Сохранить в UTF-8</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="450"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="339"/>
        <location filename="../../src/study/gui/WordList.cpp" line="358"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="345"/>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="348"/>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="313"/>
        <source>Do you want to save the changes you made in the word list &quot;%1&quot;?</source>
        <translation>Сохранить изменения в списке слов «%1»?</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="387"/>
        <source>Add Row Above</source>
        <translation>Добавить строку выше</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="388"/>
        <source>Add Row Below</source>
        <translation>Добавить строку ниже</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="390"/>
        <source>Add Column Before</source>
        <translation>Добавить столбец перед</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="391"/>
        <source>Add Column After</source>
        <translation>Добавить столбец после</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="393"/>
        <source>Duplicate Row</source>
        <translation>Дублировать строку</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="394"/>
        <source>Delete Row</source>
        <translation>Удалить строку</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="396"/>
        <location filename="../../src/study/gui/WordList.cpp" line="455"/>
        <source>Change Font</source>
        <translation>Изменить шрифт</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordListRowCommands.cpp" line="20"/>
        <source>Add Line</source>
        <translation>Добавить строку</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordListRowCommands.cpp" line="26"/>
        <source>Remove Line</source>
        <translation>Удалить строку</translation>
    </message>
</context>
<context>
    <name>Yomira</name>
    <message>
        <source>No audio output is available.</source>
        <translation>Нет устройства вывода звука.</translation>
    </message>
    <message>
        <location filename="../../src/dictset/Indexer.cpp"/>
        <source>Indexed and added: %1</source>
        <translation>Проиндексированы и добавлены: %1</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>%1 in Dicts is not read: its name says no dictionary kind.</source>
        <translation>Файл %1 в Dicts не прочитан: по имени не понять, что это за словарь.</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>%1 in Dicts are not read: their names say no dictionary kind.</source>
        <translation>Файлы %1 в Dicts не прочитаны: по именам не понять, что это за словари.</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>An EDICT file&apos;s name begins with &quot;edict&quot;, a names file&apos;s with &quot;enamdict&quot;, a kanji file&apos;s with &quot;kanjidic&quot;; a tab-separated word list ends in &quot;.txt&quot;, StarDict files in &quot;.ifo&quot;, &quot;.idx&quot; and &quot;.dict&quot; (README: Adding dictionaries).</source>
        <translation>Имя файла EDICT начинается с «edict», словаря имён — с «enamdict», словаря иероглифов — с «kanjidic»; список слов через табуляцию оканчивается на «.txt», файлы StarDict — на «.ifo», «.idx» и «.dict» (README: добавление словарей).</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp"/>
        <source>Translate the page with a web translator (web pages only: local files and addresses stay on this computer)</source>
        <translation>Перевести страницу веб-переводчиком (только веб-страницы: локальные файлы и адреса не покидают компьютер)</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp"/>
        <source>Translation works on web pages: local files and addresses are not sent to a web service.</source>
        <translation>Перевод работает только для веб-страниц: локальные файлы и адреса не отправляются веб-службе.</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="192"/>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="72"/>
        <source>New</source>
        <translation>Новый</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="73"/>
        <source>Open...</source>
        <translation>Открыть...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="74"/>
        <source>Open Location</source>
        <translation>Открыть адрес</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="502"/>
        <source>Export Dictionaries...</source>
        <translation>Экспорт словарей...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="76"/>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="77"/>
        <source>Close All</source>
        <translation>Закрыть все</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="78"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="79"/>
        <source>Save As...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="82"/>
        <source>Convert Text File...</source>
        <translation>Перекодировать текстовый файл...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="85"/>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="87"/>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="193"/>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="91"/>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="81"/>
        <source>Install Dictionary...</source>
        <translation>Установить словарь...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="83"/>
        <source>Get Info</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="92"/>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="94"/>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="95"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="262"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="96"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="267"/>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="97"/>
        <source>Select All</source>
        <translation>Выделить все</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="99"/>
        <source>Find...</source>
        <translation>Найти...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="100"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="32"/>
        <source>Find Next</source>
        <translation>Найти далее</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="101"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="31"/>
        <source>Find Previous</source>
        <translation>Найти ранее</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="102"/>
        <source>Use Selection for Find</source>
        <translation>Искать выделенное</translation>
    </message>
    <message>
        <source>Edit Mode</source>
        <translation>Режим правки</translation>
    </message>
    <message>
        <source>Headword Mode</source>
        <translation>Режим заголовков</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="105"/>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="128"/>
        <source>Last Kanji</source>
        <translation>Последние кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="129"/>
        <source>All Kanji</source>
        <translation>Все кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="130"/>
        <source>Most Used Kanji</source>
        <translation>Самые частые кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="131"/>
        <source>Radicals</source>
        <translation>Ключи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="132"/>
        <source>Kanji of the Components</source>
        <translation>Кандзи компонентов</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="133"/>
        <source>Kanji with Stroke Order</source>
        <translation>Кандзи с порядком черт</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="135"/>
        <source>Grade 1 Kanji</source>
        <translation>Кандзи 1-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="136"/>
        <source>Grade 2 Kanji</source>
        <translation>Кандзи 2-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="137"/>
        <source>Grade 3 Kanji</source>
        <translation>Кандзи 3-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="138"/>
        <source>Grade 4 Kanji</source>
        <translation>Кандзи 4-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="139"/>
        <source>Grade 5 Kanji</source>
        <translation>Кандзи 5-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="140"/>
        <source>Grade 6 Kanji</source>
        <translation>Кандзи 6-го класса</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="141"/>
        <source>General Use Kanji</source>
        <translation>Кандзи общего употребления</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="142"/>
        <source>Kanji Used in Names</source>
        <translation>Кандзи для имён</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="144"/>
        <source>Kana Table</source>
        <translation>Таблица каны</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="145"/>
        <source>Verb Conjugation Table</source>
        <translation>Таблица спряжения глаголов</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="147"/>
        <source>Kanji Search Page</source>
        <translation>Страница поиска кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="148"/>
        <source>Word Search Page</source>
        <translation>Страница поиска слов</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="149"/>
        <source>Text Page</source>
        <translation>Страница текста</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="150"/>
        <source>User Dictionary Page</source>
        <translation>Страница пользовательского словаря</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="151"/>
        <source>Word List Page</source>
        <translation>Страница списков слов</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="152"/>
        <source>Web Page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="153"/>
        <source>Dictionaries Page</source>
        <translation>Страница словарей</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="147"/>
        <source>Viewer Page</source>
        <translation>Страница просмотра</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="176"/>
        <source>Stroke Colours</source>
        <translation>Цвета черт</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="177"/>
        <source>Handwriting Recogniser</source>
        <translation>Распознавание рукописного ввода</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="178"/>
        <source>Stroke Analyser</source>
        <translation>Анализ черт</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="507"/>
        <source>Export StarDict As Text...</source>
        <translation>Экспортировать StarDict как текст...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="514"/>
        <source>Start Speaking</source>
        <translation>Начать чтение вслух</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="520"/>
        <source>Romaji To Hiragana</source>
        <translation>Ромадзи в хирагану</translation>
    </message>
    <message>
        <source>EDICT Word Lists</source>
        <translation>Списки слов EDICT</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="194"/>
        <source>Display</source>
        <translation>Вид</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="110"/>
        <location filename="../../src/app/PagesToolbarCommands.cpp" line="45"/>
        <source>Show Toolbar</source>
        <translation>Показать панель инструментов</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="111"/>
        <source>Make Text Bigger</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="112"/>
        <source>Make Text Smaller</source>
        <translation>Мельче</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="113"/>
        <source>Reload Page</source>
        <translation>Обновить страницу</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="115"/>
        <source>Show Downloads</source>
        <translation>Показать загрузки</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="116"/>
        <source>Show Cache</source>
        <translation>Показать кэш</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="252"/>
        <source>Text Encoding</source>
        <translation>Кодировка текста</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="255"/>
        <source>Web Browser</source>
        <translation>Веб-браузер</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="118"/>
        <source>Empty Cache...</source>
        <translation>Очистить кэш...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="196"/>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="157"/>
        <source>Clear History</source>
        <translation>Очистить историю</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="198"/>
        <source>Bookmarks</source>
        <translation>Закладки</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="199"/>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Разработчик</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="169"/>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="170"/>
        <source>Zoom</source>
        <translation>Изменить масштаб</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="200"/>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="182"/>
        <source>Yomira Help</source>
        <translation>Справка Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="183"/>
        <source>Yomira Web Site</source>
        <translation>Сайт Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="184"/>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="250"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="40"/>
        <source>Dictionaries</source>
        <translation>Словари</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="185"/>
        <source>Download Dictionaries</source>
        <translation>Загрузить словари</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="187"/>
        <source>Check for Updates...</source>
        <translation>Проверить обновления...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="188"/>
        <source>About Yomira</source>
        <translation>О программе Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="239"/>
        <source>Downloads are in progress.</source>
        <translation>Идёт загрузка.</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="242"/>
        <source>Yomira is currently downloading %1 files. Are you sure you want to quit?</source>
        <translation>Yomira сейчас загружает файлы: %1. Завершить работу?</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="246"/>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="28"/>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="33"/>
        <location filename="../../src/app/TranscodeCommand.cpp" line="126"/>
        <location filename="../../src/app/VersionChecker.cpp" line="280"/>
        <location filename="../../src/app/VersionChecker.cpp" line="317"/>
        <location filename="../../src/app/VersionChecker.cpp" line="426"/>
        <location filename="../../src/app/VersionChecker.cpp" line="448"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="544"/>
        <location filename="../../src/dictmanager/downloads/DownloadCenter.cpp" line="445"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="169"/>
        <location filename="../../src/dictmanager/repos/HTTPClient.cpp" line="117"/>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="180"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="42"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="52"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="193"/>
        <location filename="../../src/app/AppDelegate.cpp" line="247"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="774"/>
        <location filename="../../src/app/TranscodeCommand.cpp" line="41"/>
        <location filename="../../src/app/VersionChecker.cpp" line="347"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="170"/>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="98"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="61"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="73"/>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="15"/>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="308"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="186"/>
        <source>Are you sure you want to empty the cache?</source>
        <translation>Очистить кэш?</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="188"/>
        <source>Yomira saves the contents of web pages you open in a cache so that it’s faster to visit them again.</source>
        <translation>Yomira сохраняет открытые веб-страницы в кэше, чтобы повторно они открывались быстрее.</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="192"/>
        <source>Empty</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="77"/>
        <location filename="../../src/app/TranscodeCommand.cpp" line="103"/>
        <source>Convert Text File</source>
        <translation>Перекодировать текстовый файл</translation>
    </message>
    <message>
        <location filename="../../src/util/process/ReplaceFileQuestion.cpp" line="12"/>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>«%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="11"/>
        <source>Do you want to revert to the most recently saved version of the document &quot;%1&quot;?</source>
        <translation>Вернуть документ «%1» к последней сохранённой версии?</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="14"/>
        <source>Revert</source>
        <translation>Вернуть</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="19"/>
        <source>Your current changes will be lost.</source>
        <translation>Текущие изменения будут потеряны.</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="40"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="72"/>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="59"/>
        <source>The converted text cannot replace the file it is read from. Choose another output file name.</source>
        <translation>Перекодированный текст не может заменить исходный файл. Выберите другое имя выходного файла.</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="66"/>
        <source>The input and output encodings are the same: nothing to convert.</source>
        <translation>Входная и выходная кодировки совпадают: перекодировать нечего.</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="93"/>
        <source>&quot;%1&quot; could not be converted (error %2).</source>
        <translation>Не удалось перекодировать «%1» (ошибка %2).</translation>
    </message>
    <message>
        <location filename="../../src/app/DLStatusController.cpp" line="94"/>
        <source>Updating Yomira</source>
        <translation>Обновление Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/DocumentHooks.cpp" line="306"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="1026"/>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <location filename="../../src/dictset/gui/MessageBoxBridge.cpp" line="71"/>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="215"/>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="179"/>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="217"/>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="219"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="566"/>
        <source>Reload</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="222"/>
        <source>Home</source>
        <translation>Домой</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="227"/>
        <location filename="../../src/documents/TextTranslation.cpp" line="26"/>
        <source>Translate</source>
        <translation>Перевести</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="78"/>
        <source>Double click finds the word</source>
        <translation>Двойной щелчок ищет слово</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="79"/>
        <source>A click selects a whole word</source>
        <translation>Щелчок выделяет слово целиком</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="80"/>
        <source>A word starts where clicked</source>
        <translation>Слово начинается там, где щёлкнули</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="81"/>
        <source>Double click searches in the drawer</source>
        <translation>Двойной щелчок ищет в выдвижной панели</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="82"/>
        <source>Show kana spelling</source>
        <translation>Показывать написание каной</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="83"/>
        <source>Stop at the first dictionary that finds the word</source>
        <translation>Останавливаться на первом словаре, нашедшем слово</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="84"/>
        <source>Search only dictionaries of the query&apos;s language</source>
        <translation>Искать только в словарях языка запроса</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="85"/>
        <source>Show language flags</source>
        <translation>Показывать флаги языков</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="86"/>
        <source>Show dictionary sets</source>
        <translation>Показывать наборы словарей</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="87"/>
        <source>Make sets by language pair</source>
        <translation>Составлять наборы по языковым парам</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="88"/>
        <source>Install new dictionaries automatically</source>
        <translation>Устанавливать новые словари автоматически</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="89"/>
        <source>Alternate row colours</source>
        <translation>Чередовать цвета строк</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="90"/>
        <source>Write a log file</source>
        <translation>Вести файл журнала</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="91"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="37"/>
        <source>Gakken</source>
        <translation>Гаккэн</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="92"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="38"/>
        <source>Halpern</source>
        <translation>Халперн</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="93"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="40"/>
        <source>Heisig</source>
        <translation>Хайсиг</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="94"/>
        <source>Haig</source>
        <translation>Хейг</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="95"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="36"/>
        <source>Frequency</source>
        <translation>Частотность</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="96"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="39"/>
        <source>Nelson</source>
        <translation>Нельсон</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="97"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="33"/>
        <source>Radical</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="98"/>
        <source>Kanji number</source>
        <translation>Номер кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="99"/>
        <source>O&apos;Neill</source>
        <translation>О&apos;Нил</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="100"/>
        <source>Radical frequency</source>
        <translation>Частотность ключа</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="101"/>
        <source>Unicode</source>
        <translation>Юникод</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="102"/>
        <source>Four corner</source>
        <translation>Четыре угла</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="103"/>
        <source>Pinyin</source>
        <translation>Пиньинь</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="104"/>
        <source>Spahn</source>
        <translation>Спан</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="105"/>
        <source>Korean</source>
        <translation>Корейский</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="106"/>
        <source>SKIP</source>
        <translation>SKIP</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="107"/>
        <source>Filter by stroke count</source>
        <translation>Фильтровать по числу черт</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="108"/>
        <source>Show stroke counts</source>
        <translation>Показывать число черт</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="109"/>
        <source>Hide absent indices</source>
        <translation>Скрывать отсутствующие индексы</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="110"/>
        <source>Show stroke order</source>
        <translation>Показывать порядок черт</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="111"/>
        <source>Dim rare kanji</source>
        <translation>Приглушать редкие кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="112"/>
        <source>Open links in one window</source>
        <translation>Открывать ссылки в одном окне</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="113"/>
        <source>Look up text selected on a page</source>
        <translation>Искать текст, выделенный на странице</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="115"/>
        <source>Use the graphics card for web pages</source>
        <translation>Использовать видеокарту для веб-страниц</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="366"/>
        <source>Takes effect when Yomira starts again</source>
        <translation>Вступит в силу при следующем запуске Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="116"/>
        <source>Add the menu command</source>
        <translation>Добавить команду меню</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="117"/>
        <source>Put the command first</source>
        <translation>Поставить команду первой</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="118"/>
        <source>Bring Yomira to the front</source>
        <translation>Выводить Yomira на передний план</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="119"/>
        <source>Look up on double click in texts</source>
        <translation>Искать по двойному щелчку в текстах</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="120"/>
        <source>Look up on double click in web pages</source>
        <translation>Искать по двойному щелчку на веб-страницах</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="121"/>
        <source>Skip English words</source>
        <translation>Пропускать английские слова</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="131"/>
        <source>Selection</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="132"/>
        <source>Romaji</source>
        <translation>Ромадзи</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="195"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="133"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="213"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="422"/>
        <source>Kanji</source>
        <translation>Кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="134"/>
        <source>Kanji background</source>
        <translation>Фон кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="135"/>
        <source>Zoomed kanji</source>
        <translation>Увеличенные кандзи</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="136"/>
        <source>EPWING text</source>
        <translation>Текст EPWING</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="137"/>
        <source>First language</source>
        <translation>Первый язык</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="147"/>
        <source>Enable plug-ins</source>
        <translation>Включить плагины</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="148"/>
        <source>Enable JavaScript</source>
        <translation>Включить JavaScript</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="149"/>
        <source>Block pop-up windows</source>
        <translation>Блокировать всплывающие окна</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="150"/>
        <source>Load images automatically</source>
        <translation>Загружать изображения автоматически</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="208"/>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="211"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="308"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="423"/>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="212"/>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="214"/>
        <source>Web</source>
        <translation>Веб</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="215"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="315"/>
        <source>Look-up</source>
        <translation>Искать</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="216"/>
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="261"/>
        <source>Text Font...</source>
        <translation>Шрифт текста...</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="262"/>
        <source>Kanji Font...</source>
        <translation>Шрифт кандзи...</translation>
    </message>
    <message>
        <source>Text font: %1 %2</source>
        <translation>Шрифт текста: %1 %2</translation>
    </message>
    <message>
        <source>Kanji font: %1 %2</source>
        <translation>Шрифт кандзи: %1 %2</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="302"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="307"/>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="48"/>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="302"/>
        <source>Plain</source>
        <translation>Простой</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="303"/>
        <source>Coloured</source>
        <translation>Цветной</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="307"/>
        <source>Mark</source>
        <translation>Метка</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="308"/>
        <source>Mark and text</source>
        <translation>Метка и текст</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="311"/>
        <source>Romaji:</source>
        <translation>Ромадзи:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="312"/>
        <source>Part of speech:</source>
        <translation>Часть речи:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="411"/>
        <source>Word history length:</source>
        <translation>Длина истории слов:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="412"/>
        <source>Kanji history length:</source>
        <translation>Длина истории кандзи:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="413"/>
        <source>Maximum entries:</source>
        <translation>Максимум статей:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="418"/>
        <source>EDICT archive folder:</source>
        <translation>Папка архива EDICT:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="421"/>
        <source>Start page:</source>
        <translation>Начальная страница:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="422"/>
        <source>Words</source>
        <translation>Слова</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="463"/>
        <source>Last page shown</source>
        <translation>Последняя показанная страница</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="430"/>
        <source>Drawer text size:</source>
        <translation>Размер текста панели:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="433"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="75"/>
        <source>Toolbar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="432"/>
        <source>Tabs</source>
        <translation>Вкладки</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="433"/>
        <source>Toolbar and tabs</source>
        <translation>Панель инструментов и вкладки</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="435"/>
        <source>Pages:</source>
        <translation>Страницы:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="463"/>
        <source>Private browsing</source>
        <translation>Частный просмотр</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="469"/>
        <source>Accept cookies:</source>
        <translation>Принимать cookie:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="471"/>
        <source>Always</source>
        <translation>Всегда</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="471"/>
        <source>Never</source>
        <translation>Никогда</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="472"/>
        <source>Only from sites I visit</source>
        <translation>Только с посещаемых сайтов</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="481"/>
        <source>Show Cookies...</source>
        <translation>Показать cookie...</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="487"/>
        <source>New windows open:</source>
        <translation>Новые окна открывают:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="488"/>
        <source>Empty page</source>
        <translation>Пустую страницу</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="488"/>
        <source>Home page</source>
        <translation>Домашнюю страницу</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="489"/>
        <source>Last page</source>
        <translation>Последнюю страницу</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="493"/>
        <source>Set to Current Page</source>
        <translation>Текущая страница</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="498"/>
        <source>Home page:</source>
        <translation>Домашняя страница:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="499"/>
        <source>Remove download list items:</source>
        <translation>Удалять записи из списка загрузок:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="500"/>
        <source>Manually</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="501"/>
        <source>When Yomira quits</source>
        <translation>При выходе из Yomira</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="502"/>
        <source>Upon successful download</source>
        <translation>После успешной загрузки</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="515"/>
        <source>Main window</source>
        <translation>Главное окно</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="516"/>
        <source>Popup</source>
        <translation>Всплывающее окно</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="516"/>
        <source>Translator window</source>
        <translation>Окно переводчика</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="518"/>
        <source>Show results in:</source>
        <translation>Показывать результаты в:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="533"/>
        <source>Check for updates automatically</source>
        <translation>Проверять обновления автоматически</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="542"/>
        <source>Daily</source>
        <translation>Ежедневно</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="542"/>
        <source>Weekly</source>
        <translation>Еженедельно</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="543"/>
        <source>Monthly</source>
        <translation>Ежемесячно</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="550"/>
        <source>Check:</source>
        <translation>Проверять:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="559"/>
        <source>Next check:</source>
        <translation>Следующая проверка:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="561"/>
        <source>Check Now</source>
        <translation>Проверить сейчас</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="572"/>
        <source>unspecified</source>
        <translation>не указано</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="697"/>
        <source>Cookies</source>
        <translation>Cookie</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="700"/>
        <source>Website</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="701"/>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="701"/>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="702"/>
        <source>Expires</source>
        <translation>Истекает</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="707"/>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="708"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="774"/>
        <location filename="../../src/browser/CacheManager.cpp" line="151"/>
        <source>Remove All</source>
        <translation>Удалить все</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="747"/>
        <source>end of session</source>
        <translation>конец сеанса</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="769"/>
        <source>Are you sure you want to remove all cookies?</source>
        <translation>Удалить все cookie?</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="771"/>
        <source>It removes all cookies stored by Yomira&apos;s web browser. You cannot undo this action.</source>
        <translation>Будут удалены все cookie, сохранённые веб-браузером Yomira. Это действие нельзя отменить.</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="440"/>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="565"/>
        <location filename="../../src/dictset/gui/MessageBoxBridge.cpp" line="72"/>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="634"/>
        <source>The file cannot be shown as a web page.</source>
        <translation>Этот файл невозможно показать как веб-страницу.</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="810"/>
        <source>The page is not ready to be saved.</source>
        <translation>Страница ещё не готова к сохранению.</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="830"/>
        <source>Downloads are not available yet: %1</source>
        <translation>Загрузки пока недоступны: %1</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="917"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="965"/>
        <source>Hide Bookmarks Bar</source>
        <translation>Скрыть панель закладок</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="164"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="918"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="966"/>
        <source>Show Bookmarks Bar</source>
        <translation>Показать панель закладок</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="33"/>
        <source>Search Menu</source>
        <translation>Меню поиска</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="35"/>
        <source>Recent Searches:</source>
        <translation>Недавние запросы:</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="37"/>
        <source>Recents</source>
        <translation>Недавние</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="39"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="59"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="271"/>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/ResultOutlineModel.cpp" line="188"/>
        <source>Disabled dictionaries</source>
        <translation>Отключённые словари</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchRecents.cpp" line="22"/>
        <source>word</source>
        <translation>слово</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchRecents.cpp" line="23"/>
        <source>words</source>
        <translation>сл.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="28"/>
        <source>Kanji view</source>
        <translation>Иероглифы</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="29"/>
        <source>kanji lookup page</source>
        <translation>страница поиска иероглифов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="30"/>
        <source>Word search</source>
        <translation>Поиск слов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="31"/>
        <source>words lookup page</source>
        <translation>страница поиска слов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="32"/>
        <source>Text editor</source>
        <translation>Редактор</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="33"/>
        <source>text editor</source>
        <translation>текстовый редактор</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="34"/>
        <source>UserDict</source>
        <translation>Мой словарь</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="35"/>
        <source>user dictionary</source>
        <translation>пользовательский словарь</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="36"/>
        <source>JLPT list</source>
        <translation>Список JLPT</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="37"/>
        <source>JLPT list page</source>
        <translation>страница списков JLPT</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="38"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="39"/>
        <source>Web browser</source>
        <translation>Веб-браузер</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="41"/>
        <source>dictionaries selector</source>
        <translation>выбор словарей</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="43"/>
        <source>Dictionary Viewer</source>
        <translation>просмотр словаря</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="45"/>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="46"/>
        <source>Yomira Settings</source>
        <translation>Настройки Yomira</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="47"/>
        <source>word search</source>
        <translation>поиск слова</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="277"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="42"/>
        <source>Viewer</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="55"/>
        <source>Kanji Search</source>
        <translation>Поиск иероглифов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="173"/>
        <source>Pronounce</source>
        <translation>Произнести</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="183"/>
        <source>Word List</source>
        <translation>Список слов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="71"/>
        <source>Word Search</source>
        <translation>Поиск слов</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="64"/>
        <location filename="../../src/browser/bookmarks/HistoryMenuCreator.cpp" line="42"/>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="122"/>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="145"/>
        <source>User Dictionary</source>
        <translation>Пользовательский словарь</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="136"/>
        <source>Change Font</source>
        <translation>Изменить шрифт</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="138"/>
        <source>Disable Alternating Background</source>
        <translation>Отключить чередование фона строк</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="141"/>
        <source>Enable Alternating Background</source>
        <translation>Включить чередование фона строк</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabStyles.cpp" line="14"/>
        <source>Shaded Style</source>
        <translation>Стиль с тенью</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabStyles.cpp" line="26"/>
        <source>ImageFrame Style</source>
        <translation>Стиль с рамкой</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="41"/>
        <source>&apos;%s&apos; dictionary is successfully installed</source>
        <translation>Словарь «%s» успешно установлен</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="48"/>
        <source>Fail to install &apos;%s&apos; dictionary.</source>
        <translation>Не удалось установить словарь «%s».</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="60"/>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="69"/>
        <source>&apos;%s&apos; dictionary is already installed.
Do you want to replace it?</source>
        <translation>Словарь «%s» уже установлен.
Заменить его?</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="94"/>
        <source>Add line to UserDict</source>
        <translation>Добавить строку в пользовательский словарь</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="97"/>
        <source>Add line and go to UserDict page</source>
        <translation>Добавить строку и перейти к пользовательскому словарю</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="100"/>
        <source>Add line to word list</source>
        <translation>Добавить строку в список слов</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="105"/>
        <source>Search in Yomira: %1</source>
        <translation>Искать в Yomira: %1</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="113"/>
        <source>Kanji info for &apos;%1&apos;</source>
        <translation>Сведения об иероглифе «%1»</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="118"/>
        <source>Transliterate to Hiragana</source>
        <translation>Транслитерировать в хирагану</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="124"/>
        <source>Hide B-Line</source>
        <translation>Скрыть B-Line</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="125"/>
        <source>Show B-Line</source>
        <translation>Показать B-Line</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="130"/>
        <source>Show furigana</source>
        <translation>Показать фуригану</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="131"/>
        <source>Hide furigana</source>
        <translation>Скрыть фуригану</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="136"/>
        <source>Gaiji as Image</source>
        <translation>Гайдзи как изображения</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="137"/>
        <source>Gaiji as Text</source>
        <translation>Гайдзи как текст</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="289"/>
        <source>%1 is a common word mark. <byte value="xd"/></source>
        <translation>%1 — отметка частотного слова. <byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="402"/>
        <source><byte value="xd"/>Nothing found...</source>
        <translation><byte value="xd"/>Ничего не найдено...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="367"/>
        <source>Results for &lt;%1&gt;</source>
        <translation>Результаты для &lt;%1&gt;</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="185"/>
        <source>Loading the dictionaries...</source>
        <translation>Загрузка словарей...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="517"/>
        <source>
	Unable to show this dictionary as plain text...</source>
        <translation>
	Этот словарь невозможно показать как простой текст...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="731"/>
        <source>The reference leads nowhere.</source>
        <translation>Ссылка никуда не ведёт.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="740"/>
        <source>The sound is missing.</source>
        <translation>Звук отсутствует.</translation>
    </message>
    <message>
        <location filename="../../src/browser/FindPanelController.cpp" line="22"/>
        <source>Not found</source>
        <translation>Не найдено</translation>
    </message>
    <message>
        <location filename="../../src/browser/FindPanelController.cpp" line="27"/>
        <source>Find:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="709"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="33"/>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../../src/browser/RequestCounter.cpp" line="21"/>
        <source>Loaded %1 of %2</source>
        <translation>Загружено %1 из %2</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="274"/>
        <source>The version check was unsuccessful.</source>
        <translation>Не удалось проверить версию.</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="275"/>
        <source>This is probably a result of one of the following:
Your internet connection is not currently available.
The server containing the version data is not accessible at this time.

Check your internet connection and/or try again later.</source>
        <translation>Вероятно, причина в одном из следующего:
подключение к интернету сейчас недоступно;
сервер с данными о версии сейчас недоступен.

Проверьте подключение к интернету или повторите попытку позже.</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="301"/>
        <source>A new version of Yomira is available!</source>
        <translation>Доступна новая версия Yomira!</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="302"/>
        <source>Would you like to download Yomira %1 now?</source>
        <translation>Загрузить Yomira %1 сейчас?</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="303"/>
        <source>Ignore</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="304"/>
        <source>Download</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="315"/>
        <source>Version Update Check</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="316"/>
        <source>Current version of Yomira is up to date.</source>
        <translation>Установлена последняя версия Yomira.</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="340"/>
        <source>Can&apos;t make a temporary directory for the update download at %1.</source>
        <translation>Не удаётся создать временную папку для загрузки обновления в %1.</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="349"/>
        <source>Downloading update...</source>
        <translation>Загрузка обновления...</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="418"/>
        <source>Couldn&apos;t copy %1 to %2.</source>
        <translation>Не удалось скопировать %1 в %2.</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="425"/>
        <source>Please find new Yomira in your download folder</source>
        <translation>Новая версия Yomira находится в папке загрузок</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="447"/>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="179"/>
        <source>Download did fail with error.</source>
        <translation>Загрузка завершилась ошибкой.</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="117"/>
        <source>Cache</source>
        <translation>Кэш</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="131"/>
        <source>Usage:</source>
        <translation>Использовано:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="136"/>
        <source>Disk capacity:</source>
        <translation>Объём на диске:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="139"/>
        <source>Show advanced settings</source>
        <translation>Показать дополнительные настройки</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="144"/>
        <source>Memory capacity:</source>
        <translation>Объём в памяти:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="145"/>
        <source>The web pages keep no separate memory cache: this capacity has no effect.</source>
        <translation>У веб-страниц нет отдельного кэша в памяти: этот объём ни на что не влияет.</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/AttributedTextDocument.cpp" line="155"/>
        <source>[picture not available]</source>
        <translation>[изображение недоступно]</translation>
    </message>
    <message>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="25"/>
        <source>%1 entries of %2 were written to %3.</source>
        <translation>%1 статей из %2 записано в %3.</translation>
    </message>
    <message>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="31"/>
        <source>%1 could not be exported into the folder %2.</source>
        <translation>Не удалось экспортировать %1 в папку %2.</translation>
    </message>
    <message>
        <location filename="../../src/dictset/HeadwordSearch.cpp" line="64"/>
        <source>unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <location filename="../../src/dictset/HeadwordSearch.cpp" line="47"/>
        <source>the dictionary is being removed or re-indexed</source>
        <translation>словарь удаляется или переиндексируется</translation>
    </message>
    <message>
        <location filename="../../src/dictset/SearchService.cpp" line="210"/>
        <source>no answer within %1 s</source>
        <translation>нет ответа за %1 с</translation>
    </message>
    <message>
        <location filename="../../src/engine/dict/SearchResult.cpp" line="51"/>
        <source>could not be searched: %1</source>
        <translation>не удалось выполнить поиск: %1</translation>
    </message>
    <message>
        <location filename="../../src/engine/dict/SearchResult.cpp" line="12"/>
        <source>cannot read %1</source>
        <translation>не удаётся прочитать %1</translation>
    </message>
    <message>
        <location filename="../../src/app/PagesToolbarCommands.cpp" line="44"/>
        <source>Hide Toolbar</source>
        <translation>Скрыть панель инструментов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="46"/>
        <source>All words</source>
        <translation>Все слова</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="47"/>
        <source>Common words</source>
        <translation>Частые слова</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="48"/>
        <source>Nouns</source>
        <translation>Существительные</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="49"/>
        <source>Verbs</source>
        <translation>Глаголы</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="50"/>
        <source>Adjectives</source>
        <translation>Прилагательные</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="51"/>
        <source>Adverbs</source>
        <translation>Наречия</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="52"/>
        <source>Kanji only</source>
        <translation>Только иероглифы</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="53"/>
        <source>Without kanji</source>
        <translation>Без иероглифов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="54"/>
        <source>Two kanji</source>
        <translation>Два иероглифа</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="59"/>
        <source>Contains</source>
        <translation>Содержит</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="60"/>
        <source>Begins with</source>
        <translation>Начинается с</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="61"/>
        <source>Ends with</source>
        <translation>Заканчивается на</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="62"/>
        <source>Whole word</source>
        <translation>Слово целиком</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="63"/>
        <source>Whole word in phrases</source>
        <translation>Слово целиком в выражениях</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="64"/>
        <source>Whole text</source>
        <translation>Весь текст</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="106"/>
        <source>Words shown</source>
        <translation>Показываемые слова</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="107"/>
        <source>Search mode</source>
        <translation>Режим поиска</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiEntryPicture.cpp" line="35"/>
        <source>components:</source>
        <translation>компоненты:</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="83"/>
        <source>The kanji lists need the resource &quot;kanji-reading-info&quot;, which is missing or damaged</source>
        <translation>Для списков кандзи нужен ресурс «kanji-reading-info», он отсутствует или повреждён</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="101"/>
        <source>The list &quot;%1&quot; holds no kanji</source>
        <translation>В списке «%1» нет кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="115"/>
        <source>%1 kanji sorted by %2</source>
        <translation>%1 кандзи, порядок: %2</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiPageLists.cpp" line="115"/>
        <source>%1 kanji in list order</source>
        <translation>%1 кандзи в порядке списка</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="32"/>
        <source>Strokes</source>
        <translation>Черты</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="34"/>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="35"/>
        <source>Grade</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="45"/>
        <source>Scan by kanji number</source>
        <translation>Листать по номеру кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="46"/>
        <source>Scan the kanji list</source>
        <translation>Листать список кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="47"/>
        <source>Scan the recent kanji</source>
        <translation>Листать последние кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="52"/>
        <source>Clipboard off</source>
        <translation>Буфер обмена выкл.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="53"/>
        <source>Copy to the search field</source>
        <translation>Копировать в поле поиска</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="54"/>
        <source>Search copied words</source>
        <translation>Искать скопированные слова</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="55"/>
        <source>Search and bring to front</source>
        <translation>Искать и показать окно</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="138"/>
        <source>Component strokes</source>
        <translation>Черты компонентов</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="145"/>
        <source>Kanji, reading, s12 (strokes), j3 (JLPT), SKIP or index code, mnn… (list file)</source>
        <translation>Кандзи, чтение, s12 (черты), j3 (JLPT), код SKIP или индекса, mnn… (файл списка)</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="149"/>
        <source>Previous kanji</source>
        <translation>Предыдущий кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="151"/>
        <source>Next kanji</source>
        <translation>Следующий кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="156"/>
        <source>Recent kanji</source>
        <translation>Последние кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="170"/>
        <source>Sort order</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="177"/>
        <source>all</source>
        <translation>все</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="182"/>
        <source>Kanji strokes</source>
        <translation>Черты кандзи</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="207"/>
        <source>Remove the last component</source>
        <translation>Убрать последний компонент</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="208"/>
        <source>Clear the filter</source>
        <translation>Очистить фильтр</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="209"/>
        <source>Apply the filter</source>
        <translation>Применить фильтр</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="221"/>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="223"/>
        <source>Fuzzy</source>
        <translation>Нечётко</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiSearch.cpp" line="112"/>
        <source>The kanji list &quot;%1&quot; was refused: only a file of the data folder&apos;s kanji folder can be read</source>
        <translation>Список кандзи «%1» отклонён: читаются только файлы из папки kanji в папке данных</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiSearch.cpp" line="266"/>
        <source>There is no kanji with selected components</source>
        <translation>Нет кандзи с выбранными компонентами</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSelector.cpp" line="171"/>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="43"/>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="33"/>
        <source>Japanese</source>
        <translation>Японский</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="34"/>
        <source>Names Japanese</source>
        <translation>Японские имена</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="37"/>
        <source>English Explanatory</source>
        <translation>Толковые английские</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="53"/>
        <source>Startup set</source>
        <translation>Набор при запуске</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="108"/>
        <source>New set</source>
        <translation>Новый набор</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="140"/>
        <source>Choose Folder…</source>
        <translation>Выбрать папку…</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="260"/>
        <source>Dictionary Folder</source>
        <translation>Папка словарей</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadCenter.cpp" line="443"/>
        <source>Yomira can&apos;t show the file &apos;%1&apos; in the file manager.</source>
        <translation>Yomira не может показать файл «%1» в файловом менеджере.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="103"/>
        <source>Contacting %1</source>
        <translation>Соединение с %1</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="123"/>
        <source> %1 of %2 (%3KB/sec) - %4%</source>
        <translation> %1 из %2 (%3 КБ/с) - %4%</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="126"/>
        <source> %1 of %2 (%3KB/sec) - %4% - %5</source>
        <translation> %1 из %2 (%3 КБ/с) - %4% - %5</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="134"/>
        <source>Paused (%1% done)</source>
        <translation>Приостановлено (выполнено %1%)</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="138"/>
        <source>Completed</source>
        <translation>Завершено</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="140"/>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="145"/>
        <source>Failed</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="62"/>
        <source>Downloads</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="167"/>
        <source>Download is in progress.</source>
        <translation>Идёт загрузка.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="168"/>
        <source>Are you sure you want to delete it? </source>
        <translation>Удалить эту загрузку? </translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="243"/>
        <source>Pause</source>
        <translation>Приостановить</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="246"/>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="249"/>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="258"/>
        <source>Show in Folder</source>
        <translation>Показать в папке</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="263"/>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/HistoryMenuCreator.cpp" line="83"/>
        <source>ddd, MMMM d</source>
        <translation>ddd, d MMMM</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/HTTPClient.cpp" line="111"/>
        <source>The page is too large.</source>
        <translation>Страница слишком велика.</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/HTTPClient.cpp" line="115"/>
        <source>The page %1 could not be loaded: %2</source>
        <translation>Не удалось загрузить страницу %1: %2</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="97"/>
        <source>Dictionary Update</source>
        <translation>Обновление словаря</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="99"/>
        <source>Downloading %1...</source>
        <translation>Загрузка %1...</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="153"/>
        <source>Indexing %1...</source>
        <translation>Индексирование %1...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="45"/>
        <source>JLPT 1</source>
        <translation>JLPT 1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="46"/>
        <source>JLPT 2</source>
        <translation>JLPT 2</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="47"/>
        <source>JLPT 3</source>
        <translation>JLPT 3</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="48"/>
        <source>JLPT 4</source>
        <translation>JLPT 4</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="50"/>
        <source>Jonathan Waller&apos;s JLPT lists. JLPT 4 = N5, JLPT 3 = N4, JLPT 2 = N3 + N2, JLPT 1 = N1</source>
        <translation>Списки JLPT Джонатана Уоллера. JLPT 4 = N5, JLPT 3 = N4, JLPT 2 = N3 + N2, JLPT 1 = N1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="117"/>
        <source>Word first</source>
        <translation>Сначала слово</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="118"/>
        <source>Reading first</source>
        <translation>Сначала чтение</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="139"/>
        <source>Previous word</source>
        <translation>Предыдущее слово</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="141"/>
        <source>Next word</source>
        <translation>Следующее слово</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="143"/>
        <source>Play the recording</source>
        <translation>Воспроизвести запись</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="145"/>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="147"/>
        <source>Hint</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="150"/>
        <source>Random</source>
        <translation>Случайно</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="152"/>
        <source>Hide learned</source>
        <translation>Скрыть выученные</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="154"/>
        <source>Learned</source>
        <translation>Выучено</translation>
    </message>
    <message>
        <source>learned</source>
        <translation>выучено</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="156"/>
        <source>Mark the word learned and go on</source>
        <translation>Отметить слово выученным и перейти дальше</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="158"/>
        <source>Clear learned</source>
        <translation>Сбросить выученные</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="160"/>
        <source>Clear the learned marks of this list</source>
        <translation>Снять отметки «выучено» в этом списке</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="162"/>
        <source>Player...</source>
        <translation>Проигрыватель...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentJLPTSetUp.cpp" line="25"/>
        <source>No JLPT recordings: File &gt; Install Dictionary... installs a &quot;jlptaudio&quot; zip.
They go into %1JLPT n/ (n the level).</source>
        <translation>Нет записей JLPT: zip-архив «jlptaudio» устанавливается через Файл &gt; Установить словарь...
Они помещаются в %1JLPT n/ (n — уровень).</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="20"/>
        <source>Select Kanji List...</source>
        <translation>Выбрать список кандзи...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="24"/>
        <source>One Reading Kanji</source>
        <translation>Кандзи с одним чтением</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="25"/>
        <source>KUN-only Kanji</source>
        <translation>Кандзи только с кун-чтением</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="26"/>
        <source>ON-only Kanji</source>
        <translation>Кандзи только с он-чтением</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="27"/>
        <source>1-ON &amp; 1-KUN Kanji</source>
        <translation>Кандзи с одним он- и одним кун-чтением</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="28"/>
        <source>JOUYOU Kanji</source>
        <translation>Кандзи дзёё</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="29"/>
        <source>General Use Non-Kyouiku Kanjii</source>
        <translation>Кандзи дзёё вне школьной программы</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="30"/>
        <source>Kanji Used in Name</source>
        <translation>Кандзи для имён</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="32"/>
        <source>JLPT-1 Kanji</source>
        <translation>Кандзи JLPT-1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="33"/>
        <source>JLPT-2 Kanji</source>
        <translation>Кандзи JLPT-2</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="34"/>
        <source>JLPT-3 Kanji</source>
        <translation>Кандзи JLPT-3</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="35"/>
        <source>JLPT-4 Kanji</source>
        <translation>Кандзи JLPT-4</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="36"/>
        <source>JLPT-5 Kanji</source>
        <translation>Кандзи JLPT-5</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="38"/>
        <source>GRADE-1 Kanji</source>
        <translation>Кандзи 1-го класса</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="39"/>
        <source>GRADE-2 Kanji</source>
        <translation>Кандзи 2-го класса</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="40"/>
        <source>GRADE-3 Kanji</source>
        <translation>Кандзи 3-го класса</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="41"/>
        <source>GRADE-4 Kanji</source>
        <translation>Кандзи 4-го класса</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="42"/>
        <source>GRADE-5 Kanji</source>
        <translation>Кандзи 5-го класса</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="43"/>
        <source>GRADE-6 Kanji</source>
        <translation>Кандзи 6-го класса</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="93"/>
        <source>kanji:</source>
        <translation>кандзи:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="95"/>
        <source>strokes:</source>
        <translation>черт:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="99"/>
        <source>grade:</source>
        <translation>класс:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="108"/>
        <source>radical:</source>
        <translation>ключ:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="117"/>
        <source>on:</source>
        <translation>он:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="121"/>
        <source>kun:</source>
        <translation>кун:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="125"/>
        <source>nanori:</source>
        <translation>нанори:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="131"/>
        <source>meaning:</source>
        <translation>значение:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiExamples.cpp" line="212"/>
        <source>Examples</source>
        <translation>Примеры</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/FocusedTransliteration.cpp" line="87"/>
        <source>Romaji &lt;=&gt; Hiragana</source>
        <translation>Ромадзи &lt;=&gt; хирагана</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/FocusedTransliteration.cpp" line="92"/>
        <source>Convert To: %1</source>
        <translation>Преобразовать в: %1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchScopeSelector.cpp" line="242"/>
        <source>All</source>
        <comment>button: every dictionary on</comment>
        <translation>Все</translation>
    </message>
</context>
<context>
    <name>YomiraDocument</name>
    <message>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="498"/>
        <source>Line is successfully added to UserDict &lt;%1&gt;</source>
        <translation>Строка добавлена в пользовательский словарь &lt;%1&gt;</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="185"/>
        <source>The line could not be added to the word list.</source>
        <translation>Не удалось добавить строку в список слов.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="42"/>
        <source>The word list could not be read whole, so the line was not added.</source>
        <translation>Список слов не удалось прочитать целиком, поэтому строка не добавлена.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="42"/>
        <source>The word list&apos;s encoding cannot hold the line, so it was not added.</source>
        <translation>Кодировка списка слов не может передать эту строку, поэтому она не добавлена.</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="190"/>
        <source>Line is successfully added to wordList &lt;%1&gt;</source>
        <translation>Строка добавлена в список слов &lt;%1&gt;</translation>
    </message>
</context>
<context>
    <name>YomiraLookup</name>
    <message>
        <location filename="../../src/plugin/LookupWord.cpp" line="39"/>
        <source>Search in Yomira: %1</source>
        <translation>Искать в Yomira: %1</translation>
    </message>
    <message>
        <location filename="../../src/plugin/LookupController.cpp" line="173"/>
        <source>Yomira did not start.</source>
        <translation>Yomira не запустилась.</translation>
    </message>
</context>
</TS>
