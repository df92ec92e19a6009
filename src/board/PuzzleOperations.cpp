#include "board/PuzzleOperations.h"
