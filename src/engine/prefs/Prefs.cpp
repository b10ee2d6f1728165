/*
 * Keeps a table of preference items, each a key, a type number and a pointer to the caller's
 * variable, and copies values between those variables and the settings store. The Add methods fill
 * the table; LoadItems and SaveItems walk it, sort each item by kind and call the matching method.
 * The table holds only pointers, so the variables must live as long as items are loaded or saved.
 * A load that fails leaves its variable unchanged, which is how defaults survive.
 */
#include "engine/prefs/Prefs.h"

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include <QByteArray>
#include <QStringDecoder>

#include "util/process/Defaults.h"

// Copies the key, cut to kKeySize - 1 bytes, and ends it with a NUL; a null key gives an empty
// string.
void storePrefKey(const char* key, char (&destination)[PrefItem::kKeySize])
{
    size_t length = key ? std::strlen(key) : 0;
    if (length > PrefItem::kKeySize - 1) {
        length = PrefItem::kKeySize - 1;
        // key[length] is the first byte dropped; a continuation byte there means the cut splits a
        // character, which prefSettingsKey would later refuse. If a three-byte character starts
        // one byte before the limit, length goes back by one and the whole character is left out.
        while (length > 0 && (static_cast<uint8_t>(key[length]) & 0xC0) == 0x80)
            --length;
    }
    // memcpy must not get a null pointer, even for zero bytes.
    if (length > 0)
        std::memcpy(destination, key, length);
    destination[length] = '\0';
}

