#pragma once

// Engine variables kept in the user's preferences (the same settings file as the defaults
// accessors) without the caller knowing the settings API: each variable is registered once
// with a key, a value type and its address, and the whole list is loaded or saved in one call.
// Items stay in registration order. A registered variable must outlive its registration.
//
//   CPrefs prefs;
//   int16_t mode = 1;
//   prefs.AddSInt16("search:mode", &mode);
//   prefs.LoadItems();   // mode takes the stored value when there is one

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <QString>
#include <QVariant>

#include "util/containers/LArray.h"

// Value types of preference items.
namespace PrefType {
inline constexpr int32_t SInt8 = 1; // int8_t
inline constexpr int32_t SInt16 = 2; // int16_t
inline constexpr int32_t SInt32 = 3; // int32_t
inline constexpr int32_t Float32 = 5; // float
inline constexpr int32_t Float64 = 6; // double
inline constexpr int32_t Long = 10; // long
inline constexpr int32_t Data = 36; // a byte block of the item's size, stored as bytes
inline constexpr int32_t Object = 37; // a QVariant, stored as it is
inline constexpr int32_t String = 40; // a std::string of UTF-8, stored as a string
} // namespace PrefType

struct PrefItem {
    static constexpr int kKeySize = 64; // 63 bytes and a NUL

    char key[kKeySize]; // UTF-8, cut to 63 bytes at a character boundary
    void* value; // the caller's variable
    int32_t type;
    int64_t size; // of the variable in bytes
};

// The key cut to 63 bytes without splitting a UTF-8 character, with its NUL; empty for null.
void storePrefKey(const char* key, char (&destination)[PrefItem::kKeySize]);
// The settings key of a UTF-8 key; nothing for a null or empty key or bytes that are not UTF-8.
std::optional<QString> prefSettingsKey(const char* key);

class CPrefs : public LArray {
public:
    CPrefs();
    ~CPrefs() override;

    // Register a variable of the named type: the item's index (from 1).
    virtual int32_t AddSInt8(const char* key, int8_t* value);
    virtual int32_t AddSInt32(const char* key, int32_t* value);
    virtual int32_t AddSInt16(const char* key, int16_t* value);
    virtual int32_t AddFloat32(const char* key, float* value);
    virtual int32_t AddFloat64(const char* key, double* value);
    virtual int32_t AddLong(const char* key, long* value);
    virtual int32_t AddString(const char* key, std::string* value);
    virtual int32_t AddObject(const char* key, QVariant* value);
    // A byte block, loaded only when the stored bytes fit in it.
    virtual int32_t AddData(const char* key, std::span<std::byte> block);

    // Loads every item of a known type into its variable: the number loaded. An absent value
    // leaves the variable as it is.
    virtual int32_t LoadItems();
    // Copies the stored bytes into the block only when they fit in the item's size.
    virtual bool LoadData(const PrefItem& item);
    // The variable receives the stored value.
    virtual bool LoadCFType(const PrefItem& item);
    virtual bool LoadString(const PrefItem& item);
    // The stored number in the item's type; false when it is not a number or out of its range.
    virtual bool LoadNumber(const PrefItem& item);

    // Saves every item of a known type, then synchronises once: the number saved.
    virtual int32_t SaveItems();
    virtual bool SaveData(const PrefItem& item, bool synchronize);
    // An invalid QVariant removes the preference (and counts as saved).
    virtual bool SaveCFType(const PrefItem& item, bool synchronize);
    virtual bool SaveString(const PrefItem& item, bool synchronize);
    virtual bool SaveNumber(const PrefItem& item, bool synchronize);

    // Stores the UTF-8 text under the key and synchronises at once.
    bool SetString(const char* key, const std::string& text);

    // Item i (from 1) of the list; false for a bad index.
    bool GetPrefItem(int32_t index, PrefItem& item) const { return GetItem(index, &item); }

private:
    // Only the typed calls register: a type that does not match the variable's would have the
    // loaders write past it. A size of 0 or less counts as 8.
    int32_t Add(const char* key, int32_t type, void* value, int64_t size);
};
