/*
 * Converts between UTF-8 std::string and QString, passing explicit lengths so embedded NULs
 * survive both ways.
 */
#include "forms/qt/qt_text.h"

#include <QByteArray>

namespace forms::qt {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string FromQ(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace forms::qt
