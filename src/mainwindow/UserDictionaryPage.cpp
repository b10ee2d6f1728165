/*
 * A thin layer between the main window and the user dictionary's table view, which does the
 * saving, searching and editing itself. setUp builds the panel that holds the view, and the other
 * methods reach it through userDictView() or a check of the panel. Before setUp they do nothing or
 * return an empty result.
 */
#include "mainwindow/UserDictionaryPage.h"

#include <QVBoxLayout>

#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "mainwindow/TablePrinting.h"
#include "mainwindow/YomiraDocument.h"
#include "study/UserDictModel.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictView.h"
#include "util/text/YomiraText.h"

QString UserDictionaryPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "User Dictionary"));
}

MainWindowPage::Saving UserDictionaryPage::saving() const
{
    const UserDictView* table = userDictView();
    if (!table)
        return {};
    // The view is asked about each action by name, so Save and Save As can differ.
    return { table->validateUserInterfaceItem(QStringLiteral("saveDocument")),
        table->validateUserInterfaceItem(QStringLiteral("saveDocumentAs")) };
}

bool UserDictionaryPage::saveInPlace()
{
    if (UserDictView* table = userDictView())
        table->saveDocument();
    // True even without a view, so the result does not tell whether anything was written.
    return true;
}

QStringList UserDictionaryPage::writableTypes() const
{
    return { DocumentTypes::kUtf8 };
}

std::optional<QByteArray> UserDictionaryPage::dataOfType(const QString& type) const
{
    const UserDictView* table = userDictView();
    // Accepts exactly the one type that writableTypes() offers; keep the two in step.
    if (!table || type != DocumentTypes::kUtf8)
        return std::nullopt;
    return table->UTF8Data();
}

bool UserDictionaryPage::print(bool)
{
    if (UserDictView* table = userDictView())
        printTable(*table, mDocument.window());
    // Returned while the print dialog may still be open, so it does not mean that pages were
    // printed.
    return true;
}

bool UserDictionaryPage::findText(const QString& text)
{
    if (UserDictView* table = userDictView())
        table->find(text);
    return true;
}

void UserDictionaryPage::findNext()
{
    if (UserDictView* table = userDictView())
        table->performFindPanelAction(UserDictView::kFindNextTag);
}

void UserDictionaryPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is the panel's parent and deletes it; the model is the shared instance.
    mPanel = new UserDictPanel(*UserDictModel::sharedInstance(), &page);
    layout->addWidget(mPanel);
}

UserDictView* UserDictionaryPage::userDictView() const
{
    return mPanel ? &mPanel->view() : nullptr;
}

void UserDictionaryPage::reloadUserDict(const QObject* sender)
{
    if (mPanel)
        mPanel->view().reloadUserDict(sender);
}

bool UserDictionaryPage::addLine(const QString& line)
{
    // False without a panel, else whatever the view's addString reports.
    return mPanel && mPanel->view().addString(line);
}
