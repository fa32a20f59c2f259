#pragma once
// What a test sees of a file from outside the program: its bytes, a fixture written in one
// go, and its kind. Plain QFile and lstat on purpose: these observe the careful writer and
// reader rather than go through them.
#include <sys/types.h>

#include <QByteArray>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray contentOf(const QString& path);
// Writes a fixture; false when it could not be written whole.
bool put(const QString& path, const QByteArray& bytes);
// The file's kind (S_IFREG, S_IFIFO, S_IFLNK, ...) without following a link; 0 when absent.
mode_t kindAt(const QString& path);
