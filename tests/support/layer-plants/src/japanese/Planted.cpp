// A path through util that ends in engine.
#include "util/../engine/Dict.h"
