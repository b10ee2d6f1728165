/*
 * Keeps a table that ties settings keys to variables of the program and copies values both ways by
 * each entry's type. addParam fills the table, getPrefs loads stored values into the variables,
 * and savePrefs writes them back and syncs. The table holds pointers, not copies, so bound
 * variables must outlive the controller, whose destructor saves once more. Other methods read and
 * write single keys without the table.
 */
#include "app/DefaultsController.h"

#include "gui/core/DefaultsColorsFonts.h"
#include "util/process/Defaults.h"

namespace {

constexpr int64_t kDefaultParamSize = 8;

// The variable of that type bound by the entry, or null.
template <typename T> T* boundVariable(const NSPrefParam& param)
{
    // get_if gives null when the entry holds a pointer of another type, so an entry whose dataType
    // and binding disagree is skipped, not misread.
    T* const* variable = std::get_if<T*>(&param.ptr);
    return variable ? *variable : nullptr;
}

// The stored integer as the 32-bit value the table's integer types start from.
int32_t storedInteger(const QVariant& stored)
{
    // The cast keeps the low 32 bits: a stored 4294967297 becomes 1.
    return static_cast<int32_t>(stored.toLongLong());
}

} // namespace

DefaultsController::DefaultsController() = default;

DefaultsController::~DefaultsController()
{
    savePrefs();
}

// Returns the number of entries after adding, so the first one gives 1; 0 means the table is full
// and nothing was added.
int DefaultsController::addParam(const char* key, int32_t type, PrefBinding ptr, int64_t size)
{
    if (mCount >= kMaxParams)
        return 0;
    NSPrefParam& param = mParams[mCount];
    storePrefKey(key, param.key);
    param.ptr = ptr;
    param.dataType = type;
    param.ptrSize = size > 0 ? size : kDefaultParamSize;
    return ++mCount;
}

void DefaultsController::getPrefs()
{
    for (int i = 0; i < mCount; ++i) {
        const std::optional<QString> key = prefSettingsKey(mParams[i].key);
        if (!key)
            continue;
        const QVariant stored = getPrefsObjectForKey(*key);
        // A key with nothing stored leaves the variable as it was, so its initial value serves as
        // the default.
        if (stored.isValid())
            loadParam(mParams[i], stored);
    }
}

void DefaultsController::loadParam(const NSPrefParam& param, const QVariant& stored)
{
    switch (param.dataType) {
    case kPrefTypeInt8:
        // Narrowing wraps and does not clamp: a stored 300 arrives as 44.
        if (auto* variable = boundVariable<int8_t>(param))
            *variable = static_cast<int8_t>(storedInteger(stored));
        break;
    case kPrefTypeInt16:
        if (auto* variable = boundVariable<int16_t>(param))
            *variable = static_cast<int16_t>(storedInteger(stored));
        else if (auto* shared = boundVariable<std::atomic<int16_t>>(param))
            *shared = static_cast<int16_t>(storedInteger(stored));
        break;
    case kPrefTypeInt64:
        // The 32-bit value is sign-extended here: a stored 4294967295 arrives as -1.
        if (auto* variable = boundVariable<int64_t>(param))
            *variable = storedInteger(stored);
        break;
    case kPrefTypeFloat:
        if (auto* variable = boundVariable<float>(param))
            *variable = stored.toFloat();
        break;
    case kPrefTypeDouble:
        // The value passes through float, the form saveParam writes, so a double keeps about seven
        // significant digits.
        if (auto* variable = boundVariable<double>(param))
            *variable = stored.toFloat();
        break;
    case kPrefTypeBytes:
        if (auto* variable = boundVariable<QByteArray>(param))
            *variable = stored.toByteArray();
        break;
    case kPrefTypeString:
        if (auto* variable = boundVariable<QString>(param))
            *variable = stored.toString();
        break;
    case kPrefTypeObject:
        if (auto* variable = boundVariable<QVariant>(param))
            *variable = stored;
        break;
    default:
        break;
    }
}

void DefaultsController::setPrefs()
{
    for (int i = 0; i < mCount; ++i) {
        if (const std::optional<QString> key = prefSettingsKey(mParams[i].key))
            saveParam(mParams[i], *key);
    }
}

