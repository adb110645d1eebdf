/*
 * Writes the annual spreadsheets and manages the retention flags of revenue allocations. Each
 * PlanilhaAnual subclass opens its query in Abre, which counts the rows through ContaLinhas before
 * opening. Escreve then writes the headers in row 1 and one row per record through the subclass's
 * EscreveLinha, whose cell order must stay in step with its Cabecalhos. The commitment sheet first
 * loads the details of each commitment into memory and joins them by PKEMP to the grouped
 * situation rows; the revenue and expense lists write their query columns as they come.
 * FlagsRetencao keeps a client dataset over RECDIS whose flag changes are saved at once and, on
 * failure, read back from the database.
 */
#include "reports/AnexosAnuais.h"

#include "platform/Mensagens.h"
#include "ui/CursorEspera.h"

namespace vivez {

// ---- shared run

int PlanilhaAnual::Escreve(Planilha& p, const std::function<void()>& aoAvancar)
{
    // Headers take row 1 in 1-based columns and records start at row 2, so linha - 2 is the number
    // of records written: three records leave linha at 5 and return 3.
    const QStringList cab = Cabecalhos();
    for (int c = 0; c < cab.size(); ++c)
        p.texto(1, c + 1, cab[c]);
    // Principal must already be open, as Abre leaves it; it is walked once from First.
    Consulta& q = Principal();
    int linha = 2;
    for (q.First(); !q.Eof(); q.Next()) {
        EscreveLinha(p, linha);
        ++linha;
        // Optional; it is called once per record, after that record's row is written.
        if (aoAvancar)
            aoAvancar();
    }
    return linha - 2;
}

int ContaLinhas(Consulta& q)
{
    QString semOrdem = q.SQL();
    // Only the last " ORDER BY " with spaces around it is cut, matched case-insensitively, so the
    // ordered query becomes a plain derived table inside COUNT(*). A query without one is wrapped
    // whole.
    const int ordem = semOrdem.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
    if (ordem >= 0)
        semOrdem.truncate(ordem);
    Consulta c(q.conexao());
    c.setSQL(QStringLiteral("SELECT COUNT(*) FROM (") + semOrdem + QLatin1Char(')'));
    // Parameters are copied by name from the original, so they must be bound before counting, as
    // both Abre methods do.
    for (const Parametro& p : q.Params())
        c.ParamByName(p.nome).setValue(p.valor);
    c.Open();
    return c.Fields(0).AsInteger();
}

QString DataListaAnual(const Campo& f)
{
    if (f.IsNull())
        return QString();
    // A null field gives an empty cell. Otherwise the date is written as dd/MM/yyyy text with a
    // leading space.
    return QLatin1Char(' ') + f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// ---- commitments, liquidations and payments

PlanilhaEmpenhosAnual::PlanilhaEmpenhosAnual(TipoEmpenhoAnual tipo, const QString& categoria)
    : m_tipo(tipo), m_categoria(PadraoCategoria(categoria))
{
}

QString PlanilhaEmpenhosAnual::PadraoCategoria(const QString& mascara)
{
    // A mask without any digit, such as an empty or blank one, means no category filter. Otherwise
    // each space becomes the SQL one-character wildcard and a trailing % matches any continuation,
    // so "3.1 .9" becomes "3.1_.9%".
    bool digito = false;
    for (QChar c : mascara)
        digito = digito || c.isDigit();
    if (!digito)
        return QString();
    QString r = mascara;
    r.replace(QLatin1Char(' '), QLatin1Char('_'));
    return r + QLatin1Char('%');
}

QString PlanilhaEmpenhosAnual::FormataCnpjCpf(const QString& d)
{
    // Only bare 11- or 14-character values are formatted, as CPF and CNPJ: "12345678901" becomes
    // "123.456.789-01". Any other length, including a value that is already punctuated, gives an
    // empty string.
    if (d.size() == 11)
        return d.mid(0, 3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.mid(0, 2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12, 2);
    return QString();
}

QString PlanilhaEmpenhosAnual::condicoes() const
{
    QStringList c;
    switch (m_tipo) {
    case TipoEmpenhoAnual::Orcamentarios: c << QStringLiteral("DESDIS.EXTRA='N'"); break;
    case TipoEmpenhoAnual::ExtraOrcamentarios: c << QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'"); break;
    case TipoEmpenhoAnual::RestosAPagar: c << QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'"); break;
    case TipoEmpenhoAnual::Todos: break;
    }
    // The CATEGORIA parameter appears only when there is a pattern, and vincula binds it under the
    // same test.
    if (!m_categoria.isEmpty())
        c << QStringLiteral(" COALESCE(DESPES.CATEC, DESPES.CATEC_ANT) LIKE :CATEGORIA ");
    QString r;
    // Each condition is prefixed with " AND ", so the result is appended after a WHERE that
    // already holds one condition.
    for (const QString& s : c)
        r += QStringLiteral(" AND ") + s;
    return r;
}

QString PlanilhaEmpenhosAnual::SqlSituacao() const
{
    // Gives one row per commitment, sub-commitment and date from CALCULA_SITUACAO up to DTFIM,
    // with committed, liquidated and paid amounts summed as V, L and P. Rows dated before DTINI
    // are dropped here, while SqlLookup takes every commitment up to DTFIM, so a commitment issued
    // earlier still finds its details.
    return QStringLiteral("SELECT A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE,SUM(A.VADEM)V,SUM(A.VALIQ)L,SUM(A.VAPAG)P "
                          "FROM CALCULA_SITUACAO(:DTFIM)A "
                          "INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP "
                          "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                          "WHERE A.DATAE>=:DTINI ")
           + condicoes()
           + QStringLiteral(" GROUP BY A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE ORDER BY DESPES.NEMPG, A.NUMSUB, A.DATAE, A.PKEMP");
}

QString PlanilhaEmpenhosAnual::SqlLookup() const
{
    // Several payment splits of one commitment: its first split's cheque and account.
    return QStringLiteral(
               "SELECT DESPES.PKEMP,DESPES.TPEM,DESFOR.INSMF,DESFOR.NOME,DESDIS.PODER,DESDIS.ORGAO,"
               "DESDIS.UNIDADE,DESDIS.FUNCAO,DESDIS.SUBFUNCAO,DESDIS.PROGRAMA,DESDIS.PROJATIV,"
               "DESPES.ELEMENTO,DESPES.DESDOBRO,DESPES.VINGRUPO,DESPES.VINCODIGO,"
               "CAST(SUBSTRING(DESPES.PRODU FROM 1 FOR 255)AS VARCHAR(255)) AS \"PRODU\","
               "DESPES.PROCLIC AS NUMLIC, DESPES.CONTRATO,"
               "RATEIO_PAGAMENTO.CHEQN, DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON.CONTAC "
               "FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
               "INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF "
               "LEFT JOIN RATEIO_PAGAMENTO ON RATEIO_PAGAMENTO.PKEMP = DESPES.PKEMP "
               "LEFT JOIN DESCON ON DESCON.CONTA = RATEIO_PAGAMENTO.CONTA "
               "WHERE DESPES.DATAE<=:DTFIM ")
           + condicoes() + QStringLiteral(" ORDER BY DESPES.PKEMP, RATEIO_PAGAMENTO.ID");
}

void PlanilhaEmpenhosAnual::vincula(Consulta& q, const QDate& inicio, const QDate& fim) const
{
    // The lookup text has no :DTINI, so the start date is bound only when the text contains it.
    if (q.SQL().contains(QStringLiteral(":DTINI")))
        q.ParamByName(QStringLiteral("DTINI")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("DTFIM")).setAsDate(fim);
    if (!m_categoria.isEmpty())
        q.ParamByName(QStringLiteral("CATEGORIA")).setAsString(m_categoria);
}

void PlanilhaEmpenhosAnual::Abre(Conexao& con, const QDate& inicio, const QDate& fim)
{
    // The lookup is read in full before the situation query opens. Every column is stored as a
    // string under its PKEMP, and later rows of a PKEMP already stored are skipped, which keeps
    // the first row in the ORDER BY.
    Consulta lookup(&con);
    lookup.Unidirecional = true;
    lookup.setSQL(SqlLookup());
    vincula(lookup, inicio, fim);
    lookup.Open();
    // The field names are kept so that EscreveLinha can find a detail by name instead of by
    // position.
    m_camposLookup = lookup.FieldNames();
    m_lookup.clear();
    for (lookup.First(); !lookup.Eof(); lookup.Next()) {
        const int pkemp = lookup.Fields(0).AsInteger();
        if (m_lookup.contains(pkemp))
            continue;
        QStringList valores;
        for (int i = 0; i < lookup.FieldCount(); ++i)
            valores << lookup.Fields(i).AsString();
        m_lookup.insert(pkemp, valores);
    }
    lookup.Close();

    m_situacao = std::make_unique<Consulta>(&con);
    m_situacao->Unidirecional = true;
    m_situacao->setSQL(SqlSituacao());
    vincula(*m_situacao, inicio, fim);
    // Counted before Open, with the same bound parameters.
    m_linhas = ContaLinhas(*m_situacao);
    m_situacao->Open();
}

QStringList PlanilhaEmpenhosAnual::Cabecalhos() const
{
    // 29 headers in the order EscreveLinha writes its cells. The unnamed 18th column takes
    // VINCODIGO, next to VINGRUPO under FONTE.
    return {QStringLiteral("EMPENHO"),  QStringLiteral("SUB"),       QStringLiteral("TIPO"),
            QStringLiteral("EMISSAO"),  QStringLiteral("LIQUIDACAO"), QStringLiteral("PAGTO"),
            QStringLiteral("CNPJ/CPF"), QStringLiteral("NOME"),      QStringLiteral("ORGAO"),
            QStringLiteral("UNIDADE"),  QStringLiteral("FUNCAO"),    QStringLiteral("SUBFUNCAO"),
            QStringLiteral("PROGRAMA"), QStringLiteral("PROJETO"),   QStringLiteral("ELEMENTO"),
            QStringLiteral("SUBELEMENTO"), QStringLiteral("FONTE"),  QString(),
            QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO"),
            QStringLiteral("LICITACAO"), QStringLiteral("CONTRATO"), QStringLiteral("CHEQUE"),
            QStringLiteral("BANCO"),    QStringLiteral("AGENCIA"),   QStringLiteral("CONTA"),
            QStringLiteral("CONTA_COMPLETO"), QStringLiteral("HISTORICO")};
}

void PlanilhaEmpenhosAnual::EscreveLinha(Planilha& p, int linha)
{
    Consulta& q = *m_situacao;
    // A commitment missing from the lookup gives an empty list, so every det call returns an empty
    // string.
    const QStringList detalhes = m_lookup.value(q.FieldByName(QStringLiteral("PKEMP")).AsInteger());
    auto det = [&](const char* nome) {
        const int i = m_camposLookup.indexOf(QLatin1String(nome));
        return i >= 0 ? detalhes.value(i) : QString();
    };
    // Blank tender and contract numbers give empty cells; other values are padded with one space
    // on each side.
    auto entreBrancos = [](const QString& t) {
        return t.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + t + QLatin1Char(' ');
    };
    const Dinheiro v = q.FieldByName(QStringLiteral("V")).AsDinheiro();
    const Dinheiro l = q.FieldByName(QStringLiteral("L")).AsDinheiro();
    const Dinheiro pg = q.FieldByName(QStringLiteral("P")).AsDinheiro();
    const QDate data = q.FieldByName(QStringLiteral("DATAE")).AsDate();

    int c = 1;
    p.texto(linha, c++, q.FieldByName(QStringLiteral("NEMPG")).AsString());
    p.texto(linha, c++, q.FieldByName(QStringLiteral("NUMSUB")).AsString());
    p.texto(linha, c++, det("TPEM"));
    // The row's single DATAE goes under EMISSAO, LIQUIDACAO or PAGTO only where the matching sum
    // is non-zero, and the column counter advances either way. For example, V 100, L 100 and P 0
    // fill the first two and leave PAGTO empty.
    for (const Dinheiro& valor : {v, l, pg}) {
        if (!valor.isZero())
            p.data(linha, c, data);
        ++c;
    }
    p.texto(linha, c++, FormataCnpjCpf(det("INSMF")));
    p.texto(linha, c++, det("NOME"));
    // The allocation's PODER holds the organ and ORGAO the unit.
    for (const char* nome : {"PODER", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV", "ELEMENTO", "DESDOBRO",
                             "VINGRUPO", "VINCODIGO"})
        p.texto(linha, c++, det(nome));
    p.valor(linha, c++, v);
    p.valor(linha, c++, l);
    p.valor(linha, c++, pg);
    p.texto(linha, c++, entreBrancos(det("NUMLIC")));
    p.texto(linha, c++, entreBrancos(det("CONTRATO")));
    for (const char* nome : {"CHEQN", "BANCO", "AGENCIA", "CONTA", "CONTAC", "PRODU"})
        p.texto(linha, c++, det(nome));
}

// ---- revenue list

QString PlanilhaReceitaAnual::Sql()
{
    // Lists revenue entries launched from DTINI to DTFIM, leaving out codes under '9510'. Every
    // value column is computed in SQL, ordered by company, receipt date, launch date, code and ID.
    return QStringLiteral(
        "select rcd.codre, r.dtrec, r.dtlan, "
        "(select z.dtlan from receit z where z.varec<0 and rcd.codre not like '9510%' and z.NLANC=r.NLANC) as dtanula, "
        "CAST(SUBSTRING((R.HISTO) FROM 1 FOR 255) AS VARCHAR(255)) AS HISTO, "
        "CASE WHEN RCD.CODRE NOT LIKE '9510%' THEN R.VAREC ELSE (r.varec * -1) END as varec, "
        "CASE when (r.varec<0 and RCD.CODRE NOT LIKE '9510%') then r.varec*-1 ELSE NULL END as varecanula, "
        "(select coalesce(sum(rec.varec)*-1,0) from RECEIT REC where rec.fichadeduz = r.ficha and rec.DTLAN=r.DTLAN "
        "and rec.conta = r.conta) as vlr_fundeb , "
        "case when rcd.codre like '1721.01.02%' then (select coalesce(sum(rece.varec)*0.15,0) FROM receit RECe "
        "where rece.ficha in(select recd.ficha from recdis recd where recd.codre like '1721.01.02%') "
        "and rece.DTLAN=r.DTLAN ) else null end as vlr_saude, "
        "(COALESCE(CASE WHEN RCD.CODRE NOT LIKE '9510%' THEN R.VAREC ELSE (r.varec * -1) END,0) -  "
        "coalesce (case WHEN (rcd.CODRE in (select RECORC_DEDUCOES.CODRE from RECORC_DEDUCOES)) then (r.varec*.2) "
        "else null end,0) -   case when rcd.codre like '1721.01.02%' then (select coalesce(sum(rece.varec)*0.15,0) "
        "FROM receit RECe where rece.ficha  in(select recd.ficha from recdis recd where recd.codre like '1721.01.02%') "
        "and rece.DTLAN=r.DTLAN ) else 0 end ) as vlr_liqpg, "
        "dsc.banco, dsc.agencia, dsc.conta,rcd.foninduso,rcd.fonGRUPO,rcd.fonCODIGO, rcd.empresa "
        "from receit r  left join recdis rcd on (rcd.ficha=r.ficha) left join DESCON dsc on (dsc.conta=r.conta) "
        "where  R.DTLAN >= :DTINI AND R.DTLAN <= :DTFIM and rcd.codre not like '9510%'  "
        "ORDER BY rcd.empresa, R.DTREC, R.DTLAN,RCD.CODRE, R.ID");
}

QStringList PlanilhaReceitaAnual::Cabecalhos() const
{
    return {QStringLiteral("CODIGO_RECEITA"), QStringLiteral("DATA_ARRECACAO"), QStringLiteral("DATA_LANCADO"),
            QStringLiteral("DATA_ANULADO"),   QStringLiteral("HISTORICO"),      QStringLiteral("VALOR_ARRECADO"),
            QStringLiteral("VALOR_ANULADO"),  QStringLiteral("FUNDEB"),         QStringLiteral("SAUDE"),
            QStringLiteral("VLR_LIQPG"),      QStringLiteral("BANCO"),          QStringLiteral("AGENCIA"),
            QStringLiteral("CONTA_CORRENTE"), QStringLiteral("FONTE_RECURSO"),  QStringLiteral("ENTIDADE")};
}

void PlanilhaListaAnual::Abre(Conexao& con, const QDate& inicio, const QDate& fim)
{
    // Both dates are bound before ContaLinhas copies them into the count query, and the count is
    // taken before Open.
    m_consulta = std::make_unique<Consulta>(&con);
    m_consulta->Unidirecional = true;
    m_consulta->setSQL(SqlLista());
    m_consulta->ParamByName(QStringLiteral("DTINI")).setAsDate(inicio);
    m_consulta->ParamByName(QStringLiteral("DTFIM")).setAsDate(fim);
    m_linhas = ContaLinhas(*m_consulta);
    m_consulta->Open();
}

void PlanilhaReceitaAnual::EscreveLinha(Planilha& p, int linha)
{
    const Consulta& q = *m_consulta;
    auto f = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)); };
    int c = 1;
    p.texto(linha, c++, f("CODRE").AsString());
    // The dates are written as text through DataListaAnual, not with p.data, so they keep the
    // leading space and give empty cells for null.
    for (const char* d : {"DTREC", "DTLAN", "DTANULA"})
        p.texto(linha, c++, DataListaAnual(f(d)));
    p.texto(linha, c++, f("HISTO").AsString());
    for (const char* v : {"VAREC", "VARECANULA", "VLR_FUNDEB", "VLR_SAUDE", "VLR_LIQPG"})
        p.valor(linha, c++, f(v).AsDinheiro());
    for (const char* t : {"BANCO", "AGENCIA", "CONTA"})
        p.texto(linha, c++, f(t).AsString());
    // The resource source is its three parts joined by underscores; for example, 1, 500 and 0 give
    // "1_500_0".
    p.texto(linha, c++, f("FONINDUSO").AsString() + QLatin1Char('_') + f("FONGRUPO").AsString() + QLatin1Char('_')
                            + f("FONCODIGO").AsString());
    p.inteiro(linha, c++, f("EMPRESA").AsInteger());
}

// ---- expense list

QString PlanilhaDespesaAnual::Sql()
{
    // Template for one retention sum per sub-commitment: %1 is the allocation's flag test and %2
    // the column alias. It is filled five times below.
    const QString retido = QStringLiteral(
        "(select COALESCE(sum(y.valor),0) from descsub y inner join recdis r on r.ficha = y.ficha "
        "where y.pkemp = c.pkemp AND Y.NUMSUB = C.NUMSUB and %1 ) AS %2");
    // Each CALCULA_SITUACAO row is one launch. The CASE columns put its date and value under the
    // column of its kind (EMPENHO, LIQUIDACAO, PAGAMENTO or ANULAÇÃO) and NULL under the others.
    // VLR_OUTROS sums the retentions of allocations that have none of the four flags set to 'S'.
    return QStringLiteral(
               "select C.NEMPG, C.NUMSUB, CASE WHEN C.LANC='EMPENHO' THEN C.DATAE ELSE NULL END AS DATAE, "
               "case WHEN c.lanc='LIQUIDACAO' then c.datae else null end as DTLIQ, "
               "case WHEN c.lanc='PAGAMENTO' then c.datae else null end as DTPAG, "
               "case WHEN c.lanc='ANULAÇÃO' then c.datae else null end as DTANULA, "
               "case WHEN c.lanc<>'EMPENHO' and c.tpem <> 'OR' then 'S' WHEN C.TPEM='OR' THEN 'O' "
               "WHEN C.TPEM='GL' THEN 'G' WHEN C.TPEM='ES' THEN 'E' ELSE C.TPEM END AS TPEM , "
               "DF.NOME, DF.INSMF, DF.ENDER,  df.numero, df.bairro, df.COMPL, df.CEP,  df.CEPCI, df.UF, "
               "CASE WHEN C.LANC='EMPENHO' THEN CAST(SUBSTRING((SELECT FIRST 1 D.PRODU FROM DESPES D WHERE D.PKEMP=C.PKEMP) "
               "FROM 1 FOR 255) AS VARCHAR(255)) "
               "WHEN C.LANC='ANULAÇÃO' THEN CAST(SUBSTRING((SELECT FIRST 1 D.PRODU FROM DESPES D WHERE D.PKEMP=C.PKEMP) "
               "FROM 1 FOR 255) AS VARCHAR(255)) "
               "WHEN C.LANC='LIQUIDACAO' THEN CAST(SUBSTRING((SELECT FIRST 1 V.PRODU FROM VIEWLIQ V WHERE V.PKEMP=C.PKEMP) "
               "FROM 1 FOR 255) AS VARCHAR(255)) "
               "WHEN C.LANC='PAGAMENTO' THEN CAST(SUBSTRING((SELECT FIRST 1 O.PRODU FROM ORDPAG O WHERE O.ORDPG IN "
               "(SELECT FIRST 1 S.ORDPG FROM SUBORD S WHERE C.PKEMP=S.PKEMP)) FROM 1 FOR 255) AS VARCHAR (255)) "
               "ELSE NULL END AS PRODU , DD.codlo, dd.CFPRO, DD.CATEC, "
               "CASE WHEN C.LANC='EMPENHO' THEN C.VADEM ELSE NULL END AS VADEM, VALIQ, "
               "CASE WHEN C.LANC ='PAGAMENTO' THEN C.VAPAG ELSE NULL END AS VAPAG, "
               "case WHEN c.lanc='ANULAÇÃO' then c.VADEM else null end as VANULA, ")
           + retido.arg(QStringLiteral("r.IRRF = 'S'"), QStringLiteral("VLR_IRRF")) + QStringLiteral(", ")
           + retido.arg(QStringLiteral("r.ISSQN = 'S'"), QStringLiteral("VLR_ISSQN")) + QStringLiteral(", ")
           + retido.arg(QStringLiteral("r.INSS = 'S'"), QStringLiteral("VLR_INSS")) + QStringLiteral(", ")
           + retido.arg(QStringLiteral("r.PREV = 'S'"), QStringLiteral("VLR_PREV")) + QStringLiteral(", ")
           + retido.arg(QStringLiteral("( (r.PREV <> 'S' or (r.PREV IS null)) and (r.INSS <> 'S' or (r.INSS IS null)) "
                                       "and (r.ISSQN <> 'S' or (r.ISSQN IS null)) and (r.IRRF <> 'S' or (r.IRRF IS null)) )"),
                        QStringLiteral("VLR_OUTROS"))
           + QStringLiteral(
               ", CASE WHEN C.LANC='PAGAMENTO' THEN C.VAPAG - (SELECT COALESCE(SUM(Z.VALOR),0) FROM DESCSUB Z "
               "WHERE Z.PKEMP = C.PKEMP AND Z.NUMSUB = C.NUMSUB AND  Z.COMP = 'S') ELSE NULL END AS VLR_LIQPG , "
               "dd.empresa FROM CALCULA_SITUACAO(:DTFIM) C "
               "LEFT JOIN DESFOR DF ON (C.CODIF=DF.CODIF) "
               "LEFT JOIN DESPES DP ON (C.PKEMP=DP.PKEMP) "
               "LEFT JOIN DESDIS DD ON (C.FICHA=DD.FICHA) "
               "where DP.DATAE >= :DTINI and c.tpem<>'EX' "
               "order by dd.empresa, c.NEMPG, c.ficha, C.NUMSUB, c.tpem, c.CODIF, c.datae, c.lanc ");
}

QStringList PlanilhaDespesaAnual::Cabecalhos() const
{
    // 25 headers, in the order EscreveLinha writes its cells.
    return {QStringLiteral("EMPENHO"),        QStringLiteral("SUBEMPENHO"),          QStringLiteral("DATA_EMPENHO"),
            QStringLiteral("DATA_LIQUIDACAO"), QStringLiteral("DATA_PAGTO"),         QStringLiteral("DATA_ANULADO"),
            QStringLiteral("TIPO_EMPENHO"),   QStringLiteral("FORNECEDOR_NOME"),     QStringLiteral("CNPJ/CPF"),
            QStringLiteral("FORNECEDOR_ENDERECO"), QStringLiteral("HISTORICO"),      QStringLiteral("CODIGO_LOCAL"),
            QStringLiteral("FUNCIONAL_PROGRAMATICA"), QStringLiteral("CATEGORIA_ECONOMICA"),
            QStringLiteral("VALOR_EMPENHO"),  QStringLiteral("VALOR_LIQUIDADO"),     QStringLiteral("VALOR_PAGTO"),
            QStringLiteral("VALOR_ANULADO"),  QStringLiteral("IRRF"),                QStringLiteral("ISSQN"),
            QStringLiteral("INSS"),           QStringLiteral("RPPS"),                QStringLiteral("OUTROS"),
            QStringLiteral("VALOR_LIQ_PAGO"), QStringLiteral("ENTIDADE")};
}

void PlanilhaDespesaAnual::EscreveLinha(Planilha& p, int linha)
{
    const Consulta& q = *m_consulta;
    auto f = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)); };
    int c = 1;
    p.texto(linha, c++, f("NEMPG").AsString());
    p.texto(linha, c++, f("NUMSUB").AsString());
    for (const char* d : {"DATAE", "DTLIQ", "DTPAG", "DTANULA"})
        p.texto(linha, c++, DataListaAnual(f(d)));
    for (const char* t : {"TPEM", "NOME", "INSMF"})
        p.texto(linha, c++, f(t).AsString());
    // The seven address parts are joined with ", " even when empty, so blank parts leave empty
    // slots between the commas.
    QStringList endereco;
    for (const char* t : {"ENDER", "NUMERO", "BAIRRO", "COMPL", "CEP", "CEPCI", "UF"})
        endereco << f(t).AsString();
    p.texto(linha, c++, endereco.join(QStringLiteral(", ")));
    for (const char* t : {"PRODU", "CODLO", "CFPRO", "CATEC"})
        p.texto(linha, c++, f(t).AsString());
    for (const char* v : {"VADEM", "VALIQ", "VAPAG", "VANULA", "VLR_IRRF", "VLR_ISSQN", "VLR_INSS", "VLR_PREV",
                          "VLR_OUTROS", "VLR_LIQPG"})
        p.valor(linha, c++, f(v).AsDinheiro());
    p.inteiro(linha, c++, f("EMPRESA").AsInteger());
}

