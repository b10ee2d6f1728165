#include "documents/MainWindowDocument.h"

#include <utility>

#include "documents/ExtTextView.h"
#include "gui/core/ArticleFontSource.h"

namespace {

std::optional<QFont> articleViewFont()
{
    MainWindowDocument* document = MainWindowDocument::current();
    const ExtTextView* view = document ? document->wordTextView() : nullptr;
    return view ? view->defaultFont() : std::nullopt;
}

MainWindowDocument::Provider& theProvider()
{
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

MainWindowDocument::Registration::Registration(Provider provider)
    : mPrevious(std::exchange(theProvider(), std::move(provider)))
{
}

MainWindowDocument::Registration::~Registration()
{
    theProvider() = std::move(mPrevious);
}
