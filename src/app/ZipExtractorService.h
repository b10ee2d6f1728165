#pragma once

// The documents' zip extractor over the unzip thread: a .zip opened by the user, or a JLPT
// audio archive, unpacks on a thread of its own. Installed at start-up.

#include "documents/DocumentServices.h"

class UnzipThreadExtractor final : public ZipExtractor {
public:
    void runUnzipThread(const QString& archive, const QString& destination) const override;
};
