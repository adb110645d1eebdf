#pragma once
// Qt values and amounts in failure messages as what they hold, instead of
// their raw bytes. Every test file sees these (directly or through a shared
// test header), so a type prints the same way in all of them.
#include "platform/Dinheiro.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdio>
#include <ostream>

// A text in double quotes, as UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A character in single quotes; a control character by its code.
inline void PrintTo(QChar c, std::ostream* os)
{
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "U+%04X", unsigned(c.unicode()));
        *os << codigo;
    } else {
        *os << '\'' << QString(c).toStdString() << '\'';
    }
}

// Bytes in double quotes: printable ASCII as it is, CR and LF as \r and \n,
// every other byte (the Windows-1252 letters of a court file) as \xHH.
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"';
    for (const char ch : b) {
        const auto u = static_cast<unsigned char>(ch);
        if (u == '"' || u == '\\') {
            *os << '\\' << ch;
        } else if (u == '\r') {
            *os << "\\r";
        } else if (u == '\n') {
            *os << "\\n";
        } else if (u >= 0x20 && u < 0x7F) {
            *os << ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(u));
            *os << hex;
        }
    }
    *os << '"';
}

inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("QDate()"));
}

inline void PrintTo(const QTime& t, std::ostream* os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("QTime()"));
}

inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("QDateTime()"));
}

// The type and the value, as Qt's debug stream shows them: QVariant(int, 42).
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.metaType() == QMetaType::fromType<vivez::Dinheiro>()) {
        *os << "QVariant(Dinheiro, " << v.value<vivez::Dinheiro>().textoCurto(QLatin1Char(',')).toStdString() << ')';
        return;
    }
    QString s;
    QDebug(&s).nospace() << v;
    *os << s.toStdString();
}

namespace vivez {
// The shortest exact amount with a comma: 1234,5 / -0,0001 / 100.
inline void PrintTo(Dinheiro d, std::ostream* os) { *os << d.textoCurto(QLatin1Char(',')).toStdString(); }
} // namespace vivez
