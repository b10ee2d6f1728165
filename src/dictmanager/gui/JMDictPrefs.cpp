/*
 * Builds the chooser window and carries changes from its check boxes to the stored settings. The
 * constructor fills the boxes from the settings; after that the flow runs one way, from a toggled
 * box to its setting and then to languagesChanged. One index ties the parts together: the same
 * number picks a language's code, entry count, check box and setting key, so the tables must keep
 * one order.
 */
#include "dictmanager/gui/JMDictPrefs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include "documents/DocumentController.h"
#include "documents/ExtTextView.h"
#include "engine/names/GlossLanguages.h"
#include "util/process/Defaults.h"

namespace {

// JMdict entries with glosses in each listed language, in the order of kChooserGlossLanguages.
constexpr std::array<int, JMDictPrefs::kLanguageCount> kEntryCounts { 25035, 16157, 113933,
    41748, 38653, 65397, 8711, 33896, 14613 };

constexpr int kWidth = 400;
constexpr int kHeight = 360;
constexpr int kRowStep = 32;
// How far below the article's top the window's top lies.
constexpr int kBelowArticle = 40;

QString code(int index)
{
    const std::string_view language = kChooserGlossLanguages.at(index);
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size()));
}

} // namespace

JMDictPrefs::JMDictPrefs(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("JMDict Langiage Selector"));
    setObjectName(QStringLiteral("jmdictChooser"));
    setFixedSize(kWidth, kHeight);
    // Without this attribute the window does not count when Qt checks whether the last window has
    // closed, so leaving it open cannot keep the application running.
    setAttribute(Qt::WA_QuitOnClose, false);
    QRect row(16, 8, 200, 24);
    const bool allActive = glossSettingIsOn(allGlossLanguagesKey());
    for (int index = 0; index < kLanguageCount; ++index) {
        auto* box = new QCheckBox(languageTitle(index), this);
        box->setGeometry(row);
        box->setChecked(glossSettingIsOn(glossLanguageKey(kChooserGlossLanguages.at(index))));
        box->setEnabled(!allActive);
        // Connected only after setChecked, so showing a stored state does not write it back or
        // emit languagesChanged.
        connect(box, &QCheckBox::toggled, this,
            [this, index](bool active) { languageBoxToggled(index, active); });
        mLanguageBoxes.at(index) = box;
        // Made while row is still at the first position, which puts it level with the first
        // language.
        if (index == 0) {
            mAllButton = new QCheckBox(tr("All active"), this);
            mAllButton->setGeometry(kWidth / 2, row.y(), 200, row.height());
            mAllButton->setChecked(allActive);
            connect(mAllButton, &QCheckBox::toggled, this, &JMDictPrefs::allButtonToggled);
        }
        // Tops run 8, 40, 72 and so on to 264 for the ninth language, and the loop leaves 296; the
        // note, 144 high, therefore spans 176 to 320.
        row.translate(0, kRowStep);
    }
    auto* note = new QLabel(tr("English language is always active.\n\n<All active> check box "
                               "status does not affect the on-off state of other boxes.\n\nWhen "
                               " <All active> check box is unselected, active languages are "
                               "defined by the individual boxes.  "),
        this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setTextInteractionFlags(Qt::NoTextInteraction);
    // Its bottom is level with the bottom of the row after the last language.
    note->setGeometry(kWidth / 2, row.bottom() + 1 - kHeight * 2 / 5, 200, kHeight * 2 / 5);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);
}

JMDictPrefs* JMDictPrefs::sharedInstance()
{
    // Widgets live on the GUI thread only: a reader on the indexer must never make one.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return nullptr;
    // Lives until the application quits.
    static QPointer<JMDictPrefs> chooser;
    // The QPointer turns null once the window is deleted, so a stale pointer is never returned. No
    // parent owns the window; the quit signal schedules its deletion.
    if (!chooser) {
        chooser = new JMDictPrefs;
        connect(qApp, &QCoreApplication::aboutToQuit, chooser, &QObject::deleteLater);
    }
    return chooser;
}

void JMDictPrefs::setup()
{
    JMDictPrefs* chooser = sharedInstance();
    if (!chooser)
        return;
    // A chooser already on screen stays where the user moved it.
    if (!chooser->isVisible())
        chooser->placeBelowArticle();
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
}

bool JMDictPrefs::isValidLang(std::string_view language)
{
    // The leading :: picks the free function; without it this member would call itself endlessly.
    return ::isValidLang(language);
}

QString JMDictPrefs::languageTitle(int index)
{
    return QStringLiteral("%1 (%2 entries)").arg(code(index)).arg(kEntryCounts.at(index));
}

void JMDictPrefs::placeBelowArticle()
{
    // With the article's corner at screen point (100, 200) the window moves to (100, 240); with no
    // visible article its position is left alone.
    const QWidget* article = mainWordTextView();
    if (article && article->isVisible())
        move(article->mapToGlobal(QPoint(0, kBelowArticle)));
}

void JMDictPrefs::languageBoxToggled(int index, bool active)
{
    // Stored before the signal, so that a slot reading the settings finds the new value.
    defaultsSetBoolForKey(active, glossLanguageKey(kChooserGlossLanguages.at(index)));
    emit languagesChanged();
}

void JMDictPrefs::allButtonToggled(bool active)
{
    // Enabling or disabling a box does not emit toggled, so the individual settings stay untouched
    // and languagesChanged goes out once.
    defaultsSetBoolForKey(active, allGlossLanguagesKey());
    // The other boxes keep their states for when "All active" is turned off again.
    for (QCheckBox* box : mLanguageBoxes)
        box->setEnabled(!active);
    emit languagesChanged();
}
