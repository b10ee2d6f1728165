<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Bookmark</name>
    <message>
        <location filename="../../src/browser/Bookmark.cpp" line="79"/>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="56"/>
        <source>Bookmarks Bar</source>
        <translation>ブックマークバー</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="51"/>
        <source>Bookmarks</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="67"/>
        <source>Other Browser&apos;s Bookmarks</source>
        <translation>他のブラウザのブックマーク</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="73"/>
        <source>Bookmarks Menu</source>
        <translation>ブックマークメニュー</translation>
    </message>
</context>
<context>
    <name>ButtonCell</name>
    <message>
        <location filename="../../src/kanji/gui/ButtonCell.cpp" line="158"/>
        <source>Clear clipboard</source>
        <translation>クリップボードを消去</translation>
    </message>
</context>
<context>
    <name>Compressor</name>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="40"/>
        <source>Dictionary Export Window</source>
        <translation>辞書の書き出し</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="43"/>
        <source>Archive</source>
        <translation>アーカイブ</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="43"/>
        <source>Dictionary</source>
        <translation>辞書</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="55"/>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="56"/>
        <source>Select None</source>
        <translation>選択解除</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="57"/>
        <source>Export</source>
        <translation>書き出す</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="166"/>
        <source>No dictionary is checked.</source>
        <translation>チェックされた辞書がありません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="169"/>
        <source>The dictionaries could not be exported to %1.</source>
        <translation>辞書を %1 に書き出せませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="176"/>
        <source>%1 is exported as last saved: its unsaved changes are not in the archive.</source>
        <translation>%1 は最後に保存した内容で書き出しました。保存していない変更はアーカイブに含まれていません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="179"/>
        <source>The dictionaries were exported to %1.</source>
        <translation>辞書を %1 に書き出しました。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="180"/>
        <source>No dictionary was exported to %1.</source>
        <translation>%1 にはどの辞書も書き出されませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="192"/>
        <source>%1 was left out: it is no longer in the dictionary list.</source>
        <translation>%1 は書き出していません: 辞書の一覧にもうありません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="194"/>
        <source>%1 was left out: the user dictionary has never been saved.</source>
        <translation>%1 は書き出していません: ユーザー辞書はまだ一度も保存されていません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="196"/>
        <source>%1 was left out: its file is missing.</source>
        <translation>%1 は書き出していません: ファイルが見つかりません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/Compressor.cpp" line="200"/>
        <source>%1 was left out: it has not been indexed yet.</source>
        <translation>%1 は書き出していません: まだ索引が作られていません。</translation>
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
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="106"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="108"/>
        <source>Re-index</source>
        <translation>索引を作り直す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="110"/>
        <source>Install...</source>
        <translation>インストール...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/DictionariesPage.cpp" line="219"/>
        <source>The dictionary was unloaded, but its file could not be moved or deleted: %1</source>
        <translation>辞書は外されましたが、そのファイルを移動または削除できませんでした: %1</translation>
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
        <translation>#</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="45"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="46"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="47"/>
        <source>Words</source>
        <translation>語数</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="48"/>
        <source>On</source>
        <translation>有効</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="49"/>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="50"/>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="51"/>
        <source>Lang</source>
        <translation>言語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="52"/>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="112"/>
        <source>Do you want to delete &apos;%1&apos; dictionary or  moved it into subdirectory &apos;Dicts/Unused&apos;?</source>
        <translation>辞書「%1」を削除しますか、それともサブフォルダ「Dicts/Unused」に移動しますか?</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="118"/>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="119"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictListData.cpp" line="120"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>DictTableMenu</name>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="113"/>
        <source>Show in File Manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="118"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="122"/>
        <source>Open in Yomira</source>
        <translation>Yomiraで開く</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="126"/>
        <source>Open in Text Editor</source>
        <translation>テキストエディタで開く</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="132"/>
        <source>Re-index</source>
        <translation>索引を作り直す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>%1 all selected</source>
        <translation>選択したすべてを%1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>Disable</source>
        <translation>無効にする</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="135"/>
        <source>Enable</source>
        <translation>有効にする</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/dictionaries/DictTableMenu.cpp" line="140"/>
        <source>Update %1</source>
        <translation>%1を更新</translation>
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
        <translation>名称未設定</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="104"/>
        <source>Documents of type %1 cannot be read.</source>
        <translation>%1 形式の書類は読み込めません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="123"/>
        <source>Documents of type %1 cannot be written.</source>
        <translation>%1 形式の書類は書き出せません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="160"/>
        <source>The document &quot;%1&quot; could not be saved as &quot;%2&quot;. %3</source>
        <translation>書類“%1”を“%2”として保存できませんでした。%3</translation>
    </message>
    <message>
        <location filename="../../src/documents/Document.cpp" line="211"/>
        <source>The document &quot;%1&quot; could not be reverted. %2</source>
        <translation>書類“%1”を保存時の状態に戻せませんでした。%2</translation>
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
        <translation>名称未設定</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentController.cpp" line="330"/>
        <source>The document &quot;%1&quot; could not be opened. It is not a readable PDF file.</source>
        <translation>書類“%1”を開けませんでした。読み込み可能な PDF ファイルではありません。</translation>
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
        <translation>&amp;ファイル</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="71"/>
        <source>&amp;Save</source>
        <translation>&amp;保存</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="74"/>
        <source>Save &amp;As...</source>
        <translation>&amp;別名で保存...</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="77"/>
        <source>Revert to Saved</source>
        <translation>保存時の状態に戻す</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="79"/>
        <source>&amp;Print...</source>
        <translation>&amp;プリント...</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="82"/>
        <source>&amp;Close</source>
        <translation>&amp;閉じる</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentWindow.cpp" line="97"/>
        <source>Do you want to save the changes you made in the document &quot;%1&quot;?</source>
        <translation>書類“%1”に加えた変更を保存しますか?</translation>
    </message>
</context>
<context>
    <name>EditableHeaderView</name>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="30"/>
        <source>Rename column</source>
        <translation>列の名前を変更</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="33"/>
        <source>No Header Line</source>
        <translation>見出し行なし</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/EditableHeaderView.cpp" line="33"/>
        <source>Has Header Line</source>
        <translation>見出し行あり</translation>
    </message>
</context>
<context>
    <name>Encodings</name>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="18"/>
        <source>Mac Roman</source>
        <translation>Mac 欧文</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="20"/>
        <source>Mac Japanese</source>
        <translation>Mac 日本語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="22"/>
        <source>Mac Korean</source>
        <translation>Mac 韓国語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="24"/>
        <source>Mac Cyrillic</source>
        <translation>Mac キリル文字</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="26"/>
        <source>Mac Central European</source>
        <translation>Mac 中欧</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="28"/>
        <source>Mac Ukrainian</source>
        <translation>Mac ウクライナ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="30"/>
        <source>Unicode (UTF-16)</source>
        <translation>Unicode (UTF-16)</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="32"/>
        <source>ISO Latin 1</source>
        <translation>ISO ラテン 1</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="34"/>
        <source>ISO Latin 2</source>
        <translation>ISO ラテン 2</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="36"/>
        <source>ISO Latin 3</source>
        <translation>ISO ラテン 3</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="38"/>
        <source>ISO Latin 4</source>
        <translation>ISO ラテン 4</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="40"/>
        <source>ISO Latin Cyrillic</source>
        <translation>ISO キリル文字</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="42"/>
        <source>ISO Arabic</source>
        <translation>ISO アラビア語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="44"/>
        <source>ISO Greek</source>
        <translation>ISO ギリシャ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="46"/>
        <source>ISO Hebrew</source>
        <translation>ISO ヘブライ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="48"/>
        <source>ISO Latin 5</source>
        <translation>ISO ラテン 5</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="50"/>
        <source>ISO Latin 6</source>
        <translation>ISO ラテン 6</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="52"/>
        <source>ISO Thai</source>
        <translation>ISO タイ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="54"/>
        <source>ISO Latin 7</source>
        <translation>ISO ラテン 7</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="56"/>
        <source>ISO Latin 8</source>
        <translation>ISO ラテン 8</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="58"/>
        <source>ISO Latin 9</source>
        <translation>ISO ラテン 9</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="60"/>
        <source>DOS Arabic</source>
        <translation>DOS アラビア語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="62"/>
        <source>DOS Thai</source>
        <translation>DOS タイ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="64"/>
        <source>DOS Japanese</source>
        <translation>DOS 日本語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="66"/>
        <source>DOS Korean</source>
        <translation>DOS 韓国語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="68"/>
        <source>DOS Traditional Chinese</source>
        <translation>DOS 繁体字中国語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="70"/>
        <source>Windows Latin 1</source>
        <translation>Windows ラテン 1</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="72"/>
        <source>Windows Latin 2</source>
        <translation>Windows ラテン 2</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="74"/>
        <source>Windows Cyrillic</source>
        <translation>Windows キリル文字</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="76"/>
        <source>Windows Greek</source>
        <translation>Windows ギリシャ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="78"/>
        <source>Windows Latin 5</source>
        <translation>Windows ラテン 5</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="80"/>
        <source>Windows Hebrew</source>
        <translation>Windows ヘブライ語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="82"/>
        <source>Windows Arabic</source>
        <translation>Windows アラビア語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="84"/>
        <source>Windows Baltic</source>
        <translation>Windows バルト言語</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="86"/>
        <source>Windows Vietnamese</source>
        <translation>Windows ベトナム語</translation>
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
        <translation>NextStep ラテン</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="117"/>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="119"/>
        <source>UTF-16 big-endian</source>
        <translation>UTF-16 ビッグエンディアン</translation>
    </message>
    <message>
        <location filename="../../src/japanese/EncodingTable.cpp" line="121"/>
        <source>UTF-16 little-endian</source>
        <translation>UTF-16 リトルエンディアン</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="19"/>
        <source>Auto detect</source>
        <translation>自動判別</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="201"/>
        <source>encoding</source>
        <translation>エンコーディング</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="243"/>
        <source>Dictionary encoding:</source>
        <translation>辞書のエンコーディング:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="259"/>
        <source>Text encoding:</source>
        <translation>テキストエンコーディング:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="273"/>
        <source>Input encoding:</source>
        <translation>入力エンコーディング:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="274"/>
        <source>Output encoding:</source>
        <translation>出力エンコーディング:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="275"/>
        <source>Output file:</source>
        <translation>出力ファイル:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="285"/>
        <source>First language:</source>
        <translation>第 1 言語:</translation>
    </message>
    <message>
        <location filename="../../src/japanese/gui/EncodingMenus.cpp" line="286"/>
        <source>Second language:</source>
        <translation>第 2 言語:</translation>
    </message>
