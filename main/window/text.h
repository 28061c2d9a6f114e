// Texts between Qt and the pure layers, which hold UTF-8 std::string.
#pragma once

#include <QString>
#include <string>

namespace harvel {

inline std::string str(const QString& s) { return s.toStdString(); }
inline QString qstr(const std::string& s) { return QString::fromStdString(s); }

}  // namespace harvel
