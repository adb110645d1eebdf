/*
 * Turns expense nature codes and revenue codes into the compact keys a state's PCASP tables use,
 * and answers the per-state questions of the PCASP engine. The constructor runs one settings query
 * on ESTADOS_PCASP. That query fixes which state's revenue, expense and chart tables apply (the
 * client's own or the standard SP ones) and whether the PCASP is in use. Later lookups read those
 * fields and go through the injected data access, whose answer is a DadosConsulta of named columns
 * and string rows. The per-state tables here are indexed by the position IndiceUF gives, which
 * follows the TPCASPUF order.
 */
#include "data/uTPCASP.h"

#include "data/Conexao.h"
#include "platform/Conversao.h"
#include "platform/Excecao.h"

namespace vivez {

// Indexed by IndiceUF. The length of each entry is also what TamanhoSubElemento reports: 8 for AL
// and TO, 6 for RO and RS, 4 for MT, PA and PR, and 2 for the other states.
const std::array<QString, 27> SubElementoPadraoUF = {
    "00",       "00000000", "00", "00", "00", "00", "00", "00", "00", // AC AL AM AP BA CE DF ES GO
    "00",       "00",       "00", "0000", "0000", "00", "00", "00", "0000", // MA MG MS MT PA PB PE PI PR
    "00",       "00",       "000000", "00", "000000", "00", "00", "00", "00000000", // RJ RN RO RR RS SC SE SP TO
};

// Characters kept of a revenue code once its dots are gone. PR keeps 12, AL and TO 16, RO and RS
// 14, MT and PA 10, and the other states 8.
const std::array<int, 27> TamanhoCodreUF = {
    8, 16, 8, 8, 8, 8, 8, 8, 8,    // AC AL AM AP BA CE DF ES GO
    8, 8, 8, 10, 10, 8, 8, 8, 12,  // MA MG MS MT PA PB PE PI PR
    8, 8, 14, 8, 14, 8, 8, 8, 16,  // RJ RN RO RR RS SC SE SP TO
};

namespace {

// The standard state, whose tables replace the client's own when a flag or an early year says so.
const QString Padrao = QStringLiteral("SP");
// comConta replaces every occurrence of this marker in a stored filter with the column name below.
const QString Marcador = QStringLiteral("/*CONTA*/");
const QString ColunaConta = QStringLiteral("BALCO");

// A state the per-state tables do not know takes the rule most states share.
QString subElementoPadrao(int uf)
{
    return uf >= 0 && uf < 27 ? SubElementoPadraoUF[uf] : QStringLiteral("00");
}

int tamanhoCodre(int uf)
{
    // An out-of-range index, such as the -1 of an unknown state, cuts at 8.
    return uf >= 0 && uf < 27 ? TamanhoCodreUF[uf] : 8;
}

QString comConta(const QString& filtro)
{
    // Works on a copy because QString::replace changes the string it is called on. A filter
    // without the marker comes back unchanged.
    QString r = filtro;
    return r.replace(Marcador, ColunaConta);
}

// The platform's delimited-text split: the delimiter, blanks and control
// characters end a part (blanks are dropped); a part opened by a double quote
// runs to its closing quote, a doubled quote inside standing for one.
QStringList divideDelimitado(const QString& texto, QChar delimitador)
{
    QStringList partes;
    const int n = texto.size();
    // Codes 1 to 32 count as blank, which covers spaces, tabs and line breaks.
    auto branco = [&](int i) { return i < n && texto.at(i).unicode() >= 1 && texto.at(i).unicode() <= ' '; };
    int p = 0;
    while (branco(p))
        ++p;
    while (p < n) {
        QString s;
        if (texto.at(p) == '"') {
            ++p;
            while (p < n) {
                if (texto.at(p) == '"') {
                    if (p + 1 < n && texto.at(p + 1) == '"') {
                        s += '"';
                        p += 2;
                        continue;
                    }
                    // The closing quote is dropped. Text that follows it before a delimiter starts
                    // a new part, so "\"a\"b" gives a and b.
                    ++p;
                    break;
                }
                s += texto.at(p++);
            }
        } else {
            const int inicio = p;
            while (p < n && texto.at(p).unicode() > ' ' && texto.at(p) != delimitador)
                ++p;
            s = texto.mid(inicio, p - inicio);
        }
        partes << s;
        while (branco(p))
            ++p;
        if (p < n && texto.at(p) == delimitador) {
            // A delimiter that ends the text adds an empty last part, so "3.3." gives 3, 3 and an
            // empty part. Two delimiters in a row give an empty part between them.
            if (p + 1 == n)
                partes << QString();
            // Only one delimiter is consumed here, together with the blanks after it.
            do
                ++p;
            while (branco(p));
        }
    }
    return partes;
}

} // namespace

int IndiceUF(const QString& uf)
{
    // Same order as TPCASPUF and the per-state tables, so the position returned indexes them
    // directly; "sp" gives 25.
    static const QStringList lista = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                      "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                      "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return lista.indexOf(uf.toUpper());
}

// ---------------------------------------------------------------------------

TCatec::TCatec(const QString& texto)
{
    // Example: "3.3.90.30.01.02.03" fills categoria 3, grupo 3, modalidade 90, elemento 30,
    // desdobro 01 and subdesdobro 0203. Parts the text lacks stay empty through value().
    const QStringList p = divideDelimitado(texto, '.');
    if (p.isEmpty())
        throw Excecao(QStringLiteral("Índice da lista fora dos limites (0)"));
    categoria = p.value(0);
    grupo = p.value(1);
    modalidade = p.value(2);
    elemento = p.value(3);
    desdobro = p.value(4);
    // Parts from the sixth on are joined without dots, so every extra level falls into
    // subdesdobro.
    for (int i = 5; i < p.size(); ++i)
        subdesdobro += p[i];
}

QString TCatec::ToString() const
{
    QString r = categoria + '.' + grupo + '.' + modalidade + '.' + elemento;
    if (!desdobro.isEmpty())
        r += '.' + desdobro;
    if (!subdesdobro.isEmpty())
        r += '.' + subdesdobro;
    return r;
}

QString TCatec::ToString(int uf) const
{
    // No separators are written. 3.3.90.30.01 with no subdesdobro becomes 33903001, followed by
    // the state's default sub-element, whose length TamanhoSubElemento gives.
    return categoria + grupo + modalidade + elemento + desdobro
        + (subdesdobro.isEmpty() ? subElementoPadrao(uf) : subdesdobro);
}

QString TCodre::ToString(int uf) const
{
    // Example: "1.7.2.1.01.02.00.00" loses its dots (12 characters). It is cut to 17210102 for AC,
    // while SP's 16 keep it whole. A shorter code is never padded.
    QString r = codre;
    r.remove('.');
    return r.left(tamanhoCodre(uf));
}

// ---------------------------------------------------------------------------

int DadosConsulta::indice(const QString& campo) const
{
    // Column names are matched ignoring case, and the first match wins.
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DadosConsulta::valor(int linha, const QString& campo) const
{
    const int i = indice(campo);
    // A missing column throws ErroBanco even when there are no rows. A row outside the result, or
    // a row shorter than the column list, yields an empty string instead.
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado").arg(campo));
    return linha >= 0 && linha < linhas.size() ? linhas[linha].value(i) : QString();
}

QString DadosConsulta::primeiro(const QString& campo) const
{
    // With no rows, every known column comes back as an empty string.
    return valor(0, campo);
}

// ---------------------------------------------------------------------------

TPCASP::TPCASP(const QString& estado, const QString& exercicio, std::shared_ptr<IPCASPDataAccess> dataAccess)
    : FDataAccess(std::move(dataAccess)), FExercicio(exercicio), FEstado(estado)
{
    // Runs inside the constructor, so a failing query or an unreadable year escapes from
    // construction. FDataAccess is declared, and so initialized, before the other fields.
    CarregaPadroesUF();
}

int TPCASP::ano() const
{
    return paraInteiro(FExercicio);
}

void TPCASP::CarregaPadroesUF()
{
    // One question at creation: the flags and the first year of the PCASP.
    const DadosConsulta d = FDataAccess->ExecutaConsulta(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO,exerc_inicial "
                       "from ESTADOS_PCASP where uf = :UF"),
        {{QStringLiteral("UF"), FEstado}});
    const QString receita = d.primeiro(QStringLiteral("UTILIZA_RECEITA_PADRAO"));
    const QString despesa = d.primeiro(QStringLiteral("UTILIZA_DESPESA_PADRAO"));
    const QString plano = d.primeiro(QStringLiteral("UTILIZA_PLANO_PADRAO"));
    const QString inicial = d.primeiro(QStringLiteral("exerc_inicial"));

    // ano() is reached only for RR, PI and PB here (and PE below). The && stops earlier for other
    // states, so their year is not converted here.
    const bool antigoReceitaDespesa =
        (FEstado == u"RR" || FEstado == u"PI" || FEstado == u"PB") && ano() < 2014;
    // Example: PE in 2013 with UTILIZA_RECEITA_PADRAO 'N' keeps PE for revenue, since PE is not in
    // this list. It still gets SP for the chart below.
    F_UF_RECEITA = antigoReceitaDespesa || receita == u"S" ? Padrao : FEstado;
    F_UF_DESPESA = antigoReceitaDespesa || despesa == u"S" ? Padrao : FEstado;

    const bool antigoPlano =
        (FEstado == u"RR" || FEstado == u"PI" || FEstado == u"PB" || FEstado == u"PE") && ano() < 2014;
    FUtilizaPlanoPadrao = antigoPlano || plano == u"S";
    F_UF_PLANO = FUtilizaPlanoPadrao ? Padrao : FEstado;

    // A state without a row has an empty first year, which is not after any year.
    FUtilizaPcasp = QString::compare(inicial, FExercicio, Qt::CaseSensitive) <= 0;
}

bool TPCASP::UtilizaPcasp()
{
    return FUtilizaPcasp;
}

bool TPCASP::UtilizaSubElemento()
{
    // Decided by the client's own state, not by the standard-table choice. MT and AL use the
    // sub-element only from 2014.
    if (FEstado == u"PR" || FEstado == u"TO" || FEstado == u"RO" || FEstado == u"RS" || FEstado == u"PA")
        return true;
    if (FEstado == u"MT" || FEstado == u"AL")
        return ano() > 2013;
    return false;
}

int TPCASP::QuantidadeNiveis()
{
    // Also keyed on the client's own state. Every state not named gets 7.
    if (FEstado == u"RO" || FEstado == u"RS")
        return 10;
    if (FEstado == u"PR")
        return 9;
    if (FEstado == u"TO" || FEstado == u"AL")
        return 11;
    if (FEstado == u"MT" || FEstado == u"PA")
        return 8;
    return 7;
}

int TPCASP::TamanhoSubElemento(const QString& uf)
{
    // The code is matched ignoring case, so "to" gives 8. An unknown code gives 2, the length of
    // the fallback default.
    return subElementoPadrao(IndiceUF(uf)).size();
}

std::shared_ptr<IPCASPDespesaResult> TPCASP::ConsultaDespesa(const QString& naturezaDespesa)
{
    // The client's own state chooses the default sub-element, also when the
    // expense table of the standard state applies.
    const QString catec = TCatec(naturezaDespesa).ToString(IndiceUF(FEstado));
    // Nature code, year and the expense table's state go in as bound parameters. When TABCATEC has
    // no such row, primeiro yields empty strings, so all four results are empty.
    const DadosConsulta d = FDataAccess->ExecutaConsulta(
        QStringLiteral("select * from TABCATEC where CATEC = :CATEC and uf = :UF and ano = :ANO"),
        {{QStringLiteral("CATEC"), catec}, {QStringLiteral("UF"), F_UF_DESPESA}, {QStringLiteral("ANO"), FExercicio}});
    auto r = std::make_shared<TPCASPDespesaResult>();
    // Filters pass through comConta so the marker names the BALCO column. The two account values
    // are kept as stored.
    r->setFiltroDebito(comConta(d.primeiro(QStringLiteral("EMPENHO_DEBITO"))));
    r->setFiltroCredito(comConta(d.primeiro(QStringLiteral("EMPENHO_CREDITO"))));
    r->setContaDebito(d.primeiro(QStringLiteral("CONTA_VARIACAO")));
    r->setContaCredito(d.primeiro(QStringLiteral("CONTA_COMPETEN")));
    return r;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::ConsultaReceita(const QString& codigoReceita)
{
    // Unlike the expense side, the code is not split into parts. Its dots are dropped and it is
    // cut to the client state's length, then looked up in the revenue table of F_UF_RECEITA.
    const QString codre = TCodre(codigoReceita).ToString(IndiceUF(FEstado));
    const DadosConsulta d = FDataAccess->ExecutaConsulta(
        QStringLiteral("select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO"),
        {{QStringLiteral("CODRE"), codre}, {QStringLiteral("UF"), F_UF_RECEITA}, {QStringLiteral("ANO"), FExercicio}});
    auto r = std::make_shared<TPCASPReceitaResult>();
    // The V results come from the variation columns and the C results from the competence columns.
    r->setFILTRO_BALCO_PATRIM_V(comConta(d.primeiro(QStringLiteral("FILTRO_VARIACAO"))));
    r->setFILTRO_BALCO_PATRIM_C(comConta(d.primeiro(QStringLiteral("FILTRO_COMPETEN"))));
    r->setCONTA_BALCO_PATRIM_V(d.primeiro(QStringLiteral("CONTA_VARIACAO")));
    r->setCONTA_BALCO_PATRIM_C(d.primeiro(QStringLiteral("CONTA_COMPETEN")));
    return r;
}

QString TPCASP::ContaContrapartida(const QString& conta)
{
    // The chart is read for the year before the exercise and for the chart state, F_UF_PLANO.
    const QString anterior = QString::number(ano() - 1);
    const DadosConsulta d = FDataAccess->ExecutaConsulta(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' "
                       "AND ANO = :ANO AND UF = :UF ORDER BY GRUPO"),
        {{QStringLiteral("ANO"), anterior}, {QStringLiteral("UF"), F_UF_PLANO}});
    // Rows come ordered by GRUPO. Example: with rows A (D), B and C, conta A gives B. A conta
    // whose D_C is not D gives an empty string, and so does an account absent from the rows.
    for (int i = 0; i < d.linhas.size(); ++i) {
        if (d.valor(i, QStringLiteral("CONTA")) != conta)
            continue;
        if (d.valor(i, QStringLiteral("D_C")) != u"D")
            return QString();
        // The next row's account; the last row answers with its own.
        return d.valor(std::min(i + 1, int(d.linhas.size()) - 1), QStringLiteral("CONTA"));
    }
    return QString();
}

} // namespace vivez
