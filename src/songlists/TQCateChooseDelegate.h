#pragma once
// Receives a pick of a song-list category: its id (0 for every category) and its label. The
// catalogue's tag rows declare it.
#include "catalogue/TQCateTopTwoCell.h"