// ---- retention flags

QString TextoErroFlags(const QString& erro)
{
    return QStringLiteral("Atenção: O seguinte erro ocorreu: \n\n") + erro + QStringLiteral("\n\nOperação Cancelada !!!");
}

const QString TextoFichaEmUso =
    QStringLiteral("Esta ficha está em uso ou foi alterada por outro usuário ou tarefa (por exemplo, uma geração dos "
                   "arquivos do SAGRES) e nada desta marcação foi salvo: a lista mostra o que está gravado agora; "
                   "confira e marque novamente.");

// Revenue allocations carry INSS and PREV, and the expense variant adds IRRF and ISSQN. m_flags
// lists both the dataset fields added below and the fields that Clica rewrites.
FlagsRetencao::FlagsRetencao(Conexao& con, bool despesa)
    : DspQ_FICHA_INSS(con.banco()), m_con(con), m_despesa(despesa)
{
    m_flags = {QStringLiteral("INSS"), QStringLiteral("PREV")};
    if (despesa)
        m_flags << QStringLiteral("IRRF") << QStringLiteral("ISSQN");
    DspQ_FICHA_INSS.SetCommandText(Sql());
    DspQ_FICHA_INSS.SetUpdateTableName(QStringLiteral("RECDIS"));
    // The allocation is found by FICHA and by the flags it had when read:
    // a change someone else saved meanwhile is not overwritten.
    DspQ_FICHA_INSS.SetUpdateMode(UpdateMode::WhereAll);
    Q_FICHA_INSS.SetName(QStringLiteral("Q_FICHA_INSS"));
    Q_FICHA_INSS.SetProvider(&DspQ_FICHA_INSS);
    for (const QString& f : m_flags)
        Q_FICHA_INSS.AddField(f, FieldType::String, 1).SetProviderFlags(pfInUpdate | pfInWhere);
    Q_FICHA_INSS.AddField(QStringLiteral("FICHA"), FieldType::Integer).SetProviderFlags(pfInWhere | pfInKey);
    Q_FICHA_INSS.AddField(QStringLiteral("NOMRE"), FieldType::String, 60).SetProviderFlags(0);
    // The connection is opened before every open of the dataset, including each reread in Abre.
    Q_FICHA_INSS.BeforeOpen = [this](ClientDataSet&) { m_con.Open(); };
    // Sets m_falhou, which salva reads after ApplyUpdates, so a row refused by the database counts
    // as a failed save even though no exception reaches salva. A concurrent-change conflict gets
    // the explanatory notice; any other error gets its raw message.
    Q_FICHA_INSS.OnReconcileError = [this](ClientDataSet&, ErroReconcile& e, UpdateKind, ReconcileAction& acao) {
        m_falhou = true;
        if (EhConflitoConcorrente(e.causa))
            Mensagens::aviso(QStringLiteral("Atenção"), TextoFichaEmUso);
        else
            Mensagens::texto(QStringLiteral("VIV-EZ"), TextoErroFlags(e.message));
        // Undone here; the list is read again after the save, so the row
        // shows what the database holds.
        acao = ReconcileAction::Cancel;
    };
}

