#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// `items` as a message names them: the first `named` of them, then how many more. A long
// list would fill a line or the screen, and the first items tell where to begin.
QString ItemList(const std::vector<qint32> &items, std::size_t named);
