/*
 * Builds the menus, popups and option views in which an encoding is picked, and turns encodings
 * into titles, preference names and IANA names and back. One table sets the order of the entries;
 * each entry carries its encoding as data, and lookups go by that data, since separators and
 * untitled encodings make positions differ from the table's. A popup takes its starting choice
 * from the stored preference, and filling it also refreshes the default that decoding falls back
 * on. Decoding asks the accessory popup and that default when its caller leaves the encoding
 * undetermined.
 */
#include "japanese/gui/EncodingMenus.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "japanese/EncodingConversion.h"
#include "japanese/UserTextEncoding.h"
#include "util/process/Defaults.h"

namespace {

constexpr int64_t S = kEncodingSeparator;
const char* const kAutoDetect = QT_TRANSLATE_NOOP("Encodings", "Auto detect");
const QString kDefaultEncodingKey = QStringLiteral("defaultEncoding");

// Entries are in display order, S standing for a separator. Auto detect and the separator after it
// must stay the first two, because lists without auto detect start at kFirstEncodingEntry. An
// encoding added here needs an entry in kNameTable too, or its stored name reads back as -1.
constexpr std::array<int64_t, 54> kPopupTable
    = { Encoding::DetectAutomatically, S, 0x628, 0xA01, 0x820, 0x920, S, 0x08000100, 0x100,
          0x10000100, 0x14000100, S, 0x201, 0, S, 0x205, 7, 0xA02, 0x502, 0x202, 0x1D, 0x501, S,
          0xA03, 0xA06, 0x423, S, 0x840, 3, 0x422, S, 0x206, 0x419, 0x208, 0x505, S, 0x207, 0x503,
          S, 0x98, S, 0x41D, S, 0x630, 0xA05, 0x632, S, 0x508, S, 0x209, 0x504, S, 0x204, 0x507 };
constexpr size_t kFirstEncodingEntry = 2; // after Auto detect and its separator

// The encodings whose names turn back into values: those of the lists, and Mac Japanese,
// which older settings may name.
constexpr CFStringEncoding kNameTable[] = { 0x100, 0x08000100, 0x10000100, 0x14000100, 1, 0x628,
    0xA01, 0x820, 0x920, 0x201, 0, 0x202, 0x1D, 0x501, 0x205, 7, 0xA02, 0x502, 0x98, 0xA03, 0xA06,
    0x423, 0x840, 3, 0x422, 0x206, 0x419, 0x208, 0x505, 0x207, 0x503, 0x41D, 0x630, 0xA05, 0x632,
    0x508, 0x209, 0x504, 0x204, 0x507 };

// Written by populatePopup alone, so a choice that storeSelectedTitle saves arrives here when a
// popup is next filled. It is negative after a stored name that matches no encoding.
int64_t gDefaultEncoding = Encoding::MacJapanese;

// Translated at each call rather than once, so the title follows the translator installed at the
// time.
QString autoDetectTitle()
{
    return QCoreApplication::translate("Encodings", kAutoDetect);
}

// The English name, as the preference stores it.
QString englishNameOfEncoding(int64_t encoding)
{
    if (encoding == Encoding::DetectAutomatically)
        return QLatin1String(kAutoDetect);
    const EncodingInfo* info
        = encoding >= 0 ? findEncoding(static_cast<CFStringEncoding>(encoding)) : nullptr;
    return info ? QLatin1String(info->displayName) : QString();
}

// Two empty titles do not match: an encoding without a name gives an empty string, which would
// otherwise answer to an empty title.
bool sameTitle(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// With no popup, or nothing selected in it, the answer is auto detect, so callers need not check
// that a view was made.
CFStringEncoding selectedEncoding(const QComboBox* popup)
{
    if (!popup || popup->currentIndex() < 0)
        return Encoding::DetectAutomatically;
    return static_cast<CFStringEncoding>(popup->currentData().toLongLong());
}

// The row takes ownership of the field, which may come without a parent.
QWidget* labelled(QWidget* parent, const QString& label, QWidget* field)
{
    auto* row = new QWidget(parent);
    auto* layout = new QFormLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(label, field);
    return row;
}

} // namespace

const std::array<int64_t, 54>& encodingPopupTable()
{
    return kPopupTable;
}

// Takes English and translated names, whatever their case, so a preference stored in English still
// reads under a translated interface. A null title is auto detect, while an empty one that is not
// null matches nothing and gives -1.
int64_t encodingForName(const QString& title)
{
    if (title.isNull() || sameTitle(title, QLatin1String(kAutoDetect))
        || sameTitle(title, autoDetectTitle()))
        return Encoding::DetectAutomatically;
    for (CFStringEncoding encoding : kNameTable) {
        if (sameTitle(title, englishNameOfEncoding(encoding))
            || sameTitle(title, displayNameOfEncoding(encoding)))
            return encoding;
    }
    return -1;
}

// Auto detect has no IANA name; its translated title stands in, and encodingFromIANAName compares
// with the same title, case included.
std::optional<QString> ianaNameFromEncoding(CFStringEncoding encoding)
{
    if (encoding == Encoding::DetectAutomatically)
        return autoDetectTitle();
    const QString name = ianaNameOfEncoding(encoding);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<CFStringEncoding> encodingFromIANAName(const QString& name)
{
    if (name.isNull())
        return std::nullopt;
    if (name == autoDetectTitle())
        return Encoding::DetectAutomatically;
    const CFStringEncoding encoding = encodingOfIANAName(name);
    if (encoding == Encoding::Undetermined)
        return std::nullopt;
    return encoding;
}

std::optional<CFStringEncoding> encodingOfDataTryingEncodings(
    QByteArrayView data, CFStringEncoding encoding)
{
    CFStringEncoding chosen = encoding;
    std::optional<CFStringEncoding> remembered;
    // Undetermined leaves the choice to the settings. With no accessory view and the default still
    // Mac Japanese, chosen is auto detect, which is never tried itself, and Mac Japanese is
    // remembered: ASCII bytes then come out as UTF-8, tried before any remembered encoding.
    if (encoding == Encoding::Undetermined) {
        chosen = Encodings::sharedInstance().accessoryEncoding();
        // A negative default names no encoding, and the cast would turn it into a large unsigned
        // code.
        if (const int64_t stored = Encodings::defaultEncoding(); stored >= 0)
            remembered = static_cast<CFStringEncoding>(stored);
    }
    return userTextEncoding(data, chosen, remembered);
}

std::optional<MarkedText> stringFromDataTryingEncodings(
    const QByteArray& data, CFStringEncoding encoding, CFStringEncoding* decodedIn)
{
    const std::optional<CFStringEncoding> found = encodingOfDataTryingEncodings(data, encoding);
    if (!found)
        return std::nullopt;
    // Set before the decoding, and left untouched when no encoding is found. The caller needs it
    // to write the text back with its kept bytes.
    if (decodedIn)
        *decodedIn = *found;
    return decodeMarkingBadBytes(data, *found);
}

Encodings& Encodings::sharedInstance()
{
    static Encodings instance;
    return instance;
}

QString Encodings::titleOfEncoding(int64_t encoding)
{
    if (encoding == Encoding::DetectAutomatically)
        return autoDetectTitle();
    return encoding >= 0 ? displayNameOfEncoding(static_cast<CFStringEncoding>(encoding))
                         : QString();
}

// Null when the encoding has no title, so callers check before adding. The parent owns the action;
// a menu it is added to does not.
QAction* Encodings::createMenuItemOfCFStringEncoding(int64_t encoding, QObject* parent)
{
    if (encoding == kEncodingSeparator) {
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        return separator;
    }
    const QString title = titleOfEncoding(encoding);
    if (title.isEmpty())
        return nullptr;
    auto* item = new QAction(title, parent);
    item->setData(QVariant::fromValue<qlonglong>(encoding));
    return item;
}

void Encodings::populate(QMenu* menu)
{
    for (size_t i = kFirstEncodingEntry; i < kPopupTable.size(); ++i) {
        if (QAction* item = createMenuItemOfCFStringEncoding(kPopupTable[i], menu))
            menu->addAction(item);
    }
}

void Encodings::populatePopup(QComboBox* popup, bool withAutodetect)
{
    popup->clear();
    for (size_t i = withAutodetect ? 0 : kFirstEncodingEntry; i < kPopupTable.size(); ++i) {
        const int64_t entry = kPopupTable[i];
        if (entry == kEncodingSeparator) {
            // A separator takes up an index of its own in the popup.
            popup->insertSeparator(popup->count());
            continue;
        }
        const QString title = titleOfEncoding(entry);
        if (!title.isEmpty())
            popup->addItem(title, QVariant::fromValue<qlonglong>(entry));
    }
    // With nothing stored, the first entry added stays selected and the default keeps its value.
    const QString stored = defaultsObjectForKey(kDefaultEncodingKey).toString();
    if (stored.isEmpty())
        return;
    gDefaultEncoding = encodingForName(stored);
    // A default the popup lacks leaves the first entry selected: Mac Japanese, which has a name
    // but no table entry, or auto detect in a popup made without it.
    selectEncoding(gDefaultEncoding, popup);
}

std::unique_ptr<QMenu> Encodings::createTextEncodingMenu(QWidget* parent)
{
    auto menu
        = std::make_unique<QMenu>(QCoreApplication::translate("Encodings", "encoding"), parent);
    menu->addActions(createTextEncodingMenuItems(menu.get()));
    return menu;
}

QList<QAction*> Encodings::createTextEncodingMenuItems(QObject* parent)
{
    QList<QAction*> items;
    for (int64_t entry : kPopupTable) {
        if (QAction* item = createMenuItemOfCFStringEncoding(entry, parent))
            items.append(item);
    }
    return items;
}

int64_t Encodings::defaultEncoding()
{
    return gDefaultEncoding;
}

QComboBox* Encodings::createPopup(QWidget* parent, bool withAutodetect)
{
    auto* popup = new QComboBox(parent);
    populatePopup(popup, withAutodetect);
    return popup;
}

// Stores the English name, so the preference does not depend on the interface language. With
// nothing selected, the stored name stays as it was.
void Encodings::storeSelectedTitle(const QComboBox* popup)
{
    if (popup->currentIndex() < 0)
        return;
    defaultsSetObjectForKey(
        englishNameOfEncoding(popup->currentData().toLongLong()), kDefaultEncodingKey);
}

QWidget* Encodings::createAccessoryView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    mEncodingPopup = createPopup(view, true);
    mTextPreview = new QPlainTextEdit(view);
    mTextPreview->setReadOnly(true);
    layout->addWidget(labelled(view, tr("Dictionary encoding:"), mEncodingPopup));
    layout->addWidget(mTextPreview);
    auto* languages = new QFormLayout;
    addLanguageRows(*languages);
    layout->addLayout(languages);
    // The activated signal comes from the user's choice alone, so selecting from code stores
    // nothing. The preference is written before encodingChanged goes out, so its receivers already
    // find the new name. The popup is captured because the member changes when another view is
    // made.
    connect(mEncodingPopup, &QComboBox::activated, this, [this, popup = mEncodingPopup.data()] {
        storeSelectedTitle(popup);
        emit encodingChanged(popup);
    });
    mAccessoryView = view;
    return view;
}

QWidget* Encodings::createOpenEncodingView(QWidget* parent)
{
    mOpenEncodingPopup = createPopup(nullptr, true);
    QWidget* view = labelled(parent, tr("Text encoding:"), mOpenEncodingPopup);
    connect(mOpenEncodingPopup, &QComboBox::activated, this,
        [popup = mOpenEncodingPopup.data()] { storeSelectedTitle(popup); });
    mOpenEncodingView = view;
    return view;
}

QWidget* Encodings::createTranscodeView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = new QFormLayout(view);
    // Neither popup offers auto detect, and a choice made in them is not stored as the preference.
    mInEncodingPopup = createPopup(view, false);
    mOutEncodingPopup = createPopup(view, false);
    mFileNameField = new QLineEdit(view);
    layout->addRow(tr("Input encoding:"), mInEncodingPopup);
    layout->addRow(tr("Output encoding:"), mOutEncodingPopup);
    layout->addRow(tr("Output file:"), mFileNameField);
    addLanguageRows(*layout);
    mTranscodeView = view;
    return view;
}

