/*
 * Serves month names from one static table, indexed from month 1, and builds date periods from
 * QDate. PeriodoDoMes adjusts what MesCalendario returns.
 */
#include "platform/Meses.h"

namespace vivez {

const std::array<QString, 12>& NomesMeses()
{
    static const std::array<QString, 12> nomes = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return nomes;
}

QString NomeMes(int mes)
{
    // Months outside 1 to 12 give an empty string instead of reading past the table.
    return mes >= 1 && mes <= 12 ? NomesMeses()[size_t(mes - 1)] : QString();
}

QString NomeMesSemAcento(int mes)
{
    return mes == 3 ? QStringLiteral("Marco") : NomeMes(mes);
}

QString ItemListaMes(int mes)
{
    // Pads the number to two digits with zeros, so month 5 gives "05 - Maio".
    return QStringLiteral("%1 - %2").arg(mes, 2, 10, QLatin1Char('0')).arg(NomeMes(mes));
}

Periodo MesCalendario(int mes, int ano)
{
    const QDate primeiro(ano, mes, 1);
    // daysInMonth counts leap years, so February 2024 ends on the 29th.
    return {primeiro, QDate(ano, mes, primeiro.daysInMonth())};
}

Periodo PeriodoDoMes(int mes, int ano)
{
    Periodo p = MesCalendario(mes, ano);
    if (mes == 1)
        p.inicio = QDate(ano, 1, 2);
    return p;
}

} // namespace vivez
