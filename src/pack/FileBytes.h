#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file; a file that cannot be opened or read raises
// "Cannot open file "<path>". <reason>".
QByteArray LoadWholeFile(const QString &path);

// Creates or replaces `path` with `bytes` so that no reader ever sees half a file:
// the bytes go to a temporary file beside the target, which then takes its place.
// On any failure an existing target is left exactly as it was, no temporary file
// remains, and "Cannot create file "<path>". <reason>" is raised.
void SaveWholeFile(const QString &path, const QByteArray &bytes);
