/*
 * Builds a UDict for a path and kind, then applies the encoding or record format that the kind
 * takes on the chosen road. createUDict is the way in: it asks makesUDict whether the road serves
 * the kind, then hands over to one of two creators, each a switch over kinds. The same kind can be
 * set up differently by road: 'exam' takes an encoding detected from the file on the factory road,
 * but a suffix-based one on the named loader. The caller owns the result.
 */
#include "formats/udict/UDictCreator.h"

#include "formats/udict/UDictKinds.h"
#include "japanese/EncodingDetection.h"
#include "util/text/CStrings.h"

namespace {

constexpr DictKindCode kNamedLoaderKinds[] = { DictKind::Enamdic, DictKind::Examples,
    DictKind::Universal, DictKind::Mdic, DictKind::Xdxf };

void setXdxfFormat(UDict& dict)
{
    dict.SetFormat(Encoding::UTF8, kXmlRecordDelimiters, "<ar>", "<k>", true);
}

void setJMdictFormat(UDict& dict)
{
    dict.SetFormat(Encoding::UTF8, kXmlRecordDelimiters, "<entry>", nullptr, true);
}

// Names dictionaries are EUC-JP unless their suffix says otherwise.
CFStringEncoding suffixOrEucJp(const char* path)
{
    return encodingFromFileSuffix(path, Encoding::EUCJP);
}

std::unique_ptr<UDict> createByFactory(const char* path, DictKindCode kind)
{
    using namespace DictKind;
    // Only example files are examined before the UDict is constructed on the path; 'Buddhist' and
    // 'Kanjd212' files are examined after it.
    const CFStringEncoding detectedBeforehand
        = kind == Examples ? detectDictFileEncoding(path) : Encoding::Undetermined;
    auto dict = std::make_unique<UDict>(path, kind);
    switch (kind) {
    case Amer:
        dict->SetEncoding(Encoding::ISOLatin1);
        break;
    case Buddhist:
        dict->SetEncoding(detectDictFileEncoding(path));
        break;
    case Kanjd212:
        dict->SetEncoding(detectDictFileEncoding(path));
        dict->SetKind(Kanjd212);
        break;
    case Examples:
        dict->SetEncoding(detectedBeforehand);
        break;
    case Enamdic:
        dict->SetEncoding(suffixOrEucJp(path));
        break;
    case Dsl8:
    case Html:
    case Universal:
    case Sdic:
    case UTF8List:
        dict->SetEncoding(Encoding::UTF8);
        break;
    case EUCJPList:
        dict->SetEncoding(Encoding::EUCJP);
        break;
    case ShiftJISList:
        dict->SetEncoding(Encoding::MacJapanese);
        break;
    case JMdict:
        setJMdictFormat(*dict);
        break;
    case Xdxf:
        setXdxfFormat(*dict);
        break;
    default: // 'eiji', 'waei', 'mcyr', 'russ', 'wcyr', 'mult': the kind's own set-up
        break;
    }
    return dict;
}

std::unique_ptr<UDict> createByNamedLoader(const char* path, DictKindCode kind)
{
    using namespace DictKind;
    auto dict = std::make_unique<UDict>(path, kind);
    switch (kind) {
    case Enamdic:
    case Examples:
        dict->SetEncoding(suffixOrEucJp(path));
        break;
    case Mdic:
    case Xdxf:
        setXdxfFormat(*dict);
        break;
    case Universal:
        // The match ignores case and covers the whole path, so a folder name containing "jmdict"
        // counts too. Other 'udic' files keep the settings they were constructed with.
        if (strcasestrWrapper(path, "JMdict")) {
            setJMdictFormat(*dict);
            dict->SetKind(JMdict);
        }
        break;
    // Not reached through createUDict, since makesUDict admits only the five kinds handled above.
    // A kind added to kNamedLoaderKinds needs its own case here, or it gets no settings.
    default:
        break;
    }
    return dict;
}

} // namespace

bool makesUDict(DictKindCode kind, UDictRoad road)
{
    if (road == UDictRoad::Factory)
        return isUDictKind(kind) || kind == DictKind::Enamdic || kind == DictKind::Examples;
    for (const DictKindCode loaded : kNamedLoaderKinds) {
        if (loaded == kind)
            return true;
    }
    return false;
}

std::unique_ptr<UDict> createUDict(const char* path, DictKindCode kind, UDictRoad road)
{
    if (!path || !makesUDict(kind, road))
        return nullptr;
    return road == UDictRoad::Factory ? createByFactory(path, kind)
                                      : createByNamedLoader(path, kind);
}
