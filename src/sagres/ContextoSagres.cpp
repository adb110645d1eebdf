/*
 * Holds the run context shared by every generator: the month, its dates and their SQL literals,
 * the output prefix and path, and the company lists. It builds the company filters and the
 * parameter map that the queries bind. definePeriodo must run before definePrefixo, because the
 * prefix is cut from sDtFim.
 */
#include "sagres/ContextoSagres.h"

#include "platform/Mensagens.h"
#include "platform/Meses.h"
#include "text/UFuncoesGerais.h"
#include "text/UFuncoesTexto.h"

#include <QCoreApplication>

namespace vivez {

// The literals have the form 'DD.MM.YYYY' with quotes, and the start literal always uses day 01.
void ContextoSagres::definePeriodo(int m, const QString& ano)
{
    mes = m;
    AnoExercicio = ano;
    const Periodo p = PeriodoDoMes(m, ano.toInt());
    DtIni = p.inicio;
    DtFim = p.fim;
    // The SQL literals keep the year as the client record gives it.
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    sDtIni = QStringLiteral("'01.%1.%2'").arg(mm, ano);
    sDtFim = QStringLiteral("'%1.%2.%3'").arg(p.fim.day(), 2, 10, QLatin1Char('0')).arg(mm, ano);
}

bool ContextoSagres::definePrefixo(const QString& unidadeGestora, const QString& pastaSaida)
{
    // An empty unit makes the prefix "000000"; any other text must be digits,
    // since it becomes part of every file name.
    const QString u = unidadeGestora.trimmed();
    if (SoNumeros(u) != u) {
        Mensagens::aviso(QStringLiteral("Atenção"),
                         QStringLiteral("A Unidade Gestora (%1) deve conter somente números!").arg(unidadeGestora));
        return false;
    }
    unidade = u;
    pasta = pastaSaida;
    // MMYYYY: the month and year of the last day of the month.
    PREFIXO = ZerosEsquerda(u, 6) + TiraPontos(sDtFim.mid(4, 7));
    CaminhoTXT = pasta + PREFIXO;
    return true;
}

void ContextoSagres::defineEmpresas(const QList<qlonglong>& lista, bool comNula)
{
    empresas = lista;
    empresaNula = comNula;
}

namespace {
// Company 0 is always in the list. With alias B, two companies and nula set, this gives " AND
// (B.EMPRESA IN (0, :EMPRESA0, :EMPRESA1) OR B.EMPRESA IS NULL) ".
QString filtro(const QString& alias, const QString& parametro, qsizetype quantos, bool nula)
{
    QString f = QStringLiteral(" AND (%1.EMPRESA IN (0").arg(alias);
    for (qsizetype i = 0; i < quantos; ++i)
        f += QStringLiteral(", :%1%2").arg(parametro).arg(i);
    f += QLatin1Char(')');
    if (nula)
        f += QStringLiteral(" OR %1.EMPRESA IS NULL").arg(alias);
    return f + QStringLiteral(") ");
}
} // namespace

QString ContextoSagres::filtroEmpresa(const QString& alias) const
{
    return filtro(alias, QStringLiteral("EMPRESA"), empresas.size(), empresaNula);
}

QString ContextoSagres::filtroCadastros(const QString& alias) const
{
    return filtro(alias, QStringLiteral("EMPCAD"), empresasCadastros.size(), cadastrosNula);
}

// The parameter names built here must match those filtro writes, which are EMPRESA0 onward and
// EMPCAD0 onward.
QVariantMap ContextoSagres::parametros() const
{
    QVariantMap p{{QStringLiteral("INI"), inicioMes()}, {QStringLiteral("FIM"), DtFim}};
    for (qsizetype i = 0; i < empresas.size(); ++i)
        p.insert(QStringLiteral("EMPRESA%1").arg(i), empresas.at(i));
    for (qsizetype i = 0; i < empresasCadastros.size(); ++i)
        p.insert(QStringLiteral("EMPCAD%1").arg(i), empresasCadastros.at(i));
    p.insert(QStringLiteral("MES"), mes);
    return p;
}

// A processaEventos callback takes the place of Qt's own event processing when one is set.
void ContextoSagres::processa() const
{
    if (processaEventos)
        processaEventos();
    else
        QCoreApplication::processEvents();
}

} // namespace vivez
