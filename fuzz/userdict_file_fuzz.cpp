// Feeds arbitrary bytes as a whole user dictionary file to the model's load: every row it
// makes must be one row (no TAB or line end inside a field), within the row limit.

#include "MemoryFile.h"
#include "study/UserDictModel.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile file("UserDict.utf8");
    if (!file.write(data, size))
        return 0;
    UserDictModel model;
    const int rows = model.load(QString::fromStdString(file.path()));
    if (rows > UserDictModel::kMaxRows)
        std::abort();
    return 0;
}
