<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Yomira</name>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>開く...</translation>
    </message>
    <message>
        <source>Open Location</source>
        <translation>場所を開く</translation>
    </message>
    <message>
        <source>Export Dictionaries...</source>
        <translation>辞書を書き出す...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>すべてを閉じる</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>別名で保存...</translation>
    </message>
    <message>
        <source>Convert Text File...</source>
        <translation>テキストファイルを変換...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>プリント...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>取り消す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直す</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>検索...</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>次を検索</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>前を検索</translation>
    </message>
    <message>
        <source>Use Selection for Find</source>
        <translation>選択部分を検索に使用</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Start Speaking</source>
        <translation>読み上げを開始</translation>
    </message>
    <message>
        <source>Romaji To Hiragana</source>
        <translation>ローマ字をひらがなに</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>ツールバーを表示</translation>
    </message>
    <message>
        <source>Make Text Bigger</source>
        <translation>文字を大きく</translation>
    </message>
    <message>
        <source>Make Text Smaller</source>
        <translation>文字を小さく</translation>
    </message>
    <message>
        <source>Reload Page</source>
        <translation>ページを再読み込み</translation>
    </message>
    <message>
        <source>Show Downloads</source>
        <translation>ダウンロードを表示</translation>
    </message>
    <message>
        <source>Show Cache</source>
        <translation>キャッシュを表示</translation>
    </message>
    <message>
        <source>Text Encoding</source>
        <translation>テキストエンコーディング</translation>
    </message>
    <message>
        <source>Web Browser</source>
        <translation>Web ブラウザ</translation>
    </message>
    <message>
        <source>Empty Cache...</source>
        <translation>キャッシュを空にする...</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>履歴を消去</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>しまう</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>拡大/縮小</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Yomira Help</source>
        <translation>Yomira ヘルプ</translation>
    </message>
    <message>
        <source>Yomira Web Site</source>
        <translation>Yomira の Web サイト</translation>
    </message>
    <message>
        <source>Dictionaries</source>
        <translation>辞書</translation>
    </message>
    <message>
        <source>Download Dictionaries</source>
        <translation>辞書をダウンロード</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>アップデートを確認...</translation>
    </message>
    <message>
        <source>About Yomira</source>
        <translation>Yomira について</translation>
    </message>
    <message>
        <source>Downloads are in progress.</source>
        <translation>ダウンロード中です。</translation>
    </message>
    <message>
        <source>Yomira is currently downloading %1 files. Are you sure you want to quit?</source>
        <translation>Yomira は現在 %1 個のファイルをダウンロードしています。終了してもよろしいですか?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Are you sure you want to empty the cache?</source>
        <translation>キャッシュを空にしてもよろしいですか?</translation>
    </message>
    <message>
        <source>Yomira saves the contents of web pages you open in a cache so that it’s faster to visit them again.</source>
        <translation>Yomira は開いた Web ページの内容をキャッシュに保存し、次回より速く表示できるようにしています。</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空にする</translation>
    </message>
    <message>
        <source>Convert Text File</source>
        <translation>テキストファイルを変換</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”はすでに存在します。置き換えますか?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>The converted text cannot replace the file it is read from. Choose another output file name.</source>
        <translation>変換したテキストで元のファイルを置き換えることはできません。別の出力ファイル名を選んでください。</translation>
    </message>
    <message>
        <source>The input and output encodings are the same: nothing to convert.</source>
        <translation>入力と出力のエンコーディングが同じです。変換するものはありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be converted (error %2).</source>
        <translation>“%1”を変換できませんでした(エラー %2)。</translation>
    </message>
</context>
<context>
    <name>YomiraLookup</name>
    <message>
        <source>Search in Yomira: %1</source>
        <translation>Yomira で検索: %1</translation>
    </message>
    <message>
        <source>Yomira did not start.</source>
        <translation>Yomira が起動しませんでした。</translation>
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
        <translation>単語</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読み</translation>
    </message>
    <message>
        <source>Part of Speech</source>
        <translation>品詞</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>訳</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>UserDictPanel</name>
    <message>
        <source>Add Word</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <source>Adds a row (Ctrl+K)</source>
        <translation>行を追加します (Ctrl+K)</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>取り込み...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>UserDictView</name>
    <message>
        <source>1 word</source>
        <translation>1 語</translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n 語</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>取り込む単語はありません</translation>
    </message>
    <message>
        <source>One word is succsesfully imported</source>
        <translation>1 語を取り込みました</translation>
    </message>
    <message>
        <source>%1 words are succsesfully imported</source>
        <translation>%1 語を取り込みました</translation>
    </message>
    <message>
        <source>Save UserDict</source>
        <translation>ユーザー辞書を保存</translation>
    </message>
    <message>
        <source>Save later</source>
        <translation>後で保存</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Import User Dictionary</source>
        <translation>ユーザー辞書の取り込み</translation>
    </message>
    <message>
        <source>User dictionaries (*.utf8);;All files (*)</source>
        <translation>ユーザー辞書 (*.utf8);;すべてのファイル (*)</translation>
    </message>
</context>
</TS>