std::optional<QString> prefSettingsKey(const char* key)
{
    if (!key || *key == '\0')
        return std::nullopt;
    // Stateless makes an incomplete sequence at the end count as an error instead of being held
    // for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding runs during the conversion to QString, so hasError tells something only after this
    // line.
    QString text = decoder(QByteArrayView(key, static_cast<qsizetype>(std::strlen(key))));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

namespace {

constexpr int64_t kDefaultItemSize = 8;

// The stored value under the item's key; nothing when the key does not convert or no value is
// stored.
std::optional<QVariant> storedValue(const PrefItem& item)
{
    const std::optional<QString> key = prefSettingsKey(item.key);
    // Refusing a null variable here lets the loaders write through item.value without a check of
    // their own.
    if (!key || !item.value)
        return std::nullopt;
    QVariant value = storedDefault(*key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// Writes (or, for an invalid value, removes) the preference: false when the key does not convert.
bool storeValue(const char* rawKey, const QVariant& value, bool synchronize)
{
    const std::optional<QString> key = prefSettingsKey(rawKey);
    if (!key)
        return false;
    return storeDefault(*key, value, synchronize);
}

template <typename T> bool loadInteger(const QVariant& stored, void* variable)
{
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    // A number that does not fit is refused, not wrapped: 300 stored for an int8_t leaves the
    // variable as it was.
    if (!ok || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    *static_cast<T*>(variable) = static_cast<T>(value);
    return true;
}

template <typename T> bool loadFloat(const QVariant& stored, void* variable)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return false;
    *static_cast<T*>(variable) = static_cast<T>(value);
    return true;
}

// Calls visit with a zero of the C++ type of a number preference and answers what it answers;
// false for the other types.
template <typename Visit> bool visitNumberType(int32_t type, Visit&& visit)
{
    // The zero only carries its type. A new number type needs a case here, and kindOf, LoadNumber
    // and SaveNumber then follow.
    switch (type) {
    case PrefType::SInt8:
        return visit(int8_t {});
    case PrefType::SInt16:
        return visit(int16_t {});
    case PrefType::SInt32:
        return visit(int32_t {});
    case PrefType::Long:
        return visit(long {});
    case PrefType::Float32:
        return visit(float {});
    case PrefType::Float64:
        return visit(double {});
    default:
        return false;
    }
}

// The kinds of preference items, in the order of the handler tables below.
enum class PrefKind { Number, Data, Object, String, Unknown };

PrefKind kindOf(int32_t type)
{
    // The visitor that just answers true turns the switch above into a test for number types, so
    // their list stands in one place.
    if (visitNumberType(type, [](auto) { return true; }))
        return PrefKind::Number;
    switch (type) {
    case PrefType::Data:
        return PrefKind::Data;
    case PrefType::Object:
        return PrefKind::Object;
    case PrefType::String:
        return PrefKind::String;
    default:
        return PrefKind::Unknown;
    }
}

// Calls the handler of its kind on every item of a known kind: how many answered true.
template <typename Handler, typename... Args>
int32_t handleEveryItem(CPrefs& prefs, const std::array<Handler, 4>& handlers, Args... args)
{
    int32_t done = 0;
    // Item numbers start at 1, not 0.
    for (int32_t index = 1; index <= prefs.GetCount(); ++index) {
        PrefItem item;
        if (!prefs.GetPrefItem(index, item))
            continue;
        const PrefKind kind = kindOf(item.type);
        // Unknown has the value 4, one past the last handler, so it must be ruled out before the
        // table is indexed.
        if (kind != PrefKind::Unknown
            && (prefs.*handlers[static_cast<size_t>(kind)])(item, args...))
            ++done;
    }
    return done;
}

} // namespace

CPrefs::CPrefs()
    : LArray(sizeof(PrefItem), nullptr, false)
{
}

CPrefs::~CPrefs() = default;

// The other Add methods end here. The type must be the true type of the variable, because loading
// and saving cast the untyped pointer by it.
int32_t CPrefs::Add(const char* key, int32_t type, void* value, int64_t size)
{
    PrefItem item {};
    storePrefKey(key, item.key);
    item.value = value;
    item.type = type;
    // LoadData and SaveData take this as the length of the block; the other loaders and savers
    // ignore it.
    item.size = size > 0 ? size : kDefaultItemSize;
    return AddItem(&item, sizeof item);
}

int32_t CPrefs::AddSInt8(const char* key, int8_t* value)
{
    return Add(key, PrefType::SInt8, value, kDefaultItemSize);
}

int32_t CPrefs::AddSInt32(const char* key, int32_t* value)
{
    return Add(key, PrefType::SInt32, value, kDefaultItemSize);
}

int32_t CPrefs::AddSInt16(const char* key, int16_t* value)
{
    return Add(key, PrefType::SInt16, value, kDefaultItemSize);
}

int32_t CPrefs::AddFloat32(const char* key, float* value)
{
    return Add(key, PrefType::Float32, value, kDefaultItemSize);
}

int32_t CPrefs::AddFloat64(const char* key, double* value)
{
    return Add(key, PrefType::Float64, value, kDefaultItemSize);
}

int32_t CPrefs::AddLong(const char* key, long* value)
{
    return Add(key, PrefType::Long, value, kDefaultItemSize);
}

// The length recorded here is not used by LoadString or SaveString, so the string may grow or
// shrink later.
int32_t CPrefs::AddString(const char* key, std::string* value)
{
    return Add(key, PrefType::String, value, value ? static_cast<int64_t>(value->size()) : 0);
}

int32_t CPrefs::AddObject(const char* key, QVariant* value)
{
    return Add(key, PrefType::Object, value, sizeof(QVariant));
}

// The block must stay at its address, since loading and saving use the pointer and length taken
// here.
int32_t CPrefs::AddData(const char* key, std::span<std::byte> block)
{
    // An empty block would count as 8 bytes: it is registered without a variable.
    return Add(key, PrefType::Data, block.empty() ? nullptr : block.data(),
        static_cast<int64_t>(block.size()));
}

int32_t CPrefs::LoadItems()
{
    using Loader = bool (CPrefs::*)(const PrefItem&);
    // The order must be that of PrefKind, whose values index this array.
    return handleEveryItem(*this,
        std::array<Loader, 4> {
            &CPrefs::LoadNumber, &CPrefs::LoadData, &CPrefs::LoadCFType, &CPrefs::LoadString });
}

bool CPrefs::LoadData(const PrefItem& item)
{
    const std::optional<QVariant> stored = storedValue(item);
    if (!stored || !stored->canConvert<QByteArray>())
        return false;
    const QByteArray bytes = stored->toByteArray();
    // Longer data is refused whole. Shorter data fills only the start: 4 bytes loaded into a block
    // of 16 leave the last 12 unchanged.
    if (bytes.size() > item.size)
        return false;
    std::memcpy(item.value, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Takes the stored value as it is, whatever its type, with no conversion.
bool CPrefs::LoadCFType(const PrefItem& item)
{
    const std::optional<QVariant> stored = storedValue(item);
    if (!stored)
        return false;
    *static_cast<QVariant*>(item.value) = *stored;
    return true;
}

bool CPrefs::LoadString(const PrefItem& item)
{
    const std::optional<QVariant> stored = storedValue(item);
    // The check is on convertibility, so a stored number is accepted and arrives as its digits.
    if (!stored || !stored->canConvert<QString>())
        return false;
    *static_cast<std::string*>(item.value) = stored->toString().toStdString();
    return true;
}

bool CPrefs::LoadNumber(const PrefItem& item)
{
    const std::optional<QVariant> stored = storedValue(item);
    if (!stored)
        return false;
    return visitNumberType(item.type, [&](auto zero) {
        using T = decltype(zero);
        // The branch must be chosen at compile time, because loadInteger's range check is meant
        // for integers only.
        if constexpr (std::is_integral_v<T>)
            return loadInteger<T>(*stored, item.value);
        else
            return loadFloat<T>(*stored, item.value);
    });
}

int32_t CPrefs::SaveItems()
{
    using Saver = bool (CPrefs::*)(const PrefItem&, bool);
    const int32_t saved = handleEveryItem(*this,
        std::array<Saver, 4> {
            &CPrefs::SaveNumber, &CPrefs::SaveData, &CPrefs::SaveCFType, &CPrefs::SaveString },
        false);
    // Each item was stored with synchronize false; one call here covers them all.
    syncDefaults();
    return saved;
}

bool CPrefs::SaveData(const PrefItem& item, bool synchronize)
{
    if (!item.value)
        return false;
    // Copies the full registered length, including bytes that a shorter load did not fill.
    const QByteArray bytes(static_cast<const char*>(item.value), static_cast<qsizetype>(item.size));
    return storeValue(item.key, bytes, synchronize);
}

bool CPrefs::SaveCFType(const PrefItem& item, bool synchronize)
{
    if (!item.value)
        return false;
    // An invalid QVariant removes the stored value, so a later load finds nothing and leaves the
    // variable alone.
    return storeValue(item.key, *static_cast<const QVariant*>(item.value), synchronize);
}

bool CPrefs::SaveString(const PrefItem& item, bool synchronize)
{
    if (!item.value)
        return false;
    const std::string& text = *static_cast<const std::string*>(item.value);
    return storeValue(item.key, QString::fromStdString(text), synchronize);
}

bool CPrefs::SaveNumber(const PrefItem& item, bool synchronize)
{
    if (!item.value)
        return false;
    QVariant number;
    const bool known = visitNumberType(item.type, [&](auto zero) {
        number = QVariant::fromValue(*static_cast<const decltype(zero)*>(item.value));
        return true;
    });
    // For an unknown type number is still invalid, and storing it would remove the key; testing
    // known first prevents that.
    return known && storeValue(item.key, number, synchronize);
}

// Stores one text at once, without a registered item; a variable registered under the key is not
// updated.
bool CPrefs::SetString(const char* key, const std::string& text)
{
    char cut[PrefItem::kKeySize];
    // Cutting the key as Add does makes an overlong key reach the same setting as an item
    // registered with it.
    storePrefKey(key, cut);
    return storeValue(cut, QString::fromStdString(text), true);
}
