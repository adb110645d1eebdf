/*
 * Gathers a month's expense ledger and lays it out as a landscape report. AnexoVI::calcula runs
 * one query that returns, for each allocation, its codes and names followed by seventeen amounts,
 * and copies each row into a LinhaBalanceteDespesa by field position. CriaRelatorioAnexoVI loads
 * those lines into an in-memory table together with the derived amounts. Driven by kColunasVI, it
 * then builds the page header, a group per budget unit, a group per functional code, the detail
 * band and the grand-total summary. TFrmAnexo_VI reads the client record, calls calcula with the
 * month in Tag and previews the result.
 */
#include "reports/Anexo_VI.h"

#include "data/Conexao.h"

#include <QProgressBar>

namespace vivez {

Dinheiro LinhaBalanceteDespesa::restosPagar() const
{
    // Only a positive month liquidation counts. With 100 liquidated, 60 paid on commitments and 10
    // on sub-commitments, the result is 30; with 0 or a negative liquidation the result is 0,
    // whatever was paid.
    const Dinheiro liquidado = liquidadoMes();
    return liquidado > Dinheiro() ? liquidado - empPagMes - subPagMes : Dinheiro();
}

Dinheiro LinhaBalanceteDespesa::pagtoEfetuar() const
{
    // empAnuAcu is a sum of negative VADEM values, so its absolute value is taken in order to
    // subtract it. For example, 1000 committed, -200 annulled, and 500 plus 100 paid gives 200.
    return empAcu - empAnuAcu.abs() - empPagAcu - subPagAcu;
}

QList<LinhaBalanceteDespesa> AnexoVI::calcula(Conexao* conexao, int mes)
{
    // One statement: the allocations with the sums of their credit changes,
    // commitments and sub-commitments, each grouped by allocation once.
    Consulta q(conexao);
    q.Unidirecional = true;
    // Each movement table is summed per FICHA inside its own subquery before the join, so an
    // allocation meets at most one row from each and its sums are not multiplied by rows from the
    // other tables. Dates are compared by month number only: < :MES, = :MES and <= :MES. Payments
    // become 0 unless DD.EXTRA is 'N'. Commitment payments count only rows with SUBEM = 0;
    // sub-commitment payments come from DESSUB.
    q.setSQL(QStringLiteral(
        "SELECT DD.CODLO, DD.PODER, TP.NOME, DD.PODER || DD.ORGAO, TOR.NOME, DD.UNIDADE, TU.NOME, DD.FUNCAO, "
        "DD.PROJATIV, DD.FICHA, DD.CFPRO, DD.SUBFUNCAO, DD.PROGRAMA, DD.CATEC, TPA.NOME, TC.NOME, "
        "CAST(DD.DOTAC AS NUMERIC(14,2)), "
        "AL.POSANT, AL.NEGANT, AL.POSMES, AL.NEGMES, "
        "EM.EMPMES, EM.EMPACU, EM.ANUMES, EM.ANUACU, "
        "IIF(DD.EXTRA = 'N', EM.PAGMES, 0), IIF(DD.EXTRA = 'N', EM.PAGACU, 0), "
        "IIF(DD.EXTRA = 'N', SB.PAGMES, 0), IIF(DD.EXTRA = 'N', SB.PAGACU, 0), "
        "EM.LIQMES, EM.LIQACU, SB.LIQMES, SB.LIQACU "
        "FROM DESDIS DD "
        "INNER JOIN TABPODER TP ON TP.PODER = DD.PODER "
        "INNER JOIN TABORGAO TOR ON TOR.PODER = DD.PODER AND TOR.ORGAO = DD.ORGAO "
        "INNER JOIN TABUNIDADE TU ON TU.CODLO = DD.CODLO "
        "INNER JOIN TABPROJATIV TPA ON TPA.PROJATIV = DD.PROJATIV "
        "LEFT JOIN TABCATEC TC ON TC.CATEC = DD.CATEC "
        "LEFT JOIN (SELECT FICHA, "
        "  CAST(SUM(IIF(VALOR > 0 AND EXTRACT(MONTH FROM DTLAN) < :MES, VALOR, 0)) AS NUMERIC(14,2)) POSANT, "
        "  CAST(SUM(IIF(VALOR < 0 AND EXTRACT(MONTH FROM DTLAN) < :MES, VALOR, 0)) AS NUMERIC(14,2)) NEGANT, "
        "  CAST(SUM(IIF(VALOR > 0 AND EXTRACT(MONTH FROM DTLAN) = :MES, VALOR, 0)) AS NUMERIC(14,2)) POSMES, "
        "  CAST(SUM(IIF(VALOR < 0 AND EXTRACT(MONTH FROM DTLAN) = :MES, VALOR, 0)) AS NUMERIC(14,2)) NEGMES "
        "  FROM DESALD GROUP BY FICHA) AL ON AL.FICHA = DD.FICHA "
        "LEFT JOIN (SELECT FICHA, "
        "  CAST(SUM(IIF(VADEM > 0 AND EXTRACT(MONTH FROM DATAE) = :MES, VADEM, 0)) AS NUMERIC(14,2)) EMPMES, "
        "  CAST(SUM(IIF(VADEM > 0 AND EXTRACT(MONTH FROM DATAE) <= :MES, VADEM, 0)) AS NUMERIC(14,2)) EMPACU, "
        "  CAST(SUM(IIF(VADEM < 0 AND EXTRACT(MONTH FROM DATAE) = :MES, VADEM, 0)) AS NUMERIC(14,2)) ANUMES, "
        "  CAST(SUM(IIF(VADEM < 0 AND EXTRACT(MONTH FROM DATAE) <= :MES, VADEM, 0)) AS NUMERIC(14,2)) ANUACU, "
        "  CAST(SUM(IIF(SUBEM = 0 AND EXTRACT(MONTH FROM DTPAG) = :MES, VAPAG, 0)) AS NUMERIC(14,2)) PAGMES, "
        "  CAST(SUM(IIF(SUBEM = 0 AND EXTRACT(MONTH FROM DTPAG) <= :MES, VAPAG, 0)) AS NUMERIC(14,2)) PAGACU, "
        "  CAST(SUM(IIF(EXTRACT(MONTH FROM DTLIQ) = :MES, VADEM, 0)) AS NUMERIC(14,2)) LIQMES, "
        "  CAST(SUM(IIF(EXTRACT(MONTH FROM DTLIQ) <= :MES, VADEM, 0)) AS NUMERIC(14,2)) LIQACU "
        "  FROM DESPES GROUP BY FICHA) EM ON EM.FICHA = DD.FICHA "
        "LEFT JOIN (SELECT P.FICHA, "
        "  CAST(SUM(IIF(EXTRACT(MONTH FROM S.DTPAG) = :MES, S.VAPAG, 0)) AS NUMERIC(14,2)) PAGMES, "
        "  CAST(SUM(IIF(EXTRACT(MONTH FROM S.DTPAG) <= :MES, S.VAPAG, 0)) AS NUMERIC(14,2)) PAGACU, "
        "  CAST(SUM(IIF(P.DTLIQ IS NULL AND EXTRACT(MONTH FROM S.DATAE) = :MES, S.VADEM, 0)) AS NUMERIC(14,2)) LIQMES, "
        "  CAST(SUM(IIF(P.DTLIQ IS NULL AND EXTRACT(MONTH FROM S.DATAE) <= :MES, S.VADEM, 0)) AS NUMERIC(14,2)) LIQACU "
        "  FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP GROUP BY P.FICHA) SB ON SB.FICHA = DD.FICHA "
        "WHERE DD.CFPRO IS NOT NULL AND DD.CATEC IS NOT NULL "
        "ORDER BY DD.CODLO, DD.CFPRO, DD.CATEC"));
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    // The INNER JOINs drop allocations missing from the power, organ, unit or project tables,
    // while a missing category only leaves its name empty.
    q.Open();
    QList<LinhaBalanceteDespesa> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        LinhaBalanceteDespesa l;
        // i walks the 33 selected columns in order, and texto and valor each read the field at i
        // and then advance it. The calls below must therefore follow the SELECT list exactly;
        // FICHA, the tenth column, is read as an integer.
        int i = 0;
        auto texto = [&] { return q.Fields(i++).AsString(); };
        auto valor = [&] { return q.Fields(i++).AsDinheiro(); };
        l.codlo = texto();
        l.poder = texto();
        l.nomePoder = texto();
        l.orgao = texto();
        l.nomeOrgao = texto();
        l.unidade = texto();
        l.nomeUnidade = texto();
        l.funcao = texto();
        l.projativ = texto();
        l.ficha = q.Fields(i++).AsInteger();
        l.cfpro = texto();
        l.subfuncao = texto();
        l.programa = texto();
        l.catec = texto();
        l.projetoAtividade = texto();
        l.categoria = texto();
        // The seventeen amounts run from DOTAC at column 16 to SB.LIQACU, and this braced list
        // fixes the order in which valor is called.
        for (Dinheiro* v : {&l.dotac, &l.suplePosAnt, &l.supleNegAnt, &l.suplePosMes, &l.supleNegMes, &l.empMes,
                            &l.empAcu, &l.empAnuMes, &l.empAnuAcu, &l.empPagMes, &l.empPagAcu, &l.subPagMes,
                            &l.subPagAcu, &l.empLiqMes, &l.empLiqAcu, &l.subLiqMes, &l.subLiqAcu})
            *v = valor();
        linhas << l;
    }
    return linhas;
}

