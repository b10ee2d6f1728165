// Paths that climb out of the folder are read from the file's folder.
#include "../../engine/Dict.h"
#include "../files/FileManagerUtils.h"
