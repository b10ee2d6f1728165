#pragma once

#include <QLoggingCategory>

// Unpacking and installing downloaded, archived and chosen dictionary files.
Q_DECLARE_LOGGING_CATEGORY(lcDictInstall)
