#pragma once

#include "Finding.h"
#include "StringTable.h"

#include <QtGlobal>

#include <vector>

// The groups of rows 1..itemCount whose reference texts are the same and whose
// translations (the texts that are neither empty nor their reference) are not: one
// finding a group, at its first such item, in the order of the items. A source that
// a pack repeats ("OK") should read the same wherever it stands.
std::vector<Finding> FindInconsistentTranslations(const StringTable &language, qint32 itemCount,
                                                  const StringTable &reference);