</context>
<context>
    <name>ExtTextView</name>
    <message>
        <location filename="../../src/documents/ExtTextView.cpp" line="197"/>
        <source>Change Font</source>
        <translation>フォントを変更</translation>
    </message>
</context>
<context>
    <name>ExtraView</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/ExtraView.cpp" line="469"/>
        <source>Handwriting</source>
        <translation>手書き</translation>
    </message>
</context>
<context>
    <name>FileController</name>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Lines</source>
        <translation>行</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Entries</source>
        <translation>項目</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="24"/>
        <source>Hexadecimal</source>
        <translation>16 進数</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/FileController.cpp" line="25"/>
        <source>Search</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>FontPanel</name>
    <message>
        <location filename="../../src/documents/FontPanel.cpp" line="21"/>
        <source>Fonts</source>
        <translation>フォント</translation>
    </message>
</context>
<context>
    <name>HWView</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="397"/>
        <source>Segment database</source>
        <translation>セグメントデータベース</translation>
    </message>
</context>
<context>
    <name>HandWriter</name>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="80"/>
        <source>erase last stroke</source>
        <translation>最後の画を消す</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="81"/>
        <source>recognize</source>
        <translation>認識</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriter.cpp" line="82"/>
        <source>erase all</source>
        <translation>すべて消す</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/gui/HandWriterDrawing.cpp" line="51"/>
        <source>Draw Here</source>
        <translation>ここに書く</translation>
    </message>
</context>
<context>
    <name>InstallPanel</name>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="26"/>
        <source>Install Dictionary</source>
        <translation>辞書のインストール</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="44"/>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/InstallPanel.cpp" line="44"/>
        <source>Open</source>
        <translation>開く</translation>
    </message>
</context>
<context>
    <name>JLPTPage</name>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="360"/>
        <source>No JLPT data file</source>
        <translation>JLPT データファイルがありません</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="362"/>
        <source>%1 has no words</source>
        <translation>%1 には単語がありません</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="390"/>
        <source>%1 [%2] of %3</source>
        <translation>%1 [%2] / %3</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="394"/>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="307"/>
        <source>Do you want to clear the learned marks of the list &quot;%1&quot;?</source>
        <translation>リスト“%1”の覚えた印をすべて消しますか?</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="308"/>
        <source>Clear Marks</source>
        <translation>印を消す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="311"/>
        <source>Marked learned: %1 of its %2 words. The marks cannot be restored.</source>
        <translation>覚えた印のある単語: %2語中%1語。消した印は元に戻せません。</translation>
    </message>
</context>
<context>
    <name>JLPTPlayer</name>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="38"/>
        <source>JLPT Player</source>
        <translation>JLPT プレーヤー</translation>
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
        <translation>再生</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="74"/>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="75"/>
        <source>Pause after each recording</source>
        <translation>各録音の後の間隔</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="81"/>
        <source>Entries played before the block starts again, one earlier</source>
        <translation>ひとつ前から繰り返すまでに再生する項目数</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="88"/>
        <source>Filter</source>
        <translation>フィルタ</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="94"/>
        <source>Pause:</source>
        <translation>間隔:</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="96"/>
        <source>Block:</source>
        <translation>ブロック:</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/JLPTPlayer.cpp" line="202"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>JMDictPrefs</name>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="37"/>
        <source>JMDict Langiage Selector</source>
        <translation>JMDict 言語の選択</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="52"/>
        <source>All active</source>
        <translation>すべて有効</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/gui/JMDictPrefs.cpp" line="59"/>
        <source>English language is always active.

&lt;All active&gt; check box status does not affect the on-off state of other boxes.

When  &lt;All active&gt; check box is unselected, active languages are defined by the individual boxes.  </source>
        <translation>英語は常に有効です。

&lt;すべて有効&gt; の状態は他のチェックボックスのオン・オフを変えません。

&lt;すべて有効&gt; を外すと、有効な言語は個々のチェックボックスで決まります。</translation>
    </message>
</context>
<context>
    <name>KvgView</name>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="112"/>
        <source>colorize the strokes</source>
        <translation>画を色分けする</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="113"/>
        <source>show stroke indices</source>
        <translation>画の番号を表示</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="114"/>
        <source>animate stroke drawing</source>
        <translation>書き順をアニメーション表示</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="115"/>
        <source>previous kanji</source>
        <translation>前の漢字</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/KvgView.cpp" line="116"/>
        <source>next kanji</source>
        <translation>次の漢字</translation>
    </message>
</context>
<context>
    <name>LineSpacingView</name>
    <message>
        <location filename="../../src/documents/LineSpacingView.cpp" line="21"/>
        <source>Extra Line Spacing :</source>
        <translation>行間の追加:</translation>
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
        <translation>前へ</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="36"/>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="41"/>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="43"/>
        <source>Zoom In</source>
        <translation>拡大</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="46"/>
        <source>Translate</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="47"/>
        <source>Edit Annotations</source>
        <translation>注釈を編集</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="50"/>
        <source>New Annotation</source>
        <translation>新規注釈</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Free Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Highlight</source>
        <translation>ハイライト</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="52"/>
        <source>Square</source>
        <translation>四角形</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Line</source>
        <translation>線</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="53"/>
        <source>Ink</source>
        <translation>手書き</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="60"/>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="73"/>
        <source>&amp;File</source>
        <translation>&amp;ファイル</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="74"/>
        <source>Save As…</source>
        <translation>別名で保存…</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="75"/>
        <source>Save As Text</source>
        <translation>テキストとして保存</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="76"/>
        <source>Print…</source>
        <translation>プリント…</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="78"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="97"/>
        <source> %1 / %2 </source>
        <translation> %1 / %2 </translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfDocument.cpp" line="122"/>
        <source>The file is not a readable PDF document.</source>
        <translation>このファイルは読み込み可能な PDF 書類ではありません。</translation>
    </message>
