// Placeholder so the tool library has a source until its commands land.
#include "mahjong-levels/Commands.h"