namespace {

// The fifteen amounts, three lines of five columns.
struct ColunaVI {
    // campo is both the table column's name and the suffix of the lbl, TU_, TG_ and db component
    // names.
    const char* campo;
    const char* titulo;
    int linha;
    int coluna;
};
// These entries must stay in the same order as the fifteen amounts appended per line in
// CriaRelatorioAnexoVI, because both fill table columns by position. "Suplementações" and
// "Reduções" show only the month's changes, while "Total Créditos" also includes earlier months'
// changes.
const ColunaVI kColunasVI[] = {
    {"DOTAC", "Saldo Inicial", 0, 0},          {"SuplePosMes", "Suplementações", 0, 1},
    {"SupleNegMes", "Reduções", 0, 2},         {"TotalCreditos", "Total Créditos", 0, 3},
    {"SaldoDisponivel", "Saldo Disponível", 0, 4},
    {"EmpMes", "Empenhado no Mês", 1, 0},      {"LiquidadoMes", "Liquidado no Mês", 1, 1},
    {"EmpAnuMes", "Anulado no Mês", 1, 2},     {"PagosMes", "Pago no Mês", 1, 3},
    {"RestosPagar", "A Pagar do Mês", 1, 4},
    {"EmpAcu", "Empenhado no Ano", 2, 0},      {"LiquidadoAcu", "Liquidado no Ano", 2, 1},
    {"EmpAnuAcu", "Anulado no Ano", 2, 2},     {"PagosAcu", "Pago no Ano", 2, 3},
    {"PagtoEfetuar", "A Pagar do Ano", 2, 4},
};

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioAnexoVI(const QList<LinhaBalanceteDespesa>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_VI"), QStringLiteral("ANEXO TC-06"),
                                QStringLiteral("BALANCETE DA DESPESA"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 38;
    // The five amount columns, 38 wide each, sit against the right edge. For a useful width of
    // 280, x0 is 90 and column 4 starts at 242.
    const double x0 = largura - 5 * w;
    auto xDe = [&](int coluna) { return x0 + coluna * w; };

    // The titles stack in rows at y+1, y+5 and y+9, one row per linha, with "Dotação" level with
    // the second row.
    QList<TituloColuna> t{{QStringLiteral("lblDotacao"), QStringLiteral("Dotação"), 0, y + 5, 40, Alinhamento::Esquerda}};
    for (const ColunaVI& c : kColunasVI)
        t << TituloColuna{QStringLiteral("lbl%1").arg(QLatin1String(c.campo)), QString::fromUtf8(c.titulo),
                          xDe(c.coluna), y + 1 + c.linha * 4, w, Alinhamento::Direita};
    MontaTitulos(r->cabecalhoPagina, t);
    r->cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 13.5, largura);
    r->cabecalhoPagina.altura = y + 14;

    // Sixteen descriptive columns come first, then the fifteen campo names; each row's
    // QVariantList below fills them in this same order.
    QStringList colunas{QStringLiteral("CODLO"),    QStringLiteral("PODER"),     QStringLiteral("NOMEPODER"),
                        QStringLiteral("ORGAO"),    QStringLiteral("NOMEORGAO"), QStringLiteral("UNIDADE"),
                        QStringLiteral("NOMEUNIDADE"), QStringLiteral("FUNCAO"), QStringLiteral("PROJATIV"),
                        QStringLiteral("FICHA"),    QStringLiteral("CFPRO"),     QStringLiteral("SUBFUNCAO"),
                        QStringLiteral("PROGRAMA"), QStringLiteral("CATEC"),     QStringLiteral("PROJETOATIVIDADE"),
                        QStringLiteral("CATEGORIA")};
    for (const ColunaVI& c : kColunasVI)
        colunas << QLatin1String(c.campo);
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    for (const LinhaBalanceteDespesa& l : linhas) {
        QVariantList v{l.codlo, l.poder,  l.nomePoder, l.orgao,    l.nomeOrgao, l.unidade, l.nomeUnidade,
                       l.funcao, l.projativ, l.ficha,  l.cfpro,    l.subfuncao, l.programa, l.catec,
                       l.projetoAtividade, l.categoria};
        // The derived amounts are computed here, line by line, so the table holds the printed
        // values rather than the raw sums.
        for (const Dinheiro& d : {l.dotac, l.suplePosMes, l.supleNegMes, l.totalCreditos(), l.saldoDisponivel(),
                                  l.empMes, l.liquidadoMes(), l.empAnuMes, l.pagosMes(), l.restosPagar(), l.empAcu,
                                  l.liquidadoAcu(), l.empAnuAcu, l.pagosAcu(), l.pagtoEfetuar()})
            v << ValorRelatorio(d);
        tabela->adicionaLinha(v);
    }
    r->defineDados(tabela);

    // The groups key on CODLO and CFPRO, the first two keys of the query's ORDER BY, which keeps
    // each unit's rows and each code's rows together.
    Grupo& gu = r->adicionaGrupo(QStringLiteral("GrupoUnidade"), QStringLiteral("CODLO"));
    gu.mantemJunto = true;
    gu.cabecalho.altura = 2 + MontaCabecalhoUnidade(gu.cabecalho, 1, largura);
    Banda& ru = gu.rodape;
    ru.adicionaLinha(QStringLiteral("linTotais"), x0, 0.3, 5 * w);
    ru.adicionaRotulo(QStringLiteral("lblTotais"), 0, 1, 40, 4, QStringLiteral("TOTAIS")).fonte.negrito = true;
    for (const ColunaVI& c : kColunasVI)
        SomaValor(ru, QStringLiteral("TU_%1").arg(QLatin1String(c.campo)), QLatin1String(c.campo), xDe(c.coluna),
                  1 + c.linha * 4, w);
    ru.altura = 14;

    Grupo& gf = r->adicionaGrupo(QStringLiteral("GrupoFuncional"), QStringLiteral("CFPRO"));
    Componente& cf = gf.cabecalho.adicionaCampo(QStringLiteral("dbcfpro"), QStringLiteral("CFPRO"), 0, 0.5, 40, 4);
    cf.fonte.negrito = true;
    Componente& pa = gf.cabecalho.adicionaCampo(QStringLiteral("dbprojetoatividade"), QStringLiteral("PROJETOATIVIDADE"),
                                                42, 0.5, largura - 42, 4);
    pa.fonte.negrito = true;
    gf.cabecalho.altura = 5;

    Banda& d = r->detalhe;
    d.adicionaCampo(QStringLiteral("dbcatec"), QStringLiteral("CATEC"), 0, 0, 30, 4);
    d.adicionaCampo(QStringLiteral("dbcategoria"), QStringLiteral("CATEGORIA"), 32, 0, largura - 32, 4);
    d.adicionaCampo(QStringLiteral("dbficha"), QStringLiteral("FICHA"), 0, 4, 30, 4);
    // The amounts start at y 4, level with the ficha, so their three rows fall at 4, 8 and 12; the
    // separator at 16.2 closes the 16.5-high band.
    for (const ColunaVI& c : kColunasVI)
        CampoValor(d, QStringLiteral("db%1").arg(QLatin1String(c.campo)), QLatin1String(c.campo), xDe(c.coluna),
                   4 + c.linha * 4, w);
    d.adicionaLinha(QStringLiteral("linDetalhe"), 0, 16.2, largura).espessura = 0.25;
    d.altura = 16.5;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotalGeral"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 0, 1.5, 40, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    for (const ColunaVI& c : kColunasVI)
        SomaValor(s, QStringLiteral("TG_%1").arg(QLatin1String(c.campo)), QLatin1String(c.campo), xDe(c.coluna),
                  1.5 + c.linha * 4, w);
    s.altura = 14;
    // MontaAssinaturas is given 14, the height just set to hold the grand totals.
    MontaAssinaturas(s, 14, largura);
    QuebraNomes(*r, {QStringLiteral("dbprojetoatividade")});
    return r;
}

TFrmAnexo_VI::TFrmAnexo_VI(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_VI"), parent, true)
{
    // The bar is set only to 0 before the query and to 16 after it, so it jumps straight from
    // empty to full.
    ProgressBar1->setRange(0, 16);
}

void TFrmAnexo_VI::SpeedButton1Click()
{
    avancaProgresso(0);
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    const QList<LinhaBalanceteDespesa> linhas = AnexoVI::calcula(conexao(), Tag);
    avancaProgresso(16);
    auto r = CriaRelatorioAnexoVI(linhas);
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

} // namespace vivez
