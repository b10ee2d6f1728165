#pragma once

// The one list of text encodings that every encoding choice offers (opening a file, installing
// a dictionary, transcoding, the Text Encoding menu), in the same order, with "Auto detect"
// where detection is possible. Items show the translated English name of the encoding and
// carry its number as data. The last choice is kept under the preference "defaultEncoding" as
// the English name. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include "japanese/EncodingTable.h"
#include "japanese/UserTextEncoding.h"

class QAction;
class QFormLayout;
class QMenu;
class QWidget;

// A separator in the encoding lists.
inline constexpr int64_t kEncodingSeparator = -1;

// The 54 entries of the menus: Auto detect, a separator, the Japanese encodings, the Unicode
// forms, and the others by script, separators between the groups.
const std::array<int64_t, 54>& encodingPopupTable();

// The encoding a title names: the English name of an encoding or its translation, ignoring
// case; "Auto detect" (likewise) and a null title give 0xF000; -1 when no encoding of the
// lists (Mac Japanese included) has that name.
int64_t encodingForName(const QString& title);

// The IANA charset name of an encoding ("UTF-8" for 0x08000100), the translated "Auto detect"
// for 0xF000; nothing for a number the table does not hold.
std::optional<QString> ianaNameFromEncoding(CFStringEncoding encoding);
// The reverse: "utf-8" gives 0x08000100, the translated "Auto detect" 0xF000; nothing for a
// null string or a name no encoding carries.
std::optional<CFStringEncoding> encodingFromIANAName(const QString& name);

// The encoding a user's text is read in (userTextEncoding): the given encoding first, for
// 0xFFFF the accessory popup's choice when that is not Auto detect, with the menus' default
// as the remembered one.
std::optional<CFStringEncoding> encodingOfDataTryingEncodings(
    QByteArrayView data, CFStringEncoding encoding);

// The bytes read in that encoding, a byte that reads in no way a U+FFFD kept with its byte
// (decodeMarkingBadBytes); the encoding is stored in decodedIn when one is given. Nothing
// when no encoding reads them.
std::optional<MarkedText> stringFromDataTryingEncodings(
    const QByteArray& data, CFStringEncoding encoding, CFStringEncoding* decodedIn = nullptr);

class Encodings : public QObject {
    Q_OBJECT

public:
    // The shared controller; created on first use.
    static Encodings& sharedInstance();

    // --- Filling lists ---
    // The title of an entry: the translated "Auto detect", or the translated English name.
    static QString titleOfEncoding(int64_t encoding);
    // A menu action for the entry, its number as data; a separator action for -1; null when
    // the title would be empty.
    static QAction* createMenuItemOfCFStringEncoding(int64_t encoding, QObject* parent);
    // Adds the entries after "Auto detect" and its separator.
    static void populate(QMenu* menu);
    // Refills the combo box with all entries, or those after Auto detect, and selects the
    // title stored under "defaultEncoding", which becomes the default encoding.
    static void populatePopup(QComboBox* popup, bool withAutodetect);
    // A menu titled "encoding" with all entries.
    static std::unique_ptr<QMenu> createTextEncodingMenu(QWidget* parent = nullptr);
    // Actions for all entries, owned by the parent.
    static QList<QAction*> createTextEncodingMenuItems(QObject* parent);
    // 1 (Mac Japanese) until a list is filled; then the encoding of the stored title.
    static int64_t defaultEncoding();

    // --- The views of file panels; each is owned by its parent, the controller keeps only
    // a weak reference to the newest one. ---
    // The dictionary-encoding list (with Auto detect), a text preview and the two language
    // fields.
    QWidget* createAccessoryView(QWidget* parent);
    // The open-file encoding list (with Auto detect).
    QWidget* createOpenEncodingView(QWidget* parent);
    // Input and output encoding lists (without Auto detect), the output file name and the two
    // language fields of a transcoding.
    QWidget* createTranscodeView(QWidget* parent);

    QWidget* accessoryView() const { return mAccessoryView; }
    QWidget* openEncodingView() const { return mOpenEncodingView; }
    QWidget* transcodeView() const { return mTranscodeView; }
    QPlainTextEdit* textView() const { return mTextPreview; }
    QComboBox* dictEncodingPopup() const { return mEncodingPopup; }
    QComboBox* openEncodingPopup() const { return mOpenEncodingPopup; }
    QComboBox* inEncodingPopup() const { return mInEncodingPopup; }
    QComboBox* outEncodingPopup() const { return mOutEncodingPopup; }

    // The encoding selected in each list; 0xF000 when there is no list or no selection.
    CFStringEncoding accessoryEncoding() const;
    CFStringEncoding openEncoding() const;
    CFStringEncoding inputEncoding() const;
    CFStringEncoding outputEncoding() const;
    // Selects the encoding's item; its index, or -1 when the list lacks it.
    static int selectEncoding(int64_t encoding, QComboBox* popup);
    // Selects the encoding's item, adding one after a separator when the list lacks it (Mac
    // Japanese, which reads most Shift-JIS files); its index, or -1 for a number that names
    // no encoding.
    static int selectOrAddEncoding(int64_t encoding, QComboBox* popup);

    QString lang1() const;
    QString lang2() const;
    void setLang1(const QString& language);
    void setLang2(const QString& language);
    QString outFileName() const;
    void setOutFileName(const QString& name);

signals:
    // The user picked another encoding in the dictionary-encoding list.
    void encodingChanged(QComboBox* popup);

private:
    Encodings() = default;

    // The user's pick in the open-file or dictionary list: stored as the default.
    static void storeSelectedTitle(const QComboBox* popup);
    static QComboBox* createPopup(QWidget* parent, bool withAutodetect);
    // The two language fields, which the newest view with them owns.
    void addLanguageRows(QFormLayout& layout);

    QPointer<QWidget> mAccessoryView;
    QPointer<QWidget> mOpenEncodingView;
    QPointer<QWidget> mTranscodeView;
    QPointer<QPlainTextEdit> mTextPreview;
    QPointer<QComboBox> mEncodingPopup;
    QPointer<QComboBox> mOpenEncodingPopup;
    QPointer<QComboBox> mInEncodingPopup;
    QPointer<QComboBox> mOutEncodingPopup;
    QPointer<QLineEdit> mFileNameField;
    QPointer<QLineEdit> mLang1Field;
    QPointer<QLineEdit> mLang2Field;
};