// Both the accessory and the transcode view call this, so lang1, lang2 and their setters work on
// the view made last. The fields start without a parent and pass to the widget that the layout is,
// or later becomes, part of.
void Encodings::addLanguageRows(QFormLayout& layout)
{
    mLang1Field = new QLineEdit;
    mLang2Field = new QLineEdit;
    layout.addRow(tr("First language:"), mLang1Field);
    layout.addRow(tr("Second language:"), mLang2Field);
}

CFStringEncoding Encodings::accessoryEncoding() const
{
    return selectedEncoding(mEncodingPopup);
}

CFStringEncoding Encodings::openEncoding() const
{
    return selectedEncoding(mOpenEncodingPopup);
}

CFStringEncoding Encodings::inputEncoding() const
{
    return selectedEncoding(mInEncodingPopup);
}

CFStringEncoding Encodings::outputEncoding() const
{
    return selectedEncoding(mOutEncodingPopup);
}

// Gives the index selected, or -1 with the selection unchanged.
int Encodings::selectEncoding(int64_t encoding, QComboBox* popup)
{
    if (!popup)
        return -1;
    const int index = popup->findData(QVariant::fromValue<qlonglong>(encoding));
    if (index >= 0)
        popup->setCurrentIndex(index);
    return index;
}

// For an encoding the table does not list. In a popup of 10 entries the separator goes to 10 and
// the encoding to 11, which is returned; a second call finds it by its data and adds nothing.
// Filling the popup again removes it.
int Encodings::selectOrAddEncoding(int64_t encoding, QComboBox* popup)
{
    const int index = selectEncoding(encoding, popup);
    if (index >= 0 || !popup)
        return index;
    const QString title = titleOfEncoding(encoding);
    if (title.isEmpty())
        return -1;
    popup->insertSeparator(popup->count());
    popup->addItem(title, QVariant::fromValue<qlonglong>(encoding));
    popup->setCurrentIndex(popup->count() - 1);
    return popup->count() - 1;
}

QString Encodings::lang1() const
{
    return mLang1Field ? mLang1Field->text() : QString();
}

QString Encodings::lang2() const
{
    return mLang2Field ? mLang2Field->text() : QString();
}

// Without a view the text is dropped, not kept for a view made later.
void Encodings::setLang1(const QString& language)
{
    if (mLang1Field)
        mLang1Field->setText(language);
}

void Encodings::setLang2(const QString& language)
{
    if (mLang2Field)
        mLang2Field->setText(language);
}

QString Encodings::outFileName() const
{
    return mFileNameField ? mFileNameField->text() : QString();
}

void Encodings::setOutFileName(const QString& name)
{
    if (mFileNameField)
        mFileNameField->setText(name);
}