// Mirrors loadParam case by case; a type added to one needs its counterpart in the other, or its
// value would be loaded and never saved, or the reverse.
void DefaultsController::saveParam(const NSPrefParam& param, const QString& key)
{
    switch (param.dataType) {
    case kPrefTypeInt8:
        if (const auto* variable = boundVariable<int8_t>(param))
            setPrefsInteger(*variable, key);
        break;
    case kPrefTypeInt16:
        if (const auto* variable = boundVariable<int16_t>(param))
            setPrefsInteger(*variable, key);
        else if (const auto* shared = boundVariable<std::atomic<int16_t>>(param))
            setPrefsInteger(shared->load(), key);
        break;
    case kPrefTypeInt64:
        // Cut to 32 bits, matching what loadParam reads back.
        if (const auto* variable = boundVariable<int64_t>(param))
            setPrefsInteger(static_cast<int32_t>(*variable), key);
        break;
    case kPrefTypeFloat:
        if (const auto* variable = boundVariable<float>(param))
            setPrefsFloat(*variable, key);
        break;
    case kPrefTypeDouble:
        if (const auto* variable = boundVariable<double>(param))
            setPrefsFloat(static_cast<float>(*variable), key);
        break;
    case kPrefTypeBytes:
        if (const auto* variable = boundVariable<QByteArray>(param))
            setPrefsObject(*variable, key);
        break;
    case kPrefTypeString:
        if (const auto* variable = boundVariable<QString>(param))
            setPrefsObject(*variable, key);
        break;
    case kPrefTypeObject:
        // setPrefsObject refuses an invalid QVariant, so a value stored earlier stays in place.
        if (const auto* variable = boundVariable<QVariant>(param))
            setPrefsObject(*variable, key);
        break;
    default:
        break;
    }
}

void DefaultsController::savePrefs()
{
    // The variables must reach the settings before the sync, or it would miss their latest values.
    setPrefs();
    synchronize();
}

void DefaultsController::synchronize()
{
    syncDefaults();
}

QVariant DefaultsController::getPrefsObjectForKey(const QString& key) const
{
    return defaultsObjectForKey(key);
}

int32_t DefaultsController::getPrefsIntegerForKey(const QString& key) const
{
    // An invalid QVariant converts to 0, the same result as a stored 0.
    return storedInteger(defaultsObjectForKey(key));
}

bool DefaultsController::getPrefsBoolForKey(const QString& key) const
{
    return defaultsBoolForKey(key);
}

float DefaultsController::getPrefsFloatForKey(const QString& key) const
{
    return defaultsObjectForKey(key).toFloat();
}

QString DefaultsController::getPrefsStringForKey(const QString& key) const
{
    return defaultsObjectForKey(key).toString();
}

QColor DefaultsController::getPrefsColorForKey(const QString& key) const
{
    return defaultsColorForKey(key);
}

std::optional<QFont> DefaultsController::getPrefsFontForKey(const QString& key) const
{
    return defaultsFontForKey(key);
}

void DefaultsController::setPrefsObject(const QVariant& object, const QString& key)
{
    // The integer, bool and float setters pass through this check too: without a key or a valid
    // value nothing is written, and nothing already stored is removed.
    if (!key.isEmpty() && object.isValid())
        defaultsSetObjectForKey(object, key);
}

void DefaultsController::setPrefsColor(const QColor& color, const QString& key)
{
    // Colours and fonts go straight to their own helpers, past the check in setPrefsObject.
    defaultsSetColorForKey(color, key);
}

void DefaultsController::setPrefsFont(const QFont& font, const QString& key)
{
    defaultsSetFontForKey(font, key);
}

void DefaultsController::setPrefsInteger(int64_t value, const QString& key)
{
    // qint64 is named because int64_t may be long, for which QVariant has no unambiguous
    // constructor.
    setPrefsObject(QVariant::fromValue<qint64>(value), key);
}

void DefaultsController::setPrefsBool(bool value, const QString& key)
{
    setPrefsObject(value, key);
}

void DefaultsController::setPrefsFloat(float value, const QString& key)
{
    setPrefsObject(value, key);
}
