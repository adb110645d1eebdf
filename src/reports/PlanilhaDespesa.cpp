/*
 * Writes the expense-event workbook. `Sql` joins up to five SELECT blocks with UNION ALL, one
 * block per kind of event: commitment, liquidation, payment deduction, payment and negative
 * commitment. Every block yields the same 36 columns, with NULL dates and zero amounts outside its
 * own columns, so the blocks line up. `Prepara` sets the statement and binds its parameters, and
 * `ContaLinhas` counts the rows. `Escreve` writes the header row, then one sheet row per event,
 * starting from wherever the open query stands.
 */
#include "reports/PlanilhaDespesa.h"

#include "reports/AnexosAnuais.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

namespace {

// One block of the statement: the 36 columns of one kind of event.
struct Bloco {
    int ordem;
    QString de;          // FROM and joins
    QString alocacao;    // alias of the allocation (DESDIS)
    QString sub;         // sub-number
    QString dataEvento;  // the event's date
    // Picks which of the four date columns gets `dataEvento`. The other three are NULL for this
    // block.
    int colunaData;      // 0 DATAE, 1 DATALIQ, 2 DATAPAG, 3 DATAANULA
    QString filtro;      // the block's own amount test
    // An empty entry becomes 0, so each block fills only its own amounts.
    QString valores[10]; // VEMP VLIQ VPAG VANU VIR VISS VINSS VRPPS VOUTROS VLIQUIDO
    QString ordemPagamento;
    QString conta;
};

QString textoBloco(const Bloco& b, const OpcoesPlanilhaDespesa& o)
{
    const QString& a = b.alocacao;
    QStringList c;
    // `Sql`'s ORDER BY counts on this column order: 1 EMPRESA, 2 NEMPG, 3 SUB, 4 ORDEM, 7 DATAPAG,
    // 25 ORD_PAG, 26 CONTA_BANCARIA. Inserting a column before these shifts the sort.
    c << QStringLiteral("%1.EMPRESA").arg(a) << QStringLiteral("P.NEMPG") << QStringLiteral("CAST(%1 AS INTEGER) AS SUB").arg(b.sub)
      << QStringLiteral("%1 AS ORDEM").arg(b.ordem);
    const char* datas[] = {"DATAE", "DATALIQ", "DATAPAG", "DATAANULA"};
    for (int i = 0; i < 4; ++i)
        c << (i == b.colunaData ? QStringLiteral("CAST(%1 AS DATE) AS %2").arg(b.dataEvento, QLatin1String(datas[i]))
                                : QStringLiteral("CAST(NULL AS DATE) AS %1").arg(QLatin1String(datas[i])));
    // Maps the commitment type to one letter, for example TPEM 'GL' becomes 'G'. Any other type
    // gives 'R' when the allocation is extra, else NULL.
    c << QStringLiteral("CAST(CASE WHEN P.TPEM = 'ES' THEN 'E' WHEN P.TPEM = 'GL' THEN 'G' WHEN P.TPEM = 'OR' THEN 'O' "
                        "WHEN P.TPEM = 'AN' THEN 'A' WHEN %1.EXTRA = 'S' THEN 'R' ELSE NULL END AS VARCHAR(1)) AS TIPO")
             .arg(a)
      << QStringLiteral("F.NOME") << QStringLiteral("F.INSMF") << QStringLiteral("F.ENDER") << QStringLiteral("F.NUMERO")
      << QStringLiteral("F.BAIRRO") << QStringLiteral("F.CEPCI") << QStringLiteral("F.UF")
      << QStringLiteral("CAST(SUBSTRING(P.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS PRODU")
      << QStringLiteral("COALESCE(P.CODLO_ANT, %1.CODLO) AS CODLO").arg(a)
      << QStringLiteral("%1.FUNCAO").arg(a) << QStringLiteral("%1.SUBFUNCAO").arg(a)
      << QStringLiteral("COALESCE(P.CFPRO_ANT, %1.CFPRO) AS FUNCIONAL").arg(a)
      << QStringLiteral("COALESCE(P.CATEC_ANT, %1.CATEC) AS CATEC").arg(a)
      << QStringLiteral("E.NOME AS ENTIDADE") << QStringLiteral("P.PROCLIC")
      << QStringLiteral("CAST(%1 AS VARCHAR(20)) AS ORD_PAG").arg(b.ordemPagamento)
      << QStringLiteral("CAST(%1 AS VARCHAR(20)) AS CONTA_BANCARIA").arg(b.conta);
    const char* valores[] = {"VEMP", "VLIQ", "VPAG", "VANU", "VIR", "VISS", "VINSS", "VRPPS", "VOUTROS", "VLIQUIDO"};
    for (int i = 0; i < 10; ++i)
        c << QStringLiteral("CAST(%1 AS NUMERIC(15,2)) AS %2")
                 .arg(b.valores[i].isEmpty() ? QStringLiteral("0") : b.valores[i], QLatin1String(valores[i]));

    // With `restos`, extra allocations are kept only when their BALCO starts with 3211. Without
    // it, only allocations that are not extra are kept.
    QString restos = o.restos ? QStringLiteral(" AND ((B.EXTRA = 'N') OR ((B.EXTRA = 'S') AND (B.BALCO LIKE '3211%'))) ")
                              : QStringLiteral(" AND (B.EXTRA = 'N') ");
    // The template is written with alias B, so it is rewritten for the payment blocks, whose
    // allocation alias is C.
    restos.replace(QStringLiteral("B."), a + QLatin1Char('.'));
    // Added only when `o.empresa` is set, which is the same test `Prepara` uses to bind EMPRESA.
    const QString entidade = o.empresa ? QStringLiteral(" AND (E.EMPRESA = :EMPRESA) ") : QString();
    // The date range includes both ends and applies to the block's own event date.
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + b.de
           + QStringLiteral(" WHERE (%1 >= :DTINI AND %1 <= :DTFIM) AND (%2)").arg(b.dataEvento, b.filtro) + restos
           + entidade;
}

// `%1` is the allocation alias of the block it is joined into.
const QString ComumDespesa = QStringLiteral(
    "INNER JOIN DESFOR F ON F.CODIF = P.CODIF "
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = %1.EMPRESA");

} // namespace

QString PlanilhaDespesa::Sql(const OpcoesPlanilhaDespesa& o)
{
    const QString empenho = QStringLiteral("DESPES P INNER JOIN DESDIS B ON B.FICHA = P.FICHA ") + ComumDespesa.arg(QStringLiteral("B"));
    const QString liquidacao = QStringLiteral("VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP "
                                              "INNER JOIN DESDIS B ON B.FICHA = P.FICHA ")
                               + ComumDespesa.arg(QStringLiteral("B"));
    const QString pagamento = QStringLiteral("RATEIO_PAGAMENTO R INNER JOIN DESPES P ON P.PKEMP = R.PKEMP "
                                             "INNER JOIN DESDIS C ON C.FICHA = P.FICHA ")
                              + ComumDespesa.arg(QStringLiteral("C"));
    // The SQL literal '' used as the order and account of blocks that are not payments.
    const QString vazio = QStringLiteral("''");

    // Positive commitments give VEMP under DATAE, with SUB 0.
    Bloco b1{1, empenho, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("P.DATAE"), 0, QStringLiteral("P.VADEM > 0"),
             {QStringLiteral("P.VADEM")}, vazio, vazio};
    Bloco b2{2, liquidacao, QStringLiteral("B"), QStringLiteral("L.NUMSUB"), QStringLiteral("L.DATAE"), 1,
             QStringLiteral("L.VADEM > 0"), {QString(), QStringLiteral("L.VADEM")}, vazio, vazio};
    // Payment deductions go in VOUTROS (index 8) under DATAPAG.
    Bloco b3{3, pagamento, QStringLiteral("C"), QStringLiteral("R.NUMSUB"), QStringLiteral("R.DTLAN"), 2,
             QStringLiteral("R.DESCO > 0"), {}, QStringLiteral("R.ORDPG"), QStringLiteral("R.CONTA")};
    b3.valores[8] = QStringLiteral("COALESCE(R.DESCO, 0)");
    Bloco b4{4, pagamento, QStringLiteral("C"), QStringLiteral("R.NUMSUB"), QStringLiteral("R.DTLAN"), 2,
             QStringLiteral("R.VALOR > 0"), {QString(), QString(), QStringLiteral("R.VALOR")}, QStringLiteral("R.ORDPG"),
             QStringLiteral("R.CONTA")};
    // Payments give VPAG gross, and the net amount VALOR − ANULA − DESCO. For example, 1000 − 0 −
    // 150 gives 850.
    b4.valores[9] = QStringLiteral("COALESCE(R.VALOR, 0) - COALESCE(R.ANULA, 0) - COALESCE(R.DESCO, 0)");
    // Negative commitments become annulments: VANU under DATAANULA, keeping the amount's sign.
    Bloco b5{5, empenho, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("P.DATAE"), 3, QStringLiteral("P.VADEM < 0"),
             {QString(), QString(), QString(), QStringLiteral("P.VADEM")}, vazio, vazio};

    QStringList blocos;
    // With `somentePagamentos`, only the two payment blocks remain.
    if (!o.somentePagamentos)
        blocos << textoBloco(b1, o) << textoBloco(b2, o);
    blocos << textoBloco(b3, o) << textoBloco(b4, o);
    if (!o.somentePagamentos)
        blocos << textoBloco(b5, o);
    // Entity, commitment, sub-number and kind of event; then the payment's
    // date, order and account, so that several payments of one sub-number
    // always come in the same order.
    return blocos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3, 4, 7, 25, 26");
}

void PlanilhaDespesa::Prepara(Consulta& q, const OpcoesPlanilhaDespesa& o)
{
    // The query is closed before its statement changes. EMPRESA is bound only when the statement
    // contains it.
    q.Close();
    q.setSQL(Sql(o));
    q.ParamByName(QStringLiteral("DTINI")).setAsDate(o.inicio);
    q.ParamByName(QStringLiteral("DTFIM")).setAsDate(o.fim);
    if (o.empresa)
        q.ParamByName(QStringLiteral("EMPRESA")).setAsInteger(*o.empresa);
}

int PlanilhaDespesa::ContaLinhas(Conexao& con, const OpcoesPlanilhaDespesa& o)
{
    Consulta q(&con);
    Prepara(q, o);
    // Qualified so the namespace-level counter that takes the query is called, not this function.
    return vivez::ContaLinhas(q);
}

const QStringList& PlanilhaDespesa::Cabecalhos()
{
    // Thirty-two sheet columns, in the order `Escreve` writes them. EMPRESA and ORDEM are not
    // written, ENTIDADE becomes band rows, and FUNCAO and SUBFUNCAO share one column.
    static const QStringList c = {
        QStringLiteral("EMPENHO"), QStringLiteral("SUB"), QStringLiteral("DATA EMPENHO"),
        QStringLiteral("DATA LIQUIDAÇÃO"), QStringLiteral("DATA PAGAMENTO"), QStringLiteral("DATA ANULAÇÃO"),
        QStringLiteral("TIPO"), QStringLiteral("NOME/RAZÃO SOCIAL DO CREDOR"), QStringLiteral("CPF/CNPJ DO CREDOR"),
        QStringLiteral("ENDEREÇO"), QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"),
        QStringLiteral("UF"), QStringLiteral("HISTÓRICO"), QStringLiteral("CLAS. INSTITUCIONAL"),
        QStringLiteral("CLAS. FUNCIONAL"), QStringLiteral("CLAS. PROGRAMÁTICA"), QStringLiteral("NATUREZA DA DESPESA"),
        QStringLiteral("VALOR DO EMPENHO"), QStringLiteral("VALOR LIQUIDAÇÃO"), QStringLiteral("VALOR BRUTO PAGO"),
        QStringLiteral("VALOR ANULADO"), QStringLiteral("IR NA FONTE"), QStringLiteral("ISS NA FONTE"),
        QStringLiteral("INSS NA FONTE"), QStringLiteral("RPPS NA FONTE"), QStringLiteral("OUTROS DESCONTOS NA FONTE"),
        QStringLiteral("VALOR LIQUÍDO PAGO"), QStringLiteral("LICITAÇÃO"), QStringLiteral("Nº PAGAMENTO"),
        QStringLiteral("CONTA BANCÁRIA")};
    return c;
}

int PlanilhaDespesa::Escreve(Consulta& q, Planilha& p, const std::function<void()>& aoAvancar)
{
    // One width per header, indexed like `Cabecalhos`, so the two lists must stay the same length.
    static const int larguras[32] = {10, 8, 18, 18, 18, 18, 5, 52, 20, 26, 9, 20, 30, 3, 70, 20,
                                      20, 20, 21, 20, 20, 20, 20, 15, 15, 15, 15, 30, 20, 15, 15, 30};
    const QStringList& cab = Cabecalhos();
    for (int c = 0; c < cab.size(); ++c) {
        p.texto(1, c + 1, cab[c], true);
        p.largura(c + 1, larguras[c]);
    }

    // Each column's field, found once.
    QHash<QByteArray, int> indices;
    // Upper-cased field names are looked up once. A name missing from the hash falls back to
    // `FieldByName`.
    for (int i = 0; i < q.FieldCount(); ++i)
        indices.insert(q.FieldNames().at(i).toUpper().toLatin1(), i);
    auto campo = [&q, &indices](const char* nome) {
        const auto it = indices.constFind(QByteArray(nome));
        return it != indices.constEnd() ? q.Fields(it.value()) : q.FieldByName(QLatin1String(nome));
    };
    // Row 1 holds the headers.
    int linha = 2;
    int eventos = 0;
    QString anterior;
    for (; !q.Eof(); q.Next()) {
        const QString entidade = campo("ENTIDADE").AsString();
        // A band row precedes each change of entity. The statement sorts by EMPRESA first, so an
        // entity's events normally come together.
        if (entidade != anterior) {
            p.texto(linha, 1, QStringLiteral("ENTIDADE: ") + entidade, true);
            ++linha;
        }
        int c = 1;
        p.texto(linha, c++, campo("NEMPG").AsString());
        p.texto(linha, c++, campo("SUB").AsString());
        for (const char* d : {"DATAE", "DATALIQ", "DATAPAG", "DATAANULA"}) {
            const Campo f = campo(d);
            // A null date leaves its cell empty, but `c` still advances so the columns stay
            // aligned.
            if (!f.IsNull())
                p.data(linha, c, f.AsDate());
            ++c;
        }
        for (const char* t : {"TIPO", "NOME", "INSMF", "ENDER", "NUMERO", "BAIRRO", "CEPCI", "UF"})
            p.texto(linha, c++, campo(t).AsString());
        // The history, cut to 200 characters by the statement, is written without its line breaks.
        p.texto(linha, c++, RemoveQuebraLinha(campo("PRODU").AsString()));
        p.texto(linha, c++, campo("CODLO").AsString());
        p.texto(linha, c++, campo("FUNCAO").AsString() + QLatin1Char('.') + campo("SUBFUNCAO").AsString());
        p.texto(linha, c++, campo("FUNCIONAL").AsString());
        p.texto(linha, c++, campo("CATEC").AsString());
        for (const char* v : {"VEMP", "VLIQ", "VPAG", "VANU", "VIR", "VISS", "VINSS", "VRPPS", "VOUTROS", "VLIQUIDO"})
            p.valor(linha, c++, campo(v).AsDinheiro());
        for (const char* t : {"PROCLIC", "ORD_PAG", "CONTA_BANCARIA"})
            p.texto(linha, c++, campo(t).AsString());
        ++linha;
        ++eventos;
        anterior = entidade;
        if (aoAvancar)
            aoAvancar();
    }
    // Counts events only; band rows are not included.
    return eventos;
}

} // namespace vivez
