#pragma once

// The handwriting code's messages: "yomira.handwriting".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHandwriting)
