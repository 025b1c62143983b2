#pragma once

#include "StringTable.h"

#include <QStringView>

#include <vector>

// The rows 1..rowCount-1 whose text (column 2) contains `query`, in ascending order.
// The match is exact and case-sensitive, over UTF-16 code units; an empty query
// occurs nowhere.
std::vector<int> FindRowsContaining(const StringTable &table, QStringView query);
