#pragma once

// The JMdict gloss-language chooser: a small window with a check box per listed language and
// "All active", over the same settings the JMdict reader asks through isValidLang (English is
// always shown). The settings are read when the window is made; each box writes its own at
// once. Closing only hides the window. Made on the GUI thread only; the reader never needs it.
//
//   JMDictPrefs::setup();                  // the "jmdict" article link: shown, in front
//   JMDictPrefs::isValidLang("ger");       // the reader's answer, from any thread

#include <array>
#include <string_view>

#include <QWidget>

#include "engine/names/GlossLanguages.h"

class QCheckBox;

class JMDictPrefs : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLanguageCount = static_cast<int>(kChooserGlossLanguages.size());

    // A chooser over the settings as they are now; the application uses sharedInstance.
    explicit JMDictPrefs(QWidget* parent = nullptr);

    // The one chooser, made (not shown) on the first call; null off the GUI thread.
    static JMDictPrefs* sharedInstance();
    // Shows the chooser in front, first placed below the main window's article when hidden.
    static void setup();
    // Whether glosses in the language are shown; any thread, no window involved.
    static bool isValidLang(std::string_view language);

    // "dut (25035 entries)" ... for language 0 to 8.
    static QString languageTitle(int index);
    QCheckBox* languageBox(int index) const { return mLanguageBoxes.at(index); }
    QCheckBox* allButton() const { return mAllButton; }

signals:
    // A box changed a setting: the shown glosses may differ now.
    void languagesChanged();

private:
    void placeBelowArticle();
    void languageBoxToggled(int index, bool active);
    void allButtonToggled(bool active);

    std::array<QCheckBox*, kLanguageCount> mLanguageBoxes {};
    QCheckBox* mAllButton = nullptr;
};
