#include "board/PuzzleLevelFileHandler.h"
