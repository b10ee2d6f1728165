#pragma once

// The bridge between the user's preferences and the plain globals the engine reads: a table
// that binds a "prefix:key" setting to a variable and the variable's type, loaded in one call
// and written back in another, and typed accessors over the preferences. Main thread only.
//
//   int16_t size = 30;                           // the default until a value is stored
//   controller.addParam("kanji:kanjiSize", kPrefTypeInt16, &size, 2);
//   controller.getPrefs();                       // size takes the stored value, if any
//   controller.savePrefs();                      // every bound variable written back

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include "engine/prefs/Prefs.h"

// How a bound variable is stored.
enum PrefDataType : int32_t {
    kPrefTypeInt8 = 1, // int8_t: the stored integer cut to 8 bits
    kPrefTypeInt16 = 2, // int16_t or std::atomic<int16_t>: cut to 16 bits (70000 gives 4464)
    kPrefTypeInt64 = 3, // int64_t: stored and loaded as its low 32 bits, sign-extended
    kPrefTypeFloat = 4, // float
    kPrefTypeDouble = 5, // double: stored as the nearest float
    kPrefTypeBytes = 6, // QByteArray
    kPrefTypeString = 7, // QString
    kPrefTypeNone = 8, // registered, never loaded or saved
    kPrefTypeObject = 9, // QVariant, stored as it is
};

// The address of a bound variable. A binding whose address does not fit its type (or is
// missing) is neither loaded nor saved.
using PrefBinding = std::variant<std::monostate, int8_t*, int16_t*, std::atomic<int16_t>*, int64_t*,
    float*, double*, QByteArray*, QString*, QVariant*>;

// One binding of the table.
struct NSPrefParam {
    char key[PrefItem::kKeySize] {}; // UTF-8, at most 63 bytes and a NUL
    PrefBinding ptr;
    int32_t dataType = 0;
    int64_t ptrSize = 0; // the size registered (8 for 0 or less); kept, not used
};

class DefaultsController {
public:
    static constexpr int kMaxParams = 200;

    DefaultsController();
    // Saves the bound variables: each must outlive the controller.
    virtual ~DefaultsController();
    DefaultsController(const DefaultsController&) = delete;
    DefaultsController& operator=(const DefaultsController&) = delete;

    // Binds the variable to the key (cut to 63 bytes at a character boundary; a key bound twice
    // gets two entries): the new number of bindings, 1 to 200, or 0 once 200 are held.
    int addParam(const char* key, int32_t type, PrefBinding ptr, int64_t size);
    int count() const { return mCount; }
    const NSPrefParam& param(int index) const { return mParams.at(index); }

    // Loads every binding in table order; a key that holds nothing leaves its variable as it
    // is, so the variable's first value is the setting's default.
    void getPrefs();
    // Writes every binding back in table order, changed or not.
    void setPrefs();
    // setPrefs, then synchronize.
    void savePrefs();
    // Writes pending changes to the settings file and reads those of other processes.
    void synchronize();

    // Typed getters; absent keys give an invalid QVariant, 0, false, an empty string, an
    // invalid colour or nothing.
    QVariant getPrefsObjectForKey(const QString& key) const;
    int32_t getPrefsIntegerForKey(const QString& key) const; // the stored integer cut to 32 bits
    bool getPrefsBoolForKey(const QString& key) const;
    float getPrefsFloatForKey(const QString& key) const;
    QString getPrefsStringForKey(const QString& key) const;
    QColor getPrefsColorForKey(const QString& key) const;
    std::optional<QFont> getPrefsFontForKey(const QString& key) const;

    // Typed setters; each does nothing for an empty key, the object and colour setters also
    // nothing for an invalid value.
    void setPrefsObject(const QVariant& object, const QString& key);
    void setPrefsColor(const QColor& color, const QString& key);
    void setPrefsFont(const QFont& font, const QString& key);
    void setPrefsInteger(int64_t value, const QString& key);
    void setPrefsBool(bool value, const QString& key);
    void setPrefsFloat(float value, const QString& key);

private:
    void loadParam(const NSPrefParam& param, const QVariant& stored);
    void saveParam(const NSPrefParam& param, const QString& key);

    std::array<NSPrefParam, kMaxParams> mParams;
    int mCount = 0;
};
