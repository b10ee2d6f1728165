/*
 * Finds the main window, either for the whole program or for one widget. current() asks a
 * replaceable provider afresh on each call and keeps no window itself, while mainWindowFor climbs
 * from the widget through the windows that own it. The first use of the provider, to read or to
 * set it, also installs the article font source, which asks current() in turn. deliverWindowCall
 * turns a WindowCall record into the matching method call.
 */
#include "documents/MainWindowDocument.h"

#include <utility>

#include <QWidget>

#include "documents/Document.h"
#include "documents/DocumentWindow.h"
#include "documents/ExtTextView.h"
#include "gui/core/ArticleFontSource.h"
#include "util/process/UiBridge.h"

namespace {

std::optional<QFont> articleViewFont()
{
    MainWindowDocument* document = MainWindowDocument::current();
    const ExtTextView* view = document ? document->wordTextView() : nullptr;
    return view ? view->defaultFont() : std::nullopt;
}

MainWindowDocument::Provider& theProvider()
{
    // Local to the function, so it exists at first use, even when another file's static object
    // registers a provider during start-up.
    static MainWindowDocument::Provider provider;
    // Whoever can name a main window also gives the program its default text font.
    static const bool fontSourceInstalled = (setArticleFontSource(articleViewFont), true);
    (void)fontSourceInstalled;
    return provider;
}

} // namespace

MainWindowDocument* MainWindowDocument::current()
{
    const Provider& provider = theProvider();
    return provider ? provider() : nullptr;
}

void MainWindowDocument::setProvider(Provider provider)
{
    theProvider() = std::move(provider);
}

// Nested registrations must end in reverse order: if A ends before a later B, B's end puts A's
// provider back.
MainWindowDocument::Registration::Registration(Provider provider)
    : mPrevious(std::exchange(theProvider(), std::move(provider)))
{
}

MainWindowDocument::Registration::~Registration()
{
    theProvider() = std::move(mPrevious);
}

MainWindowDocument* mainWindowFor(const QWidget& widget)
{
    // A drawer's or panel's window has a parent widget, whose own window comes next; a window
    // without a parent ends the climb.
    for (QWidget* window = widget.window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* main = dynamic_cast<MainWindowDocument*>(window))
            return main;
        const auto* documentWindow = dynamic_cast<const DocumentWindow*>(window);
        Document* document = documentWindow ? documentWindow->document() : nullptr;
        if (auto* main = dynamic_cast<MainWindowDocument*>(document))
            return main;
        // The first window that has a document settles the answer, even a null one; its parents
        // are not tried.
        if (document)
            return document->mainWindow();
    }
    return nullptr;
}

void deliverWindowCall(MainWindowDocument& window, const WindowCall& call)
{
    switch (call.message) {
    case WindowMessage::StartProgress:
        window.startProgress(call.text);
        break;
    case WindowMessage::UpdateProgress:
        window.updateProgress(call.value);
        break;
    case WindowMessage::SetStatus:
        window.setStatus(call.text);
        break;
    case WindowMessage::FinishProgress:
        window.finishProgress();
        break;
    case WindowMessage::UpdateDictList:
        window.updateDictList();
        break;
    case WindowMessage::ClearInfo:
        window.clearInfo();
        break;
    case WindowMessage::SelectDict:
        window.selectDict(call.value);
        break;
    case WindowMessage::UserDictChanged:
        window.reloadUserDict(call.sender);
        break;
    }
}
