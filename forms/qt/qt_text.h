// Qt Widgets backend: strings crossing into Qt and back.
// Implements: the narrow encoding, UTF-8 on Linux, to QString and back.
// Leaves out: everything else; each part of the backend uses these.
#pragma once

#include <string>

#include <QString>

namespace forms::qt {

QString ToQ(const std::string& s);
std::string FromQ(const QString& s);

}  // namespace forms::qt
