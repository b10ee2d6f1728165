/*
 * Passes the type name on to TextDocument, which supplies the rest.
 */
#include "documents/Translator.h"

Translator::Translator(QString typeName)
    : TextDocument(std::move(typeName))
{
}

Translator::~Translator() = default;
