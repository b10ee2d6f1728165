#include "documents/MainWindowDocument.h"

#include <utility>

namespace {

MainWindowDocument::Provider& theProvider()
{
    static MainWindowDocument::Provider provider;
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