</context>
<context>
    <name>PdfViewEdit</name>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="34"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="36"/>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="37"/>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="97"/>
        <source>Translate</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewLookup.cpp" line="52"/>
        <source>Search in Yomira: %1</source>
        <translation>Yomira で検索: %1</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="145"/>
        <source>The document could not be saved as &quot;%1&quot;.</source>
        <translation>書類を“%1”として保存できませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="162"/>
        <source>Save As</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="162"/>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF 書類 (*.pdf)</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="179"/>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”はすでに存在します。置き換えますか?</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="180"/>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="180"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="189"/>
        <source>The text could not be saved as &quot;%1&quot;. %2</source>
        <translation>テキストを“%1”として保存できませんでした。%2</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="218"/>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="229"/>
        <source>The document could not be printed.</source>
        <translation>文書を印刷できませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/documents/pdf/PdfViewSaving.cpp" line="224"/>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <location filename="../../src/engine/gui/ProgressWindow.cpp" line="63"/>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <location filename="../../src/engine/gui/ProgressWindow.cpp" line="69"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <location filename="../../src/documents/DocumentPanels.cpp" line="60"/>
        <source>File format:</source>
        <translation>ファイル形式:</translation>
    </message>
    <message>
        <location filename="../../src/documents/DocumentPanels.cpp" line="65"/>
        <source>Text encoding:</source>
        <translation>テキストエンコーディング:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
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
        <translation>認識エンジン（開発者用）</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="127"/>
        <source>Log</source>
        <translation>ログ</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="175"/>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="176"/>
        <source>Database</source>
        <translation>データベース</translation>
    </message>
    <message>
        <location filename="../../src/handwriting/imaging/gui/HWView.cpp" line="184"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>リンクの場所をコピー(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <location filename="../../src/documents/RtfReader.cpp" line="345"/>
        <source>The file is not in the RTF format.</source>
        <translation>このファイルは RTF 形式ではありません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/RtfReader.cpp" line="353"/>
        <source>The RTF groups are nested too deeply.</source>
        <translation>RTF のグループの入れ子が深すぎます。</translation>
    </message>
</context>
<context>
    <name>SaveChangesQuestion</name>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../../src/util/process/SaveChangesQuestion.cpp" line="10"/>
        <source>Don&apos;t Save</source>
        <translation>保存しない</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="14"/>
        <source>Search</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>StrokeAnanlyzer</name>
    <message>
        <location filename="../../src/handwriting/imaging/gui/StrokeAnanlyzer.cpp" line="195"/>
        <source>Stroke Analyser (developer)</source>
        <translation>画分析（開発者用）</translation>
    </message>
</context>
<context>
    <name>StrokeView</name>
    <message>
        <location filename="../../src/kanji/gui/StrokeView.cpp" line="182"/>
        <source>Stroke order N/A</source>
        <translation>書き順データなし</translation>
    </message>
</context>
<context>
    <name>StrokeViewer</name>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="55"/>
        <source>not traced</source>
        <translation>未トレース</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="72"/>
        <source>Stroke Colours</source>
        <translation>画の色</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="78"/>
        <source>Kanji</source>
        <translation>漢字</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="82"/>
        <source>Process</source>
        <translation>処理</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="84"/>
        <source>Process All</source>
        <translation>すべて処理</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="86"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="115"/>
        <source>No pages.</source>
        <translation>ページがありません。</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="130"/>
        <source>%n kanji in the catalogue.</source>
        <translation>
            <numerusform>カタログに %n 字の漢字。</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="159"/>
        <source>%1 is not in the catalogue.</source>
        <translation>%1 はカタログにありません。</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="207"/>
        <source>%1: colour %2 learnt, %n stroke(s) traced.</source>
        <translation>
            <numerusform>%1: 色 %2 を学習、%n 画をトレースしました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="212"/>
        <source>%1: %n stroke(s) traced.</source>
        <translation>
            <numerusform>%1: %n 画をトレースしました。</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="215"/>
        <source>%1 refused: its cell holds not exactly one colour more than the %2 known.</source>
        <translation>%1 は拒否されました: セルの色が既知の %2 色よりちょうど 1 色多くありません。</translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="264"/>
        <source>no data folder</source>
        <translation>データフォルダがありません</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="266"/>
        <source>Saved %n kanji to %1.</source>
        <translation>
            <numerusform>%n 字の漢字を %1 に保存しました。</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/kanji/gui/StrokeViewer.cpp" line="268"/>
        <source>Not saved: %1</source>
        <translation>保存されませんでした: %1</translation>
    </message>
</context>
<context>
    <name>TabBarClippedPopUpButton</name>
    <message>
        <location filename="../../src/widgets/tabs/TabBarClippedPopUpButton.cpp" line="15"/>
        <source>More tabs</source>
        <translation>その他のタブ</translation>
    </message>
</context>
<context>
    <name>TabBarView</name>
    <message>
        <location filename="../../src/widgets/tabs/TabBarView.cpp" line="75"/>
        <source>Tabs</source>
        <translation>タブ</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabBarView.cpp" line="89"/>
        <source>New Tab</source>
        <translation>新規タブ</translation>
    </message>
</context>
<context>
    <name>TextDocument</name>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="133"/>
        <source>Flat RTFD data cannot be read; open the .rtfd package instead.</source>
        <translation>フラットな RTFD データは読み込めません。代わりに .rtfd パッケージを開いてください。</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="138"/>
        <source>Documents of type %1 cannot be read.</source>
        <translation>%1 形式の書類は読み込めません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="151"/>
        <source>A text document is read from a file.</source>
        <translation>テキスト書類はファイルから読み込む必要があります。</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="159"/>
        <source>The text is in none of the encodings tried.</source>
        <translation>試したどのエンコーディングでもテキストを読み込めませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="173"/>
        <source>The file holds no HTML text that can be shown.</source>
        <translation>このファイルには表示できる HTML テキストがありません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="336"/>
        <source>&quot;%1&quot; holds characters that %2 cannot hold: %3
Do you want to save it in UTF-8?</source>
        <translation>“%1”には %2 で表せない文字があります: %3
UTF-8 で保存しますか?</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="340"/>
        <source>Save in UTF-8</source>
        <translation>UTF-8 で保存</translation>
    </message>
    <message>
        <location filename="../../src/documents/TextPane.cpp" line="341"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>UnzipThread</name>
    <message>
        <location filename="../../src/dictmanager/archive/UnzipThread.cpp" line="19"/>
        <source>Unpacking</source>
        <translation>展開中</translation>
    </message>
</context>
<context>
    <name>UserDictModel</name>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="391"/>
        <location filename="../../src/study/UserDictModel.cpp" line="107"/>
        <source>The user dictionary could not be saved to %1.</source>
        <translation>ユーザー辞書を %1 に保存できませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="101"/>
        <source>User dictionary was modified. Do you want to save it?</source>
        <translation>ユーザー辞書が変更されています。保存しますか?</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="274"/>
        <source>Maximal size of userDict is 6000 entries.</source>
        <translation>ユーザー辞書に登録できるのは 6000 語までです。</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictModel.cpp" line="281"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/study/UserDictFile.cpp" line="183"/>
        <source>Some text of the user dictionary file could not be read (text that is not UTF-8, a NUL byte, a line too long or a sixth field): the file as it was is kept as %1.</source>
        <translation>ユーザー辞書ファイルの一部を読み取れませんでした (UTF-8 でないテキスト、NUL バイト、長すぎる行、6 番目の欄): 元のファイルは %1 として残してあります。</translation>
    </message>
</context>
<context>
    <name>UserDictPanel</name>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="23"/>
        <source>Add Word</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="24"/>
        <source>Adds a row (Ctrl+K)</source>
        <translation>行を追加します (Ctrl+K)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="25"/>
        <source>Import...</source>
        <translation>取り込み...</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="26"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictPanel.cpp" line="32"/>
        <source>Find</source>
        <translation>検索</translation>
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
        <translation>単語</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="19"/>
        <source>Reading</source>
        <translation>読み</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="20"/>
        <source>Part of Speech</source>
        <translation>品詞</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="21"/>
        <source>Translation</source>
        <translation>訳</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="22"/>
        <source>Comment</source>
        <translation>コメント</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictTableModel.cpp" line="66"/>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>UserDictView</name>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="254"/>
        <source>1 word</source>
        <translation>1 語</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/study/gui/UserDictView.cpp" line="256"/>
        <source>%n words</source>
        <translation>
            <numerusform>%n 語</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="374"/>
        <source>Nothing to import</source>
        <translation>取り込む単語はありません</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="392"/>
        <source>One line reads neither as UTF-8 nor in the file&apos;s encoding and is not imported.</source>
        <translation>1 行は UTF-8 としてもファイルのエンコーディングでも読めないため、取り込みませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="392"/>
        <source>%1 lines read neither as UTF-8 nor in the file&apos;s encoding and are not imported.</source>
        <translation>%1 行は UTF-8 としてもファイルのエンコーディングでも読めないため、取り込みませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="379"/>
        <source>Lines longer than the user dictionary holds (%1 bytes) are not imported: </source>
        <translation>ユーザー辞書に収まる長さ（%1 バイト）を超える行は取り込みませんでした: </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="379"/>
        <source>One word is successfully imported</source>
        <translation>1 語を取り込みました</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="380"/>
        <source>%1 words are successfully imported</source>
        <translation>%1 語を取り込みました</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="381"/>
        <source>Save UserDict</source>
        <translation>ユーザー辞書を保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="381"/>
        <source>Save later</source>
        <translation>後で保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="374"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="448"/>
        <source>Add Word</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="455"/>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="456"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="457"/>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="458"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="365"/>
        <source>Import User Dictionary</source>
        <translation>ユーザー辞書の取り込み</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="365"/>
        <source>User dictionaries (*.utf8);;All files (*)</source>
        <translation>ユーザー辞書 (*.utf8);;すべてのファイル (*)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="83"/>
        <source>and %1 more</source>
        <translation>ほか %1 行</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="400"/>
        <source>The user dictionary takes new words up to %1 entries; one line is not imported: </source>
        <translation>ユーザー辞書に新しい語を追加できるのは %1 件までです。次の 1 行は取り込みませんでした: </translation>
    </message>
    <message>
        <location filename="../../src/study/gui/UserDictView.cpp" line="403"/>
        <source>The user dictionary takes new words up to %1 entries; %2 lines are not imported: </source>
        <translation>ユーザー辞書に新しい語を追加できるのは %1 件までです。次の %2 行は取り込みませんでした: </translation>
    </message>
</context>
<context>
    <name>ViewerView</name>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="148"/>
        <source>The path is too long for the viewer.</source>
        <translation>パスが長すぎてビューアで開けません。</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="179"/>
        <source>Can not be shown in viewer</source>
        <translation>ビューアでは表示できません</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="291"/>
        <source>error in line %1。Try to re-index dictionary.</source>
        <translation>%1 行目にエラーがあります。辞書のインデックスを作り直してください。</translation>
    </message>
    <message>
        <location filename="../../src/documents/viewer/ViewerView.cpp" line="369"/>
        <source>Length=%1 (%2), line %3 of %4</source>
        <translation>長さ=%1 (%2)、%4 行中 %3 行目</translation>
    </message>
</context>
<context>
    <name>WebErrors</name>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="21"/>
        <source>An unknown error occurred.</source>
        <translation>不明なエラーが起きました。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="23"/>
        <source>URL is not valid.</source>
        <translation>URL が正しくありません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="24"/>
        <location filename="../../src/gui/core/WebErrors.cpp" line="26"/>
        <source>ErrorUnsupportedURL</source>
        <translation>この URL には対応していません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="25"/>
        <location filename="../../src/gui/core/WebErrors.cpp" line="27"/>
        <source>ErrorUnsupportedURLInfo</source>
        <translation>Yomira はこの種類の URL を開けません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="29"/>
        <source>Network connection is lost</source>
        <translation>ネットワーク接続が切れました</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="30"/>
        <source>DNS lookup failed</source>
        <translation>DNS の参照に失敗しました</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="31"/>
        <source>Too many HTTP redirects.</source>
        <translation>HTTP のリダイレクトが多すぎます。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="33"/>
        <source>Resource is unavailable.</source>
        <translation>リソースを利用できません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="36"/>
        <source>Not connected to Internet.</source>
        <translation>インターネットに接続されていません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="38"/>
        <source>Redirect to non existent location.</source>
        <translation>存在しない場所にリダイレクトされました。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="39"/>
        <source>Server response is bad.</source>
        <translation>サーバの応答が正しくありません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="42"/>
        <source>Authentication cancelled.</source>
        <translation>認証がキャンセルされました。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="44"/>
        <source>Authentication is required.</source>
        <translation>認証が必要です。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="45"/>
        <source>File does not exist.</source>
        <translation>ファイルが存在しません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="47"/>
        <source>File is a directory.</source>
        <translation>ファイルはフォルダです。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="50"/>
        <source>No permissions to read file.</source>
        <translation>ファイルを読み込む権限がありません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="52"/>
        <source>The certificate for this server has expired or is not yet valid.</source>
        <translation>このサーバの証明書は有効期限が切れているか、まだ有効になっていません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="54"/>
        <source>The certificate for this server has expired or is not yet valid. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>このサーバの証明書は有効期限が切れているか、まだ有効になっていません。別のサーバになりすましたサーバに接続しようとしている可能性があり、機密情報が危険にさらされるおそれがあります。それでもこのサーバに接続しますか?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="59"/>
        <source>The certificate for this server is invalid.</source>
        <translation>このサーバの証明書は無効です。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="60"/>
        <source>The certificate for this server is invalid. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>このサーバの証明書は無効です。別のサーバになりすましたサーバに接続しようとしている可能性があり、機密情報が危険にさらされるおそれがあります。それでもこのサーバに接続しますか?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="65"/>
        <source>The certificate for this server was signed by an unknown certifying authority.</source>
        <translation>このサーバの証明書は不明な認証局によって署名されています。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="67"/>
        <source>The certificate for this server was signed by an unknown certifying authority. You might be connecting to a server that is pretending which could put your confidential information at risk. Would you like to connect to the server anyway?</source>
        <translation>このサーバの証明書は不明な認証局によって署名されています。別のサーバになりすましたサーバに接続しようとしている可能性があり、機密情報が危険にさらされるおそれがあります。それでもこのサーバに接続しますか?</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="73"/>
        <source>Could not load from network.</source>
        <translation>ネットワークから読み込めませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="77"/>
        <source>Can’t show MIME type.</source>
        <translation>この MIME タイプは表示できません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="78"/>
        <source>Can’t show URL.</source>
        <translation>この URL は表示できません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="79"/>
        <source>Java is unavailable.</source>
        <translation>Java は利用できません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="99"/>
        <source>(Unknown URL)</source>
        <translation>(不明な URL)</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="106"/>
        <source>Request is cancelled.</source>
        <translation>要求はキャンセルされました。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="108"/>
        <source>Request is timed out.</source>
        <translation>要求がタイムアウトしました。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="109"/>
        <source>Yomira can’t open the page “%1” because of timeout.</source>
        <translation>タイムアウトしたため、Yomira はページ“%1”を開けません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="114"/>
        <source>Can’t find the host.</source>
        <translation>ホストが見つかりません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="115"/>
        <source>Yomira can’t open the page “%1” because it can’t find the host “%2”.</source>
        <translation>ホスト“%2”が見つからないため、Yomira はページ“%1”を開けません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="120"/>
        <source>Can’t connect to host.</source>
        <translation>ホストに接続できません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/WebErrors.cpp" line="121"/>
        <source>Yomira can’t connect to the page “%1” becuase it can’t connect to the host “%2”.</source>
        <translation>ホスト“%2”に接続できないため、Yomira はページ“%1”に接続できません。</translation>
    </message>
</context>
<context>
    <name>WordList</name>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="44"/>
        <source>The file is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="46"/>
        <source>The file is too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="48"/>
        <source>The numbered list could not be converted</source>
        <translation>番号付きリストを変換できませんでした</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="51"/>
        <source>The file cannot be read</source>
        <translation>ファイルを読み込めません</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="150"/>
        <source>List name</source>
        <translation>リスト名</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="175"/>
        <source>Word List</source>
        <translation>単語リスト</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="194"/>
        <source>&amp;File</source>
        <translation>&amp;ファイル</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="195"/>
        <source>&amp;Save</source>
        <translation>&amp;保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="197"/>
        <source>Save &amp;As…</source>
        <translation>&amp;別名で保存…</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="200"/>
        <source>&amp;Close</source>
        <translation>&amp;閉じる</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="202"/>
        <source>&amp;Edit</source>
        <translation>&amp;編集</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="203"/>
        <source>&amp;Undo</source>
        <translation>&amp;取り消す</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="205"/>
        <source>&amp;Redo</source>
        <translation>&amp;やり直す</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="211"/>
        <source>Cu&amp;t</source>
        <translation>&amp;カット</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="213"/>
        <source>&amp;Delete</source>
        <translation>&amp;削除</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="216"/>
        <source>Change &amp;Font…</source>
        <translation>&amp;フォントを変更…</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="327"/>
        <source>Words=%1 (%2 undecoded)</source>
        <translation>語数=%1（未解読 %2）</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="328"/>
        <source>Words=%1</source>
        <translation>単語数: %1</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="329"/>
        <source>Lines that did not decode are shown with � and saved as they were read.</source>
        <translation>解読できなかった行は � で表示され、読み込んだとおりに保存されます。</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="339"/>
        <location filename="../../src/study/gui/WordList.cpp" line="357"/>
        <source>The word list could not be saved to %1.</source>
        <translation>単語リストを %1 に保存できませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="444"/>
        <source>Row %1 of the word list &quot;%2&quot; holds characters that %3 cannot hold: %4
Do you want to save the list in UTF-8?</source>
        <translation>単語リスト「%2」の %1 行目には %3 で表せない文字があります: %4
単語リストを UTF-8 で保存しますか?</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="450"/>
        <source>Save in UTF-8</source>
        <translation>UTF-8 で保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="450"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
        <translation>別名で保存</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="348"/>
        <source>Text files (*.txt)</source>
        <translation>テキストファイル (*.txt)</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="313"/>
        <source>Do you want to save the changes you made in the word list &quot;%1&quot;?</source>
        <translation>単語リスト“%1”に加えた変更を保存しますか?</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="387"/>
        <source>Add Row Above</source>
        <translation>上に行を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="388"/>
        <source>Add Row Below</source>
        <translation>下に行を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="390"/>
        <source>Add Column Before</source>
        <translation>前に列を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="391"/>
        <source>Add Column After</source>
        <translation>後ろに列を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="393"/>
        <source>Duplicate Row</source>
        <translation>行を複製</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="394"/>
        <source>Delete Row</source>
        <translation>行を削除</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordList.cpp" line="396"/>
        <location filename="../../src/study/gui/WordList.cpp" line="455"/>
        <source>Change Font</source>
        <translation>フォントを変更</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordListRowCommands.cpp" line="20"/>
        <source>Add Line</source>
        <translation>行を追加</translation>
    </message>
    <message>
        <location filename="../../src/study/gui/WordListRowCommands.cpp" line="26"/>
        <source>Remove Line</source>
        <translation>行を削除</translation>
    </message>
</context>
<context>
    <name>Yomira</name>
    <message>
        <source>No audio output is available.</source>
        <translation>オーディオ出力がありません。</translation>
    </message>
    <message>
        <location filename="../../src/dictset/Indexer.cpp"/>
        <source>Indexed and added: %1</source>
        <translation>索引を作成して追加しました: %1</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>%1 in Dicts is not read: its name says no dictionary kind.</source>
        <translation>Dicts の %1 は読み込まれません: 名前から辞書の種類が分かりません。</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>%1 in Dicts are not read: their names say no dictionary kind.</source>
        <translation>Dicts の %1 は読み込まれません: 名前から辞書の種類が分かりません。</translation>
    </message>
    <message>
        <location filename="../../src/dictset/DictCenter.cpp"/>
        <source>An EDICT file&apos;s name begins with &quot;edict&quot;, a names file&apos;s with &quot;enamdict&quot;, a kanji file&apos;s with &quot;kanjidic&quot;; a tab-separated word list ends in &quot;.txt&quot;, StarDict files in &quot;.ifo&quot;, &quot;.idx&quot; and &quot;.dict&quot; (README: Adding dictionaries).</source>
        <translation>EDICT ファイルの名前は「edict」、人名辞書は「enamdict」、漢字辞書は「kanjidic」で始めます。タブ区切りの単語リストは「.txt」、StarDict のファイルは「.ifo」「.idx」「.dict」で終わります (README: 辞書の追加)。</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp"/>
        <source>Translate the page with a web translator (web pages only: local files and addresses stay on this computer)</source>
        <translation>ウェブ翻訳でページを翻訳します (ウェブページのみ: ローカルのファイルやアドレスはこのコンピューターの外に送られません)</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp"/>
        <source>Translation works on web pages: local files and addresses are not sent to a web service.</source>
        <translation>翻訳はウェブページでのみ使えます: ローカルのファイルやアドレスはウェブサービスに送られません。</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="192"/>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="72"/>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="73"/>
        <source>Open...</source>
        <translation>開く...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="74"/>
        <source>Open Location</source>
        <translation>場所を開く</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="502"/>
        <source>Export Dictionaries...</source>
        <translation>辞書を書き出す...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="76"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="77"/>
        <source>Close All</source>
        <translation>すべてを閉じる</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="78"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="79"/>
        <source>Save As...</source>
        <translation>別名で保存...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="82"/>
        <source>Convert Text File...</source>
        <translation>テキストファイルを変換...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="85"/>
        <source>Print...</source>
        <translation>プリント...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="87"/>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="193"/>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="91"/>
        <source>Undo</source>
        <translation>取り消す</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="81"/>
        <source>Install Dictionary...</source>
        <translation>辞書をインストール...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="83"/>
        <source>Get Info</source>
        <translation>情報を見る</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="92"/>
        <source>Redo</source>
        <translation>やり直す</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="94"/>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="95"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="262"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="96"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="267"/>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="97"/>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="99"/>
        <source>Find...</source>
        <translation>検索...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="100"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="32"/>
        <source>Find Next</source>
        <translation>次を検索</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="101"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="31"/>
        <source>Find Previous</source>
        <translation>前を検索</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="102"/>
        <source>Use Selection for Find</source>
        <translation>選択部分を検索に使用</translation>
    </message>
    <message>
        <source>Edit Mode</source>
        <translation>編集モード</translation>
    </message>
    <message>
        <source>Headword Mode</source>
        <translation>見出し語モード</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="105"/>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="128"/>
        <source>Last Kanji</source>
        <translation>最近の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="129"/>
        <source>All Kanji</source>
        <translation>すべての漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="130"/>
        <source>Most Used Kanji</source>
        <translation>よく使う漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="131"/>
        <source>Radicals</source>
        <translation>部首</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="132"/>
        <source>Kanji of the Components</source>
        <translation>部品の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="133"/>
        <source>Kanji with Stroke Order</source>
        <translation>筆順のある漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="135"/>
        <source>Grade 1 Kanji</source>
        <translation>1年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="136"/>
        <source>Grade 2 Kanji</source>
        <translation>2年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="137"/>
        <source>Grade 3 Kanji</source>
        <translation>3年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="138"/>
        <source>Grade 4 Kanji</source>
        <translation>4年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="139"/>
        <source>Grade 5 Kanji</source>
        <translation>5年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="140"/>
        <source>Grade 6 Kanji</source>
        <translation>6年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="141"/>
        <source>General Use Kanji</source>
        <translation>常用漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="142"/>
        <source>Kanji Used in Names</source>
        <translation>人名用漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="144"/>
        <source>Kana Table</source>
        <translation>かな表</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="145"/>
        <source>Verb Conjugation Table</source>
        <translation>動詞活用表</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="147"/>
        <source>Kanji Search Page</source>
        <translation>漢字検索ページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="148"/>
        <source>Word Search Page</source>
        <translation>単語検索ページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="149"/>
        <source>Text Page</source>
        <translation>テキストページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="150"/>
        <source>User Dictionary Page</source>
        <translation>ユーザー辞書ページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="151"/>
        <source>Word List Page</source>
        <translation>単語リストページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="152"/>
        <source>Web Page</source>
        <translation>ウェブページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="153"/>
        <source>Dictionaries Page</source>
        <translation>辞書ページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="147"/>
        <source>Viewer Page</source>
        <translation>ビューアページ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="176"/>
        <source>Stroke Colours</source>
        <translation>画の色</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="177"/>
        <source>Handwriting Recogniser</source>
        <translation>手書き認識</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="178"/>
        <source>Stroke Analyser</source>
        <translation>画分析</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="507"/>
        <source>Export StarDict As Text...</source>
        <translation>StarDict をテキストとして書き出す...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="514"/>
        <source>Start Speaking</source>
        <translation>読み上げを開始</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="520"/>
        <source>Romaji To Hiragana</source>
        <translation>ローマ字をひらがなに</translation>
    </message>
    <message>
        <source>EDICT Word Lists</source>
        <translation>EDICT 単語リスト</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="194"/>
        <source>Display</source>
        <translation>表示</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="110"/>
        <location filename="../../src/app/PagesToolbarCommands.cpp" line="45"/>
        <source>Show Toolbar</source>
        <translation>ツールバーを表示</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="111"/>
        <source>Make Text Bigger</source>
        <translation>文字を大きく</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="112"/>
        <source>Make Text Smaller</source>
        <translation>文字を小さく</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="113"/>
        <source>Reload Page</source>
        <translation>ページを再読み込み</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="115"/>
        <source>Show Downloads</source>
        <translation>ダウンロードを表示</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="116"/>
        <source>Show Cache</source>
        <translation>キャッシュを表示</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="252"/>
        <source>Text Encoding</source>
        <translation>テキストエンコーディング</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="255"/>
        <source>Web Browser</source>
        <translation>Web ブラウザ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="118"/>
        <source>Empty Cache...</source>
        <translation>キャッシュを空にする...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="196"/>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="157"/>
        <source>Clear History</source>
        <translation>履歴を消去</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="198"/>
        <source>Bookmarks</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="199"/>
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>開発者</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="169"/>
        <source>Minimize</source>
        <translation>しまう</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="170"/>
        <source>Zoom</source>
        <translation>拡大/縮小</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="200"/>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="182"/>
        <source>Yomira Help</source>
        <translation>Yomira ヘルプ</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="183"/>
        <source>Yomira Web Site</source>
        <translation>Yomira の Web サイト</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="184"/>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="250"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="40"/>
        <source>Dictionaries</source>
        <translation>辞書</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="185"/>
        <source>Download Dictionaries</source>
        <translation>辞書をダウンロード</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="187"/>
        <source>Check for Updates...</source>
        <translation>アップデートを確認...</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="188"/>
        <source>About Yomira</source>
        <translation>Yomira について</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="239"/>
        <source>Downloads are in progress.</source>
        <translation>ダウンロード中です。</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="242"/>
        <source>Yomira is currently downloading %1 files. Are you sure you want to quit?</source>
        <translation>Yomira は現在 %1 個のファイルをダウンロードしています。終了してもよろしいですか?</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="186"/>
        <source>Are you sure you want to empty the cache?</source>
        <translation>キャッシュを空にしてもよろしいですか?</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="188"/>
        <source>Yomira saves the contents of web pages you open in a cache so that it’s faster to visit them again.</source>
        <translation>Yomira は開いた Web ページの内容をキャッシュに保存し、次回より速く表示できるようにしています。</translation>
    </message>
    <message>
        <location filename="../../src/app/AppDelegate.cpp" line="192"/>
        <source>Empty</source>
        <translation>空にする</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="77"/>
        <location filename="../../src/app/TranscodeCommand.cpp" line="103"/>
        <source>Convert Text File</source>
        <translation>テキストファイルを変換</translation>
    </message>
    <message>
        <location filename="../../src/util/process/ReplaceFileQuestion.cpp" line="12"/>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”はすでに存在します。置き換えますか?</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="11"/>
        <source>Do you want to revert to the most recently saved version of the document &quot;%1&quot;?</source>
        <translation>書類“%1”を最後に保存した状態に戻しますか?</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="14"/>
        <source>Revert</source>
        <translation>戻す</translation>
    </message>
    <message>
        <location filename="../../src/util/process/RevertQuestion.cpp" line="19"/>
        <source>Your current changes will be lost.</source>
        <translation>現在の変更内容は失われます。</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="40"/>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="72"/>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="59"/>
        <source>The converted text cannot replace the file it is read from. Choose another output file name.</source>
        <translation>変換したテキストで元のファイルを置き換えることはできません。別の出力ファイル名を選んでください。</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="66"/>
        <source>The input and output encodings are the same: nothing to convert.</source>
        <translation>入力と出力のエンコーディングが同じです。変換するものはありません。</translation>
    </message>
    <message>
        <location filename="../../src/app/TranscodeCommand.cpp" line="93"/>
        <source>&quot;%1&quot; could not be converted (error %2).</source>
        <translation>“%1”を変換できませんでした(エラー %2)。</translation>
    </message>
    <message>
        <location filename="../../src/app/DLStatusController.cpp" line="94"/>
        <source>Updating Yomira</source>
        <translation>Yomira をアップデート中</translation>
    </message>
    <message>
        <location filename="../../src/app/DocumentHooks.cpp" line="306"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="1026"/>
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message>
        <location filename="../../src/dictset/gui/MessageBoxBridge.cpp" line="71"/>
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="215"/>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="179"/>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="217"/>
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="219"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="566"/>
        <source>Reload</source>
        <translation>再読み込み</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="222"/>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="227"/>
        <location filename="../../src/documents/TextTranslation.cpp" line="26"/>
        <source>Translate</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="78"/>
        <source>Double click finds the word</source>
        <translation>ダブルクリックで単語を検索</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="79"/>
        <source>A click selects a whole word</source>
        <translation>クリックで単語全体を選択</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="80"/>
        <source>A word starts where clicked</source>
        <translation>クリックした位置から単語が始まる</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="81"/>
        <source>Double click searches in the drawer</source>
        <translation>ダブルクリックでドロワー内を検索</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="82"/>
        <source>Show kana spelling</source>
        <translation>かな表記を表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="83"/>
        <source>Stop at the first dictionary that finds the word</source>
        <translation>単語が見つかった最初の辞書で止める</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="84"/>
        <source>Search only dictionaries of the query&apos;s language</source>
        <translation>検索語の言語の辞書だけを検索</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="85"/>
        <source>Show language flags</source>
        <translation>言語の国旗を表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="86"/>
        <source>Show dictionary sets</source>
        <translation>辞書セットを表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="87"/>
        <source>Make sets by language pair</source>
        <translation>言語の組み合わせでセットを作る</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="88"/>
        <source>Install new dictionaries automatically</source>
        <translation>新しい辞書を自動的にインストール</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="89"/>
        <source>Alternate row colours</source>
        <translation>行の色を交互にする</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="90"/>
        <source>Write a log file</source>
        <translation>ログファイルを書き出す</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="91"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="37"/>
        <source>Gakken</source>
        <translation>学研</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="92"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="38"/>
        <source>Halpern</source>
        <translation>ハルパーン</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="93"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="40"/>
        <source>Heisig</source>
        <translation>ハイシグ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="94"/>
        <source>Haig</source>
        <translation>ヘイグ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="95"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="36"/>
        <source>Frequency</source>
        <translation>頻度</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="96"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="39"/>
        <source>Nelson</source>
        <translation>ネルソン</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="97"/>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="33"/>
        <source>Radical</source>
        <translation>部首</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="98"/>
        <source>Kanji number</source>
        <translation>漢字番号</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="99"/>
        <source>O&apos;Neill</source>
        <translation>オニール</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="100"/>
        <source>Radical frequency</source>
        <translation>部首の頻度</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="101"/>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="102"/>
        <source>Four corner</source>
        <translation>四角号碼</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="103"/>
        <source>Pinyin</source>
        <translation>ピンイン</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="104"/>
        <source>Spahn</source>
        <translation>スパーン</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="105"/>
        <source>Korean</source>
        <translation>韓国語</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="106"/>
        <source>SKIP</source>
        <translation>SKIP</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="107"/>
        <source>Filter by stroke count</source>
        <translation>画数で絞り込む</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="108"/>
        <source>Show stroke counts</source>
        <translation>画数を表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="109"/>
        <source>Hide absent indices</source>
        <translation>ない索引を隠す</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="110"/>
        <source>Show stroke order</source>
        <translation>筆順を表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="111"/>
        <source>Dim rare kanji</source>
        <translation>まれな漢字を薄く表示</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="112"/>
        <source>Open links in one window</source>
        <translation>リンクを同じウインドウで開く</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="113"/>
        <source>Look up text selected on a page</source>
        <translation>ページで選択したテキストを調べる</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="115"/>
        <source>Use the graphics card for web pages</source>
        <translation>Webページにグラフィックカードを使う</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="366"/>
        <source>Takes effect when Yomira starts again</source>
        <translation>Yomiraの次回起動時に有効になります</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="116"/>
        <source>Add the menu command</source>
        <translation>メニューコマンドを追加</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="117"/>
        <source>Put the command first</source>
        <translation>コマンドを先頭に置く</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="118"/>
        <source>Bring Yomira to the front</source>
        <translation>Yomira を前面に出す</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="119"/>
        <source>Look up on double click in texts</source>
        <translation>テキストでダブルクリックしたら調べる</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="120"/>
        <source>Look up on double click in web pages</source>
        <translation>Web ページでダブルクリックしたら調べる</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="121"/>
        <source>Skip English words</source>
        <translation>英単語を飛ばす</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="131"/>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="132"/>
        <source>Romaji</source>
        <translation>ローマ字</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="195"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="133"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="213"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="422"/>
        <source>Kanji</source>
        <translation>漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="134"/>
        <source>Kanji background</source>
        <translation>漢字の背景</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="135"/>
        <source>Zoomed kanji</source>
        <translation>拡大した漢字</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="136"/>
        <source>EPWING text</source>
        <translation>EPWING テキスト</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="137"/>
        <source>First language</source>
        <translation>第一言語</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="147"/>
        <source>Enable plug-ins</source>
        <translation>プラグインを有効にする</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="148"/>
        <source>Enable JavaScript</source>
        <translation>JavaScript を有効にする</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="149"/>
        <source>Block pop-up windows</source>
        <translation>ポップアップウインドウを開かない</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="150"/>
        <source>Load images automatically</source>
        <translation>イメージを自動的に読み込む</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="208"/>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="211"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="308"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="423"/>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="212"/>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="214"/>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="215"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="315"/>
        <source>Look-up</source>
        <translation>調べる</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="216"/>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="261"/>
        <source>Text Font...</source>
        <translation>テキストのフォント...</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="262"/>
        <source>Kanji Font...</source>
        <translation>漢字のフォント...</translation>
    </message>
    <message>
        <source>Text font: %1 %2</source>
        <translation>テキストのフォント: %1 %2</translation>
    </message>
    <message>
        <source>Kanji font: %1 %2</source>
        <translation>漢字のフォント: %1 %2</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="302"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="307"/>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="48"/>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="302"/>
        <source>Plain</source>
        <translation>プレーン</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="303"/>
        <source>Coloured</source>
        <translation>カラー</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="307"/>
        <source>Mark</source>
        <translation>マーク</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="308"/>
        <source>Mark and text</source>
        <translation>マークとテキスト</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="311"/>
        <source>Romaji:</source>
        <translation>ローマ字:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="312"/>
        <source>Part of speech:</source>
        <translation>品詞:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="411"/>
        <source>Word history length:</source>
        <translation>単語の履歴の長さ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="412"/>
        <source>Kanji history length:</source>
        <translation>漢字の履歴の長さ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="413"/>
        <source>Maximum entries:</source>
        <translation>最大項目数:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="418"/>
        <source>EDICT archive folder:</source>
        <translation>EDICT アーカイブのフォルダ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="421"/>
        <source>Start page:</source>
        <translation>開始ページ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="422"/>
        <source>Words</source>
        <translation>単語</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="463"/>
        <source>Last page shown</source>
        <translation>最後に表示したページ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="430"/>
        <source>Drawer text size:</source>
        <translation>ドロワーの文字サイズ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="433"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="75"/>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="432"/>
        <source>Tabs</source>
        <translation>タブ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="433"/>
        <source>Toolbar and tabs</source>
        <translation>ツールバーとタブ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="435"/>
        <source>Pages:</source>
        <translation>ページ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="463"/>
        <source>Private browsing</source>
        <translation>プライベートブラウズ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="469"/>
        <source>Accept cookies:</source>
        <translation>Cookie を受け入れる:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="471"/>
        <source>Always</source>
        <translation>常に</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="471"/>
        <source>Never</source>
        <translation>しない</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="472"/>
        <source>Only from sites I visit</source>
        <translation>訪問したサイトのみ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="481"/>
        <source>Show Cookies...</source>
        <translation>Cookie を表示...</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="487"/>
        <source>New windows open:</source>
        <translation>新規ウインドウで開くページ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="488"/>
        <source>Empty page</source>
        <translation>空白ページ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="488"/>
        <source>Home page</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="489"/>
        <source>Last page</source>
        <translation>最後のページ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="493"/>
        <source>Set to Current Page</source>
        <translation>現在のページに設定</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="498"/>
        <source>Home page:</source>
        <translation>ホームページ:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="499"/>
        <source>Remove download list items:</source>
        <translation>ダウンロードリストの項目を削除:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="500"/>
        <source>Manually</source>
        <translation>手動</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="501"/>
        <source>When Yomira quits</source>
        <translation>Yomira の終了時</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="502"/>
        <source>Upon successful download</source>
        <translation>ダウンロードが成功したとき</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="515"/>
        <source>Main window</source>
        <translation>メインウインドウ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="516"/>
        <source>Popup</source>
        <translation>ポップアップ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="516"/>
        <source>Translator window</source>
        <translation>翻訳ウインドウ</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="518"/>
        <source>Show results in:</source>
        <translation>結果の表示先:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="533"/>
        <source>Check for updates automatically</source>
        <translation>アップデートを自動的に確認</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="542"/>
        <source>Daily</source>
        <translation>毎日</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="542"/>
        <source>Weekly</source>
        <translation>毎週</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="543"/>
        <source>Monthly</source>
        <translation>毎月</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="550"/>
        <source>Check:</source>
        <translation>確認:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="559"/>
        <source>Next check:</source>
        <translation>次回の確認:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="561"/>
        <source>Check Now</source>
        <translation>今すぐ確認</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="572"/>
        <source>unspecified</source>
        <translation>未指定</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="697"/>
        <source>Cookies</source>
        <translation>Cookie</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="700"/>
        <source>Website</source>
        <translation>Web サイト</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="701"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="701"/>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="702"/>
        <source>Expires</source>
        <translation>有効期限</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="707"/>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="708"/>
        <location filename="../../src/app/PreferencesPanel.cpp" line="774"/>
        <location filename="../../src/browser/CacheManager.cpp" line="151"/>
        <source>Remove All</source>
        <translation>すべて削除</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="747"/>
        <source>end of session</source>
        <translation>セッション終了時</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="769"/>
        <source>Are you sure you want to remove all cookies?</source>
        <translation>すべての Cookie を削除してもよろしいですか?</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="771"/>
        <source>It removes all cookies stored by Yomira&apos;s web browser. You cannot undo this action.</source>
        <translation>Yomira の Web ブラウザが保存したすべての Cookie が削除されます。この操作は取り消せません。</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="440"/>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="565"/>
        <location filename="../../src/dictset/gui/MessageBoxBridge.cpp" line="72"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="634"/>
        <source>The file cannot be shown as a web page.</source>
        <translation>このファイルは Web ページとして表示できません。</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="810"/>
        <source>The page is not ready to be saved.</source>
        <translation>ページはまだ保存できる状態ではありません。</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="830"/>
        <source>Downloads are not available yet: %1</source>
        <translation>ダウンロードはまだ利用できません: %1</translation>
    </message>
    <message>
        <location filename="../../src/browser/BrowserPane.cpp" line="917"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="965"/>
        <source>Hide Bookmarks Bar</source>
        <translation>ブックマークバーを隠す</translation>
    </message>
    <message>
        <location filename="../../src/app/MainMenu.cpp" line="164"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="918"/>
        <location filename="../../src/browser/BrowserPane.cpp" line="966"/>
        <source>Show Bookmarks Bar</source>
        <translation>ブックマークバーを表示</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="33"/>
        <source>Search Menu</source>
        <translation>検索メニュー</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="35"/>
        <source>Recent Searches:</source>
        <translation>最近の検索:</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="37"/>
        <source>Recents</source>
        <translation>最近の検索</translation>
    </message>
    <message>
        <location filename="../../src/browser/SearchField.cpp" line="39"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="59"/>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="271"/>
        <source>Clear</source>
        <translation>消去</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/ResultOutlineModel.cpp" line="188"/>
        <source>Disabled dictionaries</source>
        <translation>無効な辞書</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchRecents.cpp" line="22"/>
        <source>word</source>
        <translation>語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchRecents.cpp" line="23"/>
        <source>words</source>
        <translation>語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="28"/>
        <source>Kanji view</source>
        <translation>漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="29"/>
        <source>kanji lookup page</source>
        <translation>漢字検索ページ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="30"/>
        <source>Word search</source>
        <translation>単語検索</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="31"/>
        <source>words lookup page</source>
        <translation>単語検索ページ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="32"/>
        <source>Text editor</source>
        <translation>テキストエディタ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="33"/>
        <source>text editor</source>
        <translation>テキストエディタ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="34"/>
        <source>UserDict</source>
        <translation>ユーザー辞書</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="35"/>
        <source>user dictionary</source>
        <translation>ユーザー辞書</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="36"/>
        <source>JLPT list</source>
        <translation>JLPT リスト</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="37"/>
        <source>JLPT list page</source>
        <translation>JLPT リストページ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="38"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="39"/>
        <source>Web browser</source>
        <translation>Web ブラウザ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="41"/>
        <source>dictionaries selector</source>
        <translation>辞書の選択</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="43"/>
        <source>Dictionary Viewer</source>
        <translation>辞書ビューア</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="45"/>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="46"/>
        <source>Yomira Settings</source>
        <translation>Yomira の設定</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="47"/>
        <source>word search</source>
        <translation>単語検索</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="277"/>
        <location filename="../../src/mainwindow/PagesToolbar.cpp" line="42"/>
        <source>Viewer</source>
        <translation>ビューア</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="55"/>
        <source>Kanji Search</source>
        <translation>漢字検索</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="173"/>
        <source>Pronounce</source>
        <translation>発音</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="183"/>
        <source>Word List</source>
        <translation>単語リスト</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="71"/>
        <source>Word Search</source>
        <translation>単語検索</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/BookmarkStorage.cpp" line="64"/>
        <location filename="../../src/browser/bookmarks/HistoryMenuCreator.cpp" line="42"/>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="122"/>
        <source>Untitled</source>
        <translation>名称未設定</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/MainWindowPages.cpp" line="145"/>
        <source>User Dictionary</source>
        <translation>ユーザー辞書</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="136"/>
        <source>Change Font</source>
        <translation>フォントを変更</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="138"/>
        <source>Disable Alternating Background</source>
        <translation>背景の縞模様をオフにする</translation>
    </message>
    <message>
        <location filename="../../src/widgets/TableFonts.cpp" line="141"/>
        <source>Enable Alternating Background</source>
        <translation>背景の縞模様をオンにする</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabStyles.cpp" line="14"/>
        <source>Shaded Style</source>
        <translation>陰影スタイル</translation>
    </message>
    <message>
        <location filename="../../src/widgets/tabs/TabStyles.cpp" line="26"/>
        <source>ImageFrame Style</source>
        <translation>画像フレームスタイル</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="41"/>
        <source>&apos;%s&apos; dictionary is successfully installed</source>
        <translation>辞書“%s”をインストールしました</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="48"/>
        <source>Fail to install &apos;%s&apos; dictionary.</source>
        <translation>辞書“%s”をインストールできませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="60"/>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <location filename="../../src/dictset/InstallAlerts.cpp" line="69"/>
        <source>&apos;%s&apos; dictionary is already installed.
Do you want to replace it?</source>
        <translation>辞書“%s”はすでにインストールされています。
置き換えますか?</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="94"/>
        <source>Add line to UserDict</source>
        <translation>行をユーザー辞書に追加</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="97"/>
        <source>Add line and go to UserDict page</source>
        <translation>行をユーザー辞書に追加して表示</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="100"/>
        <source>Add line to word list</source>
        <translation>行を単語リストに追加</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="105"/>
        <source>Search in Yomira: %1</source>
        <translation>Yomira で検索: %1</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="113"/>
        <source>Kanji info for &apos;%1&apos;</source>
        <translation>“%1”の漢字情報</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="118"/>
        <source>Transliterate to Hiragana</source>
        <translation>ひらがなに変換</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="124"/>
        <source>Hide B-Line</source>
        <translation>B-Line を隠す</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="125"/>
        <source>Show B-Line</source>
        <translation>B-Line を表示</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="130"/>
        <source>Show furigana</source>
        <translation>ふりがなを表示</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="131"/>
        <source>Hide furigana</source>
        <translation>ふりがなを隠す</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="136"/>
        <source>Gaiji as Image</source>
        <translation>外字を画像で表示</translation>
    </message>
    <message>
        <location filename="../../src/documents/MyTextViewMenu.cpp" line="137"/>
        <source>Gaiji as Text</source>
        <translation>外字をテキストで表示</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="289"/>
        <source>%1 is a common word mark. <byte value="xd"/></source>
        <translation>%1 は常用語の印です。<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="402"/>
        <source><byte value="xd"/>Nothing found...</source>
        <translation><byte value="xd"/>見つかりませんでした...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="367"/>
        <source>Results for &lt;%1&gt;</source>
        <translation>&lt;%1&gt; の検索結果</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="185"/>
        <source>Loading the dictionaries...</source>
        <translation>辞書を読み込んでいます...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="517"/>
        <source>
	Unable to show this dictionary as plain text...</source>
        <translation>
	この辞書はプレーンテキストとして表示できません...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="731"/>
        <source>The reference leads nowhere.</source>
        <translation>参照先がありません。</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/WordSearch.cpp" line="740"/>
        <source>The sound is missing.</source>
        <translation>音声がありません。</translation>
    </message>
    <message>
        <location filename="../../src/browser/FindPanelController.cpp" line="22"/>
        <source>Not found</source>
        <translation>見つかりません</translation>
    </message>
    <message>
        <location filename="../../src/browser/FindPanelController.cpp" line="27"/>
        <source>Find:</source>
        <translation>検索:</translation>
    </message>
    <message>
        <location filename="../../src/app/PreferencesPanel.cpp" line="709"/>
        <location filename="../../src/browser/FindPanelController.cpp" line="33"/>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <location filename="../../src/browser/RequestCounter.cpp" line="21"/>
        <source>Loaded %1 of %2</source>
        <translation>%2 件中 %1 件を読み込みました</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="274"/>
        <source>The version check was unsuccessful.</source>
        <translation>バージョンの確認に失敗しました。</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="275"/>
        <source>This is probably a result of one of the following:
Your internet connection is not currently available.
The server containing the version data is not accessible at this time.

Check your internet connection and/or try again later.</source>
        <translation>次のいずれかが原因と考えられます:
インターネット接続が現在利用できません。
バージョン情報のあるサーバに現在アクセスできません。

インターネット接続を確認するか、後でもう一度試してください。</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="301"/>
        <source>A new version of Yomira is available!</source>
        <translation>Yomira の新しいバージョンがあります!</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="302"/>
        <source>Would you like to download Yomira %1 now?</source>
        <translation>Yomira %1 を今すぐダウンロードしますか?</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="303"/>
        <source>Ignore</source>
        <translation>無視</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="304"/>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="315"/>
        <source>Version Update Check</source>
        <translation>バージョンアップの確認</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="316"/>
        <source>Current version of Yomira is up to date.</source>
        <translation>Yomira は最新のバージョンです。</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="340"/>
        <source>Can&apos;t make a temporary directory for the update download at %1.</source>
        <translation>%1 にアップデートのダウンロード用の一時フォルダを作れません。</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="349"/>
        <source>Downloading update...</source>
        <translation>アップデートをダウンロード中...</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="418"/>
        <source>Couldn&apos;t copy %1 to %2.</source>
        <translation>%1 を %2 にコピーできませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="425"/>
        <source>Please find new Yomira in your download folder</source>
        <translation>新しい Yomira はダウンロードフォルダにあります</translation>
    </message>
    <message>
        <location filename="../../src/app/VersionChecker.cpp" line="447"/>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="179"/>
        <source>Download did fail with error.</source>
        <translation>ダウンロードはエラーで失敗しました。</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="117"/>
        <source>Cache</source>
        <translation>キャッシュ</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="131"/>
        <source>Usage:</source>
        <translation>使用量:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="136"/>
        <source>Disk capacity:</source>
        <translation>ディスク容量:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="139"/>
        <source>Show advanced settings</source>
        <translation>詳細設定を表示</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="144"/>
        <source>Memory capacity:</source>
        <translation>メモリ容量:</translation>
    </message>
    <message>
        <location filename="../../src/browser/CacheManager.cpp" line="145"/>
        <source>The web pages keep no separate memory cache: this capacity has no effect.</source>
        <translation>Web ページは独立したメモリキャッシュを持たないため、この容量は効果がありません。</translation>
    </message>
    <message>
        <location filename="../../src/gui/core/AttributedTextDocument.cpp" line="155"/>
        <source>[picture not available]</source>
        <translation>［図は表示できません］</translation>
    </message>
    <message>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="25"/>
        <source>%1 entries of %2 were written to %3.</source>
        <translation>%2 の %1 項目を %3 に書き出しました。</translation>
    </message>
    <message>
        <location filename="../../src/app/StarDictExportCommand.cpp" line="31"/>
        <source>%1 could not be exported into the folder %2.</source>
        <translation>%1 をフォルダ %2 に書き出せませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/dictset/HeadwordSearch.cpp" line="64"/>
        <source>unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <location filename="../../src/dictset/HeadwordSearch.cpp" line="47"/>
        <source>the dictionary is being removed or re-indexed</source>
        <translation>辞書は削除中か索引の作り直し中です</translation>
    </message>
    <message>
        <location filename="../../src/dictset/SearchService.cpp" line="210"/>
        <source>no answer within %1 s</source>
        <translation>%1 秒以内に応答がありません</translation>
    </message>
    <message>
        <location filename="../../src/engine/dict/SearchResult.cpp" line="51"/>
        <source>could not be searched: %1</source>
        <translation>検索できませんでした: %1</translation>
    </message>
    <message>
        <location filename="../../src/engine/dict/SearchResult.cpp" line="12"/>
        <source>cannot read %1</source>
        <translation>%1 を読み込めません</translation>
    </message>
    <message>
        <location filename="../../src/app/PagesToolbarCommands.cpp" line="44"/>
        <source>Hide Toolbar</source>
        <translation>ツールバーを隠す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="46"/>
        <source>All words</source>
        <translation>すべての語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="47"/>
        <source>Common words</source>
        <translation>常用語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="48"/>
        <source>Nouns</source>
        <translation>名詞</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="49"/>
        <source>Verbs</source>
        <translation>動詞</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="50"/>
        <source>Adjectives</source>
        <translation>形容詞</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="51"/>
        <source>Adverbs</source>
        <translation>副詞</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="52"/>
        <source>Kanji only</source>
        <translation>漢字のみ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="53"/>
        <source>Without kanji</source>
        <translation>漢字なし</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="54"/>
        <source>Two kanji</source>
        <translation>漢字二字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="59"/>
        <source>Contains</source>
        <translation>を含む</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="60"/>
        <source>Begins with</source>
        <translation>で始まる</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="61"/>
        <source>Ends with</source>
        <translation>で終わる</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="62"/>
        <source>Whole word</source>
        <translation>語全体</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="63"/>
        <source>Whole word in phrases</source>
        <translation>句の中の語全体</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="64"/>
        <source>Whole text</source>
        <translation>全文一致</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="106"/>
        <source>Words shown</source>
        <translation>表示する語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSetUp.cpp" line="107"/>
        <source>Search mode</source>
        <translation>検索モード</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiEntryPicture.cpp" line="35"/>
        <source>components:</source>
        <translation>部品:</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="83"/>
        <source>The kanji lists need the resource &quot;kanji-reading-info&quot;, which is missing or damaged</source>
        <translation>漢字リストには資源「kanji-reading-info」が必要ですが、見つからないか壊れています</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="101"/>
        <source>The list &quot;%1&quot; holds no kanji</source>
        <translation>リスト「%1」には漢字がありません</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiLists.cpp" line="115"/>
        <source>%1 kanji sorted by %2</source>
        <translation>%1 字、%2順</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiPageLists.cpp" line="115"/>
        <source>%1 kanji in list order</source>
        <translation>%1 字、リストの順</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="32"/>
        <source>Strokes</source>
        <translation>画数</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="34"/>
        <source>Number</source>
        <translation>番号</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="35"/>
        <source>Grade</source>
        <translation>学年</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="45"/>
        <source>Scan by kanji number</source>
        <translation>漢字番号順に送る</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="46"/>
        <source>Scan the kanji list</source>
        <translation>漢字リストを送る</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="47"/>
        <source>Scan the recent kanji</source>
        <translation>最近の漢字を送る</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="52"/>
        <source>Clipboard off</source>
        <translation>クリップボード監視なし</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="53"/>
        <source>Copy to the search field</source>
        <translation>検索欄にコピー</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="54"/>
        <source>Search copied words</source>
        <translation>コピーした語を検索</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="55"/>
        <source>Search and bring to front</source>
        <translation>検索して前面に表示</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="138"/>
        <source>Component strokes</source>
        <translation>部品の画数</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="145"/>
        <source>Kanji, reading, s12 (strokes), j3 (JLPT), SKIP or index code, mnn… (list file)</source>
        <translation>漢字、読み、s12(画数)、j3(JLPT)、SKIPまたは索引コード、mnn…(リストファイル)</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="149"/>
        <source>Previous kanji</source>
        <translation>前の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="151"/>
        <source>Next kanji</source>
        <translation>次の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="156"/>
        <source>Recent kanji</source>
        <translation>最近の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="170"/>
        <source>Sort order</source>
        <translation>並べ方</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="177"/>
        <source>all</source>
        <translation>すべて</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="182"/>
        <source>Kanji strokes</source>
        <translation>漢字の画数</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="207"/>
        <source>Remove the last component</source>
        <translation>最後の部品を外す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="208"/>
        <source>Clear the filter</source>
        <translation>フィルタを空にする</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="209"/>
        <source>Apply the filter</source>
        <translation>フィルタを適用</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="221"/>
        <source>Filter</source>
        <translation>フィルタ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiPage.cpp" line="223"/>
        <source>Fuzzy</source>
        <translation>あいまい</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiSearch.cpp" line="112"/>
        <source>The kanji list &quot;%1&quot; was refused: only a file of the data folder&apos;s kanji folder can be read</source>
        <translation>漢字リスト「%1」は拒否されました: データフォルダのkanjiフォルダにあるファイルだけを読めます</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentKanjiSearch.cpp" line="266"/>
        <source>There is no kanji with selected components</source>
        <translation>選んだ部品を含む漢字はありません</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSelector.cpp" line="171"/>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="43"/>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="33"/>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="34"/>
        <source>Names Japanese</source>
        <translation>日本の人名</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="37"/>
        <source>English Explanatory</source>
        <translation>英英</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="53"/>
        <source>Startup set</source>
        <translation>起動時のセット</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="108"/>
        <source>New set</source>
        <translation>新しいセット</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="140"/>
        <source>Choose Folder…</source>
        <translation>フォルダを選択…</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentSets.cpp" line="260"/>
        <source>Dictionary Folder</source>
        <translation>辞書フォルダ</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadCenter.cpp" line="443"/>
        <source>Yomira can&apos;t show the file &apos;%1&apos; in the file manager.</source>
        <translation>Yomira はファイル「%1」をファイルマネージャーで表示できません。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="103"/>
        <source>Contacting %1</source>
        <translation>%1 に接続中</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="123"/>
        <source> %1 of %2 (%3KB/sec) - %4%</source>
        <translation> %1 / %2 (%3KB/秒) - %4%</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="126"/>
        <source> %1 of %2 (%3KB/sec) - %4% - %5</source>
        <translation> %1 / %2 (%3KB/秒) - %4% - %5</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="134"/>
        <source>Paused (%1% done)</source>
        <translation>一時停止（%1% 完了）</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="138"/>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="140"/>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadStatusCell.cpp" line="145"/>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="62"/>
        <source>Downloads</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="167"/>
        <source>Download is in progress.</source>
        <translation>ダウンロード中です。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="168"/>
        <source>Are you sure you want to delete it? </source>
        <translation>削除してもよろしいですか？ </translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="243"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="246"/>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="249"/>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="258"/>
        <source>Show in Folder</source>
        <translation>フォルダに表示</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/downloads/DownloadsWindow.cpp" line="263"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../../src/browser/bookmarks/HistoryMenuCreator.cpp" line="83"/>
        <source>ddd, MMMM d</source>
        <translation>M月d日 (ddd)</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/HTTPClient.cpp" line="111"/>
        <source>The page is too large.</source>
        <translation>ページが大きすぎます。</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/HTTPClient.cpp" line="115"/>
        <source>The page %1 could not be loaded: %2</source>
        <translation>ページ %1 を読み込めませんでした: %2</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="97"/>
        <source>Dictionary Update</source>
        <translation>辞書の更新</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="99"/>
        <source>Downloading %1...</source>
        <translation>%1 をダウンロード中...</translation>
    </message>
    <message>
        <location filename="../../src/dictmanager/repos/SimpleDownloader.cpp" line="153"/>
        <source>Indexing %1...</source>
        <translation>%1 の索引を作成中...</translation>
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
        <translation>Jonathan Waller の JLPT リスト。JLPT 4 = N5、JLPT 3 = N4、JLPT 2 = N3 + N2、JLPT 1 = N1</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="117"/>
        <source>Word first</source>
        <translation>単語を先に</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="118"/>
        <source>Reading first</source>
        <translation>読みを先に</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="139"/>
        <source>Previous word</source>
        <translation>前の単語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="141"/>
        <source>Next word</source>
        <translation>次の単語</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="143"/>
        <source>Play the recording</source>
        <translation>録音を再生</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="145"/>
        <source>Test</source>
        <translation>テスト</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="147"/>
        <source>Hint</source>
        <translation>ヒント</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="150"/>
        <source>Random</source>
        <translation>ランダム</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="152"/>
        <source>Hide learned</source>
        <translation>覚えた単語を隠す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="154"/>
        <source>Learned</source>
        <translation>覚えた</translation>
    </message>
    <message>
        <source>learned</source>
        <translation>習得済み</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="156"/>
        <source>Mark the word learned and go on</source>
        <translation>この単語を覚えたことにして次へ</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="158"/>
        <source>Clear learned</source>
        <translation>覚えた印を消す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="160"/>
        <source>Clear the learned marks of this list</source>
        <translation>このリストの覚えた印をすべて消す</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/JLPTPage.cpp" line="162"/>
        <source>Player...</source>
        <translation>プレーヤー...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentJLPTSetUp.cpp" line="25"/>
        <source>No JLPT recordings: File &gt; Install Dictionary... installs a &quot;jlptaudio&quot; zip.
They go into %1JLPT n/ (n the level).</source>
        <translation>JLPT の録音なし:「jlptaudio」の zip をファイル &gt; 辞書をインストール... で追加。
録音の場所: %1JLPT n/（n はレベル）</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="20"/>
        <source>Select Kanji List...</source>
        <translation>漢字リストを選択...</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="24"/>
        <source>One Reading Kanji</source>
        <translation>読みが一つの漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="25"/>
        <source>KUN-only Kanji</source>
        <translation>訓読みだけの漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="26"/>
        <source>ON-only Kanji</source>
        <translation>音読みだけの漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="27"/>
        <source>1-ON &amp; 1-KUN Kanji</source>
        <translation>音読みと訓読みが一つずつの漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="28"/>
        <source>JOUYOU Kanji</source>
        <translation>常用漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="29"/>
        <source>General Use Non-Kyouiku Kanjii</source>
        <translation>教育漢字以外の常用漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="30"/>
        <source>Kanji Used in Name</source>
        <translation>人名用漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="32"/>
        <source>JLPT-1 Kanji</source>
        <translation>JLPT 1級の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="33"/>
        <source>JLPT-2 Kanji</source>
        <translation>JLPT 2級の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="34"/>
        <source>JLPT-3 Kanji</source>
        <translation>JLPT 3級の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="35"/>
        <source>JLPT-4 Kanji</source>
        <translation>JLPT 4級の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="36"/>
        <source>JLPT-5 Kanji</source>
        <translation>JLPT 5級の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="38"/>
        <source>GRADE-1 Kanji</source>
        <translation>1年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="39"/>
        <source>GRADE-2 Kanji</source>
        <translation>2年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="40"/>
        <source>GRADE-3 Kanji</source>
        <translation>3年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="41"/>
        <source>GRADE-4 Kanji</source>
        <translation>4年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="42"/>
        <source>GRADE-5 Kanji</source>
        <translation>5年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/KanjiLists.h" line="43"/>
        <source>GRADE-6 Kanji</source>
        <translation>6年生の漢字</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="93"/>
        <source>kanji:</source>
        <translation>漢字:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="95"/>
        <source>strokes:</source>
        <translation>画数:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="99"/>
        <source>grade:</source>
        <translation>学年:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="108"/>
        <source>radical:</source>
        <translation>部首:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="117"/>
        <source>on:</source>
        <translation>音読み:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="121"/>
        <source>kun:</source>
        <translation>訓読み:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="125"/>
        <source>nanori:</source>
        <translation>名乗り:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiEntryRender.cpp" line="131"/>
        <source>meaning:</source>
        <translation>意味:</translation>
    </message>
    <message>
        <location filename="../../src/kanji/KanjiExamples.cpp" line="212"/>
        <source>Examples</source>
        <translation>用例</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/FocusedTransliteration.cpp" line="87"/>
        <source>Romaji &lt;=&gt; Hiragana</source>
        <translation>ローマ字 ⇔ ひらがな</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/FocusedTransliteration.cpp" line="92"/>
        <source>Convert To: %1</source>
        <translation>%1 に変換</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/SearchScopeSelector.cpp" line="242"/>
        <source>All</source>
        <comment>button: every dictionary on</comment>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>YomiraDocument</name>
    <message>
        <location filename="../../src/mainwindow/YomiraDocument.cpp" line="498"/>
        <source>Line is successfully added to UserDict &lt;%1&gt;</source>
        <translation>ユーザー辞書に行を追加しました &lt;%1&gt;</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="185"/>
        <source>The line could not be added to the word list.</source>
        <translation>行を単語リストに追加できませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="42"/>
        <source>The word list could not be read whole, so the line was not added.</source>
        <translation>単語リストを全部読み込めなかったため、行を追加しませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="42"/>
        <source>The word list&apos;s encoding cannot hold the line, so it was not added.</source>
        <translation>単語リストのエンコーディングではこの行を表せないため、追加しませんでした。</translation>
    </message>
    <message>
        <location filename="../../src/mainwindow/YomiraDocumentText.cpp" line="190"/>
        <source>Line is successfully added to wordList &lt;%1&gt;</source>
        <translation>行を単語リストに追加しました &lt;%1&gt;</translation>
    </message>
</context>
<context>
    <name>YomiraLookup</name>
    <message>
        <location filename="../../src/plugin/LookupWord.cpp" line="39"/>
        <source>Search in Yomira: %1</source>
        <translation>Yomira で検索: %1</translation>
    </message>
    <message>
        <location filename="../../src/plugin/LookupController.cpp" line="173"/>
        <source>Yomira did not start.</source>
        <translation>Yomira が起動しませんでした。</translation>
    </message>
</context>
</TS>
