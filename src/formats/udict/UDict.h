#pragma once

// The universal text dictionary: one class that reads most plain-text and XML dictionary files
// (XDXF, DSL-style text, JMdict XML, SDIC, HTML lists, user text dictionaries, EIJIRO text,
// example sentences, the Japanese-Russian line formats, plain Cyrillic and Japanese lists). A
// kind code chooses the encoding, how records are separated, where the key part of a record
// ends, the language pair and the rendering; the file's name and first bytes settle the rest.
//
//   UDict dict("/dicts/eng-rus.xdxf", DictKind::Unknown);
//   dict.GetKind();            // -> 'xdxf', records "<ar>", keys "<k>", markup on
//   dict.GetSourceLanguage();  // -> 0 from the header's lang_from, target 7

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ZDict.h"
#include "formats/udict/UMatcher.h"
#include "japanese/UConverter.h"

class UDict : public CZDict, public UMatcher {
public:
    static constexpr int kRecordSeparatorSize = 32; // 31 bytes and a NUL
    static constexpr int kKeySeparatorSize = 20; // 19 bytes and a NUL
    // Dictionaries this large (in kilobytes) cut their index keys at the key separator.
    static constexpr int64_t kCutKeysFromKilobytes = 15001;

    // The dictionary of a file (null: an empty object) and a kind code; 'unkn' takes the kind
    // from the file name, 'udic' when that names no universal kind. The kind, the name and the
    // file's first bytes give encoding, record layout and languages (see SetupForKind and
    // ReadHeader); the creator may set more (createUDict).
    UDict(const char* path, DictKindCode kind);
    ~UDict() override;

    // The data path, its ".idxn" word index beside it and that index's length. The dictionary
    // counts as indexed as soon as a non-empty index file exists; a missing one leaves it not.
    void SetPath(const char* path) override;
    // The dictionary's text encoding, which the matcher reads its entries in too.
    void SetEncoding(CFStringEncoding encoding) override;

    // Record layout: the converter's and the dictionary's encoding, extra delimiters (null
    // keeps them), the record separator (null: records are lines), the key separator (null
    // keeps it) and the markup flag. A separator of line breaks ("\n\n", "\r\r") that the
    // file's first 8096 bytes do not hold is replaced by the first of "\r\n\r\n", "\n\r\n\r",
    // "\n\n", "\r\r", "\r\n", "\n\r", "\r", "\n" that they do. 0.
    int SetFormat(CFStringEncoding encoding, const char* delimiters, const char* recordSeparator,
        const char* keySeparator, bool markup);
    // The per-kind set-up of the constructor. Name words may change the kind first: "warod"
    // 'waro', "bjrd" 'bjrd', "mjrd" 'mjrd', "multitr" 'mult'; "Albion" makes a vertical bar the
    // separator of kinds without their own; "yakus" shows keys as "[key] article".
    void SetupForKind(DictKindCode kind);
    // An HTML list of "<p><b>" articles, English-Russian: 0 when the file's first 32000 bytes
    // hold at least 40 of them (records start there; indexed), -1 otherwise (not indexed).
    int DetectHtmlLayout();
    // Languages, title, some encodings and layout flags from the file's first bytes and name.
    void ReadHeader();
    // ReadEntryLine for keys shown as "[key] article": "] " becomes "]:", parentheses around
    // the article ("] (text)" to the line's end or to ") =") become blanks and the first "..."
    // becomes "～". The line's length, which does not change; below 1 as ReadEntryLine gives.
    int64_t ReadBracketEntryLine(char* text, int64_t capacity);
    // Whether index keys end at the key separator for a file of that many kilobytes: always
    // for names with "russkogo"; from kCutKeysFromKilobytes up unless the kind, the name or
    // the EDICT layout says that keys are whole lines' heads.
    bool CutsKeyAtSeparator(int64_t kilobytes) const;
    // Copies at most 31 bytes; null empties it (records are lines).
    void SetRecordSeparator(const char* separator);
    // The dictionary's and the matcher's encoding, not the converter's.
    void SetTextEncoding(CFStringEncoding encoding);
    // The dictionary's path with ".idxn" appended; empty without a path.
    std::string IndexPath() const;

    // The file name without up to two short extensions, which the name rules test.
    const std::string& BaseName() const { return mFileName; }
    const char* RecordSeparator() const { return mRecordSeparator; }
    const char* KeySeparator() const { return mKeySeparator; }
    const yomira::UConverter& Converter() const { return mConverter; }
    bool SkipsFirstRecord() const { return mSkipFirstRecord; }
    bool IsEdictLayout() const { return mEdictLayout; }
    bool IsEijiroText() const { return mEijiroText; }
    bool IsSdicLayout() const { return mSdicLayout; }
    bool IsSlovnLayout() const { return mSlovnLayout; }
    bool IsMagusLayout() const { return mMagusLayout; }

private:
    void RememberFileName(const char* path);
    // Copies at most 19 bytes.
    void SetKeySeparator(const char* separator);
    // Case-insensitive tests of the file name.
    bool NameContains(const char* fragment) const;
    bool NameStartsWith(const char* prefix) const;
    // The record separator that the file's head shows, for a given one of line breaks.
    std::string DetectRecordSeparator(const char* given) const;
    // Both languages from the script classes of the file's first kilobyte or two.
    void DetectLanguagesFromText();

    // Header steps (UDictHeader.cpp).
    // The file's first bytes, NUL-terminated; nothing when it cannot be opened.
    std::optional<std::string> ReadFileStart(int64_t count);
    void ReadXdxfHeader();
    void ReadSdicHeader();
    void ApplyKindSettings();
    void ApplyNameRules();
    void ReadUserTextHeader();
    void TitleFromFirstLines();

    char mRecordSeparator[kRecordSeparatorSize] = {};
    char mKeySeparator[kKeySeparatorSize] = " ";
    bool mSkipFirstRecord = false;
    bool mEdictLayout = false;
    bool mEijiroText = false;
    bool mSdicLayout = false;
    bool mSlovnLayout = false;
    bool mMagusLayout = false;
    CZFile mIndexFile;
    yomira::UConverter mConverter;
    std::string mFileName;
};
