#pragma once

#include <QString>

// Shows the desktop's folder browser, modal over the whole program, with `Title` as
// its title line: directories only, nothing preselected, no button for making
// folders. True when a folder was chosen; `Path` is then its path, else unchanged.
bool BrowseForFolder(const QString &Title, QString &Path);