QString FlagsRetencao::Sql() const
{
    // DISTINCT collapses the repeated rows that the DESCSUB join yields per allocation, and only
    // allocations referenced from DESCSUB are listed. The expense variant also reads IRRF and
    // ISSQN, and it admits two revenue code prefixes besides extra allocations.
    if (m_despesa)
        return QStringLiteral("SELECT DISTINCT RECDIS.INSS, RECDIS.PREV, recdis.irrf, recdis.issqn, "
                              "RECDIS.FICHA,RECTAB.NOMRE FROM RECDIS \r\n"
                              "INNER JOIN RECTAB ON RECDIS.CODRE=RECTAB.CODRE\r\n"
                              "INNER JOIN DESCSUB ON DESCSUB.FICHA=RECDIS.FICHA\r\n"
                              "WHERE RECDIS.EXTRA='S' or rectab.codre like '1113.05%' or rectab.codre like '1112.04%'\r\n"
                              "ORDER BY RECDIS.FICHA");
    return QStringLiteral("SELECT DISTINCT RECDIS.INSS, RECDIS.PREV,RECDIS.FICHA,RECTAB.NOMRE FROM RECDIS \r\n"
                          "INNER JOIN RECTAB ON RECDIS.CODRE=RECTAB.CODRE\r\n"
                          "INNER JOIN DESCSUB ON DESCSUB.FICHA=RECDIS.FICHA\r\n"
                          "WHERE RECDIS.EXTRA='S'\r\n"
                          "ORDER BY RECDIS.FICHA");
}

