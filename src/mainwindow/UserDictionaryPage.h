#pragma once

// The main window's user-dictionary page: the user dictionary's editor table, which saves as
// UTF-8 text to its own file, prints on its own and finds the toolbar's text. Main thread only.
//
//   UserDictionaryPage& page = window.userDictionaryPage();
//   page.addLine(u"猫 [ねこ] /cat/"_s);   // true: the table has a new row

#include <QPointer>

#include "mainwindow/MainWindowPage.h"

class QObject;
class QWidget;
class UserDictPanel;
class UserDictView;
class YomiraDocument;

class UserDictionaryPage final : public MainWindowPage {
public:
    explicit UserDictionaryPage(YomiraDocument& document)
        : mDocument(document)
    {
    }
    QString name() const override;
    // The table decides: Save As with rows, Save always.
    Saving saving() const override;
    // Save writes the user dictionary's own file.
    bool saveInPlace() override;
    QStringList writableTypes() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    bool print(bool modal) override;
    // The toolbar's find selects the next row that holds the text.
    bool findText(const QString& text) override;
    Finding finding() const override { return Finding::FindsFieldText; }
    // The table and its viewer find the text of their search field, which is the toolbar's
    // when there is one.
    void findNext() override;

    // Fills the page's widget with the editor's panel.
    void setUp(QWidget& page);
    // The editor's table; null until the page is set up.
    UserDictView* userDictView() const;
    // The table reloads, unless the sender is that table.
    void reloadUserDict(const QObject* sender);
    // The line becomes a row when it reads as one: true when it did.
    bool addLine(const QString& line);

private:
    YomiraDocument& mDocument;
    QPointer<UserDictPanel> mPanel;
};
