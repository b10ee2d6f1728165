#pragma once

// The modal alerts of dictionary installation, and two general alerts. Any thread may call
// them: the alert runs on the main thread through the UI bridge while the caller waits. Texts
// of the installer are translated in the context "Yomira"; answers are kAlertFirstButton and up.
//
//   showInstallSuccessAlert("/a/b/edict");   // "'edict' dictionary is successfully installed"
//   if (confirmInstallDictionary(path) == kAlertFirstButton) ...

#include <QString>

void showInstallSuccessAlert(const char* path);
// The detail, when given, follows the message after a blank.
int showInstallFailureAlert(const char* path, const char* detail);
// The failure alert of a file not installed, with the reason (translated in "Yomira"): the
// installers tell every refusal the dictionary service does not.
void showInstallRefusal(const QString& path, const char* reason);
// What the install command says of a chosen file that holds no dictionary it takes: the kinds
// it takes. showNotInstallable shows it as a warning, naming the file of the path.
QString notInstallableMessage(const QString& fileName);
void showNotInstallable(const QString& path);
int confirmInstallDictionary(const char* path);
// 0 without an alert for a null or empty path.
int confirmReplaceDictionary(const char* path);
// The message as it stands, a warning; first button "OK" when none is given. True for the
// first button.
bool confirmAlert(const char* message, const char* firstButton, const char* secondButton);
// Up to three buttons; the answer of the alert.
int runAlertWithButtons(const char* message, const char* firstButton, const char* secondButton,
    const char* thirdButton);

// The copy-error panel's message: "File  copying error: ...".
QString copyErrorMessage(const QString& error, const QString& source, const QString& destination);