void FlagsRetencao::Abre()
{
    // Close before Open forces a fresh read even when the dataset is already open.
    Q_FICHA_INSS.Close();
    Q_FICHA_INSS.Open();
}

bool FlagsRetencao::Clica(const QString& flag)
{
    // Returns false without doing anything for an unknown flag or a closed or empty dataset.
    if (!EhFlag(flag) || !Q_FICHA_INSS.Active() || Q_FICHA_INSS.IsEmpty())
        return false;
    const bool ligado = Q_FICHA_INSS.FieldByName(flag).AsString() == QLatin1String("S");
    try {
        Q_FICHA_INSS.Edit();
        // At most one flag ends up 'S'. Clicking a flag that was on turns every flag off; clicking
        // one that was off turns it on and the others off. For example, with INSS 'S', clicking
        // PREV gives INSS 'N' and PREV 'S', and clicking PREV again gives both 'N'.
        for (const QString& f : m_flags)
            Q_FICHA_INSS.FieldByName(f).SetAsString(!ligado && f.compare(flag, Qt::CaseInsensitive) == 0
                                                        ? QStringLiteral("S")
                                                        : QStringLiteral("N"));
        Q_FICHA_INSS.Post();
    } catch (const std::exception& e) {
        if (Q_FICHA_INSS.State() == DataSetState::Edit)
            Q_FICHA_INSS.Cancel();
        const Excecao* ex = dynamic_cast<const Excecao*>(&e);
        Mensagens::texto(QStringLiteral("VIV-EZ"), TextoErroFlags(ex ? ex->texto() : QString::fromUtf8(e.what())));
        return false;
    }
    // The posted change lives only in the dataset until salva applies it; the result is whether
    // that save succeeded.
    salva();
    return !m_falhou;
}

void FlagsRetencao::salva()
{
    // Reset first, because both the catch below and the reconcile handler set it during this save.
    m_falhou = false;
    // FICHA is read before saving so that the same allocation can be located again after a reread.
    const QVariant ficha = Q_FICHA_INSS.FieldByName(QStringLiteral("FICHA")).Value();
    try {
        const CursorEspera espera;
        m_con.Open();
        // ApplyUpdates and commit run inside one write transaction. An Excecao thrown while
        // applying skips the commit, and exceptions of other types are not caught here.
        GuardaTransacao t(m_con.banco(), GuardaTransacao::Gravacao);
        Q_FICHA_INSS.ApplyUpdates(-1);
        t.commit();
    } catch (const Excecao& e) {
        m_falhou = true;
        Mensagens::texto(QStringLiteral("VIV-EZ"), TextoErroFlags(e.texto()));
    }
    if (m_falhou) {
        // What the database holds now, on the same allocation.
        Q_FICHA_INSS.CancelUpdates();
        try {
            Abre();
            Q_FICHA_INSS.Locate(QStringLiteral("FICHA"), ficha);
        } catch (const Excecao& e) {
            Mensagens::erro(QStringLiteral("VIV-EZ"), e.texto());
        }
    }
}

} // namespace vivez
