#pragma once

#include <QStringList>

// The commands of korvex-pack; each gets the arguments after its name and returns the
// exit status. Wrong usage raises UsageError, a file that cannot be read or written
// a RuntimeError whose message names it.
int RunInfo(const QStringList &arguments);
int RunCheck(const QStringList &arguments);
int RunExport(const QStringList &arguments);
int RunImport(const QStringList &arguments);
int RunReplace(const QStringList &arguments);
int RunFill(const QStringList &arguments);

// The whole program: the command's name first, then its arguments.
int RunKorvexPack(const QStringList &arguments);
