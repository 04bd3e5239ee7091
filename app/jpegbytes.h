#pragma once

#include <QByteArray>

class QImage;

// The picture as the bytes of a JPEG file, written by Qt's JPEG writer at quality 0..100,
// or at the writer's default for -1. Empty for a null picture; empty, with a warning that
// names `what`, when the writer fails.
QByteArray jpegBytes(const QImage &picture, int quality, const char *what);
