#pragma once

// The translator window: the one text window that shows the results of look-ups the desktop
// asks for. The document controller makes it (sharedTranslator) and names it "Yomira
// Translator"; callers place the results with its view's setText.

#include "documents/TextDocument.h"

class Translator : public TextDocument {
    Q_OBJECT

public:
    explicit Translator(QString typeName);
    ~Translator() override;
};
