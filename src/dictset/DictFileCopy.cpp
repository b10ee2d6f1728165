/*
 * Copies through a ReplacementFile on the target; a failed copy or commit hands over its error
 * text.
 */
#include "dictset/DictFileCopy.h"

#include "util/files/ReplacementFile.h"

bool copyDictFile(const std::string& source, const std::string& target, std::string* error)
{
    ReplacementFile copy(target);
    if (copy.CopyFrom(source) && copy.Commit())
        return true;
    if (error)
        *error = copy.ErrorText();
    return false;
}
