#include "platform/ColunaFirebird.h"

#include <QSqlError>

namespace vivez {

namespace {
constexpr int BytesPorCaractere = 4;
}

int TamanhoEmCaracteres(int bytes)
{
    return bytes % BytesPorCaractere == 0 ? bytes / BytesPorCaractere : bytes;
}

bool CortaPreenchimentoChar(QString& valor, int tamanho)
{
    if (tamanho <= 0 || valor.size() <= tamanho)
        return true;
    for (qsizetype k = tamanho; k < valor.size(); ++k)
        if (valor.at(k) != u' ')
            return false;
    valor.truncate(tamanho);
    return true;
}

QString TextoErroSql(const QSqlError& erro)
{
    const QString t = erro.databaseText().trimmed();
    return t.isEmpty() ? erro.driverText() : t;
}

} // namespace vivez
